/*
 * Holds the target layouts and draws targets, shots, their mean, a shot diagram and a count per
 * value on a painter. TShotPlacing fills its list with built-in targets, which a layout file may
 * replace, and one of them is the current target. SetCanvas and SetRect come before drawing;
 * ComputeScale then turns the rectangle, the current target and the zoom into one scale, which the
 * target, the shots and the mean share, so they fit over each other. TShotDiagram and
 * TShotTextStatistics work apart from it, on a numbered range of shots.
 */
#include "capture/unit_QXShootingShotPlacing.h"

#include "platform/print/Canvas.h"
#include "platform/ui/Dialogs.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include "core/model/unit_ConfigSave.h"
#include "core/filer/unit_QXFiler.h"
#include "core/model/unit_QXShootingShots.h"
#include "core/reader/unit_TargetReaderDefs.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

const QString kErrorCaption = QStringLiteral("Fout !");
const QString kReadError = QStringLiteral("Error reading Target-File");
const QString kRegistryKey = QStringLiteral("SOFTWARE\\Quenvix\\QXShooting");

Extended80 V(const char* text) { return Extended80::FromDecimal(text); }

int R(double value) { return int(rtl::Round(value)); }
int T(double value) { return int(rtl::Trunc(value)); }

// The old canvas's drawing conventions live in the printing layer.
using namespace canvas;

// A pixel coordinate or size of the drawing. A target layout file may hold any
// length (a ring of 1e30 mm): such a value lies far beyond every canvas, so it
// is held at a bound that still is beyond it, and a box built from two of them
// cannot overflow. A value that is no number draws at 0.
constexpr double kPixelBound = 1 << 20;
int P(double value)
{
    // Tested first because std::clamp lets a NaN through: its comparisons with the bounds are all
    // false.
    if (std::isnan(value))
        return 0;
    return int(rtl::Round(std::clamp(value, -kPixelBound, kPixelBound)));
}

// A circle of diameter d about (px, py), widened by e pixels.
void Circle(QPainter& p, const TShotPlacing::Scale& s, double px, double py, double d, int e)
{
    // The scale differs per axis, so a rectangle that is not square gives an ellipse. With SX at 4
    // pixels per mm a diameter of 30.5 reaches 61 pixels to each side, plus e.
    Ellipse(p, P(px - d / 2 * s.SX) - e, P(py - d / 2 * s.SY) - e, P(px + d / 2 * s.SX) + e,
            P(py + d / 2 * s.SY) + e);
}

} // namespace

// ======================================================================
// TTarget

TTarget::TTarget()
{
    // The value -100 lies below any zoom SetZoom accepts, so a ring that was not set cannot make a
    // zoom valid.
    for (int i = 0; i < RingCount; ++i) {
        fRingDiameter[size_t(i)] = 4.5 * i;
        fRingValue[size_t(i)] = -100;
        fRingNumbered[size_t(i)] = false;
    }
}

// The getters clamp a wrong index to the nearest ring, so RingDiameter(-1) answers for ring 0. The
// setters ignore a wrong index instead, so they cannot change a neighbouring ring.
int TTarget::Clip(int index) { return std::clamp(index, 0, RingCount - 1); }

// DrawTarget takes this as the last ring index, not as a count: 9 draws rings 0 to 9, ten circles.
// Values from a file pass through here and are clamped too.
void TTarget::SetMaxRings(int value) { fMaxRings = std::clamp(value, 2, 15); }
void TTarget::SetBulletSize(double value) { fBulletSize = value; }
void TTarget::SetTargetSize(double value) { fTargetSize = value; }
void TTarget::SetSubTargetSize(double value) { fSubTargetSize = value; }
void TTarget::SetRingSize(double value) { fRingSize = value; }

double TTarget::RingDiameter(int index) const { return fRingDiameter[size_t(Clip(index))]; }
int TTarget::RingValue(int index) const { return fRingValue[size_t(Clip(index))]; }
bool TTarget::RingNumbered(int index) const { return fRingNumbered[size_t(Clip(index))]; }

void TTarget::SetRingDiameter(int index, double value)
{
    if (index >= 0 && index < RingCount)
        fRingDiameter[size_t(index)] = value;
}

void TTarget::SetRingValue(int index, int value)
{
    if (index >= 0 && index < RingCount)
        fRingValue[size_t(index)] = value;
}

void TTarget::SetRingNumbered(int index, bool value)
{
    if (index >= 0 && index < RingCount)
        fRingNumbered[size_t(index)] = value;
}

void TTarget::SetBlackSize(double value) { fBlackSize = value; }
void TTarget::SetFillFirstRing(bool value) { fFillFirstRing = value; }
void TTarget::SetInverse(bool value) { fInverse = value; }
void TTarget::SetBackColor(TColor value) { fBackColor = value; }
void TTarget::SetInsideColor(TColor value) { fInsideColor = value; }
void TTarget::SetOutsideColor(TColor value) { fOutsideColor = value; }
// Stored in upper case because FindTarget compares with the upper-case form of the name it is
// given.
void TTarget::SetTargetName(const QString& value) { fTargetName = value.toUpper(); }
void TTarget::SetTextDiagonal(bool value) { fTextDiagonal = value; }

