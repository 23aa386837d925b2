#pragma once
// The tie-break key of a shooter or team (how many tens, nines, ... down to
// zeros) and the split of a packed total into its sub-totals.

#include <QString>
#include <array>
#include <vector>

// One counter of shots of one whole-ring value.
class TSchotAantalItem {
public:
    int Count() const { return fCount; }
    void SetCount(int value) { fCount = value; }

private:
    int fCount = 0;
};

// Eleven counters, for the whole-ring values 0 to 10.
class TAantal {
public:
    TAantal() = default;

    // Counts one shot, given in rings (the stored tenths divided by 10), under
    // its integer part (truncated: 10.9 is a ten); a value outside 0..10
    // (a missing shot) is not counted.
    void AddShot(double value);
    // The counter of a whole-ring value 0..10; raises ERangeError outside.
    TSchotAantalItem& Items(int index);
    const TSchotAantalItem& Items(int index) const;
    // The 33-character key: the counts of 10, 9, ... 0, three digits each, so
    // that comparing keys as text compares the counts from the tens down.
    QString GetAantalString() const;

private:
    std::array<TSchotAantalItem, 11> fItems{};
};

// One part of a packed total.
class TSubTotal {
public:
    explicit TSubTotal(double value = 0) : fValue(value) {}
    double Value() const { return fValue; }
    void SetValue(double value) { fValue = value; }

private:
    double fValue;
};

// Splits a number that packs sub-totals as groups of four decimal digits
// (12345678 holds 1234 and 5678). The first entry is the lowest group.
class TSubTotalParser {
public:
    TSubTotalParser() = default;

    // Appends the sub-totals of the value (Clear first for a fresh split). A
    // value below 10000 (negative or with a fraction too) is one sub-total;
    // of a larger value, the fraction of the lowest group is dropped.
    void Parse(double value);
    void Clear();
    int GetCount() const;
    // The sub-total at the index (0 = lowest group); -10 outside the list.
    double GetSubTotal(int index) const;
    // True when any sub-total has a fractional part.
    bool HasFraction() const;
    // Removes every sub-total that is not above the limit.
    void RemoveUpTo(double limit);

private:
    std::vector<TSubTotal> fItems;
};
