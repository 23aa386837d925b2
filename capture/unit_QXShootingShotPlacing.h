#pragma once
// Targets and shot pictures: the geometry of a target (its rings with
// diameters, values and numbering, its black and its colours), the set of
// known targets with the seven built-in ones and the target-layout file (.tf),
// and the drawing of a target with the hits of a series and their mean point,
// a line diagram of shot values and a text histogram of them.
//
// Lengths of a target are millimetres; hit positions arrive in hundredths of
// a millimetre (32700: no position) or in millimetres (327: no position).
// Drawing goes to a QPainter, so the same code draws on a window, an image or
// a printer; pixel sizes follow from the rectangle, never from screen units.

#include "platform/rtl/Extended80.h"
#include "platform/rtl/Graphics.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

class QPainter;
class TQXFileStream;
class TQXReader;
class TQXWriter;
class TShotItem;

class TTarget {
public:
    static constexpr int RingCount = 16;

    TTarget();
    void Assign(const TTarget& source);

    // One target block of the target-layout file. Reading goes through the
    // setters, so MaxRings is clamped and the name upper-cased.
    void WriteToStream(TQXFileStream& stream) const;
    void ReadFromStream(TQXFileStream& stream);
    void WriteToStream(TQXWriter& writer) const;
    void ReadFromStream(TQXReader& reader);

    // The diameter of the first ring (from ring 0 outward) with that value; 0 when none.
    double GetDiameterOfValue(int value) const;

    int MaxRings() const { return fMaxRings; }
    void SetMaxRings(int value); // clamped to 2..15
    double BulletSize() const { return fBulletSize; }
    void SetBulletSize(double value);
    double TargetSize() const { return fTargetSize; }
    void SetTargetSize(double value);
    double SubTargetSize() const { return fSubTargetSize; }
    void SetSubTargetSize(double value);
    double RingSize() const { return fRingSize; }
    void SetRingSize(double value);

    // An index below 0 reads ring 0, above 15 ring 15; writing outside 0..15 does nothing.
    double RingDiameter(int index) const;
    void SetRingDiameter(int index, double value);
    int RingValue(int index) const;
    void SetRingValue(int index, int value);
    bool RingNumbered(int index) const;
    void SetRingNumbered(int index, bool value);

    double BlackSize() const { return fBlackSize; }
    void SetBlackSize(double value);
    bool FillFirstRing() const { return fFillFirstRing; }
    void SetFillFirstRing(bool value);
    bool Inverse() const { return fInverse; }
    void SetInverse(bool value);
    TColor BackColor() const { return fBackColor; }
    void SetBackColor(TColor value);
    TColor InsideColor() const { return fInsideColor; }
    void SetInsideColor(TColor value);
    TColor OutsideColor() const { return fOutsideColor; }
    void SetOutsideColor(TColor value);
    const TFont& TextFont() const { return fTextFont; }
    TFont& TextFont() { return fTextFont; }
    void SetTextFont(const TFont& value) { fTextFont.Assign(value); }
    QString TargetName() const { return fTargetName.toUpper(); }
    void SetTargetName(const QString& value);
    bool TextDiagonal() const { return fTextDiagonal; }
    void SetTextDiagonal(bool value);

private:
    static int Clip(int index);

    int fMaxRings = 11;
    double fBulletSize = 4.5;
    double fTargetSize = 100;
    double fSubTargetSize = 100;
    double fRingSize = 0.15;
    std::array<double, RingCount> fRingDiameter{};
    std::array<int, RingCount> fRingValue{};
    std::array<bool, RingCount> fRingNumbered{};
    double fBlackSize = 30.5;
    bool fFillFirstRing = false;
    bool fInverse = false;
    TColor fBackColor = clNone;
    TColor fInsideColor = clBlack;
    TColor fOutsideColor = clWhite;
    TFont fTextFont;
    QString fTargetName;
    bool fTextDiagonal = false;
};

class TShotPlacing {
public:
    static constexpr const char* Signature = "Target Layout File";

    // The seven built-in targets, then the target-layout file named in the
    // registry or "default.tf" beside the program; the first target is current.
    TShotPlacing();
    ~TShotPlacing();
    TShotPlacing(const TShotPlacing&) = delete;
    TShotPlacing& operator=(const TShotPlacing&) = delete;

    // Targets (with their names) and the zoom; not the colours, rectangle, canvas or file fields.
    void Assign(const TShotPlacing& source);

    TTarget* AddTarget(const QString& name);
    void ClearTargets();
    // Compared in upper case; nullptr when none.
    TTarget* FindTarget(const QString& name) const;
    TTarget* Targets(int index) const; // raises ERangeError outside the list
    int TargetCount() const { return int(fTargets.size()); }
    TTarget* CurrentTarget() const { return fCurrentTarget; }
    void SetCurrentTarget(TTarget* target); // nullptr is ignored

    // Makes the target of a discipline's target kind (0..7) current. Returns
    // it, or nullptr (kind 0, or no target of that name) and keeps the current one.
    TTarget* SelectTargetType(int targetType);

    // True when the file was read. A wrong signature or a damaged file shows
    // "Error reading Target-File" and keeps the targets as they were.
    bool LoadFromFile(const QString& fileName);
    // Written through a temporary file, so a failed save leaves the old file.
    bool SaveToFile(const QString& fileName);
    void LoadDefault();

    QString FileName() const { return fFileName; }
    bool FileLoaded() const { return fFileLoaded; }
    Extended80 FileVersion() const { return fFileVersion; }
    QString FileSignature() const { return fFileSignature; }

    // -1: the whole target fills the rectangle; 0 or more: the ring of that value does.
    int Zoom() const { return fZoom; }
    void SetZoom(int value);
    void ZoomIn();
    void ZoomOut();

