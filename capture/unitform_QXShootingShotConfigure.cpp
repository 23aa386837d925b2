/*
 * Lets the user edit the targets and bullet colours of a placing, one target and one ring at a
 * time. The model turns the selected target and ring into texts and back, and the dialog only
 * moves those texts between its widgets and the model. When a selector moves, the typed fields are
 * first stored under the old selection, then the index changes, and ShowValues refills the widgets
 * and the preview. That order must hold, or values end up in the wrong ring or target. Edits go
 * straight into the caller's placing; there is no working copy to discard.
 */
#include "capture/unitform_QXShootingShotConfigure.h"

#include "platform/ui/Dialogs.h"
#include "capture/unit_QXShootingShotPlacing.h"
#include "capture/unit_QXShootingTargetLayout.h"
#include "platform/interact/Dialogs.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/ui/Application.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kFilter = QStringLiteral("Target File (*.tf)");

} // namespace

// ====================================================================== model

TTarget* TTargetEditModel::Target() const {
    // The clamp keeps the lookup valid while the index lies beyond the last target, as it can
    // between loading a smaller file and ClampSelection.
    if (fPlacing.TargetCount() == 0) return nullptr;
    return fPlacing.Targets(std::clamp(fTargetIndex, 0, fPlacing.TargetCount() - 1));
}

TTargetFields TTargetEditModel::Values() const {
    TTargetFields f;
    f.Bullet = fPlacing.BulletColor();
    f.ActiveBullet = fPlacing.BulletLastColor();
    // The count itself is the maximum, not count - 1: with 3 targets the selector runs from 0 to
    // 3, and 3 asks for a new one.
    f.TargetMax = fPlacing.TargetCount();
    f.TargetIndex = fTargetIndex;
    f.RingIndex = fRingIndex;
    f.RingItem = QString::number(fRingIndex);
    // Without a target the texts stay empty; Take then stores only the two colours.
    if (const TTarget* t = Target()) {
        f.Name = t->TargetName();
        f.RingSize = rtl::FloatToStr(t->RingSize());
        f.BulletSize = rtl::FloatToStr(t->BulletSize());
        f.BlackSize = rtl::FloatToStr(t->BlackSize());
        f.RingWidth = rtl::FloatToStr(t->RingDiameter(fRingIndex));
        f.RingNumber = QString::number(t->RingValue(fRingIndex));
        f.RingVisible = t->RingNumbered(fRingIndex);
    }
    return f;
}

// Writes to the target and ring the model has selected and ignores the indexes inside f, so it has
// to run before either index changes. Fields stored before a conversion error stay stored; nothing
// is rolled back.
void TTargetEditModel::Take(const TTargetFields& f) {
    fPlacing.SetBulletColor(f.Bullet);
    fPlacing.SetBulletLastColor(f.ActiveBullet);
    TTarget* t = Target();
    if (!t) return;
    t->SetTargetName(f.Name);
    t->SetRingSize(rtl::StrToFloat(f.RingSize));
    t->SetBulletSize(rtl::StrToFloat(f.BulletSize));
    t->SetBlackSize(rtl::StrToFloat(f.BlackSize));
    t->SetRingDiameter(fRingIndex, rtl::StrToFloat(f.RingWidth));
    t->SetRingValue(fRingIndex, rtl::StrToInt(f.RingNumber));
    t->SetRingNumbered(fRingIndex, f.RingVisible);
}

// Take comes first because the fields still belong to the old ring. If it throws, fRingIndex is
// unchanged, and the dialog uses that to put its selector back.
void TTargetEditModel::SelectRing(const TTargetFields& fields, int ringIndex) {
    Take(fields);
    fRingIndex = std::clamp(ringIndex, 0, TTarget::RingCount - 1);
}

void TTargetEditModel::SelectTarget(const TTargetFields& fields, int targetIndex) {
    Take(fields);
    // The upper bound is deliberately one past the last index. With 2 targets, index 2 is
    // accepted, the next line adds a target, and index 2 then selects it.
    fTargetIndex = std::clamp(targetIndex, 0, fPlacing.TargetCount());
    if (fTargetIndex == fPlacing.TargetCount()) fPlacing.AddTarget(QStringLiteral("?"));
}

void TTargetEditModel::ClampSelection() {
    // The inner max keeps the upper bound at 0 for a placing without targets; std::clamp with an
    // upper bound of -1 below the lower one is undefined.
    fTargetIndex = std::clamp(fTargetIndex, 0, std::max(fPlacing.TargetCount() - 1, 0));
}

