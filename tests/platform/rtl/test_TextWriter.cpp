// The text writer: Windows-1252 with CR LF, UTF-8 only where asked for and needed.
#include "platform/rtl/TextWriter.h"

#include "tests/support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(TextWriter, Windows1252WithCrLf) {
    TTextWriter text;
    text.WriteLine("[Café]");
    text.WriteLines({"a=€ 5", "b=日"});
    text.Write("c");
    EXPECT_EQ(text.Bytes(), QByteArray("[Caf\xE9]\r\na=\x80 5\r\nb=?\r\nc"));
    TempDir dir;
    text.SaveTo(dir.File("x.ini"));
    QFile saved(dir.File("x.ini"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), text.Bytes());
    text.SetUtf8WhenNeeded(true);
    EXPECT_EQ(text.Bytes(), QString("[Café]\r\na=€ 5\r\nb=日\r\nc").toUtf8());
}

} // namespace
