/*
 * Moves a final between the lanes in memory, its table, the match's shooter data and the display.
 * Lanes are filled from the stored final or from qualification results; shots then arrive by hand,
 * from a reader or from FinalData, and each new one leads to a recalculated lane and a message to
 * the display. Leaving a field and the electronic import can store the final themselves, the other
 * ways in leave that to the caller. What is remembered between calls is which final the lanes hold
 * and which refused rows have been reported.
 */
#include "core/finals/unit_FinaleRun.h"

#include "core/finals/unit_FinaleData.h"
#include "core/store/unit_BaseSchutter.h"
#include "core/store/unit_StoreSupport.h"
#include "core/store/unit_Totals.h"
#include "core/store/unitdm_basis.h"
#include "platform/db/DbDatabase.h"
#include "platform/db/DbQuery.h"
#include "platform/interact/Dialogs.h"

#include <cmath>
#include <utility>

namespace {
// The separator appears only between two filled texts; a club without a place gives just the club.
QString Joined(const QString& a, const QString& sep, const QString& b) {
    return !a.isEmpty() && !b.isEmpty() ? a + sep + b : a + b;
}
// Rounds instead of cutting off, so 9.4999999 becomes 95 and not 94.
int Tenths(double rings) { return int(std::nearbyint(rings * 10.0)); }
} // namespace

// Members are initialised in the order of their declaration, not of this list; fControl and fGuard
// should stay declared before fDisplay, which is built from them.
TFinaleRun::TFinaleRun(TFinaleConfig& config, TDataSet* finale, TDataSet* control)
    : fConfig(config), fFinale(finale), fControl(control), fDisplay(fControl, fGuard) {}

// False means nothing was written: no final is chosen or the data source is no TTable. Errors of
// the database pass on as exceptions.
bool TFinaleRun::StoreFinal() {
    if (!fConfig.Configured()) return false;
    auto* table = qobject_cast<TTable*>(fFinale.DataSource());
    if (!table) return false;
    table->Open();
    // Closes the table on every way out, an exception included. Declared before the transaction,
    // it is destroyed after it, so the transaction ends while the table is still open.
    struct Closer {
        TTable* t;
        ~Closer() { t->Close(); }
    } closer{table};
    // the eight lanes in one transaction: a display or ZQ reading meanwhile,
    // or a store cut short, never sees lanes of two different stores
    TTransaction transaction(store::DatabaseOf(*table));
    for (int lane = 1; lane <= 8; ++lane) {
        const TShooterItem& s = Lane(lane);
        // One record object serves all lanes, so it is emptied first to keep values of the
        // previous lane out. Empty lanes go through Store as well.
        fFinale.Clear();
        fFinale.SetBaan(lane);
        fFinale.SetDiscipline(fConfig.Discipline());
        fFinale.SetKlasse(fConfig.Klasse());
        fFinale.SetLicense(s.License);
        fFinale.SetPreTotal(s.PreTotal);
        for (int j = 1; j <= 10; ++j) fFinale.Shot(j) = s.Shot(j);
        // Slots 11 and 12 of the stored row are the tie-break shots; LoadFinal reads them back
        // from the same places.
        fFinale.Shot(11) = s.Equal(1);
        fFinale.Shot(12) = s.Equal(2);
        fFinale.Store(fConfig.Discipline(), fConfig.Klasse(), lane);
    }
    transaction.Commit();
    return true;
}

