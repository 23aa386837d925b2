#pragma once
// A job without a printer becomes a PDF file in the "Export" folder of what
// the program has open at the time of the job (the open match's folder, as
// rtl::OpenFolder() gives it); with nothing open the printer's own fallback
// applies.

// Makes the program's printer find its export folder so.
void UseMatchExportFolder();