void TTarget::Assign(const TTarget& source)
{
    if (&source == this)
        return;
    SetMaxRings(source.MaxRings());
    SetBulletSize(source.BulletSize());
    SetTargetSize(source.TargetSize());
    SetRingSize(source.RingSize());
    fRingDiameter = source.fRingDiameter;
    fRingValue = source.fRingValue;
    fRingNumbered = source.fRingNumbered;
    SetBlackSize(source.BlackSize());
    SetInverse(source.Inverse());
    SetFillFirstRing(source.FillFirstRing());
    SetBackColor(source.BackColor());
    SetInsideColor(source.InsideColor());
    SetOutsideColor(source.OutsideColor());
    fTextFont.Assign(source.TextFont());
    SetTargetName(source.TargetName());
    // SubTargetSize and TextDiagonal stay as they are: they belong to the file, not the picture.
}

void TTarget::WriteToStream(TQXFileStream& stream) const { WriteToStream(*stream.Writer()); }
void TTarget::ReadFromStream(TQXFileStream& stream) { ReadFromStream(*stream.Reader()); }

// The order and types of these fields are the file format and must match ReadFromStream one for
// one. Nothing marks the single fields, so a field added on one side shifts what is read after it.
void TTarget::WriteToStream(TQXWriter& w) const
{
    w.WriteInteger(fMaxRings);
    w.WriteFloat(fBulletSize);
    w.WriteFloat(fTargetSize);
    w.WriteFloat(fSubTargetSize);
    w.WriteFloat(fRingSize);
    for (int i = 0; i < RingCount; ++i) {
        w.WriteFloat(fRingDiameter[size_t(i)]);
        w.WriteInteger(fRingValue[size_t(i)]);
        w.WriteBoolean(fRingNumbered[size_t(i)]);
    }
    w.WriteFloat(fBlackSize);
    w.WriteBoolean(fInverse);
    w.WriteBoolean(fFillFirstRing);
    w.WriteInteger(fBackColor);
    w.WriteInteger(fInsideColor);
    w.WriteInteger(fOutsideColor);
    w.WriteFont(fTextFont);
    w.WriteBoolean(fTextDiagonal);
    w.WriteString(TargetName());
}

void TTarget::ReadFromStream(TQXReader& r)
{
    // Goes through the setters, so a ring count out of range is clamped and the name becomes upper
    // case, whatever the file holds.
    SetMaxRings(r.ReadInteger());
    SetBulletSize(r.ReadFloat());
    SetTargetSize(r.ReadFloat());
    SetSubTargetSize(r.ReadFloat());
    SetRingSize(r.ReadFloat());
    // The number of rings is not stored, so changing RingCount makes existing files unreadable.
    for (int i = 0; i < RingCount; ++i) {
        SetRingDiameter(i, r.ReadFloat());
        SetRingValue(i, r.ReadInteger());
        SetRingNumbered(i, r.ReadBoolean());
    }
    SetBlackSize(r.ReadFloat());
    SetInverse(r.ReadBoolean());
    SetFillFirstRing(r.ReadBoolean());
    SetBackColor(r.ReadInteger());
    SetInsideColor(r.ReadInteger());
    SetOutsideColor(r.ReadInteger());
    r.ReadFont(fTextFont);
    SetTextDiagonal(r.ReadBoolean());
    SetTargetName(r.ReadString());
}

// Searches from the innermost ring outwards and takes the first match. The answer 0 means that no
// ring has the value; ComputeScale then falls back to the whole target.
double TTarget::GetDiameterOfValue(int value) const
{
    for (int i = 0; i < RingCount; ++i)
        if (fRingValue[size_t(i)] == value)
            return fRingDiameter[size_t(i)];
    return 0;
}

// ======================================================================
// TShotPlacing: targets, file and zoom

