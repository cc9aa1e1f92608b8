/*
 * Feeds text to the colour map types directly and compares the colours, settings and messages that
 * come out with values worked out by hand. The cases start with the random-number step and the
 * +shift*step%wrap modifiers, which the later map types accept too, and then go through ranges,
 * spread, deals, chains and explicit entries. Rejected text is checked by its message, so the
 * wording is fixed here as well. The deal tests swap a shared clock through a fixture, so that a
 * shuffle seeded from the time comes out the same on every run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include "base/colour_names.h"
#include "colour/color_map.h"
#include "tests/colour_fixtures.h"

namespace {

// A macro rather than a function, so that a failure is reported at the line of the test that used
// it.
#define EXPECT_COLOUR(actual, expected)                                      \
  EXPECT_EQ(show(actual), show(expected))

// Makes a MAP and reads text into it. A failed init is recorded but does not stop the test, and
// the map is returned either way.
template <class MAP> std::unique_ptr<MAP> made(const char *text)
{
  auto m = std::make_unique<MAP>();
  char msg[MSG_SZ] = "";
  EXPECT_TRUE(m->init(text, msg)) << text << ": " << msg;
  return m;
}

template <class MAP> std::string init_error(const char *text)
{
  // If init accepts the text, the result is "(succeeded)", which matches none of the expected
  // messages, so the caller's comparison fails.
  MAP m;
  char msg[MSG_SZ] = "";
  if (m.init(text, msg))
    return "(succeeded)";
  return msg;
}

} // namespace

TEST(ParkMiller, MinimalStandardSequence)
{
  // The published check value: 10000 steps from 1 reach 1043618065.
  uint32_t x = 1;
  for (int i = 0; i < 10000; i++)
    x = park_miller_step(x);
  EXPECT_EQ(x, 1043618065u);
  // 2147483646 is -1 modulo 2147483647, so one step gives 2147483647 - 16807.
  EXPECT_EQ(park_miller_step(2147483646u), 2147466840u);
  // Seeds outside 1 .. 2^31-2 go through the same formula.
  EXPECT_EQ(park_miller_step(0), 0u);
  EXPECT_EQ(park_miller_step(2147483647u), 2147483647u);
  // 0xffffffff is 2 * 2147483647 + 1, the same residue as 1, so a step gives the multiplier
  // itself.
  EXPECT_EQ(park_miller_step(0xffffffffu), 16807u);
}

TEST(ColorMap, IndexModifiers)
{
  // Modifiers stand in the order shift, step, wrap, and one left out takes its default of 0, 1 or
  // 0. A bare % reads as -1, which a range map later replaces with its own size.
  struct row {
    const char *text;
    int shift, step, wrap;
  } rows[] = {
      {"spread+53*12", 53, 12, 0}, {"rng+5*2%10", 5, 2, 10},
      {"map_red:blue%", 0, 1, -1}, {"x+-3", -3, 1, 0},
      {"x* 4 ", 0, 4, 0},          {"plain", 0, 1, 0},
  };
  for (const row &r : rows) {
    color_map m;
    // Set first so that the rows without a + show that init resets the shift to 0.
    m.set_shift(9);
    ASSERT_TRUE(m.init(r.text)) << r.text;
    EXPECT_EQ(m.get_shift(), r.shift) << r.text;
    EXPECT_EQ(m.get_step(), r.step) << r.text;
    EXPECT_EQ(m.get_wrap(), r.wrap) << r.text;
  }

  // A modifier that is repeated or out of order ends up inside the number before it: in "%10+5"
  // the wrap text is "10+5", which is no integer.
  struct bad {
    const char *text, *msg;
  } bads[] = {
      {"rng%10+5", "wrap: not an integer"},
      {"a*x", "step size: not an integer"},
      {"a+1+2", "shift size: not an integer"},
      {"a+2147483647", "shift size: integer too large\n"},
  };
  for (const bad &b : bads)
    EXPECT_EQ(init_error<color_map>(b.text), b.msg) << b.text;

  // cut_modifiers cuts the text only when the modifiers read.
  char name[MSG_SZ] = "rng256_H0:1+5*2";
  color_map m;
  ASSERT_TRUE(m.cut_modifiers(name));
  EXPECT_STREQ(name, "rng256_H0:1");
  char bad_name[MSG_SZ] = "rng+x";
  EXPECT_FALSE(m.cut_modifiers(bad_name));
  EXPECT_STREQ(bad_name, "rng+x");

  // A failed apply_name_modifiers leaves the map as it was.
  color_map_remap r;
  ASSERT_TRUE(r.apply_name_modifiers("remap+3*2"));
  EXPECT_FALSE(r.apply_name_modifiers("remap+3*q"));
  EXPECT_EQ(r.get_shift(), 3);
  EXPECT_EQ(r.get_step(), 2);
}

TEST(ColorMap, ModifiedIndexUsesTwosComplement)
{
  color_map_remap r;
  // The index looked up is (shift + idx * step) rem wrap, here 5 + 3 * 2 = 11. A remap map returns
  // that number as an index colour, which makes the arithmetic visible.
  ASSERT_TRUE(r.init("+5*2%10"));
  EXPECT_COLOUR(r.get_colour(3), colour_value(1)); // 11 rem 10
  // The remainder keeps its sign as in C++, so -5 + 2 = -3 is not brought up to 7, and a negative
  // index has no colour.
  ASSERT_TRUE(r.init("+-5%10"));
  EXPECT_COLOUR(r.get_colour(2), colour_value()); // -3 stays negative
  ASSERT_TRUE(r.init("+1"));
  EXPECT_COLOUR(r.get_colour(INT_MAX), colour_value()); // wraps to INT_MIN
  ASSERT_TRUE(r.init("*65536%1000"));
  // 65536 * 65537 = 2^32 + 65536, which is 65536 in 32 bits.
  EXPECT_COLOUR(r.get_colour(65537), colour_value(65536 % 1000));
}

TEST(ColorMapRange, DefaultsAndInterpolation)
{
  // Without text, hue runs from 0 to 1 over 256 entries. The largest channel is 0.9 * 255 = 229.5,
  // rounded to 230, and the smallest is 0.9 * 0.1 * 255 = 22.95, rounded to 23. The divisor is the
  // size and not the last index: 128 / 256 is hue 0.5.
  auto hsv = made<color_map_range_hsv>("");
  EXPECT_EQ(hsv->get_effective_size(), 256);
  EXPECT_COLOUR(hsv->get_colour(0), rgba(230, 23, 23));   // hue 0, S V 0.9
  EXPECT_COLOUR(hsv->get_colour(128), rgba(23, 230, 230)); // hue 0.5
  EXPECT_COLOUR(hsv->get_colour(256), colour_value());
  EXPECT_COLOUR(hsv->get_colour(-1), colour_value());

  // Three hue values over four indices: 0, 0.25, 0.5, 0.75.
  auto three = made<color_map_range_hsv>("4_H0:0.5:1S1V1");
  EXPECT_COLOUR(three->get_colour(0), rgba(255, 0, 0));
  // Index 1 is at 1 * 2 / 4 = 0.5 of the way from the first value to the second, which gives hue
  // 0.25.
  EXPECT_COLOUR(three->get_colour(1), rgba(128, 255, 0)); // 90 degrees
  EXPECT_COLOUR(three->get_colour(3), rgba(128, 0, 255)); // 270 degrees

  auto rgb = made<color_map_range_rgb>("10_R0:1G0.2B1:0");
  EXPECT_COLOUR(rgb->get_colour(0), rgba(0, 51, 255));
  EXPECT_COLOUR(rgb->get_colour(5), rgba(128, 51, 128));
  // RGB values above 1 make no colour.
  auto over = made<color_map_range_rgb>("2_R2");
  EXPECT_COLOUR(over->get_colour(0), colour_value());
}

TEST(ColorMapRange, ModifiersAndWrap)
{
  auto shifted = made<color_map_range_hsv>("_+-1");
  EXPECT_COLOUR(shifted->get_colour(0), colour_value());
  EXPECT_COLOUR(shifted->get_colour(129), rgba(23, 230, 230));

  // A bare % wraps at the map's own size, so 300 reads entry 300 - 256 = 44.
  auto wrapped = made<color_map_range_hsv>("%");
  EXPECT_EQ(wrapped->get_wrap(), 256);
  EXPECT_COLOUR(wrapped->get_colour(300), wrapped->get_colour(44));
  auto sized = made<color_map_range_hsv>("256_%");
  EXPECT_EQ(sized->get_wrap(), 256);
  auto defaults = made<color_map_range_hsv>("_+3");
  EXPECT_EQ(defaults->get_shift(), 3);
  EXPECT_EQ(defaults->get_effective_size(), 256);
}

TEST(ColorMapRange, ComponentText)
{
  // A lower-case h takes degrees and stores a fraction of a turn: 180 / 360 = 0.5.
  auto deg = made<color_map_range_hsv>("256_h0:180");
  ASSERT_EQ(deg->get_component_values(0).size(), 2u);
  EXPECT_DOUBLE_EQ(deg->get_component_values(0)[1], 0.5);
  auto gap = made<color_map_range_hsv>("256_H0::1");
  // The empty value between the colons is skipped. The extra parentheses keep the comma in the
  // braces from splitting the macro's arguments.
  EXPECT_EQ(gap->get_component_values(0), (std::vector<double>{0, 1}));
  auto twice = made<color_map_range_hsv>("256_V0.2V0.4");
  EXPECT_EQ(twice->get_component_values(2), (std::vector<double>{0.4}));

  EXPECT_FALSE(twice->set_component_values(4, {1}));
  EXPECT_FALSE(twice->set_component_values(1, {}));
  EXPECT_TRUE(twice->set_component_values(1, {0.25}));
  EXPECT_EQ(twice->get_component_values(1), (std::vector<double>{0.25}));

  // The reason depends on the letters together: R beside H is reported as mixing the two sets,
  // while R alone is just a letter that an HSV map does not know.
  struct bad {
    const char *text, *msg;
  } bads[] = {
      {"256_", "map_name contains trailing '_'"},
      {"H0:1", "map size: not an integer"},
      {"-4", "map size: cannot be negative"},
      {"1_2_3", "map_name contains more than one '_'"},
      {"256_H0:1R1", "cannot include both RGB and HSV components"},
      {"256_R1", "invalid component letter 'R'"},
      {"256_rgA1", "invalid component letter 'g'"},
      {"256_H0:1x", "invalid component letter 'x'"},
      {"256_5H1", "invalid component letter '5'"},
      {"256_H", "component letter 'H' isn't followed by any values"},
      {"256_S.", "component letter 'S': '.' is not a number"},
      {"256_H1+x", "shift size: not an integer"},
  };
  for (const bad &b : bads)
    EXPECT_EQ(init_error<color_map_range_hsv>(b.text), b.msg) << b.text;
  EXPECT_EQ(init_error<color_map_range_rgb>("256_H1"),
            "invalid component letter 'H'");
}

TEST(ColorMapRangeRand, RepeatableAndBounded)
{
  auto rnd = made<color_map_range_rand_hsv>("");
  // Values of the seeded generator, worked out from its definition.
  EXPECT_COLOUR(rnd->get_colour(0), rgba(66, 202, 42));
  EXPECT_COLOUR(rnd->get_colour(1), rgba(25, 252, 252));
  EXPECT_COLOUR(rnd->get_colour(7), rgba(5, 183, 61));
  auto again = made<color_map_range_rand_hsv>("");
  EXPECT_COLOUR(again->get_colour(12345), rnd->get_colour(12345));
  EXPECT_EQ(rnd->get_effective_size(), INT_MAX);

  // Equal bounds give that value; only the first two values count.
  EXPECT_DOUBLE_EQ(rand_component_value({0.25, 0.25}, 99), 0.25);
  EXPECT_DOUBLE_EQ(rand_component_value({0.5}, 99), 0.5);
  // The bounds 0.5 and 1.5 reach past 1, yet the result must lie in 0 to 1, with room for a
  // rounding error at the top.
  for (int seed : {-130, -1, 0, 1, 5000}) {
    const double v = rand_component_value({0.5, 1.5, 9}, seed);
    EXPECT_GE(v, 0.0) << seed;
    EXPECT_LT(v, 1.000000000001) << seed;
  }

  auto small = made<color_map_range_rand_rgb>("3");
  EXPECT_TRUE(small->get_colour(2).is_value());
  EXPECT_COLOUR(small->get_colour(3), colour_value());
  // The size limits this map from above: index 3 is past the end, while -3 still gives a colour.
  EXPECT_TRUE(small->get_colour(-3).is_value());
  auto wrapped = made<color_map_range_rand_rgb>("3%2");
  EXPECT_TRUE(wrapped->get_colour(7).is_value());
}

TEST(ColorMapSpread, HueSteps)
{
  auto spread = made<color_map_spread>("");
  // Here j is idx * 53 rem 1024, so index 20 gives 1060 - 1024 = 36. The band is j / 256, which
  // puts 265 in band 1.
  struct row {
    int idx;
    colour_value col;
  } rows[] = {
      {0, rgba(255, 26, 26)},   // j 0: hue 0, s 0.9f, v 1
      {1, rgba(199, 255, 26)},  // j 53
      {5, rgba(255, 154, 128)}, // j 265: band 1
      {20, rgba(255, 219, 26)}, // j 36
  };
  for (const row &r : rows)
    EXPECT_COLOUR(spread->get_colour(r.idx), r.col) << r.idx;
  EXPECT_EQ(spread->get_effective_size(), INT_MAX);
  // A negative j of -256 or less falls in no band: black.
  EXPECT_COLOUR(spread->get_colour(-10), rgba(0, 0, 0));
  EXPECT_EQ(init_error<color_map_spread>("_H1"),
            "spread map cannot contain '_' (does not take range specifiers)");
}

namespace {

uint32_t fixed_clock() { return 12345; }

// The time source is shared by the deal maps, so the earlier one is kept and put back, or later
// tests would go on dealing from 12345.
struct deal_clock_fixture : ::testing::Test {
  color_map_deal::time_source old;
  void SetUp() override { old = color_map_deal::set_time_source(fixed_clock); }
  void TearDown() override { color_map_deal::set_time_source(old); }
};

} // namespace

using ColorMapDeal = deal_clock_fixture;

TEST_F(ColorMapDeal, ShuffledBlocks)
{
  // Dealt from the seed 12345 by the shuffle's definition.
  auto blocks = made<color_map_deal>("10_3");
  // The ten entries come in blocks of three, each a new shuffle of 0 to 2, with the last one cut
  // short: 0 1 2, 2 0 1, 1 0 2, 0.
  EXPECT_EQ(blocks->get_dealt(),
            (std::vector<int>{0, 1, 2, 2, 0, 1, 1, 0, 2, 0}));
  EXPECT_COLOUR(blocks->get_colour(3), colour_value(2));
  EXPECT_COLOUR(blocks->get_colour(10), colour_value());
  auto picks = made<color_map_deal>("5_20");
  EXPECT_EQ(picks->get_dealt(), (std::vector<int>{17, 1, 15, 19, 7}));

  auto defaults = made<color_map_deal>("_");
  EXPECT_EQ(defaults->get_effective_size(), 256);
  // Sorting checks that the 256 entries are a permutation without fixing their order.
  std::vector<int> sorted = defaults->get_dealt();
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 256; i++)
    ASSERT_EQ(sorted[i], i);

  auto empty = made<color_map_deal>("0");
  EXPECT_EQ(empty->get_effective_size(), 0);
  EXPECT_COLOUR(empty->get_colour(0), colour_value());

  auto shifted = made<color_map_deal>("4+3");
  EXPECT_COLOUR(shifted->get_colour(0),
                colour_value(shifted->get_dealt()[3]));
  EXPECT_COLOUR(shifted->get_colour(1), colour_value());

  // A clone keeps the deal.
  std::unique_ptr<color_map> copy(blocks->clone());
  EXPECT_COLOUR(copy->get_colour(4), colour_value(0));
}

TEST_F(ColorMapDeal, BadText)
{
  struct bad {
    const char *text, *msg;
  } bads[] = {
      {"_0", "range size: cannot be less than 1"},
      {"__", "map_name contains more than one '_'"},
      {"x", "map size: 'x' not an integer"},
      {"-1", "map size: cannot be negative"},
      {"5_y", "range size: 'y' not an integer"},
      {"5+z", "shift size: not an integer"},
      // Sizes that would allocate gigabytes fail instead.
      {"2147483646", "map size: cannot be more than 16777216"},
      {"1_2147483646", "range size: cannot be more than 16777216"},
  };
  for (const bad &b : bads)
    EXPECT_EQ(init_error<color_map_deal>(b.text), b.msg) << b.text;
}

TEST(ColorMapMulti, ChainOrder)
{
  color_map_multi empty;
  EXPECT_COLOUR(empty.get_colour(7), colour_value(7));
  EXPECT_COLOUR(empty.get_colour(-1), colour_value());
  EXPECT_EQ(empty.del_map(), 0);

  // The chain is left to own these maps: the test never deletes them, and does not use the raw
  // pointers again after add_map.
  auto first = new color_map_map;
  first->set_col(0, colour_value(5)); // 0 -> index 5
  first->set_col(1, rgba(1, 2, 3));   // 1 -> RGBA, ends the chain
  auto second = new color_map_map;
  second->set_col(5, rgba(9, 9, 9));
  second->set_col(2, rgba(7, 7, 7));
  color_map_multi chain;
  chain.add_map(second);
  chain.add_map(first, 0); // before second
  // first turns 0 into 5 and second turns 5 into RGBA. In the opposite order second would pass 0
  // on and the result would be index 5.
  EXPECT_COLOUR(chain.get_colour(0), rgba(9, 9, 9));
  EXPECT_COLOUR(chain.get_colour(1), rgba(1, 2, 3));
  EXPECT_COLOUR(chain.get_colour(2), rgba(7, 7, 7)); // unset passes it on
  EXPECT_COLOUR(chain.get_colour(3), colour_value(3));
  // The size is that of the largest member: second holds index 5, so 5 + 1.
  EXPECT_EQ(chain.get_effective_size(), 6);

  // An index that the last member leaves unset comes out as idx itself.
  auto third = new color_map_map;
  third->set_col(5, colour_value(8));
  chain.add_map(third, 0);
  chain.del_map(2); // drop second
  EXPECT_EQ(chain.get_cmaps().size(), 2u);
  EXPECT_COLOUR(chain.get_colour(5), colour_value(5)); // 8 is unset at last
  EXPECT_EQ(chain.get_effective_size(), 6);
  chain.set_size_override(3);
  EXPECT_EQ(chain.get_effective_size(), 3);

  // Copies must carry the shift and the size override, and hold clones of the members rather than
  // the same pointers. With the shift, index 0 is looked up as 1, which third leaves unset and
  // first turns into RGBA.
  chain.set_shift(1);
  color_map_multi copy(chain);
  EXPECT_EQ(copy.get_cmaps().size(), 2u);
  EXPECT_NE(copy.get_cmaps()[0], chain.get_cmaps()[0]);
  EXPECT_EQ(copy.get_effective_size(), 3);
  EXPECT_COLOUR(copy.get_colour(0), rgba(1, 2, 3));
  const color_map_multi &self = copy; // a deliberate self-assignment
  // The members must not be dropped before they have been copied, or self-assignment would empty
  // the chain.
  copy = self;
  EXPECT_EQ(copy.get_cmaps().size(), 2u);
  color_map_multi assigned;
  assigned.add_map(new color_map_remap);
  assigned = chain;
  EXPECT_EQ(assigned.get_cmaps().size(), 2u);
  EXPECT_COLOUR(assigned.get_colour(0), rgba(1, 2, 3));
  chain.add_map(nullptr);
  EXPECT_EQ(chain.get_cmaps().size(), 2u);
}

TEST(ColorMapMap, EntriesAndClones)
{
  color_map_map m;
  EXPECT_EQ(m.get_effective_size(), 0);
  m.set_col(2, rgba(2, 0, 0));
  m.set_col(5, rgba(5, 0, 0));
  m.set_col(9, rgba(9, 0, 0));
  m.set_col(7, rgba(7, 0, 0));
  m.set_col(7, colour_value()); // erases
  // The size is the highest index plus one, so gaps such as the erased 7 count.
  EXPECT_EQ(m.get_effective_size(), 10);
  EXPECT_COLOUR(m.get_colour(7), colour_value());
  m.set_shift(1);
  std::unique_ptr<color_map> full(m.clone());
  EXPECT_COLOUR(full->get_colour(4), rgba(5, 0, 0));
  // clone keeps indices and modifiers, while clone_compact renumbers entries 2, 5 and 9 as 0, 1
  // and 2 and drops the shift.
  std::unique_ptr<color_map> packed(m.clone_compact());
  EXPECT_EQ(packed->get_shift(), 0);
  EXPECT_EQ(packed->get_effective_size(), 3);
  EXPECT_COLOUR(packed->get_colour(1), rgba(5, 0, 0));
  EXPECT_COLOUR(packed->get_colour(2), rgba(9, 0, 0));

  color_map_map named;
  named.load_x11_colours();
  EXPECT_EQ(named.get_effective_size(), colour_name_count);
  EXPECT_EQ(named.get_entries().size(), (size_t)colour_name_count);
  // Row n of the table becomes index n of the map, so the row found by name is also the index to
  // look up.
  int navy = 0;
  while (std::string(colour_name_table[navy].name) != "navyblue")
    navy++;
  EXPECT_EQ(show(named.get_colour(navy)), show(rgba(0, 0, 128)));
}
