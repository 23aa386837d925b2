#pragma once
// The dialog that asks for the descriptions of a copied match and which data
// the copy takes along. "Kopieer schutter gegevens" takes the year results,
// class data and clubs along; unchecking it leaves the other boxes as they are.

#include "gui/match/unitform_AskForMatchBuildInfo.h"
#include "gui/match/unit_Matches.h"

class QCheckBox;

class TfrmCopyMatchInfo : public TfrmAskForMatchBuildInfo {
    Q_OBJECT
public:
    explicit TfrmCopyMatchInfo(const QString& baseFolder, QWidget* parent = nullptr);

    static bool Execute(const QString& baseFolder, QString& longText, QString& shortText, TCopyChoice& choice,
                        QWidget* parent = nullptr);

    TCopyChoice Choice() const;

private:
    void ShootersClick(bool checked);

    QCheckBox* fShooters;
    QCheckBox* fClubs;
    QCheckBox* fYearResults;
    QCheckBox* fClassData;
};
