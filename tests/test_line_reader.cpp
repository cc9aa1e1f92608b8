/*
 * Checks reading a stream by lines, and cutting the lines into words. Most reader tests run in
 * both modes, since reading ahead in blocks must return the same lines, lengths and end results as
 * reading line by line. next() gives 0 for a line, 1 at the end and -1 on a read error. The two
 * modes part only in held(), which hands over bytes already taken from the stream but not yet
 * returned.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/line_reader.h"

namespace {

// The text is written by size, so zero bytes go in as well, and the rewind puts the position back
// at the start for reading. The caller closes the stream, which also removes the temporary file.
FILE *stream_of(const std::string &text)
{
  FILE *f = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  return f;
}

} // namespace

// Both ways of reading: line by line, and ahead in large blocks.
const bool read_modes[] = {false, true};

// Only the newline is taken off: "short" keeps its carriage return. The empty line counts, and so
// does the last one, which has no newline. Asking again at the end gives 1 again and leaves the
// line number at 5.
TEST(LineReader, WholeLinesCounted)
{
  for (const bool ahead : read_modes) {
    SCOPED_TRACE(ahead ? "read ahead" : "line by line");
    const std::string long_line(100000, 'q');
    FILE *f = stream_of(long_line + "\n\nshort\r\n" + std::string(127, 'z') +
                        "\nlast");
    ASSERT_NE(f, nullptr);
    const std::vector<std::string> expected = {long_line, "", "short\r",
                                               std::string(127, 'z'), "last"};
    line_reader reader(f, true, ahead);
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
}

// The literal for the mark is split because the f of "first" is a hex digit and would be read as
// part of the last escape.
TEST(LineReader, ManyLinesAcrossBlocksAndAMark)
{
  // lines of 0 to 99 characters, 300,000 bytes or so: many block ends fall
  // inside lines
  std::string text = "\xEF\xBB\xBF" "first\n";
  std::vector<std::string> expected = {"first"};
  for (int i = 0; i < 6000; i++) {
    // Neighbouring lines differ in length, so a line lost or split at a block end shows up at once
    // in the comparison.
    expected.push_back(std::string(i % 100, char('a' + i % 26)));
    text += expected.back() + "\n";
  }
  for (const bool ahead : read_modes) {
    SCOPED_TRACE(ahead ? "read ahead" : "line by line");
    FILE *f = stream_of(text);
    line_reader reader(f, true, ahead);
    for (size_t i = 0; i < expected.size(); i++) {
      ASSERT_EQ(reader.next(), 0) << i;
      ASSERT_EQ(std::string(reader.text()), expected[i]) << i;
    }
    EXPECT_EQ(reader.next(), 1);
    std::fclose(f);
  }
  FILE *f = stream_of("\xEF\xBB\xBF" "x\n");
  // With false as the second argument the mark stays in the first line; with true, as above, it is
  // dropped.
  line_reader keep(f, false, true);
  ASSERT_EQ(keep.next(), 0);
  EXPECT_STREQ(keep.text(), "\xEF\xBB\xBF" "x");
  std::fclose(f);
  FILE *empty = stream_of("");
  line_reader none(empty, true, true);
  EXPECT_EQ(none.next(), 1);
  EXPECT_STREQ(none.text(), "");
  std::fclose(empty);
}

// What a reader ahead holds, then the stream from its position: the rest
// of the stream after the lines returned.
TEST(LineReader, HeldBytesThenStreamAreTheRest)
{
  std::string rest;
  for (int i = 0; i < 20000; i++)
    rest += std::to_string(i) + "\n"; // past the first block
  for (const int lines : {1, 2}) {
    FILE *f = stream_of("head\nnext\n" + rest);
    line_reader reader(f, true, true);
    for (int i = 0; i < lines; i++)
      ASSERT_EQ(reader.next(), 0);
    const char *data;
    size_t size;
    ASSERT_TRUE(reader.held(data, size));
    // The held bytes come first, as they were read from the stream earlier; fgetc then goes on
    // from where the reader stopped. After one line "next" is still to come, after two it is gone.
    std::string got(data, size);
    for (int c; (c = std::fgetc(f)) != EOF;)
      got += static_cast<char>(c);
    EXPECT_EQ(got, lines == 1 ? "next\n" + rest : rest);
    std::fclose(f);
  }
  FILE *f = stream_of("a\nb\n");
  line_reader by_line(f);
  ASSERT_EQ(by_line.next(), 0);
  const char *data;
  size_t size;
  // A reader that goes line by line has nothing to hand over and returns false.
  EXPECT_FALSE(by_line.held(data, size));
  std::fclose(f);
}

TEST(LineReader, ZeroByteInsideLineKeepsLength)
{
  for (const bool ahead : read_modes) {
    // The explicit size of 8 is needed, since a string built from the literal alone would end at
    // the zero byte. length() must give 5 where strlen would give 2.
    FILE *f = stream_of(std::string("ab\0cd\nx\n", 8));
    line_reader reader(f, true, ahead);
    ASSERT_EQ(reader.next(), 0);
    EXPECT_EQ(reader.length(), 5u);
    ASSERT_EQ(reader.next(), 0);
    EXPECT_STREQ(reader.text(), "x");
    std::fclose(f);
  }
}

TEST(LineReader, ReadErrorIsNotEndOfStream)
{
  for (const bool ahead : read_modes) {
    // reading a write-only stream fails
    FILE *f = std::fopen("/dev/null", "w");
    ASSERT_NE(f, nullptr);
    line_reader reader(f, true, ahead);
    // An error must give -1 and not 1, or a caller would take a broken read for a complete one.
    EXPECT_EQ(reader.next(), -1);
    EXPECT_TRUE(reader.failed());
    std::fclose(f);
  }
}

TEST(LineReader, CutComment)
{
  const struct {
    const char *text, *cut;
  } cases[] = {{"1 2 3 # vertex", "1 2 3 "},
               {"#all", ""},
               {"none", "none"},
               {"a#b#c", "a"}};
  for (const auto &c : cases) {
    // The cut is made in place, so it needs a writable copy. It falls at the first '#', and the
    // blank before it stays.
    std::string buf = c.text;
    EXPECT_STREQ(cut_comment(&buf[0]), c.cut) << c.text;
  }
}

TEST(LineReader, SplitWords)
{
  const struct {
    const char *text;
    std::vector<std::string> words;
  } cases[] = {
      {"1 2 3 # vertex", {"1", "2", "3"}},
      {"  \t4\v5\f6\r", {"4", "5", "6"}},
      {"a#b c", {"a"}},
      {"#all", {}},
      {"   ", {}},
      {"", {}},
      {"x,y \xC3\xA9", {"x,y", "\xC3\xA9"}},
  };
  // One vector serves all the cases, so words of an earlier line must not remain: "#all" has to
  // leave it empty. Its pointers are read while buf is still alive.
  std::vector<char *> words;
  for (const auto &c : cases) {
    std::string buf = c.text;
    EXPECT_EQ(split_words(&buf[0], words), static_cast<int>(c.words.size()))
        << c.text;
    EXPECT_EQ(std::vector<std::string>(words.begin(), words.end()), c.words)
        << c.text;
  }
}
