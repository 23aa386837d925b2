/*
 * Keeps the disciplines and their classes as a two-level list: TKlassen owns TKlassenList objects,
 * which own TKlassenItem objects. The constructor fills it with a built-in set; LoadFromStream
 * replaces that set from a file and SaveToStream writes it back. At both levels entry 0 means
 * unknown: the constructors make it, Clear and Delete spare it, and saving and Assign leave it
 * out. A setter marks only its own object as modified, and only on a real change, so IsModified
 * has to look down through the levels. The functions at the end translate competition kinds to
 * names and back through one table.
 */
#include "core/model/unit_Klassen.h"

#include "core/filer/unit_QXFiler.h"
#include "platform/rtl/TextCut.h"

#include <algorithm>

namespace {

// The version constants are built on first use, so no other static object can meet them before
// they are initialised.
const Extended80& Version1()
{
    static const Extended80 v = Extended80::FromDecimal("1");
    return v;
}

const Extended80& Version2()
{
    static const Extended80 v = Extended80::FromDecimal("2");
    return v;
}

// Keeps the values in the range 0 to 255 by dropping the higher bits, not by limiting them: 300
// becomes 44, 256 becomes 0 and -1 becomes 255.
int LowByte(int value) { return value & 0xFF; }

// Class records read from the first file layout and dropped.
void SkipKlasseRecords(TQXReader& reader, int count)
{
    // One object takes every record in turn. Reading with the normal loader consumes exactly the
    // fields of a record, so the stream stands at the next one afterwards.
    TKlassenItem dropped;
    for (int i = 0; i < count; ++i)
        dropped.LoadFromStream(reader);
}

} // namespace

// ---------------------------------------------------------------- TKlassenItem

namespace {

// Cuts first and strips trailing spaces second, because the cut itself can leave a space at the
// end: "AB CD" at size 3 gives "AB " and then "AB". Leading spaces stay.
QString StoredCode(const QString& value, int size) {
    QString code = rtl::LeftChars(value, size);
    while (code.endsWith(QLatin1Char(' '))) code.chop(1);
    return code;
}

} // namespace

// The form in which discipline codes are stored and compared: upper case, at most 6 characters.
// Upper case comes before the cut because it can lengthen a text: "großen" becomes "GROSSEN", then
// "GROSSE".
QString DisciplineCodeForm(const QString& value) { return StoredCode(value.toUpper(), 6); }

// Class codes are cut to 4 characters but keep their case, so "h" and "H" are two different
// classes.
QString KlasseCodeForm(const QString& value) { return StoredCode(value, 4); }

// Setters go through here, so storing an equal value does not mark the item. The flag only goes
// up: putting an old value back leaves the item modified until SetModified(false).
template <class T> void TKlassenItem::Change(T& field, const T& value)
{
    if (field != value) {
        field = value;
        fModified = true;
    }
}

// The code is normalised before the comparison, so a value that differs only in trailing spaces or
// beyond the fourth character is no change.
void TKlassenItem::SetCode(const QString& value) { Change(fCode, KlasseCodeForm(value)); }
void TKlassenItem::SetNaam(const QString& value) { Change(fNaam, value); }
void TKlassenItem::SetSchotenPers(int value) { Change(fSchotenPers, value); }
void TKlassenItem::SetSchotenKorps(int value) { Change(fSchotenKorps, value); }
void TKlassenItem::SetSchotenPrest(int value) { Change(fSchotenPrest, value); }
void TKlassenItem::SetSchotenKaart(int value) { Change(fSchotenKaart, value); }
void TKlassenItem::SetPrijsPers(int value) { Change(fPrijsPers, LowByte(value)); }
void TKlassenItem::SetPrijsKorps(int value) { Change(fPrijsKorps, LowByte(value)); }
void TKlassenItem::SetPrijsKvX(int value) { Change(fPrijsKvX, LowByte(value)); }
void TKlassenItem::SetPrijsVB(int value) { Change(fPrijsVB, LowByte(value)); }
void TKlassenItem::SetOpTiendePers(bool value) { Change(fOpTiendePers, value); }
void TKlassenItem::SetOpTiendeKorps(bool value) { Change(fOpTiendeKorps, value); }
void TKlassenItem::SetOpTiendeKvX(bool value) { Change(fOpTiendeKvX, value); }
void TKlassenItem::SetOpTiendeVB(bool value) { Change(fOpTiendeVB, value); }
void TKlassenItem::SetMinLeeftijd(int value) { Change(fMinLeeftijd, LowByte(value)); }
void TKlassenItem::SetMaxLeeftijd(int value) { Change(fMaxLeeftijd, LowByte(value)); }
void TKlassenItem::SetPerSeizoen(bool value) { Change(fPerSeizoen, value); }
void TKlassenItem::SetMaxShootersKorps(int value) { Change(fMaxShootersKorps, value); }
void TKlassenItem::SetReserved(bool value) { Change(fReserved, value); }

