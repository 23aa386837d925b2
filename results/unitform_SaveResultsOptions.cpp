/*
 * Lets the user edit a TSaveResultsOptions object through one dialog: general settings on the
 * left, and on the right one export element at a time, picked with the spin box. ShowOptions
 * copies the options into the controls and StoreOptions copies them back. Both work on the element
 * that fShown points at, so the controls must be stored before fShown moves and shown again after
 * it. Colours live in the label backgrounds and the font in fDialogFont until they are stored.
 * ShowSaveResultsOptions wraps this around the ini file: it loads before the dialog opens and
 * writes only after OK.
 */
#include "results/unitform_SaveResultsOptions.h"

#include "gui/core/unit_ZQFormStorage.h"
#include "gui/widgets/unit_FormParts.h"
#include "platform/interact/Dialogs.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/ui/Help.h"
#include "platform/ui/KeyFilter.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

QLineEdit* DigitEdit(QWidget* parent, const char* name) {
    QLineEdit* e = MakeEdit(parent, QString::fromLatin1(name), 5);
    InstallDigitKeyFilter(e);
    e->setMaximumWidth(70);
    return e;
}

// Gives the fallback when the text is empty, is not a whole number or does not fit an int.
// StoreOptions passes the value already kept as the fallback, so a cleared field leaves the
// setting as it was: with a margin of 10 and an empty field, 10 is stored again.
int Number(const QLineEdit* e, int fallback) {
    bool ok = false;
    const int v = e->text().trimmed().toInt(&ok);
    return ok ? v : fallback;
}

void ShowColor(TClickLabel* label, TColor color, const QColor& text) {
    label->SetColors(ColorToQColor(color), text);
}

} // namespace

// Compares the value as one number, so the blue byte weighs most: pure blue 0xFF0000 is above the
// limit and gets black text, pure red 0x0000FF is only 255 and gets white.
QColor ElementColorTextColor(TColor color) { return color > 0x7F7F7F ? QColor(Qt::black) : QColor(Qt::white); }

// One bright component is enough here: (0, 0, 176) gives black text, while (175, 175, 175) still
// gives white.
QColor HtmlColorTextColor(TColor color) {
    const QColor c = ColorToQColor(color);
    return c.red() > 175 || c.green() > 175 || c.blue() > 175 ? QColor(Qt::black) : QColor(Qt::white);
}

// Takes the colour separately because a QFont carries none.
TFont FontFromDialog(const QFont& font, TColor color) {
    TFont f;
    f.SetName(font.family());
    // A QFont sized in pixels reports a point size of -1. Its pixel size is then converted at 96
    // pixels to the inch, so 16 pixels become 16 * 72 / 96 = 12 points.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
    // Rounds to the nearest whole point, halves upwards: 10.5 becomes 11.
    f.SetSize(int(std::lround(points)));
    TFontStyles style = 0;
    if (font.bold()) style |= fsBold;
    if (font.italic()) style |= fsItalic;
    if (font.underline()) style |= fsUnderline;
    if (font.strikeOut()) style |= fsStrikeOut;
    f.SetStyle(style);
    f.SetColor(color);
    return f;
}

