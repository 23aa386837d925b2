#pragma once
// Printing the start card of the shooter held by the program's totals
// facade, straight to the printer (no preview).

#include "admin/unitQR_Startkaart.h"
#include "platform/rtl/DateTime.h"

#include <memory>

class TNaw;
class TStartKaartOptions;
class TWedstrijd;

// The start card of a shooter: every text and every switched-off component,
// worked out afresh from the record, the match's start card options, its
// disciplines and classes and its championship and fixed-lane wordings.
// `name` is the shooter's name as "AchterNaam, Naam"; `now` gives the date and
// time on the card ("dd/mm/yyyy" with the current date separator, "hh:nn").
// Raises the match's not-found error when the discipline or a class of the
// shooter does not exist in the match.
TStartKaartFields StartKaartFields(const TNaw& naw, const QString& name, const TWedstrijd& match,
                                   rtl::TDateTime now);

class TPrintStartKaart {
public:
    TPrintStartKaart();
    ~TPrintStartKaart();
    TPrintStartKaart(const TPrintStartKaart&) = delete;
    TPrintStartKaart& operator=(const TPrintStartKaart&) = delete;
    // Copies nothing: a start card printer has no settings of its own.
    void Assign(const TPrintStartKaart&) {}

    TQRStartKaartForm& Form() { return *fForm; }

    // Fills the card from the current shooter of the process-wide totals
    // facade and the current match, and prints it on the program's printer.
    // Errors (a missing class, a printer that fails) reach the caller; a
    // failed job is aborted and the printer's choice is as it was.
    void Print();

private:
    std::unique_ptr<TQRStartKaartForm> fForm;
};
