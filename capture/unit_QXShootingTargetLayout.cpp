/*
 * Runs a floating target window that stands beside its host's window and draws the card's hits.
 * The free functions hold the geometry and shot searches and touch no widget; the class feeds them
 * live sizes and shots. SetShots takes in the shots, Update or Refresh then fits the window and
 * requests a repaint, and Paint reads the shots at that later moment. Showing goes through
 * ShowBesideHost: while the host's window is hidden it only sets fShowPending, and eventFilter
 * completes the request when that window appears. fShowing records whether the window is wanted
 * and is what the destructor may store.
 */
#include "capture/unit_QXShootingTargetLayout.h"

#include "capture/unitform_QXShootingTargetLayout.h"
#include "core/model/unit_QXShootingShots.h"
#include "platform/rtl/Exceptions.h"
#include "platform/settings/AppRegistryStorage.h"
#include "platform/settings/Registry.h"
#include "platform/ui/FormStorage.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QScreen>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

const QString kRegistryKey = QStringLiteral("Software\\Quenvix\\QXShooting");
const QString kShowing = QStringLiteral("Showing");

// The window keeps its placement below its own root, apart from the
// program's windows: the component is the same in every program.
TAppRegistryStorage& PlacementStorage() {
    // Built at the first call and shared by the components, whose form storages get a pointer to
    // it, so it has to outlive them.
    static TAppRegistryStorage storage(kRegistryKey);
    return storage;
}

} // namespace

namespace targetlayout {

bool HasPosition(const TShotItem* shot) {
    return shot && shot->XOffset() != TShotItem::NoOffset && shot->YOffset() != TShotItem::NoOffset;
}

// Values are in tenths: a lowest 73 gives 73 / 10 = 7 and zoom 5, a lowest 15 gives 1 and so -1.
// Null and negative entries are skipped. Starting at 9 makes 7 the highest zoom, also when no shot
// has a value.
int AutoZoomFor(const TShotArray& shots) {
    int lowest = 9;
    for (const TShotItem* shot : shots)
        if (shot && shot->Shot() >= 0 && shot->Shot() / 10 < lowest) lowest = shot->Shot() / 10;
    return lowest < 2 ? -1 : lowest - 2;
}

// Shrinks the longer side and never enlarges one: with top 30, 400 x 330 becomes 300 x 330 and 300
// x 400 becomes 300 x 330. A height below `top` gives a negative width, which the caller has to
// reject.
QSize FitSquare(QSize client, int top) {
    int w = client.width();
    int h = client.height();
    if (h - top < w) w = h - top;
    else if (w < h - top) h = top + w;
    return {w, h};
}

int LastPlacedShot(const TShotArray& shots) {
    for (int i = int(shots.size()); i >= 1; --i)
        if (HasPosition(shots[size_t(i - 1)])) return i;
    return 0;
}

QRect PlaceBeside(const QRect& card, const QRect& stored, QSize size, const QRect& screen) {
    // a place stored beside a smaller card (the series card's) would cover this one
    if (stored.isValid() && screen.contains(stored) && !stored.intersects(card))
        return stored;
    // A rejected place still passes on its size, so the window moves but keeps the dimensions the
    // user gave it.
    if (stored.isValid())
        size = stored.size();
    // Shrinking comes before the clamps below: with a size larger than the screen their lower
    // bound would exceed the upper one, which std::clamp does not allow.
    size = size.boundedTo(screen.size());
    QRect r(QPoint(card.right() + 1, card.top()), size);
    // On a screen 0..1919 wide, a card spanning 1200..1699 and a width of 400 put the window at
    // 1700..2099, which is too far right; 1200 - 400 = 800 fits, so it goes to 800..1199. With no
    // room on either side it stays right and the clamp pushes it back over the card.
    if (r.right() > screen.right() && card.left() - size.width() >= screen.left())
        r.moveLeft(card.left() - size.width());
    r.moveLeft(std::clamp(r.left(), screen.left(), screen.right() - size.width() + 1));
    r.moveTop(std::clamp(r.top(), screen.top(), screen.bottom() - size.height() + 1));
    return r;
}

} // namespace targetlayout

