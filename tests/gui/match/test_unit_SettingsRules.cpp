// The rules of the match settings windows that need no window.
#include "gui/match/unit_SettingsRules.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"

#include <gtest/gtest.h>

namespace {

TEST(SettingsRules, NumberOrDefault) {
    // The default stands in for text that is empty, blank or not a number. A typed "0" is a number
    // and comes back as 0, so turning a zero interval into 5, as the interval dialog does, is not
    // done by this function.
    const struct { const char* text; int whenEmpty; int expected; } cases[] = {
        {"", 1, 1}, {"  ", 5, 5}, {"abc", 10, 10}, {"7", 1, 7}, {"0", 5, 0}, {" 12 ", 1, 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberOrDefault(c.text, c.whenEmpty), c.expected) << c.text;
}

TEST(SettingsRules, PackageLimitFilterPassesOnly0To4AndControlCharacters) {
    // A refused key comes back as character 0. Control characters have to pass, since Backspace
    // and Enter also reach the filter as keys and would otherwise stop working in the field.
    const struct { char key; bool passes; } cases[] = {
        {'0', true}, {'4', true}, {'5', false}, {'9', false}, {'a', false}, {'-', false}, {'\b', true}, {'\r', true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterPakketKey(QChar(c.key)) != QChar(0), c.passes) << int(c.key);
}

TEST(SettingsRules, ShotLabelsAreNamedByRowLetterAndPosition) {
    EXPECT_EQ(ShotLabelName(1, 1), "ST_A1");
    EXPECT_EQ(ShotLabelText(1), "A1");
    EXPECT_EQ(ShotLabelName(1, 10), "ST_A10");
    // Ten shots make a row, so shot 11 opens row B at position 1 and shot 60 closes row F at
    // position 10. The second sum differs only in the prefix ST2.
    EXPECT_EQ(ShotLabelName(2, 11), "ST2_B1");
    EXPECT_EQ(ShotLabelName(2, 60), "ST2_F10");
}

TEST(SettingsRules, ShotSelectionMarksTheFirst30CountingShotsAndRefusesA31st) {
    TKvXOptions options;
    // The marks start at shot 11 to show that the limit counts marked shots and not positions: the
    // first 30 are 11 to 40, and 41 to 50 fall away.
    for (int shot = 1; shot <= 60; ++shot) // 40 counting shots: 11..50
        options.SetOptelling1(shot, shot >= 11 && shot <= 50);
    options.SetOptelling2(3, true);
    TShotSelection first = TShotSelection::FromOptions(options, 1);
    EXPECT_EQ(first.Count(), 30);
    EXPECT_TRUE(first.Marked(11));
    EXPECT_TRUE(first.Marked(40));
    EXPECT_FALSE(first.Marked(41));
    // Refusal returns false and leaves both the mark and the count as they were.
    EXPECT_FALSE(first.Toggle(60)); // a 31st
    EXPECT_FALSE(first.Marked(60));
    EXPECT_EQ(first.Count(), 30);
    // Switching off succeeds at the limit too, going from 30 to 29, and that is what lets shot 60
    // in.
    EXPECT_TRUE(first.Toggle(11));  // one off, then another on
    EXPECT_TRUE(first.Toggle(60));
    EXPECT_EQ(first.Count(), 30);
    // Shots run from 1 to 60; a number on either side is refused like a shot too many.
    EXPECT_FALSE(first.Toggle(0));
    EXPECT_FALSE(first.Toggle(61));

    // The second sum counts on its own.
    TShotSelection second = TShotSelection::FromOptions(options, 2);
    EXPECT_EQ(second.Count(), 1);
    EXPECT_TRUE(second.Toggle(3));
    EXPECT_EQ(second.Count(), 0);

    // Storing also writes the shots that are off. Shot 45 was still set in options and has to be
    // cleared here, or more than 30 would remain.
    first.StoreInto(options, 1);
    second.StoreInto(options, 2);
    EXPECT_FALSE(options.Optelling1(11));
    EXPECT_TRUE(options.Optelling1(60));
    EXPECT_FALSE(options.Optelling1(45)); // beyond the first 30: dropped
    EXPECT_FALSE(options.Optelling2(3));
    int counted = 0;
    for (int shot = 1; shot <= 60; ++shot)
        counted += options.Optelling1(shot);
    // Shots 11 to 40 without 11 and with 60 added make 30 again.
    EXPECT_EQ(counted, 30);
}

TEST(SettingsRules, PicturePreviewSize) {
    // The preview must fit in 249 x 101. The smaller of the two ratios scales both sides and
    // fractions are cut off: 498 x 101 gives 0.5 by width, so the height 50.5 becomes 50. A
    // picture that already fits is never enlarged.
    const struct { int w, h; QSize expected; } cases[] = {
        {100, 50, {100, 50}},  // smaller: unscaled
        {249, 101, {249, 101}},
        {250, 50, {249, 49}},  // 249 / 250 = 0.996
        {498, 101, {249, 50}}, // width decides
        {100, 202, {50, 101}}, // height decides
        {1000, 1000, {101, 101}},
        {500, 0, {249, 0}},    // height 0 never divides
        {0, 303, {0, 101}},
        {0, 0, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PicturePreviewSize(c.w, c.h), c.expected) << c.w << "x" << c.h;
}

TEST(SettingsRules, DisciplineCodeCheck) {
    TKlassen klassen;
    const QString existing = klassen.GetDiscipline(3)->Code();
    // Discipline 5 asks for the code of discipline 3 in lower case and is still refused, so codes
    // that differ only in case count as the same.
    EXPECT_EQ(DisciplineCodeError(klassen, 5, existing.toLower()), "Discipline bestaat reeds");
    EXPECT_EQ(DisciplineCodeError(klassen, 5, "NB"), "Discipline bestaat reeds");
    // The discipline being edited is left out of the search; otherwise confirming it with its code
    // unchanged would be refused as a duplicate.
    EXPECT_EQ(DisciplineCodeError(klassen, 3, existing), ""); // its own code
    EXPECT_EQ(DisciplineCodeError(klassen, 5, ""), "Verkorte naam is verplicht !!");
    EXPECT_EQ(DisciplineCodeError(klassen, 5, "XYZ9"), "");
    EXPECT_EQ(DisciplineCodeError(klassen, 5, "../X"), CodeCharactersError("../X"));
}

// A code the exports could make no file name of is refused with one message.
TEST(SettingsRules, CodesThatCouldNameNoFileAreRefused) {
    const QString refused = QStringLiteral("Een verkorte naam mag geen /, \\, :, .. of stuurtekens bevatten !");
    // The list ends with the control characters 1 and 127, the second of which lies above the
    // printable ASCII range and not below it.
    for (const QString& code : {QString("../X"), QString("/X"), QString("..\\k"), QString("A\\B"), QString("C:D"),
                                QString(".."), QString("A..B"), QString("A\nB"), QString("A\rB"), QString("A\tB"),
                                QString("A") + QChar(1), QString("A") + QChar(127)})
        EXPECT_EQ(CodeCharactersError(code), refused) << code.toStdString();
    // One dot is allowed and only two in a row are refused. The empty code passes here because
    // DisciplineCodeError reports it with a message of its own.
    for (const QString& code : {QString("LG"), QString("K.G"), QString("A-B"), QString("Zoë"), QString("JAH 2"), QString()})
        EXPECT_EQ(CodeCharactersError(code), QString()) << code.toStdString();
}

TEST(SettingsRules, RowsAfterARefill) {
    // A row that still exists is kept, and one past the end becomes the last: 7 of 5 gives 4.
    // Without an old row the two differ, disciplines taking row 1 and classes the last row. One
    // row gives 0 for both, no rows give -1.
    const struct { int oldRow, rows, discipline, klasse; } cases[] = {
        {2, 5, 2, 2}, {7, 5, 4, 4}, {5, 5, 4, 4}, {-1, 5, 1, 4}, {-1, 1, 0, 0}, {0, 0, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DisciplineRowAfterRefill(c.oldRow, c.rows), c.discipline) << c.oldRow << "/" << c.rows;
        EXPECT_EQ(KlasseRowAfterRefill(c.oldRow, c.rows), c.klasse) << c.oldRow << "/" << c.rows;
    }
}

// A discipline with classes K0 (the fixed one) and C1..Cn.
void FillClasses(TKlassenList& d, int n) {
    // Clear leaves the fixed class in place at position 0, so the class added in round i lands at
    // position i, and its code, name and number of shots all follow from that position.
    d.Clear();
    for (int i = 1; i <= n; ++i)
        d.AddKlasse(QStringLiteral("C%1").arg(i), QStringLiteral("Klasse %1").arg(i), 10 * i, 0, 0);
}

QStringList Codes(const TKlassenList& d) {
    QStringList codes;
    for (int i = 0; i < d.Count(); ++i)
        codes << d.GetKlasse(i)->Code();
    return codes;
}

TEST(SettingsRules, DeleteOfASelectionStartingAtClass0RemovesNothing) {
    TKlassenList d;
    FillClasses(d, 4);
    const QString nb = d.GetKlasse(0)->Code();
    // The range 0 to 2 is refused as a whole: C1 and C2 stay as well, not only the fixed class.
    DeleteKlassen(d, 0, 2);
    EXPECT_EQ(Codes(d), (QStringList{nb, "C1", "C2", "C3", "C4"}));
    // Both ends of the range belong to it, so 2 to 3 takes out C2 and C3.
    DeleteKlassen(d, 2, 3);
    EXPECT_EQ(Codes(d), (QStringList{nb, "C1", "C4"}));
}

TEST(SettingsRules, ClipboardCopyCutAndPaste) {
    TKlassenList source, target;
    FillClasses(source, 4);
    FillClasses(target, 1);
    const QString nb = source.GetKlasse(0)->Code();
    TKlassenClipboard clipboard;
    EXPECT_FALSE(clipboard.Exists());
    EXPECT_FALSE(clipboard.Paste(target, 0));

    clipboard.Copy(source, 0, 3); // class 0 is left out
    ASSERT_TRUE(clipboard.Exists());
    // The clipboard's list has a fixed class of its own at position 0, which mid(1) skips.
    EXPECT_EQ(Codes(*clipboard.Klassen()).mid(1), (QStringList{"C1", "C2", "C3"}));
    EXPECT_EQ(source.Count(), 5);
    // The class is copied with its values and not just its code: C2 was filled with 10 * 2 shots.
    EXPECT_EQ(clipboard.Klassen()->GetKlasse(2)->SchotenPers(), 20);

    // Below class 0: positions 1..3; a second paste inserts them again.
    EXPECT_TRUE(clipboard.Paste(target, 0));
    EXPECT_EQ(Codes(target), (QStringList{nb, "C1", "C2", "C3", "C1"}));
    // Pasting goes behind the given position. Position 4 is the last class of the target, so the
    // three classes land at the end.
    EXPECT_TRUE(clipboard.Paste(target, 4));
    EXPECT_EQ(Codes(target), (QStringList{nb, "C1", "C2", "C3", "C1", "C1", "C2", "C3"}));
    // One behind -1 would be position 0, the place of the fixed class, so the position is raised
    // to 1.
    EXPECT_TRUE(clipboard.Paste(target, -1)); // no selection: at least position 1
    EXPECT_EQ(Codes(target).mid(0, 4), (QStringList{nb, "C1", "C2", "C3"}));

    // Cut of classes 2..3 takes exactly those two.
    clipboard.Cut(source, 2, 3);
    EXPECT_EQ(Codes(source), (QStringList{nb, "C1", "C4"}));
    // The cut replaces what an earlier copy left on the clipboard and adds nothing to it.
    EXPECT_EQ(Codes(*clipboard.Klassen()).mid(1), (QStringList{"C2", "C3"}));
    // A cut that starts at class 0 copies but removes nothing.
    clipboard.Cut(source, 0, 1);
    EXPECT_EQ(Codes(source), (QStringList{nb, "C1", "C4"}));
    EXPECT_EQ(Codes(*clipboard.Klassen()).mid(1), (QStringList{"C1"}));
}

TEST(SettingsRules, MergeOfSeveralClassesKeepsWhatTheyShareAndAppliesOnlyWhatIsSet) {
    TKlassenList d;
    FillClasses(d, 4);
    for (int i = 1; i <= 3; ++i) {
        d.GetKlasse(i)->SetSchotenPers(40);
        d.GetKlasse(i)->SetSchotenKorps(10 * i);
        // Only class 2 has this on, so the range disagrees about a yes or no, which has to give an
        // empty value and not false.
        d.GetKlasse(i)->SetOpTiendePers(i == 2);
        d.GetKlasse(i)->SetPerSeizoen(true);
    }
    TKlassenMerge merge = TKlassenMerge::Of(d, 1, 3);
    EXPECT_EQ(merge.SchotenPers, 40);
    EXPECT_FALSE(merge.SchotenKorps.has_value());
    EXPECT_FALSE(merge.OpTiendePers.has_value());
    EXPECT_EQ(merge.PerSeizoen, true);
    // The loop leaves this field alone; 3 is what AddKlasse gave each of the classes, so they
    // agree on it.
    EXPECT_EQ(merge.PrijsPers, 3);

    // Starting from an empty merge leaves only the two fields set below to be applied. The others
    // stay without a value, and Apply must not write over the differences between the classes,
    // such as the 10, 20 and 30 shots.
    merge = TKlassenMerge{};
    merge.SchotenPrest = 120;
    merge.OpTiendeKvX = true;
    merge.Apply(d, 1, 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(d.GetKlasse(i)->SchotenPrest(), 120);
        EXPECT_TRUE(d.GetKlasse(i)->OpTiendeKvX());
        EXPECT_EQ(d.GetKlasse(i)->SchotenKorps(), 10 * i); // untouched
        EXPECT_EQ(d.GetKlasse(i)->OpTiendePers(), i == 2);
    }
    EXPECT_NE(d.GetKlasse(4)->SchotenPrest(), 120); // outside the range
}

} // namespace
