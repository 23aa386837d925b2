// The option dialogs of the match settings window, each run through its
// Execute on an option object: the controls show the object, what the user
// changes lands in it on OK, and Cancel leaves it as it was.
#include "gui/match/unit_SettingsForms.h"
#include "gui/match/unitform_DatabaseOptions.h"
#include "gui/match/unitform_IntervalPrijsOptions.h"
#include "gui/match/unitform_PakketOptions.h"
#include "gui/match/unitform_VBOptions.h"
#include "core/model/unit_Options.h"
#include "tests/gui/match/SettingsDriver.h"
#include "tests/support/TempRegistry.h"

#include <QRadioButton>

using namespace settings_test;

namespace {

// GoogleTest builds a new fixture object for each test, so registry is constructed before the test
// body runs and destroyed after it.
class OptionFormsTest : public ::testing::Test {
protected:
    TempRegistry registry;
};

TEST_F(OptionFormsTest, DatabaseOptionsShowAndTakeTheNameTypeAndFlags) {
    TDBOptions options;
    options.SetOutputNameType(3);
    options.SetISSFSort(true);
    // The expectations on the controls sit inside the callback, so they count only if it ran;
    // shown proves that it did.
    bool shown = false;
    // The callback has to be handed over before Execute is called, because Execute returns the
    // outcome of the dialog and so comes back only after the click on OK. What the dialog wrote
    // into options can be checked only after that.
    WhenModal<TfrmDatabaseOptions>([&](TfrmDatabaseOptions& form) {
        shown = true;
        EXPECT_EQ(form.windowTitle(), "Algemene instellingen");
        EXPECT_EQ(HelpKeyword(&form), "algemene instellingen");
        EXPECT_TRUE(Checked(form, "rbNameType3"));
        EXPECT_TRUE(Checked(form, "cbISSFSort"));
        EXPECT_FALSE(Checked(form, "cbIncludingFinal"));
        // The object went in with type 3, so the 0 expected afterwards can only come from this
        // click. The two check boxes are likewise turned to the opposite of what they showed.
        Click(form, "rbNameType0");
        SetChecked(form, "cbISSFSort", false);
        SetChecked(form, "cbIncludingFinal", true);
        Click(form, "btnOK");
    });
    EXPECT_TRUE(TfrmDatabaseOptions::Execute(options));
    EXPECT_TRUE(shown);
    EXPECT_EQ(options.OutputNameType(), 0);
    EXPECT_FALSE(options.ISSFSort());
    EXPECT_TRUE(options.IncludingFinal());
}

TEST_F(OptionFormsTest, VBOptionsTakeTheFieldsAndDefaultAnEmptyMaximumTo10) {
    TVBOptions options;
    options.SetVBSchoten(15);
    // A maximum other than 10 goes in, so that the 10 expected at the end cannot be the stored
    // value shining through.
    options.SetVBMaximumAantal(4);
    WhenModal<TfrmVBOptions>([&](TfrmVBOptions& form) {
        EXPECT_EQ(ComboText(form, "cbVBSchoten"), "15");
        EXPECT_EQ(Text(form, "eVBMaximumAantal"), "4");
        // No setter gave this text: it is what a newly built TVBOptions holds.
        EXPECT_EQ(Text(form, "eOmschrijvingEnkelvoud"), "vaste baan");
        Choose(form, "cbVBSchoten", "10");
        SetChecked(form, "cbVB1Klasse", true);
        Type(form, "eVBMaximumAantal", "x");   // not a digit: swallowed, the field stays empty
        // Type replaces what the field held: the stored 4 is gone although the x itself was not
        // accepted. The empty field is what makes OK fall back to the default.
        EXPECT_EQ(Text(form, "eVBMaximumAantal"), "");
        Type(form, "eOmschrijvingEnkelvoud", "schietbaan met een heel lange naam");
        Type(form, "eOmschrijvingMeervoud", "schietbanen");
        Click(form, "btnOK");
    });
    EXPECT_TRUE(TfrmVBOptions::Execute(options));
    EXPECT_EQ(options.VBSchoten(), 10);
    EXPECT_TRUE(options.VB1Klasse());
    EXPECT_EQ(options.VBMaximumAantal(), 10);
    // The cut falls inside the word "lange": 10 + 1 + 3 + 1 + 3 + 1 + 4 + 1 characters bring the
    // text to "heel ", and the l is the 25th.
    EXPECT_EQ(options.OmschrijvingEnkelvoud(), "schietbaan met een heel l"); // 25 characters
    EXPECT_EQ(options.OmschrijvingMeervoud(), "schietbanen");
}

// A value the drop-down does not offer is shown and written back unchanged.
TEST_F(OptionFormsTest, DropDownsKeepAStoredValueTheyDoNotOffer) {
    TVBOptions vb;
    vb.SetVBSchoten(12);
    WhenModal<TfrmVBOptions>([&](TfrmVBOptions& form) {
        EXPECT_EQ(ComboText(form, "cbVBSchoten"), "12");
        Click(form, "btnOK");
    });
    EXPECT_TRUE(TfrmVBOptions::Execute(vb));
    EXPECT_EQ(vb.VBSchoten(), 12);

    TPakketOptions pakket;
    // Controls of this dialog carry the number of their page at the end of the name, so the value
    // set on Pakket(2) has to appear in cbVBExtra2.
    pakket.Pakket(2).SetVBExtra(14);
    WhenModal<TfrmPakketOptions>([&](TfrmPakketOptions& form) {
        EXPECT_EQ(ComboText(form, "cbVBExtra2"), "14");
        Click(form, "btnOK");
    });
    EXPECT_TRUE(TfrmPakketOptions::Execute(pakket));
    EXPECT_EQ(pakket.Pakket(2).VBExtra(), 14);
}

TEST_F(OptionFormsTest, IntervalPrijsNumbersDefaultWhenEmptied) {
    TIntervalPrijsOptions options;
    options.SetStartNumber(3);
    options.SetIntervalNumber(7);
    // Type 0 belongs to rbKlasse and type 1 to rbDiscipline, as the check before the click and the
    // stored value after OK show.
    options.SetIntervalType(0);
    WhenModal<TfrmIntervalPrijsOptions>([&](TfrmIntervalPrijsOptions& form) {
        EXPECT_EQ(Text(form, "eStartNumber"), "3");
        EXPECT_EQ(Text(form, "eIntervalNumber"), "7");
        EXPECT_TRUE(Checked(form, "rbKlasse"));
        Type(form, "eDescription", "Elke vijfde een prijs");
        // Both number fields end up empty by different routes, this one cleared and the next one
        // refusing a letter. Their defaults differ: the start number becomes 1 and the interval 5,
        // not the 3 and 7 that were stored.
        Type(form, "eStartNumber", "");
        Type(form, "eIntervalNumber", "a");   // swallowed
        Click(form, "rbDiscipline");
        SetChecked(form, "cbMarkAlwaysNrOne", true);
        Click(form, "btnOK");
    });
    EXPECT_TRUE(TfrmIntervalPrijsOptions::Execute(options));
    EXPECT_EQ(options.Description(), "Elke vijfde een prijs");
    EXPECT_EQ(options.StartNumber(), 1);
    EXPECT_EQ(options.IntervalNumber(), 5);
    EXPECT_EQ(options.IntervalType(), 1);
    EXPECT_TRUE(options.MarkAlwaysNrOne());
}

// A prize every 0th place is no interval: taken as an emptied field is.
TEST_F(OptionFormsTest, AnIntervalOfNoneTypedBecomesTheDefault) {
    // "0" and "00" cover a zero written in two ways, while "3" is the counter-check that a valid
    // interval is kept as typed.
    for (const char* typed : {"0", "00", "3"}) {
        SCOPED_TRACE(typed);
        TIntervalPrijsOptions options;
        // 7 is neither the default 5 nor the typed 3, so an old value left standing would be
        // noticed in each round.
        options.SetIntervalNumber(7);
        WhenModal<TfrmIntervalPrijsOptions>([&](TfrmIntervalPrijsOptions& form) {
            Type(form, "eIntervalNumber", typed);
            Click(form, "btnOK");
        });
        EXPECT_TRUE(TfrmIntervalPrijsOptions::Execute(options));
        // "00" converts to 0, which is below 1, so 5 is expected; "3" converts to 3 and stays.
        const int expected = QString(typed).toInt() >= 1 ? QString(typed).toInt() : 5;
        EXPECT_EQ(options.IntervalNumber(), expected);
        // opened again, the dialog shows what was kept
        WhenModal<TfrmIntervalPrijsOptions>([&](TfrmIntervalPrijsOptions& form) {
            // After "0" was typed the field now reads "5": the default went into the object and
            // was not just used for the moment.
            EXPECT_EQ(Text(form, "eIntervalNumber"), QString::number(expected));
            // Closing by reject counts as Cancel, which is why the second Execute has to return
            // false.
            form.reject();
        });
        EXPECT_FALSE(TfrmIntervalPrijsOptions::Execute(options));
    }
}

TEST_F(OptionFormsTest, PakketOptionsEditEachPageOnItsOwn) {
    TPakketOptions options;
    options.Pakket(1).SetPersoonlijk(true);
    // Page 3 starts with a value that the callback only reads. It must still be 2 after OK,
    // although two other controls on that page and one on page 4 change.
    options.Pakket(3).SetVBPers(2);
    WhenModal<TfrmPakketOptions>([&](TfrmPakketOptions& form) {
        EXPECT_TRUE(Checked(form, "cbPersoonlijk1"));
        EXPECT_FALSE(Checked(form, "cbPersoonlijk3"));
        EXPECT_EQ(ComboText(form, "cbVBPers3"), "2");
        SetChecked(form, "cbKvX3", true);
        Choose(form, "cbVBExtra3", "10");
        Choose(form, "cbVBPers4", "6");
        SetChecked(form, "cbPersoonlijk1", false);
        Click(form, "btnOK");
    });
    EXPECT_TRUE(TfrmPakketOptions::Execute(options));
    EXPECT_FALSE(options.Pakket(1).Persoonlijk());
    EXPECT_TRUE(options.Pakket(3).KvX());
    EXPECT_EQ(options.Pakket(3).VBPers(), 2);
    EXPECT_EQ(options.Pakket(3).VBExtra(), 10);
    EXPECT_EQ(options.Pakket(4).VBPers(), 6);
    // Page 2 is never touched, so a box ticked on page 3 that landed on a neighbouring page would
    // show here.
    EXPECT_FALSE(options.Pakket(2).KvX());
}

// Cancel, after changing every kind of control, leaves each object as it was.
TEST_F(OptionFormsTest, CancelLeavesTheOptionsUntouched) {
    TDBOptions db;
    WhenModal<TfrmDatabaseOptions>([&](TfrmDatabaseOptions& form) {
        Click(form, "rbNameType4");
        SetChecked(form, "cbISSFSort", true);
        Click(form, "btnCancel");
    });
    EXPECT_FALSE(TfrmDatabaseOptions::Execute(db));
    // 2 is the value of a newly built object, since no setter ran before the dialog. Had the click
    // on rbNameType4 come through, this would be 4.
    EXPECT_EQ(db.OutputNameType(), 2);
    EXPECT_FALSE(db.ISSFSort());

    TIntervalPrijsOptions interval;
    WhenModal<TfrmIntervalPrijsOptions>([&](TfrmIntervalPrijsOptions& form) {
        Type(form, "eDescription", "weg");
        Type(form, "eStartNumber", "9");
        Click(form, "btnCancel");
    });
    EXPECT_FALSE(TfrmIntervalPrijsOptions::Execute(interval));
    EXPECT_EQ(interval.Description(), "");
    EXPECT_EQ(interval.StartNumber(), 1);
    // The test itself calls no setter on this object, so a raised flag could only come from the
    // dialog writing something back on Cancel.
    EXPECT_FALSE(interval.IsModified());
}

} // namespace
