#pragma once
// Writes one block with the filer writer into a temporary file and reads it
// back, checking that the reader took exactly what the writer wrote.

#include "core/filer/unit_QXFiler.h"

#include <gtest/gtest.h>

#include <functional>

void WriteThenRead(const std::function<void(TQXWriter&)>& write, const std::function<void(TQXReader&)>& read);

inline Extended80 Ver(const char* text) { return Extended80::FromDecimal(text); }