// Copies through the setters, so this item becomes modified only where a value differs. The
// modified flag of the source is not taken over.
void TKlassenItem::Assign(const TKlassenItem& source)
{
    SetCode(source.Code());
    SetNaam(source.Naam());
    SetSchotenPers(source.SchotenPers());
    SetSchotenKorps(source.SchotenKorps());
    SetSchotenPrest(source.SchotenPrest());
    SetSchotenKaart(source.SchotenKaart());
    SetPrijsPers(source.PrijsPers());
    SetPrijsKorps(source.PrijsKorps());
    SetPrijsKvX(source.PrijsKvX());
    SetPrijsVB(source.PrijsVB());
    SetOpTiendePers(source.OpTiendePers());
    SetOpTiendeKorps(source.OpTiendeKorps());
    SetOpTiendeKvX(source.OpTiendeKvX());
    SetOpTiendeVB(source.OpTiendeVB());
    SetMinLeeftijd(source.MinLeeftijd());
    SetMaxLeeftijd(source.MaxLeeftijd());
    SetPerSeizoen(source.PerSeizoen());
    SetMaxShootersKorps(source.MaxShootersKorps());
    SetReserved(source.Reserved());
}

// The order of the reads is the file format and has to match SaveToStream field for field. The
// setters also bring codes and byte values from the file into their stored form.
void TKlassenItem::LoadFromStream(TQXReader& reader)
{
    SetCode(reader.ReadString());
    SetNaam(reader.ReadString());
    SetSchotenPers(reader.ReadInteger());
    SetSchotenKorps(reader.ReadInteger());
    SetSchotenPrest(reader.ReadInteger());
    SetSchotenKaart(reader.ReadInteger());
    SetPrijsPers(reader.ReadInteger());
    SetPrijsKorps(reader.ReadInteger());
    SetPrijsKvX(reader.ReadInteger());
    SetPrijsVB(reader.ReadInteger());
    SetOpTiendePers(reader.ReadBoolean());
    SetOpTiendeKorps(reader.ReadBoolean());
    SetOpTiendeKvX(reader.ReadBoolean());
    SetOpTiendeVB(reader.ReadBoolean());
    SetMinLeeftijd(reader.ReadInteger());
    SetMaxLeeftijd(reader.ReadInteger());
    SetPerSeizoen(reader.ReadBoolean());
    SetMaxShootersKorps(reader.ReadInteger());
    SetReserved(reader.ReadBoolean());
}

// Writes the fields in the order LoadFromStream expects; a new field needs its place in both.
// Saving does not clear the modified flag.
void TKlassenItem::SaveToStream(TQXWriter& writer) const
{
    writer.WriteString(fCode);
    writer.WriteString(fNaam);
    writer.WriteInteger(fSchotenPers);
    writer.WriteInteger(fSchotenKorps);
    writer.WriteInteger(fSchotenPrest);
    writer.WriteInteger(fSchotenKaart);
    writer.WriteInteger(fPrijsPers);
    writer.WriteInteger(fPrijsKorps);
    writer.WriteInteger(fPrijsKvX);
    writer.WriteInteger(fPrijsVB);
    writer.WriteBoolean(fOpTiendePers);
    writer.WriteBoolean(fOpTiendeKorps);
    writer.WriteBoolean(fOpTiendeKvX);
    writer.WriteBoolean(fOpTiendeVB);
    writer.WriteInteger(fMinLeeftijd);
    writer.WriteInteger(fMaxLeeftijd);
    writer.WriteBoolean(fPerSeizoen);
    writer.WriteInteger(fMaxShootersKorps);
    writer.WriteBoolean(fReserved);
}

// ---------------------------------------------------------------- TKlassenList

template <class T> void TKlassenList::Change(T& field, const T& value)
{
    if (field != value) {
        field = value;
        fModified = true;
    }
}

