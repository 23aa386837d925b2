#pragma once
// The totals facade: the only code that writes the shot tables (PSC2, KSC2,
// NVB2), the totals tables (TotPers, TotKorps, TotVB, TotKvX,
// TotIntervalPrijs) and the current year's result in JRES2. The score
// entry hands it the shots of the current shooter (loaded into Naw first);
// it stores them and derives every kind of total, so the ranking queries
// only sort finished rows. It also answers the questions of the printed
// score forms.
//
// Shot values are in tenths; any negative value is an empty shot (-10 as
// the record classes clear it, -1 as the score cards store an empty cell).
// The whole-ring value of a shot is value / 10 cut towards zero, the tenths
// value value / 10.0: an empty shot of -10 counts as -1 / -1.0, one of -1
// as 0 / -0.1 wherever empty shots take part in a sum.
//
// Every recompute (CalculateAllTotals, ApplyShooterChange, DeleteResults,
// StoreNvbCard, StorePscShots with Recalculate) runs in one database
// transaction, so a failing step leaves the old state whole. The full-team
// question is asked before that transaction starts: no modal box waits
// while the database is locked.
//
// A combined discipline (DrieHoudingen) has no card of its own: its rows are
// derived from the cards of its three component disciplines
// (CalculateCombinedTotals), which is also what the recompute of every total
// runs for such a discipline.

#include "core/scoring/unit_CombinedDisciplinesTotals.h"
#include "core/store/unit_JRes.h"
#include "core/store/unit_Naw.h"
#include "core/model/unit_QXShootingShots.h"
#include "core/store/unit_Shots.h"
#include "core/store/unit_StoreSupport.h"
#include "core/store/unit_Totals.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class TKlassenItem;
class TTable;

using TPscShots = std::array<TShotItem, TPSC::ShotCount>;   // shot n at index n - 1
using TNvbShots = std::array<TShotItem, TNVB::ShotCount>;

class TSchutter {
public:
    // The record objects bind to the data module's tables.
    TSchutter();
    ~TSchutter();
    TSchutter(const TSchutter&) = delete;
    TSchutter& operator=(const TSchutter&) = delete;

    TNaw& Naw() { return *fNaw; }
    TJRes& JRes() { return *fJRes; }
    TPSC& Psc() { return *fPsc; }
    TTotPers& TotPers() { return *fTotPers; }
    TKSC& Ksc() { return *fKsc; }
    TTotKorps& TotKorps() { return *fTotKorps; }
    TNVB& Nvb() { return *fNvb; }
    TTotVB& TotVB() { return *fTotVB; }
    TTotKvX& TotKvX() { return *fTotKvX; }
    TTotIntervalPrijs& TotIntervalPrijs() { return *fTotIntervalPrijs; }

    // ------------------------------------------------------------ shots
    // Stores the 60 shots as the current shooter's card; with Recalculate
    // every total is computed again (CalculateAllTotals without old key),
    // in the same transaction as the card, and with DeriveCombined the totals
    // of every combined discipline built on this card's discipline follow
    // (UpdateCombinedOf). The combined card, which derives them itself once
    // its three cards are stored, passes false.
    void StorePscShots(const TPscShots& Shots, bool Recalculate, bool DeriveCombined = true);
    // Loads the current shooter's PSC2 row (Naw's key) into Psc and copies
    // its shots; false, copying nothing, when there is no row.
    bool GetPscShots(TPscShots& Shots);
    // The same for the shooter with that licence and discipline. An empty
    // licence is never read as "the current shooter": it raises
    // EDatabaseError with a Dutch message (RequireLicentie), as does the
    // overload above when no shooter is loaded.
    bool GetPscShots(TPscShots& Shots, const QString& Licentie, const QString& Discipline);
    // Clears Psc and loads that row into it; false when there is none.
    bool LoadPsc(const QString& Licentie, const QString& Discipline);
    // Copies the 15 shots of the current shooter's fixed-lane card with that
    // number; false, copying nothing, when there is no such card.
    bool GetNvbShots(TNvbShots& Shots, int Nummer);
    // Stores a hand-entered fixed-lane card (a new number when NewNumber) and
    // recomputes TotVB.
    void StoreNvbCard(const TNvbShots& Shots, int Nummer, bool NewNumber);
    // Deletes the current shooter's fixed-lane card with that number and
    // recomputes TotVB (without any card left its row goes), in one
    // transaction; false when there was no such card.
    bool DeleteNvbCard(int Nummer);
    // Clears every record object except TotIntervalPrijs.
    void Clear();
    // TotPers, TotKvX, TotVB and Ksc of the current shooter and Psc, worked
    // out in memory only (what a score form prints); nothing is stored.
    void CalculateFormTotals();

