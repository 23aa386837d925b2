/*
 * Prepares a match file and settings on disk, then lets a test open the finals window on them and
 * work it through its controls. Open has to come before Shot, Equal and Label, which look up
 * controls by object name in the window it made. Keys types into whatever has the focus, and
 * Control reads back what was stored in FinalControl.
 */
#pragma once
// The finals window on a match scored by the scoring engine (LG/A with six
// shooters), recorded as the finals program's match, with the final LG/A
// configured in the program's settings file.

#include "core/finals/unit_FinaleModel.h"
#include "core/model/unit_Wedstrijd.h"
#include "finals/unit_FinaleMain.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/settings/IniFiles.h"
#include "tests/support/GuiHelpers.h"
#include "tests/support/core/ResultsMatch.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

class FinaleWindowTest : public results_match::ResultsMatchTest {
protected:
    void SetUp() override {
        ResultsMatchTest::SetUp();
        // Set after the base SetUp, so that scores are typed and shown with a comma whatever the
        // machine's own settings are.
        rtl::Formats().DecimalSeparator = QLatin1Char(',');
        matchFile = dir.File("match/Config/default.zqc");
        QDir().mkpath(dir.File("match/Config"));
        ASSERT_TRUE(match->SaveToFile(matchFile));
        TWedstrijd::WriteDefaultMatchFile(matchFile, QStringLiteral("Finale"));
        WriteConfig("LG", "A", true);
        // The configuration is shared by the whole process, so values loaded by an earlier test
        // are cleared here.
        TFinaleConfig::Global() = TFinaleConfig();
    }
    void TearDown() override {
        // The window goes first, while the match and database under it still exist.
        form.reset();
        ResultsMatchTest::TearDown();
    }
    static void WriteConfig(const QString& discipline, const QString& klasse, bool autoSave) {
        TIniFile ini(rtl::ProgramIniFile());
        ini.WriteString("Config", "Title", "Finale LG A");
        ini.WriteString("Config", "Discipline", discipline);
        ini.WriteString("Config", "Klasse", klasse);
        ini.WriteBool("Config", "AutoSave", autoSave);
    }
    TfrmFinaleMain& Open(const QStringList& args = {"finale"}) {
        // On a second call the new window is built before the old one is destroyed.
        form = std::make_unique<TfrmFinaleMain>(args);
        gui_test::ShowActive(*form);
        return *form;
    }
    QLineEdit& Shot(int shot, int lane) {
        return gui_test::FindControl<QLineEdit>(*form, QStringLiteral("edShot%1Shooter%2").arg(shot).arg(lane));
    }
    QLineEdit& Equal(int n, int lane) {
        return gui_test::FindControl<QLineEdit>(*form, QStringLiteral("edEqual%1Shooter%2").arg(n).arg(lane));
    }
    QString Label(const QString& name) { return gui_test::FindControl<QLabel>(*form, name).text(); }
    // Keys into the field that has the focus.
    static void Keys(const QString& keys) {
        for (QChar c : keys) {
            // Looked up again for each key, because a key such as Return can move the focus.
            QWidget* w = QApplication::focusWidget();
            ASSERT_NE(w, nullptr);
            if (c == QLatin1Char('\r')) QTest::keyClick(w, Qt::Key_Return);
            else if (c == QLatin1Char('\b')) QTest::keyClick(w, Qt::Key_Backspace);
            else QTest::keyClick(w, c.toLatin1());
        }
    }
    static QString FocusName() {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }
    QString Control(const QString& section, const QString& key) {
        return Value("SELECT Value FROM FinalControl WHERE Section = :s AND Key = :k", {{"s", section}, {"k", key}})
            .toString();
    }

    QString matchFile;
    std::unique_ptr<TfrmFinaleMain> form;
};
