#include "capture/unit_CaptureCommands.h"

#include "capture/unit_PrintScoreForms.h"
#include "capture/unit_PrintScoreForms3H.h"
#include "capture/unit_PrintVasteBaan.h"
#include "capture/unit_QXShootingShotPlacing.h"
#include "capture/unitform_QXShootingShotConfigure.h"
#include "capture/unitform_Score3Disciplines.h"
#include "capture/unitform_SiusAscorImport.h"
#include "capture/unitform_ScoreEdit.h"
#include "capture/unitform_ScoreVBList.h"
#include "cardreader/unit_TargetReader.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/store/unit_Naw.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/CommandRegistry.h"
#include "platform/ui/Dialogs.h"

#include <QAction>

#include <memory>

namespace {

const QString kBar = QStringLiteral("MainMenu1");
const QString kToolbar = QStringLiteral("Taakbalk");

void ShowReaderButtons(TCommandFrame& frame) {
    const bool on = TWedstrijd::Current() && ProgramTargetReader().TargetReaderOn();
    if (QAction* a = frame.Commands().Action(QStringLiteral("SBTelComputerOn"))) a->setVisible(!on);
    if (QAction* a = frame.Commands().Action(QStringLiteral("SBTelComputerOff"))) a->setVisible(on);
}

// What a reader that could not be connected was told for: the settings of
// that try. Score entry tells it once for the same settings, so a day
// entered by hand is not interrupted before every card.
struct TReaderFailureTold {
    QString settings;
};

QString ReaderSettingsKey(const TTargetReaderSettings& reader) {
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(reader.TargetReader())
        .arg(reader.ComportDevice())
        .arg(reader.PrinterOn())
        .arg(reader.Card())
        .arg(reader.ComParams().BaudRate());
}

// Switches the match's reader on; when it stays off the user is told why,
// unless `quietWhenTold` and that was told for these settings already.
void ReaderOn(TCommandFrame& frame, TReaderFailureTold& told, bool quietWhenTold) {
    TWedstrijd* match = TWedstrijd::Current();
    if (!match) return;
    // the machine works with the match's settings
    TTargetReader& reader = ProgramTargetReader();
    reader.Assign(match->TargetReader());
    reader.Connect();
    ShowReaderButtons(frame);
    if (reader.TargetReaderOn()) return;
    const QString settings = ReaderSettingsKey(match->TargetReader());
    if (quietWhenTold && told.settings == settings) return;
    told.settings = settings;
    // the button would otherwise just stay as it was, and the user not know why
    QString text;
    if (reader.TargetReader() == trdGeen) {
        text = QStringLiteral("Voor deze wedstrijd is geen kaartlezer ingesteld (Programma - Kaartlezer...).");
    } else {
        text = QStringLiteral("De kaartlezer kon niet worden aangesloten; er wordt met de hand geteld.");
        const QString why = reader.ComPortDriver().LastError();
        if (!why.isEmpty()) text += QStringLiteral("\n\n") + why;
    }
    MessageDlg(QStringLiteral("Kaartlezer"), text, MsgIcon::Warning);
}

void ReaderOff(TCommandFrame& frame) {
    if (TWedstrijd::Current()) ProgramTargetReader().Disconnect();
    ShowReaderButtons(frame);
}

void ReaderSettings() {
    TWedstrijd* match = TWedstrijd::Current();
    if (!match) {
        MessageDlg(QStringLiteral("Waarshuwing"), QStringLiteral("Er is momenteel geen wedstrijd geopend"),
                   MsgIcon::Warning);
        return;
    }
    if (match->TargetReader().EditSettings())
        match->TargetReader().SaveToRegistry(QString::fromLatin1(TargetReaderProgramName));
}

// Score entry switches on the match's card reader when it has one.
void SwitchReaderOnForScoreEntry(TCommandFrame& frame, TReaderFailureTold& told) {
    TWedstrijd* match = TWedstrijd::Current();
    if (match && match->TargetReader().TargetReader() != 0 && !ProgramTargetReader().TargetReaderOn())
        ReaderOn(frame, told, true);
}

// The score entry of one shooter (the card of its discipline, or the three
// component cards of a combined one); true when closed with OK.
bool OpenScoreEntry(const QString& licence, const QString& discipline, bool oneShot) {
    TWedstrijd* match = TWedstrijd::Current();
    const TKlassenList* d = match ? match->Klassen().DisciplineByCode(discipline) : nullptr;
    if (d && d->DrieHoudingen()) return ShowScoreDisciplines(TNaw::FromKeyForm(licence), discipline, oneShot);
    return ShowPersScoreEdit(TNaw::FromKeyForm(licence), discipline, oneShot);
}

void ScoreEntryFailed() {
    const QString why = CurrentErrorText();
    QString text = QStringLiteral("Fout tijdens aanmaken score-bewerk scherm");
    if (!why.isEmpty()) text += QStringLiteral("\n") + why;
    MessageDlg(QStringLiteral("Fout"), text, MsgIcon::Error);
}

// The match commands wait while a score card is open and come back after it, on every path.
class TMatchCommandsPause {
public:
    explicit TMatchCommandsPause(TCommandFrame& frame) : fFrame(frame) { frame.PauseOpenCommands(); }
    ~TMatchCommandsPause() { fFrame.ResumeOpenCommands(); }
    TMatchCommandsPause(const TMatchCommandsPause&) = delete;
    TMatchCommandsPause& operator=(const TMatchCommandsPause&) = delete;

private:
    TCommandFrame& fFrame;
};

// One card between the save and the restore of the grid position; true when
// it was stored, false when cancelled or when it could not open (then said).
bool OneCard(TCommandFrame& frame, bool oneShot, bool* failed) {
    frame.SavePosition();
    bool stored = false;
    try {
        const QString licence = frame.RowValue(QStringLiteral("LicNr"));
        stored = !licence.isEmpty() && OpenScoreEntry(licence, frame.RowValue(QStringLiteral("Discipline")), oneShot);
    } catch (...) {
        *failed = true;
        try {
            ScoreEntryFailed();
        } catch (...) {
            frame.RestorePosition();
            throw;
        }
    }
    frame.RestorePosition();
    return stored;
}

void ScoreEdit(TCommandFrame& frame, TReaderFailureTold& told) {
    const TMatchCommandsPause pause(frame);
    SwitchReaderOnForScoreEntry(frame, told);
    bool failed = false;
    OneCard(frame, false, &failed);
}

// The edit-and-next loop over the visible shooters, round the list until a card is cancelled.
void ScoreEntryLoop(TCommandFrame& frame, TReaderFailureTold& told, bool oneShot) {
    const TMatchCommandsPause pause(frame);
    SwitchReaderOnForScoreEntry(frame, told);
    for (;;) {
        bool failed = false;
        if (!OneCard(frame, oneShot, &failed) || failed) return;
        frame.NextRowAround();
    }
}

// Whether the discipline of the current row is a combined (three-position) one.
bool CombinedDiscipline(const QString& discipline) {
    TWedstrijd* match = TWedstrijd::Current();
    const TKlassenList* d = match ? match->Klassen().DisciplineByCode(discipline) : nullptr;
    return d && d->DrieHoudingen();
}

// The personal score form of the current shooter, with or without the shot
// pictures; a combined discipline has a form of its own.
void PrintPersonalForm(TCommandFrame& frame, bool normal) {
    if (!TWedstrijd::Current()) return;
    const QString licence = TNaw::FromKeyForm(frame.RowValue(QStringLiteral("LicNr")));
    const QString discipline = frame.RowValue(QStringLiteral("Discipline"));
    if (CombinedDiscipline(discipline)) {
        TPrintPersoonlijk3H form;
        form.SetNormal(normal);
        form.Print(licence, discipline);
        return;
    }
    TPrintPersoonlijk form;
    form.SetNormal(normal);
    form.Print(licence, discipline);
}

// The extra fixed-lane cards of the current shooter.
void FixedLaneCards(TCommandFrame& frame) {
    ShowVBList(TNaw::FromKeyForm(frame.RowValue(QStringLiteral("LicNr"))), frame.RowValue(QStringLiteral("Discipline")));
}

// A form with nothing to print says so; choosing it must not look like nothing happened.
void TellNothingToPrint(const QString& what) {
    MessageDlg(QStringLiteral("Informatie"), what + QStringLiteral("; er is niets af te drukken."),
               MsgIcon::Information);
}

void PrintFixedLaneForm(TCommandFrame& frame) {
    TPrintVasteBaan form;
    if (!form.Print(TNaw::FromKeyForm(frame.RowValue(QStringLiteral("LicNr"))),
                    frame.RowValue(QStringLiteral("Discipline"))) &&
        form.NothingToPrint())
        TellNothingToPrint(QStringLiteral("Deze schutter heeft geen vaste-baan kaarten"));
}

void PrintTeamForm(TCommandFrame& frame) {
    const QString licence = TNaw::FromKeyForm(frame.RowValue(QStringLiteral("LicNr")));
    const QString discipline = frame.RowValue(QStringLiteral("Discipline"));
    auto noTeam = [&] { TellNothingToPrint(TScoreFormPrinter::NoTeamFormReason(*Schutter, licence, discipline)); };
    if (CombinedDiscipline(discipline)) {
        TPrintKorps3H form;
        if (!form.Print(licence, discipline) && form.NothingToPrint()) noTeam();
        return;
    }
    TPrintKorps form;
    if (!form.Print(licence, discipline) && form.NothingToPrint()) noTeam();
}

} // namespace

