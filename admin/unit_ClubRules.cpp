/*
 * Decides whether a club may be saved or deleted, and prepares the texts for searching clubs.
 * Codes are compared in their stored form, so spellings that are stored alike count as one club.
 * Nothing is saved or deleted here; callers act on the answer.
 */
#include "admin/unit_ClubRules.h"

#include "core/store/unit_Ver.h"
#include "platform/ui/Dialogs.h"

namespace {
const QString kWaarschuwing = QStringLiteral("Waarschuwing");
}

bool IsProtectedClub(const QString& code) {
    const QString stored = TVer::StoredCode(code).trimmed();
    return stored == QLatin1String("0");
}

TClubSaveResult CheckClubSave(int mode, const QString& codeAtOpening, const QString& enteredCode,
                              const std::function<bool(const QString&)>& exists) {
    if (enteredCode.trimmed().isEmpty()) {
        MessageDlg(kWaarschuwing, QStringLiteral("Verenigings CODE moet ingevuld worden !!"), MsgIcon::Warning);
        return TClubSaveResult::Stay;
    }
    // In edit mode the code at opening counts too, so the protected club cannot be changed by
    // giving it another code. A copy of it under a new code passes, since modes 1 and 2 look at
    // the entered code only.
    if ((mode == 0 && IsProtectedClub(codeAtOpening)) || IsProtectedClub(enteredCode)) {
        MessageDlg(kWaarschuwing, QStringLiteral("Deze vereniging mag niet worden gewijzigd"), MsgIcon::Warning);
        return TClubSaveResult::StayOnCode;
    }
    // Saving an edited club under its own code asks nothing; a new club, a copy or a changed code
    // does when that code exists.
    const bool otherClub = mode != 0 || TVer::StoredCode(enteredCode) != TVer::StoredCode(codeAtOpening);
    if (otherClub && exists(enteredCode)) {
        const ModalResult answer = MessageDlg(kWaarschuwing,
                                              QStringLiteral("Vereniging bestaat reeds\r\nOverschrijven vereniging ?"),
                                              MsgIcon::Warning, mbYesNo);
        return answer == ModalResult::Yes ? TClubSaveResult::Save : TClubSaveResult::Stay;
    }
    return TClubSaveResult::Save;
}

bool ConfirmClubDelete(const QString& code) {
    if (IsProtectedClub(code)) {
        MessageDlg(kWaarschuwing, QStringLiteral("Deze vereniging mag niet worden gewijzigd"), MsgIcon::Warning);
        return false;
    }
    return MessageDlg(kWaarschuwing, QStringLiteral("Weet U zeker dat deze vereniging verwijderd moet worden ?"),
                      MsgIcon::Warning, mbYesNo, mbNo) == ModalResult::Yes;
}

QString ClubCodeSearchText(const QString& searchText) {
    // "12" becomes five blanks and 12; a longer text keeps its last 7 characters.
    return (QString(7, QLatin1Char(' ')) + searchText).right(7);
}

bool PickerTypeAhead(QString& text, QChar key) {
    if (key == QChar(8)) {
        if (text.size() < 2)
            text.clear();
        else
            text.chop(1);
        return true;
    }
    const bool ascii = key.unicode() < 128;
    if (key == QLatin1Char(' ') || key == QLatin1Char('-') || key == QLatin1Char('.') || key == QLatin1Char('_') ||
        (ascii && key.isLetterOrNumber())) {
        text += key;
        return true;
    }
    return false;
}

QString ClubSearchLine(const QString& code, const QString& name, const QString& place) {
    return (code + QStringLiteral("   ") + name + QStringLiteral("   ") + place).toUpper();
}

int FindClubText(const QStringList& lines, int from, const QString& text) {
    // The lines must be in upper case already, as ClubSearchLine makes them. An empty text matches
    // the first line looked at.
    const QString wanted = text.toUpper();
    for (int i = qMax(0, from); i < lines.size(); ++i)
        if (lines[i].contains(wanted)) return i;
    return -1;
}
