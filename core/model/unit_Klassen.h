#pragma once
// Disciplines and classes of a match, and the competition kinds.
//
// Every match has its own list of disciplines (TKlassen), every discipline its
// own list of classes (TKlassenList of TKlassenItem). Discipline 0 ("NB") and
// item 0 of every discipline ("NB", "Geen") are fixed: they are the discipline
// and class of a shooter whose discipline or class is unknown.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Extended80.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TQXReader;
class TQXWriter;

// The codes as the tables store them, and so as the match keeps them: cut to
// the field (6 characters for a discipline, 4 for a class, whole characters)
// and without trailing blanks, a discipline also in upper case. A code the
// match kept otherwise would never equal the code read back from a table.
QString DisciplineCodeForm(const QString& value);
QString KlasseCodeForm(const QString& value);

// A failed lookup of a discipline or a class; the message is shown as it stands.
class EKlassenError : public Exception { using Exception::Exception; };

// One class of a discipline.
class TKlassenItem {
public:
    TKlassenItem() = default;

    // At most 4 characters, no trailing blanks (KlasseCodeForm).
    QString Code() const { return fCode; }
    void SetCode(const QString& value);
    QString Naam() const { return fNaam; }
    void SetNaam(const QString& value);
    int SchotenPers() const { return fSchotenPers; }
    void SetSchotenPers(int value);
    int SchotenKorps() const { return fSchotenKorps; }
    void SetSchotenKorps(int value);
    int SchotenPrest() const { return fSchotenPrest; }
    void SetSchotenPrest(int value);
    int SchotenKaart() const { return fSchotenKaart; }
    void SetSchotenKaart(int value);
    // The byte properties keep the low 8 bits of the value given.
    int PrijsPers() const { return fPrijsPers; }
    void SetPrijsPers(int value);
    int PrijsKorps() const { return fPrijsKorps; }
    void SetPrijsKorps(int value);
    int PrijsKvX() const { return fPrijsKvX; }
    void SetPrijsKvX(int value);
    int PrijsVB() const { return fPrijsVB; }
    void SetPrijsVB(int value);
    bool OpTiendePers() const { return fOpTiendePers; }
    void SetOpTiendePers(bool value);
    bool OpTiendeKorps() const { return fOpTiendeKorps; }
    void SetOpTiendeKorps(bool value);
    bool OpTiendeKvX() const { return fOpTiendeKvX; }
    void SetOpTiendeKvX(bool value);
    bool OpTiendeVB() const { return fOpTiendeVB; }
    void SetOpTiendeVB(bool value);
    int MinLeeftijd() const { return fMinLeeftijd; }
    void SetMinLeeftijd(int value);
    int MaxLeeftijd() const { return fMaxLeeftijd; }
    void SetMaxLeeftijd(int value);
    bool PerSeizoen() const { return fPerSeizoen; }
    void SetPerSeizoen(bool value);
    int MaxShootersKorps() const { return fMaxShootersKorps; }
    void SetMaxShootersKorps(int value);
    bool Reserved() const { return fReserved; }
    void SetReserved(bool value);

    bool IsModified() const { return fModified; }
    void SetModified(bool value) { fModified = value; }

    // Copies every stored property through the setters.
    void Assign(const TKlassenItem& source);

    // One class record of the match file (the same in every file version).
    void LoadFromStream(TQXReader& reader);
    void SaveToStream(TQXWriter& writer) const;

private:
    template <class T> void Change(T& field, const T& value);

    QString fCode;
    QString fNaam;
    int fSchotenPers = 40;
    int fSchotenKorps = 60;
    int fSchotenPrest = 600;
    int fSchotenKaart = 1;
    int fPrijsPers = 3;
    int fPrijsKorps = 3;
    int fPrijsKvX = 1;
    int fPrijsVB = 3;
    bool fOpTiendePers = false;
    bool fOpTiendeKorps = false;
    bool fOpTiendeKvX = false;
    bool fOpTiendeVB = false;
    int fMinLeeftijd = 0;
    int fMaxLeeftijd = 0;
    bool fPerSeizoen = false;
    int fMaxShootersKorps = 3;
    bool fReserved = false;
    bool fModified = false;
};

// One discipline with its classes. Item 0 ("NB", "Geen") is created with the
// discipline and can be neither deleted nor replaced.
class TKlassenList {
public:
    TKlassenList();
    TKlassenList(const TKlassenList&) = delete;
    TKlassenList& operator=(const TKlassenList&) = delete;

    int Schijftype() const { return fSchijftype; } // target type 0..7
    void SetSchijftype(int value);                // keeps the low 8 bits
    QString Naam() const { return fNaam; }
    void SetNaam(const QString& value);
    // Upper case, at most 6 characters, no trailing blanks (DisciplineCodeForm).
    QString Code() const { return fCode.toUpper(); }
    void SetCode(const QString& value);
    bool Reserved() const { return fReserved; }
    void SetReserved(bool value);
    bool DrieHoudingen() const { return fDrieHoudingen; }
    void SetDrieHoudingen(bool value);
    QString DisciplineNr1() const { return fDisciplineNr1; }
    void SetDisciplineNr1(const QString& value);
    QString DisciplineNr2() const { return fDisciplineNr2; }
    void SetDisciplineNr2(const QString& value);
    QString DisciplineNr3() const { return fDisciplineNr3; }
    void SetDisciplineNr3(const QString& value);

