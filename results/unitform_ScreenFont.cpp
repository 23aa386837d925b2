/*
 * Lets the user change a font in a modal dialog and gives the result back only after OK. The face
 * and the four styles live in their controls, while the colour, which no control holds, lives in
 * fFont. A change on either side runs ShowExample, which asks Font() for the combined state and
 * draws the sample with it, so the sample and the font that EditScreenFont returns are built by
 * the same method.
 */
#include "results/unitform_ScreenFont.h"

#include "gui/widgets/unit_FormParts.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

bool EditScreenFont(TFont& font, QWidget* parent)
{
    TfrmScreenFont form(font, parent);
    if (form.exec() != QDialog::Accepted)
        return false;
    // The caller's font is written only here, so a cancelled dialog leaves it as it was.
    font = form.Font();
    return true;
}

TfrmScreenFont::TfrmScreenFont(const TFont& font, QWidget* parent) : QDialog(parent), fFont(font)
{
    setObjectName(QStringLiteral("frmScreenFont"));
    setWindowTitle(QStringLiteral("Lettertype"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Lettertype :"), this), 0, 0);
    cbFontName = new QFontComboBox(this);
    cbFontName->setObjectName(QStringLiteral("cbFontName"));
    cbFontName->setEditable(false);
    cbFontName->setCurrentFont(QFont(font.Name()));
    grid->addWidget(cbFontName, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Grootte :"), this), 1, 0);
    lblSize = new QLabel(QString::number(kSize), this);
    lblSize->setObjectName(QStringLiteral("lblSize"));
    grid->addWidget(lblSize, 1, 1);
    cbBold = MakeCheckBox(this, QStringLiteral("cbBold"), QStringLiteral("Vet"));
    cbItalic = MakeCheckBox(this, QStringLiteral("cbItalic"), QStringLiteral("Cursief"));
    cbUnderline = MakeCheckBox(this, QStringLiteral("cbUnderline"), QStringLiteral("Onderstrepen"));
    cbStrikeOut = MakeCheckBox(this, QStringLiteral("cbStrikeOut"), QStringLiteral("Doorhalen"));
    const std::pair<QCheckBox*, TFontStyle> styles[] = {
        {cbBold, fsBold}, {cbItalic, fsItalic}, {cbUnderline, fsUnderline}, {cbStrikeOut, fsStrikeOut}};
    // The array's order sets the rows: bold lands on row 2 and strike-out on row 5, with the
    // colour button beside bold on row 2.
    int row = 2;
    for (const auto& [box, style] : styles) {
        // The box is set before its signal is connected; otherwise a font that starts bold would
        // call ShowExample while lblExample is still null.
        box->setChecked(font.Style() & style);
        grid->addWidget(box, row++, 1);
        connect(box, &QCheckBox::toggled, this, &TfrmScreenFont::ShowExample);
    }
    btnColor = new QPushButton(QStringLiteral("Kleur..."), this);
    btnColor->setObjectName(QStringLiteral("btnColor"));
    btnColor->setAutoDefault(false);
    grid->addWidget(btnColor, 2, 2);
    layout->addLayout(grid);

    lblExample = new TClickLabel(QStringLiteral("lblExample"), QStringLiteral("AaBbYyZz 350"), this);
    lblExample->setAlignment(Qt::AlignCenter);
    lblExample->setMinimumSize(300, 60);
    lblExample->setFrameShape(QFrame::Panel);
    lblExample->setFrameShadow(QFrame::Sunken);
    lblExample->setToolTip(QStringLiteral("dubbelklik om de kleur te wijzigen"));
    layout->addWidget(lblExample);
    layout->addLayout(MakeOkCancelRow(this, &btnOK, &btnCancel));

    connect(cbFontName, &QFontComboBox::currentFontChanged, this, &TfrmScreenFont::ShowExample);
    connect(btnColor, &QPushButton::clicked, this, &TfrmScreenFont::ColorClick);
    connect(lblExample, &TClickLabel::doubleClicked, this, &TfrmScreenFont::ColorClick);
    ShowExample();
}

TFont TfrmScreenFont::Font() const
{
    // The copy brings the chosen colour along; face, styles and size are then overwritten.
    TFont font = fFont;
    font.SetName(cbFontName->currentFont().family());
    TFontStyles style = 0;
    if (cbBold->isChecked())
        style |= fsBold;
    if (cbItalic->isChecked())
        style |= fsItalic;
    if (cbUnderline->isChecked())
        style |= fsUnderline;
    if (cbStrikeOut->isChecked())
        style |= fsStrikeOut;
    font.SetStyle(style);
    // The incoming size is not kept: a font of 24 points leaves as 16.
    font.SetSize(kSize);
    return font;
}

void TfrmScreenFont::ColorClick()
{
    QColor color = ColorToQColor(fFont.Color());
    if (!Dialogs().GetColor(color))
        return;
    fFont.SetColor(QColorToColor(color));
    ShowExample();
}

void TfrmScreenFont::ShowExample()
{
    const TFont font = Font();
    lblExample->setFont(font.ToQFont());
    // The results screens are dark: a light colour is shown on black.
    const QColor text = ColorToQColor(font.Color());
    // Lightness runs from 0 to 255: white text (255) gets the black ground, while a value of 160
    // or less gets white.
    lblExample->SetColors(text.lightness() > 160 ? Qt::black : Qt::white, text);
}
