#ifndef QUORLEN_COLOUR_COLOR_MAP_H
#define QUORLEN_COLOUR_COLOR_MAP_H

#include <climits>
#include <cstdint>
#include <map>
#include <vector>

#include "base/colour_value.h"
#include "base/msg_buf.h"

// Colour maps turn an int index into a colour: an index colour (for the
// next map of a chain to look up), an RGBA value or unset. Every map first
// modifies the index: c = shift + idx * step (32-bit two's complement), then,
// when wrap > 0, c = c rem wrap (truncating, so a negative c stays negative).
// Maps are made with new and owned by whoever holds the pointer; a
// color_map_multi owns its members. errmsg arguments are errmsg_size
// buffers or null (then no message is written).

// One step of the minimal standard generator (16807 x mod 2^31 - 1 for x in
// 1 .. 2^31 - 2; other x go through the same formula).
uint32_t park_miller_step(uint32_t x);

class color_map {
protected:
  int shift;
  int step;
  // > 0 wraps at that value; -1 wraps at the effective size once an init
  // resolves it; anything else wraps nothing.
  int wrap;

  // The modified index of idx.
  int mod_idx(int idx) const;

public:
  color_map() : shift(0), step(1), wrap(0) {}
  virtual ~color_map() = default;

  // Reads the index modifiers at the end of map_name: "+shift", "*step",
  // "%wrap" (a lone '%' wraps at the effective size), in that order.
  virtual bool init(const char *map_name, char *errmsg = nullptr);
  // A new copy, possibly with its indices packed (see color_map_map).
  virtual color_map *clone_compact() const { return clone(); }
  virtual color_map *clone() const { return new color_map(*this); }
  // How many indices the map is meant to serve.
  virtual int get_effective_size() const { return INT_MAX; }
  virtual colour_value get_colour(int idx) const;

  // Runs color_map::init (never a derived init) and, on success, cuts
  // map_name in place at its first '+', '*' or '%'.
  bool cut_modifiers(char *map_name, char *errmsg = nullptr);
  // Takes the modifiers of map_name; on failure this map is unchanged.
  bool apply_name_modifiers(const char *map_name, char *errmsg = nullptr);
  // w >= 0 sets wrap to w; w < 0 wraps at the effective size (0 if that is
  // negative).
  void set_wrap(int w = -1);
  void copy_params(const color_map &other);

  int get_shift() const { return shift; }
  void set_shift(int s) { shift = s; }
  int get_step() const { return step; }
  void set_step(int s) { step = s; }
  int get_wrap() const { return wrap; }
};

// The modified index itself as an index colour (unset when negative).
class color_map_remap : public color_map {
public:
  color_map *clone() const override { return new color_map_remap(*this); }
  colour_value get_colour(int idx) const override;
};

// Explicit colours by index.
class color_map_map : public color_map {
  std::map<int, colour_value> entries;

  // Reads the lines of an open colour-map file or GIMP palette.
  bool read_file(FILE *file, char *errmsg);

public:
  // Reads the colour-map file (or GIMP palette) that the bare name finds
  // through the colour-map search; lines are "[index=]colour".
  bool init(const char *map_name, char *errmsg = nullptr) override;
  // The colours in key order under the keys 0, 1, 2, ..., no modifiers.
  color_map *clone_compact() const override;
  color_map *clone() const override { return new color_map_map(*this); }
  // Largest key + 1; 0 when empty.
  int get_effective_size() const override;
  colour_value get_colour(int idx) const override;

  // An unset col erases idx.
  void set_col(int idx, colour_value col);
  const std::map<int, colour_value> &get_entries() const { return entries; }
  // Reads an inline list "colour:colour:..." (the text after "map_"); an
  // entry may start "index=" and '/' stands for a blank.
  bool read_map_spec(const char *spec, char *errmsg = nullptr);
  // Every row of the named-colour table under its row number.
  void load_x11_colours();
};

// A shuffled deal of 0 .. range-1, size entries long, in blocks that are
// each a random ordering of 0 .. range-1; answers with index colours.
class color_map_deal : public color_map {
public:
  // The clock that seeds a deal; tests put a fixed one in place.
  using time_source = uint32_t (*)();

private:
  int size;
  int range;
  std::vector<int> dealt;
  uint32_t rand_state;

public:
  // Most entries a deal may hold (or range it may draw from), so that a
  // huge size fails instead of allocating gigabytes.
  static constexpr int max_deal_size = 1 << 24;

  color_map_deal() : size(256), range(256), rand_state(1) {}
  // Text "[size][_range]" with modifiers; sizes default to 256.
  bool init(const char *map_name, char *errmsg = nullptr) override;
  color_map *clone() const override { return new color_map_deal(*this); }
  int get_effective_size() const override { return (int)dealt.size(); }
  colour_value get_colour(int idx) const override;

  // Refills dealt from size, range and rand_state.
  void deal_entries();
  const std::vector<int> &get_dealt() const { return dealt; }

