/*
 * Turns ring values into stored tenths and words the message about an impossible shot.
 */
#include "core/model/unit_QXShootingShots.h"

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/NumberText.h"

#include <limits>

void TShotItem::SetShotReal(double value) {
    const qint64 tenths = rtl::Round(value * 10);
    // Checked while still 64 bits wide, before narrowing to int could change the value; on the
    // error fShot keeps its old value.
    if (tenths < std::numeric_limits<int>::min() || tenths > std::numeric_limits<int>::max())
        throw ERangeError(QStringLiteral("Schotwaarde buiten bereik"));
    fShot = int(tenths);
}

QString ImpossibleShotText(int number, int value) {
    return QStringLiteral("Schot %1 heeft de onmogelijke waarde %2%3%4")
        .arg(number)
        .arg(value / 10)
        .arg(rtl::Formats().DecimalSeparator)
        .arg(value % 10);
}
