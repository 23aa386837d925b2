#pragma once
// The editor of the results export's element descriptions and general
// settings (SaveResults.ini beside the program): one element at a time,
// chosen with an up-down control, plus the margins, the series switches and
// the HTML colours and table attributes. OK writes the file; Annuleren
// leaves it as it was.

#include "exchange/unit_SaveResultsOptions.h"

#include <QColor>
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TClickLabel;

// The text colour of the element's colour label: black on a colour value
// above 7F7F7F (the value as kept, blue in the high byte), else white.
QColor ElementColorTextColor(TColor color);
// The text colour of the page and table colour labels: black when one of the
// three components is above 175, else white.
QColor HtmlColorTextColor(TColor color);
// The font the font dialog gives, as the options keep it (name, whole
// points, styles; the colour is the caller's).
TFont FontFromDialog(const QFont& font, TColor color);

class TfrmSaveResultsOptions : public QDialog {
    Q_OBJECT
public:
    TfrmSaveResultsOptions(TSaveResultsOptions& options, QWidget* parent = nullptr);

    // The element shown (an index into EditorElements()).
    int ShownElement() const { return fShown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowOptions();
    void StoreOptions();
    void ElementChanged(int position);
    void FontClick();
    void ColorClick(TClickLabel* label);
    void OkClick();
    TSaveResultsItem& Element();

    TSaveResultsOptions& fOptions;
    int fShown = 0;
    TFont fDialogFont;   // the font the font dialog holds for the element shown

    QLineEdit* edMarginLeft = nullptr;
    QLineEdit* edMarginTop = nullptr;
    QCheckBox* cbSeriesAlways = nullptr;
    QCheckBox* cbSeriesFull = nullptr;
    TClickLabel* lblBodyColor = nullptr;
    TClickLabel* lblTableColor = nullptr;
    QLineEdit* edCellPadding = nullptr;
    QLineEdit* edCellSpacing = nullptr;
    QLineEdit* edTableBorder = nullptr;

    QLabel* lblElement = nullptr;
    QSpinBox* udElement = nullptr;
    QCheckBox* cbEnabled = nullptr;
    QLabel* lblCharSize = nullptr;
    QLineEdit* edCharSize = nullptr;
    QRadioButton* rbLeft = nullptr;
    QRadioButton* rbRight = nullptr;
    QRadioButton* rbCenter = nullptr;
    QLabel* lblHTMLWidth = nullptr;
    QLineEdit* edHTMLWidth = nullptr;
    QLabel* lblText = nullptr;
    QLineEdit* edText = nullptr;
    QPushButton* btnFont = nullptr;
    TClickLabel* lblColor = nullptr;
};

// Opens the editor on SaveResults.ini beside the program; true after OK
// (the file is then written).
bool ShowSaveResultsOptions(QWidget* parent = nullptr);
