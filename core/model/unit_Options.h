#pragma once
// The option objects of a match that are neither disciplines nor print
// settings: database and names, input, championship, fixed lanes, entry
// packages and the interval prize. Each reads and writes its own block of the
// match configuration file, gated by the file version.

#include "platform/rtl/Extended80.h"

#include <QString>
#include <array>

class TQXReader;
class TQXWriter;

// Common base of the option objects: a modified flag that setters raise only
// when a value really changes.
class TOptionsObject {
public:
    virtual ~TOptionsObject() = default;
    virtual bool IsModified() const { return fModified; }
    virtual void SetModified(bool value) { fModified = value; }

protected:
    template <class T> void Change(T& field, const T& value)
    {
        if (!(field == value)) {
            field = value;
            fModified = true;
        }
    }

    bool fModified = false;
};

// A stored property with getter Name(), setter SetName(value) that marks the
// object modified on a change, and field fName initialised to Default.
// Leaves the access at private.
#define ZQ_OPTION(Type, Name, Default)                      \
public:                                                     \
    Type Name() const { return f##Name; }                   \
    void Set##Name(const Type& value) { Change(f##Name, value); } \
                                                            \
private:                                                    \
    Type f##Name = Default;

// Database and result-name settings.
class TDBOptions : public TOptionsObject {
public:
    // How names appear in results: 0 "Voornaam Achternaam", 1 "Achternaam Voornaam",
    // 2 "Achternaam komma Voornaam", 3 "Achternaam", 4 "Voornaam". Keeps the low 8 bits.
    int OutputNameType() const { return fOutputNameType; }
    void SetOutputNameType(int value) { Change(fOutputNameType, value & 0xFF); }

    ZQ_OPTION(QString, DataDirectory, QString())
    ZQ_OPTION(QString, TempDirectory, QString())
    ZQ_OPTION(QString, NetFileDirectory, QString())
    ZQ_OPTION(QString, UserName, QString())
    ZQ_OPTION(bool, StoredFlag, false)
    ZQ_OPTION(bool, ISSFSort, false)       // from 2.7
    ZQ_OPTION(bool, IncludingFinal, false) // from 3.0

public:
    void Assign(const TDBOptions& source);

    // Reading ends with ApplyIniFile().
    void LoadFromStream(TQXReader& reader, const Extended80& version);
    void SaveToStream(TQXWriter& writer, const Extended80& version) const;

    // Section "Database" of the settings file: each non-empty key of
    // DataDirectory, NetFileDirectory, TempDirectory and UserName replaces
    // the property through its setter. A missing file changes nothing.
    void ApplyIniFile(const QString& iniFileName);
    // The same with the running program's own settings file (rtl::ProgramIniFile).
    void ApplyIniFile();

private:
    int fOutputNameType = 2;
};

// Input options: fields shown on the shooter form, colours of the selected
// input field, participation rules, package limit and capitals.
class TInvoerOpties : public TOptionsObject {
    ZQ_OPTION(bool, BankRekNr, true)
    ZQ_OPTION(bool, GebDatum, true)
    ZQ_OPTION(bool, Telefoonnummer, true)
    ZQ_OPTION(bool, Regio, false)
    ZQ_OPTION(bool, District, false)
    ZQ_OPTION(bool, KlasseVB, true)
    ZQ_OPTION(bool, VBUit, false)
    ZQ_OPTION(bool, SchotenPers, false)
    ZQ_OPTION(bool, SchotenKorps, false)
    ZQ_OPTION(bool, SchotenVB, false)
    ZQ_OPTION(bool, BaanNr, false)
    ZQ_OPTION(bool, SerieNr, false)
    ZQ_OPTION(bool, RugNr, false)
    ZQ_OPTION(bool, StartKaart, true)
    ZQ_OPTION(int, MaxPakket, 2)
    ZQ_OPTION(int, AchtergrondKleur, 0xFF0000) // blue
    ZQ_OPTION(int, TekstKleur, 0x00FFFF)       // yellow
    ZQ_OPTION(bool, PersoonlijkInstelbaar, false)
    ZQ_OPTION(bool, OverRulePersoonlijkOn, true)
    ZQ_OPTION(bool, OverRulePersoonlijkOff, false)
    ZQ_OPTION(bool, KvXInstelbaar, false)
    ZQ_OPTION(bool, OverRuleKvXOn, false)
    ZQ_OPTION(bool, OverRuleKvXOff, true)
    ZQ_OPTION(bool, RecMedInstelbaar, false)
    ZQ_OPTION(bool, OverRuleRecMedOn, false)
    ZQ_OPTION(bool, OverRuleRecMedOff, true)
    ZQ_OPTION(bool, PrestatieInstelbaar, false)
    ZQ_OPTION(bool, OverRulePrestatieOn, false)
    ZQ_OPTION(bool, OverRulePrestatieOff, true)
    ZQ_OPTION(bool, IntervalPrijsInstelbaar, false)  // from 2.4
    ZQ_OPTION(bool, OverRuleIntervalPrijsOn, false)  // from 2.4
    ZQ_OPTION(bool, OverRuleIntervalPrijsOff, true)  // from 2.4
    ZQ_OPTION(bool, Geslacht, true)                  // from 3.1
    ZQ_OPTION(bool, AutoFirstUpCase, false)

public:
    void Assign(const TInvoerOpties& source);
    void LoadFromStream(TQXReader& reader, const Extended80& version);
    void SaveToStream(TQXWriter& writer, const Extended80& version) const;
};

// The championship ("Kampioenschap van ...").
class TKvXOptions : public TOptionsObject {
public:
    static constexpr int ShotCount = 60;

    TKvXOptions();

    // The class of every shooter in a championship of one common class, and
    // the name it is shown and printed with.
    static QString EenKlasseCode() { return QStringLiteral("KvX"); }
    static QString EenKlasseNaam() { return QStringLiteral("Gemeenschappelijke klasse"); }

    // Whether shot Index (1..60) counts in the first / second sum. Outside
    // 1..60 the getter answers False and the setter does nothing.
    bool Optelling1(int index) const;
    void SetOptelling1(int index, bool value);
    bool Optelling2(int index) const; // from 2.3
    void SetOptelling2(int index, bool value);

    ZQ_OPTION(QString, KvXText, QString())
    ZQ_OPTION(bool, EenKlasse, false)

public:
    void Assign(const TKvXOptions& source);
    void LoadFromStream(TQXReader& reader, const Extended80& version);
    void SaveToStream(TQXWriter& writer, const Extended80& version) const;

private:
    std::array<bool, ShotCount> fOptelling1{};
    std::array<bool, ShotCount> fOptelling2{};
};

// Fixed lanes ("vaste banen").
class TVBOptions : public TOptionsObject {
    ZQ_OPTION(int, VBSchoten, 10)
    ZQ_OPTION(bool, VB1Klasse, false)
    ZQ_OPTION(int, VBMaximumAantal, 10)                               // from 2.8
    ZQ_OPTION(QString, OmschrijvingEnkelvoud, QStringLiteral("vaste baan"))  // from 2.8
    ZQ_OPTION(QString, OmschrijvingMeervoud, QStringLiteral("vaste banen"))  // from 2.8

public:
    void Assign(const TVBOptions& source);
    void LoadFromStream(TQXReader& reader, const Extended80& version);
    void SaveToStream(TQXWriter& writer, const Extended80& version) const;
};

// One entry package.
class TPakketItem : public TOptionsObject {
    ZQ_OPTION(int, VBPers, 0)
    ZQ_OPTION(int, VBExtra, 0)
    ZQ_OPTION(bool, Persoonlijk, false)
    ZQ_OPTION(bool, RecMed, false)
    ZQ_OPTION(bool, PrestPrijs, false)
    ZQ_OPTION(bool, KvX, false)
    ZQ_OPTION(bool, IntervalPrijs, false) // from 2.5

public:
    void Assign(const TPakketItem& source);
    void LoadFromStream(TQXReader& reader, const Extended80& version);
    void SaveToStream(TQXWriter& writer, const Extended80& version) const;
};

// The four entry packages, numbered 1 to 4.
class TPakketOptions : public TOptionsObject {
public:
    static constexpr int PakketCount = 4;

    TPakketOptions();

    // Package N; a number outside 1..4 gives package 1.
    TPakketItem& Pakket(int number);
    const TPakketItem& Pakket(int number) const;

    bool IsModified() const override;
    void SetModified(bool value) override;

    void Assign(const TPakketOptions& source);
    void LoadFromStream(TQXReader& reader, const Extended80& version);
    void SaveToStream(TQXWriter& writer, const Extended80& version) const;

private:
    std::array<TPakketItem, PakketCount> fPakketten;
};

// The interval prize: every n-th place from a start place wins. The block is
// in files of version 2.4 and above (the match configuration decides).
class TIntervalPrijsOptions : public TOptionsObject {
    ZQ_OPTION(QString, Description, QString())
    ZQ_OPTION(int, IntervalNumber, DefaultInterval)
    ZQ_OPTION(int, IntervalType, 1) // 0 per class, 1 per discipline
    ZQ_OPTION(int, StartNumber, 1)
    ZQ_OPTION(bool, MarkAlwaysNrOne, false) // from 2.6

public:
    // The interval the winner test divides by is 1 or more: a smaller one
    // (typed, or read from a file written elsewhere) becomes the default 5.
    static constexpr int DefaultInterval = 5;
    static int ValidInterval(int value) { return value >= 1 ? value : DefaultInterval; }

    void Assign(const TIntervalPrijsOptions& source);
    void LoadFromStream(TQXReader& reader, const Extended80& version);
    void SaveToStream(TQXWriter& writer, const Extended80& version) const;
};
