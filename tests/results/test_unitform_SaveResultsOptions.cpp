// The editor of the results export's options driven as a user would: one
// element at a time through the up-down control, the edits that only fields
// have, the font and colour dialogs, OK writing SaveResults.ini and
// Annuleren leaving it alone; opened from the export dialog's "Extra" menu.
#include "results/unitform_SaveResultsOptions.h"

#include "platform/rtl/ProgramFolder.h"
#include "platform/settings/IniFiles.h"
#include "platform/ui/Help.h"
#include "results/unitform_SaveTotalResults.h"
#include "tests/support/GuiHelpers.h"
#include "tests/support/core/TemporaryMatch.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace {

using gui_test::Click;
using gui_test::FindControl;
using gui_test::ModalScript;
using gui_test::TypeText;

// Fixture for the options window. The window is modal: ShowSaveResultsOptions returns after a
// button inside it has closed it, true for btnOK and false for btnCancel. A ModalScript therefore
// has to exist before that call, and its lambda holds the steps made while the window is open.
class SaveResultsOptionsFormTest : public TemporaryMatchTest {
protected:
    // The tests count on this file being absent when they start: the first one expects the
    // built-in defaults, and the cancel test takes its mere existence as proof of a write.
    QString Ini() const { return rtl::BesideProgramFile("SaveResults.ini"); }
    // Takes the focus from the field edited last, as a user would, and then sends one key press
    // per step. Up raises the element number by one and Down lowers it.
    static void Step(QSpinBox& updown, Qt::Key key, int times = 1) {
        updown.setFocus();
        for (int i = 0; i < times; ++i) QTest::keyClick(&updown, key);
    }
    static QString Shown(QWidget& w) { return FindControl<QLabel>(w, "lblElement").text(); }
};

TEST(SaveResultsOptionsRules, LabelTextColoursFollowTheirBackground) {
    // TColor holds blue in the high byte and red in the low one. The element rule compares that
    // whole number with 0x7F7F7F; the page rule asks whether a channel is above 175 (0xAF). Pure
    // red, 0x0000FF, is small as a number but has a channel of 255, so the two rules disagree on
    // it.
    const struct {
        TColor color;
        bool elementBlack, htmlBlack;
    } cases[] = {
        {0x7F7F7F, false, false}, {0x7F7F80, true, false},   // only the value counts for the element
        {0x0000FF, false, true},                             // pure red: light for the page rule
        {0xAFAFAF, true, false},  {0xB0AFAF, true, true},     // 175 is not above 175
        {clWhite, true, true},    {clBlack, false, false},    {clBtnFace, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ElementColorTextColor(c.color), c.elementBlack ? QColor(Qt::black) : QColor(Qt::white))
            << std::hex << c.color;
        EXPECT_EQ(HtmlColorTextColor(c.color), c.htmlBlack ? QColor(Qt::black) : QColor(Qt::white))
            << std::hex << c.color;
    }
    // A QFont may have a fractional point size while the expected TFont size is whole, so 11.6 has
    // to come out as 12. QFont carries no colour, which is why it is passed separately.
    QFont f("Times New Roman");
    f.setPointSizeF(11.6);
    f.setBold(true);
    f.setUnderline(true);
    const TFont font = FontFromDialog(f, clRed);
    EXPECT_EQ(font.Name(), "Times New Roman");
    EXPECT_EQ(font.Size(), 12);
    EXPECT_EQ(font.Style(), fsBold | fsUnderline);
    EXPECT_EQ(font.Color(), clRed);
}

