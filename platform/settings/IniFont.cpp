/*
 * Turns alignments and fonts into the words and numbers of an INI section and back again. The
 * readers upper-case the text before they compare it, so the case in the file does not matter, and
 * "Right" as AlignIniText writes it is read back as RIGHT. A key that is absent falls back on a
 * value handed in with the read, mostly the font's present one. ReadIniFont changes the caller's
 * font in place, key by key.
 */
#include "platform/settings/IniFont.h"

#include "platform/settings/IniFiles.h"

namespace {

QString PitchText(TFontPitch pitch)
{
    switch (pitch) {
    case TFontPitch::fpVariable:
        return QStringLiteral("VARIABLE");
    case TFontPitch::fpFixed:
        return QStringLiteral("FIXED");
    case TFontPitch::fpDefault:
        break;
    }
    return QStringLiteral("DEFAULT");
}

// Searches for the words anywhere in the text, so their order and the spaces between them do not
// matter: "ITALIC BOLD" gives fsBold | fsItalic. The text must be upper-cased already; an empty
// one gives no styles.
TFontStyles StylesOf(const QString& upperText)
{
    TFontStyles styles = 0;
    if (upperText.contains(QLatin1String("BOLD")))
        styles |= fsBold;
    if (upperText.contains(QLatin1String("ITALIC")))
        styles |= fsItalic;
    if (upperText.contains(QLatin1String("UNDERLINE")))
        styles |= fsUnderline;
    if (upperText.contains(QLatin1String("STRIKEOUT")))
        styles |= fsStrikeOut;
    return styles;
}

} // namespace

QString AlignIniText(TTextAlign align)
{
    switch (align) {
    case TTextAlign::Right:
        return QStringLiteral("Right");
    case TTextAlign::Center:
        return QStringLiteral("Center");
    case TTextAlign::Left:
        break;
    }
    return QStringLiteral("Left");
}

TTextAlign ReadIniAlign(const TIniFile& ini, const QString& section, const QString& key, TTextAlign current)
{
    const QString align = ini.ReadString(section, key, QString()).toUpper();
    if (align == QLatin1String("LEFT"))
        return TTextAlign::Left;
    if (align == QLatin1String("RIGHT"))
        return TTextAlign::Right;
    if (align == QLatin1String("CENTER"))
        return TTextAlign::Center;
    return current;
}

// Uses the same words that StylesOf looks for, so the two must change together. No style set gives
// an empty text.
QString FontStyleText(TFontStyles style)
{
    QString text;
    if (style & fsBold)
        text += QStringLiteral("BOLD ");
    if (style & fsItalic)
        text += QStringLiteral("ITALIC ");
    if (style & fsUnderline)
        text += QStringLiteral("UNDERLINE ");
    if (style & fsStrikeOut)
        text += QStringLiteral("STRIKEOUT ");
    return text;
}

void ReadIniFont(const TIniFile& ini, const QString& section, TFont& font, TMissingFontKey missing)
{
    const bool keep = missing == TMissingFontKey::KeepCurrent;
    font.SetName(ini.ReadString(section, QStringLiteral("Name"), font.Name()));
    // Kept in a local because the size as read also decides below whether Height is looked up.
    const int size = ini.ReadInteger(section, QStringLiteral("Size"), font.Size());
    font.SetSize(size);
    font.SetColor(ini.ReadInteger(section, QStringLiteral("Color"), keep ? font.Color() : 0));
    if (size < 0)
        font.SetHeight(ini.ReadInteger(section, QStringLiteral("Height"), font.Height()));
    const QString pitch = ini.ReadString(section, QStringLiteral("Pitch"), QStringLiteral("Default")).toUpper();
    if (pitch == QLatin1String("DEFAULT"))
        font.SetPitch(TFontPitch::fpDefault);
    else if (pitch == QLatin1String("VARIABLE"))
        font.SetPitch(TFontPitch::fpVariable);
    else if (pitch == QLatin1String("FIXED"))
        font.SetPitch(TFontPitch::fpFixed);
    // An absent key keeps the style either way: the layout file by its
    // sentinel, the export options by the current style's own text.
    const QString absent = keep ? FontStyleText(font.Style()) : QStringLiteral("DEFAULT");
    const QString style = ini.ReadString(section, QStringLiteral("Style"), absent).toUpper();
    // Under KeepCurrent the word DEFAULT is no sentinel: it goes on to StylesOf, which finds no
    // style in it and clears them.
    if (!keep && style == QLatin1String("DEFAULT"))
        return;
    font.SetStyle(StylesOf(style));
}

// Height is written whatever the size is, though ReadIniFont looks at it only when Size is
// negative.
void WriteIniFont(TIniFile& ini, const QString& section, const TFont& font)
{
    ini.WriteString(section, QStringLiteral("Name"), font.Name());
    ini.WriteInteger(section, QStringLiteral("Size"), font.Size());
    ini.WriteInteger(section, QStringLiteral("Color"), font.Color());
    ini.WriteInteger(section, QStringLiteral("Height"), font.Height());
    ini.WriteString(section, QStringLiteral("Pitch"), PitchText(font.Pitch()));
    ini.WriteString(section, QStringLiteral("Style"), FontStyleText(font.Style()));
}
