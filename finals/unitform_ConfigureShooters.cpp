/*
 * Shows and edits one finalist picture at a time, chosen by lane. ShowLane makes a lane current
 * and fills fData from the table, LoadPicture and ClearPicture change only fData in memory, and
 * StorePicture writes it under the finalist's licence and discipline. ShowPicture redraws from
 * fData after each of these steps except storing. fChanged marks a picture that differs from what
 * was loaded or stored, and the lane switch relies on it to ask before the edit is dropped.
 */
#include "finals/unitform_ConfigureShooters.h"
#include "gui/widgets/unit_FormParts.h"

#include "core/finals/unit_FinaleModel.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "platform/interact/Dialogs.h"

#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TfrmConfigureShooters::TfrmConfigureShooters(TShooterList& shooters, QWidget* parent)
    : QDialog(parent), fShooters(shooters) {
    setObjectName(QStringLiteral("frmConfigureShooters"));
    setWindowTitle(QStringLiteral("Foto's schutters"));
    // Has to come before the first Load, which ShowLane(1) triggers at the end of this
    // constructor.
    fData.CreateTable(false);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Baan"), this));
    seLane = new QSpinBox(this);
    seLane->setObjectName(QStringLiteral("seLane"));
    seLane->setRange(1, 8);
    top->addWidget(seLane);
    lblShooter = new QLabel(this);
    lblShooter->setObjectName(QStringLiteral("lblShooter"));
    top->addWidget(lblShooter, 1);
    layout->addLayout(top);
    imgPicture = new QLabel(this);
    imgPicture->setObjectName(QStringLiteral("imgPicture"));
    imgPicture->setFixedSize(404, 404);
    imgPicture->setAlignment(Qt::AlignCenter);
    imgPicture->setFrameShape(QFrame::Box);
    imgPicture->setToolTip(QStringLiteral("Dubbelklik om een foto te laden"));
    // A QLabel has no double-click signal, so eventFilter watches the label for one.
    imgPicture->installEventFilter(this);
    layout->addWidget(imgPicture);
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const QString& caption) {
        return AddRowButton(this, buttons, QString::fromLatin1(name), caption);
    };
    btnLoad = button("btnLoad", QStringLiteral("Laden"));
    btnClear = button("btnClear", QStringLiteral("Wissen"));
    btnSave = button("btnSave", QStringLiteral("Opslaan"));
    buttons->addStretch();
    auto* close = button("btnClose", QStringLiteral("Sluiten"));
    layout->addLayout(buttons);
    connect(btnLoad, &QPushButton::clicked, this, [this] {
        const QString file = Dialogs().GetOpenFileName(QStringLiteral("Foto laden"), QString(), StorablePictureFilter());
        if (!file.isEmpty()) LoadPicture(file);
    });
    connect(btnClear, &QPushButton::clicked, this, [this] { ClearPicture(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { StorePicture(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // By the time this runs the spin box already holds the new lane, but fLane still names the old
    // one. StorePicture looks up its finalist through fLane, so it must run before ShowLane. Going
    // from lane 2 to 3 with Yes stores under the finalist of lane 2. With any other answer
    // ShowLane loads lane 3 over the edit, and it is gone.
    connect(seLane, &QSpinBox::valueChanged, this, [this](int lane) {
        if (fChanged &&
            MessageDlg(QStringLiteral("Bevestiging"), QStringLiteral("Wijzigingen opslaan ?"), MsgIcon::Warning,
                       mbYesNo) == ModalResult::Yes)
            StorePicture();
        ShowLane(lane);
    });
    AttachNewFormStorage(this);
    ShowLane(1);
}

void TfrmConfigureShooters::Execute(TShooterList& shooters, QWidget* parent) {
    // The result of exec is not needed: pictures reach the table through StorePicture while the
    // dialog is open. The dialog keeps a reference to shooters, which must outlive it.
    TfrmConfigureShooters form(shooters, parent);
    form.exec();
}

void TfrmConfigureShooters::ShowLane(int lane) {
    fLane = lane;
    fChanged = false;
    const TShooterItem* s = fShooters.FindByLane(lane);
    lblShooter->setText(s && !s->IsEmpty() ? s->Naam + QStringLiteral(" [") + s->License.trimmed() + QLatin1Char(']')
                                           : QStringLiteral("(lege baan)"));
    // The tests run left to right, so s is never dereferenced when null. Clearing after a failed
    // Load keeps the previous lane's picture from showing under this finalist.
    if (!s || s->IsEmpty() || !fData.Load(s->License, s->Discipline)) fData.Clear();
    ShowPicture();
}

void TfrmConfigureShooters::ShowPicture() {
    QImage image;
    const TFinalPicture& p = fData.Picture();
    if (!p.IsEmpty()) image.loadFromData(p.Bytes);
    // The image is null in two cases, told apart by the text: nothing is stored, or there are
    // bytes that Qt cannot decode. The second still counts as a picture and shows its kind
    // instead.
    if (image.isNull()) {
        imgPicture->setPixmap(QPixmap());
        imgPicture->setText(p.IsEmpty() ? QStringLiteral("geen foto") : QStringLiteral("foto (%1)").arg(p.Kind));
        return;
    }
    const TPictureSize size = ScaleTo400(image.width(), image.height());
    // Called without an aspect mode, scaled() stretches to exactly the given size, so the
    // proportions depend wholly on what ScaleTo400 returns.
    imgPicture->setPixmap(QPixmap::fromImage(image.scaled(size.width, size.height)));
}

bool TfrmConfigureShooters::LoadPicture(const QString& fileName) {
    QFile f(fileName);
    QByteArray bytes;
    // A file that cannot be opened gets no message of its own; its bytes stay empty and go through
    // the same kind check. A refusal returns before fData and fChanged are touched, so the earlier
    // picture stays.
    if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    const QString kind = PictureKindOf(bytes);
    if (kind == QLatin1String("NONE")) {
        MessageDlg(QStringLiteral("Waarschuwing"),
                   QStringLiteral("Dit bestand kan niet als foto worden opgeslagen.") + QStringLiteral("\r\n") +
                       QStringLiteral("Kies een BMP, JPG, GIF, ICO of EMF bestand."),
                   MsgIcon::Warning);
        return false;
    }
    // The file's bytes are kept as they are, not re-encoded, together with the kind found from
    // their content rather than from the file extension.
    fData.Picture() = {kind, bytes};
    fChanged = true;
    ShowPicture();
    return true;
}

void TfrmConfigureShooters::ClearPicture() {
    // Empties the picture in memory only; the table keeps the old one until StorePicture runs.
    fData.Picture() = TFinalPicture();
    fChanged = true;
    ShowPicture();
}

void TfrmConfigureShooters::StorePicture() {
    const TShooterItem* s = fShooters.FindByLane(fLane);
    if (!s || s->IsEmpty()) return;   // an empty lane has no one to store a picture for
    // The copy is put back after Store, so the dialog goes on holding the picture it shows,
    // whatever Store leaves in fData.
    const TFinalPicture picture = fData.Picture();
    fData.Store(s->License, s->Discipline);
    fData.Picture() = picture;
    fChanged = false;
}

bool TfrmConfigureShooters::eventFilter(QObject* watched, QEvent* event) {
    if (watched == imgPicture && event->type() == QEvent::MouseButtonDblClick) {
        // Going through the button gives a double-click the same file dialog and checks as
        // "Laden". Returning true ends the handling of the event here.
        btnLoad->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
