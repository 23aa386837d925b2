/*
 * Copies, loads and saves the print settings of a match, with TPrintOptions passing each call on
 * to its four parts. The stream calls here carry no field names, only values in a fixed order, so
 * a load and its save must keep the same sequence under the same version tests. Assign goes
 * through the setters, which is how a changed part gets marked, while loading writes the fields
 * directly and leaves the modified flags as they were.
 */
#include "core/model/unit_PrintOptions.h"

#include "core/filer/unit_QXFiler.h"

namespace {

// The limit comes from decimal text because 2.1 has no exact binary form. A double 2.1 lies
// slightly above the true value, so an 80-bit 2.1 would fail against it and such data would be
// read in the older layout.
bool AtLeast(const Extended80& version, const char* constant)
{
    return version >= Extended80::FromDecimal(constant);
}

bool SamePicture(const TGraphic* a, const TGraphic* b)
{
    // With at least one side null, the pointers are equal only when both are. Two absent pictures
    // are thus the same, one absent picture is a difference, and the lines below never dereference
    // null.
    if (a == nullptr || b == nullptr)
        return a == b;
    return a->GetKind() == b->GetKind() && a->Data() == b->Data();
}

} // namespace

// ---------------------------------------------------------- TStartKaartOptions

void TStartKaartOptions::Assign(const TStartKaartOptions& source)
{
    // Only values travel, not the source's modified flag. A flag already set on the target is not
    // cleared, even when all values turn out equal.
    SetReserved(source.Reserved());
    SetAutoPrint(source.AutoPrint());
    SetShowAdres(source.ShowAdres());
    SetShowPCWoonplaats(source.ShowPCWoonplaats());
    SetShowTelefoonnummer(source.ShowTelefoonnummer());
    SetShowVasteBaan(source.ShowVasteBaan());
    SetShowPrestatie(source.ShowPrestatie());
    SetShowKvX(source.ShowKvX());
    SetShowRecMed(source.ShowRecMed());
    SetShowSerie(source.ShowSerie());
    SetShowBaan(source.ShowBaan());
    SetShowBankRekening(source.ShowBankRekening());
    SetShowHandTekening(source.ShowHandTekening());
    SetTopText1(source.TopText1());
    SetTopText2(source.TopText2());
    SetBottomText1(source.BottomText1());
    SetBottomText2(source.BottomText2());
    SetExtraText(source.ExtraText());
}

void TStartKaartOptions::LoadFromStream(TQXReader& reader, const Extended80& version)
{
    fReserved = reader.ReadString();
    fAutoPrint = reader.ReadBoolean();
    // Below 2.1 the stream goes from AutoPrint straight to ShowVasteBaan. The three fields then
    // keep what the object held before, which is true in a fresh one.
    if (AtLeast(version, "2.1")) {
        fShowAdres = reader.ReadBoolean();
        fShowPCWoonplaats = reader.ReadBoolean();
        fShowTelefoonnummer = reader.ReadBoolean();
    }
    fShowVasteBaan = reader.ReadBoolean();
    fShowPrestatie = reader.ReadBoolean();
    fShowKvX = reader.ReadBoolean();
    fShowPrestatie = reader.ReadBoolean(); // the file holds it twice; the second stays
    fShowRecMed = reader.ReadBoolean();
    fShowSerie = reader.ReadBoolean();
    fShowBaan = reader.ReadBoolean();
    fShowBankRekening = reader.ReadBoolean();
    fShowHandTekening = reader.ReadBoolean();
    fTopText1 = reader.ReadString();
    fTopText2 = reader.ReadString();
    fBottomText1 = reader.ReadString();
    fBottomText2 = reader.ReadString();
    // In 2.1 data this part ends at BottomText2. Reading a text here would take the first value of
    // the score form, its printer name.
    if (AtLeast(version, "2.2"))
        fExtraText = reader.ReadString();
}

