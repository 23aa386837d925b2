/*
 * Copies, loads and saves the option objects of a match. A file block is a plain run of values
 * without names or counts, so each loader must read in exactly the order and under the same
 * version limits as its saver writes. Loaders and the Assign methods store through the setters,
 * which raise the modified flag when a value differs; savers read the fields directly and change
 * nothing. The database options also take values from the program's settings file at the end of a
 * load, and the package options hand the work to their four packages.
 */
#include "core/model/unit_Options.h"

#include "platform/settings/IniFiles.h"
#include "platform/rtl/ProgramFolder.h"
#include "core/filer/unit_QXFiler.h"

namespace {

// The limit is decimal text because 2.7 has no exact binary form. The double 2.7 lies slightly
// above 2.7, so widened to 80 bits it could exceed a version 2.7 held at 80-bit precision, and a
// file of exactly that version would fail the test.
bool AtLeast(const Extended80& version, const char* constant)
{
    return version >= Extended80::FromDecimal(constant);
}

} // namespace

// ------------------------------------------------------------------ TDBOptions

void TDBOptions::Assign(const TDBOptions& source)
{
    // Going through the setters marks this object modified when at least one value differs;
    // copying equal options leaves the flag as it was. The source's own flag is not copied, and
    // the settings file is not consulted here.
    SetOutputNameType(source.OutputNameType());
    SetDataDirectory(source.DataDirectory());
    SetTempDirectory(source.TempDirectory());
    SetNetFileDirectory(source.NetFileDirectory());
    SetUserName(source.UserName());
    SetStoredFlag(source.StoredFlag());
    SetISSFSort(source.ISSFSort());
    SetIncludingFinal(source.IncludingFinal());
}

// Each statement takes the next value from the stream, so the statements cannot be reordered.
// Loading does not clear the modified flag: a value that differs from the present one raises it,
// and a caller that wants a clean state must reset it afterwards.
void TDBOptions::LoadFromStream(TQXReader& reader, const Extended80& version)
{
    SetOutputNameType(reader.ReadInteger());
    SetDataDirectory(reader.ReadString());
    SetTempDirectory(reader.ReadString());
    SetNetFileDirectory(reader.ReadString());
    SetUserName(reader.ReadString());
    SetStoredFlag(reader.ReadBoolean());
    // For an older file nothing is read here and the property keeps the value it had before the
    // load, which is the default only in a fresh object.
    if (AtLeast(version, "2.7"))
        SetISSFSort(reader.ReadBoolean());
    if (AtLeast(version, "3.0"))
        SetIncludingFinal(reader.ReadBoolean());
    // Must come last: the settings file overrides the match file, and the strings read above would
    // otherwise overwrite its values.
    ApplyIniFile();
}

void TDBOptions::SaveToStream(TQXWriter& writer, const Extended80& version) const
{
    // The setter accepts 0..255, but the names are defined for 0..4. A stored 7 is therefore
    // written as 2, the default, while the field itself keeps 7.
    const int nameType = fOutputNameType >= 0 && fOutputNameType <= 4 ? fOutputNameType : 2;
    writer.WriteInteger(nameType);
    writer.WriteString(fDataDirectory);
    writer.WriteString(fTempDirectory);
    writer.WriteString(fNetFileDirectory);
    writer.WriteString(fUserName);
    writer.WriteBoolean(fStoredFlag);
    if (AtLeast(version, "2.7"))
        writer.WriteBoolean(fISSFSort);
    if (AtLeast(version, "3.0"))
        writer.WriteBoolean(fIncludingFinal);
}

void TDBOptions::ApplyIniFile()
{
    ApplyIniFile(rtl::ProgramIniFile());
}

// Works through the setters, so a settings value that differs from the one just loaded leaves the
// object modified, and a later save writes that value into the match file.
void TDBOptions::ApplyIniFile(const QString& iniFileName)
{
    TIniFile ini(iniFileName);
    const QString section = QStringLiteral("Database");
    const QString dataDirectory = ini.ReadString(section, QStringLiteral("DataDirectory"), QString());
    // The empty default makes a missing key and an empty one look the same. Both keep the present
    // value, so the settings file can replace a property but cannot blank it.
    if (!dataDirectory.isEmpty())
        SetDataDirectory(dataDirectory);
    const QString netFileDirectory = ini.ReadString(section, QStringLiteral("NetFileDirectory"), QString());
    if (!netFileDirectory.isEmpty())
        SetNetFileDirectory(netFileDirectory);
    const QString tempDirectory = ini.ReadString(section, QStringLiteral("TempDirectory"), QString());
    if (!tempDirectory.isEmpty())
        SetTempDirectory(tempDirectory);
    const QString userName = ini.ReadString(section, QStringLiteral("UserName"), QString());
    if (!userName.isEmpty())
        SetUserName(userName);
}