namespace {

struct BuiltIn {
    double blackSize;
    bool fillFirstRing;
    double ringSize;
    double bulletSize;
    double targetSize;
    int maxRings;
};

// A row's place is the index that SetRings switches on and the target type less one, so rows must
// not be reordered. Sizes are in mm.
const BuiltIn kBuiltIns[7] = {
    {30.5, true, 0.1, 4.5, 100, 9},   {59.5, false, 0.1, 4.5, 170, 10},
    {112.4, false, 0.25, 5.6, 250, 10}, {200, false, 0.45, 5.6, 550, 10},
    {25, true, 0.1, 5.6, 100, 9},      {59.5, false, 0.1, 5.6, 170, 10},
    {195, false, 0.5, 8.0, 550, 10},
};

const double kLargeBoreDiameters[16] = {11,  28,  61,  95,  128, 161, 195, 228,
                                        261, 295, 328, 361, 395, 428, 461, 495};

// Ring 0 is the innermost and values drop by one per ring outwards. Where the value is 11 - i,
// ring 0 is an extra ring of value 11 inside the ten; the other two layouts start at 10. Rings far
// out get zero or negative values.
void SetRings(TTarget& t, int index)
{
    for (int i = 0; i < TTarget::RingCount; ++i) {
        double d = 0;
        int v = 0;
        bool numbered = false;
        switch (index) {
        case 0: // air rifle
            // Ring 9 is 45.5 mm with value 1. The numbers run from 8 at ring 2 down to 1 at ring
            // 9.
            d = i == 0 ? 0.5 : 5.0 * i + 0.5;
            v = 10 - i;
            numbered = i >= 2 && i <= 9;
            break;
        case 1: // air pistol; 5 differs only in the bullet
        case 5:
        case 2: { // small-bore rifle 50 m
            const double first = index == 2 ? 10.4 : 11.5;
            // Ring 0 and ring 1 do not follow the step of 16 mm, so they are given apart. With
            // 11.5 for ring 1, ring 2 is 27.5 mm with value 9 and ring 10 is 155.5 mm with value
            // 1.
            d = i == 0 ? 5.0 : i == 1 ? first : 16.0 * (i - 1) + first;
            v = 11 - i;
            numbered = i >= 3 && i <= 10;
            break;
        }
        case 3: // pistol 25/50 m
            d = i == 0 ? 25.0 : i == 1 ? 50.0 : 50.0 * (i - 1) + 50.0;
            v = 11 - i;
            numbered = i >= 2 && i <= 10;
            break;
        case 4: { // small-bore rifle 12 m
            const double inner[4] = {1.4, 2.7, 6.8, 10.9};
            // The four inner rings are irregular; from ring 4 on the step is 5 mm, so ring 4 is 15
            // mm and ring 9 is 40 mm with value 1.
            d = i < 4 ? inner[i] : 5.0 * (i - 4) + 15.0;
            v = 10 - i;
            numbered = i >= 2 && i <= 9;
            break;
        }
        default: // 6: large bore
            // The table has 16 entries and is read for every ring, so RingCount may not grow
            // without extending it.
            d = kLargeBoreDiameters[i];
            v = 11 - i;
            numbered = i >= 2 && i <= 10;
            break;
        }
        t.SetRingDiameter(i, d);
        t.SetRingValue(i, v);
        t.SetRingNumbered(i, numbered);
    }
}

} // namespace

TShotPlacing::TShotPlacing()
{
    for (int index = 0; index < 7; ++index) {
        TTarget* t = AddTarget(TargetTypeToName(index + 1));
        const BuiltIn& b = kBuiltIns[index];
        t->SetBlackSize(b.blackSize);
        t->SetFillFirstRing(b.fillFirstRing);
        t->SetRingSize(b.ringSize);
        t->SetBulletSize(b.bulletSize);
        t->SetTargetSize(b.targetSize);
        t->SetMaxRings(b.maxRings);
        t->TextFont().SetName(QStringLiteral("Arial"));
        SetRings(*t, index);
    }
    // Has to follow the built-in targets: a good file replaces them, and when there is no file or
    // it cannot be read they remain.
    LoadDefault();
    if (!fTargets.empty())
        fCurrentTarget = fTargets.front().get();
}

TShotPlacing::~TShotPlacing() = default;

// Does not look for a target of the same name; FindTarget returns the first of two. The returned
// pointer stays valid while the list grows, since the list holds pointers, but ends with
// ClearTargets. The new target is not made current.
TTarget* TShotPlacing::AddTarget(const QString& name)
{
    auto target = std::make_unique<TTarget>();
    target->SetTargetName(name);
    fTargets.push_back(std::move(target));
    return fTargets.back().get();
}

void TShotPlacing::ClearTargets()
{
    // The current target points into the list, so it is dropped before its owner goes.
    fCurrentTarget = nullptr;
    fTargets.clear();
}

TTarget* TShotPlacing::FindTarget(const QString& name) const
{
    const QString wanted = name.toUpper();
    for (const auto& t : fTargets)
        if (t->TargetName() == wanted)
            return t.get();
    return nullptr;
}

TTarget* TShotPlacing::Targets(int index) const
{
    if (index < 0 || index >= TargetCount())
        throw ERangeError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return fTargets[size_t(index)].get();
}

// A null is ignored and the previous target stays, which SelectTargetType relies on when a name is
// not found.
void TShotPlacing::SetCurrentTarget(TTarget* target)
{
    if (target)
        fCurrentTarget = target;
}

// Selects by name, not by place in the list, because a loaded file may hold other targets in
// another order. When the type is out of range or the name is absent the result is null and the
// current target does not change, so a caller that needs this type must test the result.
TTarget* TShotPlacing::SelectTargetType(int targetType)
{
    if (targetType <= 0 || targetType >= TargetTypeCount)
        return nullptr;
    TTarget* target = FindTarget(TargetTypeToName(targetType));
    SetCurrentTarget(target);
    return target;
}

void TShotPlacing::Assign(const TShotPlacing& source)
{
    if (&source == this)
        return;
    ClearTargets();
    for (const auto& t : source.fTargets)
        AddTarget(t->TargetName())->Assign(*t);
    if (!fTargets.empty())
        fCurrentTarget = fTargets.front().get();
    // Comes last because SetZoom checks the value against the current target, and ClearTargets
    // left none.
    SetZoom(source.Zoom());
}

