/*
 * Runs two modal windows: one that numbers the shooters selected by the caller's query, and a
 * small about box. MakeRugnummers() shows the first; its OK handler gathers the options, the
 * query's SQL and its bound parameters, and passes them to NumberShooters(). The numbering runs
 * inside that handler, with progress reported through a callback, and the window closes only when
 * the call has returned. The query is borrowed from the caller and has to outlive the window.
 */
#include "admin/unitform_MakeRugnummers.h"

#include "gui/widgets/unit_FormParts.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "admin/unit_Rugnummers.h"
#include "core/model/unit_QXalgemeen.h"
#include "core/model/unit_ZQStore.h"
#include "platform/db/DbQuery.h"
#include "platform/ui/Dialogs.h"
#include "platform/interact/EventLoop.h"
#include "platform/ui/FormStorage.h"
#include "platform/ui/KeyFilter.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Gives the default for blank, non-numeric or out-of-range text. A typed "0" is a valid number and
// comes back as 0, not as the default.
int ReadNumber(const QString& text, int defaultValue) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}
} // namespace

TfrmMakeRugnummers::TfrmMakeRugnummers(TQuery* dataSource, QWidget* parent)
    : QDialog(parent), fDataSource(dataSource) {
    setObjectName(QStringLiteral("frmMakeRugnummers"));
    setWindowTitle(QStringLiteral("Aanmaken rugnummers"));
    auto* layout = new QVBoxLayout(this);
    auto* label3 = new QLabel(QStringLiteral("De nummering wordt toegepast op de zichtbare data"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    layout->addWidget(label3);
    rbCurrentOrder = new QRadioButton(QStringLiteral("Huidige sorteer volgorde aanhouden"), this);
    rbCurrentOrder->setObjectName(QStringLiteral("rbCurrentOrder"));
    rbCurrentOrder->setChecked(true);
    rbOrderBySerieAndLane = new QRadioButton(QStringLiteral("Sorteren op Serie en vervolgens op Baan"), this);
    rbOrderBySerieAndLane->setObjectName(QStringLiteral("rbOrderBySerieAndLane"));
    cbNumbersBySerieAndLane =
        new QCheckBox(QStringLiteral("Geneer nummers als volgt : Rugnummer = (Serie * 100) + Baan"), this);
    cbNumbersBySerieAndLane->setObjectName(QStringLiteral("cbNumbersBySerieAndLane"));
    layout->addWidget(rbCurrentOrder);
    layout->addWidget(rbOrderBySerieAndLane);
    layout->addWidget(cbNumbersBySerieAndLane);
    auto* grid = new QGridLayout;
    lblStartNumber = new QLabel(QStringLiteral("Begin nummering met"), this);
    lblStartNumber->setObjectName(QStringLiteral("lblStartNumber"));
    eStartNumber = new QLineEdit(QStringLiteral("1"), this);
    eStartNumber->setObjectName(QStringLiteral("eStartNumber"));
    // Four characters keep the start number at 9999 or lower; the two allowed for the step below
    // keep it at 99 or lower.
    eStartNumber->setMaxLength(4);
    lblIncNumber = new QLabel(QStringLiteral("Verhoog nummer met"), this);
    lblIncNumber->setObjectName(QStringLiteral("lblIncNumber"));
    eIncNumber = new QLineEdit(QStringLiteral("1"), this);
    eIncNumber->setObjectName(QStringLiteral("eIncNumber"));
    eIncNumber->setMaxLength(2);
    for (QLineEdit* e : {eStartNumber, eIncNumber}) {
        InstallDigitKeyFilter(e);
        e->setMaximumWidth(80);
    }
    grid->addWidget(lblStartNumber, 0, 0);
    grid->addWidget(eStartNumber, 0, 1);
    grid->addWidget(lblIncNumber, 1, 0);
    grid->addWidget(eIncNumber, 1, 1);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setValue(0);
    layout->addWidget(pbProgress);
    btnOk = AddDialogButtons(this, layout, "btnOk", QStringLiteral("OK"), "btnCancel");
    // AddDialogButtons returns only the confirming button, so the other one is looked up by the
    // object name passed to it. The two names must stay equal, or the pointer is null.
    btnCancel = findChild<QPushButton*>(QStringLiteral("btnCancel"));
    // clicked comes only from the user and not from setChecked(), which is why the constructor
    // also calls UpdateEnabling() itself at the end.
    connect(cbNumbersBySerieAndLane, &QCheckBox::clicked, this, &TfrmMakeRugnummers::UpdateEnabling);
    connect(btnOk, &QPushButton::clicked, this, &TfrmMakeRugnummers::btnOkClick);
    eStartNumber->installEventFilter(this);
    FormStorage = AttachNewFormStorage(this);
    UpdateEnabling();
}

// With the checkbox on, the number follows from series and lane alone: series 3, lane 12 gives 3 *
// 100 + 12 = 312. Start and step then play no part, so they are greyed out with their labels.
void TfrmMakeRugnummers::UpdateEnabling() {
    const bool counting = !cbNumbersBySerieAndLane->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{eStartNumber, eIncNumber, lblStartNumber, lblIncNumber})
        w->setEnabled(counting);
}

// Warns when the start number is left blank or 0; the default of 0 makes both cases look the same.
// Nothing is said when a popup takes the focus, when the window is hidden or when the user is on
// the way to Cancel. The event itself is passed on in each case.
bool TfrmMakeRugnummers::eventFilter(QObject* watched, QEvent* event) {
    if (watched == eStartNumber && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && isVisible() &&
        QApplication::focusWidget() != btnCancel && ReadNumber(eStartNumber->text(), 0) == 0) {
        MessageDlg(QStringLiteral("Waarschuwing"), QStringLiteral("Getal mag niet 0 of leeg zijn !"), MsgIcon::Warning);
        // The focus change is still being handled here, so the return to the field is queued until
        // it has finished.
        QMetaObject::invokeMethod(eStartNumber, [this] { eStartNumber->setFocus(); }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmMakeRugnummers::btnOkClick() {
    // ProcessMessages() lets user input through while the numbering runs. With the buttons
    // enabled, a second click on OK would start it again from within itself.
    btnOk->setEnabled(false);
    btnCancel->setEnabled(false);
    ProcessMessages();
    // Without a query or database the numbering is skipped and the window still closes as
    // accepted.
    if (fDataSource && fDataSource->Database()) {
        TRugnummerOptions options;
        options.OrderBySerieAndLane = rbOrderBySerieAndLane->isChecked();
        options.NumbersBySerieAndLane = cbNumbersBySerieAndLane->isChecked();
        options.StartNumber = ReadNumber(eStartNumber->text(), 1);
        options.Increment = ReadNumber(eIncNumber->text(), 1);
        // Only bound parameters are copied. Together with the SQL they let NumberShooters() select
        // the same shooters as the caller's list.
        QVariantMap params;
        for (const TParam& p : fDataSource->Params())
            if (p.Bound()) params.insert(p.Name(), p.Value());
        try {
            NumberShooters(*fDataSource->Database(), fDataSource->SQL(), params, options, [this](int row, int count) {
                // The maximum goes first because QProgressBar ignores a value outside its current
                // range.
                pbProgress->setMaximum(count);
                pbProgress->setValue(row);
                ProcessMessages();
            });
        } catch (...) {
            // The window stays open after an exception, so its buttons must work again before the
            // exception travels on.
            btnOk->setEnabled(true);
            btnCancel->setEnabled(true);
            throw;
        }
    }
    accept();
}

bool MakeRugnummers(TQuery* DataSource, QWidget* parent) {
    TfrmMakeRugnummers form(DataSource, parent);
    return form.exec() == QDialog::Accepted;
}

// ================================================================ about box

TInfoForm::TInfoForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("InfoForm"));
    setWindowTitle(QStringLiteral("Informatie"));
    auto* layout = new QVBoxLayout(this);
    stProgramName = new QLabel(this);
    stProgramName->setObjectName(QStringLiteral("stProgramName"));
    // Starts from the label's own font so that the title scales with the platform's: 9 points
    // becomes 15.
    QFont big = stProgramName->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    stProgramName->setFont(big);
    stProgramName->setAlignment(Qt::AlignCenter);
    stProgramName->setMinimumWidth(320);
    layout->addWidget(stProgramName);
    AddCentredOkButton(this, layout, "btnOk");
    stProgramName->setText(QStringLiteral("Zequorix v2.3h"));
}

void ShowInfo(QWidget* parent) {
    TInfoForm form(parent);
    form.exec();
}