// --------------------------------------------------------------- TInvoerOpties

void TInvoerOpties::Assign(const TInvoerOpties& source)
{
    // The source's modified flag stays behind; this object's flag rises only through values that
    // differ.
    SetBankRekNr(source.BankRekNr());
    SetGebDatum(source.GebDatum());
    SetTelefoonnummer(source.Telefoonnummer());
    SetRegio(source.Regio());
    SetDistrict(source.District());
    SetKlasseVB(source.KlasseVB());
    SetVBUit(source.VBUit());
    SetSchotenPers(source.SchotenPers());
    SetSchotenKorps(source.SchotenKorps());
    SetSchotenVB(source.SchotenVB());
    SetBaanNr(source.BaanNr());
    SetSerieNr(source.SerieNr());
    SetRugNr(source.RugNr());
    SetStartKaart(source.StartKaart());
    SetMaxPakket(source.MaxPakket());
    SetAchtergrondKleur(source.AchtergrondKleur());
    SetTekstKleur(source.TekstKleur());
    SetPersoonlijkInstelbaar(source.PersoonlijkInstelbaar());
    SetOverRulePersoonlijkOn(source.OverRulePersoonlijkOn());
    SetOverRulePersoonlijkOff(source.OverRulePersoonlijkOff());
    SetKvXInstelbaar(source.KvXInstelbaar());
    SetOverRuleKvXOn(source.OverRuleKvXOn());
    SetOverRuleKvXOff(source.OverRuleKvXOff());
    SetRecMedInstelbaar(source.RecMedInstelbaar());
    SetOverRuleRecMedOn(source.OverRuleRecMedOn());
    SetOverRuleRecMedOff(source.OverRuleRecMedOff());
    SetPrestatieInstelbaar(source.PrestatieInstelbaar());
    SetOverRulePrestatieOn(source.OverRulePrestatieOn());
    SetOverRulePrestatieOff(source.OverRulePrestatieOff());
    SetIntervalPrijsInstelbaar(source.IntervalPrijsInstelbaar());
    SetOverRuleIntervalPrijsOn(source.OverRuleIntervalPrijsOn());
    SetOverRuleIntervalPrijsOff(source.OverRuleIntervalPrijsOff());
    SetGeslacht(source.Geslacht());
    SetAutoFirstUpCase(source.AutoFirstUpCase());
}

// The length of the block depends on the version: 30 values below 2.4, 33 from 2.4 and 34 from
// 3.1. A wrong version would shift every read after the first misjudged limit.
void TInvoerOpties::LoadFromStream(TQXReader& reader, const Extended80& version)
{
    SetBankRekNr(reader.ReadBoolean());
    SetGebDatum(reader.ReadBoolean());
    SetTelefoonnummer(reader.ReadBoolean());
    SetRegio(reader.ReadBoolean());
    SetDistrict(reader.ReadBoolean());
    SetKlasseVB(reader.ReadBoolean());
    SetVBUit(reader.ReadBoolean());
    SetSchotenPers(reader.ReadBoolean());
    SetSchotenKorps(reader.ReadBoolean());
    SetSchotenVB(reader.ReadBoolean());
    SetBaanNr(reader.ReadBoolean());
    SetSerieNr(reader.ReadBoolean());
    SetRugNr(reader.ReadBoolean());
    SetStartKaart(reader.ReadBoolean());
    SetMaxPakket(reader.ReadInteger());
    SetAchtergrondKleur(reader.ReadInteger());
    SetTekstKleur(reader.ReadInteger());
    SetPersoonlijkInstelbaar(reader.ReadBoolean());
    SetOverRulePersoonlijkOn(reader.ReadBoolean());
    SetOverRulePersoonlijkOff(reader.ReadBoolean());
    SetKvXInstelbaar(reader.ReadBoolean());
    SetOverRuleKvXOn(reader.ReadBoolean());
    SetOverRuleKvXOff(reader.ReadBoolean());
    SetRecMedInstelbaar(reader.ReadBoolean());
    SetOverRuleRecMedOn(reader.ReadBoolean());
    SetOverRuleRecMedOff(reader.ReadBoolean());
    SetPrestatieInstelbaar(reader.ReadBoolean());
    SetOverRulePrestatieOn(reader.ReadBoolean());
    SetOverRulePrestatieOff(reader.ReadBoolean());
    // These three stand before values that other versions have too, so reading them from an older
    // file would consume the values that follow.
    if (AtLeast(version, "2.4")) {
        SetIntervalPrijsInstelbaar(reader.ReadBoolean());
        SetOverRuleIntervalPrijsOn(reader.ReadBoolean());
        SetOverRuleIntervalPrijsOff(reader.ReadBoolean());
    }
    if (AtLeast(version, "3.1"))
        SetGeslacht(reader.ReadBoolean());
    // Present in every version and kept as the last value, behind both optional parts. A new
    // option put after it here must go after it in SaveToStream too.
    SetAutoFirstUpCase(reader.ReadBoolean());
}

