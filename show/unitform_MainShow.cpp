/*
 * Builds the start window and runs a results show from it. The constructor lays out the controls
 * and restores their stored values; the first show event then reads the restored radio buttons to
 * decide whether a show starts by itself. That automatic start and the two buttons go through the
 * same click methods into one run method, which keeps the window disabled for as long as the show
 * lasts.
 */
#include "show/unitform_MainShow.h"

#include "show/unit_ShowResults.h"

#include "gui/core/unit_ZQFormStorage.h"
#include "platform/interact/Dialogs.h"
#include "platform/ui/FormStorage.h"

#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TFileNameEdit::TFileNameEdit(QWidget* parent) : QWidget(parent), fEdit(new QLineEdit(this))
{
    fEdit->setObjectName(QStringLiteral("edFileName"));
    auto* browse = new QToolButton(this);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    browse->setText(QStringLiteral("..."));
    browse->setToolTip(QStringLiteral("Kies het uitslagen bestand"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(fEdit, 1);
    row->addWidget(browse);
    connect(browse, &QToolButton::clicked, this, &TFileNameEdit::Browse);
}

// Spaces around the path do not count, so a field of blanks reads as empty, both for the dialog
// and for the show.
QString TFileNameEdit::FileName() const { return fEdit->text().trimmed(); }

void TFileNameEdit::SetFileName(const QString& value) { fEdit->setText(value); }

void TFileNameEdit::Browse()
{
    // The dialog opens in the folder of the current name. A name without a folder resolves against
    // the working directory.
    const QString dir = FileName().isEmpty() ? QString() : QFileInfo(FileName()).absolutePath();
    QString name = Dialogs().GetOpenFileName(QStringLiteral("Uitslagen bestand"), dir, QString::fromLatin1(Filter));
    // No choice made: the field keeps its old name.
    if (name.isEmpty())
        return;
    // Only a name without any suffix gets the default one: "finale" becomes "finale.zqr", while
    // "finale.txt" stays as it is.
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + QString::fromLatin1(DefaultExt);
    SetFileName(name);
}

TShowMainForm::TShowMainForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ShowMainForm"));
    setWindowTitle(QStringLiteral("Resultaten kijker voor Zequor v1.0f"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);

    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::StyledPanel);
    auto* label = new QLabel(QStringLiteral("Gebruik uitslagen bestand :"), bevel);
    label->setObjectName(QStringLiteral("STResultsFile"));
    FEResultsFile = new TFileNameEdit(bevel);
    FEResultsFile->setObjectName(QStringLiteral("FEResultsFile"));

    but_FullScreen = new QPushButton(QStringLiteral("Volledig scherm"), bevel);
    but_FullScreen->setObjectName(QStringLiteral("but_FullScreen"));
    // Enter presses this button, unless the focus is on another push button of the dialog.
    but_FullScreen->setDefault(true);
    but_Sizeable = new QPushButton(QStringLiteral("Instelbaar scherm"), bevel);
    but_Sizeable->setObjectName(QStringLiteral("but_Sizeable"));

    auto* group = new QGroupBox(QStringLiteral(" Automatisch Starten "), bevel);
    group->setObjectName(QStringLiteral("GBAutoStart"));
    RBNone = new QRadioButton(QStringLiteral("geen"), group);
    RBNone->setObjectName(QStringLiteral("RBNone"));
    // Checked before the stored values are restored, so without any stored choice no show starts
    // by itself.
    RBNone->setChecked(true);
    RBFullScreen = new QRadioButton(QStringLiteral("Volledig scherm"), group);
    RBFullScreen->setObjectName(QStringLiteral("RBFullScreen"));
    RBResizableScreen = new QRadioButton(QStringLiteral("Instelbaar scherm"), group);
    RBResizableScreen->setObjectName(QStringLiteral("RBResizableScreen"));
    auto* radios = new QHBoxLayout(group);
    radios->addWidget(RBNone);
    radios->addWidget(RBFullScreen);
    radios->addWidget(RBResizableScreen);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(but_FullScreen);
    buttons->addWidget(but_Sizeable);
    buttons->addStretch(1);
    auto* inner = new QVBoxLayout(bevel);
    inner->addWidget(label);
    inner->addWidget(FEResultsFile);
    inner->addLayout(buttons);
    inner->addWidget(group);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->addWidget(bevel);
    // a fixed border around the designed client size, as far as the texts allow
    setFixedSize(QSize(425, 149).expandedTo(sizeHint()));

    connect(but_FullScreen, &QPushButton::clicked, this, &TShowMainForm::but_FullScreenClick);
    connect(but_Sizeable, &QPushButton::clicked, this, &TShowMainForm::but_SizeableClick);

    // These entries repeat the object names set above, each with one of its properties; keep both
    // in step when renaming a control.
    FormStorage = AttachNewFormStorage(this, {QStringLiteral("FEResultsFile.FileName"),
                                              QStringLiteral("RBFullScreen.checked"), QStringLiteral("RBNone.checked"),
                                              QStringLiteral("RBResizableScreen.checked")});
    FormStorage->SetOptions(TFormStorage::fpLocation);
    // Comes last, since the controls and the options must exist before stored values can be put
    // into them.
    FormStorage->RestoreFormPlacement();
}

void TShowMainForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    setCursor(Qt::ArrowCursor);
    setWindowTitle(QStringLiteral("Resultaten kijker v2.3b voor Zequor"));
    // A show event also comes when the window returns from being hidden or minimised; the flag
    // limits the automatic start to the first one.
    if (fAutoStartDone)
        return;
    fAutoStartDone = true;
    // after the window has shown itself
    if (RBFullScreen->isChecked())
        QTimer::singleShot(0, this, &TShowMainForm::but_FullScreenClick);
    else if (RBResizableScreen->isChecked())
        QTimer::singleShot(0, this, &TShowMainForm::but_SizeableClick);
}

void TShowMainForm::keyPressEvent(QKeyEvent* event)
{
    // QDialog answers a plain Escape by rejecting, which would hide the window. Other keys, such
    // as Enter for the default button, still reach it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TShowMainForm::but_FullScreenClick() { RunShow(true); }

void TShowMainForm::but_SizeableClick() { RunShow(false); }

void TShowMainForm::RunShow(bool fullScreen)
{
    // one show at a time: the start buttons wait until it ends
    if (fRunning)
        return;
    // Disabling the window stops only user input. A click method called by the timer would still
    // get through, so the flag is needed as well.
    fRunning = true;
    setEnabled(false);
    {
        // The block destroys the results and their show before the window is enabled again.
        TShowResults results;
        // Must precede the run. An empty name equals the initial value, so it is not passed on to
        // the show.
        results.SetResultsFile(FEResultsFile->FileName());
        if (fullScreen)
            results.Show().RunShowStyled(true);
        else
            results.Run();
    }
    setEnabled(true);
    fRunning = false;
}
