#include "admin/unitform_Verenigingen.h"

// The printing layer comes with the report and preview; until then the
// printouts do nothing.
void PrintClubList(bool, bool) {}
void PrintClub(const QString&) {}
