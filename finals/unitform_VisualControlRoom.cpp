/*
 * Builds the operator's window for the outside display and keeps its settings in the form storage.
 * The constructor creates the controls, restores the stored values and only then connects the
 * signals. After that a change by the operator is stored first and then announced by a signal,
 * while Settings() gives the whole state on request. Colours differ: they live in fColors, are
 * changed by double-clicking a panel, and are stored without a signal.
 */
#include "finals/unitform_VisualControlRoom.h"

#include "gui/core/unit_ZQFormStorage.h"
#include "gui/widgets/unit_FormParts.h"
#include "platform/interact/Dialogs.h"
#include "platform/ui/FormStorage.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// The lowest byte is red, the next green, the third blue: 0x00FF8000 gives red 0, green 128, blue
// 255. The top byte is ignored.
QColor ToQColor(quint32 v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }
} // namespace

TfrmVisualControlRoom::TfrmVisualControlRoom(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmVisualControlRoom"));
    setWindowTitle(QStringLiteral("Video controle kamer"));
    // A tool window that stays above the others, so the controls remain in reach while the
    // operator works in another window of the program.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);

    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const QString& caption) {
        return AddRowButton(this, buttons, QString::fromLatin1(name), caption);
    };
    btnPrepare = button("btnPrepare", QStringLiteral("&Voorbereiden"));
    btnStart = button("btnStart", QStringLiteral("St&art"));
    btnStop = button("btnStop", QStringLiteral("St&op"));
    btnSave = button("btnSave", QStringLiteral("Op&slaan"));
    layout->addLayout(buttons);

    auto* row = new QHBoxLayout;
    QGroupBox* modes = MakeGroupBox(this, QStringLiteral("rgDisplayMode"), QStringLiteral(" Weergave modus "));
    auto* modeLayout = new QVBoxLayout(modes);
    // Names, captions and kModeValues share one index, so all three must keep the same order.
    // Entry 1, "rbSighters", stands for mode 4, and entry 2, "rbResults", for mode 1.
    const char* modeNames[5] = {"rbNone", "rbSighters", "rbResults", "rbVisuals", "rbAdverts"};
    const QString modeCaptions[5] = {QStringLiteral("Geen"), QStringLiteral("Proef"), QStringLiteral("Resultaten lijst"),
                                     QStringLiteral("Visuelen"), QStringLiteral("Reclame")};
    for (int i = 0; i < 5; ++i) {
        // The group box is the parent, and Qt makes radio buttons exclusive among those with the
        // same parent. This keeps the mode choice independent of the zoom choice below.
        rbModes[i] = MakeRadioButton(modes, QString::fromLatin1(modeNames[i]), modeCaptions[i]);
        modeLayout->addWidget(rbModes[i]);
    }
    rbModes[0]->setChecked(true);
    row->addWidget(modes);

    auto* right = new QVBoxLayout;
    QGroupBox* zoom = MakeGroupBox(this, QStringLiteral("gbZoom"), QStringLiteral(" Zoom methode "));
    auto* zoomLayout = new QVBoxLayout(zoom);
    rbPerShooter = MakeRadioButton(zoom, QStringLiteral("rbPerShooter"), QStringLiteral("Per schutter"));
    rbAll = MakeRadioButton(zoom, QStringLiteral("rbAll"), QStringLiteral("Allemaal"));
    rbPerShooter->setChecked(true);
    seZoom = new QSpinBox(zoom);
    seZoom->setObjectName(QStringLiteral("seZoom"));
    seZoom->setRange(-1, 15);
    seZoom->setValue(0);
    zoomLayout->addWidget(rbPerShooter);
    zoomLayout->addWidget(rbAll);
    zoomLayout->addWidget(seZoom);
    right->addWidget(zoom);
    cbShowCounter = MakeCheckBox(this, QStringLiteral("cbShowCounter"), QStringLiteral("Teller tonen"));
    cbShowCounter->setChecked(true);
    right->addWidget(cbShowCounter);
    QGroupBox* lane = MakeGroupBox(this, QStringLiteral("gbShooter"), QStringLiteral(" Schutter "));
    auto* laneLayout = new QVBoxLayout(lane);
    seLane = new QSpinBox(lane);
    seLane->setObjectName(QStringLiteral("seLane"));
    seLane->setRange(1, 8);
    seLane->setValue(1);
    laneLayout->addWidget(seLane);
    right->addWidget(lane);
    row->addLayout(right);
    layout->addLayout(row);

    auto* colours = new QHBoxLayout;
    const char* colourNames[3] = {"pnlTenColor", "pnlNineColor", "pnlNormalColor"};
    const QString colourCaptions[3] = {QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("<8")};
    for (int i = 0; i < 3; ++i) {
        pnlColors[i] = new QLabel(colourCaptions[i], this);
        pnlColors[i]->setObjectName(QString::fromLatin1(colourNames[i]));
        pnlColors[i]->setAlignment(Qt::AlignCenter);
        pnlColors[i]->setMinimumSize(48, 28);
        pnlColors[i]->setFrameShape(QFrame::Panel);
        // Without this the label would not paint the background colour that SetColor puts in its
        // palette.
        pnlColors[i]->setAutoFillBackground(true);
        pnlColors[i]->setToolTip(QStringLiteral("Dubbelklik om de kleur te kiezen"));
        pnlColors[i]->installEventFilter(this);
        colours->addWidget(pnlColors[i]);
    }
    colours->addStretch();
    btnClose = new QPushButton(QStringLiteral("Sluiten"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Push buttons in a QDialog are auto-default, so Enter could press this one and hide the
    // window.
    btnClose->setAutoDefault(false);
    colours->addWidget(btnClose);
    layout->addLayout(colours);

    // the display settings survive a restart
    fStorage = AttachNewFormStorage(this);
    const TDisplaySettings defaults;
    // Colours are stored as int and read back as unsigned. These calls also give fColors its first
    // values, which Settings() depends on.
    SetColor(0, fStorage->StoredValue(QStringLiteral("TenColor"), int(defaults.TenColor)).toUInt());
    SetColor(1, fStorage->StoredValue(QStringLiteral("NineColor"), int(defaults.NineColor)).toUInt());
    SetColor(2, fStorage->StoredValue(QStringLiteral("NormalColor"), int(defaults.NormalColor)).toUInt());
    // The spin box limits a stored number outside -1 to 15 to the nearest end.
    seZoom->setValue(fStorage->StoredValue(QStringLiteral("ZoomNumber"), 0).toInt());
    const int mode = fStorage->StoredValue(QStringLiteral("DisplayMode"), 0).toInt();
    // A stored mode that matches no entry of kModeValues leaves "Geen" checked, as set above.
    for (int i = 0; i < 5; ++i)
        if (kModeValues[i] == mode) rbModes[i]->setChecked(true);
    (fStorage->StoredValue(QStringLiteral("ZoomMode"), 1).toInt() == 0 ? rbAll : rbPerShooter)->setChecked(true);
    cbShowCounter->setChecked(fStorage->StoredValue(QStringLiteral("ShowCounter"), true).toBool());
    seLane->setValue(fStorage->StoredValue(QStringLiteral("Lane"), 1).toInt());

    connect(btnPrepare, &QPushButton::clicked, this, &TfrmVisualControlRoom::PrepareClicked);
    connect(btnStart, &QPushButton::clicked, this, &TfrmVisualControlRoom::StartClicked);
    connect(btnStop, &QPushButton::clicked, this, &TfrmVisualControlRoom::StopClicked);
    connect(btnSave, &QPushButton::clicked, this, &TfrmVisualControlRoom::SaveClicked);
    // Only hides the window, so the object, its controls and Settings() stay usable until the
    // owner destroys it.
    connect(btnClose, &QPushButton::clicked, this, &QWidget::hide);
    for (int i = 0; i < 5; ++i)
        connect(rbModes[i], &QRadioButton::clicked, this, [this, i] {
            StoreSettings();
            emit DisplayModeChosen(kModeValues[i]);
        });
    for (QRadioButton* rb : {rbPerShooter, rbAll})
        connect(rb, &QRadioButton::clicked, this, [this] {
            StoreSettings();
            emit ZoomChanged();
        });
    // Unlike clicked, valueChanged also fires when code sets a different value, so setValue from
    // outside stores and announces as well. The same holds for seLane.
    connect(seZoom, &QSpinBox::valueChanged, this, [this] {
        StoreSettings();
        emit ZoomChanged();
    });
    connect(cbShowCounter, &QCheckBox::clicked, this, [this](bool on) {
        StoreSettings();
        emit ShowCounterChanged(on);
    });
    connect(seLane, &QSpinBox::valueChanged, this, [this](int v) {
        StoreSettings();
        emit LaneChanged(v);
    });
}

TfrmVisualControlRoom::~TfrmVisualControlRoom() {
    try {
        // Done in the destructor's body, while the window and its controls still exist. An
        // exception leaving a destructor would end the program through std::terminate.
        fStorage->SaveFormPlacement();
    } catch (...) {
        // a registry that cannot be written never stops the program from ending
    }
}

TDisplaySettings TfrmVisualControlRoom::Settings() const {
    TDisplaySettings s;
    // The checked button's index is translated to the mode value: with "Visuelen", index 3, the
    // result is 2. If no button is checked, the default of TDisplaySettings stays.
    for (int i = 0; i < 5; ++i)
        if (rbModes[i]->isChecked()) s.DisplayMode = kModeValues[i];
    // 0 means all shooters and 1 per shooter; the constructor reads the stored number back by the
    // same rule.
    s.ZoomMode = rbAll->isChecked() ? 0 : 1;
    s.ZoomNumber = seZoom->value();
    s.ShowCounter = cbShowCounter->isChecked();
    s.SightersLane = seLane->value();
    s.TenColor = fColors[0];
    s.NineColor = fColors[1];
    s.NormalColor = fColors[2];
    return s;
}

void TfrmVisualControlRoom::SetColor(int index, quint32 value) {
    // fColors holds the real value and the palette only shows it. Index 0 is the ten, 1 the nine
    // and 2 the normal colour, the order of pnlColors. The text is always black, whatever the
    // background.
    fColors[index] = value;
    QPalette p = pnlColors[index]->palette();
    p.setColor(QPalette::Window, ToQColor(value));
    p.setColor(QPalette::WindowText, Qt::black);
    pnlColors[index]->setPalette(p);
}

void TfrmVisualControlRoom::StoreSettings() {
    // Writes all eight values on each change, taken from Settings(). The key names must match
    // those the constructor reads, or a setting falls back to its default at the next start;
    // "Lane" holds SightersLane.
    const TDisplaySettings s = Settings();
    fStorage->SetStoredValue(QStringLiteral("TenColor"), int(s.TenColor));
    fStorage->SetStoredValue(QStringLiteral("NineColor"), int(s.NineColor));
    fStorage->SetStoredValue(QStringLiteral("NormalColor"), int(s.NormalColor));
    fStorage->SetStoredValue(QStringLiteral("ZoomNumber"), s.ZoomNumber);
    fStorage->SetStoredValue(QStringLiteral("DisplayMode"), s.DisplayMode);
    fStorage->SetStoredValue(QStringLiteral("ZoomMode"), s.ZoomMode);
    fStorage->SetStoredValue(QStringLiteral("ShowCounter"), s.ShowCounter);
    fStorage->SetStoredValue(QStringLiteral("Lane"), s.SightersLane);
}

bool TfrmVisualControlRoom::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < 3; ++i)
            if (watched == pnlColors[i]) {
                QColor chosen = ToQColor(fColors[i]);
                // The dialog starts from the present colour and changes chosen in place; when it
                // returns false nothing is altered or stored. The double-click counts as handled
                // either way. Since no signal follows, a new colour takes effect when Settings()
                // is next read.
                if (Dialogs().GetColor(chosen)) {
                    SetColor(i, ColorValue(chosen.red(), chosen.green(), chosen.blue()));
                    StoreSettings();
                }
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}
