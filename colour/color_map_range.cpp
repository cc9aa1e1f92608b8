/*
 * Parses range text into four component lists and turns indices into colours from them. A kind's
 * init first puts its default lists, size and setter in place, then color_map_range::init
 * overwrites whatever the text names. A lookup modifies the index, works out four component values
 * and hands them to the setter, which decides whether they mean HSVA or RGBA. Plain ranges
 * interpolate along the lists, random ones draw between the first two values, and the spread map
 * computes its hue from the index without using the lists. Until an init has run, size is 0 and a
 * plain range answers unset for every index.
 */
#include <cmath>
#include <cstring>

#include "base/parse_utils.h"
#include "colour/color_map.h"

namespace {

// init also compares setter with this pointer to tell which colour model a map uses.
const color_map_range::setter_fn hsva_setter =
    static_cast<color_map_range::setter_fn>(&colour_value::set_from_hsva);
const color_map_range::setter_fn rgba_setter = &colour_value::set_from_rgba;

int component_of(char c)
{
  // Letters of both models share a slot, H with R for example, so the result alone does not say
  // which model was meant.
  switch (c) {
  case 'H':
  case 'h':
  case 'R':
  case 'r':
    return 0;
  case 'S':
  case 's':
  case 'G':
  case 'g':
    return 1;
  case 'V':
  case 'v':
  case 'B':
  case 'b':
    return 2;
  case 'A':
  case 'a':
    return 3;
  default:
    return -1;
  }
}

bool is_value_char(char c)
{
  // There is no minus sign or exponent here, so "H-1" stops at '-' as an invalid letter.
  return (c >= '0' && c <= '9') || c == '.' || c == ':';
}

} // namespace

color_map_range::color_map_range() : size(0), setter(rgba_setter) {}

void color_map_range::set_defaults(setter_fn set,
                                   const std::vector<double> (&vals)[4], int sz)
{
  setter = set;
  for (int i = 0; i < 4; i++)
    comp_vals[i] = vals[i];
  size = sz;
}

bool color_map_range::set_component_values(unsigned comp,
                                           const std::vector<double> &vals)
{
  if (comp > 3 || vals.empty())
    return false;
  comp_vals[comp] = vals;
  return true;
}

bool color_map_range::init(const char *map_name, char *errmsg)
{
  clear_msg(errmsg);
  const char *spec = map_name ? map_name : "";
  const char *under = std::strchr(spec, '_');
  if (under && under[1] == '\0')
    return fail_msg(errmsg, "map_name contains trailing '_'");
  char buf[MSG_SZ];
  std::snprintf(buf, sizeof buf, "%s", spec);
  if (!cut_modifiers(buf, errmsg))
    return false;

  std::vector<char *> parts;
  const int n = split_text(buf, parts, "_");
  if (n > 2)
    return fail_msg(errmsg, "map_name contains more than one '_'");
  // A leading '_' means that the size was left out, so the default stays: "_S0.5V0.8:1" keeps 256.
  const bool lead_under = spec[0] == '_';
  if (!lead_under && n > 0) {
    char msg[MSG_SZ];
    if (!parse_int(parts[0], &size, msg))
      return fail_msg(errmsg, "map size: %s", msg);
    if (size < 0)
      return fail_msg(errmsg, "map size: cannot be negative");
  }
  // size is final by now, so "16%" wraps at 16.
  if (wrap == -1)
    set_wrap();
  if ((!lead_under && n < 2) || n == 0)
    return true;

  const char *p = parts[n - 1];
  const bool has_hsv = std::strpbrk(p, "HhSsVv") != nullptr;
  const bool has_rgb = std::strpbrk(p, "RrGgBb") != nullptr;
  if (has_hsv && has_rgb)
    return fail_msg(errmsg, "cannot include both RGB and HSV components");
  // A leading letter of the other colour model names the last of its run.
  const char *other = setter == hsva_setter ? "RrGgBb" : "HhSsVv";
  const size_t run = std::strspn(p, other);
  if (run > 0)
    return fail_msg(errmsg, "invalid component letter '%c'", p[run - 1]);

  // A list is stored when the next letter or the end is met. In "S0.5V0.8:1" the V stores S as
  // {0.5} and the end stores V as {0.8, 1}; H and A keep their defaults. A value before any letter
  // is an error, and a repeated letter replaces its earlier list.
  char letter = '\0';
  std::string vals;
  for (const char *q = p;; q++) {
    const bool at_end = *q == '\0';
    if (at_end || component_of(*q) >= 0) {
      if (letter) {
        std::vector<double> list;
        char msg[MSG_SZ];
        if (!parse_double_list(vals.data(), list, msg, 0, ":"))
          return fail_msg(errmsg, "component letter '%c': %s", letter, msg);
        if (list.empty())
          return fail_msg(errmsg,
                          "component letter '%c' isn't followed by any values",
                          letter);
        // Lower-case 'h' is in degrees and is scaled to turns, so "h90:180" becomes 0.25 to 0.5.
        if (letter == 'h')
          for (double &v : list)
            v /= 360;
        comp_vals[component_of(letter)] = list;
      }
      if (at_end)
        break;
      letter = *q;
      vals.clear();
    }
    else if (letter && is_value_char(*q))
      vals += *q;
    else {
      set_msg(errmsg, "invalid component letter '%c'", *q);
      return false;
    }
  }
  return true;
}