// ====================================================================== colour box

namespace {

const TColor kStandardColors[] = {clBlack, clMaroon, clGreen,  clOlive, clNavy, clPurple, clTeal, clGray,
                                  clSilver, clRed,   clLime,   clYellow, clBlue, clFuchsia, clAqua, clWhite};

QIcon Swatch(TColor color) {
    QPixmap pixmap(16, 12);
    pixmap.fill(ColorToQColor(color));
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    // The outline drawn by a one-pixel pen is a pixel wider and higher than the rectangle given,
    // so 15 by 11 frames the full 16 by 12 swatch.
    p.drawRect(0, 0, 15, 11);
    return QIcon(pixmap);
}

QString ColorName(TColor color) {
    // The mask drops the alpha byte, and the padding restores leading zeros: pure blue gives "FF"
    // and becomes "#0000FF".
    return QStringLiteral("#%1").arg(QString::number(ColorToQColor(color).rgb() & 0xFFFFFF, 16).toUpper(), 6,
                                     QLatin1Char('0'));
}

} // namespace

TColorComboBox::TColorComboBox(QWidget* parent) : QComboBox(parent) {
    // The colour travels as the item's data; ColorValue and SetColorValue work on that number, and
    // the text is only for display.
    for (TColor c : kStandardColors) addItem(Swatch(c), ColorName(c), int(c));
}

TColor TColorComboBox::ColorValue() const {
    return currentIndex() < 0 ? clNone : TColor(currentData().toInt());
}

// An unlisted colour is appended, so ColorValue gives back exactly what was set, and setting it
// again finds the same entry.
void TColorComboBox::SetColorValue(TColor color) {
    int i = findData(int(color));
    if (i < 0) {
        addItem(Swatch(color), ColorName(color), int(color));
        i = count() - 1;
    }
    setCurrentIndex(i);
}

// ====================================================================== dialog

