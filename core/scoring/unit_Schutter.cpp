/*
 * Keeps the stored results of one shooter in step with his entry and his score card. The shooter
 * (fNaw) and card (fPsc) held in memory are the input; the Calculate methods fill the row objects
 * for personal, championship, team member and fixed lane totals, and the Update methods store
 * those rows or delete them when the shooter no longer qualifies. Steps depend on rows stored by
 * earlier ones, so their order matters. Writes run in a transaction, and a question about a full
 * team is put to the user before that transaction starts. Combined disciplines get their rows from
 * three component cards instead of one.
 */
#include "core/scoring/unit_Schutter.h"

#include "platform/rtl/TextWriter.h"
#include "platform/rtl/DateTime.h"
#include "platform/db/DbDatabase.h"
#include "platform/db/DbQuery.h"
#include "platform/db/DbTable.h"
#include "platform/db/DbTypes.h"
#include "platform/interact/Dialogs.h"
#include "platform/rtl/NumberText.h"
#include "platform/interact/WaitCursor.h"
#include "core/scoring/unit_Aantal.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/store/unit_StoreSupport.h"
#include "core/store/unit_Ver.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/store/unitdm_basis.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <optional>

using store::TIndexSwitch;
using store::TPrimaryIndexSwitch;
using store::TTableOpener;

// Null until CreateGlobalSchutter and again after FreeGlobalSchutter. The methods below work on
// their own object and do not use this pointer, which is why UpdateCombinedOf can use a second
// TSchutter beside it.
TSchutter* Schutter = nullptr;

namespace {

const QString kZoekIndex = QStringLiteral("ZoekIndex");

// The loops never go past the data model: 60 shots and 6 series per card.
constexpr int kMaxShots = TPSC::ShotCount;
constexpr int kMaxSeries = 6;

// Turns a negative count into 0, so a loop over it does nothing, and cuts a count above the limit:
// 75 shots become 60.
int Bounded(int count, int max) { return std::clamp(count, 0, max); }

// The longest a batch of the recompute of every total holds the write lock.
constexpr qint64 kBatchMillis = 400;
// The pause after a batch: a program waiting for the lock retries every
// 100 ms at most, and must find it free once in a while; a new batch begun
// at once after the commit would keep it out for the whole recompute.
constexpr unsigned long kBatchPauseMillis = 100;

// The whole-ring value (-10 gives -1, -1 gives 0) and the tenths value.
int Ring(int shot) { return shot / 10; }
// Gives the value in rings, as TAantal::AddShot expects: 104 becomes 10.4 and is counted as a ten.
// An empty shot of -10 becomes -1.0 and is not counted, but -1 becomes -0.1, which truncates to
// zero and is counted as a 0.
double Tenths(int shot) { return shot / 10.0; }

// Sums are kept as whole numbers of counting units (tenths or rings) and
// turned into a row value once: adding tenths as floating values makes the
// result depend on the order of the shots, so two equal scores would no
// longer compare equal in the rankings.
int Units(int shot, bool opTiende) { return opTiende ? shot : Ring(shot); }
// Undoes the scale chosen by Units, so both must get the same opTiende: 1013 units are 101.3 in
// tenths, but 1013 when the units are rings.
double FromUnits(int units, bool opTiende) { return opTiende ? units / 10.0 : double(units); }

bool IsSet(const QString& klasse) { return !TBaseSchutter::IsEmptyKlasse(klasse); }

// Opens the database on first use. Without one it raises EDatabaseError, the kind of error
// RecalculateAllTotals passes on at once instead of noting it for one shooter.
TDatabase& MatchDatabase() {
    if (!dmBasis) throw EDatabaseError(QStringLiteral("Er is geen database geopend."));
    TDatabase& db = *dmBasis->Database1;
    if (!db.Connected()) db.Open();
    return db;
}

// A range on one key for counting and reading its rows, ended on every path;
// the index guard around it restores the index.
class TRangeGuard {
public:
    // Must be declared after the opener and the index switch of the same table. Locals are
    // destroyed in reverse order, so the range ends while the table is still open and on the index
    // the range was set for.
    TRangeGuard(TTable& table, const QVariantList& key) : fTable(table) { fTable.SetKeyRangeForLook(key); }
    ~TRangeGuard() { fTable.EndKeyRangeForLook(); }
    TRangeGuard(const TRangeGuard&) = delete;
    TRangeGuard& operator=(const TRangeGuard&) = delete;

private:
    TTable& fTable;
};

// A team's place on KSC2's primary index: (VerCode, Discipline, Klasse, KorpsNr).
QVariantList TeamKey(const QString& VerCode, const QString& Discipline, const QString& Klasse, int KorpsNr) {
    // The discipline goes through DisciplineKey so that a code as typed finds the rows stored
    // under its key form.
    return {VerCode, TBaseSchutter::DisciplineKey(Discipline), Klasse, KorpsNr};
}

} // namespace

// ================================================================ life

TSchutter::TSchutter()
    : fNaw(std::make_unique<TNaw>()), fJRes(std::make_unique<TJRes>()), fPsc(std::make_unique<TPSC>()),
      fTotPers(std::make_unique<TTotPers>()), fKsc(std::make_unique<TKSC>()),
      fTotKorps(std::make_unique<TTotKorps>()), fNvb(std::make_unique<TNVB>()),
      fTotVB(std::make_unique<TTotVB>()), fTotKvX(std::make_unique<TTotKvX>()),
      fTotIntervalPrijs(std::make_unique<TTotIntervalPrijs>()),
      fCombinedRecompute([](TSchutter& schutter) { schutter.CalculateCombinedTotals(); }) {}

TSchutter::~TSchutter() = default;

// A second call keeps the existing object, so pointers to it stay valid.
void CreateGlobalSchutter() {
    if (!Schutter) Schutter = new TSchutter();
}

void FreeGlobalSchutter() {
    delete Schutter;
    Schutter = nullptr;
}

// ================================================================ match settings

TKlassenItem& TSchutter::KlasseOf(const QString& code) const {
    // The result is a reference into the match settings and must not be kept beyond the match.
    // Without a match this raises EKlassenError. Code that may meet a shooter without a class,
    // such as UpdateTotPers, CheckTeam and the OpTiende questions, tests IsSet before coming here.
    TWedstrijd* match = TWedstrijd::Current();
    if (!match) throw EKlassenError(QStringLiteral("Klasse '") + code + QStringLiteral("' niet gevonden!"));
    return *match->Klassen().DisciplineByCode(fNaw->Discipline())->KlasseByCode(code);
}

bool TSchutter::EenKlasse() const {
    TWedstrijd* match = TWedstrijd::Current();
    return match && match->KvX().EenKlasse();
}

// Without a match the names come out in form 2 of NameToUse, the last name, a comma and the first
// name.
int TSchutter::OutputNameType() const {
    TWedstrijd* match = TWedstrijd::Current();
    return match ? match->DB().OutputNameType() : 2;
}

int TSchutter::CurrentYear() const {
    int year = 0, month = 0, day = 0;
    rtl::DecodeDate(rtl::Now(), year, month, day);
    return year;
}

// ================================================================ shots

void TSchutter::StorePscShots(const TPscShots& Shots, bool Recalculate, bool DeriveCombined) {
    // The shooter must be loaded in fNaw: his key, names and class are copied from there onto the
    // new card. The card in fPsc is replaced and stays in memory, because the recompute steps read
    // it from there.
    TNaw& n = *fNaw;
    TPSC& p = *fPsc;
    p.Clear();
    for (int k = 1; k <= TPSC::ShotCount; ++k) p.Shot(k).Assign(Shots[size_t(k - 1)]);
    p.SetKlasse(n.KlPers());
    p.SetNaam(NameToUse(OutputNameType()));
    p.SetVerNaam(n.VerNaam());
    p.SetVerCode(n.VerCode());
    // The card serves the personal and the team competition at once, so it takes the larger count:
    // 40 personal and 60 team shots give a card of 60. CalculateTotKvX and UpdateNvbFromPsc later
    // use this count as their limit.
    p.SetSchoten(std::max(n.SchotPers(), n.SchotKorps()));
    p.SetopTiende(GetOpTiende());
    p.SetLicentie(n.Licentie());
    p.SetDiscipline(n.Discipline());

    // Shared by both branches below. The card is saved first and the totals follow in the same
    // transaction, so an error in a step keeps the card from being committed without its totals.
    auto store = [&](bool teamRowAllowed) {
        const auto keep = Recalculate ? KeepRecomputeTablesOpen() : nullptr;
        {
            TTableOpener open(*p.Table());
            p.SaveToTable(n.Licentie(), n.Discipline());
        }
        if (Recalculate) {
            // The empty old key says that the shooter kept his licence, discipline and team, so
            // there are no rows to move from another key.
            CalculateSteps(QString(), QString(), 0, QString(), QString(), teamRowAllowed);
            if (DeriveCombined) UpdateCombinedOf(n.Licentie(), n.Discipline());
        }
    };
    // A recompute may put the shooter in a full team, so it goes through InTeamTransaction, which
    // can ask first. A store without recompute writes the card alone and leaves the existing
    // totals as they are.
    if (Recalculate) {
        InTeamTransaction(store);
    } else {
        TSQLWaitCursor wait;
        TTransaction transaction(MatchDatabase());
        store(true);
        transaction.Commit();
    }
}

bool TSchutter::GetPscShots(TPscShots& Shots) { return GetPscShots(Shots, fNaw->Licentie(), fNaw->Discipline()); }

// Besides filling Shots this replaces the card in fPsc. When no card is found Shots keeps what it
// held, so the caller must look at the result.
bool TSchutter::GetPscShots(TPscShots& Shots, const QString& Licentie, const QString& Discipline) {
    TBaseSchutter::RequireLicentie(Licentie);
    if (!LoadPsc(Licentie, Discipline)) return false;
    for (int k = 1; k <= TPSC::ShotCount; ++k) Shots[size_t(k - 1)].Assign(fPsc->Shot(k));
    return true;
}

