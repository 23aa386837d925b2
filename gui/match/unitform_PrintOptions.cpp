/*
 * Lets the user edit a TPrintOptions on four tabs and writes the result back when the dialog is
 * accepted. Each page builder creates its controls through Check and Edit, which also record in
 * fBindings how to show a property and how to take it back. The constructor builds the pages first
 * and then runs the show functions; accept runs the take functions, so fCopy stays untouched until
 * then. The zoom radio buttons, the low-resolution colour, the extra text of the start card and
 * the two pictures have no binding: the constructor and accept handle them by hand, and a change
 * to one side needs the same change to the other.
 */
#include "gui/match/unitform_PrintOptions.h"

#include "gui/widgets/unit_FormParts.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "gui/match/unit_SettingsForms.h"
#include "gui/match/unit_SettingsRules.h"
#include "core/model/unit_PrintOptions.h"
#include "platform/rtl/Graphics.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// MakeRugNummerPage adds 2 to both, giving labels of 251 by 103, so that the one-pixel box frame
// lies around the picture area and not over it. ShowPicture takes its size from PicturePreviewSize
// and does not pass these constants along, so a change here has to be matched there.
constexpr int kPreviewWidth = 249;
constexpr int kPreviewHeight = 101;

// Qt separates the filters with a double semicolon and starts with the first, the one that covers
// all the extensions. The filter just narrows the list of files; LoadPicture still tests what was
// really loaded.
QString PictureFilter() {
    return QStringLiteral("Alle afbeeldingen (*.bmp *.gif *.ico *.jpg *.jpeg);;Bitmaps (*.bmp);;GIF (*.gif);;"
                          "Iconen (*.ico);;JPEG (*.jpg *.jpeg)");
}

// Lays out controls in a group, one per line.
QGroupBox* Group(QWidget* page, const char* name, const QString& caption, std::initializer_list<QWidget*> controls,
                 int columns = 1) {
    // With more than one column the controls fill the first column from top to bottom before the
    // next one starts. The number of rows is rounded up: 11 controls in 2 columns give (11 + 1) /
    // 2 = 6 rows, so the control with index 6 lands in row 0 of column 1 and the second column
    // holds 5. An empty list gives 0 rows, but then the loop with its divisions does not run.
    auto* group = MakeGroupBox(page, QLatin1String(name), caption);
    auto* grid = new QGridLayout(group);
    int i = 0;
    const int rows = (int(controls.size()) + columns - 1) / columns;
    for (QWidget* control : controls) {
        // The controls arrive with the page, or another widget, as their parent; from here on the
        // group owns them. For radio buttons this shared parent also makes them exclude each
        // other.
        control->setParent(group);
        grid->addWidget(control, i % rows, i / rows);
        ++i;
    }
    return group;
}

} // namespace

// Creates a check box and binds it to a bool property through a getter and a setter of the options
// class. Call it before the constructor runs the show functions, or the box will not get its
// stored value. The setter must take a const bool&, as the member pointer type demands exactly
// that signature.
template <class Options>
QCheckBox* TfrmPrintOptions::Check(QWidget* page, const char* name, const QString& caption, Options& options,
                                   bool (Options::*get)() const, void (Options::*set)(const bool&)) {
    QCheckBox* box = MakeCheckBox(page, QLatin1String(name), caption);
    // The lambdas outlive this call. Capturing the reference parameter by reference ties them to
    // the options object itself, which therefore has to live as long as the dialog; the box is
    // captured as a pointer and belongs to its parent widget.
    fBindings.push_back({[box, &options, get] { box->setChecked((options.*get)()); },
                         [box, &options, set] { (options.*set)(box->isChecked()); }});
    return box;
}

