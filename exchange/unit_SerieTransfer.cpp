/*
 * Takes finished series from the database to the shooters' cards, one poll at a time. Start opens
 * the log, and the open logger is itself the sign that the transfer runs. Poll collects the keys
 * of the waiting rows and hands each to Transfer, which turns an exception into a logged failure
 * so that the next row still gets its turn. TransferRow does all its checks before it stores
 * anything, then prints, and marks the row last. The table of last failures, shared by these
 * steps, keeps a row that stays wrong from filling the log.
 */
#include "exchange/unit_SerieTransfer.h"

#include "core/scoring/unit_Schutter.h"
#include "core/store/unitdm_basis.h"
#include "exchange/unit_QXLogger.h"
#include "exchange/unit_SerieData.h"
#include "platform/db/DbQuery.h"
#include "platform/rtl/Exceptions.h"

#include <QList>
#include <QPair>
#include <QSet>

#include <algorithm>

namespace {

// Both parts are put in their stored form, so "123" and "     123" find the same entry among the
// failures.
QString Key(const QString& licence, const QString& discipline) {
    return TSerieData::KeyLicense(licence) + QLatin1Char('|') + discipline.trimmed();
}

} // namespace

TSerieTransfer::TSerieTransfer(TSchutter& schutter, const QString& logFile) : fSchutter(schutter), fLogFile(logFile) {}

// Defined here because the header only declares TQXLogger, and unique_ptr needs the full type to
// delete it.
TSerieTransfer::~TSerieTransfer() = default;

QString TSerieTransfer::ListText(const QString& message, const QString& licence, const QString& discipline) {
    if (licence.isEmpty() || discipline.isEmpty()) return message;
    // Licence "     123" with discipline "KKG" gives "[ 123 - KKG ] " before the message.
    QString bare = licence;
    bare.remove(QLatin1Char(' '));
    return QStringLiteral("[ ") + bare + QStringLiteral(" - ") + discipline + QStringLiteral(" ] ") + message;
}

void TSerieTransfer::Log(const QString& message, const QString& licence, const QString& discipline, int code) {
    const QString text = ListText(message, licence, discipline);
    // The file line carries the code in its text, while the screen gets it as a number. Without a
    // running transfer only the screen is told.
    if (fLogger) fLogger->Log(text + QStringLiteral("  [Code = %1]").arg(code), true);
    if (OnLog) OnLog(text, code);
}

void TSerieTransfer::Start() {
    if (Running()) return;
    // Made before anything else changes: if opening throws, fLogger stays null and Running stays
    // false.
    fLogger = std::make_unique<TQXLogger>(fLogFile);
    // A new run reports each failing row once more, even when its reason is the same as in the
    // last run.
    fFailures.clear();
    fLogger->Log(QString(), true);
    Log(QStringLiteral("---===--- Start ---===---"), {}, {}, LogInformation);
}

void TSerieTransfer::Stop() {
    if (!Running()) return;
    // Must come before the reset, since Log writes to the file only while the logger exists.
    Log(QStringLiteral("---===--- Stop ---===---"), {}, {}, LogInformation);
    fLogger.reset();
}

bool TSerieTransfer::Poll() {
    if (!Running()) return false;
    // The keys first: storing a card and marking a row change the tables
    // the query reads.
    QList<QPair<QString, QString>> keys;
    try {
        if (!dmBasis->Database1->TableExists(QStringLiteral("SerieData")))
            throw Exception(QStringLiteral("De tabel SerieData ontbreekt in de database van de wedstrijd"));
        // the data module's statement on a query of its own: the window's grid keeps its rows
        TQuery q;
        q.SetDatabase(dmBasis->Database1);
        q.SetSQL(dmBasis->qrySerieData->SQL());
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            keys.append({q.FieldByName(QStringLiteral("Licentie")).AsString(),
                         q.FieldByName(QStringLiteral("Discipline")).AsString()});
        q.Close();
    } catch (const std::exception&) {
        // Logged before Stop, so that the reason still reaches the file, ahead of the stop line.
        Log(CurrentErrorText() + QStringLiteral("; het overzetten is gestopt"), {}, {}, LogError);
        Stop();
        return false;
    }
    QSet<QString> pending;
    for (const auto& [licence, discipline] : keys) {
        pending.insert(Key(licence, discipline));
        // OnLog and PrintForms run inside Transfer and may call Stop; the rows not yet taken then
        // wait for a later run.
        if (!Running()) break;
        Transfer(licence, discipline);
    }
    // a row that left the list starts afresh when it comes back
    for (auto it = fFailures.begin(); it != fFailures.end();)
        it = pending.contains(it.key()) ? std::next(it) : fFailures.erase(it);
    return true;
}

