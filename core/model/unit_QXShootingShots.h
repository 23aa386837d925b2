#pragma once
// One shot: its value in tenths of a ring and where it hit the target.

#include <QString>

class TShotItem {
public:
    // No shot, no position.
    static constexpr int NoShot = -10;
    static constexpr int NoOffset = 32700;
    // The highest value a shot can have, in tenths (10.9). What an electronic
    // target reports above it is a fault of its bridge, not a shot.
    static constexpr int HighestShot = 109;

    // The value in tenths of a ring (10.9 is 109); -10 when there is no shot.
    int Shot() const { return fShot; }
    void SetShot(int value) { fShot = value; }
    // The hit position in hundredths of a millimetre from the centre; 32700 when unknown.
    int XOffset() const { return fXOffset; }
    void SetXOffset(int value) { fXOffset = value; }
    int YOffset() const { return fYOffset; }
    void SetYOffset(int value) { fYOffset = value; }

    // The value in rings (Shot / 10). Setting it rounds to whole tenths,
    // halves to the even neighbour (10.25 gives 102, 10.75 gives 108).
    double ShotReal() const { return fShot / 10.0; }
    void SetShotReal(double value);
    // Cut down to whole rings, still in tenths (109 gives 100; -10 stays -10).
    int ShotRounded() const { return (fShot / 10) * 10; }
    // Whole rings (109 gives 10; -10 gives -1).
    int ShotTrunced() const { return fShot / 10; }

    void Assign(const TShotItem& source) { *this = source; }
    bool operator==(const TShotItem& other) const = default;

private:
    int fShot = NoShot;
    int fXOffset = NoOffset;
    int fYOffset = NoOffset;
};

// "Schot <number> heeft de onmogelijke waarde 15,0": what the log and the
// finals program say of a shot above HighestShot that was not taken.
QString ImpossibleShotText(int number, int value);
