#pragma once
// The parameters of a serial line, without the port itself: settings that
// describe a line (a card reader's, kept with a match) use these without
// linking the serial port.

enum class TComPortDataBits { Bits5 = 5, Bits6 = 6, Bits7 = 7, Bits8 = 8 };
enum class TComPortParity { None, Odd, Even, Mark, Space };
enum class TComPortStopBits { One, OneAndHalf, Two };
enum class TComPortHwHandshaking { None, RtsCts };
enum class TComPortSwHandshaking { None, XonXoff };
// What happens to an incomplete packet when its time-out ends.
enum class TComPortPacketMode { Discard, Pass };
