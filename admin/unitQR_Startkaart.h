#pragma once
// The start card of one shooter as a report: one A4 page in portrait, all of
// it on a title band, laid out in report pixels.
//
// Every line of the card has its caption label ("<value>Text", or the named
// BlVB1, BlVB3, BlVB5 and QRLKvXtext), a bold colon ("<value>Colon") and its
// value label (QRLLicNr, QRLNaam, ...).

#include "platform/print/Report.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// What a start card shows: the text of every label that is filled, the lines
// of the memo, the report title, and the components left out.
struct TStartKaartFields {
    QString title;
    QMap<QString, QString> texts; // component name -> text
    QStringList memo;
    QSet<QString> disabled;
};

class TQRStartKaartForm {
public:
    TQRStartKaartForm();

    TReport& QRStartkaart() { return fReport; }

    // Puts the fields on the card. Every component is enabled first, so
    // what one card switched off does not stay off on the next.
    void Apply(const TStartKaartFields& fields);

    // The components that make up a line of the card (caption, colon, value
    // and what belongs to it), by the name of its value label.
    static QStringList LineComponents(const QString& value);

private:
    // One line of the card with the places its colon and value were laid out at.
    struct TLine {
        TReportLabel* caption;
        TReportLabel* colon;
        TReportLabel* value;
        QRect captionHome, colonHome, valueHome;
        std::vector<std::pair<TReportComponent*, QRect>> withValue; // what moves with the value (a box round it)
    };
    // A caption takes the room it needs: the colon and value columns of its
    // block move right as far as every value of the block still fits in its
    // box; a caption still too long is cut before the colon.
    void FitCaptions();

    TReport fReport;
    std::vector<std::vector<TLine>> fBlocks; // the lines that share a colon column
};
