/*
 * Checks the readers that turn text into numbers, lists and indices, and the string helpers beside
 * them, mostly through tables of input, result and message. Output variables are often filled
 * beforehand with a marker such as 99 or "stale", so a table row shows whether a call wrote,
 * cleared or left them. Messages are compared exactly, including a trailing newline where a reader
 * gives one. Readers that change their input are given a writable copy, made afresh for each row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/msg_buf.h"
#include "base/parse_utils.h"

namespace {

// A writable copy of a text for the readers that modify their input.
struct text_buf {
  // The string's characters plus a terminator added in the constructor, since copying from begin
  // to end leaves it out.
  std::vector<char> b;
  explicit text_buf(const std::string &s) : b(s.begin(), s.end())
  {
    b.push_back('\0');
  }
  // Points into the vector, so the object must outlive each use of the pointer. The tests hold it
  // in a named local for that reason.
  char *p() { return b.data(); }
};

// A refused text must leave the value at 99, and a success must empty the message. Two spellings
// of one refusal are told apart: text that does not parse gives "not a number" without a newline,
// while a NaN gives it with one.
TEST(ParseDouble, ValuesAndMessages)
{
  struct dcase {
    const char *text;
    bool ok;
    double value;
    const char *msg;
  };
  // The root's name must be in lower case, with or without a space before its number. "sqrt -0" is
  // accepted, as minus zero is not below zero, and an infinity is refused as too large whether
  // written or reached by overflow.
  const std::vector<dcase> cases = {
      {" 2.5 ", true, 2.5, ""},
      {"\t-3e2\n", true, -300.0, ""},
      {"sqrt 2", true, 1.4142135623730951, ""},
      {" sqrt16 ", true, 4.0, ""},
      {"sqrt -0", true, 0.0, ""},
      {"2.5x", false, 0, "not a number"},
      {"", false, 0, "not a number"},
      {"   ", false, 0, "not a number"},
      {"1 2", false, 0, "not a number"},
      {"SQRT2", false, 0, "not a number"},
      {"sqrt", false, 0, "not a number"},
      {"sqrt 2 x", false, 0, "not a number"},
      {"1e999", false, 0, "number too large\n"},
      {"-1e999", false, 0, "number too large\n"},
      {"inf", false, 0, "number too large\n"},
      {"sqrt 1e999", false, 0, "number too large\n"},
      // A NaN is no number, whether written or made by the root.
      {"nan", false, 0, "not a number\n"},
      {" -NaN ", false, 0, "not a number\n"},
      {"sqrtnan", false, 0, "not a number\n"},
      {"sqrt-4", false, 0, "not a number\n"},
  };
  for (const auto &tc : cases) {
    char errmsg[MSG_SZ] = "stale";
    double v = 99.0;
    EXPECT_EQ(parse_double(tc.text, &v, errmsg), tc.ok) << "'" << tc.text << "'";
    EXPECT_STREQ(errmsg, tc.msg) << "'" << tc.text << "'";
    EXPECT_DOUBLE_EQ(v, tc.ok ? tc.value : 99.0) << "'" << tc.text << "'";
    // The message buffer is optional: null must give the same result.
    EXPECT_EQ(parse_double(tc.text, &v, nullptr), tc.ok);
  }
}

// Base ten digits with an optional sign and surrounding space are taken; "0x10", "1e3" and "2.0"
// are not, though they could be read as whole numbers.
TEST(ParseInt, ValuesAndMessages)
{
  struct icase {
    const char *text;
    bool ok;
    int value;
    const char *msg;
  };
  // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int before
  // the minus is applied. A value below the range gets the general message, not one about size.
  const std::vector<icase> cases = {
      {" 42 ", true, 42, ""},
      {"+7", true, 7, ""},
      {"-2147483648", true, -2147483647 - 1, ""},
      {"2147483646", true, 2147483646, ""},
      // The largest int is refused on purpose.
      {"2147483647", false, 0, "integer too large\n"},
      {"2147483648", false, 0, "integer too large\n"},
      {"99999999999999999999999", false, 0, "integer too large\n"},
      {"-2147483649", false, 0, "not an integer"},
      {"-99999999999999999999999", false, 0, "not an integer"},
      {"1 2", false, 0, "not an integer"},
      {"0x10", false, 0, "not an integer"},
      {"1e3", false, 0, "not an integer"},
      {"2.0", false, 0, "not an integer"},
      {"", false, 0, "not an integer"},
      {"-", false, 0, "not an integer"},
  };
  for (const auto &tc : cases) {
    char errmsg[MSG_SZ] = "stale";
    int v = 99;
    EXPECT_EQ(parse_int(tc.text, &v, errmsg), tc.ok) << "'" << tc.text << "'";
    EXPECT_STREQ(errmsg, tc.msg) << "'" << tc.text << "'";
    EXPECT_EQ(v, tc.ok ? tc.value : 99) << "'" << tc.text << "'";
  }
}

// Valid indices run from 0 to count - 1, so "3" fails for a count of 3. A count of 0 has a message
// of its own, and the largest int is reported as no integer because the integer reader refuses it.
TEST(ReadIndex, Messages)
{
  struct rcase {
    const char *text;
    int count;
    bool ok;
    const char *msg;
  };
  const std::vector<rcase> cases = {
      {"0", 3, true, ""},
      {"2", 3, true, ""},
      {"3", 3, false, "'3' is out of range (too large)"},
      {"-1", 3, false, "'-1' is not a positive integer"},
      {"1", 0, false, "'1' is out of range (no elements of this type)"},
      {"1.5", 3, false, "'1.5' is not an integer"},
      {"2147483647", 3, false, "'2147483647' is not an integer"},
  };
  for (const auto &tc : cases) {
    char errmsg[MSG_SZ];
    int idx = -5;
    EXPECT_EQ(read_index(tc.text, &idx, tc.count, errmsg), tc.ok) << tc.text;
    // The buffer starts without a value here, so the message is compared just for refused texts.
    if (!tc.ok) {
      EXPECT_STREQ(errmsg, tc.msg) << tc.text;
    }
  }
}

// Items before a failure stay in the list and the failing one is not added. Empty items between
// delimiters are skipped, so "1,,2, 3," gives three values.
TEST(NumberLists, IntList)
{
  struct lcase {
    const char *text;
    bool non_negative;
    // 0 sets no limit. The limit is tested before the next item is read: "1,x,3" with a limit of 1
    // complains of too many integers, not of the x.
    int max_count;
    const char *delims;
    bool ok;
    std::vector<int> values;
    const char *msg;
  };
  const std::vector<lcase> cases = {
      {"1,,2, 3,", false, 0, ",", true, {1, 2, 3}, ""},
      {"", false, 0, ",", true, {}, ""},
      {"4 -5\t6", false, 0, " \t", true, {4, -5, 6}, ""},
      {"1,a,2", false, 0, ",", false, {1}, "'a' is not an integer"},
      // The reader's own text never reaches the caller.
      {"2147483647", false, 0, ",", false, {}, "'2147483647' is not an integer"},
      {"3,-1", true, 0, ",", false, {3}, "'-1' is not a positive integer"},
      {"1,2,3", false, 2, ",", false, {1, 2}, "more than 2 integers given"},
      {"1,2", false, 2, ",", true, {1, 2}, ""},
      {"1,x,3", false, 1, ",", false, {1}, "more than 1 integers given"},
  };
  for (const auto &tc : cases) {
    text_buf t(tc.text);
    // The old 77 must be gone afterwards, even when the text is empty or the first item fails.
    std::vector<int> vals = {77};
    char errmsg[MSG_SZ] = "";
    EXPECT_EQ(parse_int_list(t.p(), vals, errmsg, tc.non_negative,
                             tc.max_count, tc.delims),
              tc.ok)
        << tc.text;
    EXPECT_EQ(vals, tc.values) << tc.text;
    EXPECT_STREQ(errmsg, tc.msg) << tc.text;
  }

  // The same checks for parts that are already split. 5 and -2 pass when negatives are allowed;
  // otherwise -2 stops the reading and leaves just 5.
  text_buf a("5"), b("-2"), c("x");
  std::vector<int> vals;
  char errmsg[MSG_SZ];
  EXPECT_TRUE(parse_int_parts({a.p(), b.p()}, vals, errmsg, false));
  EXPECT_EQ(vals, (std::vector<int>{5, -2}));
  EXPECT_FALSE(parse_int_parts({a.p(), b.p()}, vals, errmsg, true));
  EXPECT_STREQ(errmsg, "'-2' is not a positive integer");
  EXPECT_EQ(vals, (std::vector<int>{5}));
  // A failure with no message buffer must still return false without writing a message.
  EXPECT_FALSE(parse_int_parts({c.p()}, vals, nullptr, false));
}

// The same rules for doubles, where an item may also be a root. With ":" as the delimiter, "sqrt
// 4" keeps its inner space and gives 2. The number reader's own "too large" text is replaced by
// one that quotes the item.
TEST(NumberLists, DoubleList)
{
  struct lcase {
    const char *text;
    int max_count;
    const char *delims;
    bool ok;
    std::vector<double> values;
    const char *msg;
  };
  const std::vector<lcase> cases = {
      {"1,2,3", 2, ",", false, {1, 2}, "more than 2 numbers given"},
      {"1:sqrt 4::0.5", 0, ":", true, {1, 2, 0.5}, ""},
      {"1,x", 0, ",", false, {1}, "'x' is not a number"},
      {"nan", 0, ",", false, {}, "'nan' is not a number"},
      {"1e999", 0, ",", false, {}, "'1e999' is not a number"},
      {"", 4, ",", true, {}, ""},
  };
  for (const auto &tc : cases) {
    text_buf t(tc.text);
    std::vector<double> vals = {7.0};
    char errmsg[MSG_SZ] = "";
    EXPECT_EQ(parse_double_list(t.p(), vals, errmsg, tc.max_count, tc.delims),
              tc.ok)
        << tc.text;
    EXPECT_EQ(vals, tc.values) << tc.text;
    EXPECT_STREQ(errmsg, tc.msg) << tc.text;
  }

  // "1..2" fails because a number must use up its whole part, and "1." leaves ".2" over.
  text_buf a("0.25"), b("sqrt 9"), c("1..2");
  std::vector<double> vals;
  char errmsg[MSG_SZ];
  EXPECT_TRUE(parse_double_parts({a.p(), b.p()}, vals, errmsg));
  EXPECT_EQ(vals, (std::vector<double>{0.25, 3.0}));
  EXPECT_FALSE(parse_double_parts({a.p(), c.p()}, vals, errmsg));
  EXPECT_STREQ(errmsg, "'1..2' is not a number");
  EXPECT_EQ(vals, (std::vector<double>{0.25}));
}

// A missing start means 0 and a missing end means count - 1, so "4-" with 6 elements gives 4 and
// 5, and "-" with none gives an empty list and succeeds. Indices keep the order written. Both ends
// of a range are checked before it is added: "0-9" with 6 elements adds nothing.
TEST(IndexList, ItemsAndRanges)
{
  struct xcase {
    const char *text;
    int count;
    // When set, an x or X before a number counts on from the end of the elements: "x1" with a
    // count of 4 gives 4 + 1 = 5. The number after the x must itself be below the count, so "x4"
    // is refused.
    bool allow_x;
    bool ok;
    std::vector<int> indices;
    const char *msg;
  };
  const std::vector<xcase> cases = {
      {"0-2,5", 6, false, true, {0, 1, 2, 5}, ""},
      {"-", 6, false, true, {0, 1, 2, 3, 4, 5}, ""},
      {"4-", 6, false, true, {4, 5}, ""},
      {"-2", 6, false, true, {0, 1, 2}, ""},
      {"1,,3", 6, false, true, {1, 3}, ""},
      {"2-2", 6, false, true, {2}, ""},
      {"3-1", 6, false, false, {}, "index range, 3 is greater than 1"},
      {"1,7", 6, false, false, {1}, "'7' is out of range (too large)"},
      {"0-9", 6, false, false, {}, "'9' is out of range (too large)"},
      {"a", 6, false, false, {}, "'a' is not an integer"},
      {"x1", 4, true, true, {5}, ""},
      {"X0,3", 4, true, true, {4, 3}, ""},
      {"x4", 4, true, false, {}, "'4' is out of range (too large)"},
      {"x1", 4, false, false, {}, "'x1' is not an integer"},
      {"2", 0, false, false, {}, "'2' is out of range (no elements of this type)"},
      {"-", 0, false, true, {}, ""},
  };
  for (const auto &tc : cases) {
    text_buf t(tc.text);
    std::vector<int> idx = {99};
    char errmsg[MSG_SZ] = "";
    EXPECT_EQ(parse_index_list(t.p(), idx, tc.count, tc.allow_x, errmsg), tc.ok)
        << tc.text;
    EXPECT_EQ(idx, tc.indices) << tc.text;
    EXPECT_STREQ(errmsg, tc.msg) << tc.text;
  }
}

// Loose splitting drops empty parts, so a text of delimiters gives none. Strict splitting ends a
// part at each delimiter: two commas in "a,,b" give three parts, and an empty text gives one empty
// part. Null delimiters stand for white space.
TEST(SplitText, LooseAndStrict)
{
  struct scase {
    const char *text;
    const char *delims;
    bool strict;
    std::vector<std::string> parts;
  };
  const std::vector<scase> cases = {
      {"  one \t two  ", nullptr, false, {"one", "two"}},
      {" \n\f\v\r ", nullptr, false, {}},
      {"", nullptr, false, {}},
      {",a,,b,", ",", false, {"a", "b"}},
      {"a,,b", ",", true, {"a", "", "b"}},
      {"a,", ",", true, {"a", ""}},
      {"", ",", true, {""}},
      {"a_b c", "_ ", true, {"a", "b", "c"}},
  };
  for (const auto &tc : cases) {
    text_buf t(tc.text);
    std::vector<char *> parts;
    int n = split_text(t.p(), parts, tc.delims, tc.strict);
    // Copied to strings so that the comparison is by content, not by pointer.
    std::vector<std::string> got(parts.begin(), parts.end());
    EXPECT_EQ(n, (int)tc.parts.size()) << "'" << tc.text << "'";
    EXPECT_EQ(got, tc.parts) << "'" << tc.text << "'";
  }
}

// strtok keeps its place in hidden state between calls. If the splitter used strtok as well, the
// outer loop would lose its place after "a b" and never reach "c d".
TEST(SplitText, InsideAStrtokLoop)
{
  char outer[] = "a b;c d";
  std::vector<std::string> seen;
  for (char *item = std::strtok(outer, ";"); item;
       item = std::strtok(nullptr, ";")) {
    std::vector<char *> parts;
    EXPECT_EQ(split_text(item, parts), 2);
    seen.insert(seen.end(), parts.begin(), parts.end());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "d"}));
}

// The caller's own pointer is moved, and the terminator is not space, so a blank text stops at its
// end instead of running past it.
TEST(SkipSpace, StopsAtFirstNonSpace)
{
  const char *text = " \t\r\n\f\vx y";
  skip_space(text);
  EXPECT_STREQ(text, "x y");
  const char *blank = "  \n";
  skip_space(blank);
  EXPECT_EQ(*blank, '\0');
}

// The newline is removed but a carriage return stays. A last line without a newline still counts
// as a line and returns 0; the next call returns 1.
TEST(ReadWholeLine, LinesOfAnyLength)
{
  const std::string long_line(5000, 'q');
  FILE *f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::fputs((long_line + "\n\nshort\r\n" + std::string(127, 'z') + "\nlast")
                 .c_str(),
             f);
  // Going from writing to reading on one stream needs a repositioning call between them, and the
  // reading must start at the first byte.
  std::rewind(f);
  const std::vector<std::string> expected = {long_line, "", "short\r",
                                             std::string(127, 'z'), "last"};
  for (const auto &want : expected) {
    char *line = nullptr;
    EXPECT_EQ(read_whole_line(f, &line), 0);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::string(line), want);
    // The line is allocated for the caller, who frees it.
    std::free(line);
  }
  char *line = nullptr;
  EXPECT_EQ(read_whole_line(f, &line), 1);
  // At the end of the file an empty line is still allocated, so it must be freed there too.
  ASSERT_NE(line, nullptr);
  EXPECT_STREQ(line, "");
  std::free(line);
  std::fclose(f);
}

// Runs of white space become one space and both ends are trimmed; "\r\n" is a single run.
// Normalising also lowers the letters and cuts the result to 255 characters, shown by 300 letters
// going in.
TEST(Strings, CollapseAndNormalise)
{
  struct ccase {
    const char *in;
    const char *out;
  };
  for (const ccase &tc : std::vector<ccase>{{" \t one \t\t two \n", "one two"},
                                           {"   ", ""},
                                           {"", ""},
                                           {"a", "a"},
                                           {"a\r\nb\fc\vd", "a b c d"}}) {
    text_buf t(tc.in);
    EXPECT_STREQ(collapse_whitespace(t.p()), tc.out) << "'" << tc.in << "'";
  }

  char dst[MSG_SZ];
  EXPECT_STREQ(normalise_name(dst, "  Great   Rhombi\tCuboctahedron "),
               "great rhombi cuboctahedron");
  const std::string long_src = std::string(300, 'A');
  EXPECT_EQ(std::string(normalise_name(dst, long_src.c_str())),
            std::string(255, 'a'));
}

TEST(Strings, SmallHelpers)
{
  char *copy = copy_str("abc");
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "abc");
  // The copy is released with free, so it must come from malloc or its kin, not from new.
  std::free(copy);

  const std::string long_text(300, 'w');
  // Formatted text is cut at 254 characters, one fewer than a normalised name.
  EXPECT_EQ(format_string("%s", long_text.c_str()), std::string(254, 'w'));
  EXPECT_EQ(format_string("%d-%s", 12, "x"), "12-x");

  // Either slash separates folders, and the last of them counts whichever kind it is. A path that
  // ends in one has an empty base name.
  EXPECT_STREQ(base_name("a/b\\c.off"), "c.off");
  EXPECT_STREQ(base_name("a\\b/c.off"), "c.off");
  EXPECT_STREQ(base_name("plain"), "plain");
  EXPECT_STREQ(base_name("dir/"), "");

  EXPECT_EQ(dots_to_underscores("a.b..c"), "a_b__c");
}

// Entries are split by "|" and may give an id after "="; without one the id is the entry's
// position from 0, so "verti" gives "1". An argument matches by prefix in any case unless the
// flags say otherwise. "vert" fits both vertex and vertices, whose ids differ, so it is ambiguous.
// No match returns an empty id.
TEST(GetArgId, MatchesPrefixesAndIds)
{
  struct acase {
    const char *arg;
    const char *ids;
    // 0 allows prefixes and ignores case. Exact matching refuses "Ed", and taking ids as arguments
    // lets "e" through even when matching is exact.
    int flags;
    const char *id;
    const char *msg;
  };
  const char *vef = "vertex=v|edge=e|face=f";
  const std::vector<acase> cases = {
      {"Ed", vef, 0, "e", ""},
      {"v", vef, 0, "v", ""},
      {"FACE", vef, 0, "f", ""},
      {"x", vef, 0, "", "invalid argument 'x'"},
      {"Ed", vef, argmatch_exact, "", "invalid argument 'Ed'"},
      {"e", vef, argmatch_exact | argmatch_ids_as_args, "e", ""},
      {"Edge", vef, argmatch_case_sensitive, "", "invalid argument 'Edge'"},
      {"vert", "vertex|vertices|edge", 0, "", "ambiguous argument 'vert'"},
      {"verti", "vertex|vertices|edge", 0, "1", ""},
      {"e", "vertex|vertices|edge", 0, "2", ""},
      // Names sharing an id are no ambiguity; later names replace earlier.
      {"a", "alpha=x|alps=x", 0, "x", ""},
      {"alpha", "alpha=x|alpha=y", 0, "y", ""},
      // Positions count empty entries; entries without a name are skipped.
      {"c", "a||=z|c", 0, "3", ""},
  };
  for (const auto &tc : cases) {
    char errmsg[MSG_SZ] = "stale";
    EXPECT_EQ(get_arg_id(tc.arg, tc.ids, tc.flags, errmsg), tc.id)
        << tc.arg << " in " << tc.ids;
    EXPECT_STREQ(errmsg, tc.msg) << tc.arg << " in " << tc.ids;
  }
}

} // namespace
