/*
 * Checks the message, file, colour and font dialogs at three levels: the plain button functions, a
 * scripted service that answers from queues, and the real Qt boxes. MessageDlg and ShowMessage end
 * up at the one service that Dialogs() returns, so each test chooses its level by what is
 * installed there. Constructing a ScriptedDialogs installs it and its destruction puts the earlier
 * service back, while SetDialogs(nullptr) brings in the program's own dialogs. A real modal box
 * blocks its caller, so the tests that open one arrange the answer first.
 */
#include "platform/ui/Dialogs.h"
#include "tests/support/GuiHelpers.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/TemporaryHome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>
#include <QTreeView>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(Dialogs, DefaultButtonIsTheNamedOneOrTheFirstShown) {
    struct Case {
        MsgButtons buttons;
        MsgButton named;
        MsgButton expected;
    } cases[] = {
        {mbOK, mbNone, mbOK},
        {mbOKCancel, mbNone, mbOK},
        {mbYesNo, mbNone, mbYes},
        {mbYesNoCancel, mbNone, mbYes},
        {mbYesNo, mbNo, mbNo},
        {mbAbort | mbRetry | mbIgnore, mbNone, mbAbort},
        {mbYesNo, mbCancel, mbYes}, // not a button of the box
        {mbNone, mbNone, mbOK},     // no buttons: a plain OK box
    };
    // A named button wins only if the box has it: with mbYesNo, naming mbNo gives mbNo, but naming
    // mbCancel falls back to the first shown, mbYes.
    for (const Case& c : cases) {
        MessageRequest request;
        request.buttons = c.buttons;
        request.defaultButton = c.named;
        EXPECT_EQ(DefaultButtonOf(request), c.expected) << "buttons " << c.buttons << " named " << c.named;
    }
}

TEST(Dialogs, ButtonsAndAnswersMapBothWays) {
    // The round trip also catches two buttons sharing one result, since ButtonOf could give back
    // only one of them.
    for (MsgButton b : {mbOK, mbCancel, mbYes, mbNo, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll})
        EXPECT_EQ(ButtonOf(ResultOf(b)), b);
    EXPECT_EQ(ResultOf(mbNone), ModalResult::None);
}

TEST(ScriptedDialogs, AnswersFromTheQueueAndRecordsTheBox) {
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Lenient}; // the service itself under test
    // The answer has to be queued before the box is asked for, because the scripted MessageDlg
    // returns at once instead of waiting for a user.
    dialogs.QueueAnswer(ModalResult::No);
    const ModalResult answer =
        MessageDlg("Bevestig", "Wedstrijd verwijderen?", MsgIcon::Question, mbYesNo, mbNo);
    EXPECT_EQ(answer, ModalResult::No);
    // An assertion that ends the test, as front() on an empty list is undefined.
    ASSERT_EQ(dialogs.MessageCount(), 1);
    const MessageRequest& shown = dialogs.Messages().front();
    EXPECT_EQ(shown.caption, "Bevestig");
    EXPECT_EQ(shown.text, "Wedstrijd verwijderen?");
    EXPECT_EQ(shown.icon, MsgIcon::Question);
    EXPECT_EQ(shown.buttons, mbYesNo);
    EXPECT_EQ(shown.defaultButton, mbNo);
    // No is both the queued answer and the default button, so the result alone cannot tell the two
    // apart. This flag shows that the answer came from the queue.
    EXPECT_FALSE(dialogs.Shown().front().defaulted);
    EXPECT_EQ(dialogs.PendingAnswers(), 0);
}

TEST(ScriptedDialogs, UnansweredBoxGetsItsDefaultButton) {
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Lenient}; // the service itself under test
    // With nothing queued, the first box gives its named default, No, and the second, which names
    // none, gives its first button, OK. Both count as defaulted.
    EXPECT_EQ(MessageDlg("Fout", "a", MsgIcon::Error, mbYesNo, mbNo), ModalResult::No);
    EXPECT_EQ(MessageDlg("Fout", "b", MsgIcon::Error, mbOKCancel), ModalResult::OK);
    EXPECT_EQ(dialogs.DefaultedCount(), 2);
    EXPECT_EQ(dialogs.Texts(), QStringList({"a", "b"}));
}

