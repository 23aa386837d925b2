/*
 * Builds one start-number card as a report and fills it again for each shooter. The constructor
 * places named components once; Fill looks them up by name and sets captions, visibility, picture
 * sizes and text size for the mode. TPrintRugNummer takes the loaded shooter and the open match,
 * fills and prepares the card, and then prints it, previews it or copies its pages into a batch.
 * Because the same card serves every shooter, whatever one call changes must be set again by the
 * next.
 */
#include "results/unit_PrintRugNummer.h"

#include "core/model/unit_PrintOptions.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unit_Naw.h"
#include "platform/interact/EventLoop.h"
#include "platform/print/ExportFolder.h"
#include "platform/print/PrintJob.h"
#include "platform/print/Printer.h"
#include "platform/print/unitform_QXPreview.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Graphics.h"

#include <algorithm>
#include <cmath>

namespace {


// The match's own texts, switched on and off together. The names must equal those given in the
// constructor, since Fill uses the component it finds at once.
const QString kTexts[] = {QStringLiteral("QRLTopText1"), QStringLiteral("QRLBottomText1"),
                          QStringLiteral("QRLBottomText2"), QStringLiteral("QRLLicenseText"),
                          QStringLiteral("QRLClubText")};
const QString kShooterLabels[] = {QStringLiteral("QRLRugNr"), QStringLiteral("QRLNaam"), QStringLiteral("QRLLicNr"),
                                  QStringLiteral("QRLVerNaam")};

} // namespace

int RugNummerPictureWidth(int pictureWidth, int pictureHeight, int placeHeight)
{
    // a picture without height has no proportions to keep
    if (pictureHeight <= 0 || pictureWidth <= 0)
        return 0;
    // A picture of 400 x 200 in a place 58 high becomes 400 / (200 / 58) = 116 wide. A very narrow
    // one can round to 0 and is then treated as no picture.
    return int(std::lround(double(pictureWidth) / (double(pictureHeight) / placeHeight)));
}

TqrRugnummer::TqrRugnummer()
{
    // Set before PageWidth is read, as the side margins below are worked out from the landscape
    // width.
    fReport.SetOrientation(QPageLayout::Landscape);
    fReport.SetFont(Arial(13));
    // the design stands in the middle of the sheet
    const int side = (fReport.PageWidth() - kDesignWidth) / 2;
    fReport.SetMargins(QMargins(side, 38, side, 38));
    TReportBand& card = *fReport.AddBand(TReportBand::Type::Title, QStringLiteral("TitleBand1"), 700);
    card.Add<TReportImage>(QStringLiteral("qrImageLeft"),
                           QRect(kLeftPictureLeft, 0, kLeftPictureWidth, kPictureHeight));
    card.Add<TReportImage>(QStringLiteral("qrImageRight"),
                           QRect(kRightPictureLeft, 0, kRightPictureWidth, kPictureHeight));
    // Each of these labels spans the whole design width, so centring in the label centres on the
    // card.
    auto centred = [&](const char* name, int top, int height, const TReportFont& font) {
        auto* label = card.Add<TReportLabel>(QString::fromLatin1(name), QRect(0, top, kDesignWidth, height),
                                             QString(), font);
        label->SetAlignment(TReportAlignment::Center);
        return label;
    };
    centred("QRLTopText1", 0, 84, Arial(kTopTextPixels));
    centred("QRLRugNr", kRugNrTop, 420, Arial(367, true));
    centred("QRLNaam", 480, 74, Arial(64));
    card.Add<TReportLabel>(QStringLiteral("QRLLicenseText"), QRect(kLeftPictureLeft, 566, 110, 24),
                           QStringLiteral("Licentie "), Arial(19));
    card.Add<TReportLabel>(QStringLiteral("QRLLicNr"), QRect(kLeftPictureLeft + 110, 566, 500, 24), QString(),
                           Arial(19));
    card.Add<TReportLabel>(QStringLiteral("QRLClubText"), QRect(kLeftPictureLeft, 594, 110, 24),
                           QStringLiteral("Vereniging "), Arial(19));
    card.Add<TReportLabel>(QStringLiteral("QRLVerNaam"), QRect(kLeftPictureLeft + 110, 594, 500, 24), QString(),
                           Arial(19))
        ->SetCutOff(true);
    centred("QRLBottomText1", 634, 26, Arial(19, true));
    centred("QRLBottomText2", 662, 26, Arial(19, true));
}

