/*
 * Checks a colour value that is either unset, an index into a map, or four RGBA bytes, together
 * with its conversions, ordering, text readers and table of names. Most tests run over a table of
 * inputs: each row starts from a colour in a known state, applies one operation and compares the
 * outcome as a short text. Starting from a set colour matters, because it shows whether a failed
 * call clears the value or leaves it alone. Rows that expect a failure often fix the exact message
 * too, so a change of wording in a reader shows up here.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "base/colour_names.h"
#include "base/colour_value.h"
#include "base/msg_buf.h"

namespace {

// One readable form of a colour's state, so that tables can state the
// expected state and bytes as one text.
std::string desc(const colour_value &c)
{
  // The index test comes first, then the RGBA test, and whatever is neither prints as unset. The
  // longest RGBA text has 17 characters, well within the buffer.
  char buf[64];
  if (c.is_index())
    snprintf(buf, sizeof(buf), "idx %d", c.index);
  else if (c.is_value())
    snprintf(buf, sizeof(buf), "(%d,%d,%d,%d)", c.red, c.green, c.blue,
             c.alpha);
  else
    snprintf(buf, sizeof(buf), "unset");
  return buf;
}

// Fills the fields directly, with index -1 as the mark of an RGBA colour, so expected values do
// not depend on the setters under test. The casts keep only the low eight bits, so callers pass 0
// to 255.
colour_value rgba(int r, int g, int b, int a)
{
  colour_value c;
  c.index = -1;
  c.red = static_cast<unsigned char>(r);
  c.green = static_cast<unsigned char>(g);
  c.blue = static_cast<unsigned char>(b);
  c.alpha = static_cast<unsigned char>(a);
  return c;
}

std::string dump_text(const colour_value &c, const char *name)
{
  char *data = nullptr;
  size_t size = 0;
  FILE *f = open_memstream(&data, &size);
  c.dump(name, f);
  // The stream's buffer and size can be relied on only after a flush or close, so closing comes
  // before the copy. The buffer belongs to the caller from then on and is freed here.
  fclose(f);
  std::string out(data, size);
  free(data);
  return out;
}

// Splits a text into parts as separate strings for read_numbers.
struct parts_of {
  // The pointers in parts lead into the strings of store, so store must not grow or be reassigned
  // once they are taken. A copied parts_of would still point into the strings of the first one.
  std::vector<std::string> store;
  std::vector<char *> parts;
  // Taking the words by value gives the readers writable characters of their own and keeps the
  // rows of the test tables intact.
  explicit parts_of(std::vector<std::string> words) : store(std::move(words))
  {
    for (auto &w : store)
      parts.push_back(&w[0]);
  }
};

} // namespace

TEST(ColourValue, ConstructionAndIndexSetter)
{
  EXPECT_EQ(desc(colour_value()), "unset");
  EXPECT_EQ(desc(colour_value(-1)), "unset"); // -1 here is not an RGBA value
  EXPECT_EQ(desc(colour_value(-7)), "unset");
  EXPECT_EQ(desc(colour_value(0)), "idx 0");

  colour_value c = rgba(1, 2, 3, 4);
  c.set_index(9);
  EXPECT_EQ(c.index, 9);
  // A stale byte would stay hidden while the colour is an index, so the four bytes are summed to
  // show that all were cleared.
  EXPECT_EQ(c.red + c.green + c.blue + c.alpha, 0);

  // Any negative index other than -1 counts as unset.
  colour_value odd;
  odd.index = -5;
  EXPECT_FALSE(odd.is_set());
  EXPECT_FALSE(odd.is_index());
  EXPECT_FALSE(odd.is_value());

  EXPECT_EQ(desc(invisible_colour), "(0,0,0,0)");
}

TEST(ColourValue, SetFromRgbaRoundsAndRejectsOutOfRange)
{
  // NaN compares false with everything, so a test of the form "below 0 or above 1" would let it
  // through to the byte conversion.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Values are scaled by 255 and rounded to the nearest byte: 0.5 gives 127.5 and so 128. One
  // component out of range rejects the whole colour.
  struct {
    double r, g, b, a;
    const char *want;
  } cases[] = {
      {1, 0.5, 0, 1, "(255,128,0,255)"},
      {0.2, 0.4, 0.6, 0.8, "(51,102,153,204)"},
      {1.5, 0, 0, 1, "unset"},
      {0, 0, 0, 1.01, "unset"}, // 258 is not a byte
      {-0.01, 0, 0, 1, "unset"},
      {nan, 0, 0, 1, "unset"},
      {0, 0, 1e300, 1, "unset"},
  };
  for (const auto &t : cases) {
    // Starts as an index colour, so "unset" proves that a rejected call clears what was there.
    colour_value c(3);
    c.set_from_rgba(t.r, t.g, t.b, t.a);
    EXPECT_EQ(desc(c), t.want) << t.r << " " << t.g << " " << t.b << " "
                               << t.a;
  }
}

TEST(ColourValue, SetFromHsvaKnownColours)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Out-of-range saturation and alpha are clamped, where the RGBA setter rejects. A traced row:
  // hue 0.25 is 90 degrees, halfway from yellow to green. With saturation 0.5 the low component is
  // 127.5, so blue is 128, green 255, and red halfway between them at 191.25, stored as 191.
  struct {
    double h, s, v, a;
    const char *want;
  } cases[] = {
      // Hue 0 is taken as 0.01 degrees: green 0.01/60*255 rounds to 0.
      {0, 1, 1, 1, "(255,0,0,255)"},
      {1.0 / 3, 1, 1, 1, "(0,255,0,255)"},
      {2.0 / 3, 1, 1, 1, "(0,0,255,255)"},
      {1.0 / 6, 1, 1, 1, "(255,255,0,255)"},
      {0.5, 2, 1, 1, "(0,255,255,255)"},   // saturation clamped to 1
      {0.5, 1, 1, -3, "(0,255,255,0)"},    // alpha clamped to 0
      {-1.0 / 3, 1, 1, 1, "(0,0,255,255)"}, // hue wraps onto the circle
      {1.5, 1, 1, 1, "(0,255,255,255)"},
      {0.5, 1, 0.5, 1, "(0,128,128,255)"},
      {0.25, 0.5, 1, 0.5, "(191,255,128,128)"},
      {nan, 1, 1, 1, "unset"}, // no hue to place
  };
  for (const auto &t : cases) {
    colour_value c;
    c.set_from_hsva(t.h, t.s, t.v, t.a);
    EXPECT_EQ(desc(c), t.want) << t.h << " " << t.s << " " << t.v;
  }
  // Without saturation the hue does not matter, even an unset one.
  for (double h : {0.0, 0.3, 0.77, -2.5, nan}) {
    colour_value c;
    c.set_from_hsva(h, 0, 0.5, 1);
    EXPECT_EQ(desc(c), "(128,128,128,255)") << h;
  }
  colour_value c;
  c.set_from_hsva(coord4(1.0 / 3, 1, 1, 1));
  EXPECT_EQ(desc(c), "(0,255,0,255)");
}

TEST(ColourValue, GetHsvaKnownValues)
{
  // Greys have no hue of their own and report 0. For (255,128,128) the saturation is the spread
  // over the maximum, (255 - 128) / 255 = 127/255.
  struct {
    colour_value c;
    double h, s, v, a;
  } cases[] = {
      {rgba(255, 0, 0, 255), 0, 1, 1, 1},
      {rgba(0, 0, 0, 0), 0, 0, 0, 0},
      {rgba(255, 255, 0, 255), 1.0 / 6, 1, 1, 1},
      {rgba(0, 0, 255, 51), 2.0 / 3, 1, 1, 0.2},
      {rgba(255, 0, 255, 255), 5.0 / 6, 1, 1, 1},
      {rgba(102, 102, 102, 255), 0, 0, 0.4, 1},
      {rgba(255, 128, 128, 255), 0, 127.0 / 255, 1, 1},
  };
  for (const auto &t : cases) {
    const coord4 hsva = t.c.get_hsva();
    EXPECT_NEAR(hsva[0], t.h, 1e-12) << desc(t.c);
    EXPECT_NEAR(hsva[1], t.s, 1e-12) << desc(t.c);
    EXPECT_NEAR(hsva[2], t.v, 1e-12) << desc(t.c);
    EXPECT_NEAR(hsva[3], t.a, 1e-12) << desc(t.c);
  }
  double h, s, v;
  rgb_to_hsv(2.0, -1.0, 0.5, &h, &s, &v); // clamped to (1, 0, 0.5)
  // Red is the maximum and blue exceeds green by 0.5, so the hue comes out 30 degrees below red
  // and is wrapped to 330 instead of staying negative.
  EXPECT_NEAR(h, (360.0 - 30.0) / 360.0, 1e-12);
  EXPECT_DOUBLE_EQ(s, 1.0);
  EXPECT_DOUBLE_EQ(v, 1.0);
}

TEST(ColourValue, HsvAndHslRoundTripEveryGridColour)
{
  // Each conversion is the other's inverse, so bytes survive the round trip.
  for (int r = 0; r < 256; r += 17)
    for (int g = 0; g < 256; g += 17)
      for (int b = 0; b < 256; b += 17) {
        // Steps of 17 give 16 levels for each channel, with 0 and 255 both included, and so 4096
        // colours. The alpha varies along with them so that its conversion is tested too.
        const colour_value c = rgba(r, g, b, (r + g + b) % 256);
        colour_value hsv, hsl;
        hsv.set_from_hsva(c.get_hsva());
        hsl.set_from_hsla(c.get_hsla());
        // ASSERT stops at the first mismatch, so one broken conversion does not print thousands of
        // failures.
        ASSERT_EQ(desc(hsv), desc(c)) << "hsv";
        ASSERT_EQ(desc(hsl), desc(c)) << "hsl";
      }
}

TEST(ColourValue, HslKnownValues)
{
  colour_value c;
  c.set_from_hsla(0, 1, 0.5, 1);
  EXPECT_EQ(desc(c), "(255,0,0,255)");
  // At lightness 0.25 with full saturation the largest component is 2 * 0.25 = 0.5, which rounds
  // to byte 128.
  c.set_from_hsla(coord4(2.0 / 3, 1, 0.25, 1));
  EXPECT_EQ(desc(c), "(0,0,128,255)");
  c.set_from_hsla(0.5, 2, 0.5, 1); // saturation clamped
  EXPECT_EQ(desc(c), "(0,255,255,255)");
  // The hue must drop out in two cases: at lightness 1, where the result is white, and at
  // saturation 0, where the lightness alone sets the grey.
  for (double h : {0.0, 0.1, 0.45, 0.9}) {
    c.set_from_hsla(h, 1, 1, 1);
    EXPECT_EQ(desc(c), "(255,255,255,255)") << h;
    c.set_from_hsla(h, 0, 0.5, 1);
    EXPECT_EQ(desc(c), "(128,128,128,255)") << h;
    c.set_from_hsla(h, 0, 0.2, 1);
    EXPECT_EQ(desc(c), "(51,51,51,255)") << h;
  }
  // Alpha is treated more strictly than saturation: 1.5 is not clamped and leaves the result
  // unset.
  EXPECT_EQ(desc(hsl_to_rgb(0, 1, 0.5, 1.5)), "unset"); // alpha not a byte

  const coord4 hsl = rgb_to_hsl(rgba(255, 255, 0, 102));
  EXPECT_NEAR(hsl[0], 1.0 / 6, 1e-12);
  EXPECT_NEAR(hsl[1], 1.0, 1e-12);
  EXPECT_NEAR(hsl[2], 0.5, 1e-12);
  EXPECT_NEAR(hsl[3], 0.4, 1e-12);
  const coord4 grey = rgba(51, 51, 51, 255).get_hsla();
  // Hue and saturation are compared exactly, because for a grey they are set to zero and not
  // computed from a spread of zero.
  EXPECT_EQ(grey[0], 0.0);
  EXPECT_EQ(grey[1], 0.0);
  EXPECT_NEAR(grey[2], 0.2, 1e-12);
}

TEST(ColourValue, Equality)
{
  colour_value unset_a, unset_b;
  // The two unset colours differ in both index and bytes, so equality has to go by the state and
  // not field by field.
  unset_b.red = 77;
  unset_b.index = -9;
  EXPECT_TRUE(unset_a == unset_b);
  EXPECT_TRUE(colour_value(3) == colour_value(3));
  EXPECT_FALSE(colour_value(3) == colour_value(4));
  // Index 3 and an RGBA colour whose only nonzero byte is 3 must stay different, as must index 0
  // and the all-zero RGBA colour below.
  EXPECT_FALSE(colour_value(3) == rgba(0, 0, 0, 3));
  EXPECT_FALSE(colour_value(0) == invisible_colour);
  EXPECT_FALSE(colour_value() == invisible_colour);
  EXPECT_TRUE(rgba(1, 2, 3, 4) == rgba(1, 2, 3, 4));
  EXPECT_FALSE(rgba(1, 2, 3, 4) == rgba(1, 2, 3, 5));
  colour_value hash;
  ASSERT_TRUE(hash.read_text("#"));
  EXPECT_TRUE(hash == invisible_colour);
}

TEST(ColourValue, StrictOrder)
{
  // In ascending order: unset, then index colours by number, then RGBA colours by red, green, blue
  // and last alpha. That is why (0,0,0,255) comes before (0,0,1,0).
  const std::vector<colour_value> chain = {
      colour_value(),      colour_value(0),     colour_value(5),
      rgba(0, 0, 0, 0),    rgba(0, 0, 0, 255),  rgba(0, 0, 1, 0),
      rgba(0, 16, 0, 0),   rgba(1, 0, 0, 0),    rgba(255, 255, 255, 255)};
  // Every pair is tried in both directions, and each colour against itself, so the order is shown
  // to be strict, as std::set requires.
  for (size_t i = 0; i < chain.size(); i++)
    for (size_t j = 0; j < chain.size(); j++)
      EXPECT_EQ(chain[i] < chain[j], i < j) << i << " " << j;

  // Unset colours are one member of an ordered set whatever their bytes.
  colour_value odd(-2);
  odd.green = 4;
  std::set<colour_value> s = {colour_value(), odd, colour_value(2),
                              colour_value(2), rgba(1, 1, 1, 1)};
  // One unset colour, index 2 once, and one RGBA colour remain of the five.
  EXPECT_EQ(s.size(), 3u);
}

TEST(ColourValue, Dump)
{
  EXPECT_EQ(dump_text(colour_value(), "col"), "col=(not set)\n");
  EXPECT_EQ(dump_text(invisible_colour, "col"), "col=invisible\n");
  // A null name drops the "name=" prefix and does not print an empty one.
  EXPECT_EQ(dump_text(colour_value(12), nullptr), "12 (index)\n");
  EXPECT_EQ(dump_text(rgba(255, 0, 7, 128), "c"), "c=(255,0,7,128)\n");
}

TEST(ColourValue, InverseAndBrightness)
{
  colour_value c = rgba(10, 20, 30, 40);
  c.set_inverse();
  EXPECT_EQ(desc(c), "(245,235,225,40)");
  // The source's bytes, this colour's alpha.
  c.set_inverse(rgba(0, 100, 255, 9));
  EXPECT_EQ(desc(c), "(255,155,0,40)");
  c = colour_value(4);
  c.set_inverse();
  // An index colour has no bytes to invert, so the call ends with an unset colour instead of
  // keeping the index.
  EXPECT_EQ(desc(c), "unset");

  // Negative levels move each byte towards 0 and positive ones towards 255, with levels beyond -1
  // and 1 treated as those limits. Fractions are cut off here, not rounded: 255 * 0.5 = 127.5
  // gives 127, and 100 + 155 * 0.5 = 177.5 gives 177.
  struct {
    double level;
    const char *want;
  } cases[] = {
      {-0.5, "(50,100,127,7)"}, {0.5, "(177,227,255,7)"},
      {0, "(100,200,255,7)"},   {-3, "(0,0,0,7)"},
      {3, "(255,255,255,7)"},   {std::nan(""), "unset"},
  };
  for (const auto &t : cases) {
    colour_value b = rgba(100, 200, 255, 7);
    b.set_brightness(t.level);
    EXPECT_EQ(desc(b), t.want) << t.level;
  }
  colour_value d = rgba(1, 1, 1, 99);
  // The bytes come from the second argument while the alpha stays this colour's own: 200 and 80
  // are halved, and 99 is kept.
  d.set_brightness(-0.5, rgba(200, 0, 80, 3));
  EXPECT_EQ(desc(d), "(100,0,40,99)");
  d.set_brightness(0.5, colour_value(1)); // index source
  EXPECT_EQ(desc(d), "unset");
}

TEST(ColourValue, ReadTextForms)
{
  // Whole numbers are tried before decimals, so "1 0 0" is nearly black while "1.0 0 0" is full
  // red. A capital H takes the hue as a fraction of the circle and a small h in degrees, so H0.5
  // and h180 agree. Saturation, value and alpha default to 1 when left out, and six hexadecimal
  // digits imply alpha 255.
  struct {
    const char *text;
    const char *want;
  } cases[] = {
      {"5", "idx 5"},
      {" 0 ", "idx 0"},
      {"255 0 0", "(255,0,0,255)"},
      {"255,0,0", "(255,0,0,255)"},
      {"  255 \t 0\n0  ", "(255,0,0,255)"},
      {"255, 0 ,0", "(255,0,0,255)"},
      {"1 0 0", "(1,0,0,255)"},
      {"10 20 30 40", "(10,20,30,40)"},
      {"1.0 0 0", "(255,0,0,255)"},
      {"0.5,0.5,0.5,0.5", "(128,128,128,128)"},
      {"0.2 0.4 0.6", "(51,102,153,255)"},
      {"#FF000080", "(255,0,0,128)"},
      {"#ff000080", "(255,0,0,128)"},
      {"x00ff00", "(0,255,0,255)"},
      {"X123456", "(18,52,86,255)"},
      {"#", "(0,0,0,0)"},
      {"H0.5", "(0,255,255,255)"},
      {"h180,1,0.5", "(0,128,128,255)"},
      {"H0.5,0.5", "(128,255,255,255)"},
      {"h120, 1, 1, 0.2", "(0,255,0,51)"},
      {"Dark Grey", "(169,169,169,255)"},
      {"DarkGray", "(169,169,169,255)"},
      {"GREY50", "(127,127,127,255)"},
      {"snow", "(255,250,250,255)"},
      {"Light Green", "(144,238,144,255)"},
      {"Invisible", "(0,0,0,0)"},
      {"none", "unset"},
  };
  for (const auto &t : cases) {
    // Begins as index 8, so the "none" row shows that the word clears a colour and still counts as
    // a successful read.
    colour_value c(8);
    char errmsg[MSG_SZ] = "";
    const bool ok = c.read_text(t.text, errmsg);
    EXPECT_TRUE(ok) << t.text << ": " << errmsg;
    EXPECT_EQ(desc(c), t.want) << t.text;
  }
}

TEST(ColourValue, ReadTextFailures)
{
  // Whatever form came nearest, the reading ends with one message.
  const char *texts[] = {
      "-1",         "None",         "H0.5 0.5 0.5", "300 0 0",
      "1 2",        "1,2,3,4,5",    "#12345",       "h",
      "H,,",        "H0.5,1.5",     "2147483647",   "chartreuse9",
      "0.5 x 0.5",  "sqrt 2",       "nan",
  };
  for (const char *text : texts) {
    colour_value c(8);
    char errmsg[MSG_SZ];
    EXPECT_FALSE(c.read_text(text, errmsg)) << text;
    EXPECT_EQ(desc(c), "unset") << text;
    EXPECT_EQ(std::string(errmsg),
              std::string("unknown colour name or format '") + text + "'");
  }
  colour_value c(8);
  char errmsg[MSG_SZ] = "stale";
  // Blank text fails as well, but with an empty message in place of the usual one, and the stale
  // text in the buffer is overwritten.
  EXPECT_FALSE(c.read_text(" \t ", errmsg));
  EXPECT_STREQ(errmsg, "");
  EXPECT_EQ(desc(c), "unset");
  EXPECT_FALSE(c.read_text("neither", nullptr)); // no buffer is fine
  EXPECT_FALSE(c.read_text(nullptr, errmsg));     // nor a null text
  EXPECT_FALSE(c.read_hex(nullptr, errmsg));
  EXPECT_FALSE(c.read_name(nullptr, errmsg, false));
  EXPECT_FALSE(c.read_hsva(nullptr, errmsg));

  // The message is cut at 255 characters.
  const std::string long_text(300, 'q');
  ASSERT_FALSE(c.read_text(long_text.c_str(), errmsg));
  EXPECT_EQ(strlen(errmsg), size_t(MSG_SZ - 1));
  // The opening words and the quote take 31 characters, so the 32nd is the first of the repeated
  // letters. The cut therefore falls at the end of the text and not in the fixed wording.
  EXPECT_EQ(std::string(errmsg, 32), "unknown colour name or format 'q");
}

TEST(ColourValue, ReadNumbersKindsAndMessages)
{
  struct {
    std::vector<std::string> words;
    bool ok;
    // The kind tells the caller which form was read: 0 for no parts, 1 for an index, 3 or 4 for
    // that many integers, 5 or 6 for three or four decimals, and -1 on failure. One decimal among
    // the parts makes all of them decimal, so in "1 0 0 0.5" the 1 means 255.
    int kind;
    const char *want;
    const char *msg; // null: not checked (true results)
  } cases[] = {
      {{}, true, 0, "unset", nullptr},
      {{"5"}, true, 1, "idx 5", nullptr},
      {{"-3"}, false, -1, "unset",
       "colour index '-3' is not a valid colour index"},
      {{"0.5"}, false, -1, "unset",
       "colour index '0.5' is not a valid colour index"},
      {{"1", "2"}, false, -1, "unset", "incorrect number of colour values"},
      {{"1", "2", "3", "4", "5"}, false, -1, "unset",
       "incorrect number of colour values"},
      {{"255", "0", "0"}, true, 3, "(255,0,0,255)", nullptr},
      {{"255", "0", "0", "7"}, true, 4, "(255,0,0,7)", nullptr},
      {{"1.0", "0", "0"}, true, 5, "(255,0,0,255)", nullptr},
      {{"1", "0", "0", "0.5"}, true, 6, "(255,0,0,128)", nullptr},
      // The decimal reader's message replaces the integer reader's.
      {{"300", "0", "0"}, false, -1, "unset",
       "decimal format, \"300\" is not in range 0.0-1.0"},
      {{"-1", "0", "0"}, false, -1, "unset",
       "decimal format, \"-1\" is not in range 0.0-1.0"},
      {{"0.5", "x", "0"}, false, -1, "unset", "'x' is not a number"},
      {{"1e999", "0", "0"}, false, -1, "unset", "'1e999' is not a number"},
  };
  for (const auto &t : cases) {
    parts_of p(t.words);
    colour_value c(8);
    char errmsg[MSG_SZ] = "";
    // No row expects 99, so a path that forgets to write the kind is noticed.
    int kind = 99;
    EXPECT_EQ(c.read_numbers(p.parts, errmsg, &kind), t.ok) << errmsg;
    EXPECT_EQ(kind, t.kind);
    EXPECT_EQ(desc(c), t.want);
    if (t.msg) {
      EXPECT_STREQ(errmsg, t.msg);
    }
  }
}

TEST(ColourValue, ComponentValueReaders)
{
  char errmsg[MSG_SZ];
  colour_value c;
  std::vector<int> ints = {1, 2};
  EXPECT_FALSE(c.read_int_values(ints, errmsg));
  EXPECT_STREQ(errmsg, "integer format, 2 numbers given, must give 3 or 4");
  ints = {0, 256, 0};
  EXPECT_FALSE(c.read_int_values(ints, errmsg));
  EXPECT_STREQ(errmsg, "integer format, \"256\" is not in range 0-255");
  ints = {0, 0, 0, -1};
  EXPECT_FALSE(c.read_int_values(ints, errmsg));
  EXPECT_STREQ(errmsg, "integer format, \"-1\" is not in range 0-255");
  // The colour was unset to begin with; the failures that follow a successful read below show that
  // these readers also clear a colour already set.
  EXPECT_FALSE(c.is_set());
  ints = {3, 4, 5};
  EXPECT_TRUE(c.read_int_values(ints, errmsg));
  EXPECT_EQ(desc(c), "(3,4,5,255)");

  std::vector<double> dbls = {0.1};
  EXPECT_FALSE(c.read_decimal_values(dbls, errmsg));
  EXPECT_STREQ(errmsg, "decimal format, 1 numbers given, must give 3");
  EXPECT_FALSE(c.is_set());
  dbls = {0, 0, 1.5};
  EXPECT_FALSE(c.read_decimal_values(dbls, errmsg));
  EXPECT_STREQ(errmsg, "decimal format, \"1.5\" is not in range 0.0-1.0");
  dbls = {0, std::numeric_limits<double>::quiet_NaN(), 0};
  EXPECT_FALSE(c.read_decimal_values(dbls, errmsg));
  EXPECT_STREQ(errmsg, "decimal format, \"nan\" is not in range 0.0-1.0");

  // The texts are arrays and not pointers to literals, so the reader gets characters it may
  // change.
  char t1[] = "10,20,30";
  EXPECT_TRUE(c.read_int_text(t1, errmsg));
  EXPECT_EQ(desc(c), "(10,20,30,255)");
  char t2[] = "10,-20,30";
  EXPECT_FALSE(c.read_int_text(t2, errmsg));
  EXPECT_STREQ(errmsg, "integer format, \"-20\" is not in range 0-255");
  char t3[] = "10,2x,30";
  EXPECT_FALSE(c.read_int_text(t3, errmsg));
  EXPECT_STREQ(errmsg, "'2x' is not an integer");
  EXPECT_FALSE(c.is_set());
  char t4[] = "0.5,1,0,0";
  EXPECT_TRUE(c.read_decimal_text(t4, errmsg));
  // A fourth decimal is accepted as alpha, here 0, although three are enough.
  EXPECT_EQ(desc(c), "(128,255,0,0)");
  // The empty field between the two commas is skipped, so six fields count as five numbers.
  char t5[] = "0.5,,1,0,0,1";
  EXPECT_FALSE(c.read_decimal_text(t5, errmsg));
  EXPECT_STREQ(errmsg, "decimal format, 5 numbers given, must give 3");
}

TEST(ColourValue, ReadHex)
{
  const char *not_marker = "hex format, first character is not X, x, or #";
  // The marker must be followed by six digits, by eight with the last two as alpha, or by nothing,
  // which gives the invisible colour. The rows with a sign or a space matter because the usual C
  // number parsers accept both, so each character has to be tested as a digit. The message repeats
  // the marker that was given.
  struct {
    const char *text;
    const char *want;
    const char *msg;
  } cases[] = {
      {"#000000", "(0,0,0,255)", nullptr},
      {"x", "(0,0,0,0)", nullptr},
      {"XaBcDeF09", "(171,205,239,9)", nullptr},
      {"FF0000", "unset", not_marker},
      {"", "unset", not_marker},
      {"#FF00", "unset",
       "hex format, # is not followed by 6 or 8 hexadecimal digits"},
      {"x12345G", "unset",
       "hex format, x is not followed by 6 or 8 hexadecimal digits"},
      {"#+1234567", "unset",
       "hex format, # is not followed by 6 or 8 hexadecimal digits"},
      {"X 123456", "unset",
       "hex format, X is not followed by 6 or 8 hexadecimal digits"},
      {"#123456789", "unset",
       "hex format, # is not followed by 6 or 8 hexadecimal digits"},
  };
  for (const auto &t : cases) {
    colour_value c(1);
    char errmsg[MSG_SZ] = "";
    EXPECT_EQ(c.read_hex(t.text, errmsg), t.msg == nullptr) << t.text;
    EXPECT_EQ(desc(c), t.want) << t.text;
    if (t.msg) {
      EXPECT_STREQ(errmsg, t.msg);
    }
  }
}

TEST(ColourValue, ReadHsvaLeavesColourOnFailure)
{
  struct {
    const char *text;
    const char *msg; // "" for a failure without a message
  } cases[] = {
      {"G0.5", ""},
      {"h", ""},
      {"", ""},
      {"H,,", ""},
      {"H0.5,1.5", "hsva format, \"1.5\" is not in range 0.0-1.0"},
      {"h10,1,1,-0.5", "hsva format, \"-0.5\" is not in range 0.0-1.0"},
      {"H1,1,1,1,1", "more than 4 numbers given"},
      {"Hx", "'x' is not a number"},
      {"H0.5 0.5 0.5", "'0.5 0.5 0.5' is not a number"},
  };
  for (const auto &t : cases) {
    // This reader differs from the others: on failure the colour keeps its old value, index 7
    // here. The message is still reset, so the failures without a text leave it empty and not
    // stale.
    colour_value c(7);
    char errmsg[MSG_SZ] = "stale";
    EXPECT_FALSE(c.read_hsva(t.text, errmsg)) << t.text;
    EXPECT_STREQ(errmsg, t.msg);
    EXPECT_EQ(desc(c), "idx 7") << t.text;
  }
  colour_value c;
  char errmsg[MSG_SZ];
  EXPECT_TRUE(c.read_hsva("H7.25,1,1", errmsg)); // hue is not range-checked
  // Whole turns are dropped from the hue: 7.25 becomes 0.25, or 90 degrees, where red is 127.5 and
  // rounds to 128. In the same way -120 degrees below becomes 240, which is blue.
  EXPECT_EQ(desc(c), "(128,255,0,255)");
  EXPECT_TRUE(c.read_hsva("h-120", errmsg));
  EXPECT_EQ(desc(c), "(0,0,255,255)");
}

TEST(ColourValue, ReadName)
{
  // As an index the result is the row number in the name table, so "invisible" and "none", which
  // have no row, fail in that mode. Names are matched without spaces or capitals, and "grey" is
  // turned into "gray" at its first place only, as the message for "Grey Greyish" shows. The
  // messages quote the name in that changed form.
  struct {
    const char *name;
    bool as_index;
    const char *want;
    const char *msg;
  } cases[] = {
      {"snow", true, "idx 0", nullptr},
      {"Light Green", true, "idx 548", nullptr},
      {"LIGHTgreen", false, "(144,238,144,255)", nullptr},
      {"grey", false, "(190,190,190,255)", nullptr},
      {"Slate Grey 3", false, "(159,182,205,255)", nullptr},
      {"Navy Blue", false, "(0,0,128,255)", nullptr},
      {"invisible", false, "(0,0,0,0)", nullptr},
      {"none", false, "unset", nullptr},
      {"invisible", true, "unset", "unknown colour name 'invisible'"},
      {"none", true, "unset", "unknown colour name 'none'"},
      {"None", false, "unset", "unknown colour name 'none'"},
      {"Grey Greyish", false, "unset", "unknown colour name 'graygreyish'"},
      {"", false, "unset", "unknown colour name ''"},
  };
  for (const auto &t : cases) {
    // The name is passed as a writable copy, since the table rows hold constant text.
    char name[MSG_SZ];
    snprintf(name, sizeof(name), "%s", t.name);
    colour_value c(3);
    char errmsg[MSG_SZ] = "";
    EXPECT_EQ(c.read_name(name, errmsg, t.as_index), t.msg == nullptr)
        << t.name;
    EXPECT_EQ(desc(c), t.want) << t.name;
    if (t.msg) {
      EXPECT_STREQ(errmsg, t.msg);
    }
  }
}

TEST(ColourNames, TableShape)
{
  int rows = 0;
  // The table ends with a row whose name is empty; without it this loop would run off the end.
  while (*colour_name_table[rows].name)
    rows++;
  // The count is asserted before row 548 is read by number below. Adding or moving a row changes
  // the indices that read_name returns.
  ASSERT_EQ(rows, 549);
  ASSERT_EQ(rows, colour_name_count);
  const colour_name_row &end = colour_name_table[rows];
  EXPECT_EQ(end.red, -1);
  EXPECT_EQ(end.green, -1);
  EXPECT_EQ(end.blue, -1);
  EXPECT_STREQ(colour_name_table[0].name, "snow");
  EXPECT_STREQ(colour_name_table[548].name, "lightgreen");

  // A lookup compares against a name already reduced to lower case without spaces and with "gray"
  // for "grey", so a row spelt otherwise could not be found. A repeated name would leave its
  // second row out of reach.
  std::set<std::string> names;
  for (int i = 0; i < rows; i++) {
    const colour_name_row &row = colour_name_table[i];
    const std::string name = row.name;
    EXPECT_TRUE(names.insert(name).second) << "repeated " << name;
    EXPECT_EQ(name.find("grey"), std::string::npos) << name;
    for (char ch : name)
      EXPECT_TRUE(islower(static_cast<unsigned char>(ch)) ||
                  isdigit(static_cast<unsigned char>(ch)))
          << name;
    for (int v : {row.red, row.green, row.blue})
      EXPECT_TRUE(v >= 0 && v <= 255) << name;
  }
  // gray0 to gray100 step through 0 to 255 in hundredths, to the nearest
  // byte.
  for (int n = 0; n <= 100; n++) {
    colour_value c;
    const std::string name = "gray" + std::to_string(n);
    char buf[MSG_SZ];
    snprintf(buf, sizeof(buf), "%s", name.c_str());
    ASSERT_TRUE(c.read_name(buf, nullptr, false)) << name;
    // The tolerance allows either neighbour when the exact value falls halfway: n = 50 gives
    // 127.5, and the table holds 127. The extra 1e-9 covers the rounding of the product.
    EXPECT_NEAR(c.red, n * 2.55, 0.5 + 1e-9) << name;
    EXPECT_TRUE(c.red == c.green && c.green == c.blue) << name;
  }
}
