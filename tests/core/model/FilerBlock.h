#pragma once
// Writes one block with the filer writer into a temporary file and reads it
// back, checking that the reader took exactly what the writer wrote.

#include "tests/support/TempDir.h"
#include "core/filer/unit_QXFiler.h"

#include <gtest/gtest.h>

#include <functional>

inline void WriteThenRead(const std::function<void(TQXWriter&)>& write,
                          const std::function<void(TQXReader&)>& read)
{
    TempDir dir;
    const QString file = dir.File("block.bin");
    {
        TQXFileStream stream;
        stream.OpenForWrite(file);
        write(*stream.Writer());
        stream.Writer()->WriteString("END");
    }
    TQXFileStream stream;
    stream.OpenForRead(file);
    read(*stream.Reader());
    EXPECT_EQ(stream.Reader()->ReadString(), "END") << "the block was not read exactly as written";
}

inline Extended80 Ver(const char* text) { return Extended80::FromDecimal(text); }
