/*
 * Holds a colour that is unset, an index or four byte components, and converts it to and from
 * text, HSV and HSL. The index field tells the states apart: -2 is unset, -1 means the components
 * count, 0 and up is an index. read_text() tries the number, hex, HSVA and name readers in turn,
 * and unsets the colour again when they all fail. Fractional components end up in set_from_rgba(),
 * which rounds them and unsets the colour if one is out of range or NaN.
 */
#include "base/colour_value.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "base/colour_names.h"
#include "base/msg_buf.h"
#include "base/parse_utils.h"

namespace {

// Copy at most MSG_SZ - 1 characters of src into dst (MSG_SZ bytes); a
// null src copies as the empty text.
void copy_text(char *dst, const char *src)
{
  if (!src)
    src = "";
  const size_t len = strnlen(src, MSG_SZ - 1);
  memcpy(dst, src, len);
  dst[len] = '\0';
}

double clamp01(double x)
{
  if (x < 0.0)
    return 0.0;
  if (x > 1.0)
    return 1.0;
  return x; // NaN passes through and later makes the colour unset
}

// Hue of h (a fraction of a turn, any real) in degrees in [0, 360].
double hue_degrees(double h)
{
  // fmod keeps the sign of h, so -0.25 gives -90 and then 270. A tiny negative h can round up to
  // exactly 360, which is why the range is closed.
  double hue = fmod(h, 1.0) * 360.0;
  if (hue < 0.0)
    hue += 360.0;
  return hue;
}

} // namespace

void colour_value::set_index(int idx)
{
  // Every negative idx becomes -2, so that -1, the mark of a component colour, cannot be set by
  // way of this call.
  index = idx >= 0 ? idx : -2;
  red = green = blue = alpha = 0;
}

void colour_value::set_from_rgba(double r, double g, double b, double a)
{
  const double comps[4] = {r, g, b, a};
  unsigned char bytes[4];
  for (int i = 0; i < 4; i++) {
    // Range-checked as a double: converting an out-of-range value to an
    // int is undefined, and a NaN must not pass.
    const double x = std::trunc(comps[i] * 255.0 + 0.5);
    // The 0.5 added above rounds to the nearest byte: 0.5 becomes 128. A component of 1.002
    // reaches 256 and unsets the whole colour, while a slighter overshoot such as 1.001 still
    // gives 255.
    if (!(x >= 0.0 && x <= 255.0)) {
      set_index(-2);
      return;
    }
    bytes[i] = static_cast<unsigned char>(x);
  }
  red = bytes[0];
  green = bytes[1];
  blue = bytes[2];
  alpha = bytes[3];
  index = -1;
}

void colour_value::set_from_hsva(double h, double s, double v, double a)
{
  double r, g, b;
  hsv_to_rgb(&r, &g, &b, h, clamp01(s), clamp01(v));
  set_from_rgba(r, g, b, clamp01(a));
}

void colour_value::set_from_hsva(const coord4 &hsva)
{
  set_from_hsva(hsva[0], hsva[1], hsva[2], hsva[3]);
}

coord4 colour_value::get_hsva() const
{
  double h, s, v;
  rgb_to_hsv(red / 255.0, green / 255.0, blue / 255.0, &h, &s, &v);
  return coord4(h, s, v, alpha / 255.0);
}

void colour_value::set_from_hsla(double h, double s, double l, double a)
{
  *this = hsl_to_rgb(h, clamp01(s), clamp01(l), clamp01(a));
}

void colour_value::set_from_hsla(const coord4 &hsla)
{
  set_from_hsla(hsla[0], hsla[1], hsla[2], hsla[3]);
}

coord4 colour_value::get_hsla() const { return rgb_to_hsl(*this); }

bool colour_value::operator==(colour_value other) const
{
  if (!is_set() && !other.is_set())
    return true;
  if (is_index() && other.is_index())
    return index == other.index;
  if (is_value() && other.is_value())
    return red == other.red && green == other.green && blue == other.blue &&
           alpha == other.alpha;
  return false;
}