TTargetLayout::TTargetLayout(QWidget* host, bool persistShowing)
    : QObject(host), fPlacing(std::make_unique<TShotPlacing>()), fPersistShowing(persistShowing) {
    fForm = new TTargetLayoutForm(host);
    fOwnsForm = host == nullptr;
    // HostWindow goes through the form's parent, so the form must exist before this call.
    if (QWidget* window = HostWindow()) window->installEventFilter(this);
    fForm->hide();
    fPlacement = new TFormStorage(fForm);
    fPlacement->SetAppStorage(&PlacementStorage());
    fPlacement->SetAppStoragePath(QStringLiteral("Forms\\ShotLayoutForm\\"));
    fPlacement->SetOptions(TFormStorage::fpSize | TFormStorage::fpLocation);

    fForm->OnResize = [this] { Refresh(); };
    fForm->OnPaint = [this](QPainter& p) {
        Paint(p, QRect(0, fForm->TopHeight(), fForm->width(), fForm->height() - fForm->TopHeight()));
    };
    fForm->OnClose = [this] { fShowing = false; };
    fForm->OnKey = [this](QChar key) { KeyPress(key); };
    auto zoom = [this](QToolButton* button, auto action) {
        connect(button, &QToolButton::clicked, this, [this, action] {
            action(*fPlacing);
            Refresh();
        });
    };
    zoom(fForm->SBZoomIn(), [](TShotPlacing& p) { p.ZoomIn(); });
    zoom(fForm->SBZoomOut(), [](TShotPlacing& p) { p.ZoomOut(); });
    zoom(fForm->SBZoomTarget(), [](TShotPlacing& p) { p.SetZoom(0); });
    zoom(fForm->SBZoomFullTarget(), [](TShotPlacing& p) { p.SetZoom(-1); });

    if (fPersistShowing) {
        try {
            fShowing = TRegIniFile(kRegistryKey).ReadBool(QString(), kShowing, false);
            // Remembers what the registry holds, for the comparison in the destructor. After a
            // failed read both flags stay false.
            fStoredShowing = fShowing;
        } catch (const Exception& e) {
            qWarning() << "Schotbeeld:" << e.Message();
        }
    }
}

TTargetLayout::~TTargetLayout() {
    // written only when it changed: every card makes and frees a component
    if (fPersistShowing && fShowing != fStoredShowing) {
        // An exception leaving a destructor would end the program, so a failed write is only
        // logged.
        try {
            TRegIniFile(kRegistryKey).WriteBool(QString(), kShowing, fShowing);
        } catch (...) {
            qWarning() << "Schotbeeld: the value Showing could not be stored";
        }
    }
    // The callbacks capture this component, and a window with a host can outlive it, so they are
    // cleared. fForm is a QPointer and is null when the window went first.
    if (fForm) {
        fForm->OnResize = nullptr;
        fForm->OnPaint = nullptr;
        fForm->OnClose = nullptr;
        fForm->OnKey = nullptr;
        if (fOwnsForm) delete fForm.data();
    }
}

TTargetLayoutForm* TTargetLayout::Form() const { return fForm.data(); }

// Copies pointers, not shots: the items must stay alive as long as the window may paint them.
// Nothing is redrawn until Update or Refresh.
void TTargetLayout::SetShots(const TShotArray& shots) {
    fShots = shots;
    fHasShots = true;
}

void TTargetLayout::FitSquare() {
    // The resize below triggers OnResize, which calls Refresh and so comes back here; fFitting
    // stops that recursion.
    if (fFitting || !fForm) return;
    fFitting = true;
    const QSize size = targetlayout::FitSquare(fForm->size(), fForm->TopHeight());
    if (size != fForm->size() && size.width() > 0 && size.height() > 0) fForm->resize(size);
    fFitting = false;
}

void TTargetLayout::Refresh() {
    if (!fForm) return;
    FitSquare();
    if (fHasShots) MarkLastShot(targetlayout::LastPlacedShot(fShots));
    fForm->update();
}

// Unlike Refresh, this recomputes the automatic zoom, replacing one chosen by button or digit key.
// It is also where a Showing read from the registry first opens the window.
void TTargetLayout::Update(bool markLast) {
    if (!fForm) return;
    if (fAutoZoom && fHasShots) fPlacing->SetZoom(targetlayout::AutoZoomFor(fShots));
    FitSquare();
    if (markLast && fHasShots) MarkLastShot(targetlayout::LastPlacedShot(fShots));
    fForm->update();
    if (fShowing && !fForm->isVisible() && !fShowPending) Show();
}

void TTargetLayout::SetBorder() { fForm->SetBare(fAutoZoom); }

QWidget* TTargetLayout::HostWindow() const {
    return fForm && fForm->parentWidget() ? fForm->parentWidget()->window() : nullptr;
}

void TTargetLayout::PlaceBesideHost() {
    if (!fForm) return;
    // the storage restores nothing more when the window shows
    if (!fPlacement->Restored()) fPlacement->RestoreFormPlacement();
    QWidget* host = HostWindow();
    if (!host || !host->isVisible() || !host->screen()) return;
    auto margins = [](const QWidget& w) {
        const QRect outer = w.frameGeometry(), inner = w.geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    };
    const QRect hostFrame = host->frameGeometry();
    // a window not shown yet has no frame of its own: it will get one like the host's
    const QMargins frame = fForm->isVisible() ? margins(*fForm) : margins(*host);
    // where it stands: where it was shown last, else the place stored, else
    // none (a first showing goes beside the host)
    QRect current;
    if (fPlaced)
        current = fForm->geometry().marginsAdded(frame);
    else if (const QRect stored = fPlacement->StoredGeometry(); stored.isValid())
        current = stored.marginsAdded(frame);
    fPlaced = true;
    const QSize size = current.isValid() ? current.size() : fForm->geometry().marginsAdded(frame).size();
    const QRect placed = targetlayout::PlaceBeside(hostFrame, current, size, host->screen()->availableGeometry());
    if (placed == current) return;
    // Places are compared with their frames, but setGeometry takes the area inside the frame.
    // Without removing the margins the window would grow by its frame at each placement.
    fForm->setGeometry(placed.marginsRemoved(frame));
}

