#pragma once
// One shot: its value in tenths of a ring and where it hit the target.

class TShotItem {
public:
    // No shot, no position.
    static constexpr int NoShot = -10;
    static constexpr int NoOffset = 32700;

    // The value in tenths of a ring (10.9 is 109); -10 when there is no shot.
    int Shot() const { return shot_; }
    void SetShot(int value) { shot_ = value; }
    // The hit position in hundredths of a millimetre from the centre; 32700 when unknown.
    int XOffset() const { return xOffset_; }
    void SetXOffset(int value) { xOffset_ = value; }
    int YOffset() const { return yOffset_; }
    void SetYOffset(int value) { yOffset_ = value; }

    // The value in rings (Shot / 10). Setting it rounds to whole tenths,
    // halves to the even neighbour (10.25 gives 102, 10.75 gives 108).
    double ShotReal() const { return shot_ / 10.0; }
    void SetShotReal(double value);
    // Cut down to whole rings, still in tenths (109 gives 100; -10 stays -10).
    int ShotRounded() const { return (shot_ / 10) * 10; }
    // Whole rings (109 gives 10; -10 gives -1).
    int ShotTrunced() const { return shot_ / 10; }

    void Assign(const TShotItem& source) { *this = source; }
    bool operator==(const TShotItem& other) const = default;

private:
    int shot_ = NoShot;
    int xOffset_ = NoOffset;
    int yOffset_ = NoOffset;
};