void TStartKaartOptions::SaveToStream(TQXWriter& writer, const Extended80& version) const
{
    writer.WriteString(fReserved);
    writer.WriteBoolean(fAutoPrint);
    if (AtLeast(version, "2.1")) {
        writer.WriteBoolean(fShowAdres);
        writer.WriteBoolean(fShowPCWoonplaats);
        writer.WriteBoolean(fShowTelefoonnummer);
    }
    writer.WriteBoolean(fShowVasteBaan);
    writer.WriteBoolean(fShowPrestatie);
    writer.WriteBoolean(fShowKvX);
    // Fills the place that the loader reads a second time. Without it the loader would take
    // ShowRecMed for ShowPrestatie, and the values after it would shift by one.
    writer.WriteBoolean(fShowPrestatie);
    writer.WriteBoolean(fShowRecMed);
    writer.WriteBoolean(fShowSerie);
    writer.WriteBoolean(fShowBaan);
    writer.WriteBoolean(fShowBankRekening);
    writer.WriteBoolean(fShowHandTekening);
    writer.WriteString(fTopText1);
    writer.WriteString(fTopText2);
    writer.WriteString(fBottomText1);
    writer.WriteString(fBottomText2);
    if (AtLeast(version, "2.2"))
        writer.WriteString(fExtraText);
}

// ------------------------------------------------------ TScoreFormulierOptions

void TScoreFormulierOptions::Assign(const TScoreFormulierOptions& source)
{
    SetUsePrinter(source.UsePrinter());
    SetAutoPrintShooter(source.AutoPrintShooter());
    SetAutoPrintTeam(source.AutoPrintTeam());
    SetAutoPrintTelburo(source.AutoPrintTelburo());
    SetHighGraphics(source.HighGraphics());
    SetLowColor(source.LowColor());
    SetUseZoom(source.UseZoom());
    SetZoomOnSerie(source.ZoomOnSerie());
    SetZoomOn10(source.ZoomOn10());
    SetReservedNumber(source.ReservedNumber());
    SetShowShotGraphic(source.ShowShotGraphic());
    SetShowLineGraphic(source.ShowLineGraphic());
    SetShowVasteBaan(source.ShowVasteBaan());
    SetShowPrestatie(source.ShowPrestatie());
    SetShowKvX(source.ShowKvX());
    SetShowRecMed(source.ShowRecMed());
    SetShowSerie(source.ShowSerie());
    SetShowBaan(source.ShowBaan());
    SetShowYearResults(source.ShowYearResults());
    SetShowHandTekening(source.ShowHandTekening());
    SetDesignImage(source.DesignImage());
    SetTopTextPersoonlijk(source.TopTextPersoonlijk());
    SetTopTextKorps(source.TopTextKorps());
    SetTopTextVasteBaan(source.TopTextVasteBaan());
    SetTopTextAll(source.TopTextAll());
    SetBottomText1(source.BottomText1());
    SetBottomText2(source.BottomText2());
    SetSDateFormat(source.SDateFormat());
    SetLTimeFormat(source.LTimeFormat());
}

void TScoreFormulierOptions::LoadFromStream(TQXReader& reader, const Extended80& version)
{
    fUsePrinter = reader.ReadString();
    fAutoPrintShooter = reader.ReadBoolean();
    if (AtLeast(version, "2.9"))
        fAutoPrintTeam = reader.ReadBoolean();
    else
        fAutoPrintTeam = fAutoPrintShooter; // one setting for both before the team form had its own
    fAutoPrintTelburo = reader.ReadBoolean();
    fHighGraphics = reader.ReadBoolean();
    fLowColor = reader.ReadInteger();
    fUseZoom = reader.ReadBoolean();
    fZoomOnSerie = reader.ReadBoolean();
    fZoomOn10 = reader.ReadBoolean();
    // Older data has no number here, so the field keeps its present value, 8 in a fresh object.
    if (AtLeast(version, "2.1"))
        fReservedNumber = reader.ReadInteger();
    fShowShotGraphic = reader.ReadBoolean();
    fShowLineGraphic = reader.ReadBoolean();
    fShowVasteBaan = reader.ReadBoolean();
    fShowPrestatie = reader.ReadBoolean();
    fShowKvX = reader.ReadBoolean();
    fShowPrestatie = reader.ReadBoolean(); // the file holds it twice; the second stays
    fShowRecMed = reader.ReadBoolean();
    fShowSerie = reader.ReadBoolean();
    fShowBaan = reader.ReadBoolean();
    fShowYearResults = reader.ReadBoolean();
    fShowHandTekening = reader.ReadBoolean();
    fDesignImage = reader.ReadString();
    fTopTextPersoonlijk = reader.ReadString();
    fTopTextKorps = reader.ReadString();
    fTopTextVasteBaan = reader.ReadString();
    fTopTextAll = reader.ReadString();
    fBottomText1 = reader.ReadString();
    fBottomText2 = reader.ReadString();
    fSDateFormat = reader.ReadString();
    fLTimeFormat = reader.ReadString();
}

