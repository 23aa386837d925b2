#include "platform/ui/Application.h"

#include "platform/ui/Dialogs.h"
#include "platform/interact/EventLoop.h"
#include "platform/rtl/Exceptions.h"
#include "platform/settings/Registry.h"
#include "platform/rtl/FormatSettings.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // From the first event on, so an Escape pressed before the first long
    // walk asks is already known.
    InstallEscapeProbe();
    InstallWidgetDialogs();
    // a damaged or unreadable registry file is reported in a box
    RegistryStore::SetNotifier(
        [](const QString& message) { MessageDlg(QStringLiteral("Instellingen"), message, MsgIcon::Warning, mbOK); });
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleCurrentException();
    }
    return false;
}

QString ApplicationTitle() { return ProgramTitle(); }

void SetApplicationTitle(const QString& title) { SetProgramTitle(title); }

QTranslator* InstallDutch() {
    rtl::UseDutchDateFormats();
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Dutch, QLocale::Netherlands), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // without the translation Qt's own texts stay English; the program works all the same
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

namespace {

void ShowError(QString message) {
    // The old handler closed a sentence that did not end in punctuation.
    if (!message.isEmpty() && message.back().isLetterOrNumber())
        message += '.';
    MessageDlg(ApplicationTitle(), message, MsgIcon::Error, mbOK);
}

} // namespace

void HandleException(const std::exception& error) { ShowError(ErrorText(error)); }

void HandleCurrentException() {
    try {
        throw;
    } catch (const std::exception& error) {
        HandleException(error);
    } catch (...) {
        ShowError(QStringLiteral("Onbekende fout"));
    }
}

bool RunGuarded(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (...) {
        HandleCurrentException();
        return false;
    }
}
