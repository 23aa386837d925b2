#pragma once
// The windows that the data core opens (the year results, the card-reader
// settings) live above it, with the widgets. The core calls a hook; every
// program fills the hooks once at start-up with its InstallWindows() (see
// gui/core/unit_CoreWindows.h). A hook the program did not fill is a clear
// error with the window's caption, never a silent "no".

#include "platform/rtl/Exceptions.h"

#include <QString>
#include <functional>
#include <utility>

class EWindowMissing : public Exception {
public:
    using Exception::Exception;
};

template <class Signature>
class TWindowHook;

template <class R, class... Args>
class TWindowHook<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    explicit TWindowHook(QString caption) : fCaption(std::move(caption)) {}

    void Install(Function window) { fWindow = std::move(window); }
    bool Installed() const { return bool(fWindow); }
    QString Caption() const { return fCaption; }

    // Raises EWindowMissing when the program has no such window.
    void CheckInstalled() const {
        if (!fWindow)
            throw EWindowMissing(
                QStringLiteral("Het venster \"%1\" is in dit programma niet beschikbaar.").arg(fCaption));
    }
    // Opens the window (CheckInstalled first).
    R operator()(Args... args) const {
        CheckInstalled();
        return fWindow(std::forward<Args>(args)...);
    }

private:
    QString fCaption;
    Function fWindow;
};