// The card is cleared before the search. After a false result fPsc therefore holds no shots of an
// earlier shooter that a following recompute could store under the wrong name.
bool TSchutter::LoadPsc(const QString& Licentie, const QString& Discipline) {
    TPSC& p = *fPsc;
    p.Clear();
    TTableOpener open(*p.Table());
    if (!p.Find(Licentie, Discipline)) return false;
    p.LoadFromTable();
    return true;
}

// False means that this shooter has no card with that number; Shots is then left untouched.
bool TSchutter::GetNvbShots(TNvbShots& Shots, int Nummer) {
    TNVB& v = *fNvb;
    TTableOpener open(*v.Table());
    // Find switches to ZoekIndex and back, found or not
    if (!v.Find(fNaw->Licentie(), fNaw->Discipline(), Nummer)) return false;
    v.LoadFromTable();
    for (int k = 1; k <= TNVB::ShotCount; ++k) Shots[size_t(k - 1)].Assign(v.Shot(k));
    return true;
}

void TSchutter::StoreNvbCard(const TNvbShots& Shots, int Nummer, bool NewNumber) {
    TNaw& n = *fNaw;
    TNVB& v = *fNvb;
    // Without a match the card counts as one of 10 shots. This number is also the divisor of the
    // average.
    const int vbSchoten = TWedstrijd::Current() ? TWedstrijd::Current()->VB().VBSchoten() : 10;
    const bool opTiende = IsSet(n.KlVB()) && KlasseOf(n.KlVB()).OpTiendeVB();

    v.Clear();
    v.SetLicentie(n.Licentie());
    v.SetDiscipline(n.Discipline());
    // Both sums are built in one pass and the class decides which one counts: shots of 104 and 97
    // give 20.1 in tenths, but 10 + 9 = 19 in rings. Empty shots are copied to the card and left
    // out of both sums.
    int sumTenths = 0;
    int sumRings = 0;
    for (int k = 1; k <= TNVB::ShotCount; ++k) {
        const TShotItem& s = Shots[size_t(k - 1)];
        v.Shot(k).Assign(s);
        if (s.Shot() < 0) continue;
        sumTenths += s.Shot();
        sumRings += Ring(s.Shot());
    }
    const double total = opTiende ? sumTenths / 10.0 : double(sumRings);
    v.SetTotaal(total);
    v.SetopTiende(opTiende);
    // Divides by the shots a card should have, not by those present: 8 shots with a total of 76 on
    // a card of 10 give 7.6, so an unfinished card does not rank above a full one on its average.
    v.SetGemiddeld(vbSchoten > 0 ? total / vbSchoten : 0.0);
    // Marks the card as entered by hand. CutNvbCards stores its own cards with false, which lets a
    // recut replace those and leave this one alone.
    v.SetExtra(true);
    v.SetSchoten(vbSchoten);

    TSQLWaitCursor wait;
    TTransaction transaction(MatchDatabase());
    {
        TTableOpener open(*v.Table());
        // A new number is taken inside the transaction and just before the save, so the number and
        // the row that uses it belong to one unit of work.
        v.SetNummer(quint16(NewNumber ? v.NextNummer(n.Licentie(), n.Discipline()) : Nummer));
        v.SaveToTable(QString(), QString());
    }
    // Comes after the save because UpdateTotVB collects the best cards from the table, not from
    // the card in memory.
    UpdateTotVB(QString(), QString());
    transaction.Commit();
}

bool TSchutter::DeleteNvbCard(int Nummer) {
    TNaw& n = *fNaw;
    TSQLWaitCursor wait;
    TTransaction transaction(MatchDatabase());
    bool deleted = false;
    {
        TTableOpener open(*fNvb->Table());
        deleted = fNvb->Delete(n.Licentie(), n.Discipline(), Nummer);
    }
    // Run after the delete, also when no card was found. If that was the last card, HasNvbCards
    // becomes false and the total row is removed.
    UpdateTotVB(QString(), QString());
    transaction.Commit();
    return deleted;
}

void TSchutter::Clear() {
    fNaw->Clear();
    fJRes->Clear();
    fPsc->Clear();
    fTotPers->Clear();
    fKsc->Clear();
    fTotKorps->Clear();
    fNvb->Clear();
    for (int k = 1; k <= TNVB::ShotCount; ++k) fNvb->Shot(k) = TShotItem();
    fTotVB->Clear();
    fTotKvX->Clear();
}

// ================================================================ recompute

void TSchutter::CalculateAllTotals(const QString& OldLicentie, const QString& OldDiscipline, int OldKorpsNr,
                                   const QString& OldKlKorps, const QString& OldVerCode) {
    // Works on the shooter and the card that are in memory; neither is read here, so the caller
    // must have loaded both. The old values tell the steps where rows may still stand under an
    // earlier key or team.
    InTeamTransaction([&](bool teamRowAllowed) {
        const auto keep = KeepRecomputeTablesOpen();
        CalculateSteps(OldLicentie, OldDiscipline, OldKorpsNr, OldKlKorps, OldVerCode, teamRowAllowed);
    });
}

void TSchutter::InTeamTransaction(const std::function<void(bool)>& body, const QString& OldLicentie,
                                  const QString& OldDiscipline) {
    TDatabase& db = MatchDatabase();
    // Each round counts the team, asks if needed, takes the lock and counts again. When the second
    // count gives another answer, the round ends without a commit: the transaction and the wait
    // cursor go out of scope, and the question is put again with neither of them active. The
    // second count is made only if this transaction is the owning one; inside an outer transaction
    // the first answer stands.
    for (;;) {
        // the question comes before the transaction: no box while the match is locked
        const TTeamCheck before = CheckTeam(OldLicentie, OldDiscipline);
        const bool allowed = !before.Needed || AskFullTeam(before);
        TSQLWaitCursor wait;
        TTransaction transaction(db);
        // Another program may have stored a member between the count and the
        // lock; a changed answer is asked again (nothing is written yet).
        if (transaction.Owns() && TeamCheckChanged(before, CheckTeam(OldLicentie, OldDiscipline))) continue;
        // The body is told the answer instead of being skipped on a No: the card and the other
        // totals are still stored, only the team row is withheld.
        body(allowed);
        transaction.Commit();
        return;
    }
}

// The order is part of the result. UpdateTotKorps adds up team member rows, so UpdateKsc must have
// stored or removed this shooter's row. UpdateJRes reloads the personal totals that UpdateTotPers
// wrote, and UpdateTotVB picks from the cards that UpdateNvbFromPsc has just cut.
void TSchutter::CalculateSteps(const QString& OldLicentie, const QString& OldDiscipline, int OldKorpsNr,
                               const QString& OldKlKorps, const QString& OldVerCode, bool TeamRowAllowed) {
    if (fNaw->Persoonlijk()) UpdateTotPers(OldLicentie, OldDiscipline);
    if (fNaw->KvX()) UpdateTotKvX(OldLicentie, OldDiscipline);
    UpdateKsc(OldLicentie, OldDiscipline, TeamRowAllowed);
    UpdateNvbFromPsc(OldLicentie, OldDiscipline);
    UpdateTotKorps(OldVerCode, OldDiscipline, OldKorpsNr, OldKlKorps);
    UpdateJRes(OldLicentie, OldDiscipline);
    UpdateTotVB(OldLicentie, OldDiscipline);
}

// Every table the steps of one recompute read or write, open for its whole
// run instead of being opened and closed by each step.
std::unique_ptr<store::TTablesKeptOpen> TSchutter::KeepRecomputeTablesOpen() {
    // The tables stay open for as long as the caller holds the returned object, so it has to be
    // kept in a local variable for the whole run.
    return std::make_unique<store::TTablesKeptOpen>(std::initializer_list<TTable*>{
        fPsc->Table(), fTotPers->Table(), fTotKvX->Table(), fKsc->Table(), fNvb->Table(),
        fTotKorps->Table(), fJRes->Table(), fTotVB->Table()});
}

void TSchutter::ApplyShooterChange(const QString& OldLicentie, const QString& OldDiscipline, int OldKorpsNr,
                                   const QString& OldKlKorps, const QString& OldVerCode) {
    // Without an old key there is nothing to move, and the call does nothing at all, not even a
    // recompute.
    if (!TBaseSchutter::OldKeyGiven(OldLicentie, OldDiscipline)) return;
    // the card at the old key, read before the question and the transaction
    LoadPsc(OldLicentie, OldDiscipline);
    // The old key is handed on for the team check too. A shooter who only got a new licence is
    // then recognised by his old row, and no question about a full team is asked for him.
    InTeamTransaction(
        [&](bool teamRowAllowed) {
            ApplyShooterChangeSteps(OldLicentie, OldDiscipline, OldKorpsNr, OldKlKorps, OldVerCode, teamRowAllowed);
        },
        OldLicentie, OldDiscipline);
}

void TSchutter::ApplyShooterChangeSteps(const QString& OldLicentie, const QString& OldDiscipline, int OldKorpsNr,
                                        const QString& OldKlKorps, const QString& OldVerCode, bool teamRowAllowed) {
    const auto keep = KeepRecomputeTablesOpen();
    TNaw& n = *fNaw;
    TPSC& p = *fPsc;
    // An empty card is not written, since that would create a card for a shooter who has none. A
    // filled one is relabelled with the new key and names and saved from the old key, so that it
    // moves instead of being doubled.
    if (!p.NoData()) {
        p.SetLicentie(n.Licentie());
        p.SetDiscipline(n.Discipline());
        p.SetVerCode(n.VerCode());
        p.SetVerNaam(n.VerNaam());
        p.SetNaam(NameToUse(OutputNameType()));
        TTableOpener open(*p.Table());
        p.SaveToTable(OldLicentie, OldDiscipline);
    }
    // Called without the Persoonlijk and KvX tests that CalculateSteps makes: if the change took
    // the shooter out of one of these competitions, the methods must run to delete his row.
    UpdateTotPers(OldLicentie, OldDiscipline);
    UpdateTotKvX(OldLicentie, OldDiscipline);
    UpdateKsc(OldLicentie, OldDiscipline, teamRowAllowed);
    // Must come before the cut cards are made again, because it empties the new key of all cards,
    // cut ones included.
    MoveExtraNvbCards(OldLicentie, OldDiscipline);
    UpdateNvbFromPsc(OldLicentie, OldDiscipline);
    // Gets the old club, class and team number, so the team he left is added up again without him
    // as well as the team he joined.
    UpdateTotKorps(OldVerCode, OldDiscipline, OldKorpsNr, OldKlKorps);
    UpdateJRes(OldLicentie, OldDiscipline);
    UpdateTotVB(OldLicentie, OldDiscipline);
}