bool colour_value::operator<(const colour_value &other) const
{
  // Sorts unset before index before component colours, then within a kind. Unset colours rank
  // alike, which agrees with operator== and keeps the order usable for sorted containers.
  auto rank = [](const colour_value &c) {
    return c.is_value() ? 2 : c.is_index() ? 1 : 0;
  };
  const int r0 = rank(*this);
  const int r1 = rank(other);
  if (r0 != r1)
    return r0 < r1;
  if (r0 == 1)
    return index < other.index;
  if (r0 == 2) {
    const unsigned char a[4] = {red, green, blue, alpha};
    const unsigned char b[4] = {other.red, other.green, other.blue,
                                other.alpha};
    for (int i = 0; i < 4; i++)
      if (a[i] != b[i])
        return a[i] < b[i];
  }
  return false;
}

void colour_value::dump(const char *var_name, FILE *file) const
{
  if (var_name)
    fprintf(file, "%s=", var_name);
  if (!is_set())
    fprintf(file, "(not set)\n");
  else if (*this == invisible_colour)
    fprintf(file, "invisible\n");
  else if (is_index())
    fprintf(file, "%d (index)\n", index);
  else
    fprintf(file, "(%d,%d,%d,%d)\n", red, green, blue, alpha);
}

void colour_value::set_inverse(colour_value c)
{
  const colour_value src = c.is_set() ? c : *this;
  if (!src.is_value()) {
    set_index(-2);
    return;
  }
  red = 255 - src.red;
  green = 255 - src.green;
  blue = 255 - src.blue;
}

void colour_value::set_brightness(double level, colour_value c)
{
  const colour_value src = c.is_set() ? c : *this;
  // A NaN level has no meaningful brightness; it is not let through to the
  // integer conversion.
  if (!src.is_value() || std::isnan(level)) {
    set_index(-2);
    return;
  }
  if (level < -1.0)
    level = -1.0;
  else if (level > 1.0)
    level = 1.0;
  // Scales towards black below 0 and towards white above: for a component of 100, level -0.5 gives
  // 50, and 0.5 gives 127.5 + 50, cut to 177.
  auto adjust = [level](unsigned char x) {
    const double y = level <= 0.0 ? x * (1.0 + level)
                                  : level * 255.0 + x * (1.0 - level);
    return static_cast<unsigned char>(static_cast<int>(y));
  };
  red = adjust(src.red);
  green = adjust(src.green);
  blue = adjust(src.blue);
}

void rgb_to_hsv(double r, double g, double b, double *h, double *s,
                double *v)
{
  r = clamp01(r);
  g = clamp01(g);
  b = clamp01(b);
  const double max = std::fmax(r, std::fmax(g, b));
  const double min = std::fmin(r, std::fmin(g, b));
  const double delta = max - min;
  *v = max;
  if (max <= 1e-12) {
    *s = 0.0;
    *h = 0.0;
    return;
  }
  *s = delta / max;
  double hue = 0.0;
  // Each branch measures the offset from the strongest channel's own angle, 0, 120 or 240 degrees:
  // (0, 0.5, 1) gives 60 * (-0.5 + 4) = 210, returned as 0.583. Greys skip this and keep hue 0.
  if (delta >= 1e-12) {
    if (r == max)
      hue = 60.0 * (g - b) / delta;
    else if (g == max)
      hue = 60.0 * ((b - r) / delta + 2.0);
    else
      hue = 60.0 * ((r - g) / delta + 4.0);
    if (hue < 0.0)
      hue += 360.0;
  }
  *h = hue / 360.0;
}

void hsv_to_rgb(double *r, double *g, double *b, double h, double s,
                double v)
{
  double hue = hue_degrees(h);
  // Tested before the hue is checked, so a grey comes out even when h is NaN.
  if (s == 0.0) {
    *r = *g = *b = v;
    return;
  }
  if (!std::isfinite(hue)) {
    // No hue to place (h was NaN or infinite): no colour.
    *r = *g = *b = NAN;
    return;
  }
  // Keeps the sector within 0 to 5. A hue of exactly 360 would give sector 6 and fall into the
  // last case with f = 0, turning red into magenta.
  if (hue > 359.9999 || hue < 0.0001)
    hue = 0.01;
  const double sector = std::floor(hue / 60.0);
  // f is the way through the sector: p is the lowest channel, q falls and t rises across it. Hue
  // 90 with s and v at 1 gives sector 1 and f = 0.5, so (0.5, 1, 0).
  const double f = hue / 60.0 - sector;
  const double p = v * (1.0 - s);
  const double q = v * (1.0 - s * f);
  const double t = v * (1.0 - s * (1.0 - f));
  switch (static_cast<int>(sector)) {
  case 0:
    *r = v, *g = t, *b = p;
    break;
  case 1:
    *r = q, *g = v, *b = p;
    break;
  case 2:
    *r = p, *g = v, *b = t;
    break;
  case 3:
    *r = p, *g = q, *b = v;
    break;
  case 4:
    *r = t, *g = p, *b = v;
    break;
  default:
    *r = v, *g = p, *b = q;
    break;
  }
}