void TTargetLayout::ShowBesideHost() {
    QWidget* host = HostWindow();
    if (host && !host->isVisible()) {
        // its place is known only when the host's window stands at its final place and size
        fShowPending = true;
        return;
    }
    fShowPending = false;
    PlaceBesideHost();
    // Read before show(), which may itself change the active window.
    QWidget* active = QApplication::activeWindow();
    fForm->show();
    // the card being typed in keeps the keyboard
    if (active && active != fForm && active->isVisible()) active->activateWindow();
    // once the frames are known (the window system gives them as the windows
    // appear), the place is checked against them
    QTimer::singleShot(0, this, [this] {
        // The window may have been hidden or deleted before the timer fires.
        if (fForm && fForm->isVisible()) PlaceBesideHost();
    });
}

bool TTargetLayout::eventFilter(QObject* watched, QEvent* event) {
    if (fForm && watched == HostWindow()) {
        switch (event->type()) {
        case QEvent::Show:
            if (fShowPending) {
                SetBorder();
                ShowBesideHost();
                Refresh();
                fShowing = fForm->isVisible();
            }
            break;
        case QEvent::Resize:
        case QEvent::Move:
            // a card that grew or moved under the window pushes it aside
            if (fForm->isVisible()) PlaceBesideHost();
            break;
        // Drops the waiting request but leaves fShowing alone, so a later Update can ask again.
        case QEvent::Hide: fShowPending = false; break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TTargetLayout::Show() {
    if (!fForm) return;
    SetBorder();
    ShowBesideHost();
    Refresh();
    fShowing = fForm->isVisible() || fShowPending;
}

void TTargetLayout::Toggle() {
    if (!fForm) return;
    if (fForm->isVisible()) {
        fForm->hide();   // the placement is stored as it hides
    } else {
        SetBorder();
        ShowBesideHost();
        Refresh();
    }
    fShowing = fForm->isVisible();
}

void TTargetLayout::SetVisible(bool value) {
    if (!fForm) return;
    if (value) {
        ShowBesideHost();
        Refresh();
    } else {
        // Otherwise the host's Show event would still open the window.
        fShowPending = false;
        fForm->hide();
    }
    fShowing = fForm->isVisible() || fShowPending;
}

void TTargetLayout::SetAutoZoom(bool value) {
    if (value == fAutoZoom) return;
    fAutoZoom = value;
    if (!fForm) return;
    const int top = fForm->TopPanel()->height();
    SetBorder();
    if (!value) fForm->resize(fForm->width(), fForm->height() + top);
}

void TTargetLayout::SetCaption(const QString& text) {
    fCaption = text;
    if (fForm) fForm->setWindowTitle(text);
}

// Index 0, an index past the end or a shot without a position leaves the earlier mark standing.
// Paint therefore tests the marked shot's position again before drawing it.
void TTargetLayout::MarkLastShot(int index) {
    if (index < 1 || index > int(fShots.size()) || !targetlayout::HasPosition(fShots[size_t(index - 1)])) return;
    if (fLastShot == index) return;
    fLastShot = index;
    if (fForm) fForm->update();
}

void TTargetLayout::Assign(const TTargetLayout& source) {
    fDisciplineKind = source.fDisciplineKind;
    fPlacing->Assign(*source.fPlacing);
}

void TTargetLayout::Paint(QPainter& painter, const QRect& area) {
    TShotPlacing& p = *fPlacing;
    p.SetCanvas(&painter);
    // Right and bottom are passed as left + width and top + height, one more than QRect::right()
    // and bottom() give: an area at (0, 30) of 300 x 300 becomes 0, 30, 300, 330.
    p.SetRect(area.left(), area.top(), area.left() + area.width(), area.top() + area.height());
    p.DrawTarget();
    if (!fHasShots) return;
    for (int i = 1; i <= int(fShots.size()); ++i) {
        const TShotItem* shot = fShots[size_t(i - 1)];
        if (i != fLastShot && targetlayout::HasPosition(shot)) p.PlaceShot(shot->XOffset(), shot->YOffset(), false);
    }
    // the last hit on top of the others
    if (fLastShot >= 1 && targetlayout::HasPosition(fShots[size_t(fLastShot - 1)])) {
        const TShotItem* shot = fShots[size_t(fLastShot - 1)];
        p.PlaceShot(shot->XOffset(), shot->YOffset(), true);
    }
}

void TTargetLayout::KeyPress(QChar key) {
    if (key < QLatin1Char('0') || key > QLatin1Char('9')) return;
    // '5' gives 53 - 48 = 5. '0' does the same as SBZoomTarget, while the -1 of SBZoomFullTarget
    // has no digit.
    fPlacing->SetZoom(key.unicode() - '0');
    Refresh();
}