TEST(ScriptedDialogs, StrictModeFailsOnAnUnexpectedBox) {
    // The service lives inside the captured statement, so that its destructor runs there too. The
    // macro wants exactly one failure, so strict mode must report the box once and not again on
    // destruction.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
            MessageDlg("Fout", "onverwacht", MsgIcon::Error);
        },
        "unexpected message box");
}

TEST(ScriptedDialogs, StrictModeFailsOnAnswersLeftOver) {
    // No box is ever asked for here, so the leftover answer can only be noticed when the service
    // is destroyed at the closing brace, still inside the captured statement.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
            dialogs.QueueAnswer(ModalResult::Yes);
        },
        "never asked for");
}

TEST(ScriptedDialogs, AnswerThatIsNoButtonOfTheBoxFails) {
    // Lenient mode forgives a box without an answer, not a wrong answer: Yes for a box that has
    // only OK is still reported.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs{ScriptedDialogs::Mode::Lenient}; // the service itself under test
            dialogs.QueueAnswer(ModalResult::Yes);
            MessageDlg("Informatie", "klaar", MsgIcon::Information, mbOK);
        },
        "is not a button of the box");
}

TEST(ScriptedDialogs, FileFolderColourAndFontDialogs) {
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Lenient}; // the service itself under test
    // Open, save and folder dialogs draw from one queue in the order of the calls, whatever their
    // kind, so the third name goes to the folder dialog.
    dialogs.QueueFileName("/tmp/a.zqc");
    dialogs.QueueFileName("");
    dialogs.QueueFileName("/tmp/wedstrijden");
    EXPECT_EQ(Dialogs().GetOpenFileName("Openen", "/tmp", "Wedstrijd (*.zqc)"), "/tmp/a.zqc");
    EXPECT_EQ(Dialogs().GetSaveFileName("Opslaan als", "/tmp", "Export (*.txt)"), "");
    EXPECT_EQ(Dialogs().GetExistingDirectory("Map kiezen", "/tmp"), "/tmp/wedstrijden");
    EXPECT_EQ(Dialogs().GetOpenFileName("Nog een", "", ""), ""); // nothing queued: cancelled
    // Four requests for three queued names: a dialog that finds the queue empty is recorded as
    // well. The size is asserted before the list is indexed.
    ASSERT_EQ(dialogs.FileRequests().size(), 4);
    EXPECT_EQ(dialogs.FileRequests()[0].kind, ScriptedDialogs::FileRequest::Kind::Open);
    EXPECT_EQ(dialogs.FileRequests()[0].filter, "Wedstrijd (*.zqc)");
    EXPECT_EQ(dialogs.FileRequests()[1].caption, "Opslaan als");
    EXPECT_EQ(dialogs.FileRequests()[2].kind, ScriptedDialogs::FileRequest::Kind::Directory);

    QColor color(Qt::red);
    // The colour is passed in and changed in place. The queued cancel comes out first and must
    // leave it red; only the second call turns it blue.
    dialogs.QueueColorCancel();
    dialogs.QueueColor(Qt::blue);
    EXPECT_FALSE(Dialogs().GetColor(color));
    EXPECT_EQ(color, QColor(Qt::red));
    EXPECT_TRUE(Dialogs().GetColor(color));
    EXPECT_EQ(color, QColor(Qt::blue));

    QFont font("Liberation Sans", 10);
    dialogs.QueueFont(QFont("Liberation Serif", 12));
    EXPECT_TRUE(Dialogs().GetFont(font));
    EXPECT_EQ(font.family(), "Liberation Serif");
    EXPECT_FALSE(Dialogs().GetFont(font)); // nothing queued: cancelled
    // Still the 12 points of the font chosen before, so the cancelled call left its argument
    // alone.
    EXPECT_EQ(font.pointSize(), 12);
    // Cancelled requests are counted too: one of the two here, and one of the two for fonts.
    EXPECT_EQ(dialogs.ColorRequests(), 2);
    EXPECT_EQ(dialogs.FontRequests(), 2);
}

