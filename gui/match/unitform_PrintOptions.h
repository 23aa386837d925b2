#pragma once
// "Afdruk instellingen": the score forms, the start card and the bib number
// (the results list is set elsewhere), on four pages.

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class TClickLabel;
class TGraphic;
class TPrintOptions;

class TfrmPrintOptions : public QDialog {
    Q_OBJECT
public:
    TfrmPrintOptions(TPrintOptions& copy, QWidget* parent = nullptr);
    ~TfrmPrintOptions() override;
    static bool Execute(TPrintOptions& options, QWidget* parent = nullptr);

    void accept() override;

    // The bib-number pictures as the dialog holds them (nullptr: none).
    const TGraphic* Picture(bool left) const;

private:
    // Each control is bound to its property by a pair of functions.
    struct TBinding {
        std::function<void()> show;
        std::function<void()> take;
    };

    QWidget* MakeScorePage1();
    QWidget* MakeScorePage2();
    QWidget* MakeStartKaartPage();
    QWidget* MakeRugNummerPage();
    template <class Options>
    QCheckBox* Check(QWidget* page, const char* name, const QString& caption, Options& options,
                     bool (Options::*get)() const, void (Options::*set)(const bool&));
    template <class Options>
    QLineEdit* Edit(QWidget* page, const char* name, Options& options, QString (Options::*get)() const,
                    void (Options::*set)(const QString&));
    void ZoomToggled();
    void ChooseLowColor();
    void ShowLowColor();
    void LoadPicture(bool left);
    void ClearPicture(bool left);
    void ShowPicture(bool left);

    TPrintOptions& fCopy;
    std::vector<TBinding> fBindings;
    QCheckBox* cbUseZoom = nullptr;
    QRadioButton* rbZoomOn10 = nullptr;
    QRadioButton* rbZoomOnSerie = nullptr;
    TClickLabel* lblLowColor = nullptr;
    int fLowColor = 0;
    QPlainTextEdit* mSKExtraText = nullptr;
    TClickLabel* imgLeft = nullptr;
    TClickLabel* imgRight = nullptr;
    std::unique_ptr<TGraphic> fLeft;
    std::unique_ptr<TGraphic> fRight;
};
