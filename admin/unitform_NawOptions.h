#pragma once
// The shooter editor "Bewerk schutter gegevens": the person data and one
// discipline of a shooter on two pages, with the class lists of the chosen
// discipline, the last score card, the class advice, the entry packages, the
// club lookup and picker, and the checks before the shooter is stored. The
// rules are in unit_ShooterRules.

#include "admin/unit_ShooterRules.h"
#include "core/store/unit_Naw.h"

#include <QDialog>
#include <QMap>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QGridLayout;
class TFormStorage;
class TQXDateEdit;
class TWedstrijd;

// Edits a shooter; Mode 0 edit, 1 new, 2 copy. True when the user saved;
// the record then holds the edited shooter.
bool EditShooter(TNaw& Naw, int Mode, QWidget* parent = nullptr);

class TfrmNawOptions : public QDialog {
    Q_OBJECT
public:
    TfrmNawOptions(TNaw& work, int mode, QWidget* parent = nullptr);
    ~TfrmNawOptions() override;

    // The controls into the working record.
    void ReadControls();
    void FillControls();
    void But_OpslaanClick();
    void CalcEindKaart();
    void CalcAdvice();
    void PakketClick(int number);
    void ChooseClubClick();
    QString DisciplineCode() const;
    TFormStorage* Storage() const { return FormStorage; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* AddEdit(QGridLayout* grid, const char* name, const QString& caption, int maxLength);
    QComboBox* AddCombo(QGridLayout* grid, int row, int col, const char* name, const QString& caption,
                        const QStringList& items);
    QCheckBox* AddCheck(const char* name, const QString& caption);
    QLabel* CaptionFor(QWidget* field, const QString& text);
    void FillClassLists(bool keep);
    void DisciplineChanged();
    void KlPersChanged();
    void KlKorpsChanged();
    void ApplyInputOptions();
    void ApplyParticipationRules();
    void ApplyVBUit();
    void Highlight(QWidget* field);
    void VerCodeExit();
    void UpdateShooterName();
    void SetEnabledWithCaption(QWidget* field, bool enabled);
    int ClassShots(const QString& code, bool korps) const;

    TNaw& fWork;
    int fMode;
    TWedstrijd& fMatch;
    QString fVerCodeOnEnter;
    bool fShown = false;
    QMap<QWidget*, QLabel*> fCaptions;

    QTabWidget* PageControl1 = nullptr;
    QWidget* tsShooterNaw = nullptr;
    QWidget* tsShooterDiscipline = nullptr;
    QLineEdit* ELicentie = nullptr;
    QComboBox* CBDiscipline = nullptr;
    QLineEdit* ENaam = nullptr;
    QLineEdit* EAchterNaam = nullptr;
    QLineEdit* EAdres = nullptr;
    QLineEdit* EPostCode = nullptr;
    QLineEdit* EPlaats = nullptr;
    QLineEdit* ETelNr = nullptr;
    QLineEdit* EBankRekNr = nullptr;
    QComboBox* cbGeslacht = nullptr;
    TQXDateEdit* deGebDatum = nullptr;
    QLineEdit* EVerCode = nullptr;
    QPushButton* btnVerCode = nullptr;
    QLabel* STVerNaam = nullptr;
    QLineEdit* ERegio = nullptr;
    QLineEdit* EDistrict = nullptr;
    QLineEdit* EOpmerking = nullptr;
    QLineEdit* EEmail = nullptr;
    QLineEdit* EINetSite = nullptr;
    QLabel* STDate = nullptr;
    QLabel* stInvDatumNaw = nullptr;

    QComboBox* CBKlPers = nullptr;
    QComboBox* CBSchotPers = nullptr;
    QComboBox* CBVBPers = nullptr;
    QComboBox* CBKlKorps = nullptr;
    QComboBox* CBSchotKorps = nullptr;
    QComboBox* CBKorpsNr = nullptr;
    QComboBox* CBKlVB = nullptr;
    QComboBox* CBSchotVB = nullptr;
    QComboBox* CBVBExtra = nullptr;
    QLabel* lblVBExtraHint = nullptr;
    QLineEdit* EBaanNr = nullptr;
    QLineEdit* ESerieNr = nullptr;
    QLineEdit* ERugNr = nullptr;
    QLineEdit* EStartKaart = nullptr;
    QLabel* STEindKaart = nullptr;
    QCheckBox* CBPersoonlijk = nullptr;
    QCheckBox* CBPrestatie = nullptr;
    QCheckBox* CBRecMed = nullptr;
    QCheckBox* CBKvX = nullptr;
    QCheckBox* cbIntervalPrijs = nullptr;
    QPushButton* SBPakket[4] = {};
    QLabel* lblShooterName = nullptr;
    QLabel* stInvDatum = nullptr;
    TFormStorage* FormStorage = nullptr;
    TNawInputFields fInput;
};