TSerieTransfer::TOutcome TSerieTransfer::Transfer(const QString& licence, const QString& discipline) {
    try {
        return TransferRow(licence, discipline);
    } catch (const std::exception&) {
        LogFailure(Key(licence, discipline), CurrentErrorText(), licence, discipline);
        return TOutcome::Failed;
    }
}

TSerieTransfer::TOutcome TSerieTransfer::TransferRow(const QString& licence, const QString& discipline) {
    const QString key = Key(licence, discipline);
    TSerieData data;
    // the bridge may have taken the row back or rewritten it since the keys were read
    if (!data.Load(licence, discipline) || !data.Complete() || data.Printed()) {
        // Forgotten here, so that the same failure is logged again if the row returns.
        fFailures.remove(key);
        return TOutcome::Gone;
    }
    // a licence longer than the key would be cut onto another shooter's card
    const QString refusal = TBaseSchutter::LicenceRefusal(licence);
    if (!refusal.isEmpty()) {
        LogFailure(key, refusal, licence, discipline);
        return TOutcome::BadLicence;
    }
    // This is the engine's own record: loading it selects the shooter for StorePscShots, which is
    // given only the shots.
    TNaw& naw = fSchutter.Naw();
    if (!naw.Load(licence, discipline)) {
        LogFailure(key, QStringLiteral("Onbekende schutter !"), licence, discipline);
        return TOutcome::UnknownShooter;
    }
    // One filled class out of the four is enough to go on.
    if (TBaseSchutter::IsEmptyKlasse(naw.KlPers()) && TBaseSchutter::IsEmptyKlasse(naw.KlKorps()) &&
        TBaseSchutter::IsEmptyKlasse(naw.KlKvX()) && TBaseSchutter::IsEmptyKlasse(naw.KlVB())) {
        LogFailure(key, QStringLiteral("Er is geen Klasse ingevuld !"), licence, discipline);
        return TOutcome::NoClass;
    }
    TPscShots shots{};
    // The longer of the two programmes counts: 30 and 40 shots give 40. The clamp keeps data.S(n)
    // within its 60 places.
    const int count = std::clamp(std::max(naw.SchotPers(), naw.SchotKorps()), 0, TSerieData::ShotCount);
    // a ring above 10.9 is no shot but a fault of the bridge: stored, it would
    // make a card of thousands
    for (int n = 1; n <= count; ++n) {
        // In tenths, 109 passes and 110 is refused. A negative value passes as well, as it means
        // an empty shot.
        const int value = data.S(n);
        if (value <= kHighestShot) continue;
        LogFailure(key, ImpossibleShotText(n, value), licence, discipline);
        return TOutcome::ImpossibleShot;
    }
    // A second loop, so that a bad shot at the end is found before anything of the series is taken
    // over.
    for (int n = 1; n <= count; ++n) {
        TShotItem& shot = shots[size_t(n - 1)];
        shot.SetShot(data.S(n));
        shot.SetXOffset(data.X(n));
        shot.SetYOffset(data.Y(n));
    }
    fSchutter.StorePscShots(shots, true);
    Log(QStringLiteral("Data overgezet"), licence, discipline, LogInformation);

    if (PrintForms && PrintForms(licence, discipline))
        Log(QStringLiteral("Afdruktaken verwerkt"), licence, discipline, LogInformation);

    // Marking comes last: an exception while storing or printing leaves the row unprinted, and the
    // next poll takes it again.
    const bool marked = data.MarkPrinted();
    fFailures.remove(key);
    if (!marked) {
        Log(QStringLiteral("De serie is intussen opnieuw aangeleverd; de nieuwe serie wordt bij de volgende ronde "
                           "overgezet"),
            licence, discipline, LogNotice);
        return TOutcome::Rewritten;
    }
    Log(QStringLiteral("Overheveling data compleet"), licence, discipline, LogInformation);
    return TOutcome::Transferred;
}

void TSerieTransfer::LogFailure(const QString& key, const QString& message, const QString& licence,
                                const QString& discipline) {
    const auto it = fFailures.constFind(key);
    // A shooter who stays unknown is logged once over many polls; when the reason changes to a
    // missing class, that is logged as a new line.
    if (it != fFailures.constEnd() && *it == message) return;
    fFailures.insert(key, message);
    Log(message, licence, discipline, LogError);
}
