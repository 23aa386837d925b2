/*
 * Turns each action of a final into one batch of rows for the outside display. The action methods
 * capture their arguments by value in a lambda and give it to Batch, which wraps it in open,
 * transaction, write, commit and close and passes the whole to the guard. The guard runs it at
 * once, or leaves it for the Run call already active further up the stack. That is why the lambdas
 * hold copies: they can run after the action has returned.
 */
#include "core/finals/unit_FinalDisplay.h"

#include "core/model/unit_QXShootingShots.h"
#include "core/store/unit_LigaControl.h"
#include "platform/db/DbDatabase.h"
#include "platform/db/DbDataSet.h"

#include <exception>
#include <optional>

namespace {
const QString kDisplay = QStringLiteral("Display");
const QString kData = QStringLiteral("Data");
} // namespace

// The batch is queued even when nothing runs, so one loop serves new and waiting batches alike. If
// batch A starts batch B, the inner Run returns false at once; A's loop then writes B, and A's Run
// returns true. The plain bool guards against re-entry on one thread, not against several threads.
bool TFinalWriteGuard::Run(std::function<void()> batch) {
    fQueue.push_back(std::move(batch));
    if (fBusy) return false;
    fBusy = true;
    // Clears the mark on the rethrow path too; a mark left set would make every later batch wait
    // for a loop that has ended.
    struct Clear {
        TFinalWriteGuard& g;
        ~Clear() { g.fBusy = false; }
    } clear{*this};
    std::exception_ptr first;
    while (!fQueue.empty()) {
        // Taken out of the queue before the call, because the batch may add to the queue while it
        // runs.
        std::function<void()> next = std::move(fQueue.front());
        fQueue.pop_front();
        try {
            next();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
    return true;
}

void TFinalWriteGuard::Reset() {
    fQueue.clear();
    fBusy = false;
}

// Each part is masked to 8 bits, so 256 counts as 0. Example: 255, 255, 0 gives 0x00FFFF, the
// default NineColor.
quint32 ColorValue(int red, int green, int blue) {
    return quint32(red & 0xFF) | (quint32(green & 0xFF) << 8) | (quint32(blue & 0xFF) << 16);
}

bool TFinalDisplay::Batch(std::function<void()> write) {
    return fGuard.Run([this, write = std::move(write)] {
        // Declared before the transaction and so destroyed after it: the table closes only when
        // the transaction object is gone. Errors of Close are swallowed, as an exception leaving a
        // destructor would end the program.
        struct Closer {
            TFinalControl& c;
            ~Closer() {
                try {
                    c.Close();
                } catch (...) {
                }
            }
        } closer{fControl};
        fControl.Open();
        TDatabase* db = fControl.DataSource() ? fControl.DataSource()->Database() : nullptr;
        std::optional<TTransaction> transaction;
        // Without a database the rows are written with no transaction around them. Commit is
        // reached only when write returns normally.
        if (db) transaction.emplace(*db);
        write();
        if (transaction) transaction->Commit();
    });
}

// All three flags are written each time, so none keeps its value from an earlier state; the
// callers set exactly one of them. Must run inside a batch, since it does not open the table
// itself.
void TFinalDisplay::Counter(bool standby, bool start, bool stop) {
    fControl.WriteBool(kDisplay, QStringLiteral("CounterStandby"), standby);
    fControl.WriteBool(kDisplay, QStringLiteral("StartCounting"), start);
    fControl.WriteBool(kDisplay, QStringLiteral("StopCounting"), stop);
}

// The values go out as decimal text: 0x00FFFF is sent as "65535".
void TFinalDisplay::Colours(const TDisplaySettings& s) {
    fControl.WriteString(kDisplay, QStringLiteral("TenColor"), QString::number(s.TenColor));
    fControl.WriteString(kDisplay, QStringLiteral("NineColor"), QString::number(s.NineColor));
    fControl.WriteString(kDisplay, QStringLiteral("NormalColor"), QString::number(s.NormalColor));
}

bool TFinalDisplay::Prepare(const QString& discipline, const QString& klasse, const TDisplaySettings& s) {
    return Batch([this, discipline, klasse, s] {
        Counter(true, false, false);
        fControl.WriteString(kDisplay, QStringLiteral("Discipline"), discipline);
        fControl.WriteString(kDisplay, QStringLiteral("Klasse"), klasse);
        Colours(s);
        // Empties all eight lanes, so that no shot of an earlier final stays in the rows.
        for (int lane = 1; lane <= 8; ++lane) {
            fControl.WriteInt(kData, QStringLiteral("Shot%1").arg(lane), TShotItem::NoShot);
            fControl.WriteInt(kData, QStringLiteral("XOffset%1").arg(lane), TShotItem::NoOffset);
            fControl.WriteInt(kData, QStringLiteral("YOffset%1").arg(lane), TShotItem::NoOffset);
        }
    });
}

bool TFinalDisplay::Start() {
    return Batch([this] { Counter(false, true, false); });
}

bool TFinalDisplay::Stop() {
    return Batch([this] { Counter(false, false, true); });
}

bool TFinalDisplay::SetDisplayMode(int mode) {
    return Batch([this, mode] { fControl.WriteInt(kDisplay, QStringLiteral("DisplayMode"), mode); });
}

bool TFinalDisplay::Zoom(const TDisplaySettings& s) {
    return Batch([this, s] {
        fControl.WriteInt(kDisplay, QStringLiteral("ZoomMode"), s.ZoomMode);
        fControl.WriteInt(kDisplay, QStringLiteral("ZoomNumber"), s.ZoomNumber);
        Colours(s);
    });
}

bool TFinalDisplay::SetShowCounter(bool on) {
    return Batch([this, on] { fControl.WriteBool(kDisplay, QStringLiteral("ShowCounter"), on); });
}

bool TFinalDisplay::SetSightersLane(int lane) {
    return Batch([this, lane] { fControl.WriteInt(kDisplay, QStringLiteral("SightersLaneNr"), lane); });
}

bool TFinalDisplay::ApplyConfig(const QString& discipline, const QString& klasse, const QString& title,
                                const TDisplaySettings& s) {
    return Batch([this, discipline, klasse, title, s] {
        // The counter is stopped before the settings change. Colours are not part of this batch;
        // Prepare and Zoom send them.
        Counter(false, false, true);
        fControl.WriteInt(kDisplay, QStringLiteral("DisplayMode"), s.DisplayMode);
        fControl.WriteInt(kDisplay, QStringLiteral("ZoomMode"), s.ZoomMode);
        fControl.WriteInt(kDisplay, QStringLiteral("ZoomNumber"), s.ZoomNumber);
        fControl.WriteBool(kDisplay, QStringLiteral("ShowCounter"), s.ShowCounter);
        fControl.WriteString(kDisplay, QStringLiteral("Discipline"), discipline);
        fControl.WriteString(kDisplay, QStringLiteral("Klasse"), klasse);
        fControl.WriteString(kDisplay, QStringLiteral("Title"), title);
        fControl.WriteInt(kDisplay, QStringLiteral("SightersLaneNr"), s.SightersLane);
    });
}

bool TFinalDisplay::SendShot(int lane, int shotNr, const TShotItem& shot) {
    // the shot as it is now: a batch that waits in the queue sends this value
    return Batch([this, lane, shotNr, shot] {
        // ShotNr is one row for all lanes, while the others carry the lane in their name: lane 3
        // writes XOffset3, YOffset3 and Shot3.
        fControl.WriteInt(kData, QStringLiteral("ShotNr"), shotNr);
        fControl.WriteInt(kData, QStringLiteral("XOffset%1").arg(lane), shot.XOffset());
        fControl.WriteInt(kData, QStringLiteral("YOffset%1").arg(lane), shot.YOffset());
        fControl.WriteInt(kData, QStringLiteral("Shot%1").arg(lane), shot.Shot());
    });
}