// The counterpart of Check for a text property. The text goes in and out unchanged, without
// trimming or validation, so an emptied field is stored as an empty string.
template <class Options>
QLineEdit* TfrmPrintOptions::Edit(QWidget* page, const char* name, Options& options, QString (Options::*get)() const,
                                  void (Options::*set)(const QString&)) {
    QLineEdit* edit = MakeEdit(page, QLatin1String(name));
    fBindings.push_back({[edit, &options, get] { edit->setText((options.*get)()); },
                         [edit, &options, set] { (options.*set)(edit->text()); }});
    return edit;
}

// The order matters: the pages must exist before the bindings are shown, and the pictures must be
// cloned before ShowPicture draws them.
TfrmPrintOptions::TfrmPrintOptions(TPrintOptions& copy, QWidget* parent) : QDialog(parent), fCopy(copy) {
    setObjectName(QStringLiteral("frmPrintOptions"));
    setWindowTitle(QStringLiteral("Afdruk instellingen"));
    SetHelpKeyword(this, QStringLiteral("afdruk instellingen"));

    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pcPrint"));
    pages->addTab(MakeScorePage1(), QStringLiteral("Score formulier [1]"));
    pages->addTab(MakeScorePage2(), QStringLiteral("Score Formulier [2]"));
    pages->addTab(MakeStartKaartPage(), QStringLiteral("Startkaart"));
    pages->addTab(MakeRugNummerPage(), QStringLiteral("Rug nummer"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(MakeOkCancelRow(this));
    StoreSharedPlacement(this);

    // Showing cbUseZoom can already fire ZoomToggled. That works because both radio buttons were
    // created together with the first page.
    for (const TBinding& binding : fBindings)
        binding.show();
    // The buttons exclude each other, so if both options are stored as true, the second call wins
    // and rbZoomOn10 is switched off again. If both are false, neither is selected.
    rbZoomOn10->setChecked(fCopy.ScoreFormulier().ZoomOn10());
    rbZoomOnSerie->setChecked(fCopy.ScoreFormulier().ZoomOnSerie());
    // Needed besides the signal: setChecked emits toggled just when the state changes. A box that
    // starts unchecked and stays so would emit nothing, and the radio buttons would remain enabled
    // while zoom is off.
    ZoomToggled();
    // The colour has no control that can store it, so the field holds the value between here and
    // accept; the label merely displays it.
    fLowColor = fCopy.ScoreFormulier().LowColor();
    ShowLowColor();
    // The file keeps the lines of the extra text apart with CR LF.
    mSKExtraText->setPlainText(QString(fCopy.StartKaart().ExtraText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The dialog works on clones, so that loading or clearing a picture leaves the one in the
    // options alone until accept. Without a stored picture the pointer stays empty and the preview
    // blank.
    if (const TGraphic* left = fCopy.RugNummer().LeftPicture())
        fLeft = left->Clone();
    if (const TGraphic* right = fCopy.RugNummer().RightPicture())
        fRight = right->Clone();
    ShowPicture(true);
    ShowPicture(false);
}

// Defined here because destroying the unique_ptr members needs the complete TGraphic type, which
// the header only forward declares.
TfrmPrintOptions::~TfrmPrintOptions() = default;

// Builds the first score page. The page starts without a parent and becomes owned by the tab
// widget once the constructor passes it to addTab. The check boxes are bound on creation, while
// the zoom buttons and the colour label are kept in members for the constructor and accept.
QWidget* TfrmPrintOptions::MakeScorePage1() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsScore1"));
    using S = TScoreFormulierOptions;
    S& sf = fCopy.ScoreFormulier();
    auto* autoShooter = Check(page, "cbAutoPrintShooter",
                              QStringLiteral("Automatisch afdrukken schutter formulier na invoer scores"), sf,
                              &S::AutoPrintShooter, &S::SetAutoPrintShooter);
    auto* autoTeam = Check(page, "cbAutoPrintTeam", QStringLiteral("Automatisch afdrukken korps formulier na invoer scores"),
                           sf, &S::AutoPrintTeam, &S::SetAutoPrintTeam);
    auto* autoTelburo = Check(page, "cbAutoPrintTelburo",
                              QStringLiteral("Automatisch afdrukken telburo formulier (persoonlijk en korps) na invoer scores"),
                              sf, &S::AutoPrintTelburo, &S::SetAutoPrintTelburo);

    auto* shotGraphic = Check(page, "cbShowShotGraphic", QStringLiteral("Inclusief schotbeeld"), sf,
                              &S::ShowShotGraphic, &S::SetShowShotGraphic);
    auto* high = Check(page, "cbHighGraphics", QStringLiteral("Hoge resolutie schotbeeld"), sf, &S::HighGraphics,
                       &S::SetHighGraphics);
    high->setToolTip(QStringLiteral("Hoge resolutie: schotbeelden worden zwart afgedrukt, "
                                    "anders in de kleur voor lage resolutie"));
    // Kept in a member, unlike the other check boxes, since ZoomToggled reads its state.
    cbUseZoom = Check(page, "cbUseZoom", QStringLiteral("Maak gebruik van Zoom"), sf, &S::UseZoom, &S::SetUseZoom);
    connect(cbUseZoom, &QCheckBox::toggled, this, &TfrmPrintOptions::ZoomToggled);
    // Caption and colour label share one plain widget, so that Group can treat them as a single
    // control on a single line.
    auto* lowRow = new QWidget(page);
    auto* lowLayout = new QHBoxLayout(lowRow);
    lowLayout->setContentsMargins(0, 0, 0, 0);
    lowLayout->addWidget(new QLabel(QStringLiteral("lage resolutie kleur : "), lowRow));
    lblLowColor = new TClickLabel(QStringLiteral("lblLowColor"), QStringLiteral("dubbelklik"), lowRow);
    lblLowColor->setAlignment(Qt::AlignCenter);
    lblLowColor->setMinimumWidth(80);
    connect(lblLowColor, &TClickLabel::doubleClicked, this, &TfrmPrintOptions::ChooseLowColor);
    lowLayout->addWidget(lblLowColor);
    lowLayout->addStretch();
    auto* shooterGroup = Group(page, "gbSchutterFormulier", QStringLiteral(" Afdrukken van schutter formulier : "),
                               {shotGraphic, high, cbUseZoom, lowRow});

    // Group gives both buttons the same parent, which is what makes Qt allow one selection at a
    // time. Placing them directly on separate parents would break that.
    rbZoomOn10 = MakeRadioButton(page, QStringLiteral("rbZoomOn10"), QStringLiteral("per 10 schoten"));
    rbZoomOnSerie = MakeRadioButton(page, QStringLiteral("rbZoomOnSerie"), QStringLiteral("Kijkend naar de gehele serie"));
    auto* zoomGroup = Group(page, "gbZoom", QStringLiteral(" Zoom schotbeeld : "), {rbZoomOn10, rbZoomOnSerie});

    // Six boxes in two columns make three rows: the first three fill the left column and the last
    // three the right one.
    auto* subjects = Group(
        page, "gbSFOnderwerpen", QStringLiteral(" Volgende onderwerpen afdrukken : "),
        {Check(page, "cbSFShowVasteBaan", QStringLiteral("Vaste Baan"), sf, &S::ShowVasteBaan, &S::SetShowVasteBaan),
         Check(page, "cbSFShowKvX", QStringLiteral("Kampioenschap van ..."), sf, &S::ShowKvX, &S::SetShowKvX),
         Check(page, "cbSFShowPrestatie", QStringLiteral("Prestatie"), sf, &S::ShowPrestatie, &S::SetShowPrestatie),
         Check(page, "cbSFShowRecMed", QStringLiteral("Record Medaille"), sf, &S::ShowRecMed, &S::SetShowRecMed),
         Check(page, "cbSFShowHandTekening", QStringLiteral("Handtekening"), sf, &S::ShowHandTekening,
               &S::SetShowHandTekening),
         Check(page, "cbSFShowYearResults", QStringLiteral("Jaar resultaten"), sf, &S::ShowYearResults,
               &S::SetShowYearResults)},
        2);
    // Not offered any more, but their settings pass through the dialog.
    for (QCheckBox* hidden :
         {Check(page, "cbSFShowLineGraphic", QStringLiteral("Lijngrafiek (anders balkgrafiek)"), sf,
                &S::ShowLineGraphic, &S::SetShowLineGraphic),
          Check(page, "cbSFShowBaan", QStringLiteral("Baan"), sf, &S::ShowBaan, &S::SetShowBaan),
          Check(page, "cbSFShowSerie", QStringLiteral("Serie"), sf, &S::ShowSerie, &S::SetShowSerie)})
        hidden->hide();

    // The three hidden boxes are left out of the layout. They remain children of the page, so the
    // pointers in their bindings stay valid and accept writes their values back as they were
    // shown.
    auto* layout = new QVBoxLayout(page);
    for (QWidget* w : std::initializer_list<QWidget*>{autoShooter, autoTeam, autoTelburo, shooterGroup, zoomGroup, subjects})
        layout->addWidget(w);
    layout->addStretch();
    return page;
}

// Builds the second score page. It consists entirely of bound text fields, so nothing has to be
// kept in a member and accept needs no extra step for it. A new text property takes just one more
// Edit call here.
QWidget* TfrmPrintOptions::MakeScorePage2() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsScore2"));
    using S = TScoreFormulierOptions;
    S& sf = fCopy.ScoreFormulier();
    auto* top = MakeGroupBox(page, QStringLiteral("gbSFTop"), QStringLiteral(" Tekst bovenaan formulier : "));
    auto* topGrid = new QGridLayout(top);
    AddRow(topGrid, 0, QStringLiteral("Persoonlijk : "),
           Edit(top, "eSFTopTextPersoonlijk", sf, &S::TopTextPersoonlijk, &S::SetTopTextPersoonlijk));
    AddRow(topGrid, 1, QStringLiteral("Korps : "), Edit(top, "eSFTopTextKorps", sf, &S::TopTextKorps, &S::SetTopTextKorps));
    AddRow(topGrid, 2, QStringLiteral("Vaste baan : "),
           Edit(top, "eSFTopTextVasteBaan", sf, &S::TopTextVasteBaan, &S::SetTopTextVasteBaan));
    AddRow(topGrid, 3, QStringLiteral("Allemaal : "), Edit(top, "eSFTopTextAll", sf, &S::TopTextAll, &S::SetTopTextAll));
    auto* bottom = MakeGroupBox(page, QStringLiteral("gbSFBottom"), QStringLiteral(" Tekst onderaan formulier : "));
    auto* bottomGrid = new QGridLayout(bottom);
    AddRow(bottomGrid, 0, QStringLiteral("1e regel : "), Edit(bottom, "eSFBottomText1", sf, &S::BottomText1, &S::SetBottomText1));
    AddRow(bottomGrid, 1, QStringLiteral("2e regel : "), Edit(bottom, "eSFBottomText2", sf, &S::BottomText2, &S::SetBottomText2));

    // The name of the image is bound as ordinary text and stored as typed; unlike the bib-number
    // pictures, nothing is loaded here.
    auto* imageRow = new QGridLayout;
    AddRow(imageRow, 0, QStringLiteral("Gebruik het volgende plaatje :"),
           Edit(page, "eSFDesignImage", sf, &S::DesignImage, &S::SetDesignImage));
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(imageRow);
    layout->addWidget(top);
    layout->addWidget(bottom);
    layout->addStretch();
    return page;
}

// Builds the start card page. All its controls are bound except the extra text, which has several
// lines and needs its line ends converted in both directions.
QWidget* TfrmPrintOptions::MakeStartKaartPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsStartKaart"));
    using K = TStartKaartOptions;
    K& sk = fCopy.StartKaart();
    auto* autoPrint = Check(page, "cbSKAutoPrint", QStringLiteral("Automatisch afdrukken na invoer schutter"), sk,
                            &K::AutoPrint, &K::SetAutoPrint);
    // Eleven boxes in two columns: six on the left, up to the one for the lane, and five on the
    // right.
    auto* subjects = Group(
        page, "gbSKOnderwerpen", QStringLiteral(" Volgende onderwerpen afdrukken : "),
        {Check(page, "cbSKShowVasteBaan", QStringLiteral("Vaste Baan"), sk, &K::ShowVasteBaan, &K::SetShowVasteBaan),
         Check(page, "cbSKShowPrestatie", QStringLiteral("Prestatie"), sk, &K::ShowPrestatie, &K::SetShowPrestatie),
         Check(page, "cbSKShowKvX", QStringLiteral("Kampioenschap van ..."), sk, &K::ShowKvX, &K::SetShowKvX),
         Check(page, "cbSKShowRecMed", QStringLiteral("Record Medaille"), sk, &K::ShowRecMed, &K::SetShowRecMed),
         Check(page, "cbSKShowSerie", QStringLiteral("Serie"), sk, &K::ShowSerie, &K::SetShowSerie),
         Check(page, "cbSKShowBaan", QStringLiteral("Baan"), sk, &K::ShowBaan, &K::SetShowBaan),
         Check(page, "cbSKShowBankRekening", QStringLiteral("Bankrekening"), sk, &K::ShowBankRekening,
               &K::SetShowBankRekening),
         Check(page, "cbSKShowHandTekening", QStringLiteral("Handtekeningen"), sk, &K::ShowHandTekening,
               &K::SetShowHandTekening),
         Check(page, "cbSKShowAdres", QStringLiteral("Adres"), sk, &K::ShowAdres, &K::SetShowAdres),
         Check(page, "cbSKShowPCWoonplaats", QStringLiteral("Postcode, Woonplaats"), sk, &K::ShowPCWoonplaats,
               &K::SetShowPCWoonplaats),
         Check(page, "cbSKShowTelefoonnummer", QStringLiteral("Telefoonnummer"), sk, &K::ShowTelefoonnummer,
               &K::SetShowTelefoonnummer)},
        2);
    auto* texts = new QGridLayout;
    AddRow(texts, 0, QStringLiteral("Tekst bovenaan 1"), Edit(page, "eSKTopText1", sk, &K::TopText1, &K::SetTopText1));
    AddRow(texts, 1, QStringLiteral("Tekst bovenaan 2"), Edit(page, "eSKTopText2", sk, &K::TopText2, &K::SetTopText2));
    AddRow(texts, 2, QStringLiteral("Tekst onderaan 1"), Edit(page, "eSKBottomText1", sk, &K::BottomText1, &K::SetBottomText1));
    AddRow(texts, 3, QStringLiteral("Tekst onderaan 2"), Edit(page, "eSKBottomText2", sk, &K::BottomText2, &K::SetBottomText2));
    // No binding is recorded for this control. The constructor fills it and accept reads it, so
    // the member must be set before the constructor reaches that step.
    mSKExtraText = new QPlainTextEdit(page);
    mSKExtraText->setObjectName(QStringLiteral("mSKExtraText"));
    mSKExtraText->setMaximumHeight(70);
    AddRow(texts, 4, QStringLiteral("Extra tekst "), mSKExtraText);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(autoPrint);
    layout->addWidget(subjects);
    layout->addLayout(texts);
    layout->addStretch();
    return page;
}

// Builds the bib-number page: bound text fields above, and below them a preview with a load and a
// clear button for each of the two pictures.
QWidget* TfrmPrintOptions::MakeRugNummerPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsRugNummer"));
    using R = TRugNummerOptions;
    R& rn = fCopy.RugNummer();
    auto* texts = MakeGroupBox(page, QStringLiteral("gbRNTeksten"), QStringLiteral("Vaste tekst op rug nummer"));
    auto* grid = new QGridLayout(texts);
    AddRow(grid, 0, QStringLiteral("Tekst bovenaan 1"), Edit(texts, "eRNTopText1", rn, &R::TopText1, &R::SetTopText1));
    Edit(texts, "eRNTopText2", rn, &R::TopText2, &R::SetTopText2)->hide(); // carried, not offered
    AddRow(grid, 1, QStringLiteral("Tekst onderaan 1"), Edit(texts, "eRNBottomText1", rn, &R::BottomText1, &R::SetBottomText1));
    AddRow(grid, 2, QStringLiteral("Tekst onderaan 2"), Edit(texts, "eRNBottomText2", rn, &R::BottomText2, &R::SetBottomText2));

    auto* pictures = new QGridLayout;
    // Both sides are built by the same code. The lambdas capture left by value, so each button
    // keeps its own side after the loop has moved on.
    for (bool left : {true, false}) {
        const QString side = left ? QStringLiteral("Left") : QStringLiteral("Right");
        auto* image = new TClickLabel(QStringLiteral("img") + side, QString(), page);
        image->setFixedSize(kPreviewWidth + 2, kPreviewHeight + 2);
        image->setFrameShape(QFrame::Box);
        image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        image->setToolTip(QStringLiteral("dubbelklik om een plaatje te laden"));
        connect(image, &TClickLabel::doubleClicked, this, [this, left] { LoadPicture(left); });
        (left ? imgLeft : imgRight) = image;
        auto* load = new QPushButton(QStringLiteral("Laden"), page);
        load->setObjectName(QStringLiteral("btn") + side + QStringLiteral("Laden"));
        // Push buttons in a dialog are auto-default unless told otherwise, and would then take
        // over the Enter key when they have the focus. Switching this off leaves Enter to the Ok
        // button.
        load->setAutoDefault(false);
        connect(load, &QPushButton::clicked, this, [this, left] { LoadPicture(left); });
        auto* clear = new QPushButton(QStringLiteral("Wissen"), page);
        clear->setObjectName(QStringLiteral("btn") + side + QStringLiteral("Wissen"));
        clear->setAutoDefault(false);
        connect(clear, &QPushButton::clicked, this, [this, left] { ClearPicture(left); });
        // Each side takes two grid columns, 0 and 1 or 2 and 3. Caption and preview span both, and
        // the two buttons lie next to each other below.
        const int column = left ? 0 : 2;
        pictures->addWidget(new QLabel(left ? QStringLiteral("Linker plaatje") : QStringLiteral("Rechter plaatje"), page),
                            0, column, 1, 2);
        pictures->addWidget(image, 1, column, 1, 2);
        pictures->addWidget(load, 2, column);
        pictures->addWidget(clear, 2, column + 1);
    }
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(texts);
    layout->addLayout(pictures);
    layout->addStretch();
    return page;
}