// A file name in the registry wins. The file beside the program is tried only when no name is
// registered, not when the registered file fails to load.
void TShotPlacing::LoadDefault()
{
    const QString name = TRegIniFile(kRegistryKey).ReadString(QStringLiteral("Default"),
                                                              QStringLiteral("TargetFile"), QString());
    if (!name.isEmpty()) {
        LoadFromFile(name);
        return;
    }
    const QString fallback = rtl::BesideProgramFile(QStringLiteral("default.tf"));
    if (QFileInfo(fallback).isFile())
        LoadFromFile(fallback);
}

// A missing file gives false without a message; a wrong signature or a read error gives false with
// one. The file name is kept in each case, and the target list changes only on success.
bool TShotPlacing::LoadFromFile(const QString& fileName)
{
    fFileSignature.clear();
    fFileVersion = Extended80();
    fFileLoaded = false;
    fFileName = fileName;
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return false;

    TQXFileStream stream;
    stream.OpenForRead(fileName);
    // The new targets are read aside and take over only when the whole file
    // was read, so a damaged file never leaves a half-read or empty list.
    std::vector<std::unique_ptr<TTarget>> loaded;
    bool replace = false;
    // The colours are read aside for the same reason as the targets.
    TColor bullet = fBulletColor, bulletLast = fBulletLastColor;
    try {
        TQXReader& r = *stream.Reader();
        fFileSignature = r.ReadString();
        if (fFileSignature != QLatin1String(Signature)) {
            stream.Close();
            MessageDlg(kErrorCaption, kReadError, MsgIcon::Error, mbOK);
            return false;
        }
        fFileVersion = r.ReadExtended();
        // An older version is accepted but nothing more is read from it: the targets and colours
        // stay, and the result is still true.
        if (fFileVersion >= V("2")) {
            bullet = r.ReadInteger();
            bulletLast = r.ReadInteger();
            r.ReadListBegin();
            while (!r.EndOfList()) {
                auto target = std::make_unique<TTarget>();
                // Only a start value; ReadFromStream puts the stored name in its place.
                target->SetTargetName(QStringLiteral("NewName"));
                target->ReadFromStream(stream);
                loaded.push_back(std::move(target));
            }
            r.ReadListEnd();
            replace = true;
        }
        stream.Close();
    } catch (const EReadError&) {
        stream.Close();
        MessageDlg(kErrorCaption, kReadError + QStringLiteral("\n\r[") + fileName + QStringLiteral("]"),
                   MsgIcon::Error, mbOK);
        return false;
    }
    if (replace) {
        fBulletColor = bullet;
        fBulletLastColor = bulletLast;
        ClearTargets();
        fTargets = std::move(loaded);
        // A file with an empty list leaves no current target, and ComputeScale then refuses, so
        // nothing is drawn.
        if (!fTargets.empty())
            fCurrentTarget = fTargets.front().get();
    }
    fFileLoaded = true;
    return true;
}

bool TShotPlacing::SaveToFile(const QString& fileName)
{
    // A given name is remembered and becomes the target of later calls with an empty name.
    if (!fileName.isEmpty())
        fFileName = fileName;
    if (fFileName.isEmpty())
        return false;
    SaveConfigFile(fFileName, [this](TQXWriter& w) {
        w.WriteString(QLatin1String(Signature));
        // Must be at least 2, or LoadFromFile would skip the colours and the list that follow.
        w.WriteFloat(2.0);
        w.WriteInteger(fBulletColor);
        w.WriteInteger(fBulletLastColor);
        w.WriteListBegin();
        for (const auto& t : fTargets)
            t->WriteToStream(w);
        w.WriteListEnd();
    });
    return true;
}

// A zoom is the value of the ring that is to fill the rectangle; -1 shows the whole target. A
// value is accepted when some ring has at least that value: the built-in air rifle target takes
// 10, but 11 leaves -1.
void TShotPlacing::SetZoom(int value)
{
    fZoom = -1;
    if (value < 0 || !fCurrentTarget)
        return;
    for (int i = 0; i < TTarget::RingCount; ++i)
        if (fCurrentTarget->RingValue(i) >= value) {
            fZoom = value;
            return;
        }
}

void TShotPlacing::ZoomIn()
{
    int value = fZoom + 1;
    // Ring 1 is the closest view this step reaches: on the built-in air rifle target zooming in
    // stops at 9. From the whole target the first step goes to 0.
    if (fCurrentTarget)
        value = std::min(value, fCurrentTarget->RingValue(1));
    SetZoom(value);
}

void TShotPlacing::ZoomOut()
{
    const int value = fZoom - 1;
    SetZoom(value < 0 ? -1 : value);
}

// ======================================================================
// TShotPlacing: drawing

void TShotPlacing::SetCanvas(QPainter* canvas)
{
    // Null is ignored and the previous painter stays. The painter is only borrowed, so it must
    // live until the last draw call.
    if (canvas)
        fCanvas = canvas;
}

