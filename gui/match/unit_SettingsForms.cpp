/*
 * Keeps a window's help topic in its Qt property helpKeyword, empty when unset.
 */
#include "gui/match/unit_SettingsForms.h"

#include <QVariant>
#include <QWidget>

void SetHelpKeyword(QWidget* window, const QString& keyword) {
    window->setProperty("helpKeyword", keyword);
}

QString HelpKeyword(const QWidget* window) { return window->property("helpKeyword").toString(); }
