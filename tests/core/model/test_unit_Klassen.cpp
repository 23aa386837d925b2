/*
 * Checks the disciplines and their classes: built-in contents, lookups, deletion, Assign and the
 * filer block in two layouts. A TKlassen holds TKlassenList disciplines, and these hold
 * TKlassenItem classes; on both levels index 0 is a fixed "NB" entry, so real entries start at 1.
 * The helpers build the expected table, fill an item with unusual values and compare whole trees.
 * The tests start from new objects and share only the constant table, so their order does not
 * matter.
 */
#include "tests/support/core/FilerBlock.h"
#include "core/model/unit_Klassen.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Expected values of one class. What is equal for all built-in classes, such as SchotenKaart 1, is
// checked as a constant in the test and has no field here.
struct ExpectedKlasse {
    const char* code;
    const char* naam;
    int pers, korps, prest;
    int prijsPers, prijsKorps, prijsKvX, prijsVB;
    int minAge, maxAge;
};

struct ExpectedDiscipline {
    const char* code;
    const char* naam;
    int schijftype;
    bool drie;
    // With drie set, the codes of three other disciplines in the same table, for example LGL, LGS
    // and LGK for LG3H; otherwise three times "NB".
    const char* nr[3];
    std::vector<ExpectedKlasse> klassen; // without item 0
};

// A class made the regular way: performance shots 999, every prize limit 3.
ExpectedKlasse K(const char* code, const char* naam, int shots, int minAge = 0, int maxAge = 0)
{
    // One shot count fills both pers and korps: K("H", "Hoofdklasse", 60) gives 60 and 60, with
    // ages 0 and 0.
    return {code, naam, shots, shots, 999, 3, 3, 3, 3, minAge, maxAge};
}

// The order counts, because classes are compared by position: these six take indexes 1 to 6 in
// each discipline that uses them.
std::vector<ExpectedKlasse> Senior()
{
    return {K("H", "Hoofdklasse", 60), K("A", "A-klasse", 60), K("B", "B-klasse", 60),
            K("C", "C-klasse", 60),    K("D", "D-klasse", 60), K("N", "Nieuwelingen", 60)};
}
std::vector<ExpectedKlasse> Dames() { return {K("DA-H", "Dames Hoofdklasse", 40), K("DA-A", "Dames A-klasse", 40)}; }
std::vector<ExpectedKlasse> Veteranen()
{
    // The upper age has to stay below 256, since the model keeps only its low 8 bits.
    return {K("VE-H", "Veteranen Hoofdklasse", 40, 55, 199), K("VE-A", "Veteranen A-klasse", 40, 55, 199)};
}
std::vector<ExpectedKlasse> Jeugd()
{
    // The ages join without a gap: 0 to 14, 15 to 17, 18 to 21. JAH and JAD share a range and
    // differ in shots. In LGO the code JC means 15 to 17, so that row spells out its own classes.
    return {K("JAH", "Junioren A Heren", 60, 18, 21), K("JAD", "Junioren A Dames", 40, 18, 21),
            K("JB", "Junioren B", 40, 15, 17), K("JC", "Junioren C", 40, 0, 14)};
}
// The 100 m classes keep the item defaults: performance 600, prizes 3, 3, 1, 3.
std::vector<ExpectedKlasse> Honderd(int shots)
{
    // Filled without K, which would set prest to 999 and prijsKvX to 3. The class VE has no age
    // range here, unlike the veteran classes of the other disciplines.
    std::vector<ExpectedKlasse> list;
    const char* const names[][2] = {{"H", "Hoofdklasse"}, {"A", "A-klasse"}, {"B", "B-klasse"},
                                    {"C", "C-klasse"},    {"VE", "Veteranen"}};
    for (const auto& n : names)
        list.push_back({n[0], n[1], shots, shots, 600, 3, 3, 1, 3, 0, 0});
    return list;
}
// Appends the lists in argument order; the comma fold runs from left to right. In LGS this puts
// Senior at 1 to 6, Dames at 7 and 8, Veteranen at 9 and 10 and Jeugd at 11 to 14. A bare braced
// list cannot be deduced as an argument, which is why LP names the vector type.
template <class... L> std::vector<ExpectedKlasse> Join(L... lists)
{
    std::vector<ExpectedKlasse> all;
    (all.insert(all.end(), lists.begin(), lists.end()), ...);
    return all;
}

