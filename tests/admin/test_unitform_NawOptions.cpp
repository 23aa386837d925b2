// The shooter editor driven as a user would: typing, choosing from the lists,
// the club lookup, the packages and the save checks with their questions;
// and what lands in SNaw and SDisciplines.
#include "admin/unitform_NawOptions.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_PrintOptions.h"
#include "gui/widgets/unit_QXDateEdit.h"
#include "platform/print/Printer.h"
#include "tests/admin/AdminMatch.h"
#include "tests/support/core/ShooterBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Drives the shooter editor by keyboard and mouse and checks both the questions it asks and the
// rows it stores. A test sets a WhenModal handler, then calls EditShooter with a TNaw and a mode:
// 0 edits the loaded shooter, 1 makes a new one, 2 copies. That call blocks until the handler has
// saved or cancelled, and returns whether the shooter was stored. Answers to questions are queued
// before the click or key that raises them, in the order they are asked.
class ShooterEditor : public AdminMatchTest {
protected:
    // Stores one shooter on series 2, lane 3, the place the clash test types again. Series and
    // lane input is switched on so that the tests can fill in those fields.
    void SetUp() override {
        AdminMatchTest::SetUp();
        AddClub("123", "De Roos", "Utrecht");
        AddShooter({"123", "LGL", "Piet", "Bakker", "123", 2, 3, "H"});
        match->Invoer().SetBaanNr(true);
        match->Invoer().SetSerieNr(true);
    }
    // Gives one string per row with the columns joined by "|", or an empty list when there is no
    // such shooter. KeyForm turns the licence into its stored form, so callers pass it unpadded.
    // Tests pick columns by position: 0 is the first name, 4 the personal class.
    QStringList Shooter(const QString& lic, const QString& disc) {
        return Rows("SELECT n.Naam, n.AchterNaam, trim(n.VerCode), n.VerNaam, d.KlPers, d.KlKvX, d.SerieNr, d.BaanNr, "
                    "d.EindKaart FROM SDisciplines d JOIN SNaw n ON n.LicNr = d.LicNr "
                    "WHERE d.LicNr = :l AND d.Discipline = :d",
                    {{"l", TBaseSchutter::KeyForm(lic)}, {"d", disc}});
    }
    // One row per shooter and discipline, which tells an overwrite (same count) from an insert.
    int ShooterRows() { return Rows("SELECT LicNr FROM SDisciplines").size(); }