    // A new class with the item defaults, appended / inserted at Index (at least 1).
    TKlassenItem* Add();
    TKlassenItem* Insert(int index);
    // A class with SchotenPers = SchotenKorps = Shots, performance shots 999 and
    // every prize limit 3.
    TKlassenItem* AddKlasse(const QString& code, const QString& naam, int shots, int minAge, int maxAge);
    void Delete(int index); // only 1..Count-1
    void Clear();           // every class but item 0
    int GetCount() const { return static_cast<int>(fItems.size()); }
    int Count() const { return GetCount(); }

    // Raises EKlassenError "Klasse niet gevonden! (onjuiste index)" outside 0..Count-1.
    TKlassenItem* GetKlasse(int index) const;
    // Case counts. -1 when absent.
    int IndexOfKlasse(const QString& code) const;
    // Raises EKlassenError "Klasse '<code>' niet gevonden!" when absent.
    TKlassenItem* KlasseByCode(const QString& code) const;

    // Smallest SchotenPers below 200 of the classes 1..Count-1; 0 when none.
    int MinSchotenPers() const;

    // Clear, then the senior, dames, veterans and youth classes.
    void SetDefaultKlassen();

    void Assign(const TKlassenList& source);

    bool IsModified() const;
    void SetModified(bool value);

private:
    template <class T> void Change(T& field, const T& value);

    int fSchijftype = 0;
    QString fNaam;
    QString fCode;
    bool fReserved = false;
    bool fDrieHoudingen = false;
    QString fDisciplineNr1 = QStringLiteral("NB");
    QString fDisciplineNr2 = QStringLiteral("NB");
    QString fDisciplineNr3 = QStringLiteral("NB");
    std::vector<std::unique_ptr<TKlassenItem>> fItems;
    bool fModified = false;
};

// The disciplines of a match. A new object holds discipline 0 ("Niet Bekend",
// "NB") and the built-in list of 22 disciplines.
class TKlassen {
public:
    TKlassen();
    TKlassen(const TKlassen&) = delete;
    TKlassen& operator=(const TKlassen&) = delete;

    TKlassenList* Add();
    void Delete(int index); // only 1..Count-1
    void Clear();           // every discipline but discipline 0
    int GetCount() const { return static_cast<int>(fDisciplines.size()); }
    int Count() const { return GetCount(); }

    // Raises EKlassenError "Discipline niet gevonden! (index onjuist)" outside 0..Count-1.
    TKlassenList* GetDiscipline(int index) const;

    // The first discipline whose (upper-case) code equals Code as given; -1 when absent.
    int IndexOfCode(const QString& code) const;
    // Raises EKlassenError "Discipline '<code>' niet gevonden!" when absent.
    TKlassenList* DisciplineByCode(const QString& code) const;
    // Exact compare of the full name; -1 when absent.
    int IndexOfNaam(const QString& naam) const;
    // Raises EKlassenError "Discipline met naam '<naam>' niet gevonden!" when absent.
    TKlassenList* DisciplineByNaam(const QString& naam) const;
    // "ERROR" when there is no such discipline.
    QString CodeToNaam(const QString& code) const;
    QString NaamToCode(const QString& naam) const;
    // True when a discipline other than the one at Index has this code (upper case compare).
    bool CodeExists(const QString& code, int index) const;

    // Lists owned by this object and refilled by each call.
    const QStringList& GetDisciplineNamen();
    // Names / codes of the classes with a non-empty code of the discipline with
    // that code; empty when there is no such discipline.
    const QStringList& GetKlasseNamen(const QString& code);
    const QStringList& GetKlasseCodes(const QString& code);

    void Assign(const TKlassen& source);

    bool IsModified() const;
    void SetModified(bool value);

    // The discipline block of the match file. Written always in the list form;
    // read in the layout of the file's version.
    void LoadFromStream(TQXReader& reader, const Extended80& version);
    void SaveToStream(TQXWriter& writer, const Extended80& version) const;

private:
    void BuildDefaultList();

    std::vector<std::unique_ptr<TKlassenList>> fDisciplines;
    QStringList fDisciplineNamen;
    QStringList fKlasseNamen;
    QStringList fKlasseCodes;
    bool fModified = false;
};

// The competition kind.
enum TDisciplineVorm : int {
    dvPersoonlijk = 0,
    dvKorps = 1,
    dvVasteBanen = 2,
    dvKampioenschap = 3,
    dvIntervalPrijs = 4,
};

// Clears the list and adds the five names in value order.
void GetDisciplineVormNames(QStringList& list);
// The name; "Persoonlijk" for a value outside 0..4.
QString DisciplineVormToString(int value);
// The value of the name compared exactly; 0 for any other text.
int StringToDisciplineVorm(const QString& name);

// The registered identifier conversions of the competition kind: value to name,
// and name (compared without regard to case) to value. False when unknown.
bool DisciplineVormToIdent(int value, QString& ident);
bool IdentToDisciplineVorm(const QString& ident, int& value);