void TFinaleRun::LoadFinal(const QString& matchKey) {
    // The control character between the parts keeps different finals apart: "A" with "BC" and "AB"
    // with "C" would otherwise give the same key.
    const QString key = matchKey + QChar(1) + fConfig.Discipline() + QChar(1) + fConfig.Klasse();
    // the same final again (a new title, another input direction): the lanes
    // hold what was typed since the last store, which the table does not
    if (key == fLoadedKey && fConfig.Configured()) return;
    // Lanes without a stored row are skipped below, so finalists of another final have to go
    // first. After a failed load the remembered key is empty, and the lanes are emptied again
    // before the next attempt.
    if (key != fLoadedKey) ClearAllLanes();
    auto* table = qobject_cast<TTable*>(fFinale.DataSource());
    if (!table || !fConfig.Configured()) {
        // Nothing can be read, yet the key is noted, so a further call for the same final does not
        // empty the lanes.
        fLoadedKey = key;
        return;
    }
    // known as loaded only once it is: a load that fails is made again
    fLoadedKey.clear();
    table->Open();
    struct Closer {
        TTable* t;
        ~Closer() { t->Close(); }
    } closer{table};
    for (int lane = 1; lane <= 8; ++lane) {
        if (!fFinale.Load(fConfig.Discipline(), fConfig.Klasse(), lane)) continue;
        TShooterItem& s = Lane(lane);
        s.License = fFinale.License();
        s.Discipline = fConfig.Discipline();
        s.PreTotal = fFinale.PreTotal();
        QString first, last, code, place, club;
        s.Naam.clear();
        s.ClubCode.clear();
        s.ClubText.clear();
        // The name and club are looked up by licence; for an unknown shooter they stay empty while
        // licence and shots are still loaded.
        if (!s.License.trimmed().isEmpty() && dmBasis) {
            if (dmBasis->FindShooterName(s.License, first, last)) s.Naam = Joined(last, QStringLiteral(", "), first);
            if (FindShooterClub(s.License, code, place, club)) {
                s.ClubCode = code;
                s.ClubText = Joined(club, QStringLiteral(" - "), place);
            }
        }
        for (int j = 1; j <= 10; ++j) s.Shot(j) = fFinale.Shot(j);
        s.Equal(1) = fFinale.Shot(11);
        s.Equal(2) = fFinale.Shot(12);
        // Serie and Total are not read from the table but derived here, after PreTotal and the
        // shots are in place.
        s.Recalc();
    }
    fLoadedKey = key;
}

// Puts a shooter on a lane with the qualification total as PreTotal. All refusals come before the
// first assignment, so false leaves the lane as it was.
bool TFinaleRun::PlaceFinalist(int lane, const QString& license, const QString& discipline) {
    if (!dmBasis) return false;
    // one shooter on two lanes would stand twice in the final and its ranking
    const QString key = TBaseSchutter::KeyForm(license);
    // Both licences are compared in KeyForm, the form in which the lane keeps them. An empty
    // licence matches nobody, so empty lanes do not block each other.
    for (int other = 1; other <= 8; ++other)
        if (other != lane && !key.trimmed().isEmpty() && TBaseSchutter::KeyForm(Lane(other).License) == key) {
            MessageDlg(QStringLiteral("Waarschuwing"),
                       QStringLiteral("De schutter met licentie %1 staat al op baan %2.").arg(key.trimmed()).arg(other),
                       MsgIcon::Warning);
            return false;
        }
    TTotPers tot;
    // Remembers whether this call opened the table, so that one already open is not closed under
    // its user.
    const bool opened = tot.OpenTable();
    const bool found = tot.Find(license, discipline);
    if (found) tot.LoadFromTable();
    if (opened) tot.CloseTable();
    if (!found) return false;
    TShooterItem& s = Lane(lane);
    s.License = TBaseSchutter::KeyForm(license);
    s.Discipline = fConfig.Discipline();
    s.Klasse = fConfig.Klasse();
    QString first, last, code, place, club;
    dmBasis->FindShooterName(s.License, first, last);
    s.Naam = last + QStringLiteral(", ") + first;
    FindShooterClub(s.License, code, place, club);
    s.ClubCode = code;
    s.ClubText = club + QStringLiteral(" - ") + place;
    s.PreTotal = tot.Totaal();
    // Shots already on the lane are not cleared and count on top of the new PreTotal.
    s.Recalc();
    return true;
}

