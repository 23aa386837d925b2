#pragma once
// The start-number card of a shooter (landscape): the start number in large
// figures with the name, licence and club, the match's top and bottom texts
// and two pictures. Mode 0 prints texts and pictures, 1 the pictures only,
// 2 everything but the pictures.

#include "platform/print/Report.h"

#include <QString>
#include <memory>
#include <vector>

class TGraphic;
class TNaw;
class TRugNummerOptions;

// What a card shows besides the match's options.
struct TRugNummerShooter {
    int rugNr = 0;
    QString name;     // "AchterNaam, Naam"
    QString licence;
    QString club;     // club code, two blanks, club name
};

// The width of a picture shown at the place's height, keeping its
// proportions; 0 for a picture without height or width.
int RugNummerPictureWidth(int pictureWidth, int pictureHeight, int placeHeight);

class TqrRugnummer {
public:
    TqrRugnummer();
    TReport& Report() { return fReport; }

    // Fills the card for the mode. The right picture keeps its right edge at
    // the design's right edge on every card.
    void Fill(int mode, const TRugNummerShooter& shooter, const TRugNummerOptions& options);

    // The design: the card's width, the places of the pictures, the start number's top.
    static constexpr int kDesignWidth = 672;
    static constexpr int kLeftPictureLeft = 28;
    static constexpr int kLeftPictureWidth = 172;
    static constexpr int kRightPictureLeft = 471;
    static constexpr int kRightPictureWidth = 173;
    static constexpr int kRightEdge = kRightPictureLeft + kRightPictureWidth; // 644
    static constexpr int kPictureHeight = 58;
    static constexpr int kRugNrTop = 48;
    static constexpr int kTopTextPixels = 73;
    static constexpr int kPictureGap = 8;

private:
    void SetPicture(TReportImage& place, const TGraphic* picture, bool anchorRight);
    static void FitTopText(TReportLabel& text, const TReportComponent& left, const TReportComponent& right);
    TReport fReport;
};

class TPrintRugNummer {
public:
    TPrintRugNummer();
    ~TPrintRugNummer();
    TPrintRugNummer(const TPrintRugNummer&) = delete;
    TPrintRugNummer& operator=(const TPrintRugNummer&) = delete;
    void Assign(const TPrintRugNummer&) {}

    TqrRugnummer& Form() { return *fForm; }

    // The card of the shooter loaded in the totals facade, on the printer;
    // between BeginBatch and EndBatch the cards are gathered and EndBatch
    // prints them as one job (one PDF of many pages without a printer).
    void Print(int Mode);
    // The card of the loaded shooter in the preview.
    void Preview(int Mode);

    void BeginBatch();
    // Prints the gathered cards; nothing when there are none.
    void EndBatch();
    int GatheredPages() const { return int(fBatch.pages.size()); }

    // The shooter's card texts from a shooter record.
    static TRugNummerShooter ShooterOf(const TNaw& naw, const QString& name);

private:
    void FillFromCurrent(int Mode);
    std::unique_ptr<TqrRugnummer> fForm;
    bool fBatching = false;
    TCanvasRecording fBatch;
};
