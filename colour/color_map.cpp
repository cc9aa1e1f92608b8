/*
 * Turns index numbers into colours through maps that can be stacked. The maps share a shift, step
 * and wrap, read from the end of the map name, and mod_idx applies them before a lookup. A lookup
 * may yield a colour value, another index or an unset colour, and a stack feeds an index from one
 * map into the next. The deal map fills its table at init from a seeded generator, so its lookups
 * only read.
 */
#include "colour/color_map.h"

#include <cstring>
#include <ctime>
#include <string>

#include "base/parse_utils.h"

// Multiplies by 16807 modulo 2^31 - 1. Zero maps to itself, so a generator state must never be 0.
uint32_t park_miller_step(uint32_t x)
{
  // 16807 * x worked out on the 16-bit halves of x, so that no step
  // overflows 32 bits.
  uint32_t lo = 16807 * (x & 0xffff);
  const uint32_t hi = 16807 * (x >> 16);
  // The low 15 bits of hi belong at bits 16 to 30. What lies above counts multiples of 2^31, and
  // each of those is worth 1 modulo 2^31 - 1. For x = 131072, hi is 33614, giving 846 * 65536 + 1
  // = 55443457.
  lo += (hi & 0x7fff) << 16;
  lo += hi >> 15;
  if (lo >= 0x80000000u)
    lo -= 0x7fffffff;
  return lo;
}

// ---------------------------------------------------------------- color_map

int color_map::mod_idx(int idx) const
{
  // Unsigned arithmetic wraps round where int would overflow. With shift 2, step 3 and wrap 10,
  // index 4 becomes 14 and then 4. A negative result keeps its sign through the remainder, so
  // lookups must cope with one.
  int c = (int)((uint32_t)shift + (uint32_t)idx * (uint32_t)step);
  if (wrap > 0)
    c %= wrap;
  return c;
}

namespace {

// Reads the text after sep in buf into *val and cuts buf at sep.
bool read_modifier(char *buf, char sep, int *val, const char *what,
                   char *errmsg)
{
  char *p = std::strchr(buf, sep);
  if (!p)
    return true;
  *p = '\0';
  char msg[MSG_SZ];
  if (!parse_int(p + 1, val, msg))
    return fail_msg(errmsg, "%s: %s", what, msg);
  return true;
}

} // namespace

bool color_map::init(const char *map_name, char *errmsg)
{
  shift = 0;
  step = 1;
  wrap = 0;
  if (!map_name)
    return true;

  char buf[MSG_SZ];
  std::snprintf(buf, sizeof buf, "%s", map_name);
  if (char *p = std::strchr(buf, '%')) {
    // A bare % stores -1, by which mod_idx does not wrap; set_wrap, given a negative number, is
    // what puts the map's effective size in its place.
    if (p[1] == '\0') {
      wrap = -1;
      *p = '\0';
    }
    else if (!read_modifier(buf, '%', &wrap, "wrap", errmsg))
      return false;
  }
  // Modifiers are read from the back, each cut off before the next is parsed, so a name has the
  // form name+shift*step%wrap.
  return read_modifier(buf, '*', &step, "step size", errmsg) &&
         read_modifier(buf, '+', &shift, "shift size", errmsg);
}

colour_value color_map::get_colour(int) const { return colour_value(); }

bool color_map::cut_modifiers(char *map_name, char *errmsg)
{
  // The qualified call stays with the base init whatever the class of the object, so a derived
  // init can use this method without being entered again.
  if (!color_map::init(map_name, errmsg))
    return false;
  map_name[std::strcspn(map_name, "+*%")] = '\0';
  return true;
}

bool color_map::apply_name_modifiers(const char *map_name, char *errmsg)
{
  // Parsing into a scratch map leaves this map's modifiers as they were when the text is faulty.
  color_map mods;
  if (!mods.init(map_name, errmsg))
    return false;
  copy_params(mods);
  return true;
}

void color_map::set_wrap(int w)
{
  if (w >= 0)
    wrap = w;
  else {
    const int sz = get_effective_size();
    wrap = sz < 0 ? 0 : sz;
  }
}

void color_map::copy_params(const color_map &other)
{
  shift = other.shift;
  step = other.step;
  wrap = other.wrap;
}

colour_value color_map_remap::get_colour(int idx) const
{
  return colour_value(mod_idx(idx));
}

// ------------------------------------------------------------ color_map_map

color_map *color_map_map::clone_compact() const
{
  // Renumbers the entries from 0 in key order: keys 2, 5 and 9 become 0, 1 and 2. Shift, step and
  // wrap are not carried over, and the caller owns the new map.
  auto *packed = new color_map_map;
  int key = 0;
  for (const auto &kv : entries)
    packed->entries[key++] = kv.second;
  return packed;
}

int color_map_map::get_effective_size() const
{
  // One more than the highest key, gaps included: keys 2 and 5 give 6.
  return entries.empty() ? 0 : entries.rbegin()->first + 1;
}

colour_value color_map_map::get_colour(int idx) const
{
  auto it = entries.find(mod_idx(idx));
  return it == entries.end() ? colour_value() : it->second;
}

void color_map_map::set_col(int idx, colour_value col)
{
  if (col.is_set())
    entries[idx] = col;
  else
    entries.erase(idx);
}

// ----------------------------------------------------------- color_map_deal

namespace {

uint32_t calendar_time() { return (uint32_t)std::time(nullptr); }

color_map_deal::time_source deal_clock = calendar_time;

} // namespace