void RegisterCaptureCommands(TCommandRegistry& r, TCommandFrame& frame) {
    using U = TCommandUse;
    TCommandFrame* f = &frame;
    // for as long as the program runs
    const auto told = std::make_shared<TReaderFailureTold>();

    // the electronic series transfer; its item "Sius Ascor..." sits in the import menu
    r.AddCommand({QStringLiteral("ImportSeriesTransfer"), U::AroundPosition, [f] { ShowSiusAscorImport(f->Window()); }});

    // the card reader and the targets
    r.AddCommand({QStringLiteral("ReaderSettings"), U::Always, &ReaderSettings});
    r.AddItem(QStringLiteral("ReaderSettings"),
              {kBar + QStringLiteral("/mnuProgram"), 10, QStringLiteral("mnuReaderSettings"),
               QStringLiteral("Kaartlezer...")});
    r.AddCommand({QStringLiteral("TargetSettings"), U::Always, [] {
                      // a placing of its own: what is edited lasts through "Opslaan &Als .."
                      TShotPlacing placing;
                      ConfigureTarget(placing);
                  }});
    r.AddItem(QStringLiteral("TargetSettings"),
              {kBar + QStringLiteral("/mnuSpecial"), 10, QStringLiteral("mnuTargets"), QStringLiteral("&Kaarten")});
    r.AddCommand({QStringLiteral("ReaderOn"), U::Always, [f, told] { ReaderOn(*f, *told, false); }});
    r.AddCommand({QStringLiteral("ReaderOff"), U::Always, [f] { ReaderOff(*f); }});
    r.AddItem(QStringLiteral("ReaderOn"),
              ToolButton(kToolbar, 130, QStringLiteral("SBTelComputerOn"),
                         QStringLiteral("Maak verbinding met kaartlezer , Tellen met kaartlezer of hand"),
                         CommandTextIcon(QStringLiteral("Aan"), QColor(40, 140, 60))));
    TCommandItem off = ToolButton(kToolbar, 140, QStringLiteral("SBTelComputerOff"),
                                  QStringLiteral("Verbreek verbinding met kaartlezer , tellen met de hand"),
                                  CommandTextIcon(QStringLiteral("Uit"), QColor(180, 40, 40)));
    off.Hidden = true;   // until the reader is on
    r.AddItem(QStringLiteral("ReaderOff"), off);

    // score entry: F5, the toolbar button with its pop-up, the loops
    r.AddCommand({QStringLiteral("ScoreEdit"), U::WhileOpen, [f, told] { ScoreEdit(*f, *told); }});
    r.AddCommand({QStringLiteral("ScoreEditNext"), U::WhileOpen, [f, told] { ScoreEntryLoop(*f, *told, false); }});
    r.AddCommand({QStringLiteral("ScoreEditNextOne"), U::WhileOpen, [f, told] { ScoreEntryLoop(*f, *told, true); }});
    r.AddCommand({QStringLiteral("ExtraFixedLane"), U::OnCurrentRow, [f] { FixedLaneCards(*f); }});
    r.AddMenu({QString(), 0, QStringLiteral("pmScoreEdit"), QString()});
    const struct {
        int position;
        const char* command;
        const char* name;
        const char* caption;
    } popup[] = {{10, "ScoreEdit", "pmScoreEditPersonal", "Score verwerken [F5]"},
                 {20, "ScoreEditNext", "pmScoreEditNext", "Schoten verwerken en volgende"},
                 {30, "ScoreEditNextOne", "pmScoreEditNextOne", "1 Schot verwerken en volgende"}};
    for (const auto& p : popup)
        r.AddItem(QString::fromLatin1(p.command), MenuItem(QStringLiteral("pmScoreEdit"), p.position,
                                                           QString::fromLatin1(p.name), QString::fromUtf8(p.caption),
                                                           true));
    TCommandItem score = ToolButton(kToolbar, 100, QStringLiteral("SBScoreEditPersonal"),
                                    QStringLiteral("score verwerken [F5]"),
                                    CommandTextIcon(QStringLiteral("F5"), QColor(200, 120, 20)));
    score.Popup = QStringLiteral("pmScoreEdit");
    r.AddItem(QStringLiteral("ScoreEdit"), score);
    r.AddItem(QStringLiteral("ExtraFixedLane"),
              ToolButton(kToolbar, 110, QStringLiteral("SBScoreEditVB"),
                         QStringLiteral("extra vaste baan score verwerken [F6]"),
                         CommandTextIcon(QStringLiteral("F6"), QColor(200, 120, 20))));
    r.AddItem(QStringLiteral("ScoreEdit"), MenuItem(QString(), 70, QStringLiteral("ShooterScoreEdit"),
                                                    QStringLiteral("Score"), false, QKeySequence(Qt::Key_F5)));
    r.AddItem(QStringLiteral("ExtraFixedLane"), MenuItem(QString(), 80, QStringLiteral("ShooterVBExtraEdit"),
                                                         QStringLiteral("VBExtra"), false, QKeySequence(Qt::Key_F6)));

    // the score forms of the current shooter: the print menu and the grid's pop-up
    r.AddCommand({QStringLiteral("PrintPersonal"), U::OnCurrentRow, [f] { PrintPersonalForm(*f, false); }});
    r.AddCommand({QStringLiteral("PrintPersonalNormal"), U::OnCurrentRow, [f] { PrintPersonalForm(*f, true); }});
    r.AddCommand({QStringLiteral("PrintTeam"), U::OnCurrentRow, [f] { PrintTeamForm(*f); }});
    r.AddCommand({QStringLiteral("PrintFixedLane"), U::OnCurrentRow, [f] { PrintFixedLaneForm(*f); }});
    const QString shooter = kBar + QStringLiteral("/mnuPrint/mnuPrintShooter");
    const QString pmPrint = QStringLiteral("PopUpDataGrid/pmPrint");
    const struct {
        const char* command;
        const QString& place;
        int position;
        const char* name;
        const char* caption;
        bool followsMatch;
    } forms[] = {
        {"PrintPersonal", shooter, 40, "mnuPrintPersonal", "Persoonlijke resultaten", true},
        {"PrintFixedLane", shooter, 50, "mnuPrintFixedLane", "Vaste Baan resultaten", true},
        {"PrintTeam", shooter, 60, "mnuPrintTeam", "Korps resultaten", true},
        {"PrintPersonal", pmPrint, 40, "pmPrintPersonal", "Persoonlijke resultaten (schotbeeld)", false},
        {"PrintPersonalNormal", pmPrint, 50, "pmPrintPersonalNormal", "Persoonlijke resultaten (normaal)", false},
        {"PrintFixedLane", pmPrint, 60, "pmPrintFixedLane", "Vaste Baan resultaten", false},
        {"PrintTeam", pmPrint, 70, "pmPrintTeam", "Korps resultaten", false},
    };
    for (const auto& p : forms)
        r.AddItem(QString::fromLatin1(p.command), MenuItem(p.place, p.position, QString::fromLatin1(p.name),
                                                           QString::fromUtf8(p.caption), p.followsMatch));
}