int TFinaleRun::AutoFill() {
    if (!dmBasis) return 0;
    TQuery& q = *dmBasis->qFinalShooters;
    SelectCandidates(q, fConfig.Discipline(), fConfig.Klasse());
    struct Closer {
        TQuery& q;
        ~Closer() { q.Close(); }
    } closer{q};
    // The keys are copied out before any lane is touched. They come best qualification first, so
    // the first row goes to lane 1, and at most eight are taken.
    std::vector<std::pair<QString, QString>> rows;
    for (q.First(); !q.Eof() && rows.size() < 8; q.Next())
        rows.emplace_back(q.FieldByName(QStringLiteral("Licentie")).AsString(),
                          q.FieldByName(QStringLiteral("Discipline")).AsString());
    // the lanes filled here are taken over whole: a candidate that moves from
    // lane 2 to lane 1 does not stand on lane 2 any more
    std::vector<QString> before;
    // Empties the licences so that the duplicate check in PlaceFinalist does not refuse a
    // candidate who only changes lanes. Lanes beyond the last row keep their finalist and still
    // take part in that check.
    for (size_t i = 0; i < rows.size(); ++i) before.push_back(std::exchange(Lane(int(i) + 1).License, QString()));
    int placed = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (PlaceFinalist(int(i) + 1, rows[i].first, rows[i].second)) ++placed;
        else Lane(int(i) + 1).License = before[i];
    }
    return placed;
}

void TFinaleRun::ClearLane(int lane) {
    Lane(lane).ClearShots();
    Lane(lane).ClearShooter();
}

// The qualification totals go too, because ClearShots sets PreTotal to 0; names and licences stay.
void TFinaleRun::ClearAllShots() {
    for (int lane = 1; lane <= 8; ++lane) Lane(lane).ClearShots();
}

void TFinaleRun::ClearAllLanes() {
    for (int lane = 1; lane <= 8; ++lane) ClearLane(lane);
}

// Returns whether the shot changed; text is what the field holds when it is left.
bool TFinaleRun::TakeFieldText(int lane, int shot, bool equal, const QString& text) {
    TShooterItem& s = Lane(lane);
    TShotItem& item = equal ? s.Equal(shot) : s.Shot(shot);
    // compared in tenths: 9.5 typed is the 95 that is stored
    const int newTenths = text.isEmpty() ? TShotItem::NoShot : Tenths(StrToShotReal(text));
    // Leaving a field untouched must end here: the new item below would lose the position a reader
    // gave the shot.
    if (newTenths == item.Shot()) return false;
    item = TShotItem();
    item.SetShot(newTenths);
    s.Recalc();
    fDisplay.SendShot(lane, shot, item);
    return true;
}

// Without a store to make, this is just TakeFieldText. Otherwise the final is stored even when the
// field did not change.
bool TFinaleRun::LeaveField(int lane, int shot, bool equal, const QString& text, bool storeFinal) {
    auto* table = qobject_cast<TTable*>(fFinale.DataSource());
    if (!storeFinal || !table || !fConfig.Configured()) return TakeFieldText(lane, shot, equal, text);
    // Taking the field and storing share this transaction, and StoreFinal opens its own inside it.
    // Its result needs no check, since the conditions for false were excluded above. An exception
    // does not undo the shot in memory.
    TTransaction transaction(store::DatabaseOf(*table));
    const bool changed = TakeFieldText(lane, shot, equal, text);
    StoreFinal();
    transaction.Commit();
    return changed;
}

// Unlike typed text, an equal value is taken again, since its position may differ. Nothing is
// stored here.
void TFinaleRun::TakeReaderShot(int lane, int shot, bool equal, double rings, int x, int y) {
    TShooterItem& s = Lane(lane);
    TShotItem& item = equal ? s.Equal(shot) : s.Shot(shot);
    item = TShotItem();
    item.SetShot(Tenths(rings));
    item.SetXOffset(x);
    item.SetYOffset(y);
    s.Recalc();
    fDisplay.SendShot(lane, shot, item);
}

