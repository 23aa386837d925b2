#pragma once
// A date field that may be empty: a masked line edit "dd-mm-yyyy" (four-digit
// years) with a button that opens a calendar ("Kies een datum"). Qt's own
// date edit always holds a date, a birth date often is not known.

#include "platform/rtl/DateTime.h"

#include <QLineEdit>

class TQXDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TQXDateEdit(QWidget* parent = nullptr);

    // The text as shown, the mask's blanks included ("  -  -    " when empty).
    QString DateText() const { return displayText(); }
    // Nothing typed: only the mask is left ("-  -" after trimming).
    bool IsEmptyDate() const;
    // The date typed (0 when empty or unreadable).
    rtl::TDateTime Date() const;
    // 0 empties the field.
    void SetDate(rtl::TDateTime value);
    // True when the field is empty or holds a real date.
    bool ValidateDate() const;

    QString DialogTitle() const { return fDialogTitle; }
    void SetDialogTitle(const QString& title) { fDialogTitle = title; }

    // Opens the calendar on the field's date (today when empty); a chosen
    // day is written into the field.
    void ChooseDate();

    // The text of a date field read as a date: digits of day, month and year
    // with any separators; false when it is no real date.
    static bool ReadDateText(const QString& text, rtl::TDateTime& value);

private:
    QString fDialogTitle = QStringLiteral("Kies een datum");
};
