#pragma once
// The display channel of a final: the rows that each action writes into
// FinalControl for the outside display, in their order, and the guard that
// keeps two batches of rows from interleaving.

#include <QString>
#include <QtGlobal>

#include <deque>
#include <functional>

class TFinalControl;
class TShotItem;

// One batch at a time, in the order the batches were started. A batch
// started while another is being written (a timer or a click reached through
// the events processed meanwhile) waits in a queue and is written as soon as
// the running one ends: the hall display never misses a shot.
class TFinalWriteGuard {
public:
    // Writes the batch now, or queues it behind the running one (false).
    // The batch that runs also writes every batch queued meanwhile, in order;
    // a failing batch does not keep the later ones from being written, and
    // the first error passes on when the queue is empty.
    bool Run(std::function<void()> batch);
    // Forgets the queue and the running mark.
    void Reset();
    bool Busy() const { return fBusy; }
    int Queued() const { return int(fQueue.size()); }

private:
    bool fBusy = false;
    std::deque<std::function<void()>> fQueue;
};

// The display settings of the control window.
struct TDisplaySettings {
    int DisplayMode = 0;      // 0 "Geen", 1 "Resultaten lijst", 2 "Visuelen", 3 "Reclame", 4 "Proef"
    int ZoomMode = 1;         // 1 "Per schutter", 0 "Allemaal"
    int ZoomNumber = 0;       // -1..15
    bool ShowCounter = true;
    int SightersLane = 1;     // 1..8
    // colours as the platform's value: red in the low byte
    quint32 TenColor = 0x0000FF;     // red
    quint32 NineColor = 0x00FFFF;    // yellow
    quint32 NormalColor = 0xFFFF00;  // aqua
};

// The colour value of red, green and blue (red in the low byte).
quint32 ColorValue(int red, int green, int blue);

// Each action is one batch inside the guard, written in one transaction so
// the display reads all its rows or none: false when it waits in the queue.
// Errors of the table pass on after the guard is cleared.
class TFinalDisplay {
public:
    TFinalDisplay(TFinalControl& control, TFinalWriteGuard& guard) : fControl(control), fGuard(guard) {}

    bool Prepare(const QString& discipline, const QString& klasse, const TDisplaySettings& s);
    bool Start();
    bool Stop();
    bool SetDisplayMode(int mode);
    bool Zoom(const TDisplaySettings& s);
    bool SetShowCounter(bool on);
    bool SetSightersLane(int lane);
    bool ApplyConfig(const QString& discipline, const QString& klasse, const QString& title,
                     const TDisplaySettings& s);
    // ShotNr, XOffset<lane>, YOffset<lane>, then Shot<lane> last.
    bool SendShot(int lane, int shotNr, const TShotItem& shot);

private:
    bool Batch(std::function<void()> write);
    void Counter(bool standby, bool start, bool stop);
    void Colours(const TDisplaySettings& s);

    TFinalControl& fControl;
    TFinalWriteGuard& fGuard;
};
