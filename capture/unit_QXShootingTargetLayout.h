#pragma once
// The target window of the score-entry forms: a component that holds the
// targets (a TShotPlacing), the 60 shots of the card being entered and a
// small floating window "Schotbeeld" showing the target with its hits, the
// last hit in its own colour. The form hands it the shots and asks it to
// redraw; the window zooms by its buttons, by the digit keys or by itself to
// the lowest hit, keeps its drawing square, and remembers where it stood
// and whether it was shown (the registry value "Showing" under
// "Software\Quenvix\QXShooting").
//
// All drawing happens in the window's paint handler: Update, Refresh and
// MarkLastShot change what is to be drawn and ask the window to repaint.

#include "capture/unit_QXShootingShotPlacing.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

class QPainter;
class QWidget;
class TAppRegistryStorage;
class TFormStorage;
class TTargetLayoutForm;

namespace targetlayout {

// The zoom that shows the lowest hit: the ring two below its whole value
// (a lowest 7.3 gives 5), the whole target when that is below 2.
int AutoZoomFor(const TShotArray& shots);
// The client size that makes the drawing below a top panel of `top` pixels square.
QSize FitSquare(QSize client, int top);
// The last shot (1..60) with a position; 0 when none has one.
int LastPlacedShot(const TShotArray& shots);
bool HasPosition(const TShotItem* shot);
// Where the window (its frame, `size`) opens beside the card's frame `card`
// on `screen`, the free area of the screen that shows the card: a stored
// placement that lies wholly on that screen and leaves the card free is kept;
// otherwise (none, on no screen or on another one, or over the card) right of
// the card, else left of it, at the card's top, moved and if need be shrunk
// so that it lies wholly on the screen.
QRect PlaceBeside(const QRect& card, const QRect& stored, QSize size, const QRect& screen);

} // namespace targetlayout

class TTargetLayout : public QObject {
public:
    // `host` is the window that holds the component: its window is a tool
    // window of it. With persistShowing off (a preview) the registry value
    // Showing is neither read nor written.
    explicit TTargetLayout(QWidget* host, bool persistShowing = true);
    ~TTargetLayout() override;

    TShotPlacing& Placing() { return *fPlacing; }
    TTargetLayoutForm* Form() const;

    int DisciplineKind() const { return fDisciplineKind; }
    void SetDisciplineKind(int value) { fDisciplineKind = value & 0xFF; }

    void SetShots(const TShotArray& shots);
    const TShotArray& Shots() const { return fShots; }
    bool HasShots() const { return fHasShots; }

    // Automatic zoom, a square drawing, the last hit marked when asked; the
    // window is shown when Showing asks for it.
    void Update(bool markLast);
    void Show();
    void Toggle();
    void SetVisible(bool value);
    void Refresh();

    bool Showing() const { return fShowing; }
    bool AutoZoom() const { return fAutoZoom; }
    void SetAutoZoom(bool value);
    QString Caption() const { return fCaption; }
    void SetCaption(const QString& text);
    // Index 1..60 of the hit drawn in the last-shot colour; 0 for none.
    int LastShot() const { return fLastShot; }
    void MarkLastShot(int index);

    // From another component: the discipline kind and the targets.
    void Assign(const TTargetLayout& source);

    // The drawing of the window: the target in `area`, then the hits.
    void Paint(QPainter& painter, const QRect& area);

    // The digit keys of the window: the zoom.
    void KeyPress(QChar key);

protected:
    // The host's window: the target window waits for it to show, and gives
    // way when it grows or moves under it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitSquare();
    void SetBorder();
    // Every time the window shows: where it stood (restored from the registry
    // the first time), unless that covers the host's window; then beside it.
    void PlaceBesideHost();
    // Shows the window without taking the keyboard from the host's window;
    // before the host's window shows, the window waits for it, so that it is
    // placed against the host's final place and size.
    void ShowBesideHost();
    QWidget* HostWindow() const;

    std::unique_ptr<TShotPlacing> fPlacing;
    QPointer<TTargetLayoutForm> fForm;
    bool fOwnsForm = false;
    TFormStorage* fPlacement = nullptr;   // owned by the window
    TShotArray fShots{};
    bool fHasShots = false;
    bool fShowing = false;
    int fLastShot = 0;
    bool fAutoZoom = false;
    QString fCaption;
    int fDisciplineKind = 0;
    bool fPersistShowing = true;
    bool fStoredShowing = false;
    bool fFitting = false;
    bool fShowPending = false;   // to show once the host's window shows
    bool fPlaced = false;        // placed once: its own place counts from then on
};