TKlassenList::TKlassenList()
{
    // Item 0: the class of a shooter whose class is unknown.
    auto item = std::make_unique<TKlassenItem>();
    // Item 0 is built apart from Add, so the list itself is not marked as modified; the item's own
    // flag, raised by these setters, is cleared at the end.
    item->SetCode(QStringLiteral("NB"));
    item->SetNaam(QStringLiteral("Geen"));
    item->SetSchotenPers(10);
    item->SetSchotenKorps(10);
    item->SetSchotenPrest(0);
    item->SetPrijsPers(0);
    item->SetPrijsKorps(0);
    item->SetPrijsKvX(0);
    item->SetPrijsVB(0);
    item->SetMinLeeftijd(0);
    item->SetMaxLeeftijd(0);
    item->SetPerSeizoen(false);
    item->SetModified(false);
    fItems.push_back(std::move(item));
}

void TKlassenList::SetSchijftype(int value) { Change(fSchijftype, LowByte(value)); }
void TKlassenList::SetNaam(const QString& value) { Change(fNaam, value); }
void TKlassenList::SetCode(const QString& value) { Change(fCode, DisciplineCodeForm(value)); }
void TKlassenList::SetReserved(bool value) { Change(fReserved, value); }
void TKlassenList::SetDrieHoudingen(bool value) { Change(fDrieHoudingen, value); }
// The three links are discipline codes stored as given, without DisciplineCodeForm. They have to
// be passed in the stored form to match the code of a discipline.
void TKlassenList::SetDisciplineNr1(const QString& value) { Change(fDisciplineNr1, value); }
void TKlassenList::SetDisciplineNr2(const QString& value) { Change(fDisciplineNr2, value); }
void TKlassenList::SetDisciplineNr3(const QString& value) { Change(fDisciplineNr3, value); }

// The list keeps ownership. The returned pointer survives later additions, because the vector
// moves only its smart pointers and not the items; it ends with Delete or Clear of that item.
TKlassenItem* TKlassenList::Add()
{
    fItems.push_back(std::make_unique<TKlassenItem>());
    fModified = true;
    return fItems.back().get();
}

TKlassenItem* TKlassenList::Insert(int index)
{
    // Item 0 keeps its place: an index of 0 or less inserts at 1, and one past the end appends.
    // With 3 items Insert(9) puts the new one at index 3. The clamp needs a count of at least 1,
    // which item 0 provides.
    index = std::clamp(index, 1, GetCount());
    auto it = fItems.insert(fItems.begin() + index, std::make_unique<TKlassenItem>());
    fModified = true;
    return it->get();
}

// Appends a class with the usual values: the same number of shots for personal and korps, and 3
// for every prize limit. A code longer than 4 characters is cut, and duplicates are not checked.
TKlassenItem* TKlassenList::AddKlasse(const QString& code, const QString& naam, int shots, int minAge, int maxAge)
{
    TKlassenItem* item = Add();
    item->SetCode(code);
    item->SetNaam(naam);
    item->SetSchotenPers(shots);
    item->SetSchotenKorps(shots);
    item->SetSchotenPrest(999);
    item->SetPrijsPers(3);
    item->SetPrijsKorps(3);
    item->SetPrijsKvX(3);
    item->SetPrijsVB(3);
    item->SetMinLeeftijd(minAge);
    item->SetMaxLeeftijd(maxAge);
    item->SetPerSeizoen(false);
    item->SetMaxShootersKorps(3);
    item->SetReserved(false);
    return item;
}

void TKlassenList::Delete(int index)
{
    // Item 0 and indexes outside the list are ignored silently, without marking the list;
    // GetKlasse throws for an index outside it.
    if (index < 1 || index >= GetCount())
        return;
    fItems.erase(fItems.begin() + index);
    fModified = true;
}

void TKlassenList::Clear()
{
    // Item 0 survives, so the count never drops below 1. A list that holds nothing else is not
    // marked as modified. Pointers to the removed items are invalid afterwards.
    if (GetCount() > 1) {
        fItems.resize(1);
        fModified = true;
    }
}

TKlassenItem* TKlassenList::GetKlasse(int index) const
{
    if (index < 0 || index >= GetCount())
        throw EKlassenError(QStringLiteral("Klasse niet gevonden! (onjuiste index)"));
    return fItems[index].get();
}

// Compares exactly, so the code has to be in the form of KlasseCodeForm. The search includes item
// 0, so "NB" normally gives 0, and of duplicate codes the first one wins.
int TKlassenList::IndexOfKlasse(const QString& code) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (fItems[i]->Code() == code)
            return i;
    return -1;
}

