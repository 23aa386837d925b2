/*
 * Sets an override cursor on construction; clearing active_ before restoring keeps a second
 * Restore from popping another cursor.
 */
#include "WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

TWaitCursor::TWaitCursor(Qt::CursorShape shape) { QGuiApplication::setOverrideCursor(QCursor(shape)); }

TWaitCursor::~TWaitCursor() { Restore(); }

void TWaitCursor::Restore() {
    if (!active_)
        return;
    active_ = false;
    QGuiApplication::restoreOverrideCursor();
}