coord4 rgb_to_hsl(colour_value c)
{
  const double r = c.red, g = c.green, b = c.blue;
  const double max = std::fmax(r, std::fmax(g, b));
  const double min = std::fmin(r, std::fmin(g, b));
  const double delta = max - min;
  const double l = (min + max) / 2.0 / 255.0;

  double s = 0.0;
  // Black and white would divide by zero, so they keep s at 0. delta is on the 0 to 255 scale and
  // l is not, hence the final division.
  if (l > 0.0 && l < 1.0)
    s = (l < 0.5 ? delta / (2.0 * l) : delta / (2.0 - 2.0 * l)) / 255.0;

  double h = 0.0;
  if (delta > 0.0) {
    // The paired tests let exactly one branch act when two channels tie for the maximum: for
    // yellow, red equals green, so only the second applies and gives 2 - 1 = 1, or 60 degrees.
    if (max == r && max != g)
      h += (g - b) / delta;
    if (max == g && max != b)
      h += 2.0 + (b - r) / delta;
    if (max == b && max != r)
      h += 4.0 + (r - g) / delta;
    h *= 60.0;
    if (h < 0.0)
      h += 360.0;
    h /= 360.0;
  }
  return coord4(h, s, l, c.alpha / 255.0);
}

colour_value hsl_to_rgb(double h, double s, double l, double a)
{
  const double hue = hue_degrees(h);
  // Share of each primary at this hue, falling from 2 at its own angle to 0 at 120 degrees away
  // and cut to 1 below. Hue 30 gives 1.5, 0.5 and 0, so red is full and green half.
  double share[3];
  // A NaN hue fails both comparisons, passes through the last branch and ends with the colour
  // unset in set_from_rgba().
  if (hue < 120.0) {
    share[0] = (120.0 - hue) / 60.0;
    share[1] = hue / 60.0;
    share[2] = 0.0;
  }
  else if (hue < 240.0) {
    share[0] = 0.0;
    share[1] = (240.0 - hue) / 60.0;
    share[2] = (hue - 120.0) / 60.0;
  }
  else {
    share[0] = (hue - 240.0) / 60.0;
    share[1] = 0.0;
    share[2] = (360.0 - hue) / 60.0;
  }
  double chan[3];
  for (int i = 0; i < 3; i++) {
    const double x = share[i] > 1.0 ? 1.0 : share[i];
    // With s at 0, c is 1 and both forms below reduce to l, a grey.
    const double c = 2.0 * s * x + (1.0 - s);
    chan[i] = l < 0.5 ? l * c : (1.0 - l) * c + 2.0 * l - 1.0;
  }
  colour_value col;
  col.set_from_rgba(chan[0], chan[1], chan[2], a);
  return col;
}

bool colour_value::read_text(const char *text, char *errmsg)
{
  set_index(-2);
  clear_msg(errmsg);
  char collapsed[MSG_SZ];
  copy_text(collapsed, text);
  collapse_whitespace(collapsed);
  // Blank or null text fails here without a message of its own, unlike text that no reader knows.
  if (!*collapsed)
    return false;

  char buf[MSG_SZ];
  copy_text(buf, collapsed);
  std::vector<char *> parts;
  split_text(buf, parts, strchr(buf, ',') ? "," : nullptr, false);
  // read_numbers() also returns true for no parts at all, with the colour unset, so is_set() is
  // asked as well.
  if (read_numbers(parts, errmsg) && is_set())
    return true;

  copy_text(buf, collapsed);
  if (read_hex(buf, errmsg))
    return true;
  // A name that starts with h arrives here first and goes on to read_name() when what follows the
  // h does not parse as numbers.
  if (read_hsva(buf, errmsg))
    return true;
  copy_text(buf, collapsed);
  if (read_name(buf, errmsg, false))
    return true;

  set_index(-2);
  set_msg(errmsg, "unknown colour name or format '%s'", text);
  return false;
}