// The 22 disciplines after entry 0, in the order of the model: row 0 here is discipline 1. The
// static list is built on the first call, and the reference stays valid for the rest of the run.
const std::vector<ExpectedDiscipline>& BuiltIn()
{
    static const std::vector<ExpectedDiscipline> list = {
        {"LGL", "Luchtgeweer liggend", 1, false, {"NB", "NB", "NB"},
         {K("H", "Hoofdklasse", 40), K("A", "A-klasse", 40), K("DA-H", "Dames Hoofdklasse", 40),
          K("VE-H", "Veteranen Hoofdklasse", 40, 55, 199)}},
        {"LGS", "Luchtgeweer staand", 1, false, {"NB", "NB", "NB"}, Join(Senior(), Dames(), Veteranen(), Jeugd())},
        {"LGK", "Luchtgeweer knielend", 1, false, {"NB", "NB", "NB"},
         {K("H", "Hoofdklasse", 40), K("A", "A-klasse", 40), K("B", "B-klasse", 40),
          K("DA-H", "Dames Hoofdklasse", 40), K("VE-H", "Veteranen Hoofdklasse", 40, 55, 199)}},
        {"LG3H", "Luchtgeweer 3 houdingen", 1, true, {"LGL", "LGS", "LGK"},
         {K("H", "Hoofdklasse", 40), K("A", "A-klasse", 40), K("DA-H", "Dames Hoofdklasse", 40),
          K("VE-H", "Veteranen Hoofdklasse", 40, 55, 199)}},
        {"LP", "Luchtpistool", 2, false, {"NB", "NB", "NB"},
         Join(Senior(), Dames(), std::vector<ExpectedKlasse>{K("DA-B", "Dames B-klasse", 40)})},
        {"LGO", "Luchtgeweer opgelegd", 1, false, {"NB", "NB", "NB"},
         {K("VE", "Veteranen", 40, 55, 199), K("JC", "Junioren C", 40, 15, 17), K("JD", "Junioren D", 40, 0, 14)}},
        {"KKL12M", "klein kaliber liggend 12m", 5, false, {"NB", "NB", "NB"}, Senior()},
        {"KKS12M", "klein kaliber staand 12m", 5, false, {"NB", "NB", "NB"}, Senior()},
        {"KKK12M", "klein kaliber knielend 12m", 5, false, {"NB", "NB", "NB"}, Senior()},
        {"KK3H12", "klein kaliber 3 houdingen 12m", 5, true, {"KKL12M", "KKS12M", "KKK12M"}, Senior()},
        {"KKL50M", "klein kaliber liggend 50m", 3, false, {"NB", "NB", "NB"}, Senior()},
        {"KKS50M", "klein kaliber staand 50m", 3, false, {"NB", "NB", "NB"}, Senior()},
        {"KKK50M", "klein kaliber knielend 50m", 3, false, {"NB", "NB", "NB"}, Senior()},
        {"KK3H50", "klein kaliber 3 houdingen 50m", 3, true, {"KKL50M", "KKS50M", "KKK50M"}, Senior()},
        {"ST100L", "Standaard geweer 100m liggend", 7, false, {"NB", "NB", "NB"}, Honderd(30)},
        {"ST100S", "Standaard geweer 100m staand", 7, false, {"NB", "NB", "NB"}, Honderd(30)},
        {"ST100K", "Standaard geweer 100m knielend", 7, false, {"NB", "NB", "NB"}, Honderd(30)},
        {"ST1003", "Standaard geweer 100m 3 houdingen", 7, true, {"ST100L", "ST100S", "ST100K"}, Honderd(20)},
        {"MI100L", "Militair geweer 100m liggend", 7, false, {"NB", "NB", "NB"}, Honderd(30)},
        {"MI100K", "Militair geweer 100m knielend", 7, false, {"NB", "NB", "NB"}, Honderd(30)},
        {"VE100L", "Veteranen geweer 100m liggend", 7, false, {"NB", "NB", "NB"}, Honderd(30)},
        {"VE100K", "Veteranen geweer 100m knielend", 7, false, {"NB", "NB", "NB"}, Honderd(30)},
    };
    return list;
}

// Item 0 is not a new item with another code: it has 10 shots and prizes of 0, where a new
// TKlassenItem starts with 40 and 60 shots and prizes of 3, 3, 1 and 3.
void ExpectItem0(const TKlassenItem& item)
{
    EXPECT_EQ(item.Code(), "NB");
    EXPECT_EQ(item.Naam(), "Geen");
    EXPECT_EQ(item.SchotenPers(), 10);
    EXPECT_EQ(item.SchotenKorps(), 10);
    EXPECT_EQ(item.SchotenPrest(), 0);
    EXPECT_EQ(item.SchotenKaart(), 1);
    EXPECT_EQ(item.PrijsPers(), 0);
    EXPECT_EQ(item.PrijsKorps(), 0);
    EXPECT_EQ(item.PrijsKvX(), 0);
    EXPECT_EQ(item.PrijsVB(), 0);
    EXPECT_EQ(item.MinLeeftijd(), 0);
    EXPECT_EQ(item.MaxLeeftijd(), 0);
    EXPECT_FALSE(item.PerSeizoen());
    EXPECT_EQ(item.MaxShootersKorps(), 3);
}

