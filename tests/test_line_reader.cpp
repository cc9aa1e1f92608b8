#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/line_reader.h"

namespace {

FILE *stream_of(const std::string &text)
{
  FILE *f = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  return f;
}

} // namespace

TEST(LineReader, WholeLinesCounted)
{
  const std::string long_line(100000, 'q');
  FILE *f = stream_of(long_line + "\n\nshort\r\n" + std::string(127, 'z') +
                      "\nlast");
  ASSERT_NE(f, nullptr);
  const std::vector<std::string> expected = {long_line, "", "short\r",
                                             std::string(127, 'z'), "last"};
  line_reader reader(f);
  EXPECT_STREQ(reader.text(), "");
  EXPECT_EQ(reader.line_no(), 0);
  for (size_t i = 0; i < expected.size(); i++) {
    ASSERT_EQ(reader.next(), 0);
    EXPECT_EQ(std::string(reader.text()), expected[i]);
    EXPECT_EQ(reader.length(), expected[i].size());
    EXPECT_EQ(reader.line_no(), static_cast<long long>(i + 1));
  }
  EXPECT_EQ(reader.next(), 1);
  EXPECT_EQ(reader.next(), 1);
  EXPECT_FALSE(reader.failed());
  EXPECT_EQ(reader.line_no(), 5);
  std::fclose(f);
}

TEST(LineReader, ZeroByteInsideLineKeepsLength)
{
  FILE *f = stream_of(std::string("ab\0cd\nx\n", 8));
  line_reader reader(f);
  ASSERT_EQ(reader.next(), 0);
  EXPECT_EQ(reader.length(), 5u);
  ASSERT_EQ(reader.next(), 0);
  EXPECT_STREQ(reader.text(), "x");
  std::fclose(f);
}

TEST(LineReader, ReadErrorIsNotEndOfStream)
{
  FILE *f = std::fopen("/dev/null", "w"); // reading a write-only stream fails
  ASSERT_NE(f, nullptr);
  line_reader reader(f);
  EXPECT_EQ(reader.next(), -1);
  EXPECT_TRUE(reader.failed());
  std::fclose(f);
}

TEST(LineReader, CutComment)
{
  const struct {
    const char *text, *cut;
  } cases[] = {{"1 2 3 # vertex", "1 2 3 "}, {"#all", ""}, {"none", "none"},
               {"a#b#c", "a"}};
  for (const auto &c : cases) {
    std::string buf = c.text;
    EXPECT_STREQ(cut_comment(&buf[0]), c.cut) << c.text;
  }
}
