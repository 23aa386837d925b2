// The championship, input and print dialogs driven as a user would, and an
// untouched OK of every option dialog, which must give back its object
// unchanged.
#include "gui/widgets/unit_FormParts.h"
#include "gui/match/unit_SettingsRules.h"
#include "gui/match/unitform_DatabaseOptions.h"
#include "gui/match/unitform_InputOptions.h"
#include "gui/match/unitform_IntervalPrijsOptions.h"
#include "gui/match/unitform_KvXOptions.h"
#include "gui/match/unitform_PakketOptions.h"
#include "gui/match/unitform_PrintOptions.h"
#include "gui/match/unitform_VBOptions.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_PrintOptions.h"
#include "tests/gui/match/SettingsDriver.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempRegistry.h"

#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>

using namespace settings_test;

namespace {

class OptionForms2Test : public ::testing::Test {
protected:
    TempRegistry registry;
    TempDir dir;
    // Colour choices, file names and message answers are queued here before the dialog under test
    // opens, and are used up in the order they were queued. A test must therefore queue them in
    // the order in which its clicks will ask for them.
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Strict};
};

QColor Background(QObject& form, const QString& name) {
    auto* label = Find<TClickLabel>(form, name);
    // A label that is not found gives an invalid QColor. That equals neither green nor white, so
    // the comparison in the test fails instead of a null pointer being followed.
    return label ? label->Background() : QColor();
}

void DoubleClick(QObject& form, const QString& name) {
    // Nothing is clicked when the name is not found; the state checked afterwards then shows that
    // the double-click had no effect.
    if (auto* label = Find<QWidget>(form, name))
        QTest::mouseDClick(label, Qt::LeftButton);
}

// The background of a shot that counts; one that does not count is white.
const QColor kGreen(0, 255, 0);

TEST_F(OptionForms2Test, ChampionshipLabelsShowTheFirst30AndToggleWithinTheLimit) {
    TKvXOptions options;
    // A row letter covers ten shots, so shot 30 is C10, shot 31 is D1, shot 51 is F1 and shot 60
    // is F10. With 1 to 35 set, five more than the limit are stored, and D1 is the first that must
    // not light up.
    for (int shot = 1; shot <= 60; ++shot)
        options.SetOptelling1(shot, shot <= 35); // more than 30 in the file
    options.SetOptelling2(60, true);
    WhenModal<TfrmKvXOptions>([&](TfrmKvXOptions& form) {
        EXPECT_EQ(Find<QLabel>(form, "ST_A1")->text(), "A1");
        EXPECT_EQ(Background(form, "ST_C10"), kGreen);
        EXPECT_EQ(Background(form, "ST_D1"), QColor(Qt::white)); // the 31st stays white
        EXPECT_EQ(Background(form, "ST2_F10"), kGreen);
        DoubleClick(form, "ST_F1");                             // refused: already 30
        EXPECT_EQ(Background(form, "ST_F1"), QColor(Qt::white));
        // Switching A1 off brings the sum from 30 to 29, which makes room for F1. The same
        // double-click on F1 that was refused just before is now accepted and fills the sum to 30
        // again.
        DoubleClick(form, "ST_A1");
        DoubleClick(form, "ST_F1");
        EXPECT_EQ(Background(form, "ST_A1"), QColor(Qt::white));
        EXPECT_EQ(Background(form, "ST_F1"), kGreen);
        DoubleClick(form, "ST2_F10"); // emptying the second sum leaves the first at its limit
        DoubleClick(form, "ST_F2");
        EXPECT_EQ(Background(form, "ST_F2"), QColor(Qt::white));
        // The second sum went from one shot to none with F10 and now holds only A5, far below its
        // own limit.
        DoubleClick(form, "ST2_A5");
        Click(form, "btnOK");
    });
    // The object is worth checking only if the dialog was confirmed, so the test stops here when
    // it was not.
    ASSERT_TRUE(TfrmKvXOptions::Execute(options));
    EXPECT_FALSE(options.Optelling1(1));
    EXPECT_TRUE(options.Optelling1(2));
    EXPECT_TRUE(options.Optelling1(30));
    EXPECT_FALSE(options.Optelling1(31)); // only the 30 shown are kept
    // Shot 51 is F1, which took the place of A1, and shot 52 is F2, which was refused.
    EXPECT_TRUE(options.Optelling1(51));
    EXPECT_FALSE(options.Optelling1(52));
    EXPECT_FALSE(options.Optelling2(60));
    EXPECT_TRUE(options.Optelling2(5));
}

