/*
 * Draws the splash window and closes it by one of two routes: the timer's tick or the showing of a
 * modal window. Both end in Timer1Timer, and closing also frees the object. A pointer returned by
 * InitStartUpForm can therefore become invalid as soon as events are processed.
 */
#include "shell/unitform_StartUp.h"

#include "platform/ui/Timer.h"
#include "shell/unit_MainRules.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

TStartUpForm::TStartUpForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      fTimer1(new TTimer(this)) {
    setObjectName(QStringLiteral("StartUpForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(400, 380);
    // On a 1920 by 1080 screen at the origin this is (959, 539) minus (199, 189), so the corner
    // lands at (760, 350).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    fTimer1->setObjectName(QStringLiteral("Timer1"));
    fTimer1->SetEnabled(false);
    fTimer1->SetInterval(kShowTime);
    fTimer1->SetOnTimer([this] { Timer1Timer(); });
    // Installed on the application, so it sees the events of other windows too; Qt drops the
    // filter when this object is destroyed.
    qApp->installEventFilter(this);
}

bool TStartUpForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
        const auto* window = static_cast<QWidget*>(watched);
        // Deletion after close() is deferred, so the filter may still be called; isVisible()
        // prevents a second close.
        if (isVisible() && window->isWindow() && window->isModal()) Timer1Timer();
    }
    // The event is only watched, and continues to its receiver.
    return false;
}

void TStartUpForm::Timer1Timer() {
    fTimer1->SetEnabled(false);
    close();
}

void TStartUpForm::paintEvent(QPaintEvent*) {
    // The picture: a target over a dark blue field with the program's name.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(16, 42, 92));
    sky.setColorAt(1, QColor(4, 14, 38));
    p.fillRect(rect(), sky);
    const QPointF centre(width() / 2.0, 150);
    // From large to small, since each disc covers the middle of the previous one: radius 110 down
    // to 11, dark from 66 inwards.
    for (int ring = 10; ring >= 1; --ring) {
        const double r = ring * 11.0;
        p.setPen(QPen(ring > 6 ? Qt::black : Qt::white, 1));
        p.setBrush(ring <= 6 ? QColor(20, 20, 20) : QColor(245, 245, 235));
        p.drawEllipse(centre, r, r);
    }
    p.setPen(Qt::white);
    QFont title(QStringLiteral("Liberation Sans"), 30, QFont::Bold);
    p.setFont(title);
    p.drawText(QRect(0, 268, width(), 50), Qt::AlignCenter, QStringLiteral("Zequor"));
    QFont sub(QStringLiteral("Liberation Sans"), 10);
    p.setFont(sub);
    p.drawText(QRect(0, 318, width(), 24), Qt::AlignCenter, QStringLiteral("Wedstrijdbeheer voor de schietsport"));
    p.drawText(QRect(0, 342, width(), 24), Qt::AlignCenter, QStringLiteral("Het programma wordt gestart ..."));
    p.setPen(QColor(120, 140, 190));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

TStartUpForm* InitStartUpForm(const QString& iniFile) {
    if (!MainRules::ReadShowSplash(iniFile)) return nullptr;
    auto* form = new TStartUpForm();
    form->show();
    // Paints immediately instead of waiting for the event loop; the timer starts only after that.
    form->repaint();
    form->Timer1()->SetEnabled(true);
    return form;
}
