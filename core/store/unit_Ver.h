#pragma once
// The club record: one row of the club table VER2 in typed properties. It
// creates the table with the default club, loads, stores (also under a
// changed code), deletes and looks up clubs, and rebuilds the table.
//
// Club codes are kept in the table right-aligned in 8 characters without
// leading zeros ("0012" is stored as "      12"). Every search (Exists,
// Lookup, Delete, the key of SaveToTable) builds that stored form first, so
// "12", "0012" and "      12" all name the same club. The default club "0"
// ("       0") is never deleted.

#include "platform/rtl/DateTime.h"

#include <QString>

class TTable;
class TFieldDefs;
class TIndexDefs;

class TVer {
public:
    // The record works on the data module's TVER2 unless a table is given
    // (a table of another folder, or a test's own).
    explicit TVer(TTable* table = nullptr);
    ~TVer();
    TVer(const TVer&) = delete;
    TVer& operator=(const TVer&) = delete;

    // The table in use: the one given, else dmBasis->TVER2 (nullptr when
    // there is no data module).
    TTable* Table() const;

    QString VerCode() const { return fVerCode; }
    void SetVerCode(const QString& value) {
        if (value != fVerCode) fVerCode = value;
    }
    QString VerNaam() const { return fVerNaam; }
    void SetVerNaam(const QString& value) { fVerNaam = value; }
    QString VerAdres() const { return fVerAdres; }
    void SetVerAdres(const QString& value) { fVerAdres = value; }
    QString VerPostCode() const { return fVerPostCode; }
    void SetVerPostCode(const QString& value) { fVerPostCode = value; }
    QString VerPlaats() const { return fVerPlaats; }
    void SetVerPlaats(const QString& value) { fVerPlaats = value; }
    QString VerTelNr() const { return fVerTelNr; }
    void SetVerTelNr(const QString& value) { fVerTelNr = value; }
    QString District() const { return fDistrict; }
    void SetDistrict(const QString& value) { fDistrict = value; }
    QString Regio() const { return fRegio; }
    void SetRegio(const QString& value) { fRegio = value; }
    QString SecNaam() const { return fSecNaam; }
    void SetSecNaam(const QString& value) { fSecNaam = value; }
    QString SecAdres() const { return fSecAdres; }
    void SetSecAdres(const QString& value) { fSecAdres = value; }
    QString SecPostCode() const { return fSecPostCode; }
    void SetSecPostCode(const QString& value) { fSecPostCode = value; }
    QString SecPlaats() const { return fSecPlaats; }
    void SetSecPlaats(const QString& value) { fSecPlaats = value; }
    QString SecTelNr() const { return fSecTelNr; }
    void SetSecTelNr(const QString& value) { fSecTelNr = value; }
    QString INetSite() const { return fINetSite; }
    void SetINetSite(const QString& value) { fINetSite = value; }
    QString EMail() const { return fEMail; }
    void SetEMail(const QString& value) { fEMail = value; }
    QString BankRekNr() const { return fBankRekNr; }
    void SetBankRekNr(const QString& value) { fBankRekNr = value; }
    QString Opmerking() const { return fOpmerking; }
    void SetOpmerking(const QString& value) { fOpmerking = value; }
    rtl::TDateTime InvDatum() const { return fInvDatum; }
    void SetInvDatum(rtl::TDateTime value) { fInvDatum = value; }

    // The name as held, " - ", and the town in upper case.
    QString VerNaamPlaats() const;

    // Every text empty, InvDatum now.
    void Clear();
    // The code (through its setter), the other sixteen texts and InvDatum.
    void Assign(const TVer& source);

    // Makes VER2 anew (replacing any table of that name) holding only the
    // default club "0" "onbekende vereniging", district and region "00".
    // The table is closed afterwards.
    void CreateTable();
    // Reads the current row (the code without its leading blanks); nothing
    // on an empty table.
    void LoadFromTable();
    // Stores the object in the row found under Key (the code under which it
    // was loaded; empty for a new club), else in a new row. The code is
    // written in its stored form; InvDatum becomes now when SetInvDatumNow.
    // A code that another club already has raises EDatabaseError with a
    // Dutch message and changes nothing.
    void SaveToTable(const QString& Key, bool SetInvDatumNow);
    // Whether a club of this code exists.
    bool Exists(const QString& VerCode);
    // When the club exists: loads it and gives its VerNaamPlaats, District
    // and Regio; otherwise false with the outputs untouched.
    bool Lookup(const QString& VerCode, QString& NaamPlaats, QString& District, QString& Regio);
    // Deletes the club of this code; the default club "0" is kept.
    void Delete(const QString& VerCode);
    // Rebuilds VER2 through a temporary copy (see RebuildThroughTemporary):
    // the new table starts with the default club, every old row keeps its
    // InvDatum and an old row of code "0" replaces the default one.
    bool RebuildTable(bool Forwards);

    // ------------------------------------------------------------ layout and codes
    static constexpr const char* TableName = "VER2";
    static void DefineLayout(TFieldDefs& fields, TIndexDefs& indexes);
    // The stored form of a code: leading blanks and zeros removed (an empty
    // rest is "0"), right-aligned in 8. A code of blanks only stays blank
    // (it names no club).
    static QString StoredCode(const QString& code);
    // The question of the rebuild.
    static QString RebuildQuestionText();

private:
    QString fVerCode;
    QString fVerNaam;
    QString fVerAdres;
    QString fVerPostCode;
    QString fVerPlaats;
    QString fVerTelNr;
    QString fDistrict;
    QString fRegio;
    QString fSecNaam;
    QString fSecAdres;
    QString fSecPostCode;
    QString fSecPlaats;
    QString fSecTelNr;
    QString fINetSite;
    QString fEMail;
    QString fBankRekNr;
    QString fOpmerking;
    rtl::TDateTime fInvDatum = 0;

    TTable* fTable = nullptr;
};

// The program-wide club object, made on first use and kept until the program
// ends. Each use reloads it from the table.
TVer& GlobalVer();
