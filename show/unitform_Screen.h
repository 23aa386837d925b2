#pragma once
// The results screen: a black window showing either the page or the last
// commercial, each a whole image composed before it is shown, so the screen
// never shows a half-drawn or empty page. Esc ends the show (after the
// current list), Space skips a page, a list or a commercial; closing the
// window ends the show too.

#include <QImage>
#include <QWidget>

class TScreenForm : public QWidget {
    Q_OBJECT
public:
    explicit TScreenForm(QWidget* parent = nullptr);

    bool FStopShow = false;
    bool FSkipPage = false;

    // The images behind the screen: the page shown (ImageBackGround) and the
    // commercial (ImageReclame). Setting one does not show it.
    void SetPageImage(const QImage& image) { fPage = image; }
    void SetCommercialImage(const QImage& image) { fCommercial = image; }
    // Brings the page or the commercial to the front, repainting at once.
    void ShowPageImage();
    void ShowCommercialImage();
    bool ShowingCommercial() const { return fShowingCommercial; }
    // What the screen shows now.
    const QImage& ShownImage() const { return fShowingCommercial ? fCommercial : fPage; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QImage fPage;
    QImage fCommercial;
    bool fShowingCommercial = false;
};
