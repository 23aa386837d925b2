#include "core/finals/unit_FinalDisplay.h"

#include "core/model/unit_QXShootingShots.h"
#include "core/store/unit_LigaControl.h"
#include "platform/interact/EventLoop.h"
#include "platform/rtl/TickCount.h"

namespace {
const QString kDisplay = QStringLiteral("Display");
const QString kData = QStringLiteral("Data");
} // namespace

bool TFinalWriteGuard::BeginWrite() {
    const qint64 start = rtl::GetTickCount64();
    while (fBusy) {
        if (rtl::GetTickCount64() - start >= WaitMs) return false;
        ProcessMessages();
    }
    fBusy = true;
    return true;
}

quint32 ColorValue(int red, int green, int blue) {
    return quint32(red & 0xFF) | (quint32(green & 0xFF) << 8) | (quint32(blue & 0xFF) << 16);
}

template <typename F>
bool TFinalDisplay::Batch(F&& write) {
    if (!fGuard.BeginWrite()) return false;
    struct End {
        TFinalWriteGuard& g;
        TFinalControl& c;
        ~End() {
            try {
                c.Close();
            } catch (...) {
            }
            g.EndWrite();
        }
    } end{fGuard, fControl};
    fControl.Open();
    write();
    return true;
}

void TFinalDisplay::Counter(bool standby, bool start, bool stop) {
    fControl.WriteBool(kDisplay, QStringLiteral("CounterStandby"), standby);
    fControl.WriteBool(kDisplay, QStringLiteral("StartCounting"), start);
    fControl.WriteBool(kDisplay, QStringLiteral("StopCounting"), stop);
}

void TFinalDisplay::Colours(const TDisplaySettings& s) {
    fControl.WriteString(kDisplay, QStringLiteral("TenColor"), QString::number(s.TenColor));
    fControl.WriteString(kDisplay, QStringLiteral("NineColor"), QString::number(s.NineColor));
    fControl.WriteString(kDisplay, QStringLiteral("NormalColor"), QString::number(s.NormalColor));
}

bool TFinalDisplay::Prepare(const QString& discipline, const QString& klasse, const TDisplaySettings& s) {
    return Batch([&] {
        Counter(true, false, false);
        fControl.WriteString(kDisplay, QStringLiteral("Discipline"), discipline);
        fControl.WriteString(kDisplay, QStringLiteral("Klasse"), klasse);
        Colours(s);
        for (int lane = 1; lane <= 8; ++lane) {
            fControl.WriteInt(kData, QStringLiteral("Shot%1").arg(lane), TShotItem::NoShot);
            fControl.WriteInt(kData, QStringLiteral("XOffset%1").arg(lane), TShotItem::NoOffset);
            fControl.WriteInt(kData, QStringLiteral("YOffset%1").arg(lane), TShotItem::NoOffset);
        }
    });
}

bool TFinalDisplay::Start() {
    return Batch([&] { Counter(false, true, false); });
}

bool TFinalDisplay::Stop() {
    return Batch([&] { Counter(false, false, true); });
}

bool TFinalDisplay::SetDisplayMode(int mode) {
    return Batch([&] { fControl.WriteInt(kDisplay, QStringLiteral("DisplayMode"), mode); });
}

bool TFinalDisplay::Zoom(const TDisplaySettings& s) {
    return Batch([&] {
        fControl.WriteInt(kDisplay, QStringLiteral("ZoomMode"), s.ZoomMode);
        fControl.WriteInt(kDisplay, QStringLiteral("ZoomNumber"), s.ZoomNumber);
        Colours(s);
    });
}

bool TFinalDisplay::SetShowCounter(bool on) {
    return Batch([&] { fControl.WriteBool(kDisplay, QStringLiteral("ShowCounter"), on); });
}

bool TFinalDisplay::SetSightersLane(int lane) {
    return Batch([&] { fControl.WriteInt(kDisplay, QStringLiteral("SightersLaneNr"), lane); });
}

bool TFinalDisplay::ApplyConfig(const QString& discipline, const QString& klasse, const QString& title,
                                const TDisplaySettings& s) {
    return Batch([&] {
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
    return Batch([&] {
        fControl.WriteInt(kData, QStringLiteral("ShotNr"), shotNr);
        fControl.WriteInt(kData, QStringLiteral("XOffset%1").arg(lane), shot.XOffset());
        fControl.WriteInt(kData, QStringLiteral("YOffset%1").arg(lane), shot.YOffset());
        fControl.WriteInt(kData, QStringLiteral("Shot%1").arg(lane), shot.Shot());
    });
}