void TSchutter::DeleteResults(const QString& Licentie, const QString& Discipline, bool DeleteShooter) {
    TNaw& n = *fNaw;
    // If the shooter cannot be loaded, an entry with just the key is used. The rows stored under
    // that key can then still be deleted, although no club or team is known.
    if (!n.Load(Licentie, Discipline)) {
        n.Clear();
        n.SetLicentie(Licentie);
        n.SetDiscipline(Discipline);
    }
    const QString lic = n.Licentie();
    const QString disc = n.Discipline();
    const QString verCode = n.VerCode();
    const QString klKorps = n.KlKorps();
    const int korpsNr = n.KorpsNr();

    TSQLWaitCursor wait;
    TTransaction transaction(MatchDatabase());
    fPsc->Delete(lic, disc);
    // The card in memory is emptied with the stored one, because UpdateJRes further down takes the
    // name and the shots from it.
    fPsc->Clear();
    fNvb->DeleteAll(lic, disc);
    fKsc->Delete(lic, disc);
    fTotPers->Delete(lic, disc);
    fTotKvX->Delete(lic, disc);
    fTotVB->Delete(lic, disc);
    // The own team is passed as the old team. It is added up again now that his member row is
    // gone, and UpdateTeams stops after that since old and current team are the same. The team
    // loses its row if too few members remain.
    UpdateTotKorps(verCode, disc, korpsNr, klKorps);
    if (DeleteShooter) {
        n.Delete(lic, disc);
        fJRes->Delete(lic, disc);
    } else {
        // The row with the year results survives when the shooter stays; it is refreshed instead
        // of deleted.
        UpdateJRes(QString(), QString());
    }
    transaction.Commit();
}

void TSchutter::ClearTotals() {
    TTransaction transaction(MatchDatabase());
    fTotPers->CreateTable();
    fTotKvX->CreateTable();
    fTotKorps->CreateTable();
    fTotVB->CreateTable();
    transaction.Commit();
}

void TSchutter::ClearScores() {
    TTransaction transaction(MatchDatabase());
    fPsc->CreateTable();
    fKsc->CreateTable();
    fNvb->CreateTable();
    transaction.Commit();
}

void TSchutter::ClearAllScores() {
    // Both calls open a transaction of their own; this one around them makes totals and scores one
    // unit. The year results are in neither group and stay.
    TTransaction transaction(MatchDatabase());
    ClearTotals();
    ClearScores();
    transaction.Commit();
}

void TSchutter::RecalculateAllTotals() {
    TWedstrijd* match = TWedstrijd::Current();
    if (!match) return;
    TDatabase& db = MatchDatabase();
    // a snapshot of the shooter list: the recompute changes tables behind it
    TQuery list;
    list.SetDatabase(&db);
    list.SetSQL(QStringList{QStringLiteral("SELECT \"LicNr\", \"Discipline\" FROM \"SDisciplines\""),
                            QStringLiteral("ORDER BY \"LicNr\", \"Discipline\"")});
    list.Open();

    // Shooters are recomputed in batches that hold the write lock only
    // briefly, so the other programs on the match keep storing meanwhile.
    TSQLWaitCursor wait;
    std::optional<TTransaction> batch;
    QElapsedTimer batchTime;
    // Does nothing without an open batch, so it can be called before a question and again at the
    // end.
    auto commitBatch = [&batch] {
        if (!batch) return;
        batch->Commit();
        batch.reset();
    };
    // The clock starts with the lock and not with the loop, so time spent waiting for an answer
    // does not shorten the next batch.
    auto beginBatch = [&] {
        if (batch) return;
        batch.emplace(db);
        batchTime.start();
    };
    QStringList skipped;
    const auto keep = KeepRecomputeTablesOpen();
    for (list.First(); !list.Eof(); list.Next()) {
        const QString lic = TBaseSchutter::FromKeyForm(list.FieldByName(QStringLiteral("LicNr")).AsString());
        const QString disc = list.FieldByName(QStringLiteral("Discipline")).AsString();
        const int index = match->Klassen().IndexOfCode(disc);
        // A discipline the match no longer knows has no classes to compute with, so the shooter's
        // rows stay as they are and he is not reported.
        if (index < 0) continue;
        const bool combined = match->Klassen().GetDiscipline(index)->DrieHoudingen();
        try {
            // Normally runs once. It repeats when the team count made before taking the lock no
            // longer holds after it; the batch then stays open, so the next count is made under
            // the lock.
            for (;;) {
                // Remembers whether the lock was already held while counting. If so, nobody else
                // could change the team in between and the second count is skipped, unless a
                // question was asked, because the batch is committed for that.
                const bool checkedInBatch = batch.has_value();
                // The list was read before the work began, so a shooter may have been removed
                // since; he is passed over.
                if (!fNaw->Load(lic, disc)) break;
                TTeamCheck before;
                // A combined discipline has no card of its own to load and asks no question about
                // a full team; its shots come from the component cards in CalculateCombinedTotals.
                if (!combined) {
                    LoadPsc(lic, disc);
                    before = CheckTeam();
                }
                bool allowed = true;
                if (before.Needed) {
                    commitBatch();   // no box while the batch holds the lock
                    allowed = AskFullTeam(before);
                }
                beginBatch();
                // counted outside the batch: a change made meanwhile is asked again
                if ((!checkedInBatch || before.Needed) && !combined && TeamCheckChanged(before, CheckTeam()))
                    continue;
                // one shooter that fails is undone alone; the others go on
                TSavepoint mark(db);
                if (combined) {
                    if (fCombinedRecompute) fCombinedRecompute(*this);
                } else {
                    CalculateSteps(QString(), QString(), 0, QString(), QString(), allowed);
                }
                // Reached when all steps went well. An exception leaves the block before this
                // line, so the savepoint ends unreleased and the batch goes on with the next
                // shooter.
                mark.Release();
                break;
            }
        } catch (const EDatabaseError&) {
            throw;   // the match itself fails: no use going on
        } catch (const Exception& e) {
            // Collected for one message at the end, so that a run over many shooters does not stop
            // for each problem.
            skipped << QStringLiteral(" - ") + lic + QLatin1Char(' ') + disc + QStringLiteral(": ") + e.Message();
        }
        if (batch && batchTime.elapsed() >= kBatchMillis) {
            commitBatch();
            QThread::msleep(kBatchPauseMillis);
        }
    }
    // The last batch usually ends before its time is up. It is committed here, before the message
    // box, so that no lock is held while the user reads.
    commitBatch();
    list.Close();
    if (!skipped.isEmpty())
        MessageDlg(QStringLiteral("Waarschuwing !"),
                   QStringLiteral("De totalen van deze schutters zijn niet herberekend:") + kCrLf + skipped.join(kCrLf),
                   MsgIcon::Warning);
}

// ------------------------------------------------------------ personal

void TSchutter::UpdateTotPers(const QString& OldLicentie, const QString& OldDiscipline) {
    TNaw& n = *fNaw;
    TTotPers& t = *fTotPers;
    // A personal row needs a class, a card with shots and entry in the personal competition. If
    // one is missing the row is deleted, under the old key too, so a shooter who dropped out does
    // not stay in the ranking.
    if (IsSet(n.KlPers()) && !fPsc->NoData() && n.Persoonlijk()) {
        CalculateTotPers();
        TTableOpener open(*t.Table());
        t.SaveToTable(OldLicentie, OldDiscipline);
    } else {
        if (TBaseSchutter::OldKeyGiven(OldLicentie, OldDiscipline)) t.Delete(OldLicentie, OldDiscipline);
        t.Delete(n.Licentie(), n.Discipline());
    }
}

// Fills the row objects in memory without storing them. CalculateTotVB still reads the lane cards
// from their table, so these must have been saved before.
void TSchutter::CalculateFormTotals() {
    CalculateTotPers();
    CalculateTotKvX();
    CalculateTotVB();
    CalculateKsc();
}

void TSchutter::CalculateTotPers() {
    TNaw& n = *fNaw;
    TTotPers& t = *fTotPers;
    t.Clear();
    t.SetLicentie(n.Licentie());
    t.SetDiscipline(n.Discipline());
    t.SetKlasse(n.KlPers());
    const bool opTiende = KlasseOf(n.KlPers()).OpTiendePers();
    t.SetopTiende(opTiende);
    // Marks every series as not shot; the loop below fills in the complete ones.
    for (int s = 1; s <= kMaxSeries; ++s) t.SetSerie(s, -1);

    // A match of 24 shots is divided into four series of 6; any other count into series of 10.
    const int length = n.SchotPers() == 24 ? 6 : 10;
    const int shots = Bounded(n.SchotPers(), kMaxShots);
    TAantal counter;
    int serie = 0;
    int total = 0;
    int counted = 0;
    for (int k = 1; k <= shots; ++k) {
        const int shot = fPsc->Shot(k).Shot();
        // Empty shots count neither in the sums nor in the average, unlike in CalculateKsc, where
        // they take part with their own value.
        if (shot >= 0) {
            serie += Units(shot, opTiende);
            total += Units(shot, opTiende);
            ++counted;
        }
        // A series is written when its last shot has passed. Shots after the last full series go
        // into the total only: with 25 shots, two series are stored and the last 5 shots appear in
        // neither.
        if (k % length == 0) {
            if (k / length <= kMaxSeries) t.SetSerie(k / length, FromUnits(serie, opTiende));
            serie = 0;
        }
        counter.AddShot(Tenths(shot));
    }
    const double totaal = FromUnits(total, opTiende);
    t.SetTotaal(totaal);
    // Divides by the shots actually there: 95 after 10 of 40 shots gives 9.5, so the average can
    // be compared during the match.
    t.SetGemiddeld(counted > 0 ? totaal / counted : 0.0);
    t.SetAantal(counter.GetAantalString());
    t.SetNaam(NameToUse(OutputNameType()));
    t.SetVerCode(n.VerCode());
    t.SetVerNaam(n.VerNaam());
}

