#pragma once
// The number controls the class dialogs share: the shot, performance,
// prize-limit, tenths, age and team-size controls of one class.

#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QRadioButton;
class QWidget;
class QVBoxLayout;

struct TKlassenControls {
    QComboBox* cbSchotenPers = nullptr;
    QComboBox* cbSchotenKorps = nullptr;
    QLineEdit* eSchotenPrest = nullptr;
    QComboBox* cbSchotenKaart = nullptr;
    QLineEdit* ePrijsPers = nullptr;
    QLineEdit* ePrijsKorps = nullptr;
    QLineEdit* ePrijsVB = nullptr;
    QLineEdit* ePrijsKvX = nullptr;
    QCheckBox* cbTiendePers = nullptr;
    QCheckBox* cbTiendeKorps = nullptr;
    QCheckBox* cbTiendeVB = nullptr;
    QCheckBox* cbTiendeKvX = nullptr;
    QLineEdit* eMinLeeftijd = nullptr;
    QLineEdit* eMaxLeeftijd = nullptr;
    QRadioButton* rbJanuari = nullptr;
    QRadioButton* rbSeizoen = nullptr;
    QLineEdit* eMaxShootersKorps = nullptr;

    // Makes the controls in their groups on `parent` and adds them to `layout`;
    // `kaartItems` are the choices of " Per Kaart : ". Number edits take
    // digits and control characters only.
    void Make(QWidget* parent, QVBoxLayout* layout, const QStringList& kaartItems);
    QList<QLineEdit*> NumberEdits() const;
};
