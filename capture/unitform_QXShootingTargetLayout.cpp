/*
 * Builds a small floating tool window with a strip of four zoom buttons and forwards resize,
 * paint, close and key events to callbacks, each called only when it is set. The constructor ends
 * in SetBare(false), so a new window starts with both its close box and its strip. Later SetBare
 * calls switch the two together, and TopHeight tells how much of the top the strip takes.
 */
#include "capture/unitform_QXShootingTargetLayout.h"

#include "platform/ui/Application.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>

namespace {

constexpr int kTopHeight = 20;

QToolButton* ZoomButton(QWidget* panel, const char* name, const char* caption, int left, int width) {
    auto* b = new QToolButton(panel);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromLatin1(caption));
    b->setAutoRaise(true);   // flat
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(left, 0, width, kTopHeight);
    return b;
}

} // namespace

TTargetLayoutForm::TTargetLayoutForm(QWidget* host) : QWidget(host, Qt::Tool) {
    setObjectName(QStringLiteral("ShotLayoutForm"));
    setWindowTitle(QStringLiteral("Schotbeeld"));
    resize(208, 247);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer erases the background, so paintEvent has to fill the whole rectangle before
    // OnPaint draws.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // shown beside a card, it leaves the keyboard to the card
    setAttribute(Qt::WA_ShowWithoutActivating);
    fTopPanel = new QWidget(this);
    fTopPanel->setObjectName(QStringLiteral("TopPanel"));
    fTopPanel->setToolTip(QStringLiteral("ZOOM"));
    fTopPanel->setAutoFillBackground(true);
    fTopPanel->setGeometry(0, 0, width(), kTopHeight);
    fZoomIn = ZoomButton(fTopPanel, "SBZoomIn", "IN", 1, 30);
    fZoomOut = ZoomButton(fTopPanel, "SBZoomOut", "UIT", 31, 30);
    fZoomTarget = ZoomButton(fTopPanel, "SBZoomTarget", "KAART", 61, 45);
    fZoomFullTarget = ZoomButton(fTopPanel, "SBZoomFullTarget", "VOLLEDIG", 106, 61);
    SetBare(false);
}

// isHidden looks only at the panel's own state, so the height is already right before the window
// is first shown; isVisible would be false then.
int TTargetLayoutForm::TopHeight() const { return fTopPanel->isHidden() ? 0 : kTopHeight; }

void TTargetLayoutForm::SetBare(bool bare) {
    Qt::WindowFlags flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (!bare) flags |= Qt::WindowCloseButtonHint;
    if (windowFlags() != flags) {
        // changing the flags hides a shown window; it comes back where it was
        const bool shown = isVisible();
        const QRect geometry = this->geometry();
        setWindowFlags(flags);
        if (shown) {
            setGeometry(geometry);
            show();
        }
    }
    fTopPanel->setHidden(bare);
}

void TTargetLayoutForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fTopPanel->setGeometry(0, 0, width(), kTopHeight);
    if (OnResize) RunGuarded(OnResize);
}

void TTargetLayoutForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (OnPaint) RunGuarded([&] { OnPaint(painter); });
}

void TTargetLayoutForm::closeEvent(QCloseEvent* event) {
    // The window is still on screen while OnClose runs, because Qt hides it after this handler
    // returns.
    QWidget::closeEvent(event);
    if (OnClose) RunGuarded(OnClose);
}

void TTargetLayoutForm::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // Keys without text, such as the arrows, go to the base class.
    if (OnKey && text.size() == 1) {
        const QChar key = text[0];
        RunGuarded([&] { OnKey(key); });
        return;
    }
    QWidget::keyPressEvent(event);
}