// Every stored field of two classes.
void ExpectSameItem(const TKlassenItem& a, const TKlassenItem& b)
{
    // A stored field added to TKlassenItem needs a line here and one in ChangeEverything; without
    // them its loss in Assign or in the block would go unnoticed. The modified flag is left out,
    // because a copy may rightly differ in it.
    EXPECT_EQ(a.Code(), b.Code());
    EXPECT_EQ(a.Naam(), b.Naam());
    EXPECT_EQ(a.SchotenPers(), b.SchotenPers());
    EXPECT_EQ(a.SchotenKorps(), b.SchotenKorps());
    EXPECT_EQ(a.SchotenPrest(), b.SchotenPrest());
    EXPECT_EQ(a.SchotenKaart(), b.SchotenKaart());
    EXPECT_EQ(a.PrijsPers(), b.PrijsPers());
    EXPECT_EQ(a.PrijsKorps(), b.PrijsKorps());
    EXPECT_EQ(a.PrijsKvX(), b.PrijsKvX());
    EXPECT_EQ(a.PrijsVB(), b.PrijsVB());
    EXPECT_EQ(a.OpTiendePers(), b.OpTiendePers());
    EXPECT_EQ(a.OpTiendeKorps(), b.OpTiendeKorps());
    EXPECT_EQ(a.OpTiendeKvX(), b.OpTiendeKvX());
    EXPECT_EQ(a.OpTiendeVB(), b.OpTiendeVB());
    EXPECT_EQ(a.MinLeeftijd(), b.MinLeeftijd());
    EXPECT_EQ(a.MaxLeeftijd(), b.MaxLeeftijd());
    EXPECT_EQ(a.PerSeizoen(), b.PerSeizoen());
    EXPECT_EQ(a.MaxShootersKorps(), b.MaxShootersKorps());
    EXPECT_EQ(a.Reserved(), b.Reserved());
}

// Compares two trees by position, entry 0 and item 0 included. A caller whose entries 0 differ on
// purpose has to make them equal first or compare single items.
void ExpectSameKlassen(const TKlassen& a, const TKlassen& b)
{
    // A fatal check, because GetDiscipline raises an error for an index past the end. It leaves
    // only this helper; the calling test goes on.
    ASSERT_EQ(a.GetCount(), b.GetCount());
    for (int d = 0; d < a.GetCount(); ++d) {
        SCOPED_TRACE(d);
        const TKlassenList* x = a.GetDiscipline(d);
        const TKlassenList* y = b.GetDiscipline(d);
        EXPECT_EQ(x->Schijftype(), y->Schijftype());
        EXPECT_EQ(x->Naam(), y->Naam());
        EXPECT_EQ(x->Code(), y->Code());
        EXPECT_EQ(x->Reserved(), y->Reserved());
        EXPECT_EQ(x->DrieHoudingen(), y->DrieHoudingen());
        EXPECT_EQ(x->DisciplineNr1(), y->DisciplineNr1());
        EXPECT_EQ(x->DisciplineNr2(), y->DisciplineNr2());
        EXPECT_EQ(x->DisciplineNr3(), y->DisciplineNr3());
        ASSERT_EQ(x->GetCount(), y->GetCount());
        for (int i = 0; i < x->GetCount(); ++i) {
            SCOPED_TRACE(i);
            ExpectSameItem(*x->GetKlasse(i), *y->GetKlasse(i));
        }
    }
}

// Every stored field of a class changed from its default.
void ChangeEverything(TKlassenItem& item, int seed)
{
    // The seed keeps neighbouring classes apart, so that swapped classes are noticed: seed 1 gives
    // code K1 with 42 and 62 shots, seed 2 gives K2 with 43 and 63.
    item.SetCode(QString("K%1").arg(seed));
    // The accented letter shows whether text outside ASCII survives the string format.
    item.SetNaam(QString("Klasse %1 é").arg(seed));
    item.SetSchotenPers(41 + seed);
    item.SetSchotenKorps(61 + seed);
    // Above 32767, so a signed 16-bit field would not give it back.
    item.SetSchotenPrest(40000 + seed);
    item.SetSchotenKaart(5);
    // This 200 and the 255 for the upper age fit only an unsigned byte; read as signed bytes they
    // would turn negative.
    item.SetPrijsPers(200);
    item.SetPrijsKorps(4);
    item.SetPrijsKvX(0);
    item.SetPrijsVB(7);
    item.SetOpTiendePers(true);
    item.SetOpTiendeKorps(true);
    item.SetOpTiendeKvX(true);
    item.SetOpTiendeVB(true);
    item.SetMinLeeftijd(12);
    item.SetMaxLeeftijd(255);
    item.SetPerSeizoen(true);
    item.SetMaxShootersKorps(5);
    item.SetReserved(true);
}

} // namespace

