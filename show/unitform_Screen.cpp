/*
 * Paints the current show image on black and turns keys and closing into flags. It ends or skips
 * nothing itself: the code running the show has to read those flags.
 */
#include "show/unitform_Screen.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>

TScreenForm::TScreenForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ScreenForm"));
    setWindowTitle(QStringLiteral("Zequor uitslagen scherm"));
    resize(648, 507);
    setAutoFillBackground(false);
    // Holds only while paintEvent fills the whole widget, as Qt no longer erases it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void TScreenForm::ShowPageImage()
{
    fShowingCommercial = false;
    // Paints at once, without waiting for the event loop.
    repaint();
}

void TScreenForm::ShowCommercialImage()
{
    fShowingCommercial = true;
    repaint();
}

void TScreenForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QImage& image = ShownImage();
    // Drawn unscaled: 640x480 in a 648x507 window leaves black strips of 8 and 27 pixels.
    if (!image.isNull())
        painter.drawImage(QPoint(0, 0), image);
}

void TScreenForm::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        FStopShow = true;
        break;
    case Qt::Key_Space:
        FSkipPage = true;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TScreenForm::closeEvent(QCloseEvent* event)
{
    FStopShow = true;
    event->accept();
}