void TScoreFormulierOptions::SaveToStream(TQXWriter& writer, const Extended80& version) const
{
    writer.WriteString(fUsePrinter);
    writer.WriteBoolean(fAutoPrintShooter);
    // Saving below 2.9 drops the team's own choice. Shooter true and team false, written as 2.8,
    // load back as true for both, since the loader copies the shooter's value.
    if (AtLeast(version, "2.9"))
        writer.WriteBoolean(fAutoPrintTeam);
    writer.WriteBoolean(fAutoPrintTelburo);
    writer.WriteBoolean(fHighGraphics);
    writer.WriteInteger(fLowColor);
    writer.WriteBoolean(fUseZoom);
    writer.WriteBoolean(fZoomOnSerie);
    writer.WriteBoolean(fZoomOn10);
    if (AtLeast(version, "2.1"))
        writer.WriteInteger(fReservedNumber);
    writer.WriteBoolean(fShowShotGraphic);
    writer.WriteBoolean(fShowLineGraphic);
    writer.WriteBoolean(fShowVasteBaan);
    writer.WriteBoolean(fShowPrestatie);
    writer.WriteBoolean(fShowKvX);
    writer.WriteBoolean(fShowPrestatie);
    writer.WriteBoolean(fShowRecMed);
    writer.WriteBoolean(fShowSerie);
    writer.WriteBoolean(fShowBaan);
    writer.WriteBoolean(fShowYearResults);
    writer.WriteBoolean(fShowHandTekening);
    writer.WriteString(fDesignImage);
    writer.WriteString(fTopTextPersoonlijk);
    writer.WriteString(fTopTextKorps);
    writer.WriteString(fTopTextVasteBaan);
    writer.WriteString(fTopTextAll);
    writer.WriteString(fBottomText1);
    writer.WriteString(fBottomText2);
    writer.WriteString(fSDateFormat);
    writer.WriteString(fLTimeFormat);
}

// ----------------------------------------------------------- TRugNummerOptions

void TRugNummerOptions::ChangePicture(std::unique_ptr<TGraphic>& field, const TGraphic* value)
{
    // An equal picture leaves the stored object in place, so pointers obtained from LeftPicture or
    // RightPicture stay valid.
    if (SamePicture(field.get(), value))
        return;
    // The field owns the clone and the caller keeps its own picture; null empties the field. The
    // old picture is destroyed here, so pointers handed out for it earlier must not be used any
    // more.
    field = value ? value->Clone() : nullptr;
    fModified = true;
}

void TRugNummerOptions::SetLeftPicture(const TGraphic* value) { ChangePicture(fLeftPicture, value); }
void TRugNummerOptions::SetRightPicture(const TGraphic* value) { ChangePicture(fRightPicture, value); }

void TRugNummerOptions::Assign(const TRugNummerOptions& source)
{
    // Copying onto itself would change nothing, yet compare whole pictures.
    if (&source == this)
        return;
    SetReserved(source.Reserved());
    SetTopText1(source.TopText1());
    SetTopText2(source.TopText2());
    SetBottomText1(source.BottomText1());
    SetBottomText2(source.BottomText2());
    // A picture counts as changed when it appears or goes, changes kind,
    // size or content.
    SetLeftPicture(source.LeftPicture());
    SetRightPicture(source.RightPicture());
}

void TRugNummerOptions::LoadFromStream(TQXReader& reader, const Extended80& version)
{
    fReserved = reader.ReadString();
    fTopText1 = reader.ReadString();
    fTopText2 = reader.ReadString();
    fBottomText1 = reader.ReadString();
    fBottomText2 = reader.ReadString();
    if (AtLeast(version, "2.1")) {
        // Stored without ChangePicture, so a different picture does not mark the object modified.
        // The one held before is released.
        fLeftPicture = reader.ReadGraphic();
        fRightPicture = reader.ReadGraphic();
    } else {
        // The older layout has no pictures. Clearing them keeps those of an earlier load from
        // staying behind in a reused object.
        fLeftPicture.reset();
        fRightPicture.reset();
    }
}

