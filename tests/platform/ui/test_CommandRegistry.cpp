// The registry of a main window's commands: entries of a place in their
// order whoever registered them, one top-level menu per caption, and commands
// found by name.
#include "platform/ui/CommandRegistry.h"

#include <QAction>
#include <gtest/gtest.h>

namespace {

// Flattens entries to short strings, so one list comparison checks kind, order and command
// together: a menu gives its name, an item "mnuCard=Card", a separator "-".
QStringList Names(const QList<TCommandRegistry::TEntry>& entries) {
    QStringList names;
    for (const TCommandRegistry::TEntry& e : entries) {
        switch (e.Kind) {
        case TCommandRegistry::TEntry::TKind::Menu: names << e.Menu.Name; break;
        case TCommandRegistry::TEntry::TKind::Item: names << e.Item.Name + "=" + e.Command; break;
        case TCommandRegistry::TEntry::TKind::Separator: names << "-"; break;
        }
    }
    return names;
}

} // namespace

TEST(CommandRegistry, APlaceListsItsEntriesByPositionThenByArrival) {
    TCommandRegistry r;
    // two "subsystems" fill the same menu in turns
    r.AddMenu({"Bar", 10, "mnuPrint", "&Afdrukken"});
    // The place is the menu's own place plus its name: "Bar" and "mnuPrint" give "Bar/mnuPrint".
    // Positions arrive here as 30, 25, 10, 20, 30 and are listed as 10, 20, 25, 30, 30; on the tie
    // mnuCard precedes mnuForm because it was added first.
    r.AddItem("Card", {"Bar/mnuPrint", 30, "mnuCard", "Startkaart"});
    r.AddSeparator("Bar/mnuPrint", 25);
    r.AddItem("Results", {"Bar/mnuPrint", 10, "mnuResults", "&Uitslagen..."});
    // A sub-menu shares one numbering with the items and separators of its place, so 20 puts it
    // between mnuResults and the separator.
    r.AddMenu({"Bar/mnuPrint", 20, "mnuShooter", "S&chutter"});
    r.AddItem("Form", {"Bar/mnuPrint", 30, "mnuForm", "Korps resultaten"});
    // Accepted although no menu mnuOther was added; it must not turn up under mnuPrint.
    r.AddItem("Other", {"Bar/mnuOther", 5, "mnuOther", "Elders"});
    EXPECT_EQ(Names(r.EntriesOf("Bar/mnuPrint")),
              (QStringList{"mnuResults=Results", "mnuShooter", "-", "mnuCard=Card", "mnuForm=Form"}));
    EXPECT_EQ(Names(r.EntriesOf("Bar")), QStringList{"mnuPrint"});
    // mnuShooter sits under Bar/mnuPrint, so this path names a place without entries, which yields
    // an empty list.
    EXPECT_TRUE(r.EntriesOf("Bar/mnuShooter").isEmpty());
}

TEST(CommandRegistry, ATopLevelMenuOfTheSameCaptionIsAddedOnce) {
    TCommandRegistry r;
    EXPECT_TRUE(r.AddMenu({"Bar", 900, "mnuImport", "Importeren", true}));
    // Differs from the first caption only in case and hot key mark, so it is refused: false comes
    // back and mnuImport2 is missing from the list of Bar below.
    EXPECT_FALSE(r.AddMenu({"Bar", 950, "mnuImport2", "&importeren"}));
    EXPECT_TRUE(r.AddMenu({"Bar", 910, "mnuExport", "Exporteren", true}));
    // sub-menus and pop-ups may share a caption
    EXPECT_TRUE(r.AddMenu({"Bar/mnuImport", 10, "miA", "Importeren"}));
    EXPECT_TRUE(r.AddMenu({"Bar/mnuExport", 10, "miB", "Importeren"}));
    EXPECT_EQ(Names(r.EntriesOf("Bar")), (QStringList{"mnuImport", "mnuExport"}));
    EXPECT_TRUE(r.FreeMenus().isEmpty());
    // An empty place makes a free menu, listed by FreeMenus and belonging to no place in the bar.
    r.AddMenu({QString(), 0, "PopUp", QString()});
    ASSERT_EQ(r.FreeMenus().size(), 1);
    EXPECT_EQ(r.FreeMenus()[0].Name, "PopUp");
}

TEST(CommandRegistry, MenuCaptionsCompareWithoutCaseAndHotKeys) {
    EXPECT_TRUE(SameMenuCaption("&Importeren", "importeren"));
    // The mark is ignored in the middle of a word too, not just at the start.
    EXPECT_TRUE(SameMenuCaption("Ex&porteren", "EXPORTEREN"));
    EXPECT_FALSE(SameMenuCaption("Importeren", "Exporteren"));
}

TEST(CommandRegistry, CommandsAndActionsAreFoundByName) {
    TCommandRegistry r;
    int runs = 0;
    r.AddCommand({"Print", TCommandUse::OnCurrentRow, [&] { ++runs; }});
    // A command may be registered without a function: it is found by name, but its Run tests
    // false.
    r.AddCommand({"Waiting", TCommandUse::WhileOpen, {}});
    ASSERT_NE(r.Command("Print"), nullptr);
    EXPECT_EQ(r.Command("Print")->Use, TCommandUse::OnCurrentRow);
    r.Command("Print")->Run();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(r.Command("Waiting")->Run);   // its items stay disabled
    // An unknown name gives null, so a caller has to check before using the result.
    EXPECT_EQ(r.Command("Elders"), nullptr);
    // a second registration replaces the first (a window that lands later)
    r.AddCommand({"Waiting", TCommandUse::WhileOpen, [&] { runs += 10; }});
    // Only the replacement runs: 1 from Print plus 10 makes 11.
    r.Command("Waiting")->Run();
    EXPECT_EQ(runs, 11);

    QAction action("Startkaart");
    EXPECT_EQ(r.Action("mnuCard"), nullptr);
    r.SetAction("mnuCard", &action);
    // The registry hands back the very pointer it was given, not a copy of the action.
    EXPECT_EQ(r.Action("mnuCard"), &action);
}