void TInvoerOpties::SaveToStream(TQXWriter& writer, const Extended80& version) const
{
    writer.WriteBoolean(fBankRekNr);
    writer.WriteBoolean(fGebDatum);
    writer.WriteBoolean(fTelefoonnummer);
    writer.WriteBoolean(fRegio);
    writer.WriteBoolean(fDistrict);
    writer.WriteBoolean(fKlasseVB);
    writer.WriteBoolean(fVBUit);
    writer.WriteBoolean(fSchotenPers);
    writer.WriteBoolean(fSchotenKorps);
    writer.WriteBoolean(fSchotenVB);
    writer.WriteBoolean(fBaanNr);
    writer.WriteBoolean(fSerieNr);
    writer.WriteBoolean(fRugNr);
    writer.WriteBoolean(fStartKaart);
    writer.WriteInteger(fMaxPakket);
    writer.WriteInteger(fAchtergrondKleur);
    writer.WriteInteger(fTekstKleur);
    writer.WriteBoolean(fPersoonlijkInstelbaar);
    writer.WriteBoolean(fOverRulePersoonlijkOn);
    writer.WriteBoolean(fOverRulePersoonlijkOff);
    writer.WriteBoolean(fKvXInstelbaar);
    writer.WriteBoolean(fOverRuleKvXOn);
    writer.WriteBoolean(fOverRuleKvXOff);
    writer.WriteBoolean(fRecMedInstelbaar);
    writer.WriteBoolean(fOverRuleRecMedOn);
    writer.WriteBoolean(fOverRuleRecMedOff);
    writer.WriteBoolean(fPrestatieInstelbaar);
    writer.WriteBoolean(fOverRulePrestatieOn);
    writer.WriteBoolean(fOverRulePrestatieOff);
    // The same limit as in LoadFromStream; the two must change together, or files written here can
    // no longer be read back.
    if (AtLeast(version, "2.4")) {
        writer.WriteBoolean(fIntervalPrijsInstelbaar);
        writer.WriteBoolean(fOverRuleIntervalPrijsOn);
        writer.WriteBoolean(fOverRuleIntervalPrijsOff);
    }
    if (AtLeast(version, "3.1"))
        writer.WriteBoolean(fGeslacht);
    writer.WriteBoolean(fAutoFirstUpCase);
}

// ----------------------------------------------------------------- TKvXOptions

TKvXOptions::TKvXOptions()
{
    // Shots 1-5, 11-15 and 21-25 count in the first sum.
    for (int shot = 1; shot <= ShotCount; ++shot)
        fOptelling1[shot - 1] = (shot >= 1 && shot <= 5) || (shot >= 11 && shot <= 15) || (shot >= 21 && shot <= 25);
}

// Shots count from 1 and the array from 0, so shot 60 is element 59. The range test comes first
// and its short circuit keeps an index such as 0 or 61 away from the array.
bool TKvXOptions::Optelling1(int index) const
{
    return index >= 1 && index <= ShotCount && fOptelling1[index - 1];
}

void TKvXOptions::SetOptelling1(int index, bool value)
{
    // An index out of range leaves the modified flag alone as well.
    if (index >= 1 && index <= ShotCount)
        Change(fOptelling1[index - 1], value);
}

bool TKvXOptions::Optelling2(int index) const
{
    return index >= 1 && index <= ShotCount && fOptelling2[index - 1];
}