TEST(ScriptedDialogs, NestedServicesAreRestoredInOrder) {
    // Taken before any scripted service exists, to compare with what is left after both are gone.
    DialogService* before = &Dialogs();
    {
        ScriptedDialogs outer{ScriptedDialogs::Mode::Lenient};
        {
            ScriptedDialogs inner{ScriptedDialogs::Mode::Lenient};
            EXPECT_EQ(&Dialogs(), &inner);
            ShowMessage("binnen");
            EXPECT_EQ(inner.MessageCount(), 1);
        }
        // The inner service must restore the one it replaced, not the program's default. Scopes
        // end in reverse order of construction, which keeps this chain right.
        EXPECT_EQ(&Dialogs(), &outer);
        // A message goes to the service on top only; the outer one does not see what the inner one
        // answered.
        EXPECT_EQ(outer.MessageCount(), 0);
    }
    EXPECT_EQ(&Dialogs(), before);
}

TEST(Dialogs, ShowMessageUsesTheProgramTitleAndInformationIcon) {
    // The program title is global state, so it is kept here to be put back.
    const QString title = ProgramTitle();
    SetProgramTitle("Zequor");
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Lenient}; // the service itself under test
    ShowMessage("Klaar met inlezen");
    // Put back before the first assertion: a failing ASSERT_EQ leaves the test at once, and later
    // tests would then run under the changed title.
    SetProgramTitle(title);
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].caption, "Zequor");
    EXPECT_EQ(dialogs.Messages()[0].icon, MsgIcon::Information);
    EXPECT_EQ(dialogs.Messages()[0].buttons, mbOK);
}

// The real service: the box is found once it is up and a button is clicked.
TEST(Dialogs, RealMessageBoxShowsCaptionTextIconButtonsAndDefault) {
    DialogService* scripted = SetDialogs(nullptr);
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool noIsDefault = false;
    // Must be armed before MessageDlg, which does not return until a button is clicked. The timer
    // fires in the event loop that the modal box itself runs, when the box is already visible.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible())
                continue;
            // Everything is copied out before the click, since the box is not available any more
            // once MessageDlg has returned.
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            for (QAbstractButton* b : box->buttons())
                buttons.append(QString::number(box->standardButton(b)));
            noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
            // Cancel is neither the first button nor the default, so getting it as the answer
            // proves that the click counted.
            box->button(QMessageBox::Cancel)->click();
        }
    });
    const ModalResult answer =
        MessageDlg("Waarschuwing", "Opslaan?", MsgIcon::Warning, mbYesNoCancel, mbNo);
    SetDialogs(scripted);
    EXPECT_EQ(answer, ModalResult::Cancel);
    EXPECT_EQ(caption, "Waarschuwing");
    EXPECT_EQ(text, "Opslaan?");
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(buttons.size(), 3);
    EXPECT_TRUE(noIsDefault);
}

