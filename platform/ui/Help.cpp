/*
 * Opens the program's help file at a topic when F1 is pressed or ShowProgramHelp is called.
 * InstallProgramHelp keeps the file name and puts one event filter on the application; the filter
 * derives a keyword from the widget that has the key and passes it to ShowProgramHelp. That finds
 * the file beside the program and gives it to the replacement viewer if one is set, otherwise to
 * xchm, and failing that to the desktop. File name, viewer and filter are shared by the whole
 * program.
 */
#include "platform/ui/Help.h"

#include "platform/interact/Dialogs.h"
#include "platform/rtl/ProgramFolder.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

namespace {

const char* const kHelpKeywordProperty = "helpKeyword";

THelpViewer& ViewerOverride() {
    static THelpViewer viewer;
    return viewer;
}

QString& HelpFileName() {
    static QString name;
    return name;
}

// Without xchm the command is empty and the desktop opens the file, as it does when xchm fails to
// start. The desktop gets no keyword, so the topic is lost there.
bool RealViewer(const QString& file, const QString& keyword) {
    const QString xchm = QStandardPaths::findExecutable(QStringLiteral("xchm"));
    const QStringList command = ChmViewerCommand(xchm, file, keyword);
    if (!command.isEmpty() && QProcess::startDetached(command.first(), command.mid(1))) return true;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

// F1 in any window: caught before the focused control sees the key, so also
// in a modal dialog, where the main window's shortcuts are blocked.
class THelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The application's filter also sees key events sent to window objects that are no
        // widgets; those must pass, as the cast below needs a widget.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is ignored, but Shift+F1 and other combinations go on to the focused
        // control.
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        // the widget that has the key is the focused control of the window in front
        ShowProgramHelp(HelpKeywordAt(static_cast<QWidget*>(watched)));
        return true;
    }
};

// The application owns the filter. The QPointer turns null when it is destroyed, so a later
// install can make a new one.
QPointer<THelpKeyFilter>& Filter() {
    static QPointer<THelpKeyFilter> filter;
    return filter;
}

} // namespace

void SetHelpKeyword(QWidget* widget, const QString& keyword) { widget->setProperty(kHelpKeywordProperty, keyword); }

QString HelpKeyword(const QWidget* widget) {
    return widget ? widget->property(kHelpKeywordProperty).toString() : QString();
}

QString ChooseHelpKeyword(bool hasFocusedControl, const QString& controlKeyword, const QString& windowKeyword) {
    if (!hasFocusedControl) return QString();
    return controlKeyword.trimmed().isEmpty() ? windowKeyword : controlKeyword;
}

QString HelpKeywordAt(const QWidget* control) {
    if (!control) return QString();
    const QWidget* window = control->window();
    // A window that has the keyboard itself counts as no focused control, so its own keyword is
    // not used then.
    return ChooseHelpKeyword(control != window, HelpKeyword(control), HelpKeyword(window));
}

QString CurrentHelpKeyword() { return HelpKeywordAt(QApplication::focusWidget()); }

void InstallProgramHelp(const QString& helpFileName) {
    HelpFileName() = helpFileName;
    // A second call changes only the file name, so one F1 never opens help twice. Before the
    // application object exists only the name is kept, and no filter is installed.
    if (!Filter() && qApp) {
        Filter() = new THelpKeyFilter(qApp);
        qApp->installEventFilter(Filter());
    }
}

QString ProgramHelpFile() { return HelpFileName(); }

void SetHelpViewerForTests(THelpViewer viewer) { ViewerOverride() = std::move(viewer); }

QStringList ChmViewerCommand(const QString& viewer, const QString& file, const QString& keyword) {
    if (viewer.isEmpty()) return {};
    // Trimming happens here because keywords arrive as they were set: " Naw " with "zequorix.chm"
    // gives "zequorix.chm:/Naw.htm".
    const QString topic = keyword.trimmed();
    if (topic.isEmpty()) return {viewer, file};
    return {viewer, file + QStringLiteral(":/") + topic + QStringLiteral(".htm")};
}

void ShowProgramHelp(const QString& keyword) {
    const QString file = HelpFileName().isEmpty() ? QString() : rtl::BesideProgramFile(HelpFileName());
    // When no file name was installed, this gives the not-found message too, with an empty name.
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        MessageDlg(QStringLiteral("Help"),
                   QStringLiteral("Het helpbestand \"%1\" is niet gevonden.").arg(QDir::toNativeSeparators(file)),
                   MsgIcon::Information);
        return;
    }
    const THelpViewer& viewer = ViewerOverride();
    const bool shown = viewer ? viewer(file, keyword) : RealViewer(file, keyword);
    if (!shown)
        MessageDlg(QStringLiteral("Help"),
                   QStringLiteral("Er is geen programma gevonden dat het helpbestand \"%1\" kan tonen.")
                       .arg(QDir::toNativeSeparators(file)),
                   MsgIcon::Information);
}
