#pragma once
// The dialog "Bewerk schotbeeld / kaart parameters": the targets of a
// target-layout file edited one by one (name, ring and bullet sizes, the
// black, and each ring's diameter, value and numbering), the bullet colours,
// with a preview target window showing two sample hits. "&Bestand" loads a
// file into the edited targets and saves them.
//
// The rules of the dialog (which target and ring are shown, taking the
// typed values, a new target past the last, the selection after loading a
// smaller file) are in TTargetEditModel, which tests use without a screen.

#include "core/model/unit_QXShootingShots.h"
#include "platform/rtl/Graphics.h"

#include <QComboBox>
#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TShotPlacing;
class TTarget;
class TTargetLayout;

// The fields of the dialog as texts and numbers.
struct TTargetFields {
    TColor Bullet = clWhite;
    TColor ActiveBullet = clLime;
    int TargetMax = 0;     // the target selector reaches one past the last target
    int TargetIndex = 0;
    QString Name;
    QString RingSize;
    QString BulletSize;
    QString BlackSize;
    int RingIndex = 0;
    QString RingItem;
    QString RingWidth;
    QString RingNumber;
    bool RingVisible = false;
};

class TTargetEditModel {
public:
    explicit TTargetEditModel(TShotPlacing& placing) : fPlacing(placing) {}

    TShotPlacing& Placing() const { return fPlacing; }
    int TargetIndex() const { return fTargetIndex; }
    int RingIndex() const { return fRingIndex; }
    // The selected target; nullptr only for a placing without targets.
    TTarget* Target() const;

    TTargetFields Values() const;
    // Takes the fields into the placing, in the order of the dialog; a field
    // that is no number raises the conversion error, and the fields after it
    // are not taken.
    void Take(const TTargetFields& fields);
    // The ring selector moved: the fields go into the ring shown first.
    void SelectRing(const TTargetFields& fields, int ringIndex);
    // The target selector moved: the fields are taken, and one past the last
    // target appends a new target "?" with the defaults of a target.
    void SelectTarget(const TTargetFields& fields, int targetIndex);
    // After the placing's targets changed (a file was loaded): a selection
    // beyond the last target goes to the last one.
    void ClampSelection();

private:
    TShotPlacing& fPlacing;
    int fTargetIndex = 0;
    int fRingIndex = 0;
};

// A list of the standard colours, each with its swatch; a colour outside the
// list is added to it when it is set.
class TColorComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TColorComboBox(QWidget* parent = nullptr);
    TColor ColorValue() const;
    void SetColorValue(TColor color);
};

class TfrmConfigureTarget : public QDialog {
    Q_OBJECT
public:
    // `placing` is edited in place (not owned).
    explicit TfrmConfigureTarget(TShotPlacing& placing, QWidget* parent = nullptr);
    ~TfrmConfigureTarget() override;

    TTargetEditModel& Model() { return fModel; }
    TTargetLayout& Preview() const { return *fPreview; }

    void ShowValues();
    TTargetFields Fields() const;
    void TakeValues();

    // "&Bestand"
    void LoadClick();
    void SaveClick();
    void SaveAsClick();
    void DefaultClick();

private:
    // A selector moved: the values are taken and the new selection shown; a
    // value that is no number puts the selector back.
    void Select(QSpinBox* selector, const std::function<void()>& select, const std::function<int()>& selected);
    void RingChanged(int value);
    void TargetChanged(int value);

    TTargetEditModel fModel;
    std::array<TShotItem, 60> fShotItems{};
    TTargetLayout* fPreview = nullptr;
    bool fShowing = false;

    TColorComboBox* ccbBullet = nullptr;
    TColorComboBox* ccbActiveBullet = nullptr;
    QSpinBox* udTargets = nullptr;
    QLineEdit* eTargetName = nullptr;
    QLineEdit* eRingSize = nullptr;
    QLineEdit* eBulletSize = nullptr;
    QLineEdit* eLastBlackRing = nullptr;
    QLineEdit* eBlackSize = nullptr;
    QSpinBox* udRings = nullptr;
    QLabel* STRingItem = nullptr;
    QLineEdit* eRingWidth = nullptr;
    QLineEdit* eRingNumber = nullptr;
    QCheckBox* CBRingVisible = nullptr;
};

// Opens the dialog modally on `placing`.
void ConfigureTarget(TShotPlacing& placing);
