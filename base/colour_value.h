#ifndef QUORLEN_BASE_COLOUR_VALUE_H
#define QUORLEN_BASE_COLOUR_VALUE_H

#include <cstdio>
#include <vector>

#include "base/vec_utils.h"

// How colour_value::read_numbers read its parts.
enum colour_kind : int {
  colour_kind_failed = -1,
  colour_kind_none = 0,     // no part: the colour is unset
  colour_kind_index = 1,    // one index
  colour_kind_int_rgb = 3,  // three integer components, 0 to 255
  colour_kind_int_rgba = 4, // four integer components
  colour_kind_dec_rgb = 5,  // three decimal components, 0.0 to 1.0
  colour_kind_dec_rgba = 6, // four decimal components
};

// The colour of one element: a colour-map index (index >= 0), an RGBA
// value held in the four bytes (index == -1), or unset (any other index).
// The bytes mean something only for an RGBA value.
class colour_value {
public:
  int index;
  unsigned char red;
  unsigned char green;
  unsigned char blue;
  unsigned char alpha;

  constexpr colour_value(int idx = -2)
      : index(idx >= 0 ? idx : -2), red(0), green(0), blue(0), alpha(0)
  {
  }

  bool is_index() const { return index >= 0; }
  bool is_value() const { return index == -1; }
  bool is_set() const { return is_index() || is_value(); }

  // Bytes 0; a negative idx (-1 too) makes the colour unset.
  void set_index(int idx);

  // Components as fractions; a byte outside 0-255 leaves the colour unset.
  void set_from_rgba(double r, double g, double b, double a = 1.0);
  // s, v and a are clamped to [0, 1]; any h wraps onto the circle.
  void set_from_hsva(double h, double s, double v, double a = 1.0);
  void set_from_hsva(const coord4 &hsva);
  // (h, s, v, a), each 0 to 1, read from the bytes whatever the state.
  coord4 get_hsva() const;
  void set_from_hsla(double h, double s, double l, double a = 1.0);
  void set_from_hsla(const coord4 &hsla);
  coord4 get_hsla() const;

  // Unset colours are equal whatever their bytes.
  bool operator==(colour_value other) const;
  bool operator!=(colour_value other) const { return !(*this == other); }
  // Unset, then indices by number, then RGBA values by R, G, B, A.
  bool operator<(const colour_value &other) const;

  void dump(const char *var_name, FILE *file) const;

  // The source is c when set, else this colour.
  void set_inverse(colour_value c = colour_value());
  void set_brightness(double level, colour_value c = colour_value());

  // Text readers. errmsg is a MSG_SZ buffer or null; it is meaningful only
  // when the result is false. All but read_hsva make the colour unset
  // first and leave it unset on failure.
  bool read_text(const char *text, char *errmsg = nullptr);
  // kind: one of colour_kind below.
  bool read_numbers(const std::vector<char *> &parts, char *errmsg = nullptr,
                    int *kind = nullptr);
  bool read_int_parts(const std::vector<char *> &parts, char *errmsg);
  bool read_int_text(char *text, char *errmsg);
  bool read_int_values(std::vector<int> &values, char *errmsg);
  bool read_decimal_parts(const std::vector<char *> &parts, char *errmsg);
  bool read_decimal_text(char *text, char *errmsg);
  bool read_decimal_values(std::vector<double> &values, char *errmsg);
  bool read_hex(const char *text, char *errmsg);
  // Leaves the colour untouched on failure.
  bool read_hsva(const char *text, char *errmsg);
  // name is changed in place (blanks removed, lower-cased).
  bool read_name(char *name, char *errmsg, bool as_index = false);
};

// An RGBA value from its bytes.
inline colour_value rgba_colour(unsigned char r, unsigned char g,
                                unsigned char b, unsigned char a = 255)
{
  colour_value c;
  c.index = -1;
  c.red = r;
  c.green = g;
  c.blue = b;
  c.alpha = a;
  return c;
}

// RGBA (0, 0, 0, 0); constant-initialised, so usable from any static
// initialiser.
inline constexpr colour_value invisible_colour = [] {
  colour_value c;
  c.index = -1;
  return c;
}();

// Fractions; h is a fraction of the full circle.
void rgb_to_hsv(double r, double g, double b, double *h, double *s,
                double *v);
void hsv_to_rgb(double *r, double *g, double *b, double h, double s,
                double v);
coord4 rgb_to_hsl(colour_value c);
colour_value hsl_to_rgb(double h, double s, double l, double a);

#endif