TEST(Klassen, BuiltInListIsTheDocumentedOne)
{
    TKlassen klassen;
    const auto& expected = BuiltIn();
    // Entry 0 and the 22 rows of the table. The check is fatal because the loop below indexes up
    // to 22.
    ASSERT_EQ(klassen.GetCount(), 23);
    // Filling the built-in list must not count as a change, or every new object would look edited.
    EXPECT_FALSE(klassen.IsModified());

    const TKlassenList* nb = klassen.GetDiscipline(0);
    EXPECT_EQ(nb->Code(), "NB");
    EXPECT_EQ(nb->Naam(), "Niet Bekend");
    EXPECT_EQ(nb->Schijftype(), 0);
    EXPECT_EQ(nb->GetCount(), 1);
    ExpectItem0(*nb->GetKlasse(0));

    for (int d = 0; d < 22; ++d) {
        const ExpectedDiscipline& e = expected[d];
        SCOPED_TRACE(e.code);
        // Entry 0 was checked above and is not in the table, so row d belongs to discipline d + 1.
        const TKlassenList* list = klassen.GetDiscipline(d + 1);
        EXPECT_EQ(list->Code(), e.code);
        EXPECT_EQ(list->Naam(), e.naam);
        EXPECT_EQ(list->Schijftype(), e.schijftype);
        EXPECT_EQ(list->DrieHoudingen(), e.drie);
        EXPECT_EQ(list->DisciplineNr1(), e.nr[0]);
        EXPECT_EQ(list->DisciplineNr2(), e.nr[1]);
        EXPECT_EQ(list->DisciplineNr3(), e.nr[2]);
        EXPECT_FALSE(list->Reserved());
        ExpectItem0(*list->GetKlasse(0));
        // One more than the row lists, for item 0, and fatal because GetKlasse raises an error
        // past the end.
        ASSERT_EQ(list->GetCount(), static_cast<int>(e.klassen.size()) + 1);
        for (int i = 0; i < static_cast<int>(e.klassen.size()); ++i) {
            const ExpectedKlasse& k = e.klassen[i];
            SCOPED_TRACE(k.code);
            const TKlassenItem* item = list->GetKlasse(i + 1);
            EXPECT_EQ(item->Code(), k.code);
            EXPECT_EQ(item->Naam(), k.naam);
            EXPECT_EQ(item->SchotenPers(), k.pers);
            EXPECT_EQ(item->SchotenKorps(), k.korps);
            EXPECT_EQ(item->SchotenPrest(), k.prest);
            EXPECT_EQ(item->SchotenKaart(), 1);
            EXPECT_EQ(item->PrijsPers(), k.prijsPers);
            EXPECT_EQ(item->PrijsKorps(), k.prijsKorps);
            EXPECT_EQ(item->PrijsKvX(), k.prijsKvX);
            EXPECT_EQ(item->PrijsVB(), k.prijsVB);
            EXPECT_EQ(item->MinLeeftijd(), k.minAge);
            EXPECT_EQ(item->MaxLeeftijd(), k.maxAge);
            EXPECT_FALSE(item->PerSeizoen());
            EXPECT_FALSE(item->OpTiendePers());
            EXPECT_FALSE(item->OpTiendeKorps());
            EXPECT_FALSE(item->OpTiendeKvX());
            EXPECT_FALSE(item->OpTiendeVB());
            EXPECT_EQ(item->MaxShootersKorps(), 3);
            EXPECT_FALSE(item->Reserved());
        }
    }
    // 6 + 2 + 2 + 4 classes and item 0, written out so that this count does not depend on Join.
    EXPECT_EQ(klassen.DisciplineByCode("LGS")->GetCount(), 15);
}

TEST(Klassen, NewItemAndNewDisciplineDefaults)
{
    // The shots in prest and the four prizes checked here are the values that the 100 m classes of
    // the table rely on.
    TKlassenItem item;
    EXPECT_EQ(item.Code(), "");
    EXPECT_EQ(item.SchotenPers(), 40);
    EXPECT_EQ(item.SchotenKorps(), 60);
    EXPECT_EQ(item.SchotenPrest(), 600);
    EXPECT_EQ(item.SchotenKaart(), 1);
    EXPECT_EQ(item.PrijsPers(), 3);
    EXPECT_EQ(item.PrijsKorps(), 3);
    EXPECT_EQ(item.PrijsKvX(), 1);
    EXPECT_EQ(item.PrijsVB(), 3);
    EXPECT_EQ(item.MaxShootersKorps(), 3);
    EXPECT_FALSE(item.IsModified());

    TKlassenList list;
    // Item 0 is there from the start, so an empty discipline has a count of 1, not 0.
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.DisciplineNr1(), "NB");
    EXPECT_EQ(list.DisciplineNr2(), "NB");
    EXPECT_EQ(list.DisciplineNr3(), "NB");
    EXPECT_FALSE(list.DrieHoudingen());
    EXPECT_FALSE(list.IsModified());
}

