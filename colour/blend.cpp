#include "colour/blend.h"

#include "geometry/services.h"

namespace {

// Hue remaps between the RGB wheel and the painter's red-yellow-blue wheel,
// in degrees; inverse to each other above 0 up to 240.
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
  return h - (240 - h);
}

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
  if (alpha_mode == 2)
    mean[3] = min_alpha;
  else if (alpha_mode > 2)
    mean[3] = max_alpha;

  colour_value out;
  out.set_from_rgba(mean[0], mean[1], mean[2], mean[3]);
  return out;
}