color_map_deal::time_source color_map_deal::set_time_source(time_source src)
{
  // Returns the former source so that a caller can put it back; null selects the calendar time.
  time_source old = deal_clock;
  deal_clock = src ? src : calendar_time;
  return old;
}

namespace {

// A non-empty piece of a deal text: an int from least to the most entries
// a deal may hold.
bool read_deal_size(const char *piece, int *val, const char *what, int least,
                    const char *too_small, char *errmsg)
{
  char msg[MSG_SZ];
  if (!parse_int(piece, val, msg))
    return fail_msg(errmsg, "%s: '%s' %s", what, piece, msg);
  if (*val < least)
    return fail_msg(errmsg, "%s: %s", what, too_small);
  if (*val > color_map_deal::max_deal_size)
    return fail_msg(errmsg, "%s: cannot be more than %d", what,
                    color_map_deal::max_deal_size);
  return true;
}

} // namespace

bool color_map_deal::init(const char *map_name, char *errmsg)
{
  clear_msg(errmsg);
  char buf[MSG_SZ];
  std::snprintf(buf, sizeof buf, "%s", map_name ? map_name : "");
  if (!cut_modifiers(buf, errmsg))
    return false;

  std::vector<char *> parts;
  const int n = split_text(buf, parts, "_", true);
  if (n > 2)
    return fail_msg(errmsg, "map_name contains more than one '_'");
  size = 256;
  if (n > 0 && *parts[0] &&
      !read_deal_size(parts[0], &size, "map size", 0, "cannot be negative",
                      errmsg))
    return false;
  // An omitted range equals the size, so it can only be set once the size has been read.
  range = size;
  if (n > 1 && *parts[1] &&
      !read_deal_size(parts[1], &range, "range size", 1,
                      "cannot be less than 1", errmsg))
    return false;

  // Equal clock readings give equal deals for the same size and range. A zero seed is replaced
  // because the generator would stay at 0.
  rand_state = deal_clock();
  if (rand_state == 0)
    rand_state = 1;
  rand_state = park_miller_step(rand_state);
  deal_entries();
  return true;
}

void color_map_deal::deal_entries()
{
  dealt.clear();
  if (size <= 0 || range <= 0)
    return;
  // Rounds up to whole blocks: size 10 with range 4 makes 3 blocks, 12 entries, of which the last
  // 2 are dropped at the end.
  const long long blocks = (size + (long long)range - 1) / range;
  dealt.resize((size_t)(blocks * range));
  for (long long b = 0; b < blocks; b++) {
    int *e = dealt.data() + b * range;
    for (int i = 0; i < range; i++)
      e[i] = i;
    for (int i = 1; i < range; i++) {
      rand_state = park_miller_step(rand_state);
      // The state is below 2^31, so the shift scales it to 0 to i, as the shuffle needs: with i =
      // 3 and a state of 2^30, j is 2.
      const int j = (int)(((uint64_t)(i + 1) * rand_state) >> 31);
      std::swap(e[i], e[j]);
    }
  }
  dealt.resize(size);
}

colour_value color_map_deal::get_colour(int idx) const
{
  const int c = mod_idx(idx);
  if (c < 0 || c >= (int)dealt.size())
    return colour_value();
  return colour_value(dealt[c]);
}

// ---------------------------------------------------------- color_map_multi

color_map_multi::color_map_multi(const color_map_multi &other)
    : color_map(other), max_size(other.max_size),
      size_override(other.size_override)
{
  // Each stack owns its maps and deletes them, so a copy needs clones of its own.
  for (const color_map *m : other.maps)
    add_map(m->clone());
}

color_map_multi &color_map_multi::operator=(const color_map_multi &other)
{
  // Without this test, self-assignment would delete the maps it is about to clone.
  if (this == &other)
    return *this;
  for (color_map *m : maps)
    delete m;
  maps.clear();
  copy_params(other);
  size_override = other.size_override;
  max_size = other.max_size;
  for (const color_map *m : other.maps)
    add_map(m->clone());
  return *this;
}

color_map_multi::~color_map_multi()
{
  for (color_map *m : maps)
    delete m;
}

int color_map_multi::get_effective_size() const
{
  return size_override >= 0 ? size_override : max_size;
}

colour_value color_map_multi::get_colour(int idx) const
{
  int c = mod_idx(idx);
  colour_value col;
  for (const color_map *m : maps) {
    // An index replaces c for the next map, a colour value ends the search, and an unset result
    // passes c on unchanged.
    col = m->get_colour(c);
    if (col.is_index())
      c = col.index;
    else if (col.is_value())
      return col;
  }
  // If the last map gives nothing, the caller's own idx comes back, not the modified c.
  return col.is_set() ? col : colour_value(idx);
}

void color_map_multi::add_map(color_map *m, unsigned pos)
{
  if (!m)
    return;
  // The stack takes ownership of m, and a position past the end appends.
  if (pos >= maps.size())
    maps.push_back(m);
  else
    maps.insert(maps.begin() + pos, m);
  const int sz = m->get_effective_size();
  if (sz > max_size)
    max_size = sz;
}

int color_map_multi::del_map(unsigned pos)
{
  if (maps.empty())
    return 0;
  if (pos >= maps.size())
    pos = (unsigned)maps.size() - 1;
  delete maps[pos];
  maps.erase(maps.begin() + pos);
  // The deleted map may have been the largest, so the maximum has to be worked out afresh.
  calc_max_size();
  return (int)maps.size();
}

void color_map_multi::calc_max_size()
{
  max_size = 0;
  for (const color_map *m : maps) {
    const int sz = m->get_effective_size();
    if (sz > max_size)
      max_size = sz;
  }
}
