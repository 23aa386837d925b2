/*
 * Opens the log for appending in the constructor and holds it open until the destructor closes it,
 * so a logger that was constructed has an open file. Log encodes each line and flushes it before
 * it returns.
 */
#include "exchange/unit_QXLogger.h"

#include "platform/rtl/Cp1252.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/TextWriter.h"

TQXLogger::TQXLogger(const QString& fileName) {
    fFile.setFileName(fileName.isEmpty() ? rtl::BesideProgramFile(rtl::ProgramName() + QStringLiteral(".log"))
                                         : fileName);
    // WriteOnly alone would empty an existing log; Append keeps its lines and puts new ones behind
    // them.
    if (!fFile.open(QIODevice::WriteOnly | QIODevice::Append))
        throw Exception(QStringLiteral("Het logbestand %1 kan niet worden geopend: %2")
                            .arg(fFile.fileName(), fFile.errorString()));
}

TQXLogger::~TQXLogger() { fFile.close(); }

void TQXLogger::Log(const QString& text, bool withTime) {
    QString line = text;
    if (withTime)
        line = QStringLiteral("[") + rtl::FormatDateTime(QStringLiteral("dd-mm-yy hh:mm"), rtl::Now()) +
               QStringLiteral("] ") + line;
    // each line reaches the file at once: the log tells what happened up to a crash
    fFile.write(StringToCp1252(line + kCrLf));
    fFile.flush();
}
