/*
 * Edits one discipline of a TKlassen in a modal dialog. Execute copies the discipline, the
 * constructor loads that copy into the controls, and accept writes the controls back to it; only
 * after OK does Execute assign the copy to the list. The code takes a path of its own: CheckCode
 * tests it against the list both when the edit loses the focus and on OK, and stores it in the
 * copy as soon as it passes.
 */
#include "gui/match/unitform_Discipline.h"

#include "gui/widgets/unit_FormParts.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "gui/match/unit_SettingsRules.h"
#include "core/model/unit_Klassen.h"
#include "core/reader/unit_TargetReaderDefs.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Codes are typed in upper case.
void UpperCaseInput(QLineEdit* edit) {
    // textEdited fires for typing but not for setText, so the setText below does not call this
    // handler again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        if (text != text.toUpper()) {
            // setText moves the cursor to the end; putting it back lets the user go on typing in
            // the middle of a code.
            const int cursor = edit->cursorPosition();
            edit->setText(text.toUpper());
            edit->setCursorPosition(cursor);
        }
    });
}

} // namespace

TfrmDiscipline::TfrmDiscipline(TKlassenList& copy, TKlassen& klassen, int index, QWidget* parent)
    : QDialog(parent), fCopy(copy), fKlassen(klassen), fIndex(index) {
    setObjectName(QStringLiteral("frmDiscipline"));
    setWindowTitle(QStringLiteral("Discipline bewerken"));

    auto* header = new QLabel(QStringLiteral("Definieer Discipline"), this);
    QFont font = header->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 2);
    header->setFont(font);

    eNaam = MakeEdit(this, QStringLiteral("eNaam"));
    eNaam->setMinimumWidth(260);
    eCode = MakeEdit(this, QStringLiteral("eCode"), 6);
    UpperCaseInput(eCode);
    QStringList types;
    FillTargetTypeList(types);
    cbSchijftype = MakeComboBox(this, QStringLiteral("cbSchijftype"), types);
    cbDrieHoudingen = MakeCheckBox(this, QStringLiteral("cbDrieHoudingen"), QStringLiteral("3 houdingen discipline"));
    const QStringList names = fKlassen.GetDisciplineNamen();
    const QString captions[3] = {QStringLiteral("1 ste discipline :"), QStringLiteral("2 de discipline :"),
                                 QStringLiteral("3 de discipline :")};
    const QString codes[3] = {fCopy.DisciplineNr1(), fCopy.DisciplineNr2(), fCopy.DisciplineNr3()};

    auto* grid = new QGridLayout;
    AddRow(grid, 0, QStringLiteral("Discipline naam :"), eNaam);
    AddRow(grid, 1, QStringLiteral("Verkorte naam :"), eCode);
    AddRow(grid, 2, QStringLiteral("Schijftype :"), cbSchijftype);
    grid->addWidget(cbDrieHoudingen, 3, 1);
    for (int i = 0; i < 3; ++i) {
        cbDiscipline[i] = MakeComboBox(this, QStringLiteral("cbDiscipline%1").arg(i + 1), names);
        // A stored code that the list does not know gives a negative index here, and the combo box
        // then shows its first entry.
        const int shown = fKlassen.IndexOfCode(codes[i]);
        cbDiscipline[i]->setCurrentIndex(shown >= 0 ? shown : 0);
        AddRow(grid, 4 + i, captions[i], cbDiscipline[i]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(MakeOkCancelRow(this));
    StoreSharedPlacement(this);

    eNaam->setText(fCopy.Naam());
    eCode->setText(fCopy.Code());
    const int type = fCopy.Schijftype();
    // A type outside 0..TargetTypeCount - 1 is not looked up by name; the combo box stays empty
    // for it.
    fSchijftypeShown = type >= 0 && type < TargetTypeCount ? type : -1;
    if (fSchijftypeShown >= 0)
        cbSchijftype->setCurrentIndex(cbSchijftype->findText(TargetTypeToName(type)));
    else
        cbSchijftype->setCurrentIndex(-1);
    // From here on the field holds the combo box index instead of the type number. With -1 nothing
    // was shown, which lets accept tell an unknown type that was left alone from a new choice.
    fSchijftypeShown = cbSchijftype->currentIndex();
    cbDrieHoudingen->setChecked(fCopy.DrieHoudingen());
    // setChecked emits toggled only on a change and the signal is not connected yet, so the first
    // enabling is done by hand.
    DrieHoudingenToggled();
    connect(cbDrieHoudingen, &QCheckBox::toggled, this, &TfrmDiscipline::DrieHoudingenToggled);
    eCode->installEventFilter(this);
}

// Leaving the code edit for another control checks the code; a message box
// or a menu taking the focus for a moment does not.
bool TfrmDiscipline::eventFilter(QObject* watched, QEvent* event) {
    if (watched == eCode && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason ||
            reason == Qt::ShortcutFocusReason)
            CheckCode();
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmDiscipline::DrieHoudingenToggled() {
    for (QComboBox* combo : cbDiscipline)
        combo->setEnabled(cbDrieHoudingen->isChecked());
}

bool TfrmDiscipline::CheckCode() {
    // The message box below takes the focus and runs its own event loop, so a focus change can
    // lead back in here; the flag keeps that from opening a second message.
    if (fChecking)
        return false;
    const QString message = DisciplineCodeError(fKlassen, fIndex, eCode->text());
    if (message.isEmpty()) {
        fCopy.SetCode(eCode->text());
        return true;
    }
    fChecking = true;
    MessageDlg(QStringLiteral("Waarschuwing"), message, MsgIcon::Warning, mbOK);
    eCode->setFocus();
    eCode->selectAll();
    fChecking = false;
    return false;
}

// A refused code returns before the other fields are written, and the dialog stays open with the
// code selected.
void TfrmDiscipline::accept() {
    // The check of the code also runs here: Enter on OK does not leave the edit.
    if (!CheckCode())
        return;
    fCopy.SetNaam(eNaam->text());
    // A target type the list does not name stays as it is when left alone.
    if (cbSchijftype->currentIndex() != fSchijftypeShown || fSchijftypeShown >= 0)
        fCopy.SetSchijftype(NameToTargetType(cbSchijftype->currentText()));
    fCopy.SetDrieHoudingen(cbDrieHoudingen->isChecked());
    // The combo boxes show names while the copy keeps codes, so each choice is translated back.
    const QString chosen[3] = {fKlassen.NaamToCode(cbDiscipline[0]->currentText()),
                               fKlassen.NaamToCode(cbDiscipline[1]->currentText()),
                               fKlassen.NaamToCode(cbDiscipline[2]->currentText())};
    fCopy.SetDisciplineNr1(chosen[0]);
    fCopy.SetDisciplineNr2(chosen[1]);
    fCopy.SetDisciplineNr3(chosen[2]);
    QDialog::accept();
}

bool TfrmDiscipline::Execute(TKlassen& klassen, int index, QWidget* parent) {
    try {
        TKlassenList* discipline = klassen.GetDiscipline(index);
        TKlassenList copy;
        copy.Assign(*discipline);
        // The form keeps references to the copy and to the list, so both must outlive it; the copy
        // is therefore declared first.
        TfrmDiscipline form(copy, klassen, index, parent);
        if (form.exec() != QDialog::Accepted)
            return false;
        discipline->Assign(copy);
        return true;
    } catch (const Exception& e) {
        MessageDlg(QStringLiteral("Fout"), e.Message(), MsgIcon::Error);
        return false;
    }
}
