#include "platform/ui/KeyFilter.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

QChar DigitsOnly(QChar c) {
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
    QTest::keyClick(&digits, Qt::Key_Delete);
    EXPECT_EQ(digits.text(), "2");

    QLineEdit letters;
    InstallKeyFilter(&letters, UpperLettersOnly);
    QTest::keyClicks(&letters, "ab");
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
    InstallKeyFilter(edit, [&](QChar) {
        ++offered;
        return QChar(0);
    });

    dialog.show();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    dialog.show();
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(edit->text().isEmpty());
}

TEST(ProgramKeyFilters, KeyFiltersAsCharacters) {
    struct Case {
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
    QKeyEvent accented(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xE9)));
    QCoreApplication::sendEvent(&licence, &accented);
    QTest::keyClicks(&licence, "/(3)");
    EXPECT_EQ(licence.text(), "ab-12(3)");

    QLineEdit number;
    InstallDigitKeyFilter(&number);
    QTest::keyClicks(&number, "4x5,6");
    QTest::keyClick(&number, Qt::Key_Backspace);
    EXPECT_EQ(number.text(), "45");
}