    // Typing replaces the selected contents, but empty text sends no key and removes nothing.
    static void Type(QWidget& f, const char* name, const QString& text) {
        auto* e = Find<QLineEdit>(f, name);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // Tab makes the field lose focus, which is what starts lookups and checks. Events posted by
    // those are handled before returning, so the caller sees the final labels and focus.
    static void Leave(QWidget& f, const char* name) {
        QTest::keyClick(Find<QWidget>(f, name), Qt::Key_Tab);
        QApplication::processEvents();
    }
    // Picks an item of a list with the keyboard: Home, then Down.
    static void Choose(QWidget& f, const char* name, const QString& text) {
        auto* combo = Find<QComboBox>(f, name);
        const int index = combo->findText(text);
        // A fatal assert returns from this helper only; the handler that called it carries on.
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
        // Catches a choice that the editor changed or refused while the keys were handled.
        ASSERT_EQ(combo->currentText(), text);
    }
    // The window may stay open after this, namely when a question is answered with No or a check
    // fails.
    static void Save(QWidget& f) { QTest::mouseClick(Find<QPushButton>(f, "But_Opslaan"), Qt::LeftButton); }
    // Focus events need an active window, and the checks on leaving a field depend on them. A
    // failure is recorded without ending the handler, so the handler can still go on to close the
    // window.
    static void ShowActive(QWidget& f) {
        f.activateWindow();
        if (!QTest::qWaitForWindowActive(&f)) ADD_FAILURE() << "the editor never became active";
    }
};

TEST_F(ShooterEditor, NewShooterWithClubLookupAndClassLandsInBothTables) {
    WhenModal<TfrmNawOptions>([](TfrmNawOptions& f) {
        ShowActive(f);
        Type(f, "ELicentie", "77");
        Choose(f, "CBDiscipline", "Luchtgeweer liggend");
        Type(f, "ENaam", "Anna");
        Type(f, "EAchterNaam", "de Vries");
        Type(f, "EVerCode", "0123");
        Leave(f, "EVerCode");
        // The club is stored as "123", so the lookup has to ignore the leading zero. The label
        // joins the name and the city in capitals.
        EXPECT_EQ(Find<QLabel>(f, "STVerNaam")->text(), QString("De Roos - UTRECHT"));
        Choose(f, "CBKlPers", "H");
        // Choosing the class also fills in its number of shots and the fixed-lane class.
        EXPECT_EQ(Find<QComboBox>(f, "CBSchotPers")->currentText(), QString("40"));
        EXPECT_EQ(Find<QComboBox>(f, "CBKlVB")->currentText(), QString("H"));
        Type(f, "EStartKaart", "5");
        Leave(f, "EStartKaart");
        EXPECT_EQ(Find<QLabel>(f, "STEindKaart")->text(), QString("44"));   // 5 + 40 / 1 - 1
        Type(f, "ESerieNr", "1");
        // Lane 3 is taken in series 2 only, so series 1 raises no question.
        Type(f, "EBaanNr", "3");
        Save(f);
    });
    TNaw naw;
    EXPECT_TRUE(EditShooter(naw, 1));
    EXPECT_EQ(Shooter("77", "LGL"), QStringList{"Anna|de Vries|123|De Roos - UTRECHT|H|H|1|3|44"});
    // The object passed in holds the new shooter after saving, not just the database.
    EXPECT_EQ(naw.Licentie(), QString("77"));
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

// The discipline of the last new shooter stored is where the next new
// shooter starts, with that discipline's classes.
TEST_F(ShooterEditor, ANewShooterStartsOnTheDisciplineOfTheLastOneStored) {
    // Saves a new shooter and expects no question, hence the class and the names. An empty
    // discipline means the list is left as the editor opened it.
    auto addShooter = [this](const QString& lic, const QString& discipline) {
        WhenModal<TfrmNawOptions>([=](TfrmNawOptions& f) {
            ShowActive(f);
            Type(f, "ELicentie", lic);
            if (!discipline.isEmpty()) Choose(f, "CBDiscipline", discipline);
            Type(f, "ENaam", "Anna");
            Type(f, "EAchterNaam", "Smit");
            Choose(f, "CBKlPers", "H");
            Save(f);
        });
        TNaw naw;
        EXPECT_TRUE(EditShooter(naw, 1));
    };
    // Opens the editor for a new shooter, notes what it starts with and cancels, so looking stores
    // nothing. Capturing the locals by reference works because EditShooter returns before they go
    // out of scope.
    auto startsOn = [this]() {
        QString discipline;
        QStringList classes;
        WhenModal<TfrmNawOptions>([&](TfrmNawOptions& f) {
            ShowActive(f);
            discipline = Find<QComboBox>(f, "CBDiscipline")->currentText();
            auto* klassen = Find<QComboBox>(f, "CBKlPers");
            for (int i = 0; i < klassen->count(); ++i) classes << klassen->itemText(i);
            f.reject();
        });
        TNaw naw;
        EXPECT_FALSE(EditShooter(naw, 1));
        return std::make_pair(discipline, classes);
    };
    addShooter("81", "Luchtgeweer liggend");
    EXPECT_EQ(Shooter("81", "LGL").size(), 1);
    const auto [discipline, classes] = startsOn();
    EXPECT_EQ(discipline, "Luchtgeweer liggend");
    // The class list was never touched here, so it must have been filled for the preset
    // discipline.
    EXPECT_TRUE(classes.contains("H")) << classes.join(',').toStdString();
    // the next one is typed without choosing: it lands in the same discipline
    addShooter("82", QString());
    EXPECT_EQ(Shooter("82", "LGL").size(), 1);
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

// The club code of a new shooter comes prefilled; a click into it and
// "1234" typed replace it, and Ctrl+A in the licence field selects its text.
TEST_F(ShooterEditor, ThePrefilledClubCodeIsReplacedByTypingAndCtrlASelects) {
    QString prefilled;
    WhenModal<TfrmNawOptions>([&](TfrmNawOptions& f) {
        ShowActive(f);
        auto* licence = Find<QLineEdit>(f, "ELicentie");
        QTest::keyClicks(licence, "77");
        // Ctrl+A with the control character 1 as its text, which a field that looks only at the
        // text could take for typed input. sendEvent delivers at once, so an event on the stack
        // will do.
        QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
        QCoreApplication::sendEvent(licence, &selectAll);
        EXPECT_EQ(licence->selectedText(), "77");
        QTest::keyClicks(licence, "88");
        // Without the selection this would read "7788".
        EXPECT_EQ(licence->text(), "88");
        auto* code = Find<QLineEdit>(f, "EVerCode");
        prefilled = code->text();
        QTest::mouseClick(code, Qt::LeftButton, {}, QPoint(code->width() / 2, code->height() / 2));
        ASSERT_TRUE(code->hasFocus());
        QTest::keyClicks(code, "1234");
        // Had the click merely placed the cursor, the prefilled digits would still be around the
        // typed ones.
        EXPECT_EQ(code->text(), "1234");
        f.reject();
    });
    TNaw naw;
    EXPECT_FALSE(EditShooter(naw, 1));
    // With an empty field the replacement above would prove nothing.
    EXPECT_FALSE(prefilled.isEmpty()) << "a new shooter's club code is prefilled";
}

TEST_F(ShooterEditor, LaneClashAndOverwriteInStoredKeyForm) {
    WhenModal<TfrmNawOptions>([this](TfrmNawOptions& f) {
        ShowActive(f);
        Type(f, "ELicentie", "0123");   // the stored "123"
        Choose(f, "CBDiscipline", "Luchtgeweer liggend");
        // With a class chosen the question about an empty class stays away, leaving the lane and
        // the overwrite.
        Choose(f, "CBKlPers", "A");
        Type(f, "ENaam", "Kees");
        Type(f, "ESerieNr", "2");
        Type(f, "EBaanNr", "3");
        dialogs.QueueAnswer(ModalResult::No);
        Save(f);
        EXPECT_TRUE(f.isVisible());
        dialogs.QueueAnswer(ModalResult::Yes);   // the lane
        dialogs.QueueAnswer(ModalResult::No);    // the overwrite
        Save(f);
        EXPECT_TRUE(f.isVisible());
        dialogs.QueueAnswer(ModalResult::Yes);
        dialogs.QueueAnswer(ModalResult::Yes);
        Save(f);
    });
    TNaw naw;
    EXPECT_TRUE(EditShooter(naw, 1));
    const QString lane =
        "\r\n                LET OP !!              \r\n\r\n Baan 3 in serie 2 is al reeds in gebruik.\r\n Toch doorgaan ?";
    const QString exists =
        "\r\n                LET OP !!              \r\n\r\n Schutter bestaat reeds\r\n Overschrijven schutter ?";
    // Every save starts the checks again from the lane. The first stops there on No, the second
    // passes the lane and stops at the overwrite, and the third gets through both: 1 + 2 + 2
    // questions.
    EXPECT_EQ(dialogs.Texts(), (QStringList{lane, lane, exists, lane, exists}));
    // "0123" is the key of the stored shooter, so his row was replaced and none was added.
    EXPECT_EQ(ShooterRows(), 1);
    EXPECT_EQ(Shooter("123", "LGL").value(0).section('|', 0, 0), QString("Kees"));
}

TEST_F(ShooterEditor, NoClassAskedEmptyLicenceRefusedCancelStoresNothing) {
    WhenModal<TfrmNawOptions>([this](TfrmNawOptions& f) {
        ShowActive(f);
        Choose(f, "CBDiscipline", "Luchtgeweer liggend");
        dialogs.QueueAnswer(ModalResult::No);
        Save(f);
        // Answering No leads back to the page where the classes are filled in.
        EXPECT_EQ(Find<QTabWidget>(f, "PageControl1")->currentWidget()->objectName(), QString("tsShooterDiscipline"));
        dialogs.QueueAnswer(ModalResult::Yes);
        // The class question is now passed with Yes, and this OK is for the refusal of the empty
        // licence, which cannot be overruled.
        dialogs.QueueAnswer(ModalResult::OK);
        Save(f);
        EXPECT_TRUE(f.isVisible());
        QTest::mouseClick(Find<QPushButton>(f, "But_Annuleren"), Qt::LeftButton);
    });
    TNaw naw;
    EXPECT_FALSE(EditShooter(naw, 1));
    EXPECT_EQ(dialogs.Texts(), (QStringList{"Er is nog geen enkele klasse ingevuld !\r\n\r\nToch doorgaan ?",
                                            "Er is nog geen enkele klasse ingevuld !\r\n\r\nToch doorgaan ?",
                                            "Licentie moet ingevuld worden !!"}));
    EXPECT_EQ(dialogs.Messages()[0].caption, QString("Bevestiging "));
    // No is the default, so pressing Enter without reading does not store a shooter without a
    // class.
    EXPECT_EQ(dialogs.Messages()[0].defaultButton, mbNo);
    EXPECT_EQ(ShooterRows(), 1);
}

TEST_F(ShooterEditor, EditKeepsItsOwnLaneAndAsksOnAnotherKey) {
    AddShooter({"555", "LGL", "Els", "Kok", "0", 0, 0, "A"});
    StartSchutter();
    TNaw naw;
    // Edit mode works on the record loaded here, and its key is what counts as the shooter's own
    // later on.
    ASSERT_TRUE(naw.Load("123", "LGL"));
    WhenModal<TfrmNawOptions>([this](TfrmNawOptions& f) {
        ShowActive(f);
        EXPECT_EQ(Find<QLineEdit>(f, "ENaam")->text(), QString("Piet"));
        EXPECT_EQ(Find<QComboBox>(f, "CBKlPers")->currentText(), QString("H"));
        EXPECT_EQ(Find<QLineEdit>(f, "ESerieNr")->text(), QString("2"));
        Choose(f, "CBKlPers", "A");
        // This licence belongs to the other stored shooter, so saving would overwrite him.
        Type(f, "ELicentie", "555");
        dialogs.QueueAnswer(ModalResult::No);
        Save(f);
        EXPECT_TRUE(f.isVisible());
        Type(f, "ELicentie", "00123");   // its own key again: no question
        Save(f);
    });
    EXPECT_TRUE(EditShooter(naw, 0));
    // A single question in all: neither his own key written as "00123" nor his own place in series
    // 2, lane 3 is taken for a clash.
    EXPECT_EQ(dialogs.Texts(), QStringList{"Schutter bestaat reeds\r\nOverschrijven schutter ?"});
    EXPECT_EQ(Shooter("123", "LGL").value(0).section('|', 4, 4), QString("A"));
    // After the No, shooter 555 is still there beside 123.
    EXPECT_EQ(ShooterRows(), 2);
}

TEST_F(ShooterEditor, ANewLicenceForAMemberOfAFullTeamAsksNothingAndKeepsTheTeam) {
    StartSchutter();
    // The limit equals the number of members stored below, so a fourth one would not fit.
    match->Klassen().DisciplineByCode("LGL")->KlasseByCode("A")->SetMaxShootersKorps(3);
    const QStringList members{"100021", "100028", "100035"};
    for (const QString& lic : members) {
        TShooterFields x;
        x.AsTeamMember(lic, 1, "123");
        x.discipline = "LGL";
        x.klPers = x.klKorps = "A";
        x.schotPers = x.schotKorps = 40;
        StoreShooter(x);
        ASSERT_TRUE(ShootThroughEngine(*s, lic, "LGL", SeriesCard(90 + members.indexOf(lic), 40)));
    }
    const QString teamSql = "SELECT Totaal, LicNr1, LicNr2, LicNr3 FROM TotKorps WHERE Discipline = 'LGL'";
    const QStringList before = Rows(teamSql);
    ASSERT_EQ(before.size(), 1);
    // Three members with 360 points each make 1080, so all three count in the total before the
    // licence changes.
    ASSERT_EQ(before[0].section('|', 0, 0).toDouble(), 360 + 360 + 360);

    TNaw naw;
    ASSERT_TRUE(naw.Load("100021", "LGL"));
    WhenModal<TfrmNawOptions>([](TfrmNawOptions& f) {
        ShowActive(f);
        Type(f, "ELicentie", "100999");
        Save(f);
    });
    EXPECT_TRUE(EditShooter(naw, 0));
    // his own row was in the team: he is no newcomer to it
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join(" / ").toStdString();
    // The 360 points have moved to the new licence and no result is left under the old one.
    EXPECT_EQ(Rows("SELECT trim(LicNr), Totaal FROM KSC2 WHERE Discipline = 'LGL' ORDER BY LicNr"),
              QStringList({"100028|360", "100035|360", "100999|360"}));
    const QStringList after = Rows(teamSql);
    ASSERT_EQ(after.size(), 1);
    // The total is still 1080: the member was neither dropped from the team nor counted twice.
    EXPECT_EQ(after[0].section('|', 0, 0), before[0].section('|', 0, 0));
    EXPECT_TRUE(after[0].contains("100999"));
    EXPECT_FALSE(after[0].contains("100021"));
}

// The extra fixed lanes are shown, not chosen: the editor does not store
// them, so the list is disabled, and a hint says where extra cards are made.
TEST_F(ShooterEditor, TheExtraFixedLanesAreShownWithAHintToTheFixedLaneCard) {
    // Written straight to the table, because saving in the editor would not put a value there.
    dmBasis->ExecSQL("UPDATE SDisciplines SET VBExtra = 12");
    StartSchutter();
    TNaw naw;
    ASSERT_TRUE(naw.Load("123", "LGL"));
    WhenModal<TfrmNawOptions>([](TfrmNawOptions& f) {
        ShowActive(f);
        // A widget on a hidden tab page is not visible, so this page must be in front before the
        // hint is tested.
        Find<QTabWidget>(f, "PageControl1")->setCurrentIndex(1);
        auto* extra = Find<QComboBox>(f, "CBVBExtra");
        EXPECT_EQ(extra->currentText(), QString("12"));
        EXPECT_FALSE(extra->isEnabled());
        EXPECT_TRUE(extra->toolTip().contains("(F6)"));
        auto* hint = Find<QLabel>(f, "lblVBExtraHint");
        EXPECT_TRUE(hint->isVisible());
        EXPECT_EQ(hint->text(), QString("Extra kaarten maakt u op de vaste-baan kaart (F6)."));
        // a click and keys on the list change nothing
        QTest::mouseClick(extra, Qt::LeftButton);
        QTest::keyClick(extra, Qt::Key_Down);
        EXPECT_EQ(extra->currentText(), QString("12"));
        Save(f);
    });
    EXPECT_TRUE(EditShooter(naw, 0));
    // Saving must leave the 12 alone rather than clear it.
    EXPECT_EQ(Rows("SELECT VBExtra FROM SDisciplines WHERE Discipline = 'LGL'"), QStringList{"12"});
}

TEST_F(ShooterEditor, BirthDateAdviceAndInvalidDate) {
    // The advice depends on age, so the clock is fixed at noon on 1 October 2024; a birth date of
    // 1 January 1960 then means 64 years.
    clock.SetNow(rtl::EncodeDate(2024, 10, 1) + 0.5);
    WhenModal<TfrmNawOptions>([this](TfrmNawOptions& f) {
        ShowActive(f);
        Choose(f, "CBDiscipline", "Luchtgeweer liggend");
        auto* date = Find<TQXDateEdit>(f, "deGebDatum");
        date->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([date] { return date->hasFocus(); }));
        // Home puts the cursor on the day, after which the eight digits run through day, month and
        // year without typed dashes.
        QTest::keyClick(date, Qt::Key_Home);
        QTest::keyClicks(date, "01011960");
        EXPECT_EQ(date->DateText(), QString("01-01-1960"));
        Leave(f, "deGebDatum");
        EXPECT_EQ(Find<QLabel>(f, "STDate")->text(), QString("Advies : Veteranen Hoofdklasse"));
        date->setFocus();
        QTest::keyClick(date, Qt::Key_Home);
        // 31 February can be typed as digits but is no date, so it is refused on leaving the
        // field.
        QTest::keyClicks(date, "31021990");
        dialogs.QueueAnswer(ModalResult::OK);
        Leave(f, "deGebDatum");
        QApplication::processEvents();
        // The refusal brings the focus back to the date after the Tab had moved it on.
        EXPECT_EQ(QApplication::focusWidget(), date);
        date->clear();   // an empty date is a valid answer: no message
        Leave(f, "deGebDatum");
        QTest::mouseClick(Find<QPushButton>(f, "But_Annuleren"), Qt::LeftButton);
    });
    TNaw naw;
    EditShooter(naw, 1);
    EXPECT_EQ(dialogs.Texts(),
              QStringList{"'31-02-1990' is een onjuiste datum.\r\n\r\nVoer een juiste datum in !"});
}

TEST_F(ShooterEditor, ALastCardThatCannotBeComputedIsReportedAndLeavesTheField) {
    // a class without shots per card: the cards cannot be counted
    TKlassenItem* noCards = match->Klassen().DisciplineByCode("LGL")->AddKlasse("Z", "Zonder kaarten", 40, 0, 0);
    // The number of cards is the shots divided by the shots per card, here 40 by 0.
    noCards->SetSchotenKaart(0);
    TNaw naw;
    ASSERT_TRUE(naw.Load("123", "LGL"));
    WhenModal<TfrmNawOptions>([this](TfrmNawOptions& f) {
        ShowActive(f);
        auto* eind = Find<QLabel>(f, "STEindKaart");
        auto* klasse = Find<QComboBox>(f, "CBKlPers");
        const int z = klasse->findText("Z");
        // The class before Z is chosen first, so Z must not be at the top of the list.
        ASSERT_GT(z, 0);
        Choose(f, "CBKlPers", klasse->itemText(z - 1));
        const QString before = eind->text();
        ASSERT_FALSE(before.isEmpty());
        // Queued only now, because the single Down below selects Z and starts the calculation that
        // fails.
        dialogs.QueueAnswer(ModalResult::OK);
        QTest::keyClick(klasse, Qt::Key_Down);
        ASSERT_EQ(klasse->currentText(), QString("Z"));
        // The label keeps the last card of the previous class instead of showing a wrong one.
        EXPECT_EQ(eind->text(), before);
        QTest::mouseClick(Find<QPushButton>(f, "But_Annuleren"), Qt::LeftButton);
    });
    EXPECT_FALSE(EditShooter(naw, 0));
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, QString(" Fout tijdens berekenen EindKaart !! "));
    EXPECT_EQ(dialogs.Messages()[0].caption, QString("Error"));
}

TEST_F(ShooterEditor, InputOptionsAndPackages) {
    match->Invoer().SetTelefoonnummer(false);
    // Two packages may be used, so button 2 is enabled below and button 3 is not.
    match->Invoer().SetMaxPakket(2);
    match->Invoer().SetKvXInstelbaar(false);
    // As the user may not set KvX, this option decides it: the box is shown ticked and disabled.
    match->Invoer().SetOverRuleKvXOn(true);
    match->Invoer().SetOverRuleKvXOff(false);
    match->Invoer().SetRecMedInstelbaar(true);
    // Values unlike those of a fresh shooter, so the fields can only have got them from the click
    // on package 1.
    match->Pakket().Pakket(1).SetVBPers(4);
    match->Pakket().Pakket(1).SetVBExtra(2);
    match->Pakket().Pakket(1).SetRecMed(true);
    WhenModal<TfrmNawOptions>([](TfrmNawOptions& f) {
        ShowActive(f);
        EXPECT_FALSE(Find<QLineEdit>(f, "ETelNr")->isEnabled());
        EXPECT_TRUE(Find<QPushButton>(f, "SBPakket2")->isEnabled());
        EXPECT_FALSE(Find<QPushButton>(f, "SBPakket3")->isEnabled());
        EXPECT_FALSE(Find<QCheckBox>(f, "CBKvX")->isEnabled());
        EXPECT_TRUE(Find<QCheckBox>(f, "CBKvX")->isChecked());
        Choose(f, "CBDiscipline", "Luchtgeweer liggend");
        Choose(f, "CBKlPers", "H");   // 40 shots: four series
        // One click fills the medal box and both fixed-lane lists. The class comes first because
        // its 40 shots decide how many series there are to choose from.
        QTest::mouseClick(Find<QPushButton>(f, "SBPakket1"), Qt::LeftButton);
        EXPECT_TRUE(Find<QCheckBox>(f, "CBRecMed")->isChecked());
        EXPECT_EQ(Find<QComboBox>(f, "CBVBPers")->currentText(), QString("4"));
        EXPECT_EQ(Find<QComboBox>(f, "CBVBExtra")->currentText(), QString("2"));
        QTest::mouseClick(Find<QPushButton>(f, "But_Annuleren"), Qt::LeftButton);
    });
    TNaw naw;
    EditShooter(naw, 1);
}

TEST_F(ShooterEditor, NewAndCopyPrintTheStartCardWhenAsked) {
    StartSchutter();
    const struct {
        int mode;
        bool autoPrint;
        const char* licence;
        // A card is printed when the option is on and the shooter is new or a copy. Editing prints
        // nothing even with the option on, and the option off stops the other two modes.
        bool printed;
    } cases[] = {{2, true, "124", true}, {1, true, "125", true}, {2, false, "126", false},
                 {0, true, "123", false}, {1, false, "127", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " auto " << c.autoPrint);
        match->Print().StartKaart().SetAutoPrint(c.autoPrint);
        // as the main window does: the shooter record of the totals facade
        TNaw& naw = Schutter->Naw();
        if (c.mode == 1) {
            naw.Clear();
        } else {
            ASSERT_TRUE(naw.Load("123", "LGL"));
        }
        const int mode = c.mode;
        const QString licence = c.licence;
        WhenModal<TfrmNawOptions>([mode, licence](TfrmNawOptions& f) {
            ShowActive(f);
            // An edit keeps its licence, while a new shooter or a copy needs a key that is not in
            // use yet.
            if (mode != 0) Type(f, "ELicentie", licence);
            Type(f, "EAchterNaam", "Bakker");
            // no series: the copies do not clash on the lane of the first
            Type(f, "ESerieNr", "");
            // Type with empty text only selects the old series; Backspace is what removes it.
            QTest::keyClick(Find<QLineEdit>(f, "ESerieNr"), Qt::Key_Backspace);
            Save(f);
        });
        // a new shooter has no class yet: the question is answered with Yes
        if (c.mode == 1) dialogs.QueueAnswer(ModalResult::Yes);
        TCanvasRecording cards;
        // The printer holds a pointer to a local of this loop pass, so it is reset right after the
        // editor returns and before the recording goes out of scope.
        Printer().SetRecording(&cards);
        const bool saved = EditShooter(naw, c.mode);
        Printer().SetRecording(nullptr);
        EXPECT_TRUE(saved);
        // Fatal on a wrong count, because pages[0] is read next when a card is expected.
        ASSERT_EQ(cards.PageCount(), c.printed ? 1 : 0);
        if (c.printed) {
            EXPECT_NE(cards.pages[0].FindText(licence), nullptr);
            EXPECT_NE(cards.pages[0].FindText("Startkaart"), nullptr);
        }
    }
    // The first shooter plus 124, 125, 126 and 127; the edit of 123 adds no row.
    EXPECT_EQ(ShooterRows(), 5);
}

} // namespace