TEST_F(OptionForms2Test, ChampionshipTextAndClassHandling) {
    TKvXOptions options;
    options.SetEenKlasse(true);
    WhenModal<TfrmKvXOptions>([&](TfrmKvXOptions& form) {
        EXPECT_TRUE(Checked(form, "rbEenKlasse"));
        // A disabled radio button takes no clicks but still loses its check when another button of
        // its group is chosen. The choice can thus be moved away from rbEenKlasse, as EenKlasse
        // being false after the confirmation shows.
        EXPECT_FALSE(Find<QWidget>(form, "rbEenKlasse")->isEnabled());
        Click(form, "rbKlassePersoonlijk");
        Type(form, "eKvXText", "Kampioen van Nederland en verre omstreken");
        // Enter in the edit confirms without leaving it; the text still counts.
        QTest::keyClick(Find<QLineEdit>(form, "eKvXText"), Qt::Key_Return);
    });
    ASSERT_TRUE(TfrmKvXOptions::Execute(options));
    EXPECT_FALSE(options.EenKlasse());
    // 8 + 1 + 3 + 1 + 9 + 1 + 2 makes 25, so the cut falls exactly behind "en" and drops the space
    // that follows.
    EXPECT_EQ(options.KvXText(), "Kampioen van Nederland en"); // 25 characters
}

TEST_F(OptionForms2Test, InputOptionsFieldsRulesAndPackageLimit) {
    TInvoerOpties options;
    // The names here and the getters below belong together by position. A field added to one table
    // must go to the same place in the other, and the 14 in the array and the loops must grow with
    // it.
    const char* fields[] = {"cbGebDatum", "cbDistrict", "cbRegio", "cbSchotenPers", "cbSchotenKorps",
                            "cbSchotenVB", "cbBaanNr", "cbSerieNr", "cbStartKaart", "cbRugNr",
                            "cbBankRekNr", "cbGeslacht", "cbTelefoonnummer", "cbAutoFirstUpCase"};
    using T = TInvoerOpties;
    bool (T::*getters[])() const = {&T::GebDatum, &T::District, &T::Regio, &T::SchotenPers, &T::SchotenKorps,
                                    &T::SchotenVB, &T::BaanNr, &T::SerieNr, &T::StartKaart, &T::RugNr,
                                    &T::BankRekNr, &T::Geslacht, &T::Telefoonnummer, &T::AutoFirstUpCase};
    // The start values are read from the object instead of being written down here, so the loops
    // hold whatever the defaults are: each box must first show its value and, after one click,
    // store the opposite.
    bool before[14];
    for (int i = 0; i < 14; ++i)
        before[i] = (options.*getters[i])();
    WhenModal<TfrmInputOptions>([&](TfrmInputOptions& form) {
        for (int i = 0; i < 14; ++i) {
            EXPECT_EQ(Checked(form, fields[i]), before[i]) << fields[i];
            Click(form, fields[i]);
        }
        EXPECT_TRUE(Checked(form, "rbKvXUit"));
        // One choice out of a group is stored as several flags. Choosing rbKvXAan must give
        // KvXInstelbaar false, OverRuleKvXOn true and OverRuleKvXOff false, whereas
        // rbPersoonlijkInstelbaar sets the adjustable flag and leaves the override off.
        Click(form, "rbKvXAan");
        Click(form, "rbPersoonlijkInstelbaar");
        EXPECT_TRUE(Find<QWidget>(form, "cbKlasseVB")->isEnabled());
        // This click ticks cbVBUit, and cbKlasseVB must follow at once by being disabled, not just
        // when OK is pressed.
        Click(form, "cbVBUit");
        EXPECT_FALSE(Find<QWidget>(form, "cbKlasseVB")->isEnabled());
        auto* pakket = Find<QSpinBox>(form, "eMaxPakket");
        EXPECT_EQ(pakket->value(), 2);
        // The number is selected and deleted first, so the keys that follow arrive in an empty
        // field. Otherwise a digit would be added to the 2 already there.
        pakket->setFocus();
        pakket->selectAll();
        QTest::keyClick(pakket, Qt::Key_Delete);
        QTest::keyClicks(pakket, "7"); // above 4: swallowed
        // The 7 is not brought down to 4 but leaves no trace, and the 3 typed next therefore
        // stands alone instead of becoming 73.
        EXPECT_EQ(pakket->text(), "");
        QTest::keyClicks(pakket, "3");
        Click(form, "btnOK");
    });
    ASSERT_TRUE(TfrmInputOptions::Execute(options));
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ((options.*getters[i])(), !before[i]) << fields[i];
    EXPECT_FALSE(options.KvXInstelbaar());
    EXPECT_TRUE(options.OverRuleKvXOn());
    EXPECT_FALSE(options.OverRuleKvXOff());
    EXPECT_TRUE(options.PersoonlijkInstelbaar());
    EXPECT_FALSE(options.OverRulePersoonlijkOn());
    EXPECT_TRUE(options.VBUit());
    EXPECT_FALSE(options.KlasseVB()); // saved as off while the fixed lanes are off
    EXPECT_EQ(options.MaxPakket(), 3);
}

