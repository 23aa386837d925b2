#pragma once
// The small floating window "Schotbeeld" of the target window component
// (capture/unit_QXShootingTargetLayout.h): a top panel with the zoom
// buttons "IN", "UIT", "KAART" and "VOLLEDIG", and below it the drawing,
// which the component paints. The window only reports its events; what they
// do is the component's.
//
// It is a tool window of the window that holds the component, so it stays
// usable while that window runs modally, and it stays above it.

#include <QWidget>

#include <functional>

class QPainter;
class QToolButton;

class TTargetLayoutForm : public QWidget {
    Q_OBJECT
public:
    explicit TTargetLayoutForm(QWidget* host);

    QWidget* TopPanel() const { return fTopPanel; }
    QToolButton* SBZoomIn() const { return fZoomIn; }
    QToolButton* SBZoomOut() const { return fZoomOut; }
    QToolButton* SBZoomTarget() const { return fZoomTarget; }
    QToolButton* SBZoomFullTarget() const { return fZoomFullTarget; }

    // The height of the top panel when it is shown, else 0.
    int TopHeight() const;
    // Border icons: only the close box, or none at all; the top panel follows.
    void SetBare(bool bare);

    std::function<void()> OnResize;
    std::function<void(QPainter&)> OnPaint;
    std::function<void()> OnClose;
    std::function<void(QChar)> OnKey;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* fTopPanel = nullptr;
    QToolButton* fZoomIn = nullptr;
    QToolButton* fZoomOut = nullptr;
    QToolButton* fZoomTarget = nullptr;
    QToolButton* fZoomFullTarget = nullptr;
};