    // ------------------------------------------------------------ recompute
    // Everything derived from the current Psc for the current shooter. The
    // old key parts are empty / 0 when the key did not change.
    void CalculateAllTotals(const QString& OldLicentie = QString(), const QString& OldDiscipline = QString(),
                            int OldKorpsNr = 0, const QString& OldKlKorps = QString(),
                            const QString& OldVerCode = QString());
    // After the shooter's key or participation changed: the card and every
    // total follow the shooter. Only when both old key parts are given.
    void ApplyShooterChange(const QString& OldLicentie, const QString& OldDiscipline, int OldKorpsNr,
                            const QString& OldKlKorps, const QString& OldVerCode);
    // Removes a shooter from every shot and totals table; with DeleteShooter
    // also his discipline row (and person row when no discipline is left)
    // and his year results.
    void DeleteResults(const QString& Licentie, const QString& Discipline, bool DeleteShooter);
    // Recreate the totals tables / the shot tables empty; both, totals first.
    void ClearTotals();
    void ClearScores();
    void ClearAllScores();
    // Rebuilds TotIntervalPrijs from PSC2.
    void RebuildTotIntervalPrijs();
    // Every total of the match again: each shooter of SDisciplines whose
    // discipline the match has. A combined discipline goes to
    // CombinedRecompute (CalculateCombinedTotals unless replaced; skipped
    // when cleared), any other is loaded and recomputed. The shooters are
    // committed in batches that hold the write lock for well under a second
    // (with a pause after each, so a waiting program gets in), and never
    // while the full-team question waits. A shooter whose totals cannot be
    // computed (an unknown class, a wrong component size) is
    // undone alone and skipped; the user is told at the end which and why.
    void RecalculateAllTotals();
    // The recompute of a shooter of a combined discipline, loaded into Naw.
    using TCombinedRecompute = std::function<void(TSchutter&)>;
    void SetCombinedRecompute(TCombinedRecompute recompute) { fCombinedRecompute = std::move(recompute); }

    // ------------------------------------------------------------ combined disciplines
    // Each operation runs in a transaction of its own, or in the caller's.
    using TComponentShots = TCombinedDisciplinesTotals::TComponentShots;