// For callers that need the class to exist: an unknown code throws EKlassenError, where
// IndexOfKlasse returns -1.
TKlassenItem* TKlassenList::KlasseByCode(const QString& code) const
{
    const int index = IndexOfKlasse(code);
    if (index < 0)
        throw EKlassenError(QStringLiteral("Klasse '") + code + QStringLiteral("' niet gevonden!"));
    return fItems[index].get();
}

int TKlassenList::MinSchotenPers() const
{
    // A class with 0 shots is a real minimum, so "none found" is kept apart
    // from the value 0.
    bool found = false;
    int result = 0;
    // Starts at 1, as the 10 shots of item 0 would otherwise count as a minimum.
    for (int i = 1; i < GetCount(); ++i) {
        const int shots = fItems[i]->SchotenPers();
        // Classes of 200 shots or more do not take part. Shots of 60, 0 and 40 give 0: the later
        // 40 is not below it, and found prevents the 0 from being taken for an empty result. With
        // no class below 200 the result is 0 as well.
        if (shots < 200 && (!found || shots < result)) {
            result = shots;
            found = true;
        }
    }
    return result;
}

void TKlassenList::SetDefaultKlassen()
{
    // Replaces the classes present instead of adding to them, so a second call gives no
    // duplicates.
    Clear();
    // Senior group.
    AddKlasse("H", "Hoofdklasse", 60, 0, 0);
    AddKlasse("A", "A-klasse", 60, 0, 0);
    AddKlasse("B", "B-klasse", 60, 0, 0);
    AddKlasse("C", "C-klasse", 60, 0, 0);
    AddKlasse("D", "D-klasse", 60, 0, 0);
    AddKlasse("N", "Nieuwelingen", 60, 0, 0);
    // Dames group.
    AddKlasse("DA-H", "Dames Hoofdklasse", 40, 0, 0);
    AddKlasse("DA-A", "Dames A-klasse", 40, 0, 0);
    // Veterans group.
    AddKlasse("VE-H", "Veteranen Hoofdklasse", 40, 55, 199);
    AddKlasse("VE-A", "Veteranen A-klasse", 40, 55, 199);
    // Youth group.
    AddKlasse("JAH", "Junioren A Heren", 60, 18, 21);
    AddKlasse("JAD", "Junioren A Dames", 40, 18, 21);
    AddKlasse("JB", "Junioren B", 40, 15, 17);
    AddKlasse("JC", "Junioren C", 40, 0, 14);
}

void TKlassenList::Assign(const TKlassenList& source)
{
    if (&source == this)
        return;
    SetSchijftype(source.Schijftype());
    SetNaam(source.Naam());
    SetCode(source.Code());
    SetReserved(source.Reserved());
    SetDrieHoudingen(source.DrieHoudingen());
    SetDisciplineNr1(source.DisciplineNr1());
    SetDisciplineNr2(source.DisciplineNr2());
    SetDisciplineNr3(source.DisciplineNr3());
    // With equal counts the items are overwritten by position, so pointers to them stay valid and
    // equal contents leave the list unmodified. With different counts the items are rebuilt and
    // earlier pointers to them are lost. Item 0 is not copied either way.
    if (source.GetCount() == GetCount()) {
        for (int i = 1; i < GetCount(); ++i)
            fItems[i]->Assign(*source.fItems[i]);
    } else {
        Clear();
        for (int i = 1; i < source.GetCount(); ++i)
            Add()->Assign(*source.fItems[i]);
    }
}

bool TKlassenList::IsModified() const
{
    // The list's own flag covers its fields and added or removed items. An item changed through a
    // pointer from GetKlasse marks only itself, so the items have to be asked too.
    if (fModified)
        return true;
    return std::any_of(fItems.begin(), fItems.end(), [](const auto& item) { return item->IsModified(); });
}

void TKlassenList::SetModified(bool value)
{
    // The value goes down to the items as well; clearing only the list's flag would let IsModified
    // still return true through an item.
    fModified = value;
    for (auto& item : fItems)
        item->SetModified(value);
}

// -------------------------------------------------------------------- TKlassen

TKlassen::TKlassen()
{
    // The unknown discipline has to be added first to become entry 0, which Clear, Delete and
    // SaveToStream count on. The flags are cleared last, so a fresh set counts as unmodified.
    TKlassenList* nb = Add();
    nb->SetNaam(QStringLiteral("Niet Bekend"));
    nb->SetCode(QStringLiteral("NB"));
    nb->SetSchijftype(0);
    BuildDefaultList();
    SetModified(false);
}