// Qt's own file dialogs: without a folder of the caller they open in the
// folder last chosen in one, else in the documents folder, never in the
// folder the program was started from; their date column is Dutch and wide
// enough for its dates.
TEST(QtFileDialogs, StartInTheLastFolderUsedElseDocumentsWithDutchDates) {
    const TempDir home;
    // Has to be in place before the documents folder is asked for, because Qt derives that path
    // from the home folder.
    const TemporaryHome inHome(home.Path());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // canonicalPath() gives an empty string for a folder that does not exist, so the documents
    // folder is made before paths are compared.
    ASSERT_TRUE(QDir().mkpath(documents));
    // The start folder, the folder of the chosen file and the documents folder all differ, so the
    // folder a dialog opens in tells which rule was applied.
    const TempDir started, chosen;
    const CurrentFolder cwd(started.Path());
    QFile file(chosen.File("schutters.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Qt can set a file time only while the file is open, hence before close().
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 14), QTime(9, 30)), QFileDevice::FileModificationTime));
    file.close();
    DialogService* scripted = SetDialogs(nullptr);   // the program's own dialogs
    QStringList opened;
    QString dateShown;
    int dateWidth = 0, dateNeeded = 0;
    // Arms the answer for the next file dialog and must be called before each one. The path is
    // captured by value, as the script runs after this call has returned.
    auto answer = [&](const QString& pick) {
        gui_test::WhenModal<QFileDialog>([&, pick](QFileDialog& d) {
            // Noted before anything is typed, so this is the folder the dialog chose by itself.
            // The canonical form lets a path through a symbolic link compare equal.
            opened << QDir(d.directory()).canonicalPath();
            if (pick.isEmpty()) {
                d.reject();
                return;
            }
            auto* list = d.findChild<QTreeView*>("treeView");
            auto* name = d.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_TRUE(list && name);
            // the user goes to the folder of the file, so that it shows in the list
            gui_test::TypeText(*name, QFileInfo(pick).absolutePath());
            // Enter on the path of a folder goes into that folder and keeps the dialog open; a
            // file name is needed to close it.
            QTest::keyClick(name, Qt::Key_Return);
            QAbstractItemModel* model = list->model();
            // Looks the row up anew at each call, as the model changes while it fills. It matches
            // the name in column 0 and returns the date in column 3, or an invalid index as long
            // as the file is not listed.
            auto row = [&]() -> QModelIndex {   // the folder is read in the background
                const QModelIndex folder = list->rootIndex();
                for (int r = 0; r < model->rowCount(folder); ++r)
                    if (model->index(r, 0, folder).data().toString() == QFileInfo(pick).fileName())
                        return model->index(r, 3, folder);
                return {};
            };
            (void)QTest::qWaitFor([&] { return row().isValid(); });
            // If the file never appeared, the invalid index gives an empty text, so the date check
            // at the end fails.
            dateShown = row().data().toString();
            dateWidth = list->header()->sectionSize(3);
            dateNeeded = list->fontMetrics().horizontalAdvance(dateShown);
            gui_test::TypeText(*name, QFileInfo(pick).fileName());
            QTest::keyClick(name, Qt::Key_Return);
            // a dialog that refused the file must not stay up with no one to close it
            if (d.isVisible()) {
                ADD_FAILURE() << "the file dialog did not take " << pick.toStdString();
                d.reject();
            }
        });
    };
    answer(QString());
    EXPECT_EQ(Dialogs().GetOpenFileName("CSV bestand", QString(), "CSV bestanden (*.csv)"), QString());
    answer(chosen.File("schutters.csv"));
    EXPECT_EQ(Dialogs().GetOpenFileName("CSV bestand", QString(), "CSV bestanden (*.csv)"), chosen.File("schutters.csv"));
    answer(QString());
    // The result is ignored, because this dialog is only opened to see that saving starts in the
    // folder from which a file was last opened.
    Dialogs().GetSaveFileName("Opslaan", QString(), QString());
    // Restored ahead of the assertion on the size, which could leave the test early.
    SetDialogs(scripted);
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[0], QDir(documents).canonicalPath()) << "not " << started.Path().toStdString();
    EXPECT_EQ(opened[2], QDir(chosen.Path()).canonicalPath());
    // The day is above twelve, so day and month cannot change places unnoticed.
    EXPECT_EQ(dateShown, "14-12-2026 09:30");
    EXPECT_GE(dateWidth, dateNeeded);
}
