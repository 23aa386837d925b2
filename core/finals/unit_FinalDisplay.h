#pragma once
// The display channel of a final: the rows that each action writes into
// FinalControl for the outside display, in their order, and the guard that
// keeps two batches of rows from interleaving.

#include <QString>
#include <QtGlobal>

class TFinalControl;
class TShotItem;

// One batch at a time. BeginWrite waits up to 2000 ms (processing the
// program's events) while another batch runs, and then gives up: false, the
// batch is skipped. EndWrite clears the mark.
class TFinalWriteGuard {
public:
    static constexpr qint64 WaitMs = 2000;
    bool BeginWrite();
    void EndWrite() { fBusy = false; }
    void Reset() { fBusy = false; }
    bool Busy() const { return fBusy; }

private:
    bool fBusy = false;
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

// Each action is one batch inside the guard: false when it was skipped.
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
    template <typename F>
    bool Batch(F&& write);
    void Counter(bool standby, bool start, bool stop);
    void Colours(const TDisplaySettings& s);

    TFinalControl& fControl;
    TFinalWriteGuard& fGuard;
};
