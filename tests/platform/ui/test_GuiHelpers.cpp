// The window helpers of the tests themselves: a modal window that a script
// leaves open is closed at its deadline with a failure, a missing control is
// named, and a choice in a list lands on the item.
#include "tests/support/GuiHelpers.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QAction>
#include <gtest/gtest-spi.h>

namespace {

using gui_test::FindControl;
using gui_test::ModalScript;

// A dialog with one named field, run modally; its result.
int RunDialog(const std::function<void(QDialog&)>& script, int deadlineMs) {
    QDialog dialog;
    dialog.setObjectName("Probe");
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName("EName");
    ModalScript<QDialog> run(script, deadlineMs);
    return dialog.exec();
}

int gResult = -1;

TEST(ModalScript, ADialogLeftOpenIsClosedAtTheDeadlineAndFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(gResult = RunDialog([](QDialog&) {}, 200), "'Probe' was still open after 200 ms");
    EXPECT_EQ(gResult, QDialog::Rejected);
}

TEST(ModalScript, AMissingControlIsNamedAndTheDialogClosedAtOnce) {
    EXPECT_NONFATAL_FAILURE(
        gResult = RunDialog([](QDialog& d) { FindControl<QLineEdit>(d, "ENaam").setText("x"); }, 60000),
        "no QLineEdit named 'ENaam' in QDialog 'Probe'");
    EXPECT_EQ(gResult, QDialog::Rejected);
}

TEST(ModalScript, AScriptThatClosesTheDialogPasses) {
    const int result = RunDialog(
        [](QDialog& d) {
            FindControl<QLineEdit>(d, "EName").setText("Jan");
            d.accept();
        },
        60000);
    EXPECT_EQ(result, QDialog::Accepted);
}

TEST(ModalScript, ADialogThatNeverShowsFailsTheTest) {
    EXPECT_NONFATAL_FAILURE({ ModalScript<QDialog> run([](QDialog& d) { d.accept(); }); },
                            "the modal QDialog never showed");
}

TEST(ModalScript, AWindowOpenedFromAScriptIsAnsweredByWhenModal) {
    QDialog inner;
    inner.setObjectName("Inner");
    int innerResult = -1;
    const int outer = RunDialog(
        [&](QDialog& d) {
            gui_test::WhenModal<QDialog>([](QDialog& second) {
                EXPECT_EQ(second.objectName(), "Inner");
                second.accept();
            });
            innerResult = inner.exec(); // a button of the window would open it
            d.reject();
        },
        60000);
    EXPECT_EQ(innerResult, QDialog::Accepted);
    EXPECT_EQ(outer, QDialog::Rejected);
}

TEST(GuiHelpers, ChooseAndTriggerAction) {
    QMainWindow window;
    auto* combo = new QComboBox(&window);
    combo->setObjectName("CBKleur");
    combo->addItems({"rood", "groen", "blauw"});
    window.setCentralWidget(combo);
    int triggered = 0;
    auto* action = new QAction("Openen", &window);
    action->setObjectName("actOpen");
    QObject::connect(action, &QAction::triggered, [&] { ++triggered; });
    gui_test::ShowActive(window);

    gui_test::Choose(FindControl<QComboBox>(window, "CBKleur"), "blauw");
    EXPECT_EQ(combo->currentIndex(), 2);
    gui_test::TriggerAction(window, "actOpen");
    EXPECT_EQ(triggered, 1);
    EXPECT_THROW(gui_test::TriggerAction(window, "actSluiten"), gui_test::MissingControl);
}

} // namespace
