#pragma once
// The fixed vocabularies of the card reader: reader models, card types,
// target kinds and shot counts, with their names as the user sees them and as
// the settings keep them.

#include <QString>
#include <QStringList>

// Reader models.
enum TTargetReaderDevice : int {
    trdGeen = 0,                  // no reader
    trdDisagRMIII = 1,
    trdDisagRMIV = 2,             // also SAM4000
    trdRikaSAG1 = 3,
    trdDisagRMIIIUniversal = 4,
    trdDisagRMIIIModern = 5,
};
inline constexpr int TargetReaderDeviceCount = 6;

// Card types.
enum TTargetReaderCard : int {
    trcEnkelSchots = 0, // single-shot cards
    trc5erBand = 1,
    trc10erBand = 2,
};
inline constexpr int TargetReaderCardCount = 3;

// The model names, in the order of their values.
QStringList TargetReaderDeviceNames();
// The name of a model; a value without a name gives its hexadecimal form
// ("$00000007").
QString TargetReaderDeviceToName(int device);
// The value of a model name (exact); a name that is not in the list is read
// as a number ("7", "$00000007"). Raises EConvertError when it is neither.
int NameToTargetReaderDevice(const QString& name);
// As NameToTargetReaderDevice, without raising: false when it is neither.
bool TryNameToTargetReaderDevice(const QString& name, int& device);

// The card type names, in the order of their values.
QStringList TargetReaderCardNames();
// As for the models: hexadecimal form for a value without a name.
QString TargetReaderCardToName(int card);
// The value of a card type name (exact); a number is read as such; anything
// else gives 0.
int NameToTargetReaderCard(const QString& name);

// Target kinds 0..7 (a discipline's Schijftype): their names in order.
void FillTargetTypeList(QStringList& list);
// An unknown kind gives "Niet Bekend".
QString TargetTypeToName(int targetType);
// Exact name; an unknown name gives 0.
int NameToTargetType(const QString& name);
inline constexpr int TargetTypeCount = 8;

// The shot counts a card can be set to: 10, 20, 24, 30, 40, 60.
void FillShotCountList(QStringList& list);
// A count not in the list gives "10".
QString ShotCountToName(int shotCount);
// An unknown name gives 10.
int NameToShotCount(const QString& name);