TEST_F(OptionForms2Test, InputColoursAreSetOnOkAndDroppedOnCancel) {
    TInvoerOpties options;
    // Cancel comes first on the same object, so its round checks the initial colours and the
    // confirmed round starts from those too. Both rounds need colours in the queue, because the
    // cancelled dialog asks for them as well.
    for (bool confirm : {false, true}) {
        dialogs.QueueColor(QColor(255, 0, 0));
        dialogs.QueueColor(QColor(0, 0, 128));
        WhenModal<TfrmInputOptions>([&](TfrmInputOptions& form) {
            DoubleClick(form, "lblTekst");
            DoubleClick(form, "lblAchtergrond");
            // lblKleur is the sample that combines both choices: the second colour as its
            // background and the first as its text colour.
            EXPECT_EQ(Background(form, "lblKleur"), QColor(0, 0, 128));
            EXPECT_EQ(Find<QLabel>(form, "lblKleur")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
            Click(form, confirm ? "btnOK" : "btnCancel");
        });
        EXPECT_EQ(TfrmInputOptions::Execute(options), confirm);
        // Colours are stored with red in the lowest byte: QColor(255, 0, 0) becomes 0x0000FF, and
        // QColor(0, 0, 128) becomes 0x800000. After Cancel the values are those the object was
        // built with.
        EXPECT_EQ(options.TekstKleur(), confirm ? 0x0000FF : 0x00FFFF);
        EXPECT_EQ(options.AchtergrondKleur(), confirm ? 0x800000 : 0xFF0000);
    }
}

// Writes a plain red bitmap of the given size and returns its full path, ready to be queued as the
// answer of a file dialog. The tests that use it care about the size and the bytes, not about what
// is in the picture.
QString WritePicture(const TempDir& dir, const char* name, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString file = dir.File(name);
    image.save(file, "BMP");
    return file;
}

TEST_F(OptionForms2Test, PrintOptionsTextsChecksColourAndPictures) {
    TPrintOptions options;
    // Zoom has to be off at the start, so that rbZoomOn10 is seen disabled first and becomes
    // available through the click on cbUseZoom.
    options.ScoreFormulier().SetUseZoom(false);
    options.StartKaart().SetExtraText("regel 1\r\nregel 2");
    const QString wide = WritePicture(dir, "wide.bmp", 500, 50);
    const QString broken = dir.File("kapot.bmp");
    {
        // The inner block destroys the QFile at its end, which flushes and closes it, so the text
        // is on disk before the dialog tries to load it as a picture.
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("geen plaatje");
    }
    dialogs.QueueColor(QColor(0, 128, 0));
    // The three names are used up in order: wide by btnLeftLaden, broken by btnRightLaden, and
    // wide again by the double-click on imgRight. The OK between them answers the message about
    // the broken file.
    dialogs.QueueFileName(wide);
    dialogs.QueueFileName(broken);
    dialogs.QueueAnswer(ModalResult::OK);
    dialogs.QueueFileName(wide);
    WhenModal<TfrmPrintOptions>([&](TfrmPrintOptions& form) {
        EXPECT_FALSE(Find<QWidget>(form, "rbZoomOn10")->isEnabled());
        Click(form, "cbUseZoom");
        EXPECT_TRUE(Find<QWidget>(form, "rbZoomOn10")->isEnabled());
        Click(form, "rbZoomOn10");
        // A click turns a box over from its present state, so with the values of a new object
        // ShowKvX ends up on and ShowAdres off.
        Click(form, "cbSFShowKvX");
        Click(form, "cbSKShowAdres");
        DoubleClick(form, "lblLowColor");
        EXPECT_EQ(Background(form, "lblLowColor"), QColor(0, 128, 0));
        Type(form, "eSFTopTextAll", "ALLEMAAL");
        Type(form, "eSKTopText1", "Startkaart");
        Type(form, "eRNBottomText2", "Onderaan");
        // The object holds lines ended by \r\n while the edit works with \n alone. OK has to turn
        // them back, or the text would come out changed without anyone having typed.
        EXPECT_EQ(Find<QPlainTextEdit>(form, "mSKExtraText")->toPlainText(), "regel 1\nregel 2");

        Click(form, "btnLeftLaden");
        const QPixmap preview = Find<QLabel>(form, "imgLeft")->pixmap();
        // The width decides here: 249 / 500 is 0.498, and 50 times that is 24.9, which is cut to
        // 24.
        EXPECT_EQ(preview.size(), QSize(249, 24));
        // A file that is no picture: a message, and the old picture stays.
        Click(form, "btnRightLaden");
        EXPECT_EQ(dialogs.Texts().value(0), "Fout tijdens laden grafisch-bestand kapot.bmp");
        EXPECT_EQ(form.Picture(false), nullptr);
        // A double-click on the picture loads a file just as the button does. It takes the last
        // queued name, and this time the file is a real bitmap.
        DoubleClick(form, "imgRight");
        EXPECT_NE(form.Picture(false), nullptr);
        Click(form, "btnRightWissen");
        EXPECT_EQ(form.Picture(false), nullptr);
        Click(form, "btnOK");
    });
    ASSERT_TRUE(TfrmPrintOptions::Execute(options));
    const TScoreFormulierOptions& sf = options.ScoreFormulier();
    EXPECT_TRUE(sf.UseZoom());
    EXPECT_TRUE(sf.ZoomOn10());
    EXPECT_FALSE(sf.ZoomOnSerie());
    EXPECT_TRUE(sf.ShowKvX());
    // QColor(0, 128, 0) has only green, the middle byte, so it reads the same in either byte
    // order.
    EXPECT_EQ(sf.LowColor(), 0x008000);
    EXPECT_EQ(sf.TopTextAll(), "ALLEMAAL");
    EXPECT_FALSE(options.StartKaart().ShowAdres());
    EXPECT_EQ(options.StartKaart().TopText1(), "Startkaart");
    EXPECT_EQ(options.StartKaart().ExtraText(), "regel 1\r\nregel 2");
    EXPECT_EQ(options.RugNummer().BottomText2(), "Onderaan");
    ASSERT_NE(options.RugNummer().LeftPicture(), nullptr);
    // Only the preview is scaled down; the picture in the object keeps its full width of 500.
    EXPECT_EQ(options.RugNummer().LeftPicture()->Width(), 500);
    EXPECT_EQ(options.RugNummer().RightPicture(), nullptr);
}

TEST_F(OptionForms2Test, PrintOptionsCancelAfterAColourAndAPictureLeavesThemUntouched) {
    TPrintOptions options;
    dialogs.QueueColor(QColor(0, 128, 0));
    // 50 x 20 fits within the preview's 249 x 101, so it is shown at its own size and not
    // enlarged.
    dialogs.QueueFileName(WritePicture(dir, "klein.bmp", 50, 20));
    WhenModal<TfrmPrintOptions>([&](TfrmPrintOptions& form) {
        DoubleClick(form, "lblLowColor");
        Click(form, "btnLeftLaden");
        EXPECT_EQ(Find<QLabel>(form, "imgLeft")->pixmap().size(), QSize(50, 20)); // small: unscaled
        Click(form, "btnCancel");
    });
    EXPECT_FALSE(TfrmPrintOptions::Execute(options));
    // The grey of a new object; the queued green reached the label but must not get past Cancel.
    EXPECT_EQ(options.ScoreFormulier().LowColor(), 0xBDBDBD);
    EXPECT_EQ(options.RugNummer().LeftPicture(), nullptr);
    EXPECT_FALSE(options.IsModified());
}

// Every dialog shows each value of a non-default object in its controls and
// takes the controls back: OK without a change leaves the object unmodified.
template <class Form, class Options> bool UntouchedOk(Options& options) {
    // The setters that filled the object may have raised the flag. Clearing it first means that
    // only a change made by the dialog can raise it again.
    options.SetModified(false);
    WhenModal<Form>([](Form& form) { Click(form, "btnOK"); });
    const bool confirmed = Form::Execute(options);
    // Both halves are needed: a dialog that was cancelled would also leave the object unmodified,
    // and so prove nothing about OK.
    return confirmed && !options.IsModified();
}

TEST_F(OptionForms2Test, AnUntouchedOkGivesEveryObjectBackUnchanged) {
    TDBOptions db;
    db.SetOutputNameType(4);
    db.SetIncludingFinal(true);
    EXPECT_TRUE(UntouchedOk<TfrmDatabaseOptions>(db));

    TVBOptions vb;
    vb.SetVBSchoten(15);
    vb.SetVB1Klasse(true);
    vb.SetVBMaximumAantal(3);
    vb.SetOmschrijvingMeervoud("banen");
    EXPECT_TRUE(UntouchedOk<TfrmVBOptions>(vb));

    TIntervalPrijsOptions interval;
    interval.SetDescription("Interval");
    interval.SetIntervalType(0);
    interval.SetStartNumber(4);
    interval.SetMarkAlwaysNrOne(true);
    EXPECT_TRUE(UntouchedOk<TfrmIntervalPrijsOptions>(interval));

    TPakketOptions pakket;
    pakket.Pakket(4).SetRecMed(true);
    pakket.Pakket(4).SetVBPers(5);
    pakket.Pakket(2).SetIntervalPrijs(true);
    EXPECT_TRUE(UntouchedOk<TfrmPakketOptions>(pakket));

    TKvXOptions kvx;
    kvx.SetOptelling2(7, true);
    kvx.SetKvXText("Gelderland");
    kvx.SetEenKlasse(true);
    EXPECT_TRUE(UntouchedOk<TfrmKvXOptions>(kvx));

    TInvoerOpties invoer;
    invoer.SetRegio(true);
    invoer.SetMaxPakket(4);
    invoer.SetOverRuleRecMedOff(false);
    invoer.SetRecMedInstelbaar(true);
    // Three different bytes, so a swap of red and blue on the way through the dialog would come
    // back as 0x563412 and count as a change. The low colour further down is chosen the same way.
    invoer.SetTekstKleur(0x123456);
    EXPECT_TRUE(UntouchedOk<TfrmInputOptions>(invoer));

    TPrintOptions print;
    print.ScoreFormulier().SetShowLineGraphic(false); // hidden controls carry their values
    print.ScoreFormulier().SetShowBaan(true);
    print.RugNummer().SetTopText2("verborgen");
    print.StartKaart().SetExtraText("a\r\nb");
    print.ScoreFormulier().SetLowColor(0x010203);
    auto picture = TGraphic::LoadFromFile(WritePicture(dir, "links.bmp", 300, 40));
    ASSERT_NE(picture, nullptr);
    // The local pointer keeps ownership of the loaded picture, whose bytes are needed once more
    // for the comparison after the dialog.
    print.RugNummer().SetLeftPicture(picture.get());
    EXPECT_TRUE(UntouchedOk<TfrmPrintOptions>(print));
    // The bytes themselves are compared, so a picture that was encoded anew in the dialog would
    // show even if the flag had stayed down.
    EXPECT_EQ(print.RugNummer().LeftPicture()->Data(), picture->Data());
}

} // namespace
