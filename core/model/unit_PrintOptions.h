#pragma once
// The print settings of a match: the container TPrintOptions with its four
// parts (start card, score form, start-number card, results list).
//
// Like the other option objects, setters mark an object modified only on a
// change and Assign goes through the setters. Unlike them, the block readers
// store the values as read, without marking anything modified.

#include "core/model/unit_Options.h"

#include "platform/rtl/Graphics.h"

#include <QString>
#include <memory>

// The start card.
class TStartKaartOptions : public TOptionsObject {
    ZQ_OPTION(QString, Reserved, QString())
    ZQ_OPTION(bool, AutoPrint, false)
    ZQ_OPTION(bool, ShowAdres, true)          // from 2.1
    ZQ_OPTION(bool, ShowPCWoonplaats, true)   // from 2.1
    ZQ_OPTION(bool, ShowTelefoonnummer, true) // from 2.1
    ZQ_OPTION(bool, ShowVasteBaan, false)
    ZQ_OPTION(bool, ShowPrestatie, false)
    ZQ_OPTION(bool, ShowKvX, false)
    ZQ_OPTION(bool, ShowRecMed, false)
    ZQ_OPTION(bool, ShowSerie, true)
    ZQ_OPTION(bool, ShowBaan, true)
    ZQ_OPTION(bool, ShowBankRekening, false)
    ZQ_OPTION(bool, ShowHandTekening, true)
    ZQ_OPTION(QString, TopText1, QString())
    ZQ_OPTION(QString, TopText2, QString())
    ZQ_OPTION(QString, BottomText1, QString())
    ZQ_OPTION(QString, BottomText2, QString())
    ZQ_OPTION(QString, ExtraText, QString()) // from 2.2; several lines

public:
    void Assign(const TStartKaartOptions& source);
    void LoadFromStream(TQXReader& reader, const Extended80& version);
    void SaveToStream(TQXWriter& writer, const Extended80& version) const;
};

// The score forms.
class TScoreFormulierOptions : public TOptionsObject {
    ZQ_OPTION(QString, UsePrinter, QString())
    ZQ_OPTION(bool, AutoPrintShooter, true)
    ZQ_OPTION(bool, AutoPrintTeam, true) // from 2.9; older files: AutoPrintShooter
    ZQ_OPTION(bool, AutoPrintTelburo, true)
    ZQ_OPTION(bool, HighGraphics, true)
    ZQ_OPTION(int, LowColor, 0xBDBDBD)
    ZQ_OPTION(bool, UseZoom, true)
    ZQ_OPTION(bool, ZoomOnSerie, true)
    ZQ_OPTION(bool, ZoomOn10, false)
    ZQ_OPTION(int, ReservedNumber, 8) // from 2.1
    ZQ_OPTION(bool, ShowShotGraphic, true)
    ZQ_OPTION(bool, ShowLineGraphic, true)
    ZQ_OPTION(bool, ShowVasteBaan, false)
    ZQ_OPTION(bool, ShowPrestatie, false)
    ZQ_OPTION(bool, ShowKvX, false)
    ZQ_OPTION(bool, ShowRecMed, false)
    ZQ_OPTION(bool, ShowSerie, false)
    ZQ_OPTION(bool, ShowBaan, false)
    ZQ_OPTION(bool, ShowYearResults, false)
    ZQ_OPTION(bool, ShowHandTekening, true)
    ZQ_OPTION(QString, DesignImage, QString())
    ZQ_OPTION(QString, TopTextPersoonlijk, QStringLiteral("PERSOONLIJK RESULTAAT FORMULIER"))
    ZQ_OPTION(QString, TopTextKorps, QStringLiteral("KORPS RESULTAAT FORMULIER"))
    ZQ_OPTION(QString, TopTextVasteBaan, QStringLiteral("VASTE BAAN FORMULIER"))
    ZQ_OPTION(QString, TopTextAll, QString())
    ZQ_OPTION(QString, BottomText1, QString())
    ZQ_OPTION(QString, BottomText2, QString())
    // Formats of the old run-time: "/" is the date separator, "nn" the minutes.
    ZQ_OPTION(QString, SDateFormat, QStringLiteral("dd/mm/yyyy"))
    ZQ_OPTION(QString, LTimeFormat, QStringLiteral("hh:nn"))

public:
    void Assign(const TScoreFormulierOptions& source);
    void LoadFromStream(TQXReader& reader, const Extended80& version);
    void SaveToStream(TQXWriter& writer, const Extended80& version) const;
};