    // Loads the cards of the combined discipline's DisciplineNr1, 2 and 3, in
    // that order, into the three arrays; stops at the first card that is not
    // stored (or an unknown discipline) and answers true only when all three
    // were found.
    bool LoadCombinedShots(const QString& Licentie, const QString& Discipline, TComponentShots& Component1,
                           TComponentShots& Component2, TComponentShots& Component3);
    // The personal and team-member rows of the combined discipline under
    // (Licentie, Discipline), then the totals of the shooter's current team.
    // No full-team question is asked.
    void UpdatePersKorpsFromCombined(const QString& Licentie, const QString& Discipline,
                                     const TComponentShots& Component1, const TComponentShots& Component2,
                                     const TComponentShots& Component3);
    // The fixed-lane cards cut from the combined shots (wrapping round past
    // the last one); only when Totals has data and holds at least SchotVB
    // shots. An uncalculated object cuts no cards.
    void UpdateNvbFromCombined(const QString& OldLicentie, const QString& OldDiscipline,
                               const TCombinedDisciplinesTotals& Totals);
    // The championship row over the first six series of the combined shots.
    void UpdateTotKvXFromCombined(const QString& OldLicentie, const QString& OldDiscipline,
                                  const TComponentShots& Component1, const TComponentShots& Component2,
                                  const TComponentShots& Component3);
    // The whole recompute of the current shooter (loaded in Naw on the
    // combined discipline's row), in one transaction: nothing at all when a
    // component card is missing; otherwise the personal, team-member, team,
    // fixed-lane and championship rows. A component size that is not 10, 20,
    // 24, 30, 40 or 60 shots raises "pShotCount onjuist" for a row that needs
    // it, and nothing is stored.
    void CalculateCombinedTotals();
    // After a card of a component discipline was stored: the combined rows
    // (CalculateCombinedTotals) of every combined discipline the match
    // builds on it, for that licence when he has a row in the combined
    // discipline, so its ranking never lags behind the card. In the caller's
    // transaction; a combined discipline that cannot be derived (a wrong
    // component size) is undone alone and skipped.
    void UpdateCombinedOf(const QString& Licentie, const QString& Component);

    // ------------------------------------------------------------ questions
    // The card counts in tenths for some competition kind of the shooter.
    bool GetOpTiende();
    bool PersOpTiende();
    bool KorpsOpTiende();
    bool KvXOpTiende();
    // TotPers.Totaal reaches the performance limit of the personal class.
    bool HasPrestatiePrijs();
    // Whether the current average beats every earlier year; MedalNumber
    // counts the improvements (0 for a shooter without earlier years).
    bool HasRecordMedaille(int& MedalNumber);
    // "year=result" lines from 1994 to the current year (the current year
    // from the card, others from JRes when they have a result).
    void GetYearResults(QStringList& List);
    // Whole rings of the non-empty shots among the first SchotPers shots.
    int GetPscTotal() const;
    // "[value]  " for each fixed-lane series of TotVB that has a value.
    QString GetVBSeriesText() const;
    // 0 "Naam AchterNaam", 1 "AchterNaam Naam", 2 "AchterNaam, Naam",
    // 3 "AchterNaam", 4 "Naam", else "NameToUse Error".
    QString NameToUse(int Type) const;
    bool HasNvbCards();
    // Some shot of First..Last of the card has a position.
    bool PscHasPositions(int First, int Last) const;
    bool NvbHasPositions(int First, int Last) const;
    // The lowest whole-ring value of First..Last (an empty shot with its
    // whole-ring value); the personal one is -1 for a card without data.
    int GetPscLowestShot(int First, int Last) const;
    int GetNvbLowestShot(int First, int Last) const;

    // The cards (KSC2 rows) of the current shooter's team as it stands now;
    // a team row is made from three of them.
    int TeamCards();

private:
    // The steps of a recompute; none starts a transaction of its own.
    void UpdateTotPers(const QString& OldLicentie, const QString& OldDiscipline);
    void CalculateTotPers();
    void UpdateTotKvX(const QString& OldLicentie, const QString& OldDiscipline);
    void CalculateTotKvX();
    // TeamRowAllowed: the answer found before the transaction began.
    void UpdateKsc(const QString& OldLicentie, const QString& OldDiscipline, bool TeamRowAllowed);
    void CalculateKsc();
    // Runs `work` on the KSC2 rows of the current shooter's team only, on
    // the primary index (the highest averages last).
    void OnTeamRows(const std::function<void(TTable&)>& work);
    void UpdateNvbFromPsc(const QString& OldLicentie, const QString& OldDiscipline);
    void UpdateTotKorps(const QString& OldVerCode, const QString& OldDiscipline, int OldKorpsNr,
                        const QString& OldKlKorps);
    // The same with the shooter's data decided by the caller (the card, or
    // the combined shots).
    void UpdateTeams(const QString& OldVerCode, const QString& OldDiscipline, int OldKorpsNr,
                     const QString& OldKlKorps, bool HasData);
    // Deletes the non-extra cards at the old (when given) and current key and,
    // when the shooter has fixed-lane cards to cut, cuts them from shots
    // 1..Count of Source (shot n at Source(n)), wrapping round.
    void CutNvbCards(const QString& OldLicentie, const QString& OldDiscipline,
                     const std::function<const TShotItem&(int)>& Source, int Count, bool HasData);
    void UpdateJRes(const QString& OldLicentie, const QString& OldDiscipline);
    void UpdateTotVB(const QString& OldLicentie, const QString& OldDiscipline);
    void CalculateTotVB();
    void MoveExtraNvbCards(const QString& OldLicentie, const QString& OldDiscipline);

