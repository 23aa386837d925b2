// The card-reader settings dialog, driven as a user would: keys on the lists,
// clicks on the check box and the buttons.
#include "gui/core/unitform_TargetReader.h"

#include "cardreader/unit_TargetReader.h"
#include "gui/core/unit_CoreWindows.h"

#include "platform/settings/Registry.h"
#include "tests/support/GuiHelpers.h"
#include "tests/support/TempRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>


namespace {

using gui_test::Choose;
using gui_test::FindControl;
using gui_test::ModalScript;

// Finds the dialog's controls by object name. The pointers are borrowed, so the form has to
// outlive this struct.
struct Controls {
    explicit Controls(QWidget& form)
        : model(&FindControl<QComboBox>(form, "CBTargetReader")),
          port(&FindControl<QComboBox>(form, "CBComPort")),
          printerOn(&FindControl<QCheckBox>(form, "CBPrinterOn")),
          card(&FindControl<QComboBox>(form, "CBTargetReaderCard")),
          ok(&FindControl<QPushButton>(form, "btnOK")),
          cancel(&FindControl<QPushButton>(form, "btnCancel")) {}

    QComboBox* model;
    QComboBox* port;
    QCheckBox* printerOn;
    QComboBox* card;
    QPushButton* ok;
    QPushButton* cancel;
};

// Has no set-up or tear-down for the window itself: a test that calls InstallCoreWindows has to
// take the settings dialog out again at its end.
class TargetReaderOptionsFormTest : public ::testing::Test {
protected:
    TempRegistry registry; // the dialog's placement goes here
};

TEST_F(TargetReaderOptionsFormTest, ShowsTheReadersSettings) {
    TTargetReaderSettings copy;
    copy.SetTargetReader(trdDisagRMIIIModern);
    // Ports count from 1 and the list from COM1, so port 3 must show as COM3, the third entry.
    copy.SetComport(3);
    copy.SetCard(trc10erBand);
    copy.SetPrinterOn(false);
    TTargetReaderOptionsForm form(copy);
    form.show();
    Controls c(form);

    EXPECT_EQ(form.windowTitle(), "Kaartlezer instellingen");
    EXPECT_EQ(c.model->count(), 6);
    EXPECT_EQ(c.model->currentText(), "DISAG RMIII modern");
    EXPECT_EQ(c.port->count(), 4);
    EXPECT_EQ(c.port->itemText(0), "COM1");
    EXPECT_EQ(c.port->itemText(3), "COM4");
    EXPECT_EQ(c.port->currentText(), "COM3");
    EXPECT_EQ(c.card->currentText(), "10er Band");
    EXPECT_TRUE(c.printerOn->isEnabled());
    EXPECT_FALSE(c.printerOn->isChecked());
    EXPECT_EQ(c.printerOn->text(), "Afdrukken resultaten op schijf");
    EXPECT_EQ(c.ok->text(), "OK");
    EXPECT_EQ(c.cancel->text(), "Annuleren");
}

// The form works on the settings object it was given: a choice in the model list changes the copy
// at once, without waiting for OK.
TEST_F(TargetReaderOptionsFormTest, ChoosingAModelSetsItsSerialParametersAndThePrintoutRule) {
    TTargetReaderSettings copy; // "geen"
    copy.SetPrinterOn(false);
    TTargetReaderOptionsForm form(copy);
    form.show();
    Controls c(form);
    EXPECT_FALSE(c.printerOn->isEnabled()) << "no reader: nothing to switch";
    // The copy holds false, yet with "geen" the box is shown checked and greyed. The false is kept
    // and comes back as soon as a model is chosen.
    EXPECT_TRUE(c.printerOn->isChecked());

    Choose(*c.model, "RIKA SAG1");
    EXPECT_EQ(copy.TargetReader(), trdRikaSAG1);
    EXPECT_EQ(copy.ComParams().BaudRate(), 9600);
    EXPECT_EQ(copy.ComParams().HwHandShaking(), TComPortHwHandshaking::None);
    EXPECT_FALSE(copy.ComParams().EnableDTROnOpen());
    EXPECT_EQ(copy.ComParams().InputTimeOut(), 300);
    EXPECT_TRUE(c.printerOn->isEnabled());
    EXPECT_FALSE(c.printerOn->isChecked()) << "shows the reader's own choice";

    // From here the user's click counts and no longer the false set at the start, so a change of
    // model must carry it along.
    QTest::mouseClick(c.printerOn, Qt::LeftButton);
    EXPECT_TRUE(c.printerOn->isChecked());
    Choose(*c.model, "DISAG RMIII");
    EXPECT_TRUE(c.printerOn->isEnabled());
    EXPECT_TRUE(c.printerOn->isChecked()) << "the click survives another model";
    QTest::mouseClick(c.printerOn, Qt::LeftButton);
    EXPECT_FALSE(c.printerOn->isChecked());

    Choose(*c.model, "geen");
    EXPECT_FALSE(c.printerOn->isEnabled());
    // The last click switched the printout off, but without a reader the box goes back to checked,
    // as it was when the form opened.
    EXPECT_TRUE(c.printerOn->isChecked());
    EXPECT_FALSE(copy.ComParams().Enabled());
}

TEST_F(TargetReaderOptionsFormTest, ChoosingAModelKeepsTheChosenPortAndCard) {
    TTargetReaderSettings copy;
    TTargetReaderOptionsForm form(copy);
    form.show();
    Controls c(form);
    // Port and card are chosen before the model, because setting a model replaces serial
    // parameters and could take these two along.
    Choose(*c.port, "COM4");
    Choose(*c.card, "5er Band");
    Choose(*c.model, "DISAG RMIV & SAM4000");
    EXPECT_EQ(c.port->currentText(), "COM4");
    EXPECT_EQ(c.card->currentText(), "5er Band");
}

TEST_F(TargetReaderOptionsFormTest, OkHandsTheSettingsToTheReader) {
    InstallCoreWindows();
    TTargetReader reader; // geen, COM2, printout on, single-shot cards
    // Prepared before EditSettings, which returns only when the dialog has closed. The choices all
    // differ from the values the reader starts with, so each check below proves a transfer.
    ModalScript<TTargetReaderOptionsForm> dialog([](TTargetReaderOptionsForm& form) {
        Controls c(form);
        Choose(*c.model, "DISAG RMIII/Universal");
        Choose(*c.port, "COM1");
        Choose(*c.card, "10er Band");
        QTest::mouseClick(c.printerOn, Qt::LeftButton); // off
        QTest::mouseClick(c.ok, Qt::LeftButton);
    });
    EXPECT_TRUE(reader.EditSettings());
    EXPECT_EQ(reader.TargetReader(), trdDisagRMIIIUniversal);
    EXPECT_EQ(reader.ComParams().BaudRate(), 2400);
    EXPECT_EQ(reader.ComParams().HwHandShaking(), TComPortHwHandshaking::RtsCts);
    // The speed must also reach the driver that talks to the port, not just the stored parameters.
    EXPECT_EQ(reader.ComPortDriver().ComPortSpeed(), 2400);
    EXPECT_EQ(reader.Comport(), 1);
    EXPECT_EQ(reader.Card(), trc10erBand);
    EXPECT_FALSE(reader.PrinterOn());

    // Its placement is kept under the dialog's own root.
    TRegistry reg;
    EXPECT_TRUE(reg.KeyExists("\\Software\\Quenvix\\TargetReader\\Forms\\FormTargetReaderOptions"));
    // The installed window belongs to the program and not to this test, so it is removed for the
    // tests that follow.
    TTargetReaderSettings::EditWindow().Install({});
}

TEST_F(TargetReaderOptionsFormTest, CancelLeavesTheReaderAlone) {
    InstallCoreWindows();
    TTargetReader reader;
    // These values differ from what the script picks: another model, COM3 against COM1, and a
    // printout that is off until the click switches it on. A change that slipped through Cancel
    // would therefore be seen.
    reader.SetTargetReader(trdRikaSAG1);
    reader.SetComport(3);
    reader.SetPrinterOn(false);
    ModalScript<TTargetReaderOptionsForm> dialog([](TTargetReaderOptionsForm& form) {
        Controls c(form);
        Choose(*c.model, "DISAG RMIII modern");
        Choose(*c.port, "COM1");
        Choose(*c.card, "5er Band");
        QTest::mouseClick(c.printerOn, Qt::LeftButton);
        QTest::mouseClick(c.cancel, Qt::LeftButton);
    });
    EXPECT_FALSE(reader.EditSettings());
    EXPECT_EQ(reader.TargetReader(), trdRikaSAG1);
    EXPECT_EQ(reader.ComParams().BaudRate(), 9600);
    // The driver has to keep the speed of the reader's own model as well, so trying out a model in
    // the dialog may not touch the port.
    EXPECT_EQ(reader.ComPortDriver().ComPortSpeed(), 9600);
    EXPECT_EQ(reader.Comport(), 3);
    EXPECT_EQ(reader.Card(), trcEnkelSchots);
    EXPECT_FALSE(reader.PrinterOn());
    TTargetReaderSettings::EditWindow().Install({});
}

TEST_F(TargetReaderOptionsFormTest, ValuesTheListsDoNotOfferAreKeptOnOk) {
    // From a newer program or another machine: model 7, port 6.
    TTargetReader reader;
    reader.SetTargetReader(7);
    reader.SetComport(6);
    TTargetReaderSettings copy;
    // The form gets a copy made by Assign, which must carry over values outside the lists
    // unchanged.
    copy.Assign(reader);
    TTargetReaderOptionsForm form(copy);
    form.show();
    Controls c(form);
    // Neither value has an entry in its list, so both lists stand without a selection. OK must not
    // turn that -1 into a model or a port.
    EXPECT_EQ(c.model->currentIndex(), -1);
    EXPECT_EQ(c.port->currentIndex(), -1);
    QTest::mouseClick(c.ok, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(copy.TargetReader(), 7);
    EXPECT_EQ(copy.Comport(), 6);
}

} // namespace