TEST_F(SaveResultsOptionsFormTest, SteppingStoresEachElementAndOkWritesTheFile) {
    ModalScript<TfrmSaveResultsOptions> window([](TfrmSaveResultsOptions& w) {
        EXPECT_EQ(w.windowTitle(), "Instellingen van de export bestanden");
        EXPECT_EQ(HelpKeyword(&w), "exporteren uitslagen");
        auto& updown = FindControl<QSpinBox>(w, "udElement");
        EXPECT_EQ(Shown(w), "Positie");
        EXPECT_EQ(FindControl<QLineEdit>(w, "edText").text(), "Nr");
        EXPECT_TRUE(FindControl<QCheckBox>(w, "cbEnabled").isChecked()) << "without a file every element is on";
        // Changes five settings of element 1, so that stepping away and back can show whether they
        // were kept.
        Click(FindControl<QCheckBox>(w, "cbEnabled"));
        TypeText(FindControl<QLineEdit>(w, "edCharSize"), "7");
        Click(FindControl<QRadioButton>(w, "rbCenter"));
        TypeText(FindControl<QLineEdit>(w, "edText"), "Plaats");
        TypeText(FindControl<QLineEdit>(w, "edHTMLWidth"), "33");
        // From element 1 to 2. The fields are now refilled for another element, so what was typed
        // must have been stored before that happens.
        Step(updown, Qt::Key_Up);
        EXPECT_EQ(Shown(w), "Naam schutter");
        EXPECT_EQ(FindControl<QLineEdit>(w, "edText").text(), "Naam");
        // Left alignment here shows that the centring chosen for element 1 did not leak into
        // element 2.
        EXPECT_TRUE(FindControl<QRadioButton>(w, "rbLeft").isChecked());
        Step(updown, Qt::Key_Down);
        EXPECT_EQ(Shown(w), "Positie");
        EXPECT_FALSE(FindControl<QCheckBox>(w, "cbEnabled").isChecked());
        EXPECT_EQ(FindControl<QLineEdit>(w, "edCharSize").text(), "7");
        EXPECT_TRUE(FindControl<QRadioButton>(w, "rbCenter").isChecked());
        EXPECT_EQ(FindControl<QLineEdit>(w, "edText").text(), "Plaats");
        // the elements without a column: name, width and characters are off
        Step(updown, Qt::Key_Up, 22);
        // Back at element 1, 22 steps up lead to element 23.
        EXPECT_EQ(Shown(w), "Voettekst");
        for (const char* off : {"edText", "edHTMLWidth", "edCharSize"})
            EXPECT_FALSE(FindControl<QLineEdit>(w, off).isEnabled()) << off;
        EXPECT_TRUE(FindControl<QCheckBox>(w, "cbEnabled").isEnabled());
        // 23 + 6 = 29, which reaches the last element exactly.
        Step(updown, Qt::Key_Up, 6);
        EXPECT_EQ(Shown(w), "Overige resultaten") << "the last of the 29";
        EXPECT_EQ(updown.value(), 29);
        // the general settings; a typed letter does not reach a digit field
        TypeText(FindControl<QLineEdit>(w, "edMarginLeft"), "1x5");
        EXPECT_EQ(FindControl<QLineEdit>(w, "edMarginLeft").text(), "15");
        // The box starts ticked, so this click turns it off and the file must hold 0.
        Click(FindControl<QCheckBox>(w, "cbSeriesAlways"));
        TypeText(FindControl<QLineEdit>(w, "edCellSpacing"), "9");
        Click(FindControl<QPushButton>(w, "btnOK"));
    });
    // The script above runs inside this call; the file can be examined once it has returned.
    EXPECT_TRUE(ShowSaveResultsOptions());
    const TIniFile ini(Ini());
    // The default "?" tells a missing key from a stored value: a key that was not written would
    // read as "?" and fail the comparison.
    EXPECT_EQ(ini.ReadString("Position", "Enabled", "?"), "0");
    EXPECT_EQ(ini.ReadString("Position", "CharSize", "?"), "7");
    EXPECT_EQ(ini.ReadString("Position", "Align", "?"), "Center");
    EXPECT_EQ(ini.ReadString("Position", "Text", "?"), "Plaats");
    EXPECT_EQ(ini.ReadString("Position", "HTMLWidth", "?"), "33");
    // This element was shown but not edited. OK writes its defaults too, as it does for the
    // untouched BodyColor below.
    EXPECT_EQ(ini.ReadString("ShooterName", "Enabled", "?"), "1");
    EXPECT_EQ(ini.ReadString("Standard", "MarginLeft", "?"), "15");
    EXPECT_EQ(ini.ReadString("Standard", "SeriesAlways", "?"), "0");
    EXPECT_EQ(ini.ReadString("HTML", "CellSpacing", "?"), "9");
    EXPECT_EQ(ini.ReadString("HTML", "BodyColor", "?"), "FFFFB0");

    // the next window shows what was written
    ModalScript<TfrmSaveResultsOptions> again([](TfrmSaveResultsOptions& w) {
        EXPECT_EQ(FindControl<QLineEdit>(w, "edText").text(), "Plaats");
        EXPECT_EQ(FindControl<QLineEdit>(w, "edMarginLeft").text(), "15");
        Click(FindControl<QPushButton>(w, "btnCancel"));
    });
    EXPECT_FALSE(ShowSaveResultsOptions());
}