TfrmSaveResultsOptions::TfrmSaveResultsOptions(TSaveResultsOptions& options, QWidget* parent)
    : QDialog(parent), fOptions(options) {
    // The options are held by reference and changed while the dialog is open, not just on OK. The
    // caller must keep them alive longer than the form and decide what happens to them after a
    // cancel.
    setObjectName(QStringLiteral("frmSaveResultsOptions"));
    setWindowTitle(QStringLiteral("Instellingen van de export bestanden"));
    SetHelpKeyword(this, QStringLiteral("exporteren uitslagen"));
    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;

    // the general settings
    QGroupBox* general = MakeGroupBox(this, QStringLiteral("gbGeneral"), QStringLiteral(" Algemeen "));
    auto* g = new QGridLayout(general);
    edMarginLeft = DigitEdit(general, "edMarginLeft");
    edMarginTop = DigitEdit(general, "edMarginTop");
    AddRow(g, 0, QStringLiteral("Marge links :"), edMarginLeft);
    AddRow(g, 1, QStringLiteral("Marge boven :"), edMarginTop);
    cbSeriesAlways = MakeCheckBox(general, QStringLiteral("cbSeriesAlways"), QStringLiteral("Series altijd afdrukken"));
    cbSeriesFull = MakeCheckBox(general, QStringLiteral("cbSeriesFull"), QStringLiteral("Series volledig afdrukken"));
    g->addWidget(cbSeriesAlways, 2, 0, 1, 2);
    g->addWidget(cbSeriesFull, 3, 0, 1, 2);
    const QString hint = QStringLiteral("dubbelklik om de kleur te wijzigen");
    lblBodyColor = new TClickLabel(QStringLiteral("lblBodyColor"), QStringLiteral("HTML achtergrond kleur"), general);
    lblTableColor = new TClickLabel(QStringLiteral("lblTableColor"), QStringLiteral("HTML tabel kleur"), general);
    for (TClickLabel* l : {lblBodyColor, lblTableColor}) {
        l->setToolTip(hint);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumHeight(24);
    }
    g->addWidget(lblBodyColor, 4, 0, 1, 2);
    g->addWidget(lblTableColor, 5, 0, 1, 2);
    edCellPadding = DigitEdit(general, "edCellPadding");
    edCellSpacing = DigitEdit(general, "edCellSpacing");
    edTableBorder = DigitEdit(general, "edTableBorder");
    AddRow(g, 6, QStringLiteral("HTML cel vulling :"), edCellPadding);
    AddRow(g, 7, QStringLiteral("HTML cel afstand :"), edCellSpacing);
    AddRow(g, 8, QStringLiteral("HTML tabel rand :"), edTableBorder);
    g->setRowStretch(9, 1);
    columns->addWidget(general);

    // one element at a time
    QGroupBox* element = MakeGroupBox(this, QStringLiteral("gbElement"), QString());
    auto* e = new QGridLayout(element);
    auto* heading = new QLabel(QStringLiteral("BEWERKEN EXPORT OPTIES"), element);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    e->addWidget(heading, 0, 0, 1, 3);
    lblElement = new QLabel(element);
    lblElement->setObjectName(QStringLiteral("lblElement"));
    lblElement->setFont(bold);
    lblElement->setMinimumWidth(220);
    e->addWidget(lblElement, 1, 0, 1, 2);
    udElement = new QSpinBox(element);
    udElement->setObjectName(QStringLiteral("udElement"));
    // The user counts from 1 and fShown from 0; ElementChanged converts between them. The upper
    // end follows the length of EditorElements(), so a longer list needs no change here.
    udElement->setRange(1, int(EditorElements().size()));
    udElement->setWrapping(false);
    e->addWidget(udElement, 1, 2);
    cbEnabled = MakeCheckBox(element, QStringLiteral("cbEnabled"), QStringLiteral("Zichtbaar / Aktief"));
    e->addWidget(cbEnabled, 2, 0, 1, 3);
    edCharSize = DigitEdit(element, "edCharSize");
    lblCharSize = AddRow(e, 3, QStringLiteral("Aantal karakters :"), edCharSize);
    QGroupBox* align = MakeGroupBox(element, QStringLiteral("rgAlign"), QStringLiteral(" Uitlijnen "));
    auto* alignRow = new QHBoxLayout(align);
    rbLeft = MakeRadioButton(align, QStringLiteral("rbLeft"), QStringLiteral("Links"));
    rbRight = MakeRadioButton(align, QStringLiteral("rbRight"), QStringLiteral("Rechts"));
    rbCenter = MakeRadioButton(align, QStringLiteral("rbCenter"), QStringLiteral("Midden"));
    for (QRadioButton* r : {rbLeft, rbRight, rbCenter}) alignRow->addWidget(r);
    e->addWidget(align, 4, 0, 1, 3);
    edHTMLWidth = DigitEdit(element, "edHTMLWidth");
    edHTMLWidth->setToolTip(QStringLiteral("alleen voor HTML (in pixels)"));
    lblHTMLWidth = AddRow(e, 5, QStringLiteral("Breedte veld :"), edHTMLWidth);
    lblHTMLWidth->setToolTip(edHTMLWidth->toolTip());
    edText = MakeEdit(element, QStringLiteral("edText"));
    lblText = AddRow(e, 6, QStringLiteral("Naam veld :"), edText);
    e->addWidget(edText, 6, 1, 1, 2);
    btnFont = new QPushButton(QStringLiteral("Lettertype"), element);
    btnFont->setObjectName(QStringLiteral("btnFont"));
    // Push buttons in a QDialog are auto-default, so without this Enter could open the font
    // dialog.
    btnFont->setAutoDefault(false);
    e->addWidget(btnFont, 7, 0);
    lblColor = new TClickLabel(QStringLiteral("lblColor"), QStringLiteral("kleur"), element);
    lblColor->setToolTip(hint);
    lblColor->setAlignment(Qt::AlignCenter);
    lblColor->setFrameShape(QFrame::Panel);
    lblColor->setFrameShadow(QFrame::Sunken);
    lblColor->setMinimumHeight(24);
    e->addWidget(lblColor, 7, 1, 1, 2);
    e->setRowStretch(8, 1);
    columns->addWidget(element, 1);
    layout->addLayout(columns);

    QPushButton* ok = nullptr;
    layout->addLayout(MakeOkCancelRow(this, &ok, nullptr, false));
    // OK goes through OkClick and not straight to accept, because the element on screen has not
    // been stored yet at that moment.
    connect(ok, &QPushButton::clicked, this, &TfrmSaveResultsOptions::OkClick);
    connect(udElement, &QSpinBox::valueChanged, this, &TfrmSaveResultsOptions::ElementChanged);
    connect(btnFont, &QPushButton::clicked, this, &TfrmSaveResultsOptions::FontClick);
    // The colour labels have no click slot in this form; their mouse events arrive in eventFilter.
    for (TClickLabel* l : {lblColor, lblBodyColor, lblTableColor}) l->installEventFilter(this);

    // Position 1 is index 0, which fShown already holds, so ElementChanged returns at once if it
    // is called. That matters because the controls are still empty here and storing them would
    // overwrite the options.
    udElement->setValue(1);
    ShowOptions();
    AttachNewFormStorage(this);
}

