#include "platform/ui/Dialogs.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAbstractButton>
#include <QApplication>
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
    for (const Case& c : cases) {
        MessageRequest request;
        request.buttons = c.buttons;
        request.defaultButton = c.named;
        EXPECT_EQ(DefaultButtonOf(request), c.expected) << "buttons " << c.buttons << " named " << c.named;
    }
}

TEST(Dialogs, ButtonsAndAnswersMapBothWays) {
    for (MsgButton b : {mbOK, mbCancel, mbYes, mbNo, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll})
        EXPECT_EQ(ButtonOf(ResultOf(b)), b);
    EXPECT_EQ(ResultOf(mbNone), ModalResult::None);
}

TEST(ScriptedDialogs, AnswersFromTheQueueAndRecordsTheBox) {
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Lenient}; // the service itself under test
    dialogs.QueueAnswer(ModalResult::No);
    const ModalResult answer =
        MessageDlg("Bevestig", "Wedstrijd verwijderen?", MsgIcon::Question, mbYesNo, mbNo);
    EXPECT_EQ(answer, ModalResult::No);
    ASSERT_EQ(dialogs.MessageCount(), 1);
    const MessageRequest& shown = dialogs.Messages().front();
    EXPECT_EQ(shown.caption, "Bevestig");
    EXPECT_EQ(shown.text, "Wedstrijd verwijderen?");
    EXPECT_EQ(shown.icon, MsgIcon::Question);
    EXPECT_EQ(shown.buttons, mbYesNo);
    EXPECT_EQ(shown.defaultButton, mbNo);
    EXPECT_FALSE(dialogs.Shown().front().defaulted);
    EXPECT_EQ(dialogs.PendingAnswers(), 0);
}

TEST(ScriptedDialogs, UnansweredBoxGetsItsDefaultButton) {
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Lenient}; // the service itself under test
    EXPECT_EQ(MessageDlg("Fout", "a", MsgIcon::Error, mbYesNo, mbNo), ModalResult::No);
    EXPECT_EQ(MessageDlg("Fout", "b", MsgIcon::Error, mbOKCancel), ModalResult::OK);
    EXPECT_EQ(dialogs.DefaultedCount(), 2);
    EXPECT_EQ(dialogs.Texts(), QStringList({"a", "b"}));
}

TEST(ScriptedDialogs, StrictModeFailsOnAnUnexpectedBox) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
            MessageDlg("Fout", "onverwacht", MsgIcon::Error);
        },
        "unexpected message box");
}

TEST(ScriptedDialogs, StrictModeFailsOnAnswersLeftOver) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
            dialogs.QueueAnswer(ModalResult::Yes);
        },
        "never asked for");
}

TEST(ScriptedDialogs, AnswerThatIsNoButtonOfTheBoxFails) {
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
    dialogs.QueueFileName("/tmp/a.zqc");
    dialogs.QueueFileName("");
    dialogs.QueueFileName("/tmp/wedstrijden");
    EXPECT_EQ(Dialogs().GetOpenFileName("Openen", "/tmp", "Wedstrijd (*.zqc)"), "/tmp/a.zqc");
    EXPECT_EQ(Dialogs().GetSaveFileName("Opslaan als", "/tmp", "Export (*.txt)"), "");
    EXPECT_EQ(Dialogs().GetExistingDirectory("Map kiezen", "/tmp"), "/tmp/wedstrijden");
    EXPECT_EQ(Dialogs().GetOpenFileName("Nog een", "", ""), ""); // nothing queued: cancelled
    ASSERT_EQ(dialogs.FileRequests().size(), 4);
    EXPECT_EQ(dialogs.FileRequests()[0].kind, ScriptedDialogs::FileRequest::Kind::Open);
    EXPECT_EQ(dialogs.FileRequests()[0].filter, "Wedstrijd (*.zqc)");
    EXPECT_EQ(dialogs.FileRequests()[1].caption, "Opslaan als");
    EXPECT_EQ(dialogs.FileRequests()[2].kind, ScriptedDialogs::FileRequest::Kind::Directory);

    QColor color(Qt::red);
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
    EXPECT_EQ(font.pointSize(), 12);
    EXPECT_EQ(dialogs.ColorRequests(), 2);
    EXPECT_EQ(dialogs.FontRequests(), 2);
}

TEST(ScriptedDialogs, NestedServicesAreRestoredInOrder) {
    DialogService* before = &Dialogs();
    {
        ScriptedDialogs outer{ScriptedDialogs::Mode::Lenient};
        {
            ScriptedDialogs inner{ScriptedDialogs::Mode::Lenient};
            EXPECT_EQ(&Dialogs(), &inner);
            ShowMessage("binnen");
            EXPECT_EQ(inner.MessageCount(), 1);
        }
        EXPECT_EQ(&Dialogs(), &outer);
        EXPECT_EQ(outer.MessageCount(), 0);
    }
    EXPECT_EQ(&Dialogs(), before);
}

TEST(Dialogs, ShowMessageUsesTheProgramTitleAndInformationIcon) {
    const QString title = ProgramTitle();
    SetProgramTitle("Zequor");
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Lenient}; // the service itself under test
    ShowMessage("Klaar met inlezen");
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
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible())
                continue;
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            for (QAbstractButton* b : box->buttons())
                buttons.append(QString::number(box->standardButton(b)));
            noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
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
