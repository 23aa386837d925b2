#pragma once
// The splash window of ZQ: shown while the program loads, borderless, on
// top, centred, 400 by 380 pixels with one picture. Its timer's first tick
// (1500 ms, handled the first time the program processes events after that)
// frees it, so it stays up while the main window is made and at least 1500 ms.
// A window that asks for input (any modal window: a box, the match list at a
// first start) closes it at once, so the splash never covers the question;
// no window is ever made a child of the splash (DialogParent), so freeing it
// takes nothing else along.

#include <QWidget>

class TTimer;

class TStartUpForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShowTime = 1500;

    explicit TStartUpForm(QWidget* parent = nullptr);

    TTimer* Timer1() const { return fTimer1; }
    // The first tick frees the window.
    void Timer1Timer();

protected:
    void paintEvent(QPaintEvent* event) override;
    // Watches the program's windows: a modal one being shown closes the splash.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TTimer* fTimer1;
};

// Shows the splash when "ShowSplash" of section "System" of the settings
// file is true (the default); the window frees itself. nullptr when not shown.
TStartUpForm* InitStartUpForm(const QString& iniFile);
