#include "platform/rtl/FormatSettings.h"

namespace rtl {

FormatSettings& Formats()
{
    static FormatSettings settings;
    return settings;
}

void ResetFormats() { Formats() = FormatSettings{}; }

} // namespace rtl
