#pragma once
// The help keyword of a window (the "helpKeyword" property).

#include <QString>

class QWidget;

void SetHelpKeyword(QWidget* window, const QString& keyword);
QString HelpKeyword(const QWidget* window);