// The reference points into fOptions, so writing to it changes the options directly. at() throws
// on an index outside the list; ElementChanged keeps fShown inside it.
TSaveResultsItem& TfrmSaveResultsOptions::Element() { return fOptions.Item(EditorElements().at(size_t(fShown))); }

// Fills the general settings as well as the current element, so edits not yet stored are lost when
// this runs. The callers that follow a user's change therefore call StoreOptions first.
void TfrmSaveResultsOptions::ShowOptions() {
    edMarginLeft->setText(QString::number(fOptions.MarginLeft()));
    edMarginTop->setText(QString::number(fOptions.MarginTop()));
    cbSeriesAlways->setChecked(fOptions.SeriesAlways());
    cbSeriesFull->setChecked(fOptions.SeriesFull());
    ShowColor(lblBodyColor, fOptions.BodyColor(), HtmlColorTextColor(fOptions.BodyColor()));
    ShowColor(lblTableColor, fOptions.TableColor(), HtmlColorTextColor(fOptions.TableColor()));
    edCellPadding->setText(QString::number(fOptions.CellPadding()));
    edCellSpacing->setText(QString::number(fOptions.CellSpacing()));
    edTableBorder->setText(QString::number(fOptions.TableBorder()));

    const int element = EditorElements().at(size_t(fShown));
    const TSaveResultsItem& item = Element();
    lblElement->setText(SaveElementCaption(element));
    cbEnabled->setChecked(item.Enabled());
    edCharSize->setText(QString::number(item.CharSize()));
    (item.Align() == TSaveAlign::Right    ? rbRight
     : item.Align() == TSaveAlign::Center ? rbCenter
                                          : rbLeft)
        ->setChecked(true);
    edHTMLWidth->setText(QString::number(item.HTMLWidth()));
    edText->setText(item.Text());
    // The list type is spelled out because labels and edits are different pointer types and would
    // not deduce to one. An element that is not a field has these controls greyed, but their
    // values stay filled in and StoreOptions writes them back.
    for (QWidget* w : std::initializer_list<QWidget*>{lblCharSize, edCharSize, lblHTMLWidth, edHTMLWidth, lblText,
                                                      edText})
        w->setEnabled(item.IsField());
    // Keeps a copy, so a font change reaches the item only through StoreOptions.
    fDialogFont = item.Font();
    ShowColor(lblColor, item.Font().Color(), ElementColorTextColor(item.Font().Color()));
}