// ------------------------------------------------------------ championship

void TSchutter::UpdateTotKvX(const QString& OldLicentie, const QString& OldDiscipline) {
    TNaw& n = *fNaw;
    TTotKvX& t = *fTotKvX;
    // The same three kinds of condition as for the personal row: entered, with a class, and a card
    // with shots. Otherwise the row is removed under both keys.
    if (n.KvX() && IsSet(n.KlKvX()) && !fPsc->NoData()) {
        CalculateTotKvX();
        TTableOpener open(*t.Table());
        t.SaveToTable(OldLicentie, OldDiscipline);
    } else {
        if (TBaseSchutter::OldKeyGiven(OldLicentie, OldDiscipline)) t.Delete(OldLicentie, OldDiscipline);
        t.Delete(n.Licentie(), n.Discipline());
    }
}

void TSchutter::CalculateTotKvX() {
    TNaw& n = *fNaw;
    TTotKvX& t = *fTotKvX;
    TWedstrijd* match = TWedstrijd::Current();
    t.Clear();
    t.SetLicentie(n.Licentie());
    t.SetDiscipline(n.Discipline());
    t.SetKlasse(n.KlKvX());
    // one class for everybody: whole rings, and no class to look up
    const bool opTiende = EenKlasse() ? false : KlasseOf(n.KlKvX()).OpTiendeKvX();
    t.SetopTiende(opTiende);

    TAantal counter;
    int sum1 = 0;
    int sum2 = 0;
    // Limited by the shot count of the card and not by the personal count, since the selections
    // are given as shot numbers on the card.
    const int shots = Bounded(fPsc->Schoten(), kMaxShots);
    for (int b = 1; b <= shots; ++b) {
        const int shot = fPsc->Shot(b).Shot();
        // The two selections are tested apart. A shot in both is added to both sums and counted
        // twice, and an empty shot takes part with its negative value.
        if (match && match->KvX().Optelling1(b)) {
            sum1 += Units(shot, opTiende);
            counter.AddShot(Tenths(shot));
        }
        if (match && match->KvX().Optelling2(b)) {
            sum2 += Units(shot, opTiende);
            counter.AddShot(Tenths(shot));
        }
    }
    // The better selection becomes the main total and the other the second one, whatever their
    // order: sums of 285 and 290 are stored as 290 and 285. The counts cover both selections
    // together.
    t.SetTotaal(FromUnits(sum2 > sum1 ? sum2 : sum1, opTiende));
    t.SetTotaal2(FromUnits(sum2 > sum1 ? sum1 : sum2, opTiende));
    t.SetAantal(counter.GetAantalString());
    t.SetNaam(NameToUse(OutputNameType()));
    t.SetVerCode(n.VerCode());
    t.SetVerNaam(n.VerNaam());
}

// ------------------------------------------------------------ team member

void TSchutter::OnTeamRows(const std::function<void(TTable&)>& work) {
    // Runs the given work on the member rows of the current shooter's team. The range and the
    // index last just as long as the call, so the work must take what it needs from the rows and
    // not keep them for later.
    TNaw& n = *fNaw;
    TTable& t = *fKsc->Table();
    TTableOpener open(t);
    TPrimaryIndexSwitch index(t);
    TRangeGuard range(t, TeamKey(n.VerCode(), n.Discipline(), n.KlKorps(), n.KorpsNr()));
    work(t);
}

int TSchutter::TeamCards() {
    int cards = 0;
    OnTeamRows([&cards](TTable& t) { cards = t.RecordCount(); });
    return cards;
}

TSchutter::TTeamCheck TSchutter::CheckTeam(const QString& OldLicentie, const QString& OldDiscipline) {
    TNaw& n = *fNaw;
    TTeamCheck check;
    // The same conditions make UpdateKsc delete the member row. Nobody is being added then, so
    // there is nothing to ask and the check is returned as made.
    if (!IsSet(n.KlKorps()) || n.KorpsNr() <= 0 || fPsc->NoData()) return check;
    const int max = KlasseOf(n.KlKorps()).MaxShootersKorps();
    OnTeamRows([&](TTable& t) {
        check.Count = t.RecordCount();
        // While there is room left no text is built; the count is returned all the same.
        if (check.Count < max) return;

        QString text = QStringLiteral("Er zijn al ") + QString::number(check.Count) +
                       QStringLiteral(" schutters ingevoerd") + kCrLf +
                       QStringLiteral("Deze toch aan het korps toevoegen ?") + kCrLf + kCrLf +
                       QStringLiteral("Schutters reeds ingevoerd :") + kCrLf;
        const QString ownLic = TBaseSchutter::KeyForm(n.Licentie());
        // The row he had when his editor opened is his own too: under a new
        // licence he is still the member whose row it is, not a newcomer.
        const bool oldKey = TBaseSchutter::OldKeyGiven(OldLicentie, OldDiscipline);
        const QString oldLic = oldKey ? TBaseSchutter::KeyForm(OldLicentie) : QString();
        const QString oldDisc = oldKey ? TBaseSchutter::DisciplineKey(OldDiscipline) : QString();
        bool member = false;
        // from the last row to the first, read in one go
        t.VisitLastRows(check.Count + 1, [&] {
            const QString lic = t.FieldByName(QStringLiteral("LicNr")).AsString();
            const QString disc = t.FieldByName(QStringLiteral("Discipline")).AsString();
            text += QStringLiteral(" -") + lic.trimmed() + QStringLiteral(" ") +
                    t.FieldByName(QStringLiteral("Naam")).AsString() + kCrLf;
            // Both sides are compared in key form, so that a difference in how the licence is
            // written does not turn a member into a newcomer. With a limit of 5 and five rows, the
            // question is asked for a sixth shooter but not for one of the five.
            const QString key = TBaseSchutter::KeyForm(lic);
            if ((key == ownLic && disc == n.Discipline()) || (oldKey && key == oldLic && disc == oldDisc))
                member = true;
        });
        // A shooter whose row is in the team already is not being added, also
        // when the team is over full (a member accepted earlier): his row is
        // only recomputed.
        check.Needed = !member;
        check.Text = text;
    });
    return check;
}

// No is the default button, and closing the box without Yes counts as a No too, so a full team
// does not grow by accident.
bool TSchutter::AskFullTeam(const TTeamCheck& check) {
    return MessageDlg(QStringLiteral("Waarschuwing !"), check.Text, MsgIcon::Warning, mbYesNo, mbNo) == ModalResult::Yes;
}

// A different count matters only if a question is needed. Going from 3 to 4 members below the
// limit changes nothing, but going from 5 to 6 in a full team does, as the text the user agreed to
// listed five names.
bool TSchutter::TeamCheckChanged(const TTeamCheck& before, const TTeamCheck& now) {
    return before.Needed != now.Needed || (now.Needed && now.Count != before.Count);
}

void TSchutter::UpdateKsc(const QString& OldLicentie, const QString& OldDiscipline, bool TeamRowAllowed) {
    TNaw& n = *fNaw;
    TKSC& k = *fKsc;
    // Without a team, a team class or any shots he is no team member; the row goes away under the
    // old and the current key, so StoreTeam will not count him.
    if (!IsSet(n.KlKorps()) || n.KorpsNr() <= 0 || fPsc->NoData()) {
        if (TBaseSchutter::OldKeyGiven(OldLicentie, OldDiscipline)) k.Delete(OldLicentie, OldDiscipline);
        k.Delete(n.Licentie(), n.Discipline());
        return;
    }
    if (!TeamRowAllowed) {
        // Left out of the team he asked to join: a row that still puts him
        // in his previous team would keep counting him there.
        if (TBaseSchutter::OldKeyGiven(OldLicentie, OldDiscipline)) k.Delete(OldLicentie, OldDiscipline);
        k.Delete(n.Licentie(), n.Discipline());
        return;
    }
    CalculateKsc();
    TTableOpener open(*k.Table());
    // Saves from the old key, so that an earlier row is replaced and the shooter is not counted
    // twice.
    k.SaveToTable(OldLicentie, OldDiscipline);
}

void TSchutter::CalculateKsc() {
    TNaw& n = *fNaw;
    TKSC& k = *fKsc;
    k.Clear();
    k.SetLicentie(n.Licentie());
    k.SetDiscipline(n.Discipline());
    k.SetKlasse(n.KlKorps());
    k.SetKorpsNr(n.KorpsNr());
    const bool opTiende = KlasseOf(n.KlKorps()).OpTiendeKorps();
    k.SetopTiende(opTiende);
    // The counters are raised one by one in the loop, so they must start at 0 here.
    for (int a = 0; a <= 10; ++a) k.SetAantal(a, 0);
    for (int s = 1; s <= kMaxSeries; ++s) k.SetSerie(s, -1);

    const int length = n.SchotKorps() == 24 ? 6 : 10;
    const int shots = Bounded(n.SchotKorps(), kMaxShots);
    int serie = 0;
    int total = 0;
    for (int i = 1; i <= shots; ++i) {
        // every shot counts here, an empty one with its own value
        const int shot = fPsc->Shot(i).Shot();
        serie += Units(shot, opTiende);
        total += Units(shot, opTiende);
        if (i % length == 0) {
            if (i / length <= kMaxSeries) k.SetSerie(i / length, FromUnits(serie, opTiende));
            serie = 0;
        }
        // Only values from 0 to 10 have a counter: an empty shot of -10 gives ring -1 and is left
        // out, while one of -1 gives ring 0 and is counted as a zero.
        const int ring = Ring(shot);
        if (ring >= 0 && ring <= 10) k.SetAantal(ring, k.Aantal(ring) + 1);
    }
    const double totaal = FromUnits(total, opTiende);
    k.SetTotaal(totaal);
    // Divides by the number of shots the team match asks for, so a card that is not full yet has a
    // lower average. This value also decides the order in which StoreTeam picks its members.
    k.SetGemiddeld(n.SchotKorps() > 0 ? totaal / n.SchotKorps() : 0.0);
    k.SetNaam(NameToUse(OutputNameType()));
    k.SetVerCode(n.VerCode());
    k.SetSchoten(n.SchotKorps());
}

