/*
 * Types into line edits through QTest to check InstallKeyFilter, which puts a function between a
 * typed character and the edit: the character it returns is typed instead, and QChar(0) drops it.
 * DigitsOnly and UpperLettersOnly treat control characters differently, which the Backspace checks
 * rely on. A dropped Enter or Escape must still accept or reject the dialog.
 */
#include "platform/ui/KeyFilter.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

QChar DigitsOnly(QChar c) {
    // Codes up to 31 pass, so Backspace, code 8, still deletes.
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
    // Home has put the cursor before the 1, so Delete leaves the 2.
    QTest::keyClick(&digits, Qt::Key_Delete);
    EXPECT_EQ(digits.text(), "2");

    QLineEdit letters;
    InstallKeyFilter(&letters, UpperLettersOnly);
    QTest::keyClicks(&letters, "ab");
    // Backspace is no letter, so this filter drops it and both capitals stay.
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

    // Accepting hid the dialog, so it is shown again before Escape is sent.
    dialog.show();
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(edit->text().isEmpty());
}