// Scales the picture to the fixed height and places it by its outer edge: a right picture 116 wide
// starts at 644 - 116 = 528, a left one stays at 28. A null or empty graphic switches the place
// off.
void TqrRugnummer::SetPicture(TReportImage& place, const TGraphic* picture, bool anchorRight)
{
    const QImage image = picture && !picture->Empty() ? picture->Image() : QImage();
    const int width = image.isNull() ? 0 : RugNummerPictureWidth(image.width(), image.height(), kPictureHeight);
    if (width <= 0) {
        // The old image is cleared too, so that nothing of the previous card stays in the place.
        place.SetPicture(QImage());
        place.SetEnabled(false);
        return;
    }
    place.SetEnabled(true);
    place.SetPicture(image);
    place.SetWidth(width);
    // anchored from the design, never from where the last card left it
    place.SetLeft(anchorRight ? kRightEdge - width : kLeftPictureLeft);
}

void TqrRugnummer::FitTopText(TReportLabel& text, const TReportComponent& left, const TReportComponent& right)
{
    // the top text stands between the pictures, never over them, and is made
    // smaller when it is wider than the room between them
    const int from = left.Enabled() ? left.Left() + left.Width() + kPictureGap : 0;
    const int to = right.Enabled() ? right.Left() - kPictureGap : kDesignWidth;
    text.SetLeft(from);
    text.SetWidth(std::max(0, to - from));
    // Back to the design size before measuring; otherwise a text made smaller for an earlier card
    // would stay small.
    text.Font().pixels = kTopTextPixels;
    const int width = text.TextWidth(text.Caption());
    // The size shrinks in proportion: a text 500 wide in a room of 368 goes from 73 to 73 * 368 /
    // 500 = 53 pixels. It does not go below 8, so a very long text can still be wider than the
    // room.
    if (width > text.Width() && width > 0)
        text.Font().pixels = std::max(8, kTopTextPixels * text.Width() / width);
}

void TqrRugnummer::Fill(int mode, const TRugNummerShooter& shooter, const TRugNummerOptions& options)
{
    auto label = [this](const QString& name) {
        return static_cast<TReportLabel*>(fReport.FindComponent(name));
    };
    auto* left = static_cast<TReportImage*>(fReport.FindComponent(QStringLiteral("qrImageLeft")));
    auto* right = static_cast<TReportImage*>(fReport.FindComponent(QStringLiteral("qrImageRight")));
    TReportLabel* number = label(QStringLiteral("QRLRugNr"));
    // Undoes the shift below that an earlier card without pictures may have had.
    number->SetTop(kRugNrTop);

    for (const QString& name : kTexts)
        label(name)->SetEnabled(mode != 1);
    if (mode != 1) {
        label(QStringLiteral("QRLTopText1"))->SetCaption(options.TopText1());
        label(QStringLiteral("QRLBottomText1"))->SetCaption(options.BottomText1());
        label(QStringLiteral("QRLBottomText2"))->SetCaption(options.BottomText2());
    }

    if (mode == 2) {
        SetPicture(*left, nullptr, false);
        SetPicture(*right, nullptr, true);
    } else {
        SetPicture(*left, options.LeftPicture(), false);
        SetPicture(*right, options.RightPicture(), true);
        // With no picture at all in mode 0 the number moves down by half the picture height, from
        // 48 to 77. Mode 2 leaves it at 48.
        if (mode == 0 && !left->Enabled() && !right->Enabled())
            number->SetTop(kRugNrTop + kPictureHeight / 2);
    }

    // Must come after both SetPicture calls, as the room for the text depends on where the
    // pictures ended up.
    FitTopText(*label(QStringLiteral("QRLTopText1")), *left, *right);

    for (const QString& name : kShooterLabels)
        label(name)->SetEnabled(mode != 1);
    // In mode 1 the labels keep their old captions, which do no harm because they were switched
    // off above.
    if (mode != 1) {
        fReport.SetTitle(QStringLiteral("Rugnr. ") + QString::number(shooter.rugNr) + QStringLiteral("  ") +
                         shooter.name);
        number->SetCaption(QString::number(shooter.rugNr));
        label(QStringLiteral("QRLNaam"))->SetCaption(shooter.name);
        label(QStringLiteral("QRLLicNr"))->SetCaption(shooter.licence);
        label(QStringLiteral("QRLVerNaam"))->SetCaption(shooter.club);
    } else {
        fReport.SetTitle(QStringLiteral("Rugnummer"));
    }
}