    TColor BulletColor() const { return fBulletColor; }
    void SetBulletColor(TColor value) { fBulletColor = value; }
    TColor BulletLastColor() const { return fBulletLastColor; }
    void SetBulletLastColor(TColor value) { fBulletLastColor = value; }

    // Drawing.
    QPainter* Canvas() const { return fCanvas; }
    void SetCanvas(QPainter* canvas); // nullptr is ignored
    int CanvasX1() const { return fCanvasX1; }
    int CanvasY1() const { return fCanvasY1; }
    int CanvasX2() const { return fCanvasX2; }
    int CanvasY2() const { return fCanvasY2; }
    void SetCanvasX1(int value) { fCanvasX1 = value; }
    void SetCanvasY1(int value) { fCanvasY1 = value; }
    void SetCanvasX2(int value) { fCanvasX2 = value; }
    void SetCanvasY2(int value) { fCanvasY2 = value; }
    void SetRect(int x1, int y1, int x2, int y2);

    // Pixels per millimetre and the centre of the rectangle; false when
    // there is nothing to draw (empty rectangle, no target, no usable diameter).
    struct Scale {
        double SX = 0, SY = 0, CX = 0, CY = 0;
    };
    bool ComputeScale(Scale& scale) const;

    void DrawTarget();
    void DrawShot(TColor color, double x, double y); // millimetres
    void PlaceShotMM(bool last, double x, double y);
    void PlaceShot(int x, int y, bool last); // hundredths of a millimetre

    void ClearMean();
    void AddMeanShotMM(double x, double y);
    void AddMeanShot(int x, int y);
    void DrawMeanPoint();
    double SumX() const { return fSumX; }
    double SumY() const { return fSumY; }
    int MeanCount() const { return fMeanCount; }

private:
    std::vector<std::unique_ptr<TTarget>> fTargets;
    TTarget* fCurrentTarget = nullptr;
    QString fFileName;
    bool fFileLoaded = false;
    Extended80 fFileVersion;
    QString fFileSignature;
    int fZoom = 0;
    QPainter* fCanvas = nullptr;
    int fCanvasX1 = 0, fCanvasX2 = 0, fCanvasY1 = 0, fCanvasY2 = 0;
    double fSumX = 0, fSumY = 0;
    int fMeanCount = 0;
    TColor fBulletColor = clWhite;
    TColor fBulletLastColor = clLime;
};

// The shots of a card by shot number 1..60 (not owned; nullptr: no shot).
using TShotArray = std::array<const TShotItem*, 60>;

enum class TDiagramStyle { dsLine, dsBar };

// A line diagram of the shot values over the shot numbers.
class TShotDiagram {
public:
    TShotDiagram();

    QPainter* Canvas() const { return fCanvas; }
    void SetCanvas(QPainter* canvas); // nullptr is ignored
    void SetRect(int x1, int y1, int x2, int y2);
    void SetShots(const TShotArray& shots) { fShots = shots; }
    void SetRange(int minNr, int maxNr);
    int MinNr() const { return fMinNr; }
    int MaxNr() const { return fMaxNr; }
    bool Zoom() const { return fZoom; }
    void SetZoom(bool value) { fZoom = value; }
    // Kept; the diagram is always drawn as a line.
    TDiagramStyle Style() const { return fStyle; }
    void SetStyle(TDiagramStyle value) { fStyle = value; }

    void Draw();

    // Computed by Draw.
    int OriginX() const { return fOriginX; }
    int OriginY() const { return fOriginY; }
    int Low() const { return fLow; }
    int High() const { return fHigh; }
    int Range() const { return fRange; }
    double VScale() const { return fVScale; }
    double HScale() const { return fHScale; }

private:
    const TShotItem* Shot(int nr) const;
    void DrawScale();
    void DrawAxes();
    void DrawLine();
    void DrawAverage();

    QPainter* fCanvas = nullptr;
    int fCanvasX1 = 0, fCanvasX2 = 0, fCanvasY1 = 0, fCanvasY2 = 0;
    TShotArray fShots{};
    int fMinNr = 0, fMaxNr = 0;
    bool fZoom = false;
    TDiagramStyle fStyle = TDiagramStyle::dsLine;
    int fOriginX = 0, fOriginY = 0;
    int fLow = 0, fHigh = 0, fRange = 0;
    double fVScale = 0, fHScale = 0;
};

struct TShotStatisticItem {
    int Count = 0;
    int Value = 0; // whole rings
};

class TShotStatisticLijst {
public:
    TShotStatisticItem* FindOrAdd(int value);
    void SortDescending();
    void Clear() { fItems.clear(); }
    int Count() const { return int(fItems.size()); }
    const TShotStatisticItem& Items(int index) const { return *fItems.at(size_t(index)); }

private:
    std::vector<std::unique_ptr<TShotStatisticItem>> fItems;
};

// A text histogram of the shot values: "3 x 10" (three hits of 10), highest value first.
class TShotTextStatistics {
public:
    QPainter* Canvas() const { return fCanvas; }
    void SetCanvas(QPainter* canvas); // nullptr is ignored
    void SetRect(int x1, int y1, int x2, int y2);
    void SetShots(const TShotArray& shots) { fShots = shots; }
    void SetRange(int minNr, int maxNr);

    // Counts the shots into Lijst (also without a canvas), then writes them.
    void Draw();
    void Count();
    const TShotStatisticLijst& Lijst() const { return fLijst; }

private:
    const TShotItem* Shot(int nr) const;

    QPainter* fCanvas = nullptr;
    int fCanvasX1 = 0, fCanvasX2 = 0, fCanvasY1 = 0, fCanvasY2 = 0;
    TShotArray fShots{};
    int fMinNr = 0, fMaxNr = 0;
    TShotStatisticLijst fLijst;
};
