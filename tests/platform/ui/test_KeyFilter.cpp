/*
 * Checks the key filters that see a typed character before its edit field does. A filter returns
 * the character to type, possibly changed, or QChar(0) to keep it from the field. The tests go
 * from filters of their own to the program's digit and code filters, first as plain functions and
 * then installed on real fields. They also check what a filter must leave working: Enter and
 * Escape for the window, the editing shortcuts, and the selection of a prefilled code.
 */
#include "platform/ui/KeyFilter.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

namespace {

QChar DigitsOnly(QChar c) {
    // Codes up to 31 are control characters and pass, or Backspace, which arrives as character 8,
    // would stop working.
    if (c.unicode() > 31 && !(c >= '0' && c <= '9'))
        return QChar(0);
    return c;
}

// Drops everything but letters, which it types in capitals; control keys too.
QChar UpperLettersOnly(QChar c) { return c.isLetter() ? c.toUpper() : QChar(0); }

} // namespace

TEST(KeyFilter, DropsAndReplacesTypedCharacters) {
    struct Case {
        TKeyFilterFunction function;
        const char* typed;
        QString expected;
    } cases[] = {
        {DigitsOnly, "12a3 4.", "1234"},
        {UpperLettersOnly, "ab1c", "ABC"},
        {nullptr, "vrij 1", "vrij 1"},
    };
    // A null function filters nothing, so "vrij 1" arrives whole, while "ab1c" loses its digit and
    // becomes "ABC".
    for (const Case& c : cases) {
        QLineEdit edit;
        InstallKeyFilter(&edit, c.function);
        QTest::keyClicks(&edit, c.typed);
        EXPECT_EQ(edit.text(), c.expected) << c.typed;
    }
}

TEST(KeyFilter, ControlKeysPassUnlessDropped) {
    QLineEdit digits;
    InstallKeyFilter(&digits, DigitsOnly);
    QTest::keyClicks(&digits, "123");
    QTest::keyClick(&digits, Qt::Key_Backspace);
    EXPECT_EQ(digits.text(), "12");
    // Keys that type nothing (arrows, Delete) are not offered at all.
    QTest::keyClick(&digits, Qt::Key_Home);
    // From "12" with the cursor at the start, Delete takes the 1 and leaves "2".
    QTest::keyClick(&digits, Qt::Key_Delete);
    EXPECT_EQ(digits.text(), "2");

    QLineEdit letters;
    InstallKeyFilter(&letters, UpperLettersOnly);
    QTest::keyClicks(&letters, "ab");
    // This filter returns QChar(0) for character 8 as well, so Backspace is dropped and "AB"
    // stays.
    QTest::keyClick(&letters, Qt::Key_Backspace);
    EXPECT_EQ(letters.text(), "AB");
}

TEST(KeyFilter, DroppedEnterAndEscapeStillReachTheWindow) {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new QLineEdit(&dialog);
    auto* ok = new QPushButton("OK", &dialog);
    layout->addWidget(edit);
    layout->addWidget(ok);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    int offered = 0;
    // Drops every character and counts the offers, to show that each key is offered exactly once.
    InstallKeyFilter(edit, [&](QChar) {
        ++offered;
        return QChar(0);
    });

    dialog.show();
    // Dropping keeps Enter from the field only; the dialog still gets it and clicks its default
    // button.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // Accepting has hidden the dialog, so it is shown again for Escape.
    dialog.show();
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(edit->text().isEmpty());
}

TEST(ProgramKeyFilters, KeyFiltersAsCharacters) {
    struct Case {
        // Wide enough for the euro sign, which does not fit in a char.
        char16_t key;
        bool digitPasses;
        bool codePasses;
    } cases[] = {
        {'5', true, true},   {'a', false, true},  {'Z', false, true},  {'(', false, true},
        {')', false, true},  {'*', false, true},  {'+', false, true},  {',', false, true},
        {'-', false, true},  {'.', false, true},  {'/', false, false}, {' ', false, false},
        {'\'', false, false}, {'@', false, false}, {8, true, true},     {27, true, true},
        {9, true, false},    {13, true, false},   {3, true, false},    {0xE9, false, false}, // é
        {0x20AC, false, false},                                                                // €
    };
    // The digit filter lets all control characters in the table through, the code filter only
    // Backspace (8) and Escape (27). The slash lies just past the full stop, so it tests the upper
    // edge of the accepted punctuation.
    for (const Case& c : cases) {
        const QChar key(c.key);
        EXPECT_EQ(FilterDigitKey(key), c.digitPasses ? key : QChar(0)) << int(c.key);
        EXPECT_EQ(FilterCodeKey(key), c.codePasses ? key : QChar(0)) << int(c.key);
    }
}

