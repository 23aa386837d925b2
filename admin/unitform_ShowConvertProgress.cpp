/*
 * Shows how far an import has got: Start sizes the bar and shows the window, Step moves the bar,
 * Stop hides it.
 */
#include "admin/unitform_ShowConvertProgress.h"

#include "platform/interact/EventLoop.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TShowConvertProgress::TShowConvertProgress(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ShowConvertProgress"));
    setWindowTitle(QStringLiteral("Conversie status"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Bezig met importeren..."), this);
    label->setObjectName(QStringLiteral("lblStatus"));
    layout->addWidget(label);
    fBar = new QProgressBar(this);
    fBar->setObjectName(QStringLiteral("ProgressBar1"));
    fBar->setMinimumWidth(360);
    layout->addWidget(fBar);
}

void TShowConvertProgress::Start(int steps) {
    // A QProgressBar with range 0 to 0 shows a busy animation, so an import of 0 steps gets the
    // range 0 to 1.
    fBar->setRange(0, std::max(steps, 1));
    fBar->setValue(0);
    show();
    ProcessMessages();
}

void TShowConvertProgress::Step(int done) {
    // QProgressBar ignores a value above its maximum; clamped, step 12 of 10 shows as 10.
    fBar->setValue(std::min(done, fBar->maximum()));
    ProcessMessages();
}

void TShowConvertProgress::Stop() { hide(); }
