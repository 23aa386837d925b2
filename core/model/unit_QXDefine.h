#pragma once
// Output choices of the results printing and configuration.

#include <functional>

class QObject;

enum TQXOutputStyle { tosFull = 0, tosFullTotalFirst = 1, tosFullTotalLast = 2, tosOnlyTotal = 3 };

enum TQXOutputDevice { todNone = 0, todPrinter = 1, todScreen = 2, todFiles = 3 };

// Reports progress of a long save: who is saving and how far it got.
using TSaveProgressEvent = std::function<void(QObject* Sender, int Nr)>;
