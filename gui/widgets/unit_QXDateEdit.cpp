/*
 * Holds a date as masked text and converts it only when asked. Date and ValidateDate both read
 * through ReadDateText, so they agree on what counts as a date. The number 0 stands for an empty
 * field in both directions, and the calendar writes its choice back through SetDate.
 */
#include "gui/widgets/unit_QXDateEdit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDialog>
#include <QRegularExpression>
#include <QStyle>
#include <QVBoxLayout>

TQXDateEdit::TQXDateEdit(QWidget* parent) : QLineEdit(parent) {
    setInputMask(QStringLiteral("99-99-9999; "));
    QAction* pick = addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QLineEdit::TrailingPosition);
    pick->setObjectName(QStringLiteral("actChooseDate"));
    pick->setToolTip(fDialogTitle);
    connect(pick, &QAction::triggered, this, &TQXDateEdit::ChooseDate);
}

// An untouched mask leaves "--" once the blanks are gone; a lone day digit leaves "1--" and so is
// not empty.
bool TQXDateEdit::IsEmptyDate() const {
    QString t = DateText();
    t.remove(QLatin1Char(' '));
    return t == QLatin1String("--") || t.isEmpty();
}

bool TQXDateEdit::ReadDateText(const QString& text, rtl::TDateTime& value) {
    static const QRegularExpression parts(QStringLiteral("^\\s*(\\d{1,2})\\s*-\\s*(\\d{1,2})\\s*-\\s*(\\d{4})\\s*$"));
    const auto m = parts.match(text);
    if (!m.hasMatch()) return false;
    // The pattern checks the shape only: "31-02-2020" matches, but QDate rejects it and value
    // stays as it was.
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid()) return false;
    value = rtl::QDateToDateTime(d);
    return true;
}

rtl::TDateTime TQXDateEdit::Date() const {
    rtl::TDateTime value = 0;
    if (IsEmptyDate() || !ReadDateText(DateText(), value)) return 0;
    return value;
}

void TQXDateEdit::SetDate(rtl::TDateTime value) {
    if (value == 0) {
        clear();
        return;
    }
    setText(rtl::DateTimeToQDate(value).toString(QStringLiteral("dd-MM-yyyy")));
}

bool TQXDateEdit::ValidateDate() const {
    rtl::TDateTime value = 0;
    return IsEmptyDate() || ReadDateText(DateText(), value);
}

void TQXDateEdit::ChooseDate() {
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("dlgChooseDate"));
    dialog.setWindowTitle(fDialogTitle);
    auto* layout = new QVBoxLayout(&dialog);
    auto* calendar = new QCalendarWidget(&dialog);
    calendar->setObjectName(QStringLiteral("calendar"));
    const rtl::TDateTime current = Date();
    calendar->setSelectedDate(current != 0 ? rtl::DateTimeToQDate(current) : rtl::DateTimeToQDate(rtl::Date()));
    layout->addWidget(calendar);
    // The dialog has no OK button: a double click or Enter on a day accepts it, and closing it any
    // other way leaves the field alone.
    connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    if (dialog.exec() == QDialog::Accepted) {
        SetDate(rtl::QDateToDateTime(calendar->selectedDate()));
        // setText does not emit editingFinished, so listeners would miss a day picked here.
        emit editingFinished();
    }
}