// Takes two opposite corners, not a corner and a size. They may come in either order, as
// ComputeScale and DrawTarget use absolute differences.
void TShotPlacing::SetRect(int x1, int y1, int x2, int y2)
{
    fCanvasX1 = x1;
    fCanvasY1 = y1;
    fCanvasX2 = x2;
    fCanvasY2 = y2;
}

bool TShotPlacing::ComputeScale(Scale& scale) const
{
    if (!fCurrentTarget)
        return false;
    // Converted to double before subtracting, so corners far apart do not overflow an int.
    const double w = std::abs(double(fCanvasX2) - fCanvasX1);
    const double h = std::abs(double(fCanvasY2) - fCanvasY1);
    if (R(w) == 0 || R(h) == 0)
        return false;
    // On a rectangle of 400 pixels the whole air rifle target of 100 mm gives 4 pixels per mm;
    // zoom 8 takes that ring's 10.5 mm and gives about 38.
    double d = fZoom < 0 ? fCurrentTarget->TargetSize() : fCurrentTarget->GetDiameterOfValue(fZoom);
    // A zoom on a value no ring has (a target with gaps in its values) shows the whole target.
    if (!(d > 0))
        d = fCurrentTarget->TargetSize();
    // Written as a negation so that a NaN size from a file is refused as well as zero or less.
    if (!(d > 0))
        return false;
    scale.SX = w / d;
    scale.SY = h / d;
    scale.CX = (double(fCanvasX1) + fCanvasX2) / 2;
    scale.CY = (double(fCanvasY1) + fCanvasY2) / 2;
    return true;
}

void TShotPlacing::DrawTarget()
{
    Scale s;
    if (!fCanvas || !ComputeScale(s))
        return;
    QPainter& p = *fCanvas;
    const TTarget& t = *fCurrentTarget;
    p.save();
    // A ring line thinner than a pixel is still drawn one pixel wide.
    const int pw = std::max(P(t.RingSize() * std::max(s.SX, s.SY)), 1);
    const QRect box(QPoint(std::min(fCanvasX1, fCanvasX2), std::min(fCanvasY1, fCanvasY2)),
                    QSize(std::abs(fCanvasX2 - fCanvasX1), std::abs(fCanvasY2 - fCanvasY1)));
    p.fillRect(box, ColorToQColor(t.OutsideColor()));

    p.setBrush(ColorToQColor(t.InsideColor()));
    p.setPen(SolidPen(t.InsideColor(), pw));
    Circle(p, s, s.CX, s.CY, t.BlackSize(), pw);

    // Only ring 0 is filled. The brush is emptied right after it, because the loop goes outwards
    // and a filled larger circle would cover the rings already drawn.
    if (t.FillFirstRing())
        p.setBrush(ColorToQColor(t.OutsideColor()));
    else
        p.setBrush(Qt::NoBrush);
    TColor penColor = t.OutsideColor();
    TColor textColor = t.OutsideColor();
    QFont font(t.TextFont().Name());

    const double black = t.BlackSize();
    for (int i = 0; i < TTarget::RingCount; ++i) {
        const double d = t.RingDiameter(i);
        // The last ring has no next one to compare with and keeps the colours of the ring before
        // it. A ring exactly on the edge counts as black: at 59.5 mm the air pistol's ring 4 takes
        // the outside colour, and ring 5 at 75.5 mm the inside colour.
        if (i < TTarget::RingCount - 1) {
            const double next = t.RingDiameter(i + 1);
            if (d < black && next > black) {
                // The edge of the black lies inside this band: the line is on the
                // black, the number on whichever colour holds most of the band.
                penColor = t.OutsideColor();
                // With a black of 112.4 mm and rings of 106.4 and 122.4 mm the middle is 114.4, so
                // the number takes the outside colour.
                textColor = (d + next) / 2 >= black ? t.OutsideColor() : t.InsideColor();
            } else if (d > black) {
                penColor = textColor = t.InsideColor();
            } else {
                penColor = textColor = t.OutsideColor();
            }
        }
        if (i <= t.MaxRings()) {
            p.setPen(SolidPen(penColor, pw));
            Circle(p, s, s.CX, s.CY, d, pw);
            if (i == 0 && t.FillFirstRing())
                p.setBrush(Qt::NoBrush);
        }
        if (t.RingNumbered(i)) {
            double ox = 0, oy = 0;
            int height;
            // Ring 0 has its number in the centre. Any other number stands midway between its ring
            // and the next smaller one: for rings of 10.5 and 5.5 mm at 4 pixels per mm the text
            // is 10 pixels high and 16 pixels from the centre.
            if (i == 0) {
                height = P(d * s.SY);
            } else {
                const double inner = t.RingDiameter(i - 1);
                height = P((d / 2 - inner / 2) * s.SY);
                ox = (d / 2 * s.SX + inner / 2 * s.SX) / 2;
                oy = (d / 2 * s.SY + inner / 2 * s.SY) / 2;
            }
            // A band too thin for a pixel of text gets no number, and so does
            // one whose number would be taller than the whole drawing.
            if (height < 1 || height > std::max(box.width(), box.height()))
                continue;
            SetCellHeight(p, font, height);
            p.setPen(ColorToQColor(textColor));
            const QString text = QString::number(t.RingValue(i));
            // Measured after SetCellHeight, because the width depends on the size set there.
            const int half = TextWidth(p, text) / 2;
            const QPointF points[4] = {{s.CX - ox, s.CY}, {s.CX + ox, s.CY}, {s.CX, s.CY - oy}, {s.CX, s.CY + oy}};
            for (const QPointF& at : points)
                TextOut(p, P(at.x()) - half, P(at.y()) - height / 2, text);
        }
    }

    p.setBrush(Qt::NoBrush);
    p.setPen(SolidPen(clBlack, 1));
    // Drawn last so that rings reaching past the rectangle do not cover the frame. It is one pixel
    // smaller because drawRect puts its right and bottom lines just outside the size given.
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.restore();
}