TEST(Klassen, SettersMarkModifiedOnlyOnChangeAndBytesKeepLowBits)
{
    TKlassenItem item;
    // The value it already has, so the flag must stay off.
    item.SetSchotenPers(40);
    item.SetPrijsPers(3 + 256); // low 8 bits: 3, unchanged
    EXPECT_FALSE(item.IsModified());
    // 300 is 256 + 44, so 44 is kept. That differs from the 0 before it, and the item is marked.
    item.SetMaxLeeftijd(300);
    EXPECT_EQ(item.MaxLeeftijd(), 300 - 256);
    EXPECT_TRUE(item.IsModified());

    TKlassenList list;
    list.SetCode("");
    EXPECT_FALSE(list.IsModified());
    // 257 is 256 + 1, so 1 is kept.
    list.SetSchijftype(257);
    EXPECT_EQ(list.Schijftype(), 1);
    EXPECT_TRUE(list.IsModified());
    list.SetModified(false);
    list.GetKlasse(0)->SetNaam("Anders");
    EXPECT_TRUE(list.IsModified()); // an item's flag counts for the discipline
    // Clearing has to reach the items as well; one item left marked would make the discipline
    // report a change again.
    list.SetModified(false);
    EXPECT_FALSE(list.GetKlasse(0)->IsModified());
}

