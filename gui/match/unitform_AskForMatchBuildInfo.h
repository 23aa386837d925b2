#pragma once
// The dialog that asks for the two descriptions of a new match: the long one
// becomes the match title, the short one the name of the match folder below
// the base folder. OK checks both (see CheckMatchDescriptions) and keeps the
// dialog open with a warning when they cannot be used.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class TfrmAskForMatchBuildInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAskForMatchBuildInfo(const QString& baseFolder, QWidget* parent = nullptr);

    // Runs the dialog; true with both texts when the user confirmed.
    static bool Execute(const QString& baseFolder, QString& longText, QString& shortText, QWidget* parent = nullptr);

    QString LongText() const;
    QString ShortText() const;

protected:
    // Where a derived dialog puts its own controls, between the edits and the buttons.
    QVBoxLayout* ExtraLayout() const { return fExtra; }
    QLabel* Header() const { return fHeader; }

private:
    void OkClick();

    QString fBaseFolder;
    QLabel* fHeader;
    QLineEdit* fLong;
    QLineEdit* fShort;
    QVBoxLayout* fExtra;
    QPushButton* fOk;
    QPushButton* fCancel;
};