// Appends 22 disciplines behind entry 0, 23 entries in all. It does not clear first, so running it
// on a filled list would duplicate them.
void TKlassen::BuildDefaultList()
{
    auto discipline = [this](const char* code, const char* naam, int schijftype) {
        TKlassenList* d = Add();
        d->SetCode(QString::fromLatin1(code));
        d->SetNaam(QString::fromLatin1(naam));
        d->SetSchijftype(schijftype);
        return d;
    };
    // Marks a three-position discipline and names its single-position disciplines by code. They
    // are linked by text alone, so renaming one of them does not update the link.
    auto drieHoudingen = [](TKlassenList* d, const char* nr1, const char* nr2, const char* nr3) {
        d->SetDrieHoudingen(true);
        d->SetDisciplineNr1(QString::fromLatin1(nr1));
        d->SetDisciplineNr2(QString::fromLatin1(nr2));
        d->SetDisciplineNr3(QString::fromLatin1(nr3));
    };
    auto seniorGroup = [](TKlassenList* d) {
        d->AddKlasse("H", "Hoofdklasse", 60, 0, 0);
        d->AddKlasse("A", "A-klasse", 60, 0, 0);
        d->AddKlasse("B", "B-klasse", 60, 0, 0);
        d->AddKlasse("C", "C-klasse", 60, 0, 0);
        d->AddKlasse("D", "D-klasse", 60, 0, 0);
        d->AddKlasse("N", "Nieuwelingen", 60, 0, 0);
    };
    auto damesGroup = [](TKlassenList* d) {
        d->AddKlasse("DA-H", "Dames Hoofdklasse", 40, 0, 0);
        d->AddKlasse("DA-A", "Dames A-klasse", 40, 0, 0);
    };
    // The 100 m classes keep the item defaults (performance shots 600, prize
    // limits 3, 3, 1, 3); only code, name and shots are set.
    auto group100m = [](TKlassenList* d, int shots) {
        const char* const classes[][2] = {
            {"H", "Hoofdklasse"}, {"A", "A-klasse"}, {"B", "B-klasse"}, {"C", "C-klasse"}, {"VE", "Veteranen"},
        };
        for (const auto& c : classes) {
            // Add is used and not AddKlasse, which would write 999 performance shots and prize
            // limits of 3 over the item defaults.
            TKlassenItem* item = d->Add();
            item->SetCode(QString::fromLatin1(c[0]));
            item->SetNaam(QString::fromLatin1(c[1]));
            item->SetSchotenPers(shots);
            item->SetSchotenKorps(shots);
        }
    };

    // Every code here fits in 6 characters, as a longer one would be cut by SetCode and a
    // three-position link to the full text would no longer match.
    TKlassenList* d = discipline("LGL", "Luchtgeweer liggend", 1);
    d->AddKlasse("H", "Hoofdklasse", 40, 0, 0);
    d->AddKlasse("A", "A-klasse", 40, 0, 0);
    d->AddKlasse("DA-H", "Dames Hoofdklasse", 40, 0, 0);
    d->AddKlasse("VE-H", "Veteranen Hoofdklasse", 40, 55, 199);

    d = discipline("LGS", "Luchtgeweer staand", 1);
    d->SetDefaultKlassen();

    d = discipline("LGK", "Luchtgeweer knielend", 1);
    d->AddKlasse("H", "Hoofdklasse", 40, 0, 0);
    d->AddKlasse("A", "A-klasse", 40, 0, 0);
    d->AddKlasse("B", "B-klasse", 40, 0, 0);
    d->AddKlasse("DA-H", "Dames Hoofdklasse", 40, 0, 0);
    d->AddKlasse("VE-H", "Veteranen Hoofdklasse", 40, 55, 199);

    d = discipline("LG3H", "Luchtgeweer 3 houdingen", 1);
    drieHoudingen(d, "LGL", "LGS", "LGK");
    d->AddKlasse("H", "Hoofdklasse", 40, 0, 0);
    d->AddKlasse("A", "A-klasse", 40, 0, 0);
    d->AddKlasse("DA-H", "Dames Hoofdklasse", 40, 0, 0);
    d->AddKlasse("VE-H", "Veteranen Hoofdklasse", 40, 55, 199);

    // The pistol combines the shared groups with an extra ladies' class; unlike SetDefaultKlassen
    // it gets no veteran or junior classes.
    d = discipline("LP", "Luchtpistool", 2);
    seniorGroup(d);
    damesGroup(d);
    d->AddKlasse("DA-B", "Dames B-klasse", 40, 0, 0);

    d = discipline("LGO", "Luchtgeweer opgelegd", 1);
    d->AddKlasse("VE", "Veteranen", 40, 55, 199);
    d->AddKlasse("JC", "Junioren C", 40, 15, 17);
    d->AddKlasse("JD", "Junioren D", 40, 0, 14);

    seniorGroup(discipline("KKL12M", "klein kaliber liggend 12m", 5));
    seniorGroup(discipline("KKS12M", "klein kaliber staand 12m", 5));
    seniorGroup(discipline("KKK12M", "klein kaliber knielend 12m", 5));
    d = discipline("KK3H12", "klein kaliber 3 houdingen 12m", 5);
    drieHoudingen(d, "KKL12M", "KKS12M", "KKK12M");
    seniorGroup(d);

    seniorGroup(discipline("KKL50M", "klein kaliber liggend 50m", 3));
    seniorGroup(discipline("KKS50M", "klein kaliber staand 50m", 3));
    seniorGroup(discipline("KKK50M", "klein kaliber knielend 50m", 3));
    d = discipline("KK3H50", "klein kaliber 3 houdingen 50m", 3);
    drieHoudingen(d, "KKL50M", "KKS50M", "KKK50M");
    seniorGroup(d);

    group100m(discipline("ST100L", "Standaard geweer 100m liggend", 7), 30);
    group100m(discipline("ST100S", "Standaard geweer 100m staand", 7), 30);
    group100m(discipline("ST100K", "Standaard geweer 100m knielend", 7), 30);
    // The three-position form gets 20 shots per class, against 30 for the single positions it
    // links to.
    d = discipline("ST1003", "Standaard geweer 100m 3 houdingen", 7);
    drieHoudingen(d, "ST100L", "ST100S", "ST100K");
    group100m(d, 20);
    group100m(discipline("MI100L", "Militair geweer 100m liggend", 7), 30);
    group100m(discipline("MI100K", "Militair geweer 100m knielend", 7), 30);
    group100m(discipline("VE100L", "Veteranen geweer 100m liggend", 7), 30);
    group100m(discipline("VE100K", "Veteranen geweer 100m knielend", 7), 30);
}