TEST(ProgramKeyFilters, KeyFiltersOnEditFields) {
    QLineEdit licence;
    InstallCodeKeyFilter(&licence);
    QTest::keyClicks(&licence, "ab-12 ");
    // Built by hand, so that the event carries exactly this one accented character as its text.
    QKeyEvent accented(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xE9)));
    QCoreApplication::sendEvent(&licence, &accented);
    QTest::keyClicks(&licence, "/(3)");
    EXPECT_EQ(licence.text(), "ab-12(3)");

    QLineEdit number;
    InstallDigitKeyFilter(&number);
    // The filter leaves "456" of this, and Backspace then takes the 6.
    QTest::keyClicks(&number, "4x5,6");
    QTest::keyClick(&number, Qt::Key_Backspace);
    EXPECT_EQ(number.text(), "45");
}

namespace {

// A key as the windowing system sends it: press and release, with its text
// ("\x01" for Ctrl+A on X11).
void SystemKey(QWidget* field, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
    // sendEvent delivers at once and does not take ownership, so events on the stack will do.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(field, &release);
}

} // namespace

// Select all, cut and paste reach every filtered field, both as
// the test library sends them (text "a") and as X11 does (text "\x01").
TEST(ProgramKeyFilters, EditingKeysWorkInEveryFilteredField) {
    struct Case {
        const char* what;
        std::function<void(QWidget*)> install;
        const char* first;
        const char* second;
    } cases[] = {
        {"code", InstallCodeKeyFilter, "ab12", "77"},
        {"digits", InstallDigitKeyFilter, "1234", "56"},
        {"own filter", [](QWidget* w) { InstallKeyFilter(w, UpperLettersOnly); }, "ab", "CD"},
    };
    for (const Case& c : cases) {
        // The same shortcut carries a different text in the two ways, so a filter that looked at
        // the text alone could pass one and drop the other.
        for (bool system : {false, true}) {
            QLineEdit field;
            c.install(&field);
            QTest::keyClicks(&field, c.first);
            // What the filter let through, not what was typed: "ab" has become "AB" in the third
            // case.
            const QString typed = field.text();
            if (system) SystemKey(&field, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
            else QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
            EXPECT_EQ(field.selectedText(), typed) << c.what << " system " << system;
            // cut and paste it back twice
            if (system) SystemKey(&field, Qt::Key_X, Qt::ControlModifier, QString(QChar(24)));
            else QTest::keyClick(&field, Qt::Key_X, Qt::ControlModifier);
            EXPECT_EQ(field.text(), "") << c.what;
            // Pasting twice gives "ab12ab12", which a cut that did nothing could not be mistaken
            // for.
            for (int i = 0; i < 2; ++i) {
                if (system) SystemKey(&field, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
                else QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
            }
            EXPECT_EQ(field.text(), typed + typed) << c.what << " system " << system;
            // and typing after select all replaces, still filtered
            QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
            // The blank and the exclamation mark must be dropped by all three filters, so only the
            // second text remains.
            QTest::keyClicks(&field, QString(c.second) + " !");
            EXPECT_EQ(field.text(), c.second) << c.what << " system " << system;
        }
    }
}

// A prefilled code is selected when its field gets the focus, by Tab or by a
// click, so typing replaces it; a digit field keeps Qt's own behaviour.
TEST(ProgramKeyFilters, APrefilledCodeIsReplacedByWhatIsTyped) {
    for (Qt::FocusReason way : {Qt::TabFocusReason, Qt::MouseFocusReason, Qt::OtherFocusReason}) {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* before = new QLineEdit(&dialog);
        auto* code = new QLineEdit("00000000", &dialog);
        layout->addWidget(before);
        layout->addWidget(code);
        InstallCodeKeyFilter(code);
        dialog.show();
        dialog.activateWindow();
        // Without an active window no field has the focus, and the keys and checks below depend on
        // it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // The focus starts in the other field, so that the code field really receives it in each
        // of the three ways.
        before->setFocus();
        switch (way) {
        case Qt::TabFocusReason: QTest::keyClick(before, Qt::Key_Tab); break;
        case Qt::MouseFocusReason: QTest::mouseClick(code, Qt::LeftButton, {}, QPoint(code->width() / 2, 5)); break;
        default: code->setFocus(); break;
        }
        ASSERT_TRUE(code->hasFocus()) << int(way);
        // If the prefilled text were not selected, these digits would be added to it and not
        // replace it.
        QTest::keyClicks(code, "1234");
        EXPECT_EQ(code->text(), "1234") << int(way);
        // a second click in the field that has the focus places the cursor
        QTest::mouseClick(code, Qt::LeftButton, {}, QPoint(code->width() - 3, 5));
        // The click near the right edge puts the cursor behind the last digit, giving "12345". Had
        // it selected everything again, only "5" would be left.
        QTest::keyClicks(code, "5");
        EXPECT_EQ(code->text(), "12345") << int(way);
    }
}
