/*
 * Extends the description dialog with four check boxes and returns their state as a TCopyChoice.
 * The base class still handles the texts, the OK check and closing; this class adds the boxes and
 * the link between shooters and clubs.
 */
#include "gui/match/unitform_CopyMatchInfo.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

TfrmCopyMatchInfo::TfrmCopyMatchInfo(const QString& baseFolder, QWidget* parent)
    : TfrmAskForMatchBuildInfo(baseFolder, parent) {
    setObjectName(QStringLiteral("frmCopyMatchInfo"));
    setWindowTitle(QStringLiteral("Wedstrijd kopieer informatie"));
    Header()->setText(QStringLiteral("Wedstrijd informatie"));

    // The object name goes through QLatin1String, so it must be plain Latin-1 text.
    auto box = [this](const char* name, const QString& caption) {
        auto* check = new QCheckBox(caption, this);
        check->setObjectName(QLatin1String(name));
        ExtraLayout()->addWidget(check);
        return check;
    };
    fShooters = box("cbShooters", QStringLiteral("Kopieer schutter gegevens"));
    fClubs = box("cbClubs", QStringLiteral("Kopieer verenigingen"));
    fYearResults = box("cbYearResults", QStringLiteral("Kopieer jaar resultaten"));
    fClassData = box("cbClassData", QStringLiteral("Kopieer schutter klasse gegevens"));
    // The clicked signal comes from the user only; a setChecked call in code would not run
    // ShootersClick.
    connect(fShooters, &QCheckBox::clicked, this, &TfrmCopyMatchInfo::ShootersClick);
}

void TfrmCopyMatchInfo::ShootersClick(bool checked) {
    // shooters need their clubs: the clubs box cannot be unchecked then
    if (checked) {
        fClubs->setChecked(true);
        fYearResults->setChecked(true);
        fClassData->setChecked(true);
    }
    // Only the clubs box is locked; year results and class data can still be unchecked afterwards.
    fClubs->setEnabled(!checked);
}

TCopyChoice TfrmCopyMatchInfo::Choice() const {
    TCopyChoice choice;
    choice.Shooters = fShooters->isChecked();
    // A disabled box still reports its check mark, so locked clubs are part of the choice.
    choice.Clubs = fClubs->isChecked();
    choice.YearResults = fYearResults->isChecked();
    choice.ClassData = fClassData->isChecked();
    return choice;
}

// On cancel the texts and choice stay untouched.
bool TfrmCopyMatchInfo::Execute(const QString& baseFolder, QString& longText, QString& shortText,
                                TCopyChoice& choice, QWidget* parent) {
    TfrmCopyMatchInfo form(baseFolder, parent);
    if (form.exec() != QDialog::Accepted) return false;
    longText = form.LongText();
    shortText = form.ShortText();
    choice = form.Choice();
    return true;
}
