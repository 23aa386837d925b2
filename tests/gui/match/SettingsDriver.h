#pragma once
// Helpers of the match settings window tests: answering a modal window as
// soon as it is up, finding controls by name, and a match saved in a
// temporary folder.

#include "core/model/unit_Wedstrijd.h"
#include "tests/support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace settings_test {

// Runs `act` on the next modal window of type T once it is shown; fails the
// test when none comes within a few seconds.
template <class T> void WhenModal(std::function<void(T&)> act) {
    auto* poll = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, clock, act] {
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible()) {
            if (clock->elapsed() > 10000) {
                ADD_FAILURE() << "the expected window never opened";
                poll->stop();
                poll->deleteLater();
                delete clock;
            }
            return;
        }
        poll->stop();
        poll->deleteLater();
        delete clock;
        act(*window);
    });
    poll->start();
}

// The child of `form` with that name; fails the test when it is missing.
template <class T> T* Find(QObject& form, const QString& name) {
    T* child = form.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
}

// A check box or radio button reacts to its indicator and text only, at
// its left end; a push button anywhere.
inline void ClickButton(QAbstractButton* button) {
    const bool box = button->inherits("QCheckBox") || button->inherits("QRadioButton");
    QTest::mouseClick(button, Qt::LeftButton, {}, box ? QPoint(6, button->height() / 2) : QPoint());
}

inline void Click(QObject& form, const QString& name) {
    if (auto* button = Find<QAbstractButton>(form, name))
        ClickButton(button);
}

// Replaces the text of an edit as a user does: select all, then type.
inline void Type(QObject& form, const QString& name, const QString& text) {
    QLineEdit* edit = Find<QLineEdit>(form, name);
    if (!edit)
        return;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

inline QString Text(QObject& form, const QString& name) {
    QLineEdit* edit = Find<QLineEdit>(form, name);
    return edit ? edit->text() : QString();
}

inline bool Checked(QObject& form, const QString& name) {
    auto* button = Find<QAbstractButton>(form, name);
    return button && button->isChecked();
}

// Sets a check box to `on` by clicking it when it is not so already.
inline void SetChecked(QObject& form, const QString& name, bool on) {
    auto* button = Find<QAbstractButton>(form, name);
    if (button && button->isChecked() != on)
        ClickButton(button);
}

// Picks an item of a drop-down with the keyboard.
inline void Choose(QObject& form, const QString& name, const QString& text) {
    auto* combo = Find<QComboBox>(form, name);
    if (!combo)
        return;
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(combo->currentText(), text);
}

inline QString ComboText(QObject& form, const QString& name) {
    auto* combo = Find<QComboBox>(form, name);
    return combo ? combo->currentText() : QString();
}

inline QByteArray FileBytes(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes a match writes as its .zqc: two matches with the same settings
// write the same bytes.
inline QByteArray MatchBytes(TWedstrijd& match, const TempDir& dir) {
    const QString name = dir.File(QStringLiteral("compare.zqc"));
    TWedstrijd copy;
    copy.Assign(match);
    copy.SaveToFile(name);
    return FileBytes(name);
}

} // namespace settings_test