void TRugNummerOptions::SaveToStream(TQXWriter& writer, const Extended80& version) const
{
    writer.WriteString(fReserved);
    writer.WriteString(fTopText1);
    writer.WriteString(fTopText2);
    writer.WriteString(fBottomText1);
    writer.WriteString(fBottomText2);
    if (AtLeast(version, "2.1")) {
        // The writer is only lent the picture; ownership stays here. The call is made for an
        // absent picture too, with null, because the loader reads two graphics from 2.1 on.
        writer.WriteGraphic(fLeftPicture.get());
        writer.WriteGraphic(fRightPicture.get());
    }
}

// ------------------------------------------------------ TPrintUitslagenOptions

void TPrintUitslagenOptions::Assign(const TPrintUitslagenOptions& source)
{
    SetUsePrinter(source.UsePrinter());
    SetFileToUse(source.FileToUse());
    SetNewPageByDisciplineVorm(source.NewPageByDisciplineVorm());
    SetNewPageByDiscipline(source.NewPageByDiscipline());
    SetNewPageByKlasse(source.NewPageByKlasse());
    SetPrintKvX(source.PrintKvX());
}

// These six values are laid out alike for every version. A field added later needs a version test
// here and in SaveToStream, or older data would be read out of step.
void TPrintUitslagenOptions::LoadFromStream(TQXReader& reader, const Extended80& /*version*/)
{
    fUsePrinter = reader.ReadString();
    fFileToUse = reader.ReadString();
    fNewPageByDisciplineVorm = reader.ReadBoolean();
    fNewPageByDiscipline = reader.ReadBoolean();
    fNewPageByKlasse = reader.ReadBoolean();
    fPrintKvX = reader.ReadBoolean();
}

void TPrintUitslagenOptions::SaveToStream(TQXWriter& writer, const Extended80& /*version*/) const
{
    writer.WriteString(fUsePrinter);
    writer.WriteString(fFileToUse);
    writer.WriteBoolean(fNewPageByDisciplineVorm);
    writer.WriteBoolean(fNewPageByDiscipline);
    writer.WriteBoolean(fNewPageByKlasse);
    writer.WriteBoolean(fPrintKvX);
}

// --------------------------------------------------------------- TPrintOptions

bool TPrintOptions::IsModified() const
{
    // A setter called through StartKaart() marks only that part. The parts are asked on each call,
    // so such a change shows here without the container being told.
    return fModified || fStartKaart.IsModified() || fScoreFormulier.IsModified() || fRugNummer.IsModified()
           || fPrintUitslagen.IsModified();
}

void TPrintOptions::SetModified(bool value)
{
    fModified = value;
    // Clearing has to reach the parts as well, because one flag left set would keep IsModified
    // true.
    fStartKaart.SetModified(value);
    fScoreFormulier.SetModified(value);
    fRugNummer.SetModified(value);
    fPrintUitslagen.SetModified(value);
}

void TPrintOptions::Assign(const TPrintOptions& source)
{
    if (&source == this)
        return;
    SetReserved(source.Reserved());
    // Each part compares for itself. One differing text in the start card marks fStartKaart and
    // leaves the flags of the other parts alone.
    fStartKaart.Assign(source.fStartKaart);
    fScoreFormulier.Assign(source.fScoreFormulier);
    fRugNummer.Assign(source.fRugNummer);
    fPrintUitslagen.Assign(source.fPrintUitslagen);
}

void TPrintOptions::LoadFromStream(TQXReader& reader, const Extended80& version)
{
    fReserved = reader.ReadString();
    // The parts need the version the data was written with. Data written as 2.0 but read as 2.1
    // would put ShowVasteBaan into ShowAdres and stay out of step from there.
    fStartKaart.LoadFromStream(reader, version);
    fScoreFormulier.LoadFromStream(reader, version);
    fRugNummer.LoadFromStream(reader, version);
    fPrintUitslagen.LoadFromStream(reader, version);
}

void TPrintOptions::SaveToStream(TQXWriter& writer, const Extended80& version) const
{
    // Saving does not clear the modified flags; that takes a separate SetModified(false).
    writer.WriteString(fReserved);
    fStartKaart.SaveToStream(writer, version);
    fScoreFormulier.SaveToStream(writer, version);
    fRugNummer.SaveToStream(writer, version);
    fPrintUitslagen.SaveToStream(writer, version);
}