colour_value color_map_range::get_colour(int idx) const
{
  const int c = mod_idx(idx);
  if (c < 0 || c >= size)
    return colour_value();
  // Dividing by size, not size - 1, keeps t below 1, so the last list value is approached but not
  // reached: 0:1 over size 4 gives 0, 0.25, 0.5, 0.75.
  const double t = (double)c / size;
  double comp[4];
  for (int k = 0; k < 4; k++) {
    const std::vector<double> &v = comp_vals[k];
    if (v.empty())
      comp[k] = 0;
    else if (v.size() == 1)
      comp[k] = v[0];
    else {
      // x is the position along the list. With 0:1:0 and size 4, c = 3 gives t = 0.75 and x = 1.5,
      // halfway from the second value to the third, so 0.5. When x is whole, lo equals hi and w
      // must be set to 0 to avoid dividing 0 by 0.
      const double n = (double)(v.size() - 1);
      const double x = n * t;
      const double lo = std::floor(x);
      const double hi = std::ceil(x);
      const double w = lo == hi ? 0 : (t - lo / n) / (hi / n - lo / n);
      comp[k] = v[(size_t)lo] + w * (v[(size_t)hi] - v[(size_t)lo]);
    }
  }
  colour_value col;
  (col.*setter)(comp[0], comp[1], comp[2], comp[3]);
  return col;
}

bool color_map_range_hsv::init(const char *map_name, char *errmsg)
{
  set_defaults(hsva_setter, {{0, 1}, {0.9}, {0.9}, {1}}, 256);
  return color_map_range::init(map_name, errmsg);
}

bool color_map_range_rgb::init(const char *map_name, char *errmsg)
{
  set_defaults(rgba_setter, {{0.3, 1}, {0.3, 1}, {0.3, 1}, {1}}, 256);
  return color_map_range::init(map_name, errmsg);
}

bool color_map_range_rand_hsv::init(const char *map_name, char *errmsg)
{
  // With INT_MAX as the size, a random map without a size in its text is in effect unlimited.
  set_defaults(hsva_setter, {{0, 1}, {0.7, 1}, {0.7, 1}, {1}}, INT_MAX);
  return color_map_range::init(map_name, errmsg);
}

bool color_map_range_rand_rgb::init(const char *map_name, char *errmsg)
{
  set_defaults(rgba_setter, {{0.3, 1}, {0.3, 1}, {0.3, 1}, {1}}, INT_MAX);
  return color_map_range::init(map_name, errmsg);
}

// ------------------------------------------------------------ random range

double rand_component_value(const std::vector<double> &v, int seed)
{
  if (v.empty())
    return 0;
  if (v.size() < 2)
    return v[0];
  uint32_t s = (uint32_t)seed + 130;
  // 0 must be avoided, since the generator multiplies and would stay at 0. A seed of -130 gets
  // here.
  if (s == 0)
    s = 1;
  const uint32_t a = park_miller_step(s);
  const uint32_t b = park_miller_step(a);
  const uint32_t d = park_miller_step(b);
  // One step alone keeps neighbouring seeds a fixed 16807 apart modulo 2^31 - 1. The product,
  // taken modulo 2^32, breaks up that pattern before the final step.
  uint32_t p = a * b * d;
  if (p == 0)
    p = 1;
  const uint32_t g = park_miller_step(p);
  // The divisor lies just above 1 so that exactly 1 survives, while larger values wrap: 1.3 from a
  // list 0.5:1.5 becomes about 0.3.
  return std::fmod(v[0] + (v[1] - v[0]) * (g / 2147483647.0), 1.000000000001);
}

colour_value color_map_range_rand::get_colour(int idx) const
{
  const int c = mod_idx(idx);
  // size limits only an unwrapped map; otherwise wrap alone bounds the index.
  if (wrap == 0 && c >= size)
    return colour_value();
  double comp[4];
  // Each component gets its own seed: c = 5 uses 5, 10, 15 and 20. The product is unsigned because
  // signed overflow would be undefined.
  for (int k = 0; k < 4; k++)
    comp[k] = rand_component_value(comp_vals[k],
                                   (int)((uint32_t)(k + 1) * (uint32_t)c));
  colour_value col;
  (col.*setter)(comp[0], comp[1], comp[2], comp[3]);
  return col;
}

// ------------------------------------------------------------------ spread

bool color_map_spread::init(const char *map_name, char *errmsg)
{
  if (map_name && std::strchr(map_name, '_'))
    return fail_msg(
        errmsg,
        "spread map cannot contain '_' (does not take range specifiers)");
  // The base init leaves size alone when the text has none, so it must be set first. get_colour
  // does not consult it; it serves the effective size and a lone '%'.
  size = INT_MAX;
  return color_map_range::init(map_name, errmsg);
}

colour_value color_map_spread::get_colour(int idx) const
{
  const int c = mod_idx(idx);
  // 53 shares no factor with 1024, so c = 0 to 1023 give 1024 different values of j. For c = 10, j
  // is 530: band 2 and hue 18/256.
  const int j = (int)((uint32_t)c * 53u) % 1024;
  const int band = j / 256;
  const double h = j / 256.0 - band;
  double s = 0, v = 0;
  switch (band) {
  case 0:
    // The float literals widen to values slightly off 0.9 and 0.6, so dropping the f would change
    // the components a little.
    s = 0.9f;
    v = 1;
    break;
  case 1:
    s = 0.5;
    v = 1;
    break;
  case 2:
    s = 0.9f;
    v = 0.5;
    break;
  case 3:
    s = 0.5;
    v = 0.6f;
    break;
  }
  colour_value col;
  col.set_from_hsva(h, s, v, 1);
  return col;
}