// Fills only shots that are still NoShot, so typed values win and merging the same row again
// changes nothing. Both send and refused may be left empty.
bool MergeFinalData(TShooterList& shooters, const TFinalData& row, const QString& finalDiscipline,
                    const std::function<void(int, int, bool)>& send, QStringList* refused) {
    bool changed = false;
    // false for a value above 10.9: the shot stays as it is and is named in refused
    auto take = [&](TShotItem& item, int k) {
        if (row.S(k) > TShotItem::HighestShot) {
            if (refused) *refused << ImpossibleShotText(k, row.S(k));
            return false;
        }
        item.SetShot(row.S(k));
        item.SetXOffset(row.X(k));
        item.SetYOffset(row.Y(k));
        changed = true;
        return true;
    };
    for (int i = 0; i < shooters.Count(); ++i) {
        TShooterItem& s = shooters.Items(i);
        // The empty licence is ruled out first: a row that was not found is empty too and would
        // otherwise match an empty lane.
        if (s.License.isEmpty() || s.License != row.License() || finalDiscipline != row.Discipline()) continue;
        // The order of the conditions matters: take runs only for a free shot with a value, and
        // send only after take succeeded. A refused shot stays free and is tried again at the next
        // merge.
        for (int j = 1; j <= 10; ++j)
            if (s.Shot(j).Shot() == TShotItem::NoShot && row.S(j) >= 0 && take(s.Shot(j), j) && send)
                send(s.Baan, j, false);
        if (s.Equal(1).Shot() == TShotItem::NoShot && row.S(11) >= 0 && take(s.Equal(1), 11) && send)
            send(s.Baan, 1, true);
        // Shot 11 is the first tie-break; of 12 to 30 the last one present becomes the second.
        // With 12, 13 and 14 filled, k is 14. Once taken, later ones no longer replace it.
        int k = 0;
        for (int i2 = 12; i2 <= TFinalData::ShotCount; ++i2)
            if (row.S(i2) >= 0) k = i2;
        if (k > 0 && s.Equal(2).Shot() == TShotItem::NoShot && take(s.Equal(2), k) && send) send(s.Baan, 2, true);
        // Runs after the sends of this finalist, so send must not rely on Serie or Total.
        s.Recalc();
    }
    return changed;
}

TImportResult TFinaleRun::ImportElectronic() {
    if (!dmBasis || !FinalDataTableExists()) return TImportResult::NoTable;
    TQuery& q = *dmBasis->qryFinalData;
    // Closed and opened again so that the query runs anew and sees rows added since the last
    // import.
    q.Close();
    q.Open();
    std::vector<std::pair<QString, QString>> keys;
    for (q.First(); !q.Eof(); q.Next())
        keys.emplace_back(q.FieldByName(QStringLiteral("Licentie")).AsString(),
                          q.FieldByName(QStringLiteral("Discipline")).AsString());
    // Only the keys are needed from the query; each row is loaded by its key in the loop below.
    q.Close();
    bool changed = false;
    TFinalData row;
    for (const auto& [lic, disc] : keys) {
        // a licence longer than the key would be cut onto another finalist's
        const QString refusal = TBaseSchutter::LicenceRefusal(lic);
        if (!refusal.isEmpty()) {
            const QString key = lic + QLatin1Char('|') + disc;
            // The import can be repeated, so the row is skipped each time but reported only the
            // first time.
            if (!fRefusedRows.contains(key)) {
                fRefusedRows.insert(key);
                if (OnRefusedRow)
                    OnRefusedRow(QStringLiteral("Een rij van FinalData (discipline %1) wordt overgeslagen. %2")
                                     .arg(disc.trimmed(), refusal));
            }
            continue;
        }
        row.Load(lic, disc);
        QStringList refused;
        // The compound assignment always makes the call, so later rows are merged even after
        // changed is true.
        changed |= MergeFinalData(
            fShooters, row, fConfig.Discipline(),
            [this](int lane, int nr, bool equal) {
                TShooterItem& s = Lane(lane);
                fDisplay.SendShot(lane, nr, equal ? s.Equal(nr) : s.Shot(nr));
            },
            &refused);
        if (refused.isEmpty()) continue;
        // told once for what the row holds; a row written again with other values is told again
        const QString message = QStringLiteral("[ %1 - %2 ] ").arg(lic.trimmed(), disc.trimmed()) +
                                refused.join(QStringLiteral("; "));
        const QString key = lic + QLatin1Char('|') + disc + QLatin1Char('|') + message;
        if (fRefusedRows.contains(key)) continue;
        fRefusedRows.insert(key);
        if (OnRefusedRow) OnRefusedRow(message);
    }
    // One store covers all rows and is left out when no shot was taken. The result tells about the
    // lanes, not about whether a table was there to store in.
    if (changed) StoreFinal();
    return changed ? TImportResult::Changed : TImportResult::Unchanged;
}

