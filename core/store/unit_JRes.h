#pragma once
// Year results: for each shooter and discipline one score and one number of
// shots per year, in the table JRES2 (LicNr, Discipline, Naam, then a pair
// "Res<year>" / "S<year>" for every year from 1994, then InvDatum).
//
// Years. The table has a column pair for every year from 1994 up to the
// current year (at least up to 2025): a new table is made so, and the data
// module's upgrade adds the pairs of later years to an older table
// (TJRes::YearFieldDefs lists them). A TJRes object holds the years from
// 1994 up to the current year at the time it was made (FirstYear..LastYear).
// A year outside that range has no place: Jaar(year) then hands out a
// detached item that reads as "no result" and is never stored, so a result
// of such a year can never land in the columns of another year. A year of
// the range whose columns the table lacks (a table not yet upgraded) is read
// as "no result" and not written.

#include "platform/interact/WindowHooks.h"
#include "platform/rtl/DateTime.h"
#include "platform/db/DbTypes.h"
#include "core/store/unit_BaseSchutter.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TJaarItem {
public:
    TJaarItem() { Clear(); }
    double Score() const { return fScore; }
    void SetScore(double value) { fScore = value; }
    int Schoten() const { return fSchoten; }
    void SetSchoten(int value) { fSchoten = value; }
    // Score -10 (below 0: no result), Schoten 0.
    void Clear() {
        fScore = -10;
        fSchoten = 0;
    }
    void Assign(const TJaarItem& source) {
        fScore = source.fScore;
        fSchoten = source.fSchoten;
    }
    bool HasResult() const { return fScore >= 0; }

private:
    double fScore = -10;
    int fSchoten = 0;
};

class TJRes : public TBaseSchutter {
public:
    static constexpr int FirstYear = 1994;
    // The last year of the original layout; the table always reaches at least this far.
    static constexpr int FixedLastYear = 2025;

    // Binds to the data module's TJRES2 unless a table is given.
    explicit TJRes(TTable* table = nullptr);
    ~TJRes() override;

    QString Naam() const { return fNaam; }
    void SetNaam(const QString& value) { fNaam = value; }
    rtl::TDateTime InvDatum() const { return fInvDatum; }
    void SetInvDatum(rtl::TDateTime value) { fInvDatum = value; }

    // The years this object holds.
    int LastYear() const { return fFirstYear + int(fJaren.size()) - 1; }
    bool HasJaar(int year) const { return year >= FirstYear && year <= LastYear(); }
    // The item of a year; outside FirstYear..LastYear a detached item,
    // cleared at every call and never stored.
    TJaarItem& Jaar(int year);
    const TJaarItem& Jaar(int year) const;

    // Licentie and Discipline empty, every year cleared; Naam and InvDatum stay.
    void Clear();
    // From another TJRes: the key, Naam, InvDatum and every year both hold.
    // Any other record raises EConvertError.
    void Assign(const TBaseSchutter& source) override;

    void CreateTable() override;
    // Reads the current row: every field by name, the licence without its
    // leading blanks; a year without columns, or whose columns are empty
    // (added to an older table), reads as no result.
    void LoadFromTable() override;
    // The store rule on the primary index; the row is always written.
    // InvDatum becomes now when SetInvDatumNow, else the object's is kept.
    void SaveToTable(const QString& OldLicentie, const QString& OldDiscipline, bool SetInvDatumNow);
    // The same, keeping the object's InvDatum.
    void SaveToTable(const QString& OldLicentie, const QString& OldDiscipline) override;

    // On the primary index, opening and closing the table when it was closed
    // (the row found is then no longer current).
    bool Find(const QString& Licentie, const QString& Discipline);
    void Delete(const QString& Licentie, const QString& Discipline);

    // Lets the user edit the year results of a shooter in the dialog "Jaar
    // resultaten": on OK the row is stored (InvDatum now) and the result is
    // true; on Cancel nothing is stored. JRES2 is closed again on every path,
    // also when the dialog's numbers do not convert (the error passes on and
    // nothing is written). A program without the dialog raises EWindowMissing.
    bool Edit(const QString& Licentie, const QString& Discipline, const QString& Naam);
    // The dialog edits `work` and returns true on OK (after copying its
    // grids into it; a bad number raises). Filled by the program's InstallWindows().
    static TWindowHook<bool(TJRes& work)>& EditWindow();

    // ------------------------------------------------------------ layout
    static constexpr const char* TableName = "JRES2";
    static QString ResField(int year);       // "Res1994"
    static QString SchotenField(int year);   // "S1994"
    // The last year a table needs columns for now: the current year, at least 2025.
    static int CurrentLastYear();
    // The column pairs of the years FirstYear..lastYear, in table order
    // (Res<year> a float, S<year> an integer).
    static TFieldDefs YearFieldDefs(int lastYear = CurrentLastYear());
    // The whole layout with year pairs up to lastYear.
    static void DefineLayout(TFieldDefs& fields, TIndexDefs& indexes, int lastYear = CurrentLastYear());
    // The question of the rebuild.
    static QString RebuildQuestionText();

    bool RebuildTable(bool Forwards) override;

protected:
    QString RebuildSubject() const override { return QStringLiteral("Jaar Resultaten"); }

private:
    QString fNaam;
    rtl::TDateTime fInvDatum = 0;
    int fFirstYear = FirstYear;
    std::vector<TJaarItem> fJaren;
    mutable TJaarItem fDetached;
};
