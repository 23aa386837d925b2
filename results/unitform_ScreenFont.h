#pragma once
// The font dialog of the results show's fonts: the face, bold and italic,
// underline and strike-out, and the colour. The show draws at one size, so
// the dialog offers 16 points only.

#include "platform/rtl/Graphics.h"

#include <QDialog>

class QCheckBox;
class QFontComboBox;
class QLabel;
class QPushButton;
class TClickLabel;

// True, with the font changed, when the user pressed OK.
bool EditScreenFont(TFont& font, QWidget* parent = nullptr);

class TfrmScreenFont : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSize = 16;

    TfrmScreenFont(const TFont& font, QWidget* parent = nullptr);
    // The font as the controls stand.
    TFont Font() const;
    void ColorClick();

    QFontComboBox* cbFontName = nullptr;
    QCheckBox* cbBold = nullptr;
    QCheckBox* cbItalic = nullptr;
    QCheckBox* cbUnderline = nullptr;
    QCheckBox* cbStrikeOut = nullptr;
    QLabel* lblSize = nullptr;
    QPushButton* btnColor = nullptr;
    TClickLabel* lblExample = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void ShowExample();

    TFont fFont;
};