void TShotPlacing::DrawShot(TColor color, double x, double y)
{
    // The pair 327, 327 draws nothing. Both coordinates must match; a shot with only one of them
    // at 327 is drawn.
    if (x == 327 && y == 327)
        return;
    Scale s;
    if (!fCanvas || !ComputeScale(s))
        return;
    QPainter& p = *fCanvas;
    p.save();
    p.setBrush(ColorToQColor(color));
    p.setPen(SolidPen(clBlack, 1));
    // Positions are in mm from the centre, with y growing downwards. At 4 pixels per mm and a
    // centre of 200, an x of 2.5 lands on 210.
    Circle(p, s, x * s.SX + s.CX, y * s.SY + s.CY, fCurrentTarget->BulletSize(), 1);
    p.restore();
}

void TShotPlacing::PlaceShotMM(bool last, double x, double y)
{
    DrawShot(last ? fBulletLastColor : fBulletColor, x, y);
}

// Whole numbers are hundredths of a mm: 250 is 2.5 mm.
void TShotPlacing::PlaceShot(int x, int y, bool last) { PlaceShotMM(last, x / 100.0, y / 100.0); }

void TShotPlacing::ClearMean()
{
    fSumX = 0;
    fSumY = 0;
    fMeanCount = 0;
}

void TShotPlacing::AddMeanShotMM(double x, double y)
{
    // Skips the same pair as DrawShot, so the mean counts no shot that is left out of the picture.
    if (x == 327 && y == 327)
        return;
    fSumX += x;
    fSumY += y;
    ++fMeanCount;
}

void TShotPlacing::AddMeanShot(int x, int y) { AddMeanShotMM(x / 100.0, y / 100.0); }

void TShotPlacing::DrawMeanPoint()
{
    // Without counted shots there is no mean, and the division below would be by zero.
    if (fMeanCount <= 0)
        return;
    Scale s;
    if (!fCanvas || !ComputeScale(s))
        return;
    const double px = fSumX / fMeanCount * s.SX + s.CX;
    const double py = fSumY / fMeanCount * s.SY + s.CY;
    const double b = fCurrentTarget->BulletSize();
    QPainter& p = *fCanvas;
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(SolidPen(clBlack, 2));
    Circle(p, s, px, py, b, 2);
    p.setPen(SolidPen(clBlack, 4));
    // The cross reaches a third of the bullet's diameter to each side of the mean, so it stays
    // inside the circle except at very small scales.
    p.drawLine(P(px - b / 3 * s.SX) - 2, P(py), P(px + b / 3 * s.SX) + 2, P(py));
    p.drawLine(P(px), P(py - b / 3 * s.SY) - 2, P(px), P(py + b / 3 * s.SY) + 2);
    p.restore();
}

// ======================================================================
// TShotDiagram

TShotDiagram::TShotDiagram() = default;

void TShotDiagram::SetCanvas(QPainter* canvas)
{
    if (canvas)
        fCanvas = canvas;
}

// Unlike the target's rectangle this one must be given top left first: DrawAverage clamps between
// the top and the base line, and std::clamp needs its lower bound first.
void TShotDiagram::SetRect(int x1, int y1, int x2, int y2)
{
    fCanvasX1 = x1;
    fCanvasY1 = y1;
    fCanvasX2 = x2;
    fCanvasY2 = y2;
}

// Both numbers are included and count from 1. They are not checked here; Shot answers null for
// numbers outside the list.
void TShotDiagram::SetRange(int minNr, int maxNr)
{
    fMinNr = minNr;
    fMaxNr = maxNr;
}

const TShotItem* TShotDiagram::Shot(int nr) const
{
    return nr >= 1 && nr <= int(fShots.size()) ? fShots[size_t(nr - 1)] : nullptr;
}

void TShotDiagram::Draw()
{
    // Comes before the canvas test and the drawing methods, which all take their origin and steps
    // from it.
    DrawScale();
    if (!fCanvas)
        return;
    fCanvas->save();
    fCanvas->setPen(SolidPen(clBlack, 1));
    fCanvas->setBrush(Qt::NoBrush);
    fCanvas->setFont(ArialFont(10));
    DrawAxes();
    DrawLine();
    DrawAverage();
    fCanvas->restore();
}