// As with the classes, the pointer stays valid while further disciplines are added, which lets
// BuildDefaultList fill each one after adding it. A new discipline already holds its own class
// item 0.
TKlassenList* TKlassen::Add()
{
    fDisciplines.push_back(std::make_unique<TKlassenList>());
    fModified = true;
    return fDisciplines.back().get();
}

void TKlassen::Delete(int index)
{
    // Entry 0 cannot be removed; it and indexes out of range are ignored. Removing a discipline
    // also destroys its classes.
    if (index < 1 || index >= GetCount())
        return;
    fDisciplines.erase(fDisciplines.begin() + index);
    fModified = true;
}

void TKlassen::Clear()
{
    if (GetCount() > 1) {
        fDisciplines.resize(1);
        fModified = true;
    }
}

TKlassenList* TKlassen::GetDiscipline(int index) const
{
    if (index < 0 || index >= GetCount())
        throw EKlassenError(QStringLiteral("Discipline niet gevonden! (index onjuist)"));
    return fDisciplines[index].get();
}

// Compares exactly while stored codes are upper case, so "lgs" is not found and "LGS" is. Callers
// with typed text have to pass it through DisciplineCodeForm first. Entry 0 takes part in the
// search.
int TKlassen::IndexOfCode(const QString& code) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (fDisciplines[i]->Code() == code)
            return i;
    return -1;
}

TKlassenList* TKlassen::DisciplineByCode(const QString& code) const
{
    const int index = IndexOfCode(code);
    if (index < 0)
        throw EKlassenError(QStringLiteral("Discipline '") + code + QStringLiteral("' niet gevonden!"));
    return fDisciplines[index].get();
}

// Names are stored as given, so case and spaces count. Two disciplines may share a name; the first
// is found.
int TKlassen::IndexOfNaam(const QString& naam) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (fDisciplines[i]->Naam() == naam)
            return i;
    return -1;
}

TKlassenList* TKlassen::DisciplineByNaam(const QString& naam) const
{
    const int index = IndexOfNaam(naam);
    if (index < 0)
        throw EKlassenError(QStringLiteral("Discipline met naam '") + naam + QStringLiteral("' niet gevonden!"));
    return fDisciplines[index].get();
}