// ------------------------------------------------------------ teams

void TSchutter::UpdateTotKorps(const QString& OldVerCode, const QString& OldDiscipline, int OldKorpsNr,
                               const QString& OldKlKorps) {
    UpdateTeams(OldVerCode, OldDiscipline, OldKorpsNr, OldKlKorps, !fPsc->NoData());
}

void TSchutter::UpdateTeams(const QString& OldVerCode, const QString& OldDiscipline, int OldKorpsNr,
                            const QString& OldKlKorps, bool HasData) {
    TNaw& n = *fNaw;
    // One filled old value is enough to treat this as a change from another team.
    const bool oldGiven = !OldVerCode.isEmpty() || !OldDiscipline.isEmpty() || !OldKlKorps.isEmpty() || OldKorpsNr > 0;
    if (oldGiven) {
        QString verNaam;
        TVer ver;
        QString naamPlaats, district, regio;
        // The name belongs to the old club, so it cannot come from the shooter's entry, which
        // holds the new one. It stays empty if the club is not found.
        if (!OldVerCode.isEmpty() && ver.Lookup(OldVerCode, naamPlaats, district, regio)) verNaam = ver.VerNaam();
        StoreTeam(OldVerCode, OldDiscipline, OldKlKorps, OldKorpsNr, verNaam);
    }
    // When old and current team are equal the block above has already added it up, and doing it
    // again would give the same row.
    const bool sameTeam = OldVerCode == n.VerCode() &&
                          TBaseSchutter::DisciplineKey(OldDiscipline) == n.Discipline() &&
                          OldKlKorps == n.KlKorps() && OldKorpsNr == n.KorpsNr();
    if (sameTeam) return;
    // A shooter without a card still has a team: it is computed from the
    // rows of the members that have one (his own row is gone already), so
    // it keeps its row while three of them remain.
    static_cast<void>(HasData);
    if (IsSet(n.KlKorps()) && n.KorpsNr() > 0) {
        StoreTeam(n.VerCode(), n.Discipline(), n.KlKorps(), n.KorpsNr(), n.VerNaam());
    } else {
        TTotKorps& t = *fTotKorps;
        t.Delete(n.VerCode(), n.Discipline(), n.KlKorps(), n.KorpsNr());
    }
}

// Builds the team row from the stored member rows alone and not from the shooter in memory, so it
// can be used for a team he has just left. It counts the best MemberCount members on average.
void TSchutter::StoreTeam(const QString& VerCode, const QString& Discipline, const QString& Klasse, int KorpsNr,
                          const QString& VerNaam) {
    TTotKorps& t = *fTotKorps;
    const QString disc = TBaseSchutter::DisciplineKey(Discipline);
    TTable& ksc = *fKsc->Table();
    TTableOpener open(ksc);
    TPrimaryIndexSwitch index(ksc);
    TRangeGuard range(ksc, TeamKey(VerCode, disc, Klasse, KorpsNr));
    // A team with too few members has no total. Its row is deleted instead of skipped, as it may
    // still have one from before a member left.
    if (ksc.RecordCount() < TTotKorps::MemberCount) {
        t.Delete(VerCode, disc, Klasse, KorpsNr);
        return;
    }

    t.Clear();
    for (int s = 1; s <= kMaxSeries; ++s) t.SetTot(s, -1);
    TAantal counter;
    double gemSum = 0;
    // in whole tenths: a team adds three stored values of at most one
    // decimal, and a packed series is large enough that adding it as a
    // floating value can be half a tenth off
    qint64 total = 0;
    // One place more than there are series, so that the series number 1 to 6 is the index; place 0
    // is unused.
    std::array<qint64, kMaxSeries + 1> series{};
    std::array<bool, kMaxSeries + 1> started{};
    int m = 0;
    // backwards on the primary index: the highest averages first
    ksc.VisitLastRows(TTotKorps::MemberCount, [&] {
        ++m;
        auto field = [&ksc](const QString& name) -> TField& { return ksc.FieldByName(name); };
        t.SetLicNr(m, TBaseSchutter::FromKeyForm(field(QStringLiteral("LicNr")).AsString()));
        t.SetNaam(m, field(QStringLiteral("Naam")).AsString());
        const double memberTotal = field(QStringLiteral("Totaal")).AsFloat();
        t.SetTotaalS(m, memberTotal);
        // Rounding to whole tenths removes the small error of the stored floating value: 98.7
        // times 10 becomes exactly 987, so equal teams get equal totals.
        total += std::llround(memberTotal * 10.0);
        gemSum += field(QStringLiteral("Gem.")).AsFloat();
        for (int s = 1; s <= kMaxSeries; ++s) {
            const double serie = field(QStringLiteral("Serie%1").arg(s)).AsFloat();
            t.SetTotSerie(m, s, serie);
            // Leaves out the -1 of a series that was not shot, which would otherwise take a ring
            // off the team series.
            if (serie > 0) {
                started[size_t(s)] = true;
                series[size_t(s)] += std::llround(serie * 10.0);
            }
        }
        for (int a = 0; a <= 10; ++a) {
            TSchotAantalItem& item = counter.Items(a);
            item.SetCount(item.Count() + field(QStringLiteral("a%1").arg(a)).AsInteger());
        }
    });
    t.SetKlasse(Klasse);
    t.SetVerCode(VerCode);
    t.SetKorpsNr(KorpsNr);
    t.SetDiscipline(disc);
    // a series of the row stays empty until some member series above 0 counts
    for (int s = 1; s <= kMaxSeries; ++s)
        if (started[size_t(s)]) t.SetTot(s, double(series[size_t(s)]) / 10.0);
    // The mean of the members' own averages: 9.5, 9.4 and 9.3 give 9.4. The check at the top makes
    // sure that there were enough rows to divide by.
    t.SetGemiddeld(gemSum / TTotKorps::MemberCount);
    t.SetTotaal(double(total) / 10.0);
    t.SetAantal(counter.GetAantalString());
    t.SetVerNaam(VerNaam);
    TTableOpener openTot(*t.Table());
    t.SaveToTable(VerCode, disc, Klasse, KorpsNr);
}

// ------------------------------------------------------------ fixed lanes

void TSchutter::UpdateNvbFromPsc(const QString& OldLicentie, const QString& OldDiscipline) {
    const TPSC& p = *fPsc;
    // Reads the shots of the card by number from 1. CutNvbCards gets a function instead of a card,
    // so that the same code can cut the 180 shots of a combined discipline.
    CutNvbCards(
        OldLicentie, OldDiscipline, [&p](int k) -> const TShotItem& { return p.Shot(k); },
        Bounded(p.Schoten(), kMaxShots), !p.NoData());
}

void TSchutter::CutNvbCards(const QString& OldLicentie, const QString& OldDiscipline,
                            const std::function<const TShotItem&(int)>& Source, int Count, bool HasData) {
    TNaw& n = *fNaw;
    TNVB& v = *fNvb;
    // The earlier cut cards go first and in every case, so a shooter who left the fixed lanes, or
    // whose card was emptied, keeps none. Cards entered by hand are not deleted here.
    if (TBaseSchutter::OldKeyGiven(OldLicentie, OldDiscipline)) v.DeleteNonExtra(OldLicentie, OldDiscipline);
    v.DeleteNonExtra(n.Licentie(), n.Discipline());

    const int schotVB = n.SchotVB();
    const int schoten = Count;
    // Nothing is cut if the source cannot fill one card. The test also keeps schoten above 0,
    // which the remainder in the loop needs.
    if (!IsSet(n.KlVB()) || n.VBPers() <= 0 || !HasData || schotVB <= 0 || schotVB > TNVB::ShotCount ||
        schoten < schotVB)
        return;
    const bool opTiende = KlasseOf(n.KlVB()).OpTiendeVB();
    TTableOpener open(*v.Table());
    // Each card takes the next stretch of shots. With 40 shots and cards of 10, cards 1 to 4 hold
    // shots 1 to 40, and card 5 starts at (40 + 0) % 40 + 1, which is shot 1 again.
    for (int i = 1; i <= n.VBPers(); ++i) {
        v.Clear();
        for (int k = 1; k <= TNVB::ShotCount; ++k) v.Shot(k) = TShotItem();
        v.SetLicentie(n.Licentie());
        v.SetDiscipline(n.Discipline());
        v.SetopTiende(opTiende);
        int total = 0;
        int counted = 0;
        for (int k = 1; k <= schotVB; ++k) {
            // more cards than the source holds wrap round to its start
            const int source = ((i - 1) * schotVB + k - 1) % schoten + 1;
            const TShotItem& s = Source(source);
            // The place on the card stays an empty shot and is left out of the total and the
            // average.
            if (s.Shot() < 0) continue;
            TShotItem& target = v.Shot(k);
            target.Assign(s);
            // In a class of whole rings the tenths are dropped from the copy: 104 is stored as
            // 100, so that the shots shown on the card add up to its total.
            if (!opTiende) target.SetShot(Ring(s.Shot()) * 10);
            total += Units(s.Shot(), opTiende);
            ++counted;
        }
        const double totaal = FromUnits(total, opTiende);
        v.SetTotaal(totaal);
        v.SetGemiddeld(counted > 0 ? totaal / counted : 0.0);
        v.SetSchoten(schotVB);
        v.SetExtra(false);
        // The number follows from the cards already in the table, so each card must be saved
        // before the next one asks for its number.
        v.SetNummer(quint16(v.NextNummer(n.Licentie(), n.Discipline())));
        // the cut cards at the old key are gone already; saving "from" the
        // old key could only take over an extra card that has this number
        v.SaveToTable(QString(), QString());
    }
}

