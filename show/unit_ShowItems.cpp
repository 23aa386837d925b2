/*
 * Turns score.ini into the screen settings and column items that the layout and the row drawing
 * work from. The path is found first, then each column number is turned into its section name and
 * that section's keys fill the item at the same index. TShow repeats both steps before each pass
 * and after each list, overwriting the same settings and items, so little carries over from the
 * previous read.
 */
#include "show/unit_ShowItems.h"

#include "platform/settings/IniFiles.h"

#include <QDir>
#include <QFileInfo>

QString ShowColumnName(int column)
{
    // Both tables follow the order of TShowColumn, and neither lookup checks its index: column
    // must be at least 0 and below scColumnCount.
    static const char* const fixed[] = {"Position", "ShooterName", "Licence", "VerName"};
    static const char* const last[] = {"Total", "TeamName", "TeamNr", "TeamTotal"};
    if (column < scSerie1)
        return QString::fromLatin1(fixed[column]);
    if (column >= scTotal)
        return QString::fromLatin1(last[column - scTotal]);
    // Series and team series alternate from scSerie1 (4): column 9 is offset 5, so n = 5 / 2 + 1 =
    // 3, and the odd offset makes it "TeamSerie3".
    const int n = (column - scSerie1) / 2 + 1;
    return ((column - scSerie1) % 2 ? QStringLiteral("TeamSerie%1") : QStringLiteral("Serie%1")).arg(n);
}

QString FindScoreIni(const QString& iniFile, const QString& programFolder)
{
    // A named file that does not exist is passed over silently, and the program folder is searched
    // instead.
    if (!iniFile.isEmpty() && QFileInfo(iniFile).isFile())
        return iniFile;
    const QString wanted = QStringLiteral("score.ini");
    const QDir folder(programFolder);
    if (QFileInfo(folder.filePath(wanted)).isFile())
        return folder.filePath(wanted);
    // On a file system that keeps case apart, "Score.ini" is the same file
    // as it is on Windows.
    for (const QString& name : folder.entryList(QDir::Files))
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    return QString();
}

void ReadShowIni(const QString& fileName, TShowScreenSettings& settings, TShowItems& items)
{
    // A missing file (or none named) gives every value its default. The file
    // is read once for all its keys.
    TIniFile ini(fileName);
    ini.HoldWrites();
    const QString screen = QStringLiteral("Screen");
    // Defaults come from a fresh struct, not from the current settings, so a key removed from the
    // file returns to its default at the next read.
    const TShowScreenSettings d;
    settings.ShowSeriesFull = ini.ReadBool(screen, QStringLiteral("ShowSeriesFull"), d.ShowSeriesFull);
    settings.ShowSeriesAlways = ini.ReadBool(screen, QStringLiteral("ShowSeriesAlways"), d.ShowSeriesAlways);
    settings.ShowHeaderHeight1 = ini.ReadInteger(screen, QStringLiteral("ShowHeaderHeight1"), d.ShowHeaderHeight1);
    settings.ShowHeaderHeight2 = ini.ReadInteger(screen, QStringLiteral("ShowHeaderHeight2"), d.ShowHeaderHeight2);
    settings.ShowFooterHeight = ini.ReadInteger(screen, QStringLiteral("ShowFooterHeight"), d.ShowFooterHeight);
    settings.TextHeight = ini.ReadInteger(screen, QStringLiteral("TextHeight"), d.TextHeight);
    for (int c = 0; c < scColumnCount; ++c) {
        const QString section = ShowColumnName(c);
        TShowItem& item = items[size_t(c)];
        item.Enabled = ini.ReadBool(section, QStringLiteral("Enabled"), false);
        // Without Left and Right an enabled column has width 0, and DrawShadowText draws nothing
        // in it.
        item.Right = ini.ReadInteger(section, QStringLiteral("Right"), 0);
        item.Left = ini.ReadInteger(section, QStringLiteral("Left"), 0);
        const QString align = ini.ReadString(section, QStringLiteral("Align"), QStringLiteral("Left")).toUpper();
        if (align == QLatin1String("LEFT"))
            item.Align = saLeft;
        else if (align == QLatin1String("RIGHT"))
            item.Align = saRight;
        else if (align == QLatin1String("CENTER"))
            item.Align = saCenter;
        item.Title = ini.ReadString(section, QStringLiteral("Title"), QString());
        item.FontHeight = ini.ReadInteger(section, QStringLiteral("FontHeight"), 0);
    }
}
