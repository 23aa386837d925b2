/*
 * Round-trips one block through a file: the write callback's output is followed by a marker
 * string, which must be the next thing left once the read callback returns.
 */
#include "tests/support/core/FilerBlock.h"

#include "tests/support/TempDir.h"

void WriteThenRead(const std::function<void(TQXWriter&)>& write, const std::function<void(TQXReader&)>& read) {
    TempDir dir;
    const QString file = dir.File("block.bin");
    {
        // This stream is destroyed at the end of the block, before the same file is opened for
        // reading.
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
