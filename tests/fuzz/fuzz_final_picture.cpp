// The picture blob of a finalist in FinalShooterData, as the outside display
// or an older copy of the match may have left it: read as a picture, decoded
// and scaled as the finals program shows it, and made into a blob again (the
// same picture must come back).
#include "core/finals/unit_FinaleData.h"
#include "core/finals/unit_FinaleModel.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Environment();
    const TFinalPicture picture = PictureFromBlob(fuzz::Bytes(data, size));
    PictureKindOf(picture.Bytes);
    if (!picture.IsEmpty()) {
        QImage image;
        image.loadFromData(picture.Bytes);
        if (!image.isNull()) {
            const TPictureSize scaled = ScaleTo400(image.width(), image.height());
            if (scaled.width > 400 || scaled.height > 400)
                qFatal("fuzz: a picture is shown larger than 400 pixels");
            (void)image.scaled(scaled.width, scaled.height);
        }
    }
    const TFinalPicture again = PictureFromBlob(PictureBlob(picture));
    if (again.IsEmpty() != picture.IsEmpty() || (!picture.IsEmpty() && (again.Kind != picture.Kind || again.Bytes != picture.Bytes)))
        qFatal("fuzz: a picture changes on its way through a blob");
    return 0;
}