void TSchutter::MoveExtraNvbCards(const QString& OldLicentie, const QString& OldDiscipline) {
    TNaw& n = *fNaw;
    if (!TBaseSchutter::OldKeyGiven(OldLicentie, OldDiscipline)) return;
    // These values go straight into SQL text comparisons below, so they are first brought into the
    // form in which the table stores a licence.
    const QString oldLic = DbValues::StoredText(TBaseSchutter::KeyForm(OldLicentie), 8);
    const QString oldDisc = TBaseSchutter::DisciplineKey(OldDiscipline);
    const QString lic = DbValues::StoredText(TBaseSchutter::KeyForm(n.Licentie()), 8);
    const QString disc = n.Discipline();
    // An important stop: the step below deletes every card at the new key, and with equal keys
    // those are the very cards that have to be kept.
    if (oldLic == lic && oldDisc == disc) return;

    TTable& t = *fNvb->Table();
    const QVariantMap current{{QStringLiteral("lic"), lic}, {QStringLiteral("disc"), disc}};
    // every card at the new key makes way: its extra cards are replaced, its
    // cut cards are cut again from the card right after this step
    store::DeleteWhere(t, QStringLiteral("\"LicNr\" = :lic AND \"Discipline\" = :disc"), current);
    // Moves the cards entered by hand with one statement. The cut cards are left out, because they
    // are made again from the score card.
    MatchDatabase().ExecSQL(QStringLiteral("UPDATE \"NVB2\" SET \"LicNr\" = :lic, \"Discipline\" = :disc "
                                           "WHERE \"LicNr\" = :oldLic AND \"Discipline\" = :oldDisc AND \"Extra\" = :extra"),
                            {{QStringLiteral("lic"), lic},
                             {QStringLiteral("disc"), disc},
                             {QStringLiteral("oldLic"), oldLic},
                             {QStringLiteral("oldDisc"), oldDisc},
                             {QStringLiteral("extra"), true}});
    // The statement changed the rows without going through the table object, so an open table must
    // read them again.
    if (t.Active()) t.Refresh();
}

void TSchutter::UpdateTotVB(const QString& OldLicentie, const QString& OldDiscipline) {
    TNaw& n = *fNaw;
    TTotVB& t = *fTotVB;
    if (IsSet(n.KlVB())) {
        // Asks the table and not the card in memory, because a shooter can have cards entered by
        // hand while his score card is empty.
        if (HasNvbCards()) {
            CalculateTotVB();
            TTableOpener open(*t.Table());
            t.SaveToTable(OldLicentie, OldDiscipline);
        } else {
            t.Delete(n.Licentie(), n.Discipline());
        }
    } else {
        if (TBaseSchutter::OldKeyGiven(OldLicentie, OldDiscipline)) t.Delete(OldLicentie, OldDiscipline);
        t.Delete(n.Licentie(), n.Discipline());
    }
}

void TSchutter::CalculateTotVB() {
    TNaw& n = *fNaw;
    TTotVB& t = *fTotVB;
    t.Clear();
    t.SetLicentie(n.Licentie());
    t.SetDiscipline(n.Discipline());
    t.SetKlasse(n.KlVB());
    // Marks the places without a card. The value is negative, so GetVBSeriesText leaves them out.
    for (int s = 1; s <= TTotVB::SerieCount; ++s) t.SetSerie(s, -10);

    TTable& nvb = *fNvb->Table();
    TTableOpener open(nvb);
    TPrimaryIndexSwitch index(nvb);
    // The key gives only licence and discipline, so the range holds all cards of the shooter,
    // whatever their number.
    TRangeGuard range(nvb, {DbValues::StoredText(TBaseSchutter::KeyForm(n.Licentie()), 8), n.Discipline()});
    int s = 0;
    // backwards on the primary index: the best average first
    nvb.VisitLastRows(TTotVB::SerieCount,
                      [&] { t.SetSerie(++s, nvb.FieldByName(QStringLiteral("Totaal")).AsFloat()); });

    t.SetNaam(NameToUse(OutputNameType()));
    t.SetVerCode(n.VerCode());
    t.SetVerNaam(n.VerNaam());
    t.SetopTiende(KlasseOf(n.KlVB()).OpTiendeVB());
}

// ------------------------------------------------------------ year results

void TSchutter::UpdateJRes(const QString& OldLicentie, const QString& OldDiscipline) {
    TNaw& n = *fNaw;
    // the callers read the stored personal totals after every recompute
    TTotPers& tp = *fTotPers;
    // Cleared before the search, so that a shooter without a personal row does not show the totals
    // of the one before him.
    tp.Clear();
    {
        TTableOpener open(*tp.Table());
        if (tp.Find(n.Licentie(), n.Discipline())) tp.LoadFromTable();
    }

    TJRes& j = *fJRes;
    j.Clear();
    TTableOpener open(*j.Table());
    bool foundAtOld = false;
    bool found = false;
    // The row at the old key goes first, because it carries the results of earlier years, which
    // are stored nowhere else in this recompute. Only when there is none is the row at the current
    // key loaded and added to.
    if (TBaseSchutter::OldKeyGiven(OldLicentie, OldDiscipline) && j.Find(OldLicentie, OldDiscipline)) {
        foundAtOld = true;
        found = true;
    } else {
        // no row to move: the row under the current key must not be replaced
        found = j.Find(n.Licentie(), n.Discipline());
    }
    if (found) j.LoadFromTable();
    // The name on the card is preferred; the entry serves when the card is empty, as after
    // DeleteResults.
    j.SetNaam(fPsc->Naam().isEmpty() ? NameToUse(OutputNameType()) : fPsc->Naam());
    j.SetLicentie(n.Licentie());
    j.SetDiscipline(n.Discipline());
    if (n.RecMed()) {
        j.SetInvDatum(rtl::Now());
        const int year = CurrentYear();
        // a year the object has no place for is not written at all
        if (j.HasJaar(year)) {
            // The year score is kept in whole rings, also when the class counts tenths, so that
            // the years can be compared.
            int result = 0;
            const int shots = Bounded(n.SchotPers(), kMaxShots);
            for (int k = 1; k <= shots; ++k) result += Ring(fPsc->Shot(k).Shot());
            j.Jaar(year).SetScore(result);
            j.Jaar(year).SetSchoten(n.SchotPers());
        }
    }
    // the row of a recomputed shooter is always written (name and key
    // refreshed), also when he has none yet
    j.SaveToTable(foundAtOld ? OldLicentie : QString(), foundAtOld ? OldDiscipline : QString(), true);
}

// ================================================================ combined disciplines

namespace {

// A row value of a combined series or total: tenths or whole rings.
double RowValue(double tenths, int whole, bool opTiende) { return opTiende ? tenths : double(whole); }

// Components of fewer than 30 shots fit the six series fields one series to
// a field; larger ones are packed.
bool PlainSeries(int componentShots) { return componentShots / 10 < 3; }

// The combined shots have data when the first two shots are there.
bool CombinedHasData(const TCombinedDisciplinesTotals::TComponentShots& first) {
    return first[0].Shot() >= 0 && first[1].Shot() >= 0;
}

} // namespace

bool TSchutter::LoadCombinedShots(const QString& Licentie, const QString& Discipline, TComponentShots& Component1,
                                  TComponentShots& Component2, TComponentShots& Component3) {
    TWedstrijd* match = TWedstrijd::Current();
    if (!match) return false;
    const int index = match->Klassen().IndexOfCode(Discipline);
    if (index < 0) return false;
    const TKlassenList* combined = match->Klassen().GetDiscipline(index);
    // The order of the three codes decides the order of the shots: component 1 supplies the first
    // third of the combined series.
    const QString codes[] = {combined->DisciplineNr1(), combined->DisciplineNr2(), combined->DisciplineNr3()};
    TComponentShots* targets[] = {&Component1, &Component2, &Component3};

    // a card object of its own: Psc keeps the card it holds
    TPSC card;
    TTableOpener open(*card.Table());
    for (int c = 0; c < TCombinedDisciplinesTotals::ComponentCount; ++c) {
        card.Clear();
        // One missing card ends the search. The targets filled so far keep their shots, so the
        // caller must not use them after a false result.
        if (!card.Find(Licentie, codes[c])) return false;
        card.LoadFromTable();
        for (int k = 1; k <= TPSC::ShotCount; ++k) (*targets[c])[size_t(k - 1)].Assign(card.Shot(k));
    }
    return true;
}