  // Replaces the clock that init reads (null restores the calendar time);
  // returns the one that was in place.
  static time_source set_time_source(time_source src);
};

// A chain of owned maps. An index colour from a member becomes the index
// that the next member is asked; an RGBA value ends the chain; an unset
// answer passes the index on unchanged. When the last answer is unset (or
// there is no member) the result is the index colour of idx itself.
class color_map_multi : public color_map {
  std::vector<color_map *> maps;
  int max_size;
  int size_override;

public:
  color_map_multi() : max_size(0), size_override(-1) {}
  color_map_multi(const color_map_multi &other);
  color_map_multi &operator=(const color_map_multi &other);
  ~color_map_multi() override;

  // Reads a comma list of map names, each made by make_color_map; the last
  // member warning, "map '%s': %s", is left in errmsg.
  bool init(const char *map_name, char *errmsg = nullptr) override;
  color_map *clone() const override { return new color_map_multi(*this); }
  // size_override when >= 0, else the largest member size.
  int get_effective_size() const override;
  colour_value get_colour(int idx) const override;

  // Inserts m before position pos (appends when pos >= the count) and owns
  // it from then on; null is ignored.
  void add_map(color_map *m, unsigned pos = INT_MAX);
  // Destroys the member at pos (the last one when pos >= the count);
  // returns the new count (0 with no members).
  int del_map(unsigned pos = INT_MAX);
  void calc_max_size();
  const std::vector<color_map *> &get_cmaps() const { return maps; }
  void set_size_override(int sz) { size_override = sz; }
  int get_max_size() const { return max_size; }
};

// A colour range: component lists interpolated over 0 .. size-1 and given
// to the setter (set_from_hsva or set_from_rgba).
class color_map_range : public color_map {
public:
  using setter_fn = void (colour_value::*)(double, double, double, double);

protected:
  int size;
  std::vector<double> comp_vals[4];
  setter_fn setter;

  // Sets the setter, the four component lists (lo:hi or one value) and the
  // size of a kind's defaults.
  void set_defaults(setter_fn set, const std::vector<double> (&vals)[4],
                    int sz);

public:
  color_map_range();
  // Range text "[size][_components]" with modifiers, e.g. "256_H0:1",
  // "_S0.5V0.8:1"; letters H S V A or R G B A, 'h' in degrees.
  bool init(const char *map_name, char *errmsg = nullptr) override;
  color_map *clone() const override { return new color_map_range(*this); }
  int get_effective_size() const override { return size; }
  colour_value get_colour(int idx) const override;
  // comp > 3 or an empty vals changes nothing and gives false.
  virtual bool set_component_values(unsigned comp,
                                    const std::vector<double> &vals);
  const std::vector<double> &get_component_values(unsigned comp) const
  {
    return comp_vals[comp & 3];
  }
};

class color_map_range_hsv : public color_map_range {
public:
  bool init(const char *map_name, char *errmsg = nullptr) override;
  color_map *clone() const override { return new color_map_range_hsv(*this); }
};

class color_map_range_rgb : public color_map_range {
public:
  bool init(const char *map_name, char *errmsg = nullptr) override;
  color_map *clone() const override { return new color_map_range_rgb(*this); }
};

// Hues turned by 53/256 of a turn per index in four saturation/value bands.
class color_map_spread : public color_map_range {
public:
  bool init(const char *map_name, char *errmsg = nullptr) override;
  color_map *clone() const override { return new color_map_spread(*this); }
  colour_value get_colour(int idx) const override;
};

// Random values between the first two of each list, seeded by the index so
// that a map gives the same colours in every run.
class color_map_range_rand : public color_map_range {
public:
  color_map *clone() const override { return new color_map_range_rand(*this); }
  colour_value get_colour(int idx) const override;
};

class color_map_range_rand_hsv : public color_map_range_rand {
public:
  bool init(const char *map_name, char *errmsg = nullptr) override;
  color_map *clone() const override
  {
    return new color_map_range_rand_hsv(*this);
  }
};

class color_map_range_rand_rgb : public color_map_range_rand {
public:
  bool init(const char *map_name, char *errmsg = nullptr) override;
  color_map *clone() const override
  {
    return new color_map_range_rand_rgb(*this);
  }
};

// A random value from list v seeded by seed: v[0] for a list of fewer than
// two values, else between v[0] and v[1].
double rand_component_value(const std::vector<double> &v, int seed);

// A new map (the caller owns it) for a map name: a colour-map file, an
// alternative name from an alt_names.txt (a comma list) or a built-in name;
// null with the reason in errmsg. On success errmsg holds a warning or "".
color_map *make_color_map(const char *map_name, char *errmsg = nullptr);
// The built-in names alone ("rng", "spread", "uniform", "map_red:blue", ...).
color_map *make_builtin_color_map(const char *map_name, char *errmsg = nullptr);

#endif
