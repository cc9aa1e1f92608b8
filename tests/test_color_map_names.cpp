/*
 * Checks how a name is turned into a colour map, whether it is a built-in, an inline list, a
 * comma-separated chain, a file or an alternative name from alt_names.txt. Names that must work go
 * through make, and names that must not go through failure, which hands back the message. The
 * fixture gives each test a new working directory and a fixed clock, so files written by one test
 * are not seen by another and deals repeat. A file goes before a built-in of the same name, so
 * what a test has written so far decides what its next lookup finds.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "colour/color_map.h"
#include "tests/colour_fixtures.h"

namespace {

const colour_value red = rgba(255, 0, 0);
const colour_value green = rgba(0, 255, 0);
const colour_value blue = rgba(0, 0, 255);
const colour_value unset;

// A map made from name that must succeed, with its message.
std::unique_ptr<color_map> make(const char *name, std::string *msg = nullptr)
{
  char buf[MSG_SZ] = "x";
  std::unique_ptr<color_map> m(make_color_map(name, buf));
  EXPECT_NE(m, nullptr) << name << ": " << buf;
  // The message is copied on success too, because a map can be made and still carry a warning, as
  // when one entry overwrites another.
  if (msg)
    *msg = buf;
  return m;
}

// The reason that make_color_map gives for a name that must fail.
std::string failure(const char *name)
{
  char buf[MSG_SZ] = "";
  std::unique_ptr<color_map> m(make_color_map(name, buf));
  if (m)
    return "(made)";
  return buf;
}

struct colour_row {
  const char *name;
  int idx;
  colour_value col;
};

// Makes a new map for each row, so no state passes between rows. make records a failure without
// stopping, hence the null check before the lookup.
void expect_colours(const colour_row *rows, size_t n)
{
  for (size_t i = 0; i < n; i++) {
    auto m = make(rows[i].name);
    if (m) {
      EXPECT_EQ(show(m->get_colour(rows[i].idx)), show(rows[i].col))
          << rows[i].name << " at " << rows[i].idx;
    }
  }
}

uint32_t clock_two() { return 2; }

// Every test runs in a scratch directory of its own, which the colour-map
// search reads first.
class ColourMapNames : public ::testing::Test {
protected:
  std::string root, old_cwd;
  color_map_deal::time_source old_clock;

  void SetUp() override
  {
    // mkdtemp writes the new name over the XXXXXX, so this must be a writable array.
    char tmpl[] = "/tmp/quorlen_cmap_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    old_cwd = cwd;
    ASSERT_EQ(chdir(root.c_str()), 0);
    old_clock = color_map_deal::set_time_source(clock_two);
  }
  // The clock and the working directory belong to the whole process and must be put back for later
  // tests. The scratch directory is left before it is removed.
  void TearDown() override
  {
    color_map_deal::set_time_source(old_clock);
    ASSERT_EQ(chdir(old_cwd.c_str()), 0);
    std::string cmd = "rm -rf '" + root + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  // Opening with "w" empties an existing file, so a second write under the same name replaces the
  // text for the lookups that follow. A failed ASSERT_NE returns from this helper, not from the
  // test.
  void write(const std::string &name, const std::string &text)
  {
    FILE *f = std::fopen((root + "/" + name).c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }
};

} // namespace

TEST_F(ColourMapNames, BuiltinColours)
{
  // greyw16 rises to white at 8 and falls again, so with +2 index 10 becomes 12, the same grey as
  // 4. uniform 0 reaches spread as 53 + 0 * 12 = 53, and 53 * 53 rem 1024 = 761. In the last row
  // 320 wraps to 64, a quarter of the way through five values, which is exactly the second of
  // each: 0.7, 0.4 and 0.2, or 179, 102 and 51.
  const colour_row rows[] = {
      {"rng", 0, rgba(230, 23, 23)},
      {"range256_H0:1", 128, rgba(23, 230, 230)},
      {"rng_R1", 0, rgba(255, 77, 77)}, // fails as HSV, read as RGB
      {"rnd", 1, rgba(25, 252, 252)},
      {"spread", 5, rgba(255, 154, 128)},
      {"grey", 0, rgba(0, 0, 0)},
      {"gray", 128, rgba(128, 128, 128)},
      {"grey", 255, rgba(254, 254, 254)},
      {"greyw16", 4, rgba(128, 128, 128)},
      {"grayw16", 8, rgba(255, 255, 255)},
      {"greyw16+2", 10, rgba(128, 128, 128)},
      {"uniform", 36, rgba(179, 26, 51)},
      {"uniform", 60, rgba(230, 115, 0)},
      {"uniform", 0, rgba(128, 13, 32)}, // spread of 53: j 761, band 2
      {"uniform", 1, rgba(128, 255, 222)},
      {"uniform_x", 36, rgba(179, 26, 51)},
      {"compound", 0, rgba(255, 255, 0)},
      {"compound", 2, rgba(0, 100, 0)},
      {"compound", 6, rgba(255, 127, 0)},
      {"compound", 7, rgba(255, 128, 232)}, // spread of 9: j 477, band 1
      {"remap+3", 2, colour_value(5)},
      {"remap7", 2, colour_value(2)},
      {"deal3", 0, colour_value(1)}, // the clock gives 1, 2, 0
      {"null", 0, unset},
      {"", 3, unset},
      // The geodesic spheres' map: an RGB range wrapping at 256.
      {"rng256_R1:0.7:1:0.5:1G1:0.4:1:0.3:1B1:0.2:1:0.7:1%", 0,
       rgba(255, 255, 255)},
      {"rng256_R1:0.7:1:0.5:1G1:0.4:1:0.3:1B1:0.2:1:0.7:1%", 320,
       rgba(179, 102, 51)},
  };
  expect_colours(rows, sizeof rows / sizeof rows[0]);

  EXPECT_EQ(make("null+5")->get_effective_size(), 0);
  EXPECT_EQ(make("uniform12")->get_effective_size(), 12);
  EXPECT_EQ(make("compound")->get_effective_size(), INT_MAX);
  EXPECT_EQ(make("uniform+2")->get_shift(), 2);
}

TEST_F(ColourMapNames, BuiltinFailures)
{
  // make_color_map puts its "could not open" text before the reason given by the built-in.
  // Built-in names are matched by case, so RNG is unknown, and map needs its _ to be an inline
  // list.
  const struct {
    const char *name, *msg;
  } rows[] = {
      {"RNG", "could not open colour map file 'RNG': name not found"},
      {"map", "could not open colour map file 'map': name not found"},
      {"rnd_X1", "could not open colour map file 'rnd_X1': invalid component "
                 "letter 'X'"},
      {"uniform+x", "could not open colour map file 'uniform+x': uniform map: "
                    "trailing characters '+x'"},
      {"compound+x", "could not open colour map file 'compound+x': shift "
                     "size: not an integer"},
      // A bad grey name says why.
      {"grey_x", "could not open colour map file 'grey_x': grey map: "
                 "trailing characters '_x'"},
      {"greyw12q", "could not open colour map file 'greyw12q': greyw map: "
                   "trailing characters 'q'"},
      {"spread_1", "could not open colour map file 'spread_1': spread map "
                   "cannot contain '_' (does not take range specifiers)"},
      {"deal_0", "could not open colour map file 'deal_0': range size: "
                 "cannot be less than 1"},
      {"remap+q", "could not open colour map file 'remap+q': shift size: "
                  "not an integer"},
  };
  for (const auto &r : rows)
    EXPECT_EQ(failure(r.name), r.msg) << r.name;

  // make_builtin_color_map gives the bare reason and ignores files.
  write("rng", "red\n");
  char msg[MSG_SZ];
  // The message buffer is optional, as the last call shows.
  std::unique_ptr<color_map> m(make_builtin_color_map("rng", msg));
  EXPECT_EQ(show(m->get_colour(0)), show(rgba(230, 23, 23)));
  EXPECT_EQ(make_builtin_color_map("nosuch", msg), nullptr);
  EXPECT_STREQ(msg, "name not found");
  EXPECT_EQ(make_builtin_color_map("nosuch"), nullptr);
}

TEST_F(ColourMapNames, InlineLists)
{
  // An entry without an index takes the one after the entry before it, so blue is 6 after 5=red.
  // Empty entries and comments use up no index, and a comment ends at the next colon. A bare %
  // wraps at the size, here 2, so index 3 becomes 1.
  const colour_row rows[] = {
      {"map_red:blue", 0, red},          {"map_red:blue", 1, blue},
      {"map_5=red:blue", 6, blue},       {"map_5=red:blue", 0, unset},
      {"map_255/0/0", 0, red},           {"map_xff0000:0/255/0", 1, green},
      {"map_red #first:blue", 1, blue},  {"map_red:blue%", 3, blue},
      {"map_red::#none:blue", 1, blue},  {"map_1=blue+1", 0, blue},
      // A '#' that begins a colour is a hexadecimal colour, not a comment.
      {"map_#ff0000", 0, red},           {"map_2=#0000ff", 2, blue},
      {"map_#ff0000ff #red", 0, red},    {"map_#abc:blue", 0, blue},
  };
  expect_colours(rows, sizeof rows / sizeof rows[0]);
  EXPECT_EQ(make("map_red:blue%")->get_wrap(), 2);

  std::string msg;
  // Overwriting is a warning and not an error: the map is made and the later colour wins.
  auto over = make("map_red:0=blue", &msg);
  EXPECT_EQ(show(over->get_colour(0)), show(blue));
  EXPECT_EQ(msg, "entry 2: mapping for index 0 is being overwritten");

  // In the last row red takes 2147483646, so blue would need 2147483647, and that index is
  // refused.
  const struct {
    const char *name, *msg;
  } bads[] = {
      {"map_1=2=red", "entry 1: more than one =, '1=2=red'"},
      {"map_x=red", "entry 1: invalid index number, 'x'"},
      {"map_red:-1=blue", "entry 2: invalid index number, '-1'"},
      {"map_red:nocolour:blue", "entry 2: invalid colour, 'nocolour'"},
      {"map_red+q", "shift size: not an integer"},
      // The index after the last one an int can hold fails.
      {"map_2147483646=red:blue", "entry 2: index number too large"},
  };
  for (const auto &b : bads)
    EXPECT_EQ(failure(b.name),
              "could not open colour map file '" + std::string(b.name) +
                  "': " + b.msg);

  // A bad colour does not end the reading of an inline list.
  color_map_map m;
  char buf[MSG_SZ];
  // The call fails, yet red is stored, and at index 0, since the bad entry uses up no index.
  EXPECT_FALSE(m.read_map_spec("bad:red", buf));
  EXPECT_STREQ(buf, "entry 1: invalid colour, 'bad'");
  EXPECT_EQ(show(m.get_colour(0)), show(red));
}

TEST_F(ColourMapNames, CommaLists)
{
  // deal3 with the clock gives 1, 2, 0; a chain keeps its order.
  const colour_row rows[] = {
      {"deal3,map_red:green:blue", 0, green},
      {"deal3,map_red:green:blue", 2, red},
      {"deal3,map_red:green:blue", 3, colour_value(3)},
      {",,map_red,,", 0, red},
  };
  for (const colour_row &r : rows) {
    color_map_multi chain;
    ASSERT_TRUE(chain.init(r.name)) << r.name;
    EXPECT_EQ(show(chain.get_colour(r.idx)), show(r.col)) << r.name;
  }

  color_map_multi multi;
  char msg[MSG_SZ];
  ASSERT_TRUE(multi.init("map_red:0=blue,spread", msg));
  // A member's warning is passed on with the member's name in front.
  EXPECT_STREQ(msg,
               "map 'map_red:0=blue': entry 2: mapping for index 0 is being "
               "overwritten");
  EXPECT_EQ(multi.get_cmaps().size(), 2u);
  // init drops the two members of the earlier call, makes rng, and stops at the unknown RNG, so
  // spread is not reached.
  EXPECT_FALSE(multi.init("rng,RNG,spread", msg));
  EXPECT_STREQ(msg, "could not open colour map file 'RNG': name not found");
  EXPECT_EQ(multi.get_cmaps().size(), 1u); // the members made so far stay
}

TEST_F(ColourMapNames, ColourMapFiles)
{
  // green follows 5=blue and so becomes 6; the indented comment and the blank line use up no
  // index.
  write("mymap", "red\n5=blue\n  # comment\n\ngreen # the last\n");
  write("pal.gpl", "GIMP Palette\nName: test\nColumns: 4\n# rows\n"
                   "255 0 0 Red\n0 255 0\n");
  // The palette header is matched whatever its case, may follow a comment, and needs no Name or
  // Columns line. It has to come before the first entry: in the file late it is read as a colour
  // and fails.
  write("nohead.gpl", "  # lead\ngimp palette\n0 0 255 Blue\n");
  write("short.gpl", "GIMP Palette\nName: test\nColumns: 4\n255 0 0\n255 0\n");
  write("badrow.gpl", "GIMP Palette\n1 2 x\n");
  write("late", "red\nGIMP Palette\n");
  write("twoeq", "red\n1=2=red\n");
  write("badidx", "x=red\n");
  write("overw", "red\n0=blue\n0=green\n");
  write("crlf", "red\r\n1 = blue\r\n");
  // With a 1024-byte read buffer the end of this comment line would have
  // been read as a second line holding "green".
  write("longline", "#" + std::string(1022, ' ') + "green\nblue\n3=nocolour\n");

  // MyMap finds the file mymap, so file names, unlike built-in ones, are also tried in lower case.
  const colour_row rows[] = {
      {"mymap", 0, red},       {"mymap", 5, blue},     {"mymap", 6, green},
      {"mymap+1", 4, blue},    {"pal.gpl", 0, red},    {"pal.gpl", 1, green},
      {"nohead.gpl", 0, blue}, {"crlf", 1, blue},      {"MyMap", 0, red},
  };
  expect_colours(rows, sizeof rows / sizeof rows[0]);
  EXPECT_EQ(make("mymap")->get_effective_size(), 7);
  EXPECT_EQ(make("pal.gpl%")->get_wrap(), 2);

  std::string msg;
  auto over = make("overw", &msg);
  EXPECT_EQ(show(over->get_colour(0)), show(green));
  EXPECT_EQ(msg, "colour map: line 2: mapping for index 0 is being "
                 "overwritten");

  // Once the file is found, its errors come without the "could not open" text. Line numbers count
  // header and comment lines too, and a quoted line keeps its newline.
  const struct {
    const char *name, *msg;
  } bads[] = {
      {"short.gpl", "gimp colour map: line 5: not enough colour values"},
      {"badrow.gpl", "gimp colour map: line 2: invalid colour '1 2 x'"},
      {"late", "colour map: line 2: invalid colour, 'GIMP Palette\n'"},
      {"twoeq", "colour map: line 2: more than one =, '1=2=red\n'"},
      {"badidx", "colour map: line 1: invalid index number, 'x'"},
      {"longline", "colour map: line 3: invalid colour, 'nocolour\n'"},
      {"mymap+x", "shift size: not an integer"},
  };
  for (const auto &b : bads)
    EXPECT_EQ(failure(b.name), b.msg) << b.name;

  // A whole line is one entry however long it is.
  write("longline", "#" + std::string(1022, ' ') + "green\nblue\n");
  auto whole = make("longline");
  EXPECT_EQ(whole->get_effective_size(), 1);
  EXPECT_EQ(show(whole->get_colour(0)), show(blue));

  color_map_map direct;
  char buf[MSG_SZ];
  EXPECT_FALSE(direct.init("no_such_file", buf));
  EXPECT_STREQ(buf, "colour map file 'no_such_file' not found");
}

TEST_F(ColourMapNames, FilesShadowBuiltins)
{
  write("uniform", "red\n");
  auto m = make("uniform");
  EXPECT_EQ(show(m->get_colour(0)), show(red));
  // The built-in does not fill the gaps of the file that replaces it: 36 has a colour in the
  // built-in uniform but none here.
  EXPECT_EQ(show(m->get_colour(36)), show(unset));
  // Also inside a built-in that names another map.
  write("spread", "blue\n");
  // compound looks up spread by name and gets the file, which holds index 0 alone. Index 9
  // therefore finds no colour and comes out of the chain as itself.
  auto compound = make("compound");
  EXPECT_EQ(show(compound->get_colour(9)), show(colour_value(9)));
}

TEST_F(ColourMapNames, AlternativeNames)
{
  write("alt_names.txt", "mine = rnd,spread\n"
                         "upper = rng_H180S1V1\n"
                         "self = self,spread\n"
                         "ping = pong\n"
                         "pong = rng,ping\n"
                         "bad = rng,nosuch\n");
  // The +5 belongs to the chain and not to its members: index 0 enters the first member as 5, and
  // the RGBA found there ends the chain.
  auto mine = make("mine+5");
  auto *multi = dynamic_cast<color_map_multi *>(mine.get());
  ASSERT_NE(multi, nullptr);
  EXPECT_EQ(multi->get_cmaps().size(), 2u);
  EXPECT_EQ(multi->get_shift(), 5);
  EXPECT_EQ(show(mine->get_colour(0)),
            show(multi->get_cmaps()[0]->get_colour(5)));
  // Alternative texts arrive lower-cased: 'h' reads degrees.
  EXPECT_EQ(show(make("upper")->get_colour(0)), show(rgba(0, 255, 255)));

  // Messages nest, one prefix for each name on the way down, and an alternative name is shown with
  // the list it stands for.
  EXPECT_EQ(failure("bad"), "could not open colour map file 'bad=rng,nosuch': "
                            "could not open colour map file 'nosuch': name "
                            "not found");
  EXPECT_EQ(failure("mine+q"), "could not open colour map file "
                               "'mine+q=rnd,spread': shift size: not an "
                               "integer");
  // Names that lead back to themselves fail instead of recursing.
  EXPECT_EQ(failure("self"),
            "could not open colour map file 'self=self,spread': could not "
            "open colour map file 'self=self,spread': alternative name "
            "'self' leads back to itself");
  // ping leads to pong, which leads back to ping, so the reason sits inside several prefixes and
  // the test just looks for it anywhere in the message.
  EXPECT_NE(failure("ping").find("alternative name 'ping' leads back to "
                                 "itself"),
            std::string::npos);
  // This replaces the earlier alternative names. The built-in uniform uses spread, which now
  // stands for uniform again. rfind with position 0 returns 0 when the message starts with the
  // given text, so the cut end does not matter.
  write("alt_names.txt", "spread = uniform\n");
  // A loop through a built-in that names another map; the message is cut
  // at the buffer size.
  EXPECT_EQ(failure("uniform").rfind("could not open colour map file "
                                     "'uniform': uniform map: could not open "
                                     "colour map file 'spread+53*12=uniform'",
                                     0),
            0u);
}
