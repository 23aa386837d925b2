// score.ini of the results show: the [Screen] values and the column items
// read, and a page of a small window composed with them (the bands, both
// header lines and two rows with a text in every column), as the show does
// before every list.
#include "core/model/unit_Uitslagen.h"
#include "show/unit_ShowItems.h"
#include "show/unit_ShowPage.h"
#include "show/unit_ShowRows.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString name = fuzz::InputFile(data, size, QStringLiteral(".ini"));
    TShowScreenSettings settings;
    TShowItems items;
    try {
        ReadShowIni(name, settings, items);
    } catch (const Exception&) {
        return 0;
    }
    const QSize screen(320, 200);
    static const TUitslagenLayout results;
    const TShowLayout layout = CalcShowLayout(screen.height(), ShowMaxShooters(4), settings);
    QImage page(screen, QImage::Format_RGB32);
    page.fill(Qt::black);
    TShowCanvas canvas(page, results, layout);
    canvas.DrawHeaderText(QStringLiteral("Persoonlijk"), 1);
    canvas.DrawHeaderText(QStringLiteral("Luchtgeweer    Senioren A"), 2);
    TShowRow row;
    for (int column = 0; column < scColumnCount; ++column)
        row.cells.push_back({column, QStringLiteral("Van der Berg %1").arg(column), column != scTeamTotal});
    for (int r = 1; r <= 2; ++r) {
        row.place = r;
        row.prizeHolder = r == 1;
        canvas.DrawRow(r, row, items);
    }
    return 0;
}
