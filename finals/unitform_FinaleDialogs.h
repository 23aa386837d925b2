#pragma once
// The small dialogs of the finals program: the configuration of the final
// ("Finale instellingen"), the shooter search ("Kies een schutter uit de
// lijst") and the information box.

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class TFinaleConfig;
class TKlassen;
class TQXDBGrid;

// What OK takes over from the configuration dialog: class and discipline
// "NB" unless one is chosen (empty code), the direction 2 when none.
void TakeFinaleSettings(TFinaleConfig& config, const QString& title, const QString& discipline,
                        const QString& klasse, bool fullSearch, bool autoSave, int direction);

class TfrmConfigureFinale : public QDialog {
    Q_OBJECT
public:
    TfrmConfigureFinale(TFinaleConfig& config, const TKlassen& klassen, QWidget* parent = nullptr);
    // True when OK was pressed (the configuration then holds the choice).
    static bool Execute(TFinaleConfig& config, const TKlassen& klassen, QWidget* parent = nullptr);

    QLineEdit* edTitle;
    QComboBox* cbDiscipline;
    QComboBox* cbKlasse;
    QCheckBox* cbFullSearch;
    QCheckBox* cbAutoSave;
    QComboBox* cbInvoerRichting;

protected:
    void accept() override;

private:
    void FillKlassen();

    TFinaleConfig& fConfig;
    const TKlassen& fKlassen;
};

class TfrmSearchShooter : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSearchShooter(QWidget* parent = nullptr);
    ~TfrmSearchShooter() override;
    // The candidates of (discipline, class), both empty for all; true with
    // the chosen row's values when a row was double-clicked.
    static bool Execute(const QString& discipline, const QString& klasse, QString& license,
                        QString& chosenDiscipline, QString& chosenKlasse, QWidget* parent = nullptr);

    TQXDBGrid* grdShooters;
    QString License, Discipline, Klasse;
};

class TfrmZQFinaleInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmZQFinaleInfo(QWidget* parent = nullptr);
};