bool colour_value::read_numbers(const std::vector<char *> &parts,
                                char *errmsg, int *kind)
{
  set_index(-2);
  int k;
  const size_t n = parts.size();
  if (n == 0)
    k = colour_kind_none;
  else if (n == 1) {
    int idx;
    if (parse_int(parts[0], &idx, nullptr) && idx >= 0) {
      set_index(idx);
      k = colour_kind_index;
    }
    else {
      set_msg(errmsg, "colour index '%s' is not a valid colour index",
              parts[0]);
      k = colour_kind_failed;
    }
  }
  else if (n == 3 || n == 4) {
    // Whole numbers are tried first, so "1,0,0" is a near-black with red 1 of 255, not full red;
    // decimals get their turn only when that fails.
    if (read_int_parts(parts, errmsg))
      k = (n == 3) ? colour_kind_int_rgb : colour_kind_int_rgba;
    else if (read_decimal_parts(parts, errmsg))
      k = (n == 3) ? colour_kind_dec_rgb : colour_kind_dec_rgba;
    else
      k = colour_kind_failed;
  }
  else {
    set_msg(errmsg, "incorrect number of colour values");
    k = colour_kind_failed;
  }
  if (kind)
    *kind = k;
  return k == colour_kind_none || is_set();
}

bool colour_value::read_int_parts(const std::vector<char *> &parts,
                                  char *errmsg)
{
  set_index(-2);
  std::vector<int> values;
  if (!parse_int_parts(parts, values, errmsg, false))
    return false;
  return read_int_values(values, errmsg);
}

bool colour_value::read_int_text(char *text, char *errmsg)
{
  set_index(-2);
  std::vector<int> values;
  if (!parse_int_list(text, values, errmsg, false, 0, ","))
    return false;
  return read_int_values(values, errmsg);
}

bool colour_value::read_int_values(std::vector<int> &values, char *errmsg)
{
  set_index(-2);
  if (values.size() != 3 && values.size() != 4) {
    set_msg(errmsg, "integer format, %lu numbers given, must give 3 or 4",
            static_cast<unsigned long>(values.size()));
    return false;
  }
  // A missing alpha means opaque; the caller's vector grows by this entry.
  if (values.size() == 3)
    values.push_back(255);
  for (int v : values) {
    if (v < 0 || v > 255) {
      set_msg(errmsg, "integer format, \"%d\" is not in range 0-255", v);
      return false;
    }
  }
  red = static_cast<unsigned char>(values[0]);
  green = static_cast<unsigned char>(values[1]);
  blue = static_cast<unsigned char>(values[2]);
  alpha = static_cast<unsigned char>(values[3]);
  index = -1;
  return true;
}

bool colour_value::read_decimal_parts(const std::vector<char *> &parts,
                                      char *errmsg)
{
  set_index(-2);
  std::vector<double> values;
  if (!parse_double_parts(parts, values, errmsg))
    return false;
  return read_decimal_values(values, errmsg);
}

bool colour_value::read_decimal_text(char *text, char *errmsg)
{
  set_index(-2);
  std::vector<double> values;
  if (!parse_double_list(text, values, errmsg, 0, ","))
    return false;
  return read_decimal_values(values, errmsg);
}

bool colour_value::read_decimal_values(std::vector<double> &values,
                                       char *errmsg)
{
  set_index(-2);
  if (values.size() != 3 && values.size() != 4) {
    set_msg(errmsg, "decimal format, %lu numbers given, must give 3",
            static_cast<unsigned long>(values.size()));
    return false;
  }
  if (values.size() == 3)
    values.push_back(1.0);
  for (double v : values) {
    if (!(v >= 0.0 && v <= 1.0)) { // a NaN is out of range too
      set_msg(errmsg, "decimal format, \"%g\" is not in range 0.0-1.0", v);
      return false;
    }
  }
  set_from_rgba(values[0], values[1], values[2], values[3]);
  return is_set();
}