// An unknown code gives the text "ERROR" and no exception, unlike DisciplineByCode; the caller has
// to compare with that text to notice it.
QString TKlassen::CodeToNaam(const QString& code) const
{
    const int index = IndexOfCode(code);
    return index < 0 ? QStringLiteral("ERROR") : fDisciplines[index]->Naam();
}

QString TKlassen::NaamToCode(const QString& naam) const
{
    const int index = IndexOfNaam(naam);
    return index < 0 ? QStringLiteral("ERROR") : fDisciplines[index]->Code();
}

// Tells whether another discipline has this code. The entry at index is passed over, so a
// discipline being edited does not collide with itself; with -1 all entries are compared.
bool TKlassen::CodeExists(const QString& code, int index) const
{
    const QString upper = code.toUpper();
    for (int i = 0; i < GetCount(); ++i)
        if (i != index && fDisciplines[i]->Code() == upper)
            return true;
    return false;
}

const QStringList& TKlassen::GetDisciplineNamen()
{
    // Refills one member list and returns a reference to it, so the next call changes what an
    // earlier caller still holds. Positions equal discipline indexes, entry 0 included.
    fDisciplineNamen.clear();
    for (const auto& d : fDisciplines)
        fDisciplineNamen.append(d->Naam());
    return fDisciplineNamen;
}

const QStringList& TKlassen::GetKlasseNamen(const QString& code)
{
    // An unknown discipline gives an empty list. Classes without a code are left out, so a
    // position here need not be the class index, but it does match the position in GetKlasseCodes.
    fKlasseNamen.clear();
    const int index = IndexOfCode(code);
    if (index >= 0) {
        const TKlassenList* d = fDisciplines[index].get();
        for (int i = 0; i < d->GetCount(); ++i)
            if (!d->GetKlasse(i)->Code().isEmpty())
                fKlasseNamen.append(d->GetKlasse(i)->Naam());
    }
    return fKlasseNamen;
}

const QStringList& TKlassen::GetKlasseCodes(const QString& code)
{
    // Uses the same filter and order as GetKlasseNamen; both have to change together, or names and
    // codes no longer line up.
    fKlasseCodes.clear();
    const int index = IndexOfCode(code);
    if (index >= 0) {
        const TKlassenList* d = fDisciplines[index].get();
        for (int i = 0; i < d->GetCount(); ++i)
            if (!d->GetKlasse(i)->Code().isEmpty())
                fKlasseCodes.append(d->GetKlasse(i)->Code());
    }
    return fKlasseCodes;
}

void TKlassen::Assign(const TKlassen& source)
{
    if (&source == this)
        return;
    // Matches disciplines by position, not by code. A list loaded from the first layout has 21
    // entries and the default set 23, so copying one to the other takes the rebuilding branch.
    if (source.GetCount() == GetCount()) {
        for (int i = 1; i < GetCount(); ++i)
            fDisciplines[i]->Assign(*source.fDisciplines[i]);
    } else {
        Clear();
        for (int i = 1; i < source.GetCount(); ++i)
            Add()->Assign(*source.fDisciplines[i]);
    }
}

bool TKlassen::IsModified() const
{
    // Checks its own flag first, which covers added and removed disciplines, then asks each
    // discipline, which in turn asks its classes.
    if (fModified)
        return true;
    return std::any_of(fDisciplines.begin(), fDisciplines.end(), [](const auto& d) { return d->IsModified(); });
}

void TKlassen::SetModified(bool value)
{
    fModified = value;
    for (auto& d : fDisciplines)
        d->SetModified(value);
}