void TSchutter::UpdatePersKorpsFromCombined(const QString& Licentie, const QString& Discipline,
                                            const TComponentShots& Component1, const TComponentShots& Component2,
                                            const TComponentShots& Component3) {
    TNaw& n = *fNaw;
    TTransaction transaction(MatchDatabase());

    // personal row
    TTotPers& t = *fTotPers;
    t.Clear();
    t.SetLicentie(Licentie);
    t.SetDiscipline(Discipline);
    t.SetKlasse(n.KlPers());
    if (IsSet(n.KlPers()) && n.Persoonlijk()) {
        // The count in the entry is per component: 40 means 120 shots in total. Calculate raises
        // an error for a size it cannot divide, and the transaction then ends without a commit.
        const int schot = n.SchotPers();
        TCombinedDisciplinesTotals p;
        p.Calculate(TCombinedDisciplinesTotals::ComponentCount * schot, Component1, Component2, Component3);
        const bool opTiende = KlasseOf(n.KlPers()).OpTiendePers();
        t.SetopTiende(opTiende);
        const double total = RowValue(p.TotaalTenths(), p.Totaal(), opTiende);
        t.SetTotaal(total);
        // The divisor cannot be 0, because Calculate refuses a size of 0.
        t.SetGemiddeld(total / p.ShotCount());
        t.SetAantal(p.Counter().GetAantalString());
        // With 20 shots per component there are six series, one for each field. With 40 there are
        // twelve, which only fit when packed four to a field.
        if (PlainSeries(schot)) {
            for (int i = 1; i <= kMaxSeries; ++i) {
                const double v = RowValue(p.SerieTenths(i), p.Serie(i), opTiende);
                // Series that were not shot read -10 and are passed over, so their fields keep the
                // value they have after Clear.
                if (v >= 0) t.SetSerie(i, v);
            }
        } else {
            const auto packed = p.PackedSeries(opTiende);
            for (int i = 1; i <= kMaxSeries; ++i) t.SetSerie(i, packed[size_t(i - 1)]);
        }
        t.SetNaam(NameToUse(OutputNameType()));
        t.SetVerCode(n.VerCode());
        t.SetVerNaam(n.VerNaam());
        TTableOpener open(*t.Table());
        t.SaveToTable(QString(), QString());
    } else {
        t.Delete(Licentie, Discipline);
    }

    // team-member row: no full-team question here
    TKSC& k = *fKsc;
    k.Clear();
    k.SetLicentie(Licentie);
    k.SetDiscipline(Discipline);
    k.SetKlasse(n.KlKorps());
    k.SetKorpsNr(n.KorpsNr());
    if (IsSet(n.KlKorps()) && n.KorpsNr() > 0) {
        const int schot = n.SchotKorps();
        // A second object is needed here: the team match may have another number of shots, and the
        // counters of the first one would go on counting.
        TCombinedDisciplinesTotals m;
        m.Calculate(TCombinedDisciplinesTotals::ComponentCount * schot, Component1, Component2, Component3);
        const bool opTiende = KlasseOf(n.KlKorps()).OpTiendeKorps();
        k.SetopTiende(opTiende);
        for (int a = 0; a <= 10; ++a) k.SetAantal(a, m.Counter().Items(a).Count());
        const double total = RowValue(m.TotaalTenths(), m.Totaal(), opTiende);
        k.SetTotaal(total);
        k.SetGemiddeld(total / m.ShotCount());
        if (PlainSeries(schot)) {
            // Series that are not filled are written as negative values here; StoreTeam adds only
            // series above 0, so they do not reach the team row.
            for (int i = 1; i <= kMaxSeries; ++i) k.SetSerie(i, RowValue(m.SerieTenths(i), m.Serie(i), opTiende));
        } else {
            const auto packed = m.PackedSeries(opTiende);
            for (int i = 1; i <= kMaxSeries; ++i) k.SetSerie(i, packed[size_t(i - 1)]);
        }
        k.SetNaam(NameToUse(OutputNameType()));
        k.SetVerCode(n.VerCode());
        k.SetSchoten(schot);
        TTableOpener open(*k.Table());
        k.SaveToTable(QString(), QString());
    } else {
        k.Delete(Licentie, Discipline);
    }

    // Comes after the member row is stored or deleted, since the team is added up from those rows.
    // The empty old values mean that no other team is involved.
    UpdateTeams(QString(), QString(), 0, QString(), CombinedHasData(Component1));
    transaction.Commit();
}

void TSchutter::UpdateNvbFromCombined(const QString& OldLicentie, const QString& OldDiscipline,
                                      const TCombinedDisciplinesTotals& Totals) {
    TTransaction transaction(MatchDatabase());
    // An object that was never calculated has a shot count of 0 and empty shots, so the old cut
    // cards are removed and no new ones made. Shot cannot return null for the numbers asked, as
    // these run from 1 to the shot count.
    CutNvbCards(
        OldLicentie, OldDiscipline, [&Totals](int k) -> const TShotItem& { return *Totals.Shot(k); },
        Totals.ShotCount(), !Totals.NoData());
    transaction.Commit();
}

void TSchutter::UpdateTotKvXFromCombined(const QString& OldLicentie, const QString& OldDiscipline,
                                         const TComponentShots& Component1, const TComponentShots& Component2,
                                         const TComponentShots& Component3) {
    TNaw& n = *fNaw;
    TTotKvX& t = *fTotKvX;
    TTransaction transaction(MatchDatabase());
    if (n.KvX() && IsSet(n.KlKvX())) {
        TCombinedDisciplinesTotals o;
        o.Calculate(TCombinedDisciplinesTotals::ComponentCount * n.SchotPers(), Component1, Component2, Component3);
        // A card whose first or second shot is empty counts as having no data; the code then goes
        // on to the delete at the end.
        if (!o.NoData()) {
            t.Clear();
            t.SetLicentie(n.Licentie());
            t.SetDiscipline(n.Discipline());
            t.SetKlasse(n.KlKvX());
            // one class for everybody: whole rings, and no class to look up
            const bool opTiende = EenKlasse() ? false : KlasseOf(n.KlKvX()).OpTiendeKvX();
            t.SetopTiende(opTiende);
            // Totals 1 and 2 are the two selections of the match settings; as in CalculateTotKvX
            // the better one becomes the main total.
            const double sum1 = RowValue(o.ChampionshipTotalTenths(1), o.ChampionshipTotal(1), opTiende);
            const double sum2 = RowValue(o.ChampionshipTotalTenths(2), o.ChampionshipTotal(2), opTiende);
            t.SetTotaal(sum2 > sum1 ? sum2 : sum1);
            t.SetTotaal2(sum2 > sum1 ? sum1 : sum2);
            t.SetAantal(o.ChampionshipCounter().GetAantalString());
            t.SetNaam(NameToUse(OutputNameType()));
            t.SetVerCode(n.VerCode());
            t.SetVerNaam(n.VerNaam());
            TTableOpener open(*t.Table());
            t.SaveToTable(OldLicentie, OldDiscipline);
            transaction.Commit();
            return;
        }
    }
    if (TBaseSchutter::OldKeyGiven(OldLicentie, OldDiscipline)) t.Delete(OldLicentie, OldDiscipline);
    t.Delete(n.Licentie(), n.Discipline());
    transaction.Commit();
}

// Called after a component card has been stored, within the same transaction. It looks for every
// combined discipline that uses this component and derives its rows again, as long as the shooter
// is entered there.
void TSchutter::UpdateCombinedOf(const QString& Licentie, const QString& Component) {
    TWedstrijd* match = TWedstrijd::Current();
    if (!match) return;
    const QString component = TBaseSchutter::DisciplineKey(Component);
    const TKlassen& klassen = match->Klassen();
    for (int i = 1; i < klassen.Count(); ++i) {
        const TKlassenList& d = *klassen.GetDiscipline(i);
        if (!d.DrieHoudingen()) continue;
        const QString parts[] = {d.DisciplineNr1(), d.DisciplineNr2(), d.DisciplineNr3()};
        // The codes are compared without regard to case, since those in the settings may be
        // written differently from the key form.
        if (std::none_of(std::begin(parts), std::end(parts),
                         [&](const QString& p) { return p.compare(component, Qt::CaseInsensitive) == 0; }))
            continue;
        // a facade of its own: this one keeps the component card and its
        // totals, which the score forms printed after the store read
        TSchutter combined;
        if (!combined.Naw().Load(Licentie, d.Code())) continue;
        // Lets one combined discipline fail by itself: without the Release its changes are
        // dropped, while the component card and the other disciplines stay in the outer
        // transaction.
        TSavepoint mark(MatchDatabase());
        try {
            combined.CalculateCombinedTotals();
            mark.Release();
        } catch (const EDatabaseError&) {
            throw;
        } catch (const Exception& e) {
            // A combined discipline whose component sizes do not add up
            // cannot be derived (the combined card and the recompute of
            // every total say why); the component card is stored all the same.
            qWarning("%s", qPrintable(QStringLiteral("Totalen van %1 %2 niet afgeleid: %3")
                                          .arg(Licentie, d.Code(), e.Message())));
        }
    }
}

void TSchutter::CalculateCombinedTotals() {
    TNaw& n = *fNaw;
    TComponentShots c1, c2, c3;
    // without all three component cards every combined row stays as it is
    if (!LoadCombinedShots(n.Licentie(), n.Discipline(), c1, c2, c3)) return;

    TSQLWaitCursor wait;
    // The methods called below open transactions of their own; this outer one makes their rows one
    // unit, so an error in the last step also keeps the personal and team rows from being
    // committed.
    TTransaction transaction(MatchDatabase());
    UpdatePersKorpsFromCombined(n.Licentie(), n.Discipline(), c1, c2, c3);
    // Only a shooter with cards to cut needs the object; an uncalculated one
    // cuts none, so a shooter without fixed lanes is never refused for the
    // size of a competition he does not take part in.
    TCombinedDisciplinesTotals lanes;
    if (IsSet(n.KlVB()) && n.VBPers() > 0)
        lanes.Calculate(TCombinedDisciplinesTotals::ComponentCount * std::max(n.SchotPers(), n.SchotKorps()), c1,
                        c2, c3);
    UpdateNvbFromCombined(QString(), QString(), lanes);
    // After the cards are cut, because it reads the best ones back from the table.
    UpdateTotVB(QString(), QString());
    UpdateTotKvXFromCombined(QString(), QString(), c1, c2, c3);
    transaction.Commit();
}

// ================================================================ interval prize

