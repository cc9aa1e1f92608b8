/*
 * Holds the colour mixing functions to results worked out by hand: the mapping between the RGB and
 * painter's hue wheels, complements, hue-based colour conversion, and blending by hue vectors. The
 * wheel mapping comes first because the complement and blend rows with ryb set depend on it. Most
 * checks run through tables, and colours are compared as text through show, so a failure prints
 * readable values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colour/blend.h"
#include "tests/colour_fixtures.h"

namespace {

const colour_value red = rgba(255, 0, 0);
const colour_value yellow = rgba(255, 255, 0);
const colour_value green = rgba(0, 255, 0);
const colour_value cyan = rgba(0, 255, 255);
const colour_value blue = rgba(0, 0, 255);
const colour_value magenta = rgba(255, 0, 255);

} // namespace

TEST(Blend, HueWheels)
{
  // The pairs lie on three straight pieces: slope 2 up to 60, slope 1 up to 120, then slope 1/2 up
  // to 240. So 90 gives 120 + 30 = 150, and 180 gives 180 + 60 / 2 = 210.
  const struct {
    double rgb, ryb;
  } pairs[] = {
      {30, 60},   {60, 120},  {90, 150},  {120, 180},
      {180, 210}, {240, 240}, {0.5, 1},
  };
  for (const auto &p : pairs) {
    EXPECT_DOUBLE_EQ(rgb_hue_to_ryb(p.rgb), p.ryb) << p.rgb;
    EXPECT_DOUBLE_EQ(ryb_hue_to_rgb(p.ryb), p.rgb) << p.ryb;
  }
  // Hues outside the remapped range, and 0 itself, must come back exactly unchanged in both
  // directions.
  for (double h : {-10.0, 0.0, 241.0, 300.0}) {
    EXPECT_EQ(rgb_hue_to_ryb(h), h);
    EXPECT_EQ(ryb_hue_to_rgb(h), h);
  }
  for (double h = 1; h <= 240; h += 7)
    EXPECT_NEAR(ryb_hue_to_rgb(rgb_hue_to_ryb(h)), h, 1e-12);
}

TEST(Blend, Complement)
{
  // With ryb set, the half turn is made on the painter's wheel: red at 0 goes to 180, which is 120
  // on the RGB wheel, so green. Alpha is carried over, and index, invisible and unset colours are
  // returned as they came.
  const struct {
    colour_value in;
    bool ryb;
    colour_value out;
  } rows[] = {
      {red, false, cyan},
      {red, true, green},
      {yellow, false, blue},
      {yellow, true, magenta}, // 120 on the painter's wheel, then 300
      {rgba(255, 0, 0, 100), false, rgba(0, 255, 255, 100)},
      {colour_value(3), true, colour_value(3)},
      {invisible_colour, false, invisible_colour},
      {colour_value(), false, colour_value()},
  };
  for (const auto &r : rows)
    EXPECT_EQ(show(complement_colour(r.in, r.ryb)), show(r.out))
        << show(r.in) << " ryb " << r.ryb;
}

TEST(Blend, HsxConversions)
{
  const coord4 hsv = get_hsx(rgba(255, 128, 0), 1);
  const coord4 hsl = get_hsx(rgba(255, 128, 0), 2);
  EXPECT_NEAR(hsv[0], hsl[0], 1e-12);
  // For components 1, about 0.5 and 0, the HSV value is the largest, 1, while the HSL lightness is
  // the mean of largest and smallest, 0.5.
  EXPECT_DOUBLE_EQ(hsv[2], 1.0);
  EXPECT_DOUBLE_EQ(hsl[2], 0.5);
  // Hue is a fraction of a turn here, so 0.5 is cyan. Kind 0 acts as HSV like kind 1, and an
  // unknown kind gives an unset colour.
  EXPECT_EQ(show(make_hsx_colour(0.5, 1, 0.5, 1, 1)), show(rgba(0, 128, 128)));
  EXPECT_EQ(show(make_hsx_colour(0.5, 1, 0.5, 1, 0)), show(rgba(0, 128, 128)));
  EXPECT_EQ(show(make_hsx_colour(0.5, 1, 0.5, 1, 2)), show(cyan));
  EXPECT_EQ(show(make_hsx_colour(0.5, 1, 0.5, 1, 3)), "unset");
}

TEST(Blend, HueVectorBlend)
{
  // Each hue is a unit vector, and the length of their mean gives the saturation. Red and blue,
  // 240 degrees apart, have a mean of length 0.5 at hue 300, hence 255, 128, 255. A saturation
  // power p takes the p-th root: for red and green with p = 2, 0.5 becomes 0.707, which leaves
  // blue at 75. A length above the threshold counts as full saturation.
  const struct {
    const char *name;
    std::vector<colour_value> cols;
    int kind;
    double sat_power, sat_threshold, value_power;
    int alpha_mode;
    bool ryb;
    colour_value want;
  } rows[] = {
      {"red and blue", {red, blue}, 1, 1, 1, 0, 3, false,
       rgba(255, 128, 255)},
      {"red and blue ryb", {red, blue}, 1, 1, 1, 0, 3, true,
       rgba(255, 128, 255)},
      // Yellow sits at 120 on the painter's wheel, so the mean hue is 180
      // there, green on the RGB wheel.
      {"yellow and blue ryb", {yellow, blue}, 1, 1, 0.4, 0, 3, true, green},
      // Opposite hues cancel: no saturation, the grey of the mean value.
      {"red and cyan", {red, cyan}, 1, 1, 1, 0, 3, false,
       rgba(255, 255, 255)},
      {"red and blue hsl", {red, blue}, 2, 1, 1, 0, 3, false,
       rgba(191, 64, 191)},
      {"sat power 2", {red, green}, 1, 2, 1, 0, 3, false,
       rgba(255, 255, 75)},
      {"sat power 0 is 1", {red, yellow}, 1, 0, 1, 0, 3, false,
       rgba(255, 145, 34)},
      {"above threshold", {red, green}, 1, 1, 0.4, 0, 3, false, yellow},
      // With three colours the value follows the hue: 1 at red, 0 at
      // yellow.
      {"value by hue", {red, yellow, yellow}, 1, 1, 1, 1, 3, false,
       rgba(85, 61, 10)},
      {"value power needs three", {red, yellow}, 1, 1, 1, 1, 3, false,
       rgba(255, 145, 34)},
      {"alpha smallest", {red, rgba(0, 0, 255, 0)}, 1, 1, 1, 0, 2, false,
       rgba(255, 128, 255, 0)},
      {"alpha mean", {red, rgba(0, 0, 255, 0)}, 1, 1, 1, 0, 1, false,
       rgba(255, 128, 255, 128)},
      {"kind 3", {red, blue}, 3, 1, 1, 0, 3, false, colour_value()},
      {"empty", {}, 1, 1, 1, 0, 3, false, colour_value()},
      {"one index", {colour_value(4)}, 1, 1, 1, 0, 3, false, colour_value(4)},
      {"index and red", {colour_value(2), red}, 1, 1, 1, 0, 3, false, red},
      {"index and invisible", {colour_value(2), invisible_colour}, 1, 1, 1, 0,
       3, false, colour_value()},
      {"two invisible", {invisible_colour, invisible_colour}, 1, 1, 1, 0, 3,
       false, invisible_colour},
  };
  for (const auto &r : rows)
    EXPECT_EQ(show(blend_colours_hsx(r.cols, r.kind, r.sat_power,
                                     r.sat_threshold, r.value_power, 0,
                                     r.alpha_mode, r.ryb)),
              show(r.want))
        << r.name;
}