void TfrmSaveResultsOptions::StoreOptions() {
    fOptions.SetMarginLeft(Number(edMarginLeft, fOptions.MarginLeft()));
    fOptions.SetMarginTop(Number(edMarginTop, fOptions.MarginTop()));
    fOptions.SetSeriesAlways(cbSeriesAlways->isChecked());
    fOptions.SetSeriesFull(cbSeriesFull->isChecked());
    // The label background is the only place where a newly picked colour waits, so it is read back
    // from there.
    fOptions.SetBodyColor(QColorToColor(lblBodyColor->Background()));
    fOptions.SetTableColor(QColorToColor(lblTableColor->Background()));
    fOptions.SetCellPadding(Number(edCellPadding, fOptions.CellPadding()));
    fOptions.SetCellSpacing(Number(edCellSpacing, fOptions.CellSpacing()));
    fOptions.SetTableBorder(Number(edTableBorder, fOptions.TableBorder()));

    TSaveResultsItem& item = Element();
    item.SetEnabled(cbEnabled->isChecked());
    item.SetCharSize(Number(edCharSize, item.CharSize()));
    item.SetAlign(rbRight->isChecked() ? TSaveAlign::Right : rbCenter->isChecked() ? TSaveAlign::Center
                                                                                   : TSaveAlign::Left);
    item.SetHTMLWidth(Number(edHTMLWidth, item.HTMLWidth()));
    item.SetText(edText->text());
    // the font of the font dialog, the colour of the label
    TFont font = fDialogFont;
    // The label wins over the colour inside fDialogFont: after a colour pick only the label has
    // the new colour.
    font.SetColor(QColorToColor(lblColor->Background()));
    item.Font() = font;
}

void TfrmSaveResultsOptions::ElementChanged(int position) {
    // Position 3 becomes index 2; the clamp keeps the index within the list whatever number comes
    // in.
    const int next = std::clamp(position - 1, 0, int(EditorElements().size()) - 1);
    if (next == fShown) return;
    // Must come before fShown changes, because StoreOptions writes to the element fShown names.
    // The other way round, the old element's values would end up in the new one.
    StoreOptions();
    fShown = next;
    ShowOptions();
}

void TfrmSaveResultsOptions::FontClick() {
    QFont font = fDialogFont.ToQFont();
    // On a cancelled font dialog nothing is stored, and other edits stay in the controls.
    if (!Dialogs().GetFont(font)) return;
    // The old colour is passed along because the font dialog's answer has none.
    fDialogFont = FontFromDialog(font, fDialogFont.Color());
    StoreOptions();
    ShowOptions();
}

void TfrmSaveResultsOptions::ColorClick(TClickLabel* label) {
    // the element's, the page's and the table's colours are the dialog's own colours
    QColorDialog::setCustomColor(0, lblColor->Background());
    QColorDialog::setCustomColor(1, lblBodyColor->Background());
    QColorDialog::setCustomColor(2, lblTableColor->Background());
    QColor color = label->Background();
    if (!Dialogs().GetColor(color)) return;
    // Black is only a passing text colour. StoreOptions reads the new background, and ShowOptions
    // then paints the label again with the text colour that suits it.
    label->SetColors(color, Qt::black);
    StoreOptions();
    ShowOptions();
}

bool TfrmSaveResultsOptions::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested first, which makes the cast to QMouseEvent valid. A left release on one
    // of the three labels is used up here; everything else goes on to QDialog.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        for (TClickLabel* l : {lblColor, lblBodyColor, lblTableColor})
            if (watched == l) {
                ColorClick(l);
                return true;
            }
    return QDialog::eventFilter(watched, event);
}

void TfrmSaveResultsOptions::OkClick() {
    StoreOptions();
    accept();
}

bool ShowSaveResultsOptions(QWidget* parent) {
    TSaveResultsOptions options;
    // The file must be set before LoadFromIni and SaveToIni, which are given no name themselves.
    options.SetIniFile(rtl::BesideProgramFile(QStringLiteral("SaveResults.ini")));
    // what the export would use: the file, or without one every element on
    options.LoadFromIni();
    // The form works on the local object, so edits stored while browsing the elements vanish with
    // it when the user cancels.
    TfrmSaveResultsOptions form(options, parent);
    if (form.exec() != QDialog::Accepted) return false;
    options.SaveToIni();
    return true;
}
