#pragma once
// The error classes of our platform layer. Every error carries the message
// text that is shown to the user as it stands.

#include <QByteArray>
#include <QString>
#include <exception>

class Exception : public std::exception {
public:
    explicit Exception(const QString& message) : fMessage(message), fUtf8(message.toUtf8()) {}
    const QString& Message() const { return fMessage; }
    const char* what() const noexcept override { return fUtf8.constData(); }

private:
    QString fMessage;
    QByteArray fUtf8;
};

// A text that is not a number or a date ("'abc' is not a valid floating point value").
class EConvertError : public Exception { using Exception::Exception; };
// Reading a stream failed ("Stream read error", "Invalid property value").
class EReadError : public Exception { using Exception::Exception; };
// Writing a stream failed.
class EWriteError : public Exception { using Exception::Exception; };
// A file could not be opened ("Cannot open file ...").
class EFOpenError : public Exception { using Exception::Exception; };
// A file could not be created.
class EFCreateError : public Exception { using Exception::Exception; };
// A value outside its allowed range or a list index out of bounds.
class ERangeError : public Exception { using Exception::Exception; };
// An error raised by the database layer.
class EDatabaseError : public Exception { using Exception::Exception; };

// The text of an error as the user is to read it: our own error's message,
// another error's what().
inline QString ErrorText(const std::exception& error) {
    if (auto* own = dynamic_cast<const Exception*>(&error)) return own->Message();
    return QString::fromUtf8(error.what());
}

// The same for the error being handled (call inside a catch block); empty for
// one that is no std::exception.
inline QString CurrentErrorText() {
    try {
        throw;
    } catch (const std::exception& error) {
        return ErrorText(error);
    } catch (...) {
        return QString();
    }
}
