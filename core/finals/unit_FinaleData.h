#pragma once
// The tables of a final beside Finale itself: the finalists' pictures
// (FinalShooterData, written here, read by the outside display), the shots of
// electronic targets (FinalData, written by an outside bridge and only read
// here), the candidates of a final and a shooter's club.

#include <QByteArray>
#include <QString>

#include <array>

class TDataSet;
class TDatabase;
class TQuery;
class TTable;

// A picture as it is stored: its kind ("BMP", "JPG", "GIF", "ICO", "EMF", or
// "NONE") and the bytes of its own file format, kept as they were read.
struct TFinalPicture {
    QString Kind = QStringLiteral("NONE");
    QByteArray Bytes;
    bool IsEmpty() const { return Kind == QLatin1String("NONE") || Bytes.isEmpty(); }
};

// The kind of a picture file by its first bytes; "NONE" for any other kind.
QString PictureKindOf(const QByteArray& fileBytes);
// The file filter of the kinds that can be stored.
QString StorablePictureFilter();
// The blob: the kind as a filer string (byte 6, length, characters), then
// the bytes unless the kind is "NONE".
QByteArray PictureBlob(const TFinalPicture& picture);
// The other way; an unreadable blob is no picture.
TFinalPicture PictureFromBlob(const QByteArray& blob);

class TFinalShooterData {
public:
    // nullptr: the data module's table of pictures.
    explicit TFinalShooterData(TDataSet* DataSource = nullptr);

    // Table name "FinalShooterData": License 8, Discipline 6 (both required),
    // Picture blob; primary on License;Discipline. Made when missing or forced.
    void CreateTable(bool Force);
    // The key is the licence right-aligned in 8 and the trimmed discipline.
    bool Load(const QString& License, const QString& Discipline);
    // Refuses an empty licence or discipline quietly (false).
    bool Store(const QString& License, const QString& Discipline);
    void Clear();

    QString License() const { return fLicense; }
    QString Discipline() const { return fDiscipline; }
    TFinalPicture& Picture() { return fPicture; }

private:
    TTable* Table() const;
    TDataSet* fDataSource;
    QString fLicense;
    QString fDiscipline;
    TFinalPicture fPicture;
};

// One row of FinalData as this program reads it.
class TFinalData {
public:
    static constexpr int ShotCount = 30;
    TFinalData() { Clear(); }
    void Clear();
    // The row of (licence right-aligned in 8, trimmed discipline); not found
    // or no table: the object stays empty. db: the data module's when null.
    void Load(const QString& License, const QString& Discipline, TDatabase* db = nullptr);

    QString License() const { return fLicense; }
    QString Discipline() const { return fDiscipline; }
    int SerieNr() const { return fSerieNr; }
    // 1..30; ERangeError outside.
    int S(int i) const;
    int X(int i) const;
    int Y(int i) const;
    void SetShot(int i, int s, int x, int y);

private:
    QString fLicense;
    QString fDiscipline;
    int fSerieNr = 0;
    std::array<int, ShotCount> fS{};
    std::array<int, ShotCount> fX{};
    std::array<int, ShotCount> fY{};
};

// True when the match holds the table FinalData (db: the data module's).
bool FinalDataTableExists(TDatabase* db = nullptr);

// Sets the candidate query of a final (best qualification first) and opens
// it: every non-empty value is a bound condition; none gives all candidates.
// Columns Licentie, Discipline, Klasse, Totaal, Naam, VerNaam, VerCode,
// Plaats, Serie6..Serie1.
void SelectCandidates(TQuery& query, const QString& Discipline, const QString& Klasse);
// On the data module's candidate query.
void SelectCandidates(const QString& Discipline, const QString& Klasse);

// The club of a shooter by licence (as stored); false and empty results
// when the shooter is unknown.
bool FindShooterClub(const QString& License, QString& ClubCode, QString& ClubPlace, QString& ClubName);