// The version selects the layout. Clear and Add mark the list as modified, so a caller that wants
// a freshly loaded list to count as unmodified resets the flag afterwards.
void TKlassen::LoadFromStream(TQXReader& reader, const Extended80& version)
{
    if (version <= Version1()) {
        // The first layout: a fixed table of 20 disciplines of 32 classes each,
        // preceded by an unused discipline record.
        Clear();
        // These reads have no use for their values but move the stream past the unused record:
        // number, two texts, a boolean and 32 classes.
        reader.ReadInteger();
        reader.ReadString();
        reader.ReadString();
        reader.ReadBoolean();
        SkipKlasseRecords(reader, 32);
        for (int n = 0; n < 20; ++n) {
            TKlassenList* d = Add();
            d->SetSchijftype(reader.ReadInteger());
            d->SetNaam(reader.ReadString());
            d->SetCode(reader.ReadString());
            d->SetReserved(reader.ReadBoolean());
            SkipKlasseRecords(reader, 1); // the old item 0
            // Of the 32 stored classes the first was skipped, since each new discipline already
            // has its own item 0; the other 31 become items 1 to 31.
            for (int i = 0; i < 31; ++i)
                d->Add()->LoadFromStream(reader);
        }
    } else if (version >= Version2()) {
        Clear();
        reader.ReadListBegin();
        while (!reader.EndOfList()) {
            TKlassenList* d = Add();
            d->SetSchijftype(reader.ReadInteger());
            d->SetNaam(reader.ReadString());
            d->SetCode(reader.ReadString());
            d->SetReserved(reader.ReadBoolean());
            d->SetDrieHoudingen(reader.ReadBoolean());
            d->SetDisciplineNr1(reader.ReadString());
            d->SetDisciplineNr2(reader.ReadString());
            d->SetDisciplineNr3(reader.ReadString());
            // The classes form a list inside the discipline's record. Its end has to be read
            // before the outer EndOfList is asked again, or that test would still look at the
            // inner list.
            reader.ReadListBegin();
            while (!reader.EndOfList())
                d->Add()->LoadFromStream(reader);
            reader.ReadListEnd();
        }
        reader.ReadListEnd();
    }
    // Between 1 and 2 the files hold no discipline block: the list stays as it is.
}

void TKlassen::SaveToStream(TQXWriter& writer, const Extended80& /*version*/) const
{
    // Always the list form: the files are written in the newest version.
    writer.WriteListBegin();
    // Starts at 1, as does the class loop below: entries 0 are made by the constructors and kept
    // by Clear, so storing them would give a second copy after loading. The field order is that of
    // the list branch in LoadFromStream.
    for (int n = 1; n < GetCount(); ++n) {
        const TKlassenList* d = fDisciplines[n].get();
        writer.WriteInteger(d->Schijftype());
        writer.WriteString(d->Naam());
        writer.WriteString(d->Code());
        writer.WriteBoolean(d->Reserved());
        writer.WriteBoolean(d->DrieHoudingen());
        writer.WriteString(d->DisciplineNr1());
        writer.WriteString(d->DisciplineNr2());
        writer.WriteString(d->DisciplineNr3());
        writer.WriteListBegin();
        for (int i = 1; i < d->GetCount(); ++i)
            d->GetKlasse(i)->SaveToStream(writer);
        writer.WriteListEnd();
    }
    writer.WriteListEnd();
}

// ------------------------------------------------------------- TDisciplineVorm

namespace {

struct TIdentMapEntry {
    int Value;
    const char* Name;
};

// The names of the competition kinds, in value order.
constexpr TIdentMapEntry DisciplineVormNames[] = {
    {dvPersoonlijk, "Persoonlijk"},
    {dvKorps, "Korps"},
    {dvVasteBanen, "Vaste banen"},
    {dvKampioenschap, "Kampioenschap van ..."},
    {dvIntervalPrijs, "Interval prijs"},
};

} // namespace

// Replaces the contents of the list by the names in table order.
void GetDisciplineVormNames(QStringList& list)
{
    list.clear();
    for (const auto& entry : DisciplineVormNames)
        list.append(QString::fromLatin1(entry.Name));
}

// A value outside the table gives the first name, "Persoonlijk", so the caller always gets a
// usable text; DisciplineVormToIdent reports the failure instead.
QString DisciplineVormToString(int value)
{
    QString name;
    if (!DisciplineVormToIdent(value, name))
        return QString::fromLatin1(DisciplineVormNames[0].Name);
    return name;
}

// Compares case-sensitively and falls back to dvPersoonlijk, so an unknown text cannot be told
// from the real name "Persoonlijk".
int StringToDisciplineVorm(const QString& name)
{
    for (const auto& entry : DisciplineVormNames)
        if (name == QLatin1String(entry.Name))
            return entry.Value;
    return dvPersoonlijk;
}

// On false ident is left untouched, so the caller may set a default beforehand.
bool DisciplineVormToIdent(int value, QString& ident)
{
    for (const auto& entry : DisciplineVormNames)
        if (entry.Value == value) {
            ident = QString::fromLatin1(entry.Name);
            return true;
        }
    return false;
}

// Ignores case, unlike StringToDisciplineVorm: "korps" gives dvKorps here. On false value keeps
// what it held.
bool IdentToDisciplineVorm(const QString& ident, int& value)
{
    for (const auto& entry : DisciplineVormNames)
        if (ident.compare(QLatin1String(entry.Name), Qt::CaseInsensitive) == 0) {
            value = entry.Value;
            return true;
        }
    return false;
}