TEST_F(SaveResultsOptionsFormTest, AnnulerenWritesNothing) {
    ModalScript<TfrmSaveResultsOptions> window([](TfrmSaveResultsOptions& w) {
        // Gives the window a change to lose; cancelling without an edit would prove little.
        TypeText(FindControl<QLineEdit>(w, "edText"), "Weg");
        Click(FindControl<QPushButton>(w, "btnCancel"));
    });
    EXPECT_FALSE(ShowSaveResultsOptions());
    EXPECT_FALSE(QFileInfo::exists(Ini()));
}

TEST_F(SaveResultsOptionsFormTest, FontFromTheFontDialogColourFromTheLabel) {
    ModalScript<TfrmSaveResultsOptions> window([this](TfrmSaveResultsOptions& w) {
        // 1 + 3 = 4, the element stored under VerName.
        Step(FindControl<QSpinBox>(w, "udElement"), Qt::Key_Up, 3);
        EXPECT_EQ(Shown(w), "Naam vereniging");
        QFont bold("Courier New");
        bold.setPointSize(14);
        bold.setItalic(true);
        // The answer is queued before the click, because the font dialog is asked for while the
        // click is being handled.
        dialogs.QueueFont(bold);
        Click(FindControl<QPushButton>(w, "btnFont"));
        dialogs.QueueColor(QColor(0x12, 0x34, 0x90));
        QTest::mouseClick(&FindControl<QLabel>(w, "lblColor"), Qt::LeftButton);
        auto& colour = FindControl<QLabel>(w, "lblColor");
        EXPECT_EQ(colour.palette().color(QPalette::Window), QColor(0x12, 0x34, 0x90));
        // Read red first, the same colour would be 0x123490, below 0x7F7F7F, and the text would
        // turn white. Black text therefore proves the byte order.
        EXPECT_EQ(colour.palette().color(QPalette::WindowText), QColor(Qt::black))
            << "0x903412 is above 7F7F7F as a value, blue first";
        // Each channel is 0x20 = 32, not above 175, so the page rule gives white text.
        dialogs.QueueColor(QColor(0x20, 0x20, 0x20));
        QTest::mouseClick(&FindControl<QLabel>(w, "lblTableColor"), Qt::LeftButton);
        EXPECT_EQ(FindControl<QLabel>(w, "lblTableColor").palette().color(QPalette::WindowText), QColor(Qt::white));
        // A cancelled colour dialog must leave the body colour alone; the FFFFB0 read from the
        // file at the end confirms it.
        dialogs.QueueColorCancel();
        QTest::mouseClick(&FindControl<QLabel>(w, "lblBodyColor"), Qt::LeftButton);
        // a second font keeps the label's colour
        QFont plain("Courier New");
        plain.setPointSize(9);
        dialogs.QueueFont(plain);
        Click(FindControl<QPushButton>(w, "btnFont"));
        // The font dialog returns a QFont without a colour, so taking over the new font must not
        // reset the one chosen before.
        EXPECT_EQ(colour.palette().color(QPalette::Window), QColor(0x12, 0x34, 0x90));
        Click(FindControl<QPushButton>(w, "btnOK"));
    });
    EXPECT_TRUE(ShowSaveResultsOptions());
    const TIniFile ini(Ini());
    EXPECT_EQ(ini.ReadString("VerName", "Name", "?"), "Courier New");
    EXPECT_EQ(ini.ReadString("VerName", "Size", "?"), "9");
    // The first font was italic and the second is plain, so an empty style shows that the second
    // replaced the first completely.
    EXPECT_EQ(ini.ReadString("VerName", "Style", "?").trimmed(), "");
    // The element's colour reads back as a number with blue first: 0x90, 0x34, 0x12 for blue,
    // green and red.
    EXPECT_EQ(ini.ReadInteger("VerName", "Color", -1), 0x903412);
    EXPECT_EQ(ini.ReadString("HTML", "TableColor", "?"), "202020");
    EXPECT_EQ(ini.ReadString("HTML", "BodyColor", "?"), "FFFFB0");
}

TEST_F(SaveResultsOptionsFormTest, TheExportDialogOpensItFromExtraOpties) {
    TSaveTotalResultsForm exportForm;
    gui_test::ShowActive(exportForm);
    // Set up before the menu action is triggered, since the action opens the window modally. OK
    // without an edit is enough to create the file.
    ModalScript<TfrmSaveResultsOptions> window(
        [](TfrmSaveResultsOptions& w) { Click(FindControl<QPushButton>(w, "btnOK")); });
    gui_test::TriggerAction(exportForm, "miOptions");
    EXPECT_TRUE(window.Shown());
    EXPECT_TRUE(QFileInfo::exists(Ini()));
}

} // namespace
