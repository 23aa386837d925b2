#pragma once
// The settings windows name their help topic with SetHelpKeyword; the one
// help property and the program-wide F1 are in platform/ui/Help.h.

#include "platform/ui/Help.h"