// Sends final shot j for all eight lanes, empty ones included; tie-break shots are not covered,
// and j must be 1 to 10.
void TFinaleRun::ResendShot(int j) {
    for (int lane = 1; lane <= 8; ++lane) fDisplay.SendShot(lane, j, Lane(lane).Shot(j));
}

TFinalResultList TFinaleRun::ResultList() {
    TFinalResultList list;
    // Totals first, because the ranking compares them as they stand.
    fShooters.RecalcAll();
    fShooters.SortByRank();
    auto shotText = [](const TShotItem& s) {
        return s.Shot() == TShotItem::NoShot ? QString() : FormatOneDecimal(s.ShotReal());
    };
    // Now i is the rank: finalists with equal results still get successive numbers. Empty lanes
    // add a row too, with ten blank shots, so the list has eight rows.
    for (int i = 0; i < 8; ++i) {
        const TShooterItem& s = fShooters.Items(i);
        TFinalResultRow row;
        if (!s.IsEmpty()) {
            row.Empty = false;
            row.Nr = QString::number(i + 1);
            row.Name = s.Naam;
            row.ClubName = s.ClubCode.trimmed() + QStringLiteral("  ") + s.ClubText;
            row.License = s.License.trimmed();
            row.Lane = QString::number(s.Baan);
            for (int j = 1; j <= 10; ++j) row.Shots << shotText(s.Shot(j));
            row.Equal1 = shotText(s.Equal(1));
            row.Equal2 = shotText(s.Equal(2));
            row.FinalTotal = FormatOneDecimal(s.Serie);
            row.PreTotal = FormatWhole(s.PreTotal);
            row.Total = FormatOneDecimal(s.Total);
            if (!row.Equal1.isEmpty() || !row.Equal2.isEmpty()) list.ShowBarrage = true;
        } else {
            for (int j = 1; j <= 10; ++j) row.Shots << QString();
        }
        list.Rows.push_back(row);
    }
    // Restores lane order, so that position 0 is lane 1 again for whoever walks the list next.
    fShooters.SortByLane();
    return list;
}

QString TFinaleRun::Caption(int lane) const {
    // The cast is needed because FindByLane exists only for a changeable list; nothing is changed
    // through it. The lane must be 1 to 8, as the result is used without a test for nullptr.
    const TShooterItem& s = const_cast<TShooterList&>(fShooters).FindByLane(lane)[0];
    // The four texts go in through a single arg call, so a "%1" inside a name is not taken for a
    // placeholder.
    return QStringLiteral(" Baan %1 - %2 [%3]  %4 [%5]")
        .arg(lane)
        .arg(s.Naam, s.License.trimmed(), s.ClubText, s.ClubCode.trimmed());
}
