#pragma once
// A match of N shooters for the benchmarks: a temporary match folder with
// every table, the discipline "LG" with class "A" (teams of at most four),
// and N shooters, each with a 60-shot card and every total recomputed, in
// teams of four of clubs of forty. Filled in one transaction. With more
// classes ("K01", "K02", ...) the shooters take them in turn, and the clubs
// and teams are made within each class.

#include "platform/rtl/ProgramFolder.h"
#include "tests/support/TempRegistry.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unitdm_basis.h"

#include <QDir>
#include <QTemporaryDir>

namespace bench {

inline QString Lic(int i) { return QString::number(i + 1); }

inline QString ClassCode(int c, int classes) {
    return classes == 1 ? QStringLiteral("A") : QStringLiteral("K%1").arg(c + 1, 2, 10, QLatin1Char('0'));
}

inline TPscShots CardOf(int i) {
    TPscShots shots;
    for (int k = 0; k < TPSC::ShotCount; ++k) shots[size_t(k)].SetShot(60 + (i * 7 + k * 13) % 49);
    return shots;
}

class Match {
public:
    explicit Match(int n, int classes = 1) {
        rtl::SetBesideProgramFolderForTests(fDir.filePath(QStringLiteral("program")));
        QDir().mkpath(fDir.filePath(QStringLiteral("program")));
        QDir().mkpath(fDir.filePath(QStringLiteral("match/Data")));
        TdmBasis::CreateGlobalDmBasis();
        dmBasis->SetDataDirectory(fDir.filePath(QStringLiteral("match/Data")));
        dmBasis->CreateMissingTables();
        TWedstrijd& match = TWedstrijd::OpenCurrent(QString());
        TKlassenList* d = match.Klassen().Add();
        d->SetCode(QStringLiteral("LG"));
        d->SetNaam(QStringLiteral("Luchtgeweer"));
        for (int c = 0; c < classes; ++c)
            d->AddKlasse(ClassCode(c, classes), classes == 1 ? QStringLiteral("A") : QStringLiteral("Klasse %1").arg(c + 1), 60, 0, 0)
                ->SetMaxShootersKorps(4);
        CreateGlobalSchutter();
        TTransaction fill(*dmBasis->Database1);
        for (int i = 0; i < n; ++i) {
            PutShooter(i, classes);
            Schutter->StorePscShots(CardOf(i), true);
        }
        fill.Commit();
    }
    ~Match() {
        FreeGlobalSchutter();
        TWedstrijd::FreeCurrent();
        TdmBasis::FreeGlobal(false);
        rtl::SetBesideProgramFolderForTests(QString());
    }
    Match(const Match&) = delete;
    Match& operator=(const Match&) = delete;

    QString File(const QString& name) const { return fDir.filePath(name); }

private:
    static void PutShooter(int i, int classes) {
        const QString klasse = ClassCode(i % classes, classes);
        const int place = i / classes; // within the class
        TNaw& n = Schutter->Naw();
        n.Clear();
        n.SetLicentie(Lic(i));
        n.SetDiscipline(QStringLiteral("LG"));
        n.SetNaam(QStringLiteral("Jan"));
        n.SetAchterNaam(QStringLiteral("Jansen %1").arg(i));
        n.SetVerCode(QString::number(10 + place / 40));
        n.SetKlPers(klasse);
        n.SetKlKorps(klasse);
        n.SetKorpsNr(1 + (place % 40) / 4);
        n.SetKlKvX(klasse);
        n.SetKvX(true);
        n.SetKlVB(klasse);
        n.SetVBPers(2);
        n.SetRecMed(true);
        n.SaveToTable(QString(), QString(), false);
    }

    QTemporaryDir fDir;
    TempRegistry fRegistry;
};

} // namespace bench