// The start-number card. The pictures themselves (not their file names) are
// kept in the match file.
class TRugNummerOptions : public TOptionsObject {
    ZQ_OPTION(QString, Reserved, QString())
    ZQ_OPTION(QString, TopText1, QString())
    ZQ_OPTION(QString, TopText2, QString())
    ZQ_OPTION(QString, BottomText1, QString())
    ZQ_OPTION(QString, BottomText2, QString())

public:
    TRugNummerOptions() = default;
    TRugNummerOptions(const TRugNummerOptions&) = delete;
    TRugNummerOptions& operator=(const TRugNummerOptions&) = delete;

    // nullptr: no picture. The setters keep a copy and mark the object
    // modified when the picture differs (presence, kind or bytes).
    TGraphic* LeftPicture() const { return fLeftPicture.get(); }
    void SetLeftPicture(const TGraphic* value);
    TGraphic* RightPicture() const { return fRightPicture.get(); }
    void SetRightPicture(const TGraphic* value);

    void Assign(const TRugNummerOptions& source);
    void LoadFromStream(TQXReader& reader, const Extended80& version);
    void SaveToStream(TQXWriter& writer, const Extended80& version) const;

private:
    void ChangePicture(std::unique_ptr<TGraphic>& field, const TGraphic* value);

    std::unique_ptr<TGraphic> fLeftPicture;
    std::unique_ptr<TGraphic> fRightPicture;
};

// Printing of the results list.
class TPrintUitslagenOptions : public TOptionsObject {
    ZQ_OPTION(QString, UsePrinter, QString())
    ZQ_OPTION(QString, FileToUse, QString())
    ZQ_OPTION(bool, NewPageByDisciplineVorm, true)
    ZQ_OPTION(bool, NewPageByDiscipline, false)
    ZQ_OPTION(bool, NewPageByKlasse, false)
    ZQ_OPTION(bool, PrintKvX, false)

public:
    void Assign(const TPrintUitslagenOptions& source);
    void LoadFromStream(TQXReader& reader, const Extended80& version);
    void SaveToStream(TQXWriter& writer, const Extended80& version) const;
};

// The print settings of a match; owns its four parts.
class TPrintOptions : public TOptionsObject {
    ZQ_OPTION(QString, Reserved, QString())

public:
    TPrintOptions() = default;
    TPrintOptions(const TPrintOptions&) = delete;
    TPrintOptions& operator=(const TPrintOptions&) = delete;

    TStartKaartOptions& StartKaart() { return fStartKaart; }
    const TStartKaartOptions& StartKaart() const { return fStartKaart; }
    TScoreFormulierOptions& ScoreFormulier() { return fScoreFormulier; }
    const TScoreFormulierOptions& ScoreFormulier() const { return fScoreFormulier; }
    TRugNummerOptions& RugNummer() { return fRugNummer; }
    const TRugNummerOptions& RugNummer() const { return fRugNummer; }
    TPrintUitslagenOptions& PrintUitslagen() { return fPrintUitslagen; }
    const TPrintUitslagenOptions& PrintUitslagen() const { return fPrintUitslagen; }

    // The container's own flag or any part's; setting it sets all five.
    bool IsModified() const override;
    void SetModified(bool value) override;

    void Assign(const TPrintOptions& source);
    // Its own value, then start card, score form, start-number card and results list.
    void LoadFromStream(TQXReader& reader, const Extended80& version);
    void SaveToStream(TQXWriter& writer, const Extended80& version) const;

private:
    TStartKaartOptions fStartKaart;
    TScoreFormulierOptions fScoreFormulier;
    TRugNummerOptions fRugNummer;
    TPrintUitslagenOptions fPrintUitslagen;
};