// Runs on each change of cbUseZoom and once from the constructor. It changes just the enabled
// state: the selected button stays selected while zoom is off, and accept stores that choice all
// the same.
void TfrmPrintOptions::ZoomToggled() {
    rbZoomOn10->setEnabled(cbUseZoom->isChecked());
    rbZoomOnSerie->setEnabled(cbUseZoom->isChecked());
}

// Paints the label in the colour held in fLowColor, so call it after each change of that field.
void TfrmPrintOptions::ShowLowColor() { lblLowColor->SetColors(ColorToQColor(fLowColor), QColor(Qt::black)); }

// The colour dialog starts from the present colour. If it returns false, the field and the label
// stay as they are; otherwise the choice waits in fLowColor until accept.
void TfrmPrintOptions::ChooseLowColor() {
    QColor color = ColorToQColor(fLowColor);
    if (!Dialogs().GetColor(color))
        return;
    fLowColor = QColorToColor(color);
    ShowLowColor();
}

// The dialog remains the owner. The pointer becomes invalid when that side is loaded anew or
// cleared, or when the dialog is destroyed, so do not keep it.
const TGraphic* TfrmPrintOptions::Picture(bool left) const { return left ? fLeft.get() : fRight.get(); }

// Loads into a local pointer first and moves it to fLeft or fRight after the tests. A closed file
// dialog or a failed load thus leaves the present picture and its preview standing.
void TfrmPrintOptions::LoadPicture(bool left) {
    const QString name = Dialogs().GetOpenFileName(QString(), QString(), PictureFilter());
    if (name.isEmpty())
        return;
    std::unique_ptr<TGraphic> picture = TGraphic::LoadFromFile(name);
    // Only a picture that can be shown and printed replaces the old one.
    if (!picture || picture->GetKind() == TGraphic::Kind::Metafile || picture->Image().isNull()) {
        // Reached when nothing was loaded, when the picture is a metafile or when it has no image.
        // The message names the file without its folder.
        MessageDlg(QStringLiteral("Fout"),
                   QStringLiteral("Fout tijdens laden grafisch-bestand ") + QFileInfo(name).fileName(), MsgIcon::Error);
        return;
    }
    (left ? fLeft : fRight) = std::move(picture);
    ShowPicture(left);
}