TEST(Klassen, LookupCaseRules)
{
    TKlassen klassen;
    const int lgs = klassen.IndexOfCode("LGS");
    ASSERT_EQ(lgs, 2);
    TKlassenList* list = klassen.GetDiscipline(lgs);

    // The results are taken while this table is built, so they come before the SetCode below,
    // which gives LGS another code.
    struct Case {
        const char* what;
        // The IndexOf functions compare case exactly and give -1 for no match. CodeExists ignores
        // case, as a discipline code is stored in upper case and "lgs" would collide with LGS. It
        // skips the index it is given, so a discipline does not collide with itself; -1 skips
        // none.
        int got;
        int expected;
    } cases[] = {
        {"IndexOfCode upper", klassen.IndexOfCode("LGS"), 2},
        {"IndexOfCode lower", klassen.IndexOfCode("lgs"), -1},
        {"IndexOfNaam exact", klassen.IndexOfNaam("Luchtgeweer staand"), 2},
        {"IndexOfNaam other case", klassen.IndexOfNaam("luchtgeweer staand"), -1},
        {"IndexOfKlasse exact", list->IndexOfKlasse("JAH"), 11},
        {"IndexOfKlasse other case", list->IndexOfKlasse("jah"), -1},
        {"IndexOfKlasse item 0", list->IndexOfKlasse("NB"), 0},
        {"CodeExists lower, other index", klassen.CodeExists("lgs", 0), 1},
        {"CodeExists own index", klassen.CodeExists("lgs", lgs), 0},
        {"CodeExists unknown", klassen.CodeExists("XYZ", -1), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;

    EXPECT_EQ(klassen.CodeToNaam("LGS"), "Luchtgeweer staand");
    // The text conversions answer an unknown value with "ERROR", where DisciplineByCode and
    // DisciplineByNaam raise an exception.
    EXPECT_EQ(klassen.CodeToNaam("lgs"), "ERROR");
    EXPECT_EQ(klassen.NaamToCode("Luchtgeweer staand"), "LGS");
    EXPECT_EQ(klassen.NaamToCode("luchtgeweer staand"), "ERROR");
    EXPECT_EQ(klassen.DisciplineByCode("LGS"), list);
    EXPECT_EQ(klassen.DisciplineByNaam("Luchtpistool")->Code(), "LP");

    // Seven letters become upper case and are cut to six. The result equals the code of another
    // discipline, and SetCode accepts it: uniqueness has to be checked beforehand with CodeExists.
    list->SetCode("kkl50mx");
    EXPECT_EQ(list->Code(), "KKL50M");
}

TEST(Klassen, CodesAreKeptAsTheTablesStoreThem)
{
    // the tables cut a code to its field and drop trailing blanks; a code
    // kept otherwise would never equal the one read back from a row
    const struct {
        // A discipline code is cut to 6 characters and put in upper case, a class code is cut to 4
        // and keeps its case. The cut comes before the trailing blanks are dropped: "12    x"
        // becomes "12    " and then "12". In the other order the blanks would remain. Leading
        // blanks stay.
        const char* in;
        const char* discipline;
        const char* klasse;
    } cases[] = {
        {"lg10", "LG10", "lg10"},
        {"12    x", "12", "12"},
        {"ab cd ef", "AB CD", "ab c"},
        {"A  ", "A", "A"},
        {" 1", " 1", " 1"},
    };
    TKlassen klassen;
    TKlassenList* list = klassen.GetDiscipline(klassen.IndexOfCode("LGS"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(DisciplineCodeForm(c.in), c.discipline);
        EXPECT_EQ(KlasseCodeForm(c.in), c.klasse);
        // The setters must give the same form as the two free functions, so that a code formed
        // outside the model still matches the one kept in it.
        list->SetCode(c.in);
        EXPECT_EQ(list->Code(), c.discipline);
        list->GetKlasse(1)->SetCode(c.in);
        EXPECT_EQ(list->GetKlasse(1)->Code(), c.klasse);
    }
}

TEST(Klassen, FailedLookupsRaiseTheirMessages)
{
    TKlassen klassen;
    TKlassenList* lp = klassen.DisciplineByCode("LP");
    struct Case {
        // Held as a function so that the error is raised inside the try below and not while the
        // table is built. The indexes tried are -1 and the count itself, the first values outside
        // the range on either side.
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[&] { klassen.DisciplineByCode("lgs"); }, "Discipline 'lgs' niet gevonden!"},
        {[&] { klassen.DisciplineByNaam("Boog"); }, "Discipline met naam 'Boog' niet gevonden!"},
        {[&] { klassen.GetDiscipline(-1); }, "Discipline niet gevonden! (index onjuist)"},
        {[&] { klassen.GetDiscipline(23); }, "Discipline niet gevonden! (index onjuist)"},
        {[&] { lp->GetKlasse(lp->GetCount()); }, "Klasse niet gevonden! (onjuiste index)"},
        {[&] { lp->GetKlasse(-1); }, "Klasse niet gevonden! (onjuiste index)"},
        {[&] { lp->KlasseByCode("da-b"); }, "Klasse 'da-b' niet gevonden!"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Reached only if the call returned normally. An exception of another type passes the
            // catch and fails the test through the framework.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const EKlassenError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    // The same code in its stored case is found, so "da-b" failed above for its case alone.
    EXPECT_EQ(lp->KlasseByCode("DA-B")->Naam(), "Dames B-klasse");
}

TEST(Klassen, FixedEntriesCannotBeDeleted)
{
    TKlassen klassen;
    // Delete passes over index 0 and an index past the end without an error, while GetDiscipline
    // raises one for the latter.
    klassen.Delete(0);
    klassen.Delete(23);
    EXPECT_EQ(klassen.GetCount(), 23);
    EXPECT_EQ(klassen.GetDiscipline(0)->Code(), "NB");

    TKlassenList* lgs = klassen.DisciplineByCode("LGS");
    lgs->Delete(0);
    lgs->Delete(15);
    EXPECT_EQ(lgs->GetCount(), 15);
    EXPECT_EQ(lgs->GetKlasse(0)->Code(), "NB");

    // Removing H moves the later classes down by one, so A is now at index 1 and indexes taken
    // earlier no longer fit.
    lgs->Delete(1);
    EXPECT_EQ(lgs->GetCount(), 14);
    EXPECT_EQ(lgs->GetKlasse(1)->Code(), "A");

    TKlassenItem* inserted = lgs->Insert(0); // never before item 0
    EXPECT_EQ(lgs->GetKlasse(1), inserted);
    EXPECT_EQ(lgs->GetKlasse(0)->Code(), "NB");

    lgs->Clear();
    EXPECT_EQ(lgs->GetCount(), 1);
    // Removes the discipline lgs points to, so lgs must not be used from here on.
    klassen.Clear();
    EXPECT_EQ(klassen.GetCount(), 1);
    EXPECT_EQ(klassen.GetDiscipline(0)->Naam(), "Niet Bekend");
}

TEST(Klassen, MinSchotenPers)
{
    // The shots of the classes after item 0 (10 shots, never counted).
    struct Case {
        // Only counts below 200 take part: 199 is returned, while 200 and 250 are passed over. Of
        // 250, 60 and 199 the result is 60.
        std::vector<int> shots;
        // A result of 0 has two meanings: no class took part, or a class has 0 shots. A negative
        // count is returned as it is.
        int expected;
    } cases[] = {
        {{}, 0},
        {{250}, 0},
        {{200}, 0},
        {{250, 60, 199}, 60},
        {{199}, 199},
        {{40, 0, 60}, 0}, // a class without shots is the smallest, not "none"
        {{0}, 0},
        {{40, -5}, -5},
    };
    for (const Case& c : cases) {
        TKlassenList list;
        for (int shots : c.shots)
            list.Add()->SetSchotenPers(shots);
        EXPECT_EQ(list.MinSchotenPers(), c.expected) << ::testing::PrintToString(c.shots);
    }

    TKlassen klassen;
    // LGS mixes classes of 60 and 40 shots; item 0 with its 10 shots would win if it were counted.
    EXPECT_EQ(klassen.DisciplineByCode("LGS")->MinSchotenPers(), 40);
    EXPECT_EQ(klassen.DisciplineByCode("ST1003")->MinSchotenPers(), 20);
}

TEST(Klassen, NameListsAreRefilled)
{
    TKlassen klassen;
    const QStringList& namen = klassen.GetDisciplineNamen();
    // Fatal, because first and last need a list that is not empty.
    ASSERT_EQ(namen.size(), 23);
    EXPECT_EQ(namen.first(), "Niet Bekend");
    EXPECT_EQ(namen.last(), "Veteranen geweer 100m knielend");

    TKlassenList* lgo = klassen.DisciplineByCode("LGO");
    lgo->Add()->SetNaam("zonder code"); // classes without a code are left out
    EXPECT_EQ(klassen.GetKlasseCodes("LGO"), QStringList({"NB", "VE", "JC", "JD"}));
    // The class without a code is missing here too, so codes and names keep the same positions:
    // index 1 is VE in one list and Veteranen in the other.
    EXPECT_EQ(klassen.GetKlasseNamen("LGO"), QStringList({"Geen", "Veteranen", "Junioren C", "Junioren D"}));
    // Asked for after LGO, the list must hold nothing of that discipline. An unknown code gives an
    // empty list and no error.
    EXPECT_EQ(klassen.GetKlasseCodes("LGL"), QStringList({"NB", "H", "A", "DA-H", "VE-H"}));
    EXPECT_TRUE(klassen.GetKlasseCodes("XX").isEmpty());
}

TEST(Klassen, AssignUnchangedCopyMarksNothing)
{
    TKlassen source;
    TKlassen target;
    target.Assign(source);
    EXPECT_FALSE(target.IsModified());

    // One change in a class and one in a discipline, with equal counts on both sides, so that
    // Assign has to copy and mark on both levels.
    source.DisciplineByCode("LP")->GetKlasse(3)->SetSchotenPers(45);
    source.DisciplineByCode("LGO")->SetNaam("Opgelegd");
    target.Assign(source);
    EXPECT_TRUE(target.IsModified());
    ExpectSameKlassen(source, target);
}

TEST(Klassen, AssignWithOtherCountsCopiesAndNeverTouchesEntryZero)
{
    TKlassen source;
    // Leaves the source with entry 0 and one added discipline, against 23 in the target, so Assign
    // has to drop the surplus.
    source.Clear();
    TKlassenList* d = source.Add();
    d->SetCode("BOOG");
    d->SetNaam("Handboog");
    ChangeEverything(*d->Add(), 1);
    // These names would show up in the target if Assign copied entry 0; the target has to keep its
    // own.
    source.GetDiscipline(0)->SetNaam("Onbekend");
    source.GetDiscipline(0)->GetKlasse(0)->SetNaam("Niets");

    TKlassen target;
    target.Assign(source);
    ASSERT_EQ(target.GetCount(), 2);
    EXPECT_EQ(target.GetDiscipline(0)->Naam(), "Niet Bekend");
    EXPECT_EQ(target.GetDiscipline(1)->GetKlasse(0)->Naam(), "Geen");
    ASSERT_EQ(target.GetDiscipline(1)->GetCount(), 2);
    EXPECT_EQ(target.GetDiscipline(1)->Code(), "BOOG");
    // Only this class is compared, since ExpectSameKlassen would stop on the different names of
    // entry 0.
    ExpectSameItem(*target.GetDiscipline(1)->GetKlasse(1), *d->GetKlasse(1));
    EXPECT_TRUE(target.IsModified());
}

TEST(Klassen, BlockRoundTripWithoutEntryZero)
{
    TKlassen source;
    TKlassenList* lgl = source.DisciplineByCode("LGL");
    lgl->SetSchijftype(6);
    lgl->SetNaam("Liggend é");
    lgl->SetReserved(true);
    lgl->SetDrieHoudingen(true);
    lgl->SetDisciplineNr1("A1");
    lgl->SetDisciplineNr2("B2");
    lgl->SetDisciplineNr3("C3");
    // Starts at 1 to leave item 0 as it is; the four classes of LGL get the seeds 1 to 4.
    for (int i = 1; i < lgl->GetCount(); ++i)
        ChangeEverything(*lgl->GetKlasse(i), i);
    source.DisciplineByCode("LGO")->Clear(); // a discipline without classes
    source.GetDiscipline(0)->SetNaam("never written");
    source.GetDiscipline(0)->GetKlasse(0)->SetNaam("never written");

    TKlassen target;
    target.Clear();
    // A discipline that is not in the block, to show that loading replaces the old contents and
    // does not append to them.
    target.Add()->SetCode("WEG");
    WriteThenRead([&](TQXWriter& w) { source.SaveToStream(w, Ver("3.1")); },
                  [&](TQXReader& r) { target.LoadFromStream(r, Ver("3.1")); });

    EXPECT_EQ(target.GetDiscipline(0)->Naam(), "Niet Bekend");
    EXPECT_EQ(target.GetDiscipline(0)->GetKlasse(0)->Naam(), "Geen");
    // The block does not hold entry 0, so the source gets the fixed names back first; otherwise
    // the comparison would fail on "never written".
    source.GetDiscipline(0)->SetNaam("Niet Bekend");
    source.GetDiscipline(0)->GetKlasse(0)->SetNaam("Geen");
    ExpectSameKlassen(source, target);
}

TEST(Klassen, VersionBetweenOneAndTwoHasNoBlock)
{
    TKlassen klassen;
    // Nothing is written, so the end mark follows at once. If loading version 1.5 read even one
    // value, it would take that mark and the check in WriteThenRead would fail. The object keeps
    // its built-in list.
    WriteThenRead([](TQXWriter&) {}, [&](TQXReader& r) { klassen.LoadFromStream(r, Ver("1.5")); });
    TKlassen builtIn;
    ExpectSameKlassen(klassen, builtIn);
}

TEST(Klassen, FirstLayoutIsRead)
{
    // Writes one class record through the item's own SaveToStream, so the old layout differs in
    // what surrounds the records, not in the records. The fields not set here keep their defaults.
    auto record = [](TQXWriter& w, const QString& code, int pers) {
        TKlassenItem item;
        item.SetCode(code);
        item.SetSchotenPers(pers);
        item.SaveToStream(w);
    };
    TKlassen klassen;
    WriteThenRead(
        [&](TQXWriter& w) {
            // The old layout has no counts: it is always 21 disciplines with 32 class records
            // each. This is discipline 0, whose four values and 32 records have to be read past to
            // reach discipline 1, though nothing of them is kept.
            w.WriteInteger(9);
            w.WriteString("ignored");
            w.WriteString("IGN");
            w.WriteBoolean(true);
            for (int i = 0; i < 32; ++i)
                record(w, "X", 1);
            for (int d = 1; d <= 20; ++d) {
                w.WriteInteger(d % 8);
                w.WriteString(QString("Discipline %1").arg(d));
                // Written in lower case and expected as "D3", so a loaded code has to get the same
                // form as one that is set.
                w.WriteString(QString("d%1").arg(d));
                // True for one discipline only, so that a flag landing in a neighbour is noticed.
                w.WriteBoolean(d == 3);
                record(w, "OLD0", 2); // the old item 0, dropped
                // The shots tell the place of a record: class 31 of discipline 3 has 331. Only the
                // first two classes get a code; the 29 without one must be loaded as well.
                for (int i = 1; i <= 31; ++i)
                    record(w, i <= 2 ? QString("K%1").arg(i) : QString(), 100 * d + i);
            }
        },
        [&](TQXReader& r) { klassen.LoadFromStream(r, Ver("1.0")); });

    ASSERT_EQ(klassen.GetCount(), 21);
    const TKlassenList* d3 = klassen.GetDiscipline(3);
    EXPECT_EQ(d3->Code(), "D3");
    EXPECT_EQ(d3->Naam(), "Discipline 3");
    EXPECT_EQ(d3->Schijftype(), 3);
    EXPECT_TRUE(d3->Reserved());
    EXPECT_FALSE(klassen.GetDiscipline(4)->Reserved());
    // The 31 classes from the file behind a fixed item 0, which takes the place of the dropped
    // record with code OLD0.
    ASSERT_EQ(d3->GetCount(), 32);
    EXPECT_EQ(d3->GetKlasse(0)->Code(), "NB");
    EXPECT_EQ(d3->GetKlasse(1)->Code(), "K1");
    EXPECT_EQ(d3->GetKlasse(1)->SchotenPers(), 301);
    EXPECT_EQ(d3->GetKlasse(31)->SchotenPers(), 331);
}

TEST(DisciplineVorm, NamesAndConversions)
{
    // The entry present beforehand has to disappear: the names replace the contents of the list.
    QStringList names{"old"};
    GetDisciplineVormNames(names);
    EXPECT_EQ(names, QStringList({"Persoonlijk", "Korps", "Vaste banen", "Kampioenschap van ...", "Interval prijs"}));

    struct Case {
        const char* name;
        // An unknown name gives 0, the same as "Persoonlijk", so this function cannot report a
        // failure. It compares case exactly: "korps" gives 0 and "Korps" gives 1.
        int exact;     // StringToDisciplineVorm
        int ident;     // IdentToDisciplineVorm, -1 = unknown
    } cases[] = {
        {"Korps", 1, 1},
        {"korps", 0, 1},
        {"VASTE BANEN", 0, 2},
        {"Kampioenschap van ...", 3, 3},
        {"Interval prijs", 4, 4},
        {"Onbekend", 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringToDisciplineVorm(c.name), c.exact) << c.name;
        int value = -1;
        // Ignores case and tells an unknown name by returning false; the value is compared only
        // after a true.
        EXPECT_EQ(IdentToDisciplineVorm(c.name, value), c.ident >= 0) << c.name;
        if (c.ident >= 0) {
            EXPECT_EQ(value, c.ident) << c.name;
        }
    }
    EXPECT_EQ(DisciplineVormToString(2), "Vaste banen");
    // A number outside 0 to 4 falls back to the first name, above the range as well as below it.
    EXPECT_EQ(DisciplineVormToString(7), "Persoonlijk");
    EXPECT_EQ(DisciplineVormToString(-1), "Persoonlijk");
    QString ident;
    EXPECT_TRUE(DisciplineVormToIdent(dvIntervalPrijs, ident));
    EXPECT_EQ(ident, "Interval prijs");
    // 5 is the first number past the five names. Here it is refused, where DisciplineVormToString
    // would fall back.
    EXPECT_FALSE(DisciplineVormToIdent(5, ident));
}