TfrmConfigureTarget::TfrmConfigureTarget(TShotPlacing& placing, QWidget* parent)
    : QDialog(parent), fModel(placing) {
    setObjectName(QStringLiteral("frmConfigureTarget"));
    setWindowTitle(QStringLiteral("Bewerk schotbeeld / kaart parameters"));
    resize(449, 367);

    auto* menuBar = new QMenuBar(this);
    QMenu* file = menuBar->addMenu(QStringLiteral("&Bestand"));
    file->setObjectName(QStringLiteral("mnuBestand"));
    auto item = [&](const char* name, const char* caption, void (TfrmConfigureTarget::*slot)()) {
        QAction* a = file->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        // The member pointer is captured by value because the action outlives this constructor and
        // the helper's arguments.
        connect(a, &QAction::triggered, this, [this, slot] { RunGuarded([&] { (this->*slot)(); }); });
    };
    item("mnuLoad", "&Laden", &TfrmConfigureTarget::LoadClick);
    item("mnuSave", "&Opslaan", &TfrmConfigureTarget::SaveClick);
    item("mnuSaveAs", "Opslaan &Als ..", &TfrmConfigureTarget::SaveAsClick);
    file->addSeparator();
    item("mnuDefault", "Standaard", &TfrmConfigureTarget::DefaultClick);

    auto named = [this](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    ccbBullet = named(new TColorComboBox(this), "ccbBullet");
    ccbActiveBullet = named(new TColorComboBox(this), "ccbActiveBullet");
    udTargets = named(new QSpinBox(this), "udTargets");
    eTargetName = named(new QLineEdit(this), "eTargetName");
    eRingSize = named(new QLineEdit(this), "eRingSize");
    eBulletSize = named(new QLineEdit(this), "eBulletSize");
    eLastBlackRing = named(new QLineEdit(this), "eLastBlackRing");
    eBlackSize = named(new QLineEdit(this), "eBlackSize");
    udRings = named(new QSpinBox(this), "udRings");
    udRings->setRange(0, TTarget::RingCount - 1);
    STRingItem = named(new QLabel(this), "STRingItem");
    STRingItem->setMinimumWidth(24);
    eRingWidth = named(new QLineEdit(this), "eRingWidth");
    eRingNumber = named(new QLineEdit(this), "eRingNumber");
    CBRingVisible = named(new QCheckBox(QStringLiteral("Nummer is zichtbaar"), this), "CBRingVisible");

    auto* grid = new QGridLayout;
    int row = 0;
    // Adds one captioned row and advances row, which it captures by reference; rows placed by hand
    // must advance it themselves.
    auto line = [&](const char* caption, QWidget* field, QWidget* extra = nullptr) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
        grid->addWidget(field, row, 1);
        if (extra) grid->addWidget(extra, row, 2);
        ++row;
    };
    line("Kogel kleur :", ccbBullet);
    line("Active kogel kleur :", ccbActiveBullet);
    auto* targetLabel = new QLabel(QStringLiteral("Schijf :"), this);
    grid->addWidget(targetLabel, row, 0);
    grid->addWidget(udTargets, row, 1);
    ++row;
    line("Naam :", eTargetName);
    line("Ring dikte :", eRingSize);
    line("Kogel breedte :", eBulletSize);
    line("Laatste zwarte nummer :", eLastBlackRing);
    line("Breedte zwart :", eBlackSize);
    auto* ringLabel = new QLabel(QStringLiteral("Ring :"), this);
    grid->addWidget(ringLabel, row, 0);
    grid->addWidget(udRings, row, 1);
    grid->addWidget(STRingItem, row, 2);
    ++row;
    line("Ring breedte :", eRingWidth);
    line("Ring Nummer :", eRingNumber);
    grid->addWidget(CBRingVisible, row++, 1);
    grid->setColumnStretch(1, 1);
    // By now row is one past the last used row, so this empty row takes the spare height and the
    // fields stay together at the top.
    grid->setRowStretch(row, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(grid);

    // Connected only after the ring range is set, so building the widgets cannot start a selection
    // change before there are values to take.
    connect(udRings, &QSpinBox::valueChanged, this, [this](int v) { RunGuarded([&] { RingChanged(v); }); });
    connect(udTargets, &QSpinBox::valueChanged, this, [this](int v) { RunGuarded([&] { TargetChanged(v); }); });

    // the preview with two sample hits of 10; it never stores whether it was shown
    fPreview = new TTargetLayout(this, false);
    fPreview->SetDisciplineKind(0);
    for (TShotItem& s : fShotItems) s = TShotItem();
    fShotItems[0].SetShot(100);
    fShotItems[0].SetXOffset(0);
    fShotItems[0].SetYOffset(0);
    fShotItems[1].SetShot(100);
    fShotItems[1].SetXOffset(100);
    fShotItems[1].SetYOffset(200);
    // Each entry points into fShotItems, a member, so the addresses stay valid after the
    // constructor returns. Entries beyond the two hits point to default items and are not null.
    TShotArray shots{};
    for (size_t i = 0; i < shots.size(); ++i) shots[i] = &fShotItems[i];
    fPreview->SetShots(shots);
}

TfrmConfigureTarget::~TfrmConfigureTarget() = default;

TTargetFields TfrmConfigureTarget::Fields() const {
    TTargetFields f;
    f.Bullet = ccbBullet->ColorValue();
    f.ActiveBullet = ccbActiveBullet->ColorValue();
    f.TargetMax = udTargets->maximum();
    // The indexes come from the model and not from the spin boxes: while a selector moves, its box
    // already holds the new number but the texts still belong to the old selection.
    f.TargetIndex = fModel.TargetIndex();
    f.Name = eTargetName->text();
    f.RingSize = eRingSize->text();
    f.BulletSize = eBulletSize->text();
    f.BlackSize = eBlackSize->text();
    f.RingIndex = fModel.RingIndex();
    f.RingWidth = eRingWidth->text();
    f.RingNumber = eRingNumber->text();
    f.RingVisible = CBRingVisible->isChecked();
    return f;
}

// Fills all widgets from the model, then copies the placing into the preview. It overwrites typed
// text that was not taken, so callers that want to keep the text call TakeValues or a model
// selection first.
void TfrmConfigureTarget::ShowValues() {
    fShowing = true;
    const TTargetFields f = fModel.Values();
    {
        // Without the blockers, setting a range or value here would emit valueChanged and call
        // back into Select; fShowing stops that path as well.
        const QSignalBlocker b1(udTargets), b2(udRings);
        // The range goes first because a spin box limits its value to the range: index 4 would be
        // cut to 2 if the old maximum of 2 still applied.
        udTargets->setRange(0, f.TargetMax);
        udTargets->setValue(f.TargetIndex);
        udRings->setValue(f.RingIndex);
    }
    ccbBullet->SetColorValue(f.Bullet);
    ccbActiveBullet->SetColorValue(f.ActiveBullet);
    eTargetName->setText(f.Name);
    eRingSize->setText(f.RingSize);
    eBulletSize->setText(f.BulletSize);
    STRingItem->setText(f.RingItem);
    eRingWidth->setText(f.RingWidth);
    eRingNumber->setText(f.RingNumber);
    eBlackSize->setText(f.BlackSize);
    CBRingVisible->setChecked(f.RingVisible);
    fShowing = false;

    TShotPlacing& preview = fPreview->Placing();
    preview.Assign(fModel.Placing());
    preview.SetBulletColor(fModel.Placing().BulletColor());
    preview.SetBulletLastColor(fModel.Placing().BulletLastColor());
    if (preview.TargetCount() > 0)
        preview.SetCurrentTarget(preview.Targets(std::clamp(fModel.TargetIndex(), 0, preview.TargetCount() - 1)));
    // The preview window opens at the first ShowValues, so merely constructing the dialog does not
    // show it.
    if (!fPreview->Showing()) fPreview->Show();
    fPreview->Update(true);
}

void TfrmConfigureTarget::TakeValues() { fModel.Take(Fields()); }

// Runs one selector change. Say ring 3 is shown, the ring width reads "abc" and the user moves to
// ring 4: the conversion throws, the model stays at 3, the selector returns to 3, and the error
// goes on to RunGuarded. On success ShowValues shows the new selection and also widens the target
// range after a target was added.
void TfrmConfigureTarget::Select(QSpinBox* selector, const std::function<void()>& select,
                                 const std::function<int()>& selected) {
    if (fShowing) return;
    try {
        select();
    } catch (...) {
        // the selection stays where the bad value is
        const QSignalBlocker block(selector);
        // selected is asked only now, after the failure, so it gives the index the model really
        // has. The blocker keeps this setValue from starting another selection change.
        selector->setValue(selected());
        throw;
    }
    ShowValues();
}

void TfrmConfigureTarget::RingChanged(int value) {
    Select(udRings, [&] { fModel.SelectRing(Fields(), value); }, [this] { return fModel.RingIndex(); });
}

void TfrmConfigureTarget::TargetChanged(int value) {
    Select(udTargets, [&] { fModel.SelectTarget(Fields(), value); }, [this] { return fModel.TargetIndex(); });
}

void TfrmConfigureTarget::LoadClick() {
    const QString name =
        Dialogs().GetOpenFileName(QStringLiteral("Laden"), rtl::BesideProgramFolder(), kFilter);
    if (name.isEmpty()) return;
    // The typed fields are not taken first: the file replaces the edited targets, and ShowValues
    // then overwrites the widgets.
    fModel.Placing().LoadFromFile(name);
    // With target 4 selected and a file of 2 targets, the selection becomes index 1; the selected
    // ring stays as it was.
    fModel.ClampSelection();
    ShowValues();
}

void TfrmConfigureTarget::SaveAsClick() {
    // Taken before the file dialog opens, so a bad number stops the save early, and the typed
    // values stay in the placing even when the user cancels.
    TakeValues();
    QString name = Dialogs().GetSaveFileName(QStringLiteral("Opslaan als"),
                                             rtl::BesideProgramFile(QStringLiteral("default.tf")), kFilter);
    if (name.isEmpty()) return;
    // a name without extension gets the one the files are loaded by
    if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".tf");
    fModel.Placing().SaveToFile(name);
    ShowValues();
}

void TfrmConfigureTarget::SaveClick() {
    // SaveAsClick takes the values and refreshes the widgets itself, so nothing more is done here
    // for a placing without a file name.
    if (fModel.Placing().FileName().isEmpty()) {
        SaveAsClick();
        return;
    }
    TakeValues();
    fModel.Placing().SaveToFile(QString());
    ShowValues();
}

void TfrmConfigureTarget::DefaultClick() {
    // the targets a new target window starts with
    TShotPlacing standard;
    // Assigns into the existing placing instead of replacing it, because the model holds a
    // reference to the caller's object. Earlier edits are overwritten without a question.
    fModel.Placing().Assign(standard);
    fModel.Placing().SetBulletColor(standard.BulletColor());
    fModel.Placing().SetBulletLastColor(standard.BulletLastColor());
    fModel.ClampSelection();
    ShowValues();
}

void ConfigureTarget(TShotPlacing& placing) {
    TfrmConfigureTarget dialog(placing, DialogParent());
    // Needed before exec, since the constructor leaves the fields empty and the target selector
    // without its range. The result of exec is not used: changes already taken are in placing
    // however the dialog is closed.
    dialog.ShowValues();
    dialog.exec();
}