// An empty pointer means no picture; accept passes it on as nullptr, which is how the removal
// reaches the options.
void TfrmPrintOptions::ClearPicture(bool left) {
    (left ? fLeft : fRight).reset();
    ShowPicture(left);
}

// Draws the preview for one side from the picture held by the dialog, and must follow each change
// of fLeft or fRight.
void TfrmPrintOptions::ShowPicture(bool left) {
    TClickLabel* image = left ? imgLeft : imgRight;
    const TGraphic* picture = Picture(left);
    // The test on the image is needed as well: a picture cloned from the options has not gone
    // through the checks of LoadPicture. Such a picture gives a blank preview but is still kept
    // and handed back by accept.
    if (!picture || picture->Image().isNull()) {
        image->setPixmap(QPixmap());
        return;
    }
    const QImage& source = picture->Image();
    // PicturePreviewSize has already settled both measures, so the aspect ratio is ignored below
    // to get exactly that size. The scaled image serves the preview alone; the dialog keeps the
    // picture at full size.
    const QSize size = PicturePreviewSize(source.width(), source.height());
    image->setPixmap(QPixmap::fromImage(source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

// Runs on Ok and is the one place where the dialog writes to fCopy. Cancelling goes through reject
// and skips all of this. No input is refused, so the dialog always closes.
void TfrmPrintOptions::accept() {
    for (const TBinding& binding : fBindings)
        binding.take();
    TScoreFormulierOptions& sf = fCopy.ScoreFormulier();
    sf.SetZoomOn10(rbZoomOn10->isChecked());
    sf.SetZoomOnSerie(rbZoomOnSerie->isChecked());
    sf.SetLowColor(fLowColor);
    // The editor separates lines with a bare LF, so "a\nb" goes back as "a\r\nb". This undoes the
    // conversion in the constructor and keeps the stored form the same.
    fCopy.StartKaart().SetExtraText(mSKExtraText->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    // get() does not give up ownership: fLeft and fRight still free the pictures together with the
    // dialog. The setters may therefore neither take over the pointer nor hold on to it.
    fCopy.RugNummer().SetLeftPicture(fLeft.get());
    fCopy.RugNummer().SetRightPicture(fRight.get());
    QDialog::accept();
}

// ExecuteOnCopy creates the dialog from the class given here, so the constructor has to keep
// accepting an options reference and a parent.
bool TfrmPrintOptions::Execute(TPrintOptions& options, QWidget* parent) {
    return ExecuteOnCopy<TfrmPrintOptions>(options, parent);
}
