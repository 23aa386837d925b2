#pragma once
// A text log that only grows: every line is appended to the file, which is
// open for as long as the logger lives. Lines are Windows-1252 with CR LF,
// as every text file of the system.

#include <QFile>
#include <QString>

class TQXLogger {
public:
    // An empty name logs beside the program, in its name with ".log". An
    // existing file is appended to, a missing one made. Throws Exception
    // (Dutch) when the file cannot be opened for writing.
    explicit TQXLogger(const QString& fileName = QString());
    ~TQXLogger();
    TQXLogger(const TQXLogger&) = delete;
    TQXLogger& operator=(const TQXLogger&) = delete;

    QString FileName() const { return fFile.fileName(); }
    // One line; with time it starts with "[dd-mm-yy hh:mm] ".
    void Log(const QString& text, bool withTime);

private:
    QFile fFile;
};