    // The full-team question for the current shooter and card: Needed when
    // he is about to join a team that has MaxShootersKorps members (or more)
    // already and his row is not among them; Count is the team's rows.
    struct TTeamCheck {
        bool Needed = false;
        int Count = 0;
        QString Text;
    };
    // OldLicentie / OldDiscipline: the shooter's key before a change of it;
    // his row under that key is his own, not another member's.
    TTeamCheck CheckTeam(const QString& OldLicentie = QString(), const QString& OldDiscipline = QString());
    // The question; true on Yes.
    bool AskFullTeam(const TTeamCheck& check);
    static bool TeamCheckChanged(const TTeamCheck& before, const TTeamCheck& now);
    // Asks the full-team question outside any transaction, then runs
    // body(answer) in a transaction of its own (or the caller's); when the
    // team changed between the question and the lock, the transaction is
    // given up and the question asked again.
    void InTeamTransaction(const std::function<void(bool)>& body, const QString& OldLicentie = QString(),
                           const QString& OldDiscipline = QString());
    void ApplyShooterChangeSteps(const QString& OldLicentie, const QString& OldDiscipline, int OldKorpsNr,
                                 const QString& OldKlKorps, const QString& OldVerCode, bool teamRowAllowed);
    // Opens every table of a recompute for as long as the result lives.
    std::unique_ptr<store::TTablesKeptOpen> KeepRecomputeTablesOpen();
    // The body of CalculateAllTotals, inside the caller's transaction.
    void CalculateSteps(const QString& OldLicentie, const QString& OldDiscipline, int OldKorpsNr,
                        const QString& OldKlKorps, const QString& OldVerCode, bool TeamRowAllowed);
    // Computes one team (VerCode, Discipline, Klasse, KorpsNr) from its KSC2
    // rows and stores it, or deletes its row when fewer than 3 remain.
    void StoreTeam(const QString& VerCode, const QString& Discipline, const QString& Klasse, int KorpsNr,
                   const QString& VerNaam);
    // A class of the shooter's discipline in the current match; raises
    // "Klasse '<code>' niet gevonden!" for a code the discipline lacks.
    TKlassenItem& KlasseOf(const QString& code) const;
    bool EenKlasse() const;
    int OutputNameType() const;
    int CurrentYear() const;

    std::unique_ptr<TNaw> fNaw;
    std::unique_ptr<TJRes> fJRes;
    std::unique_ptr<TPSC> fPsc;
    std::unique_ptr<TTotPers> fTotPers;
    std::unique_ptr<TKSC> fKsc;
    std::unique_ptr<TTotKorps> fTotKorps;
    std::unique_ptr<TNVB> fNvb;
    std::unique_ptr<TTotVB> fTotVB;
    std::unique_ptr<TTotKvX> fTotKvX;
    std::unique_ptr<TTotIntervalPrijs> fTotIntervalPrijs;
    TCombinedRecompute fCombinedRecompute;
};

// The program-wide instance (nullptr until CreateGlobalSchutter).
extern TSchutter* Schutter;
// Creates it when there is none (the data module must exist).
void CreateGlobalSchutter();
// Frees it and clears the reference.
void FreeGlobalSchutter();
