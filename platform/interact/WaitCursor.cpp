/*
 * Pushes a cursor on Qt's stack of override cursors and pops it once, in Restore or in the
 * destructor.
 */
#include "platform/interact/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

TWaitCursor::TWaitCursor(Qt::CursorShape shape) { QGuiApplication::setOverrideCursor(QCursor(shape)); }

TWaitCursor::~TWaitCursor() { Restore(); }

void TWaitCursor::Restore() {
    if (!fActive)
        return;
    fActive = false;
    QGuiApplication::restoreOverrideCursor();
}
