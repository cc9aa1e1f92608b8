/*
 * Mixes lists of colours into one, either by averaging RGBA components or by averaging hues as
 * vectors, and finds opposite hues. Both blends return short lists at once, leave out index, unset
 * and invisible colours, accumulate the rest and then apply the alpha mode. When ryb is set, hues
 * are moved to the painter's wheel before the arithmetic and back to the RGB wheel after it.
 */
#include "colour/blend.h"

#include <cmath>

#include "geometry/services.h"

// Piecewise linear, with the pieces meeting at 60, 120 and 240 so that no hue jumps: 30 goes to
// 60, 90 to 150 and 180 to 210.
double rgb_hue_to_ryb(double h)
{
  if (h <= 0 || h > 240)
    return h;
  if (h <= 60)
    return 2 * h;
  if (h <= 120)
    return h + 60;
  return h + (240 - h) / 2;
}

double ryb_hue_to_rgb(double h)
{
  if (h <= 0 || h > 240)
    return h;
  if (h <= 120)
    return h / 2;
  if (h <= 180)
    return h - 60;
  // Solves y = h + (240 - h) / 2 for h, giving 2y - 240: 210 goes back to 180.
  return h - (240 - h);
}

namespace {

// The remap functions work in degrees while the HSV hue runs from 0 to 1, hence the scaling both
// ways.
colour_value with_hue(colour_value c, double (*remap)(double))
{
  const coord4 hsva = c.get_hsva();
  colour_value out;
  out.set_from_hsva(remap(hsva[0] * 360) / 360, hsva[1], hsva[2], hsva[3]);
  return out;
}

} // namespace

colour_value blend_colours(const std::vector<colour_value> &cols,
                           int alpha_mode, bool ryb)
{
  if (cols.empty())
    return colour_value();
  if (cols.size() == 1)
    return cols[0];

  bool skipped = false;
  int used = 0;
  double sum[4] = {0, 0, 0, 0};
  // Both limits start outside 0 to 1, so the first colour counted replaces them.
  double min_alpha = 1.1;
  double max_alpha = -0.1;
  for (colour_value c : cols) {
    if (!c.is_value()) {
      skipped = true;
      continue;
    }
    if (c == invisible_colour)
      continue;
    if (ryb)
      c = with_hue(c, rgb_hue_to_ryb);
    const double a = c.alpha / 255.0;
    sum[0] += c.red / 255.0;
    sum[1] += c.green / 255.0;
    sum[2] += c.blue / 255.0;
    sum[3] += a;
    if (a < min_alpha)
      min_alpha = a;
    if (a > max_alpha)
      max_alpha = a;
    used++;
  }
  // With nothing to average, the result is invisible if every entry was invisible, but unset if an
  // index or unset entry was among them.
  if (used == 0)
    return skipped ? colour_value() : invisible_colour;

  double mean[4];
  for (int i = 0; i < 4; i++)
    mean[i] = sum[i] / used;
  if (ryb) {
    colour_value m;
    m.set_from_rgba(mean[0], mean[1], mean[2], mean[3]);
    m = with_hue(m, ryb_hue_to_rgb);
    mean[0] = m.red / 255.0;
    mean[1] = m.green / 255.0;
    mean[2] = m.blue / 255.0;
    mean[3] = m.alpha / 255.0;
  }
  // For alphas 1 and 0.5, mode 2 gives 0.5, higher modes give 1 and lower ones keep the mean,
  // 0.75.
  if (alpha_mode == 2)
    mean[3] = min_alpha;
  else if (alpha_mode > 2)
    mean[3] = max_alpha;

  colour_value out;
  out.set_from_rgba(mean[0], mean[1], mean[2], mean[3]);
  return out;
}

coord4 get_hsx(colour_value col, int kind)
{
  return kind == 1 ? col.get_hsva() : col.get_hsla();
}

colour_value make_hsx_colour(double h, double s, double x, double a,
                             int kind)
{
  colour_value col;
  if (kind <= 1)
    col.set_from_hsva(h, s, x, a);
  else if (kind == 2)
    col.set_from_hsla(h, s, x, a);
  return col;
}

colour_value blend_colours_hsx(const std::vector<colour_value> &cols,
                               int kind, double sat_power,
                               double sat_threshold, double value_power,
                               double value_offset, int alpha_mode, bool ryb)
{
  if (cols.empty())
    return colour_value();
  if (cols.size() == 1)
    return cols[0];
  if (sat_power <= 0)
    sat_power = 1;
  // With the power at 0, each colour contributes its own value or lightness below.
  if (cols.size() < 3)
    value_power = 0;

  bool skipped = false;
  int used = 0;
  double x = 0, y = 0, val = 0, alpha = 0, sat = 0;
  double min_alpha = 1.1;
  double max_alpha = -0.1;
  for (const colour_value &c : cols) {
    if (!c.is_value()) {
      skipped = true;
      continue;
    }
    if (c == invisible_colour)
      continue;
    const coord4 hsx = get_hsx(c, kind);
    double angle = hsx[0] * 360;
    if (ryb)
      angle = rgb_hue_to_ryb(angle);
    const double r = std::pow(hsx[1], sat_power);
    double w = hsx[2];
    // With no offset and no ryb, hues 0, 120 and 240 give 1 and the hues midway between them give
    // 0. The extra 60 for ryb swaps those two sets.
    if (value_power > 0)
      w = std::pow(std::fabs(60 - std::fmod(angle + value_offset +
                                                (ryb ? 60 : 0),
                                            120)) /
                       60,
                   value_power);
    const double rad = angle * M_PI / 180;
    x += r * std::cos(rad);
    y += r * std::sin(rad);
    val += w;
    alpha += hsx[3];
    if (hsx[3] < min_alpha)
      min_alpha = hsx[3];
    if (hsx[3] > max_alpha)
      max_alpha = hsx[3];
    if (sat_threshold < 1)
      sat += hsx[1];
    used++;
  }
  if (used == 0)
    return skipped ? colour_value() : invisible_colour;

  x /= used;
  y /= used;
  val /= used;
  alpha /= used;
  // The root undoes the weighting by sat_power. Two colours of one hue with saturation 0.5 and
  // power 2 have a mean vector of length 0.25, and 0.0625^0.25 is 0.5 again.
  double s = std::pow(x * x + y * y, 0.5 / sat_power);
  // Opposite hues cancel to almost nothing; the direction left over is only rounding noise, so the
  // result becomes a grey with hue 0.
  if (s < 1 / 255.0)
    s = 0;
  if (s > sat_threshold)
    s = sat / used;
  double h = 0;
  if (s != 0) {
    h = std::atan2(y, x) / (2 * M_PI);
    if (h < 0)
      h += 1;
    if (ryb)
      h = ryb_hue_to_rgb(h * 360) / 360;
  }
  if (alpha_mode == 2)
    alpha = min_alpha;
  else if (alpha_mode > 2)
    alpha = max_alpha;
  return make_hsx_colour(h, s, val, alpha, kind);
}

colour_value complement_colour(colour_value col, bool ryb)
{
  if (!col.is_value() || col == invisible_colour)
    return col;
  const coord4 hsva = col.get_hsva();
  double d = hsva[0] * 360;
  // Red turns to cyan (180) on the RGB wheel, but with ryb the 180 maps back to 120, green.
  if (ryb)
    d = rgb_hue_to_ryb(d);
  d += 180;
  if (d >= 360)
    d -= 360;
  if (ryb)
    d = ryb_hue_to_rgb(d);
  colour_value out;
  out.set_from_hsva(d / 360, hsva[1], hsva[2], hsva[3]);
  return out;
}