void TKvXOptions::SetOptelling2(int index, bool value)
{
    if (index >= 1 && index <= ShotCount)
        Change(fOptelling2[index - 1], value);
}

void TKvXOptions::Assign(const TKvXOptions& source)
{
    for (int shot = 1; shot <= ShotCount; ++shot)
        SetOptelling1(shot, source.Optelling1(shot));
    SetKvXText(source.KvXText());
    SetEenKlasse(source.EenKlasse());
    for (int shot = 1; shot <= ShotCount; ++shot)
        SetOptelling2(shot, source.Optelling2(shot));
}

void TKvXOptions::LoadFromStream(TQXReader& reader, const Extended80& version)
{
    // The 60 marks are stored without a count, so ShotCount is part of the file layout: another
    // value would make existing files unreadable.
    for (int shot = 1; shot <= ShotCount; ++shot)
        SetOptelling1(shot, reader.ReadBoolean());
    SetKvXText(reader.ReadString());
    SetEenKlasse(reader.ReadBoolean());
    // The second sum was added behind the older values instead of beside the first. For a file
    // below 2.3 its marks stay as they were, all False in a new object.
    if (AtLeast(version, "2.3"))
        for (int shot = 1; shot <= ShotCount; ++shot)
            SetOptelling2(shot, reader.ReadBoolean());
}

void TKvXOptions::SaveToStream(TQXWriter& writer, const Extended80& version) const
{
    // Array order is shot order 1..60, which is how LoadFromStream numbers the marks.
    for (bool counts : fOptelling1)
        writer.WriteBoolean(counts);
    writer.WriteString(fKvXText);
    writer.WriteBoolean(fEenKlasse);
    if (AtLeast(version, "2.3"))
        for (bool counts : fOptelling2)
            writer.WriteBoolean(counts);
}

// ------------------------------------------------------------------ TVBOptions

void TVBOptions::Assign(const TVBOptions& source)
{
    SetVBSchoten(source.VBSchoten());
    SetVB1Klasse(source.VB1Klasse());
    SetVBMaximumAantal(source.VBMaximumAantal());
    SetOmschrijvingEnkelvoud(source.OmschrijvingEnkelvoud());
    SetOmschrijvingMeervoud(source.OmschrijvingMeervoud());
}

void TVBOptions::LoadFromStream(TQXReader& reader, const Extended80& version)
{
    SetVBSchoten(reader.ReadInteger());
    SetVB1Klasse(reader.ReadBoolean());
    // Below 2.8 the block ends after two values, and the maximum and both descriptions keep what
    // they held.
    if (AtLeast(version, "2.8")) {
        SetVBMaximumAantal(reader.ReadInteger());
        SetOmschrijvingEnkelvoud(reader.ReadString());
        SetOmschrijvingMeervoud(reader.ReadString());
    }
}

void TVBOptions::SaveToStream(TQXWriter& writer, const Extended80& version) const
{
    writer.WriteInteger(fVBSchoten);
    writer.WriteBoolean(fVB1Klasse);
    if (AtLeast(version, "2.8")) {
        writer.WriteInteger(fVBMaximumAantal);
        writer.WriteString(fOmschrijvingEnkelvoud);
        writer.WriteString(fOmschrijvingMeervoud);
    }
}

// ----------------------------------------------------------------- TPakketItem

void TPakketItem::Assign(const TPakketItem& source)
{
    SetVBPers(source.VBPers());
    SetVBExtra(source.VBExtra());
    SetPersoonlijk(source.Persoonlijk());
    SetRecMed(source.RecMed());
    SetPrestPrijs(source.PrestPrijs());
    SetKvX(source.KvX());
    SetIntervalPrijs(source.IntervalPrijs());
}

void TPakketItem::LoadFromStream(TQXReader& reader, const Extended80& version)
{
    SetVBPers(reader.ReadInteger());
    SetVBExtra(reader.ReadInteger());
    SetPersoonlijk(reader.ReadBoolean());
    SetRecMed(reader.ReadBoolean());
    SetPrestPrijs(reader.ReadBoolean());
    SetKvX(reader.ReadBoolean());
    // This limit applies inside each package, so from 2.5 the extra value occurs once per package
    // and not once at the end of the whole package block.
    if (AtLeast(version, "2.5"))
        SetIntervalPrijs(reader.ReadBoolean());
}