TPrintRugNummer::TPrintRugNummer() : fForm(std::make_unique<TqrRugnummer>()) {}

TPrintRugNummer::~TPrintRugNummer() = default;

TRugNummerShooter TPrintRugNummer::ShooterOf(const TNaw& naw, const QString& name)
{
    TRugNummerShooter s;
    s.rugNr = naw.RugNr();
    s.name = name;
    s.licence = naw.Licentie();
    // The code is trimmed so that exactly two blanks stand between it and the name, however it is
    // padded in the record.
    s.club = naw.VerCode().trimmed() + QStringLiteral("  ") + naw.VerNaam();
    return s;
}

void TPrintRugNummer::FillFromCurrent(int Mode)
{
    TWedstrijd* match = TWedstrijd::Current();
    // Checked before the card is touched: without a loaded shooter or an open match the exception
    // leaves the previous contents as they were.
    if (!Schutter || !match)
        throw Exception(QStringLiteral("Er is geen wedstrijd geopend"));
    fForm->Fill(Mode, ShooterOf(Schutter->Naw(), Schutter->NameToUse(2)), match->Print().RugNummer());
    fForm->Report().Prepare();
}

void TPrintRugNummer::Print(int Mode)
{
    FillFromCurrent(Mode);
    // The pages are copied, since the next card is made in the same report. Nothing goes to the
    // printer until EndBatch.
    if (fBatching) {
        for (const TCanvasPage& page : fForm->Report().Pages().pages)
            fBatch.pages.push_back(page);
        return;
    }
    // An export folder provider that is already set is kept.
    if (!Printer().HasExportFolderProvider())
        UseMatchExportFolder();
    fForm->Report().Print(Printer());
}

void TPrintRugNummer::Preview(int Mode)
{
    // A preview is shown at once, also during a batch, and adds nothing to the gathered pages.
    FillFromCurrent(Mode);
    PreviewReport(fForm->Report());
    ProcessMessages();
}

void TPrintRugNummer::BeginBatch()
{
    fBatching = true;
    // Drops pages left from a batch that was begun but not ended.
    fBatch.pages.clear();
}

void TPrintRugNummer::EndBatch()
{
    // Cleared first, so that Print works directly again even when the batch is empty or the job
    // fails.
    fBatching = false;
    if (fBatch.pages.empty())
        return;
    if (!Printer().HasExportFolderProvider())
        UseMatchExportFolder();
    TPrintJob job;
    job.Title = QStringLiteral("Rugnummers");
    job.Orientation = QPageLayout::Landscape;
    job.Draw = [this](TPrinter& printer) {
        for (size_t n = 0; n < fBatch.pages.size(); ++n) {
            // A new page is asked only between cards; before the first it would give an empty
            // sheet.
            if (n > 0)
                printer.NewPage();
            printer.DrawPage(fBatch.pages[n]);
        }
    };
    // The gathered pages are dropped on failure as well, and the exception still reaches the
    // caller.
    try {
        RunPrintJob(job);
    } catch (...) {
        fBatch.pages.clear();
        throw;
    }
    fBatch.pages.clear();
}
