#include "platform/rtl/Graphics.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// a * b / c rounded to the nearest integer, halves away from zero, with a
// 64-bit intermediate; -1 when c is 0. A result beyond int is held at the
// nearest value whose negation is still an int, since callers negate it.
int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    const long long n = static_cast<long long>(a) * b;
    const long long q = (std::llabs(n) * 2 + std::llabs(c)) / (2 * std::llabs(static_cast<long long>(c)));
    const long long limit = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(((n < 0) != (c < 0)) ? -q : q, -limit, limit));
}

// Fonts read from a file may carry any size; larger than this no page or
// screen shows a character, and the font engine is not asked for one.
constexpr int kLargestPixelSize = 4096;

constexpr int kScreenPixelsPerInch = 96;

// The system colours by their index: sensible defaults of a light desktop.
struct SystemColor {
    int index;
    QRgb rgb;
};
constexpr SystemColor kSystemColors[] = {
    {0, qRgb(0xC8, 0xC8, 0xC8)},  // scroll bar
    {1, qRgb(0x00, 0x00, 0x00)},  // desktop background
    {2, qRgb(0x99, 0xB4, 0xD1)},  // active caption
    {3, qRgb(0xBF, 0xCD, 0xDB)},  // inactive caption
    {4, qRgb(0xF0, 0xF0, 0xF0)},  // menu
    {5, qRgb(0xFF, 0xFF, 0xFF)},  // window
    {6, qRgb(0x64, 0x64, 0x64)},  // window frame
    {7, qRgb(0x00, 0x00, 0x00)},  // menu text
    {8, qRgb(0x00, 0x00, 0x00)},  // window text
    {9, qRgb(0x00, 0x00, 0x00)},  // caption text
    {10, qRgb(0xB4, 0xB4, 0xB4)}, // active border
    {11, qRgb(0xF4, 0xF7, 0xFC)}, // inactive border
    {12, qRgb(0xAB, 0xAB, 0xAB)}, // application workspace
    {13, qRgb(0x00, 0x78, 0xD7)}, // highlight
    {14, qRgb(0xFF, 0xFF, 0xFF)}, // highlight text
    {15, qRgb(0xF0, 0xF0, 0xF0)}, // button face
    {16, qRgb(0xA0, 0xA0, 0xA0)}, // button shadow
    {17, qRgb(0x6D, 0x6D, 0x6D)}, // grey text
    {18, qRgb(0x00, 0x00, 0x00)}, // button text
    {19, qRgb(0x00, 0x00, 0x00)}, // inactive caption text
    {20, qRgb(0xFF, 0xFF, 0xFF)}, // button highlight
    {21, qRgb(0x69, 0x69, 0x69)}, // 3D dark shadow
    {22, qRgb(0xE3, 0xE3, 0xE3)}, // 3D light
    {23, qRgb(0x00, 0x00, 0x00)}, // info text
    {24, qRgb(0xFF, 0xFF, 0xE1)}, // info background
    {26, qRgb(0x00, 0x66, 0xCC)}, // hot light
    {27, qRgb(0xB9, 0xD1, 0xEA)}, // gradient active caption
    {28, qRgb(0xD7, 0xE4, 0xF2)}, // gradient inactive caption
    {29, qRgb(0x33, 0x99, 0xFF)}, // menu highlight
    {30, qRgb(0xF0, 0xF0, 0xF0)}, // menu bar
};

const char* FormatOf(TGraphic::Kind kind) {
    switch (kind) {
    case TGraphic::Kind::Bitmap: return "BMP";
    case TGraphic::Kind::Gif: return "GIF";
    case TGraphic::Kind::Icon: return "ICO";
    case TGraphic::Kind::Jpeg: return "JPG";
    case TGraphic::Kind::Metafile: return nullptr;
    }
    return nullptr;
}

} // namespace

QColor ColorToQColor(TColor color) {
    const auto value = static_cast<std::uint32_t>(color);
    if ((value & 0xFF000000u) == 0xFF000000u) {
        const int index = int(value & 0xFF);
        for (const auto& s : kSystemColors)
            if (s.index == index)
                return QColor::fromRgb(s.rgb);
        return QColor(Qt::black);
    }
    if (color == clNone)
        return QColor(Qt::transparent);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

TColor QColorToColor(const QColor& color) {
    if (!color.isValid())
        return clNone;
    return TColor(color.red() | (color.green() << 8) | (color.blue() << 16));
}

// --- TFont -------------------------------------------------------------------

TFont::TFont() = default;

void TFont::SetHeight(int value) {
    fHeight = value;
    fSize = -MulDiv(value, 72, kScreenPixelsPerInch);
}

void TFont::SetSize(int value) {
    fSize = value;
    fHeight = -MulDiv(value, kScreenPixelsPerInch, 72);
}

QFont TFont::ToQFont() const {
    QFont f(fName);
    if (fSize > 0)
        f.setPointSize(std::min(fSize, kLargestPixelSize * 72 / kScreenPixelsPerInch));
    else if (fHeight != 0 && fHeight != std::numeric_limits<int>::min())
        f.setPixelSize(std::min(std::abs(fHeight), kLargestPixelSize));
    f.setBold((fStyle & fsBold) != 0);
    f.setItalic((fStyle & fsItalic) != 0);
    f.setUnderline((fStyle & fsUnderline) != 0);
    f.setStrikeOut((fStyle & fsStrikeOut) != 0);
    if (fPitch == TFontPitch::fpFixed)
        f.setFixedPitch(true);
    return f;
}

// --- TGraphic ----------------------------------------------------------------

TGraphic::TGraphic(Kind kind, QByteArray data) : fKind(kind), fData(std::move(data)) {}

std::unique_ptr<TGraphic> TGraphic::LoadFromFile(const QString& fileName) {
    const QString ext = QFileInfo(fileName).suffix().toLower();
    Kind kind;
    if (ext == "bmp")
        kind = Kind::Bitmap;
    else if (ext == "gif")
        kind = Kind::Gif;
    else if (ext == "ico")
        kind = Kind::Icon;
    else if (ext == "jpg" || ext == "jpeg")
        kind = Kind::Jpeg;
    else if (ext == "emf")
        kind = Kind::Metafile;
    else
        return nullptr;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return std::make_unique<TGraphic>(kind, file.readAll());
}

const QImage& TGraphic::Image() const {
    if (!fDecoded) {
        fDecoded = true;
        const char* format = FormatOf(fKind);
        if (format && !fData.isEmpty()) {
            QBuffer buffer(const_cast<QByteArray*>(&fData));
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer, format);
            // A damaged or hostile picture must not claim gigabytes.
            reader.setAllocationLimit(256);
            fImage = reader.read();
        }
    }
    return fImage;
}

int TGraphic::Width() const {
    return Image().width();
}

int TGraphic::Height() const {
    return Image().height();
}
