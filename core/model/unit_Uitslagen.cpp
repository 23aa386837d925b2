/*
 * Holds the order, pictures and layout of the results and moves them to and from a .zqr file.
 * Reading checks the signature and the version, then takes one of two routes for the order, which
 * differ in how class lists are tied to disciplines, and a shared route for the rest. Writing
 * knows just the newest layout, and its field order has to mirror the reading side. The order
 * ignores bad indexes quietly, while the picture list throws. One program-wide object sits behind
 * a static pointer, which free functions fill, refresh and reset.
 */
#include "core/model/unit_Uitslagen.h"

#include "platform/interact/Dialogs.h"
#include "platform/rtl/Exceptions.h"
#include "platform/settings/Registry.h"
#include "core/model/unit_ConfigSave.h"
#include "core/model/unit_Klassen.h"
#include "core/filer/unit_QXFiler.h"
#include "core/model/unit_StoredPath.h"
#include "core/model/unit_Wedstrijd.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {

const QString kSignature = QStringLiteral("Results Configuration File");
// Both the version Write stamps on a file and the highest one LoadFromFile accepts. A changed
// layout needs a higher number here and its own branch in LoadFromFile.
const char* const kWrittenVersion = "2.0";
const QString kErrorCaption = QStringLiteral("Fout !");
// The first layout keeps the classes of the first 32 disciplines of the match file.
constexpr int kFirstLayoutClassLists = 32;

bool ValidIndex(int index, int count) { return index >= 0 && index < count; }

// Reads until the end mark instead of by a count. With a null into the strings are still consumed,
// so the reader ends up behind the list.
void ReadStringList(TQXReader& reader, QStringList* into)
{
    reader.ReadListBegin();
    while (!reader.EndOfList()) {
        const QString text = reader.ReadString();
        if (into)
            into->append(text);
    }
    reader.ReadListEnd();
}

void WriteStringList(TQXWriter& writer, const QStringList& list)
{
    writer.WriteListBegin();
    for (const QString& text : list)
        writer.WriteString(text);
    writer.WriteListEnd();
}

// Returns a reference to the pointer itself, so that the create and free functions below can
// replace what it holds.
TUitslagen*& GlobalObject()
{
    static TUitslagen* object = nullptr;
    return object;
}

} // namespace

// ---------------------------------------------------------------- TVolgordeList

void TVolgordeList::AddVorm(const QString& name) { fVormen.append(name); }

void TVolgordeList::InsertVorm(int index, const QString& name)
{
    // Not ValidIndex: index == VormCount() has to pass too, as it appends.
    if (index >= 0 && index <= VormCount())
        fVormen.insert(index, name);
}

void TVolgordeList::DeleteVorm(int index)
{
    if (ValidIndex(index, VormCount()))
        fVormen.removeAt(index);
}

void TVolgordeList::MoveVorm(int from, int to)
{
    if (ValidIndex(from, VormCount()) && ValidIndex(to, VormCount()))
        fVormen.move(from, to);
}

QString TVolgordeList::GetVorm(int index) const
{
    return ValidIndex(index, VormCount()) ? fVormen.at(index) : QString();
}

// A code that is already present is added again. Lookups by code then find the first one, so the
// classes of the later one are reached by index only.
int TVolgordeList::AddDiscipline(const QString& code)
{
    fDisciplines.push_back(Discipline{code, {}});
    return DisciplineCount() - 1;
}

void TVolgordeList::InsertDiscipline(int index, const QString& code)
{
    if (index >= 0 && index <= DisciplineCount())
        fDisciplines.insert(fDisciplines.begin() + index, Discipline{code, {}});
}

void TVolgordeList::DeleteDiscipline(int index)
{
    if (ValidIndex(index, DisciplineCount()))
        fDisciplines.erase(fDisciplines.begin() + index);
}

// The discipline ends up at index to, as with MoveVorm. With A, B, C, D a move from 1 to 3 takes B
// out, leaving A, C, D, and inserts it at 3: A, C, D, B. From 3 to 1 gives A, D, B, C.
void TVolgordeList::MoveDiscipline(int from, int to)
{
    if (!ValidIndex(from, DisciplineCount()) || !ValidIndex(to, DisciplineCount()) || from == to)
        return;
    Discipline moved = std::move(fDisciplines[from]);
    fDisciplines.erase(fDisciplines.begin() + from);
    fDisciplines.insert(fDisciplines.begin() + to, std::move(moved));
}