void TShotDiagram::DrawScale()
{
    if (fZoom) {
        const TShotItem* first = Shot(fMinNr);
        fLow = fHigh = first ? T(first->Shot() / 10.0) : 0;
        for (int n = fMinNr + 1; n <= fMaxNr; ++n) {
            const TShotItem* shot = Shot(n);
            if (!shot || shot->Shot() < 0)
                continue;
            // Scores are held in tenths and cut to whole points for the scale: 85, 92 and 104 give
            // a low of 8 and a high of 10.
            const int v = T(shot->Shot() / 10.0);
            fLow = std::min(fLow, v);
            fHigh = std::max(fHigh, v);
        }
    } else {
        fLow = 0;
        fHigh = 10;
    }
    // A value v stands v - fLow + 1 steps above the base line, so one step is free below the
    // lowest. Two are free above fHigh, because a 10.9 is cut to 10 but drawn almost a step
    // higher. Without zoom this makes 13 steps.
    fRange = fHigh - fLow + 3;
    fOriginX = fCanvasX1 + T((fCanvasX2 - fCanvasX1) / 10.0);
    fOriginY = fCanvasY2 - T((fCanvasY2 - fCanvasY1) / 6.25);
    fVScale = fRange != 0 ? double(fOriginY - fCanvasY1) / fRange : 0;
    // One step more than there are shots, which leaves room at both sides: ten shots divide the
    // width by 11.
    const int shots = fMaxNr - fMinNr + 2;
    fHScale = shots != 0 ? double(fCanvasX2 - fOriginX) / shots : 0;
}

void TShotDiagram::DrawAxes()
{
    if (fMinNr >= fMaxNr || !Shot(fMinNr))
        return;
    QPainter& p = *fCanvas;
    const int b = T((fOriginY - fCanvasY1) / 36.0);
    const int l1 = T((fCanvasX2 - fOriginX) / 24.0);
    const int l2 = T((fCanvasX2 - fOriginX) / 48.0);
    const int l3 = T((fOriginY - fCanvasY1) / 24.0);
    const int l4 = T((fOriginY - fCanvasY1) / 48.0);
    PenWalker pen{p, {}};
    pen.MoveTo(fOriginX, fOriginY);
    // The base line stands for fLow - 1, so with a low of 1 the axis does begin at 0 and needs no
    // break.
    if (fZoom && fLow > 1) {
        // The break mark: the value axis does not start at 0.
        const int c = fOriginY - T(fVScale * 0.5);
        pen.LineTo(fOriginX, c + b / 2);
        pen.LineTo(fOriginX + l1 / 2, c + b / 4);
        pen.LineTo(fOriginX - l1 / 2, c - b / 4);
        pen.LineTo(fOriginX, c - b / 2);
    }
    pen.LineTo(fOriginX, fCanvasY1);
    pen.LineTo(fCanvasX2, fCanvasY1);
    pen.LineTo(fCanvasX2, fOriginY);
    pen.LineTo(fOriginX, fOriginY);

    for (int v = fLow; v <= fHigh + 1; ++v) {
        const int y = fOriginY - T((v - fLow + 1) * fVScale);
        p.drawLine(fOriginX, y, fOriginX - l2, y);
        // The tick above fHigh may be 11, which gets a line but no number.
        if (v >= 0 && v <= 10) {
            const QString text = QString::number(v);
            TextOut(p, fOriginX - l2 - 2 - TextWidth(p, text), y - TextHeight(p) / 2, text);
        }
    }
    for (int n = fMinNr; n <= fMaxNr; ++n) {
        const int x = fOriginX + T((n - fMinNr + 1) * fHScale);
        // Goes by the shot's own number, not its place in the range: a range of 11 to 20 is
        // labelled at 20.
        if (n % 10 == 0) {
            p.drawLine(x, fOriginY, x, fOriginY + l3);
            const QString text = QString::number(n);
            TextOut(p, x - TextWidth(p, text) / 2, fOriginY + l3 + 2, text);
        } else {
            p.drawLine(x, fOriginY, x, fOriginY + l4);
        }
    }
}

void TShotDiagram::DrawLine()
{
    const TShotItem* first = Shot(fMinNr);
    if (fMinNr >= fMaxNr || !first || first->Shot() < 0)
        return;
    PenWalker pen{*fCanvas, {}};
    // Uses the tenths uncut and the same steps as DrawAxes, so a 9.5 lies halfway between the
    // ticks of 9 and 10.
    pen.MoveTo(fOriginX + T(fHScale), fOriginY - T((first->Shot() / 10.0 - fLow + 1) * fVScale));
    for (int n = fMinNr + 1; n <= fMaxNr; ++n) {
        const TShotItem* shot = Shot(n);
        if (!shot)
            continue;
        pen.LineTo(fOriginX + T((n - fMinNr + 1) * fHScale),
                   fOriginY - T((shot->Shot() / 10.0 - fLow + 1) * fVScale));
    }
}