void TSchutter::RebuildTotIntervalPrijs() {
    TWedstrijd* match = TWedstrijd::Current();
    TDatabase& db = MatchDatabase();
    TTotIntervalPrijs& t = *fTotIntervalPrijs;
    const bool instelbaar = match && match->Invoer().IntervalPrijsInstelbaar();
    const int intervalType = match ? match->IntervalPrijs().IntervalType() : 0;

    QStringList sql{QStringLiteral("SELECT ")};
    // Asks for the columns S1 to S60 by name, the same names the loop over the shots reads below.
    for (int k = 1; k <= kMaxShots; ++k) sql << QStringLiteral("p.\"S%1\", ").arg(k);
    sql << QStringLiteral(" sd.\"Discipline\", ") << QStringLiteral(" sd.\"LicNr\", ") << QStringLiteral(" sd.\"KlPers\" ")
        << QStringLiteral("FROM ") << QStringLiteral(" \"PSC2\" p ")
        << QStringLiteral(" JOIN \"SDisciplines\" sd ON (p.\"LicNr\" = sd.\"LicNr\" and p.\"Discipline\" = sd.\"Discipline\") ")
        << QStringLiteral(" JOIN \"SNaw\" sn ON (sn.\"LicNr\" = sd.\"LicNr\") ");
    if (instelbaar) sql << QStringLiteral("WHERE ") << QStringLiteral(" sd.\"IntervalPrijs\" = :on ");

    TSQLWaitCursor wait;
    TTransaction transaction(db);
    // Every row is made again, so the table is emptied first. Both happen in one transaction, and
    // an error on the way leaves the delete uncommitted.
    db.ExecSQL(QStringLiteral("DELETE FROM \"TotIntervalPrijs\""));
    TQuery q;
    q.SetDatabase(&db);
    q.SetSQL(sql);
    if (instelbaar) q.ParamByName(QStringLiteral("on")).SetAsBoolean(true);
    q.Open();

    TTableOpener open(*t.Table());
    QString pairKlasse, pairDiscipline;
    bool havePair = false;
    int shots = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString disc = q.FieldByName(QStringLiteral("Discipline")).AsString();
        const QString klasse = q.FieldByName(QStringLiteral("KlPers")).AsString();
        // The shot count depends only on class and discipline, so it is looked up when one of them
        // changes. The query sets no order; a pair that comes back later is simply looked up
        // again.
        if (!havePair || klasse != pairKlasse || disc != pairDiscipline) {
            havePair = true;
            pairKlasse = klasse;
            pairDiscipline = disc;
            shots = 0;
            // Type 0 takes the shot count of the shooter's own class, type 1 the smallest personal
            // count in the discipline, so that all classes are compared over equal shots. For
            // another type the count stays 0 and the rows get a total of 0.
            if (match && (intervalType == 0 || intervalType == 1)) {
                TKlassenList* discipline = match->Klassen().DisciplineByCode(disc);
                shots = intervalType == 0 ? discipline->KlasseByCode(klasse)->SchotenPers()
                                          : discipline->MinSchotenPers();
            }
            shots = Bounded(shots, kMaxShots);
        }
        t.Clear();
        t.SetLicentie(TBaseSchutter::FromKeyForm(q.FieldByName(QStringLiteral("LicNr")).AsString()));
        t.SetDiscipline(disc);
        t.SetKlasse(klasse);
        double serie = 0;
        double total = 0;
        for (int k = 1; k <= shots; ++k) {
            const int shot = q.FieldByName(QStringLiteral("S%1").arg(k)).AsInteger();
            if (shot >= 0) {
                serie += Ring(shot);
                total += Ring(shot);
            }
            // Series are always of 10 shots here, also for a count of 24: two series are stored
            // and the last 4 shots appear in the total only.
            if (k % 10 == 0) {
                if (k / 10 <= kMaxSeries) t.SetSerie(k / 10, serie);
                serie = 0;
            }
        }
        t.SetTotaal(total);
        t.SaveToTable(QString(), QString());
    }
    q.Close();
    transaction.Commit();
}

// ================================================================ questions

bool TSchutter::PersOpTiende() {
    TNaw& n = *fNaw;
    return n.Persoonlijk() && IsSet(n.KlPers()) && KlasseOf(n.KlPers()).OpTiendePers();
}

bool TSchutter::KorpsOpTiende() {
    TNaw& n = *fNaw;
    return n.KorpsNr() > 0 && IsSet(n.KlKorps()) && KlasseOf(n.KlKorps()).OpTiendeKorps();
}

bool TSchutter::KvXOpTiende() {
    TNaw& n = *fNaw;
    // The test for one class comes before the lookup, as the shooter's championship class does not
    // count then and whole rings are used.
    return n.KvX() && !EenKlasse() && IsSet(n.KlKvX()) && KlasseOf(n.KlKvX()).OpTiendeKvX();
}

bool TSchutter::GetOpTiende() {
    TNaw& n = *fNaw;
    const bool vb = (n.VBPers() > 0 || n.VBExtra() > 0) && IsSet(n.KlVB()) && KlasseOf(n.KlVB()).OpTiendeVB();
    // One card serves all competitions, so it is kept in tenths as soon as one of them needs
    // tenths; the others can still drop them.
    return PersOpTiende() || KorpsOpTiende() || KvXOpTiende() || vb;
}

bool TSchutter::HasPrestatiePrijs() {
    TNaw& n = *fNaw;
    // Reads the total in memory, so the personal totals must be loaded or calculated first.
    // Reaching the limit exactly is enough.
    return IsSet(n.KlPers()) && fTotPers->Totaal() >= KlasseOf(n.KlPers()).SchotenPrest();
}

bool TSchutter::HasRecordMedaille(int& MedalNumber) {
    MedalNumber = 0;
    const int schotPers = fNaw->SchotPers();
    // In whole rings and divided by the full number of shots, so an unfinished card gives a low
    // average and not an early record.
    const double current = schotPers > 0 ? double(GetPscTotal()) / schotPers : 0.0;
    const int lastEarlier = CurrentYear() - 1;
    auto average = [this](int year) {
        const TJaarItem& item = fJRes->Jaar(year);
        return item.Schoten() > 0 ? item.Score() / item.Schoten() : 0.0;
    };
    // Looks for the first year with a result, which sets the mark to beat. Each later year that
    // beats the best so far counts as one record. Averages of 9.0, 9.2 and 9.1 followed by 9.3
    // this year give records in the second and the last year: MedalNumber is 2 and the result
    // true.
    int year = TJRes::FirstYear;
    while (year <= lastEarlier && !fJRes->Jaar(year).HasResult()) ++year;
    if (year > lastEarlier) return true;   // no earlier year: the first record
    double best = average(year);
    for (++year; year <= lastEarlier; ++year) {
        if (!fJRes->Jaar(year).HasResult()) continue;
        if (average(year) > best) {
            best = average(year);
            ++MedalNumber;
        }
    }
    if (current > best) {
        ++MedalNumber;
        return true;
    }
    // MedalNumber keeps the number of earlier records here, so the caller must look at the result
    // before using it as a new one.
    return false;
}

void TSchutter::GetYearResults(QStringList& List) {
    List.clear();
    const int current = CurrentYear();
    for (int year = TJRes::FirstYear; year <= current; ++year) {
        // This year's score comes from the card in memory and is listed even when it is 0; earlier
        // years come from the year results and are left out when they have none.
        if (year == current)
            List << QString::number(year) + QLatin1Char('=') + QString::number(GetPscTotal());
        else if (fJRes->Jaar(year).HasResult())
            List << QString::number(year) + QLatin1Char('=') + rtl::FloatToStr(fJRes->Jaar(year).Score());
    }
}

int TSchutter::GetPscTotal() const {
    // Counts whole rings, whatever the class uses: shots of 104 and 97 give 19. Empty shots are
    // skipped, so they do not lower the total.
    int total = 0;
    const int shots = Bounded(fNaw->SchotPers(), kMaxShots);
    for (int k = 1; k <= shots; ++k)
        if (fPsc->Shot(k).Shot() >= 0) total += Ring(fPsc->Shot(k).Shot());
    return total;
}

QString TSchutter::GetVBSeriesText() const {
    QString text;
    // Shows the totals as they stand in memory, for example [98.5]  [97.2], each followed by two
    // spaces. Places without a card are negative and are skipped.
    for (int s = 1; s <= TTotVB::SerieCount; ++s)
        if (fTotVB->Serie(s) >= 0) text += QStringLiteral("[") + rtl::FloatToStr(fTotVB->Serie(s)) + QStringLiteral("]  ");
    return text;
}

QString TSchutter::NameToUse(int Type) const {
    const QString naam = fNaw->Naam();
    const QString achter = fNaw->AchterNaam();
    switch (Type) {
    case 0: return naam + QLatin1Char(' ') + achter;
    case 1: return achter + QLatin1Char(' ') + naam;
    case 2: return achter + QStringLiteral(", ") + naam;
    case 3: return achter;
    case 4: return naam;
    default: return QStringLiteral("NameToUse Error");
    }
}

bool TSchutter::HasNvbCards() {
    TNVB& v = *fNvb;
    // Searches with licence and discipline but without a card number, so any card of the shooter
    // will do.
    return v.FindByKey({TBaseSchutter::KeyForm(fNaw->Licentie()), fNaw->Discipline()}, kZoekIndex);
}

namespace {

template <class Card> bool HasPositions(const Card& card, int first, int last, int count) {
    // a card without any shot has no positions to draw
    bool anyShot = false;
    // Looks at the whole card and not only at the range asked for.
    for (int k = 1; k <= count && !anyShot; ++k) anyShot = card.Shot(k).Shot() >= 0;
    if (!anyShot) return false;
    // The range is cut to the card, so a caller may ask for more shots than there are. If nothing
    // is left the loop does not run and the answer is false.
    first = std::max(first, 1);
    last = std::min(last, count);
    for (int k = first; k <= last; ++k)
        if (card.Shot(k).XOffset() != TShotItem::NoOffset || card.Shot(k).YOffset() != TShotItem::NoOffset)
            return true;
    return false;
}

template <class Card> int LowestShot(const Card& card, int first, int last, int count) {
    // Starts at the highest ring value, so an empty range gives 10. An empty shot of -10 counts as
    // -1 and becomes the lowest.
    int lowest = 10;
    first = std::max(first, 1);
    last = std::min(last, count);
    for (int k = first; k <= last; ++k) lowest = std::min(lowest, Ring(card.Shot(k).Shot()));
    return lowest;
}

} // namespace

bool TSchutter::PscHasPositions(int First, int Last) const {
    return HasPositions(*fPsc, First, Last, TPSC::ShotCount);
}

bool TSchutter::NvbHasPositions(int First, int Last) const {
    return HasPositions(*fNvb, First, Last, TNVB::ShotCount);
}

int TSchutter::GetPscLowestShot(int First, int Last) const {
    // Separates a card without data from one with low shots, before the range is looked at.
    if (fPsc->NoData()) return -1;
    return LowestShot(*fPsc, First, Last, TPSC::ShotCount);
}

int TSchutter::GetNvbLowestShot(int First, int Last) const {
    return LowestShot(*fNvb, First, Last, TNVB::ShotCount);
}