void TPakketItem::SaveToStream(TQXWriter& writer, const Extended80& version) const
{
    writer.WriteInteger(fVBPers);
    writer.WriteInteger(fVBExtra);
    writer.WriteBoolean(fPersoonlijk);
    writer.WriteBoolean(fRecMed);
    writer.WriteBoolean(fPrestPrijs);
    writer.WriteBoolean(fKvX);
    if (AtLeast(version, "2.5"))
        writer.WriteBoolean(fIntervalPrijs);
}

// -------------------------------------------------------------- TPakketOptions

TPakketOptions::TPakketOptions()
{
    // Packages 1 and 2 start with 4 and 2 for VBPers and with Persoonlijk on; packages 3 and 4
    // keep the item defaults, 0 and off.
    fPakketten[0].SetVBPers(4);
    fPakketten[0].SetPersoonlijk(true);
    fPakketten[1].SetVBPers(2);
    fPakketten[1].SetPersoonlijk(true);
    // The setters above marked two packages modified. Without this reset a new object would report
    // changes nobody made.
    SetModified(false);
}

// Returns the stored package itself, so a change through the reference takes effect at once and
// raises that package's flag, not the one of this object. Numbers such as 0 or 5 land on package
// 1, so a caller looping too far would edit package 1.
TPakketItem& TPakketOptions::Pakket(int number)
{
    return fPakketten[number >= 1 && number <= PakketCount ? number - 1 : 0];
}

const TPakketItem& TPakketOptions::Pakket(int number) const
{
    return fPakketten[number >= 1 && number <= PakketCount ? number - 1 : 0];
}

bool TPakketOptions::IsModified() const
{
    if (fModified)
        return true;
    // Edits made through Pakket() show up only in the packages' own flags, so these have to be
    // asked too.
    for (const auto& pakket : fPakketten)
        if (pakket.IsModified())
            return true;
    return false;
}

void TPakketOptions::SetModified(bool value)
{
    fModified = value;
    // Clearing must reach the packages, or IsModified would go on answering True after a save.
    // Setting True marks all four.
    for (auto& pakket : fPakketten)
        pakket.SetModified(value);
}

void TPakketOptions::Assign(const TPakketOptions& source)
{
    // Each package compares its own values, so only the packages that really differ become
    // modified.
    for (int n = 0; n < PakketCount; ++n)
        fPakketten[n].Assign(source.fPakketten[n]);
}

void TPakketOptions::LoadFromStream(TQXReader& reader, const Extended80& version)
{
    // No count is stored: exactly PakketCount packages follow each other, number 1 first.
    for (auto& pakket : fPakketten)
        pakket.LoadFromStream(reader, version);
}

void TPakketOptions::SaveToStream(TQXWriter& writer, const Extended80& version) const
{
    for (const auto& pakket : fPakketten)
        pakket.SaveToStream(writer, version);
}

// ------------------------------------------------------- TIntervalPrijsOptions

void TIntervalPrijsOptions::Assign(const TIntervalPrijsOptions& source)
{
    SetDescription(source.Description());
    SetIntervalNumber(source.IntervalNumber());
    SetIntervalType(source.IntervalType());
    SetStartNumber(source.StartNumber());
    SetMarkAlwaysNrOne(source.MarkAlwaysNrOne());
}

void TIntervalPrijsOptions::LoadFromStream(TQXReader& reader, const Extended80& version)
{
    SetDescription(reader.ReadString());
    // SetIntervalNumber stores what it is given, so the check is made before the call: 0 or -3
    // from a file becomes 5, while 1 and above pass unchanged. It protects the later division by
    // this number.
    SetIntervalNumber(ValidInterval(reader.ReadInteger()));
    SetIntervalType(reader.ReadInteger());
    SetStartNumber(reader.ReadInteger());
    if (AtLeast(version, "2.6"))
        SetMarkAlwaysNrOne(reader.ReadBoolean());
}

void TIntervalPrijsOptions::SaveToStream(TQXWriter& writer, const Extended80& version) const
{
    writer.WriteString(fDescription);
    writer.WriteInteger(fIntervalNumber);
    writer.WriteInteger(fIntervalType);
    writer.WriteInteger(fStartNumber);
    // Last in the block, so files below 2.6 simply end one value earlier.
    if (AtLeast(version, "2.6"))
        writer.WriteBoolean(fMarkAlwaysNrOne);
}