void TShotDiagram::DrawAverage()
{
    if (fMinNr >= fMaxNr || !Shot(fMinNr))
        return;
    double sum = 0;
    for (int n = fMinNr; n <= fMaxNr; ++n) {
        const TShotItem* shot = Shot(n);
        if (shot && shot->Shot() >= 0)
            sum += shot->Shot() / 10.0;
    }
    const double average = sum / (fMaxNr - fMinNr + 1);
    // inside the frame, never over the value labels left of it
    const int y = std::clamp(fOriginY - T((average - fLow + 1) * fVScale), fCanvasY1, fOriginY);
    // The dashes are drawn one by one at a length that follows the chart: a
    // pen's dash style is measured in pen widths, which on a printer's
    // resolution makes dashes too fine to see, or shows them one chart and
    // not the next.
    const int dash = std::max(2, T((fCanvasX2 - fOriginX) / 60.0));
    fCanvas->setPen(SolidPen(clBlack, 1));
    // Dash and gap are equally long: 600 pixels of axis give 10 and 10. The minimum of 2 above
    // also keeps the step from being zero, which would make this loop endless.
    for (int x = fOriginX; x < fCanvasX2; x += 2 * dash)
        fCanvas->drawLine(x, y, std::min(x + dash, fCanvasX2), y);
}

// ======================================================================
// TShotStatisticLijst, TShotTextStatistics

TShotStatisticItem* TShotStatisticLijst::FindOrAdd(int value)
{
    for (const auto& item : fItems)
        if (item->Value == value)
            return item.get();
    auto item = std::make_unique<TShotStatisticItem>();
    item->Value = value;
    fItems.push_back(std::move(item));
    return fItems.back().get();
}

void TShotStatisticLijst::SortDescending()
{
    std::stable_sort(fItems.begin(), fItems.end(),
                     [](const auto& a, const auto& b) { return a->Value > b->Value; });
}

void TShotTextStatistics::SetCanvas(QPainter* canvas)
{
    if (canvas)
        fCanvas = canvas;
}

void TShotTextStatistics::SetRect(int x1, int y1, int x2, int y2)
{
    fCanvasX1 = x1;
    fCanvasY1 = y1;
    fCanvasX2 = x2;
    fCanvasY2 = y2;
}

void TShotTextStatistics::SetRange(int minNr, int maxNr)
{
    fMinNr = minNr;
    fMaxNr = maxNr;
}

const TShotItem* TShotTextStatistics::Shot(int nr) const
{
    return nr >= 1 && nr <= int(fShots.size()) ? fShots[size_t(nr - 1)] : nullptr;
}

void TShotTextStatistics::Count()
{
    // Shots are grouped by whole points, so 98 and 91 both count under 9. Emptying the list first
    // lets Draw be called again without doubling the counts.
    fLijst.Clear();
    int low = 0, high = -1;
    for (int n = fMinNr; n <= fMaxNr; ++n) {
        const TShotItem* shot = Shot(n);
        if (!shot || shot->Shot() < 0)
            continue;
        const int v = T(shot->Shot() / 10.0);
        ++fLijst.FindOrAdd(v)->Count;
        if (n == fMinNr) {
            low = high = v;
        } else {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    fLijst.SortDescending();
    // Fills the gaps, so shots of 10, 9 and 7 also list an 8. With no valid shot the high of -1
    // lies below the low and nothing is added.
    for (int v = low; v <= high; ++v)
        fLijst.FindOrAdd(v);
    // Needed again because the filled-in values were put at the end of the list.
    fLijst.SortDescending();
}

void TShotTextStatistics::Draw()
{
    Count();
    if (!fCanvas)
        return;
    QPainter& p = *fCanvas;
    p.save();
    p.setPen(SolidPen(clBlack, 1));
    p.setBrush(Qt::NoBrush);
    int size = 10;
    p.setFont(ArialFont(size));
    const int cw = (fCanvasX2 - fCanvasX1) / 6;
    // Tries at most two smaller sizes, 9 and 8; text that is still too wide at 8 is drawn at 8.
    for (int step = 0; step < 2 && TextWidth(p, QStringLiteral("88 x 88 ")) > cw; ++step)
        p.setFont(ArialFont(--size));
    const int left = fCanvasX1 + cw / 3;
    int x = left;
    int y = fCanvasY1;
    for (int i = 0; i < fLijst.Count(); ++i) {
        const TShotStatisticItem& item = fLijst.Items(i);
        const QString count = QString::number(item.Count) + QStringLiteral(" x ");
        // Set on each pass, since the one before ended in bold, and the width of the count must be
        // measured in the plain font.
        p.setFont(ArialFont(size));
        TextOut(p, x, y, count);
        const int behind = x + TextWidth(p, count);
        p.setFont(ArialFont(size, true));
        TextOut(p, behind, y, QString::number(item.Value));
        x += cw;
        // The seventh value starts a second row half the rectangle lower; the values 10 down to 0
        // fill six columns and then five.
        if ((i + 1) % 6 == 0) {
            x = left;
            y += (fCanvasY2 - fCanvasY1) / 2;
        }
    }
    p.restore();
}