QString TVolgordeList::GetDiscipline(int index) const
{
    return ValidIndex(index, DisciplineCount()) ? fDisciplines[index].code : QString();
}

int TVolgordeList::IndexOfDiscipline(const QString& code) const
{
    for (int i = 0; i < DisciplineCount(); ++i)
        if (fDisciplines[i].code.compare(code, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList TVolgordeList::Disciplines() const
{
    QStringList codes;
    for (const Discipline& d : fDisciplines)
        codes.append(d.code);
    return codes;
}

int TVolgordeList::AddKlasse(int disciplineIndex, const QString& code)
{
    if (!ValidIndex(disciplineIndex, DisciplineCount()))
        return -1;
    QStringList& klassen = fDisciplines[disciplineIndex].klassen;
    klassen.append(code);
    return static_cast<int>(klassen.size()) - 1;
}

void TVolgordeList::InsertKlasse(const QString& disciplineCode, int index, const QString& code)
{
    // The null test must come first: an unknown discipline has no list whose size could be asked.
    if (QStringList* klassen = GetKlassenList(disciplineCode); klassen && index >= 0 && index <= klassen->size())
        klassen->insert(index, code);
}

void TVolgordeList::DeleteKlasse(const QString& disciplineCode, int index)
{
    if (QStringList* klassen = GetKlassenList(disciplineCode); klassen && ValidIndex(index, klassen->size()))
        klassen->removeAt(index);
}

void TVolgordeList::MoveKlasse(const QString& disciplineCode, int from, int to)
{
    QStringList* klassen = GetKlassenList(disciplineCode);
    if (klassen && ValidIndex(from, klassen->size()) && ValidIndex(to, klassen->size()))
        klassen->move(from, to);
}

QString TVolgordeList::GetKlasse(int disciplineIndex, int index) const
{
    if (!ValidIndex(disciplineIndex, DisciplineCount()))
        return QString();
    const QStringList& klassen = fDisciplines[disciplineIndex].klassen;
    return ValidIndex(index, klassen.size()) ? klassen.at(index) : QString();
}

int TVolgordeList::KlassenCount(int disciplineIndex) const
{
    return ValidIndex(disciplineIndex, DisciplineCount()) ? fDisciplines[disciplineIndex].klassen.size() : 0;
}

int TVolgordeList::KlassenCountByName(const QString& disciplineCode) const
{
    const QStringList* klassen = GetKlassenList(disciplineCode);
    return klassen ? klassen->size() : 0;
}

// The pointer leads into the vector: adding, inserting, deleting or moving a discipline can make
// it invalid, so do not keep it across such calls.
const QStringList* TVolgordeList::GetKlassenList(const QString& disciplineCode) const
{
    const int index = IndexOfDiscipline(disciplineCode);
    return index < 0 ? nullptr : &fDisciplines[index].klassen;
}

QStringList* TVolgordeList::GetKlassenList(const QString& disciplineCode)
{
    const int index = IndexOfDiscipline(disciplineCode);
    return index < 0 ? nullptr : &fDisciplines[index].klassen;
}

void TVolgordeList::Clear()
{
    fVormen.clear();
    fDisciplines.clear();
}

void TVolgordeList::Assign(const TVolgordeList& source)
{
    if (&source == this)
        return;
    fVormen = source.fVormen;
    fDisciplines = source.fDisciplines;
}

// ---------------------------------------------------------------- TPirPictureList

TPirPictureList::TPirPictureList()
{
    // Picture 0 only; the other ten keep delay 0 and position 0 from the field defaults.
    fItems[0].SetDelay(6000);
    fItems[0].SetPosition(5);
}

TPirPicture& TPirPictureList::Item(int index)
{
    if (!ValidIndex(index, PictureCount))
        throw ERangeError(QStringLiteral("Lijstindex buiten bereik (%1)").arg(index));
    return fItems[index];
}

const TPirPicture& TPirPictureList::Item(int index) const
{
    // Shares the index check of the other overload. Item changes nothing, and the result is const
    // again for the caller.
    return const_cast<TPirPictureList*>(this)->Item(index);
}

// ---------------------------------------------------------------- TUitslagenLayout

TUitslagenLayout::TUitslagenLayout()
    : fBottomText(QStringLiteral("Prijsuitreiking zaterdag 17:00 - 31 december"))
{
    for (TFont* font : {&fDefaultFont, &fPriceHolderFont, &fShadowDFFont, &fShadowPHFont})
        font->SetName(QStringLiteral("Arial"));
    // TColor keeps blue in its high byte and red in its low one, so 0xFFFF00 is blue plus green
    // without red.
    fDefaultFont.SetColor(0xFFFF00);     // cyan
    fPriceHolderFont.SetColor(0x00FF00); // green
    fShadowDFFont.SetColor(0);           // black
    fShadowPHFont.SetColor(0);
}

// ---------------------------------------------------------------- TUitslagen

TUitslagen::TUitslagen() = default;

// Worked out at each call, so a relative name follows the results file: with fFileName
// "/m/Config/default.zqr" a stored "default.zqc" means "/m/Config/default.zqc", and another
// results folder gives another match file.
QString TUitslagen::WedstrijdFileName() const
{
    return ResolveStoredPath(fStoredWedstrijdFileName, QFileInfo(fFileName).absolutePath());
}

// fFileLoaded and fModified are not copied, so this object keeps its own; set IsModified
// afterwards when the copy counts as an edit.
void TUitslagen::Assign(const TUitslagen& source)
{
    if (&source == this)
        return;
    fFileName = source.fFileName;
    fVersion = source.fVersion;
    fVersionName = source.fVersionName;
    fStoredWedstrijdFileName = source.fStoredWedstrijdFileName;
    fTitel = source.fTitel;
    fVolgorde.Assign(source.fVolgorde);
    fReclame.Assign(source.fReclame);
    fLayout.Assign(source.fLayout);
    fOutputDevice = source.fOutputDevice;
}

void TUitslagen::ClearFileState()
{
    fFileName.clear();
    fStoredWedstrijdFileName.clear();
    fFileLoaded = false;
    fVersion = Extended80();
    fVersionName.clear();
    fTitel.clear();
}

// An empty name reads fFileName again. Values go straight into the members as they are read, so
// after a read error those read so far are new, the rest is old and FileLoaded is false.
bool TUitslagen::LoadFromFile(const QString& name)
{
    fVersionName.clear();
    fVersion = Extended80();
    fFileLoaded = false;
    if (!name.isEmpty())
        fFileName = name;
    if (fFileName.isEmpty() || !QFileInfo(fFileName).isFile())
        return false;

    QString refusal; // the message of a file that is not a results file we can read
    TQXFileStream stream;
    stream.OpenForRead(fFileName); // an open error reaches the caller
    try {
        TQXReader& reader = *stream.Reader();
        fVersionName = reader.ReadString();
        // Signature and version are judged before anything else is read, so a refused file leaves
        // the order, pictures and layout unchanged.
        if (fVersionName != kSignature) {
            refusal = QStringLiteral("Onjuiste Results Configuration File");
        } else {
            fVersion = reader.ReadExtended();
            if (fVersion > Extended80::FromDecimal(kWrittenVersion)) {
                refusal = QStringLiteral("Versie van results bestand [zqr] is nieuwer \n"
                                         "dan het programma aan kan.\n\n"
                                         "Vraag naar eventuele updates !");
            } else {
                // The readers append to the order; without this the entries of the previous file
                // would stay in front.
                fVolgorde.Clear();
                if (fVersion <= Extended80::FromDecimal("1")) {
                    ReadFirstLayoutOrder(reader);
                    ReadPicturesAndLayout(reader);
                } else if (fVersion >= Extended80::FromDecimal("2")) {
                    ReadOrder(reader);
                    ReadPicturesAndLayout(reader);
                }
            }
        }
        // Closed before a refusal is shown, so the file is not held open while the message box
        // waits.
        stream.Close();
    } catch (const EReadError&) {
        stream.Close();
        MessageDlg(kErrorCaption,
                   QStringLiteral("kan zqr-bestand niet inlezen\n\r[%1]").arg(fFileName), MsgIcon::Error);
        return false;
    }
    if (!refusal.isEmpty()) {
        MessageDlg(kErrorCaption, refusal, MsgIcon::Error);
        return false;
    }
    // Reached after a successful load only; a failed or refused one leaves fModified as it was.
    fModified = false;
    fFileLoaded = true;
    return true;
}

// Each discipline is a code followed by its own class list, all inside one outer list: begin, "A",
// begin, "K1", "K2", end, end gives discipline A with two classes.
void TUitslagen::ReadOrder(TQXReader& reader)
{
    fStoredWedstrijdFileName = reader.ReadString();   // kept as stored, resolved where used
    fTitel = reader.ReadString();

    QStringList vormen;
    ReadStringList(reader, &vormen);
    for (const QString& vorm : vormen)
        fVolgorde.AddVorm(vorm);

    reader.ReadListBegin();
    while (!reader.EndOfList()) {
        const int index = fVolgorde.AddDiscipline(reader.ReadString());
        QStringList klassen;
        ReadStringList(reader, &klassen);
        for (const QString& klasse : klassen)
            fVolgorde.AddKlasse(index, klasse);
    }
    reader.ReadListEnd();
}

// The 32 class lists of this layout carry no discipline code. List n belongs to discipline n of
// the match file, not to entry n of the order, so the place is found in two steps: from number to
// code in the match file, then from code to index in the order.
void TUitslagen::ReadFirstLayoutOrder(TQXReader& reader)
{
    fStoredWedstrijdFileName = reader.ReadString();   // kept as stored, resolved where used
    fTitel = reader.ReadString();

    // The class lists of this layout are numbered by the disciplines of the
    // match file, so that file is needed to know where they belong.
    std::unique_ptr<TWedstrijd> wedstrijd;
    const QString wedstrijdFile = WedstrijdFileName();
    if (QFileInfo(wedstrijdFile).isFile()) {
        wedstrijd = std::make_unique<TWedstrijd>();
        // A match file that cannot be read counts as absent: the order then gets its disciplines
        // without classes.
        if (!wedstrijd->LoadFromFile(wedstrijdFile))
            wedstrijd.reset();
    }

    QStringList vormen;
    ReadStringList(reader, &vormen);
    for (const QString& vorm : vormen)
        fVolgorde.AddVorm(vorm);

    QStringList disciplines;
    ReadStringList(reader, &disciplines);
    for (const QString& code : disciplines)
        fVolgorde.AddDiscipline(code);

    // Runs 32 times whatever the match file holds, because the pictures follow the last list. If
    // the order is "B", "A" and the match file has A as discipline 1, list 1 goes to index 1 of
    // the order.
    for (int n = 0; n < kFirstLayoutClassLists; ++n) {
        int index = -1;
        if (wedstrijd && n < wedstrijd->Klassen().Count())
            index = fVolgorde.IndexOfDiscipline(wedstrijd->Klassen().GetDiscipline(n)->Code());
        QStringList klassen;
        // Read even when index is -1 and the list is dropped; otherwise the reader would stay in
        // front of it and the later fields would be misread.
        ReadStringList(reader, &klassen);
        if (index >= 0)
            for (const QString& klasse : klassen)
                fVolgorde.AddKlasse(index, klasse);
    }
}

// No count stands before the pictures, so PictureCount is part of the file layout, and so is the
// order of these calls, which has to equal that in Write.
void TUitslagen::ReadPicturesAndLayout(TQXReader& reader)
{
    for (int i = 0; i < fReclame.Count(); ++i) {
        TPirPicture& picture = fReclame[i];
        picture.SetColor(reader.ReadInteger());
        picture.SetDelay(reader.ReadInteger());
        picture.SetFileName(reader.ReadString());
        picture.SetMode(reader.ReadInteger());
        picture.SetPosition(reader.ReadInteger());
    }
    fLayout.SetBottomText(reader.ReadString());
    reader.ReadFont(fLayout.DefaultFont());
    fLayout.SetDelayShooters(reader.ReadInteger());
    fLayout.SetMaxShooters(reader.ReadInteger());
    reader.ReadFont(fLayout.PriceHolderFont());
    reader.ReadFont(fLayout.ShadowDFFont());
    reader.ReadFont(fLayout.ShadowPHFont());
    fLayout.SetShadowUpperMid(reader.ReadBoolean());
    fLayout.SetShadowUpperLeft(reader.ReadBoolean());
    fLayout.SetShadowMidLeft(reader.ReadBoolean());
    fLayout.SetShadowLowerLeft(reader.ReadBoolean());
    fLayout.SetShadowLowerMid(reader.ReadBoolean());
    fLayout.SetShadowUpperRight(reader.ReadBoolean());
    fLayout.SetShadowMidRight(reader.ReadBoolean());
    fLayout.SetShadowLowerRight(reader.ReadBoolean());
}

// The new name is taken over before writing, so it stays FileName even when the write throws.
bool TUitslagen::SaveToFile(const QString& newName)
{
    if (!newName.isEmpty())
        fFileName = newName;
    if (fFileName.isEmpty())
        return false;
    SaveConfigFile(fFileName, [this](TQXWriter& writer) { Write(writer); });
    return true;
}

// Writes the newest layout whatever was read, so a file of the first layout changes over at its
// next save. fOutputDevice is not stored.
void TUitslagen::Write(TQXWriter& writer) const
{
    writer.WriteString(kSignature);
    writer.WriteExtended(Extended80::FromDecimal(kWrittenVersion));
    // The text as stored, not WedstrijdFileName(): a resolved path would turn a relative name into
    // a fixed one.
    writer.WriteString(fStoredWedstrijdFileName);
    writer.WriteString(fTitel);
    WriteStringList(writer, fVolgorde.Vormen());

    writer.WriteListBegin();
    for (int i = 0; i < fVolgorde.DisciplineCount(); ++i) {
        const QString code = fVolgorde.GetDiscipline(i);
        writer.WriteString(code);
        // Written for a discipline without classes too, since ReadOrder expects a list after each
        // code.
        writer.WriteListBegin();
        for (int k = 0; k < fVolgorde.KlassenCount(i); ++k)
            writer.WriteString(fVolgorde.GetKlasse(i, k));
        writer.WriteListEnd();
    }
    writer.WriteListEnd();

    for (int i = 0; i < fReclame.Count(); ++i) {
        const TPirPicture& picture = fReclame[i];
        writer.WriteInteger(picture.Color());
        writer.WriteInteger(picture.Delay());
        writer.WriteString(picture.FileName());
        writer.WriteInteger(picture.Mode());
        writer.WriteInteger(picture.Position());
    }

    writer.WriteString(fLayout.BottomText());
    writer.WriteFont(fLayout.DefaultFont());
    writer.WriteInteger(fLayout.DelayShooters());
    writer.WriteInteger(fLayout.MaxShooters());
    writer.WriteFont(fLayout.PriceHolderFont());
    writer.WriteFont(fLayout.ShadowDFFont());
    writer.WriteFont(fLayout.ShadowPHFont());
    writer.WriteBoolean(fLayout.ShadowUpperMid());
    writer.WriteBoolean(fLayout.ShadowUpperLeft());
    writer.WriteBoolean(fLayout.ShadowMidLeft());
    writer.WriteBoolean(fLayout.ShadowLowerLeft());
    writer.WriteBoolean(fLayout.ShadowLowerMid());
    writer.WriteBoolean(fLayout.ShadowUpperRight());
    writer.WriteBoolean(fLayout.ShadowMidRight());
    writer.WriteBoolean(fLayout.ShadowLowerRight());
}

// The result of LoadFromFile is not used: a recorded file that is gone is passed over without a
// message, and a refused or damaged one has shown its own.
void TUitslagen::LoadLastResultsFile()
{
    const TRegIniFile registry(QString::fromLatin1(ResultsRegistryKey));
    const QString name = registry.ReadString(QStringLiteral("Default"), QStringLiteral("ResultsFile"), QString());
    if (!name.isEmpty())
        LoadFromFile(name);
}

// ---------------------------------------------------------------- program-wide object

TUitslagen* CreateGlobalUitslagen()
{
    TUitslagen*& object = GlobalObject();
    if (!object)
        object = new TUitslagen();
    object->ClearFileState();
    object->LoadLastResultsFile();
    // LoadFromFile clears the flag after a successful load only; this covers a start without a
    // file or with a failed one.
    object->SetIsModified(false);
    return object;
}

// May be called without an object, as deleting nullptr does nothing. Pointers obtained earlier
// from GlobalUitslagen are invalid afterwards.
void FreeGlobalUitslagen()
{
    TUitslagen*& object = GlobalObject();
    delete object;
    object = nullptr;
}

TUitslagen* GlobalUitslagen() { return GlobalObject(); }

// Adds without clearing, so entries already in the order stay in front and a second call doubles
// them.
void FillResultsOrder(TUitslagen& results, const TKlassen& klassen)
{
    QStringList kinds;
    GetDisciplineVormNames(kinds);
    for (const QString& kind : kinds)
        results.Volgorde().AddVorm(kind);
    for (int d = 1; d < klassen.Count(); ++d) {
        const TKlassenList* discipline = klassen.GetDiscipline(d);
        // Class 0 does not count: a discipline with Count() 1 is left out, one with Count() 3
        // comes in with classes 1 and 2.
        if (discipline->Count() <= 1)
            continue;
        const int index = results.Volgorde().AddDiscipline(discipline->Code());
        for (int k = 1; k < discipline->Count(); ++k)
            results.Volgorde().AddKlasse(index, discipline->GetKlasse(k)->Code());
    }
}
