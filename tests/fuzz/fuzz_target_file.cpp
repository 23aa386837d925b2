// The target-layout file (.tf): the load, then every target it brought drawn
// with a hit and its mean point, since the lengths it holds become pixels.
#include "capture/unit_QXShootingShotPlacing.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString name = fuzz::InputFile(data, size, QStringLiteral(".tf"));
    TShotPlacing sp;
    try {
        if (!sp.LoadFromFile(name))
            return 0;
    } catch (const Exception&) {
        return 0;
    }
    // Whatever a file that loaded holds, drawing it raises nothing.
    QImage image(64, 64, QImage::Format_RGB32);
    QPainter painter(&image);
    sp.SetCanvas(&painter);
    sp.SetRect(0, 0, 64, 64);
    for (int i = 0; i < sp.TargetCount(); ++i) {
        sp.SetCurrentTarget(sp.Targets(i));
        sp.SetZoom(i % 3 == 0 ? -1 : sp.Targets(i)->RingValue(1));
        sp.DrawTarget();
        sp.DrawShot(clRed, 1.5, -2.5);
        sp.AddMeanShotMM(1.5, -2.5);
        sp.DrawMeanPoint();
    }
    return 0;
}
