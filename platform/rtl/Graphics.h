#pragma once
// The value types of fonts and pictures as the configuration files keep them.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>

// Colour values are 0x00BBGGRR; a value whose top byte is 0xFF names a
// system colour by its index (so it reads as negative).
using TColor = std::int32_t;

constexpr TColor SystemColor(int index) { return TColor(std::uint32_t(0xFF000000u) | std::uint32_t(index)); }

constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF; // no colour: draws nothing
constexpr TColor clScrollBar = SystemColor(0), clBackground = SystemColor(1),
                 clActiveCaption = SystemColor(2), clInactiveCaption = SystemColor(3),
                 clMenu = SystemColor(4), clWindow = SystemColor(5), clWindowFrame = SystemColor(6),
                 clMenuText = SystemColor(7), clWindowText = SystemColor(8),
                 clCaptionText = SystemColor(9), clActiveBorder = SystemColor(10),
                 clInactiveBorder = SystemColor(11), clAppWorkSpace = SystemColor(12),
                 clHighlight = SystemColor(13), clHighlightText = SystemColor(14),
                 clBtnFace = SystemColor(15), clBtnShadow = SystemColor(16),
                 clGrayText = SystemColor(17), clBtnText = SystemColor(18),
                 clInactiveCaptionText = SystemColor(19), clBtnHighlight = SystemColor(20),
                 cl3DDkShadow = SystemColor(21), cl3DLight = SystemColor(22),
                 clInfoText = SystemColor(23), clInfoBk = SystemColor(24);

// The colour to draw with: system colours by a table of light-desktop defaults,
// clNone transparent, anything else from its 0x00BBGGRR value.
QColor ColorToQColor(TColor color);
// 0x00BBGGRR of an RGB colour (an invalid colour gives clNone).
TColor QColorToColor(const QColor& color);

enum class TFontPitch { fpDefault = 0, fpFixed = 1, fpVariable = 2 };

enum TFontStyle : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = int;

// A font as the files and layout settings keep it. Height is in pixels (negative:
// character height without internal leading), Size in points; setting one sets the
// other with the screen resolution of 96 pixels per inch, as the old programs did:
// Height = -MulDiv(Size, 96, 72), Size = -MulDiv(Height, 72, 96) (rounded, halves
// away from zero; so a positive Height gives a negative Size and the other way round).
class TFont {
public:
    TFont();

    int Charset() const { return fCharset; }
    void SetCharset(int value) { fCharset = value; }
    TColor Color() const { return fColor; }
    void SetColor(TColor value) { fColor = value; }
    int Height() const { return fHeight; }
    void SetHeight(int value);
    QString Name() const { return fName; }
    void SetName(const QString& value) { fName = value; }
    TFontPitch Pitch() const { return fPitch; }
    void SetPitch(TFontPitch value) { fPitch = value; }
    int Size() const { return fSize; }
    void SetSize(int value);
    TFontStyles Style() const { return fStyle; }
    void SetStyle(TFontStyles value) { fStyle = value; }

    void Assign(const TFont& source) { *this = source; }
    bool operator==(const TFont& other) const = default;

    // The Qt font to draw with (point size from Size).
    QFont ToQFont() const;

private:
    int fCharset = 1; // default charset
    TColor fColor = 0; // black
    int fHeight = -11;
    QString fName = "MS Sans Serif";
    TFontPitch fPitch = TFontPitch::fpDefault;
    int fSize = 8;
    TFontStyles fStyle = 0;
};

// A picture of a configuration file: its kind and its bytes as stored, written
// back unchanged. The bytes are decoded only to learn the size and to draw;
// a metafile ("EMF") is kept but not drawn.
class TGraphic {
public:
    enum class Kind { Bitmap, Gif, Icon, Jpeg, Metafile };

    TGraphic(Kind kind, QByteArray data);
    // Loads a picture file; the kind follows the extension (.bmp .gif .ico .jpg .jpeg .emf).
    // nullptr when the file cannot be read or the kind is unknown.
    static std::unique_ptr<TGraphic> LoadFromFile(const QString& fileName);

    Kind GetKind() const { return fKind; }
    const QByteArray& Data() const { return fData; }
    int Width() const;
    int Height() const;
    bool Empty() const { return fData.isEmpty(); }
    // The decoded picture; a null image for a metafile or undecodable data.
    const QImage& Image() const;
    std::unique_ptr<TGraphic> Clone() const { return std::make_unique<TGraphic>(fKind, fData); }

private:
    Kind fKind;
    QByteArray fData;
    mutable bool fDecoded = false;
    mutable QImage fImage;
};
