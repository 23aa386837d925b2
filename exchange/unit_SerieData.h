#pragma once
// One row of SerieData: a finished series that an outside scoring bridge
// leaves in the match database for the program to take over (the columns
// and their conventions are the bridge's contract, see the README). The
// program reads rows and sets Printed; it never makes the table.
//
// The key is (License, Discipline): the licence trimmed and right-aligned in
// 8 characters, the discipline trimmed. Shots are in tenths (a negative
// value is an empty shot), positions in 1/100 mm from the centre (32700:
// none). Cleared, the record holds empty texts, false, 0, shots -1 and
// positions 32700.

#include <QString>

#include <array>

class TDatabase;

class TSerieData {
public:
    static constexpr int ShotCount = 60;
    static constexpr int NoShot = -1;
    static constexpr int NoOffset = 32700;

    // Bound to the open match's database unless another is given.
    explicit TSerieData(TDatabase* database = nullptr);

    QString License() const { return fLicense; }
    void SetLicense(const QString& value) { fLicense = value; }
    QString Discipline() const { return fDiscipline; }
    void SetDiscipline(const QString& value) { fDiscipline = value; }
    bool Complete() const { return fComplete; }
    void SetComplete(bool value) { fComplete = value; }
    bool Printed() const { return fPrinted; }
    void SetPrinted(bool value) { fPrinted = value; }
    int SerieNr() const { return fSerieNr; }
    void SetSerieNr(int value) { fSerieNr = value; }
    // Shots count from 1.
    int S(int n) const { return fS.at(size_t(n - 1)); }
    void SetS(int n, int value) { fS.at(size_t(n - 1)) = value; }
    int X(int n) const { return fX.at(size_t(n - 1)); }
    void SetX(int n, int value) { fX.at(size_t(n - 1)) = value; }
    int Y(int n) const { return fY.at(size_t(n - 1)); }
    void SetY(int n, int value) { fY.at(size_t(n - 1)) = value; }

    void Clear();
    // Clears, then reads the row of that key; false (cleared) when there is none.
    bool Load(const QString& licence, const QString& discipline);
    // Writes every field into the row of that key, inserting it when missing.
    void Save(const QString& licence, const QString& discipline);
    // Sets Printed in the stored row of the loaded key, but only while that
    // row still holds the series this record read (series number, shots and
    // positions): a series the bridge wrote meanwhile is never marked. True
    // when the row was marked.
    bool MarkPrinted();

    // The key form of a licence: trimmed and right-aligned in 8.
    static QString KeyLicense(const QString& licence);

private:
    TDatabase& Database() const;

    TDatabase* fDatabase;
    QString fLicense;
    QString fDiscipline;
    bool fComplete = false;
    bool fPrinted = false;
    int fSerieNr = 0;
    std::array<int, ShotCount> fS{};
    std::array<int, ShotCount> fX{};
    std::array<int, ShotCount> fY{};
};
