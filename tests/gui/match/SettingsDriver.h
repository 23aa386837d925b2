#pragma once
// Helpers of the match settings window tests: the shared window helpers
// (tests/support/GuiHelpers.h) by control name, and a match saved in a
// temporary folder.

#include "core/model/unit_Wedstrijd.h"
#include "tests/support/GuiHelpers.h"
#include "tests/support/TempDir.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace settings_test {

using gui_test::WhenModal;

// The child of `form` with that name; a missing one fails the test, named.
template <class T> T* Find(QObject& form, const QString& name) { return &gui_test::FindControl<T>(form, name); }

inline void ClickButton(QAbstractButton* button) { gui_test::Click(*button); }

inline void Click(QObject& form, const QString& name) {
    if (auto* button = Find<QAbstractButton>(form, name))
        ClickButton(button);
}

inline void Type(QObject& form, const QString& name, const QString& text) {
    gui_test::TypeText(*Find<QLineEdit>(form, name), text);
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

inline void Choose(QObject& form, const QString& name, const QString& text) {
    gui_test::Choose(*Find<QComboBox>(form, name), text);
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
