/*
 * Translates between the numbers the card reader works with and the Dutch names shown to the user.
 * In the three name tables a name's position is its value, so forward lookups index the table and
 * reverse lookups search it. Models and card types without a name are shown in hexadecimal, and
 * their reverse lookups also accept numbers; target kinds and shot counts fall back to a default
 * instead.
 */
#include "core/reader/unit_TargetReaderDefs.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/NumberText.h"

#include <algorithm>
#include <array>

namespace {

// The order must follow TTargetReaderDevice. With more names than the count this does not compile,
// but with fewer the last entries are null pointers without a warning.
const std::array<const char*, TargetReaderDeviceCount> kDeviceNames = {
    "geen",
    "DISAG RMIII",
    "DISAG RMIV & SAM4000",
    "RIKA SAG1",
    "DISAG RMIII/Universal",
    "DISAG RMIII modern",
};

const std::array<const char*, TargetReaderCardCount> kCardNames = {
    "Enkel schots kaarten",
    "5er Band",
    "10er Band",
};

const std::array<const char*, TargetTypeCount> kTargetTypeNames = {
    "Niet Bekend",
    "Luchtgeweer 10m",
    "Luchtpistool 10m",
    "Klein kaliber Geweer 50m",
    "Klein kaliber Pistool ISSF 25m/50m schijf",
    "Klein kaliber Geweer 12m",
    "Klein kaliber Pistool 10m",
    "Groot kaliber geweer 100m schijf \"Woerden\"",
};

const std::array<int, 6> kShotCounts = {10, 20, 24, 30, 40, 60};

// The hexadecimal form of a value without a name: "$" and eight digits.
QString HexName(int value) {
    // The cast turns a negative value into its 32-bit pattern: -1 gives eight F digits, not a
    // minus sign.
    return QStringLiteral("$") + rtl::IntToHex(static_cast<quint32>(value), 8);
}

// Exact, case-sensitive search: "RIKA SAG1" gives 3 in the model table, "rika sag1" gives -1.
template <std::size_t N>
int IndexOfName(const std::array<const char*, N>& names, const QString& name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (name == QString::fromUtf8(names[i]))
            return static_cast<int>(i);
    }
    return -1;
}

template <std::size_t N>
QStringList ToList(const std::array<const char*, N>& names) {
    QStringList list;
    for (const char* name : names)
        list << QString::fromUtf8(name);
    return list;
}

} // namespace

QStringList TargetReaderDeviceNames() {
    return ToList(kDeviceNames);
}

QString TargetReaderDeviceToName(int device) {
    if (device >= 0 && device < TargetReaderDeviceCount)
        return QString::fromUtf8(kDeviceNames[device]);
    return HexName(device);
}

// True does not mean a known model: "9" is no list name but reads as a number, so device becomes
// 9.
bool TryNameToTargetReaderDevice(const QString& name, int& device) {
    const int index = IndexOfName(kDeviceNames, name);
    if (index >= 0) {
        device = index;
        return true;
    }
    return rtl::TryStrToInt(name, device);
}

int NameToTargetReaderDevice(const QString& name) {
    const int index = IndexOfName(kDeviceNames, name);
    if (index >= 0)
        return index;
    return rtl::StrToInt(name); // raises the conversion error
}

QStringList TargetReaderCardNames() {
    return ToList(kCardNames);
}

QString TargetReaderCardToName(int card) {
    if (card >= 0 && card < TargetReaderCardCount)
        return QString::fromUtf8(kCardNames[card]);
    return HexName(card);
}

int NameToTargetReaderCard(const QString& name) {
    const int index = IndexOfName(kCardNames, name);
    if (index >= 0)
        return index;
    // Unreadable text becomes trcEnkelSchots; a number is not checked against the card types, so
    // "7" gives 7.
    return rtl::StrToIntDef(name, 0);
}

void FillTargetTypeList(QStringList& list) {
    list = ToList(kTargetTypeNames);
}

QString TargetTypeToName(int targetType) {
    if (targetType >= 0 && targetType < TargetTypeCount)
        return QString::fromUtf8(kTargetTypeNames[targetType]);
    return QString::fromUtf8(kTargetTypeNames[0]);
}

int NameToTargetType(const QString& name) {
    // A failed search gives -1, which max lifts to 0, the entry "Niet Bekend".
    return std::max(IndexOfName(kTargetTypeNames, name), 0);
}

void FillShotCountList(QStringList& list) {
    list.clear();
    for (int count : kShotCounts)
        list << QString::number(count);
}

QString ShotCountToName(int shotCount) {
    for (int count : kShotCounts) {
        if (count == shotCount)
            return QString::number(count);
    }
    // There is no rounding to the nearest count: 25 gives "10", not "24".
    return QStringLiteral("10");
}

int NameToShotCount(const QString& name) {
    for (int count : kShotCounts) {
        // Compares text, not numbers, so "020" does not match 20 and ends as 10.
        if (name == QString::number(count))
            return count;
    }
    return 10;
}
