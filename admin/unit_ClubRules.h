#pragma once
// The rules of the club windows, without widgets: the save checks of the
// club editor, the protected default club, the type-ahead texts of the club
// list and the picker, and the free-text search over the clubs.

#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>

// The default club ("0", also typed as "000" or "00000000") may not be
// changed or deleted.
bool IsProtectedClub(const QString& code);

// What the club editor does when "Opslaan" is pressed.
enum class TClubSaveResult {
    Save,        // close with OK
    Stay,        // the window stays open
    StayOnCode,  // stays open, the code field gets the focus
};
// Runs the checks in order, asking through the dialogs service:
// empty code, protected club, code of another existing club (overwrite?).
// Mode 0 edit, 1 new, 2 copy. exists tells whether a club of a code exists.
TClubSaveResult CheckClubSave(int mode, const QString& codeAtOpening, const QString& enteredCode,
                              const std::function<bool(const QString&)>& exists);

// The delete question; true when the user answered Yes. The protected club
// is refused with a message (false).
bool ConfirmClubDelete(const QString& code);

// The club list sorted on the code: the search text becomes the last 7
// characters of seven blanks and the text.
QString ClubCodeSearchText(const QString& searchText);

// The picker's type-ahead: applies one key to the text. Backspace removes the
// last character (and empties a text shorter than 2); blank, "-", ".", "_",
// digits and letters are added. False when the key does not edit the text.
bool PickerTypeAhead(QString& text, QChar key);

// One club as the free-text search sees it: code, 3 blanks, name, 3 blanks,
// place, in upper case.
QString ClubSearchLine(const QString& code, const QString& name, const QString& place);
// The first line at or after `from` that holds the text (case-insensitive);
// -1 when none does.
int FindClubText(const QStringList& lines, int from, const QString& text);