bool colour_value::read_hex(const char *text, char *errmsg)
{
  set_index(-2);
  char buf[MSG_SZ];
  copy_text(buf, text);
  if (!*buf || !strchr("Xx#", *buf)) {
    set_msg(errmsg, "hex format, first character is not X, x, or #");
    return false;
  }
  // Text is padded to a marker plus eight digits: "#FF8000" becomes "#FF8000FF", read as 255, 128,
  // 0 and alpha 255. A lone marker gets eight zeros.
  size_t len = strlen(buf);
  if (len == 1)
    strcpy(buf + 1, "00000000");
  else if (len == 7)
    strcpy(buf + 7, "FF");
  len = strlen(buf);
  // Each digit is checked because strtoul would stop quietly at a bad one and would accept a sign.
  bool ok = len == 9;
  for (size_t i = 1; ok && i < len; i++)
    ok = isxdigit(static_cast<unsigned char>(buf[i])) != 0;
  if (!ok) {
    set_msg(errmsg, "hex format, %c is not followed by 6 or 8 hexadecimal "
                    "digits", *buf);
    return false;
  }
  const unsigned long val = strtoul(buf + 1, nullptr, 16);
  red = (val >> 24) & 0xFF;
  green = (val >> 16) & 0xFF;
  blue = (val >> 8) & 0xFF;
  alpha = val & 0xFF;
  index = -1;
  return true;
}

bool colour_value::read_hsva(const char *text, char *errmsg)
{
  if (!text || (*text != 'H' && *text != 'h') || !text[1]) {
    clear_msg(errmsg);
    return false;
  }
  char buf[MSG_SZ];
  copy_text(buf, text + 1);
  std::vector<double> values;
  if (!parse_double_list(buf, values, errmsg, 4, ","))
    return false;
  if (values.empty()) { // only delimiters after the letter: no hue to read
    clear_msg(errmsg);
    return false;
  }
  for (size_t i = 1; i < values.size(); i++) {
    if (!(values[i] >= 0.0 && values[i] <= 1.0)) {
      set_msg(errmsg, "hsva format, \"%g\" is not in range 0.0-1.0",
              values[i]);
      return false;
    }
  }
  // A lower-case h gives the hue in degrees, a capital H in turns: "h270" and "H0.75" name the
  // same colour. The loop above leaves the hue out of its range check, as it wraps.
  const double hue = *text == 'h' ? values[0] / 360.0 : values[0];
  const auto comp = [&values](size_t i) {
    return i < values.size() ? values[i] : 1.0;
  };
  set_from_hsva(hue, comp(1), comp(2), comp(3));
  return true;
}

bool colour_value::read_name(char *name, char *errmsg, bool as_index)
{
  set_index(-2);
  // A writable buffer, because the code below stores a terminator even into an empty name.
  char empty[1] = "";
  if (!name)
    name = empty;
  // Success with the colour left unset, so callers need is_set() to tell it from a real colour.
  if (!as_index && strcmp(name, "none") == 0)
    return true;

  char *out = name;
  // Squeezes out blanks and lowers case in the caller's own text, which works because out never
  // gets ahead of p. "Dark Slate Grey" ends up as "darkslategray" after the spelling change below.
  for (const char *p = name; *p; p++) {
    const unsigned char ch = static_cast<unsigned char>(*p);
    if (!isspace(ch))
      *out++ = static_cast<char>(tolower(ch));
  }
  *out = '\0';
  if (char *grey = strstr(name, "grey"))
    grey[2] = 'a';

  if (!as_index && strcmp(name, "invisible") == 0) {
    *this = invisible_colour;
    return true;
  }
  for (int i = 0; *colour_name_table[i].name; i++) {
    const colour_name_row &row = colour_name_table[i];
    if (strcmp(name, row.name) == 0) {
      if (as_index)
        set_index(i);
      else
        set_from_rgba(row.red / 255.0, row.green / 255.0, row.blue / 255.0,
                      1.0);
      return true;
    }
  }
  set_msg(errmsg, "unknown colour name '%s'", name);
  return false;
}
