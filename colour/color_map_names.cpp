// Colour maps from names: built-in names, inline lists, comma lists,
// alternative names and colour-map files (GIMP palettes too).

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "base/colour_names.h"
#include "base/line_reader.h"
#include "base/parse_utils.h"
#include "base/support_files.h"
#include "colour/color_map.h"

namespace {

// make_color_map and color_map_map::init both pass this to the file search, so the lookup that
// decides a name is a file and the one that reads the file look in the same place.
const char col_map_dir[] = "/col_maps/";

// The first 255 characters of a name, cut at its first modifier.
std::string bare_name(const char *map_name)
{
  char buf[MSG_SZ];
  std::snprintf(buf, sizeof buf, "%s", map_name ? map_name : "");
  // Without a modifier strcspn gives the full length and the write lands on the terminator already
  // there. "spread+53*12" is cut to "spread".
  buf[std::strcspn(buf, "+*%")] = '\0';
  return buf;
}

bool only_blanks(const char *text)
{
  // The cast matters because isspace is undefined for a negative char other than EOF.
  for (; *text; text++)
    if (!std::isspace((unsigned char)*text))
      return false;
  return true;
}

bool starts_with_nocase(const char *text, const char *word)
{
  return strncasecmp(text, word, std::strlen(word)) == 0;
}

// The alternative names being expanded, innermost last, so that a name
// whose expansion leads back to itself fails instead of recursing.
thread_local std::vector<std::string> alt_names_open;

// Keeps a name on the stack for exactly one scope. Guards nest like the calls that make them, so
// pop_back removes the name its own constructor pushed, whichever return ends the scope.
struct alt_name_guard {
  explicit alt_name_guard(const std::string &name)
  {
    alt_names_open.push_back(name);
  }
  ~alt_name_guard() { alt_names_open.pop_back(); }
};

bool alt_name_is_open(const std::string &name)
{
  for (const std::string &open : alt_names_open)
    if (open == name)
      return true;
  return false;
}

} // namespace

// ------------------------------------------------------------ make_color_map

color_map *make_color_map(const char *map_name, char *errmsg)
{
  clear_msg(errmsg);
  if (!map_name)
    map_name = "";
  // Searches go by the bare name, while the full map_name is passed on so that its modifiers still
  // reach the map that is made.
  const std::string bare = bare_name(map_name);
  std::string alt;
  // The file is opened here just to learn that the name leads to one. It is closed again, and
  // color_map_map::init repeats the search and does the reading. A file therefore takes precedence
  // over a built-in map of the same name.
  if (FILE *file = find_data_file(bare.c_str(), col_map_dir, &alt)) {
    std::fclose(file);
    auto *cmap = new color_map_map;
    if (!cmap->init(map_name, errmsg)) {
      delete cmap;
      return nullptr;
    }
    return cmap;
  }

  if (!alt.empty()) {
    // The open list holds normalised names, so the test and the guard must both use key and not
    // bare.
    char key[MSG_SZ];
    normalise_name(key, bare.c_str());
    if (alt_name_is_open(key)) {
      set_msg(errmsg,
              "could not open colour map file '%s=%s': alternative name "
              "'%s' leads back to itself",
              map_name, alt.c_str(), key);
      return nullptr;
    }
    // The guard has to be in place before multi->init, which calls make_color_map for each member.
    // If x stands for y and y for x, expanding x opens x, then y, and the second x is found open
    // and fails; that failure passes up through both init calls.
    alt_name_guard guard(key);
    auto *multi = new color_map_multi;
    char msg[MSG_SZ];
    // init comes first because it resets shift, step and wrap, which would wipe out modifiers
    // taken earlier.
    if (!multi->init(alt.c_str(), msg) ||
        !multi->apply_name_modifiers(map_name, msg)) {
      set_msg(errmsg, "could not open colour map file '%s=%s': %s", map_name,
              alt.c_str(), msg);
      delete multi;
      return nullptr;
    }
    set_msg(errmsg, "%s", msg);
    return multi;
  }

  // A separate buffer is needed because the reason is quoted inside a longer message, and errmsg
  // itself may be null.
  char msg[MSG_SZ];
  color_map *cmap = make_builtin_color_map(map_name, msg);
  if (!cmap) {
    set_msg(errmsg, "could not open colour map file '%s': %s", map_name, msg);
    return nullptr;
  }
  set_msg(errmsg, "%s", msg);
  return cmap;
}

// ---------------------------------------------------- make_builtin_color_map

namespace {

// An HSV kind, else the RGB kind on the same text; the message left is the
// last attempt's.
template <class HSV, class RGB>
color_map *make_hsv_or_rgb(const char *text, char *errmsg)
{
  // Text that names no component, such as "16", is accepted here, so it gives an HSV map. "_R0:1"
  // is refused by the HSV kind for its leading 'R' and goes on to the RGB kind.
  color_map *cmap = new HSV;
  if (cmap->init(text, errmsg))
    return cmap;
  // The second attempt uses a new object, so nothing half read by the failed init carries over.
  delete cmap;
  cmap = new RGB;
  if (cmap->init(text, errmsg))
    return cmap;
  delete cmap;
  return nullptr;
}

template <class MAP> color_map *make_kind(const char *text, char *errmsg)
{
  color_map *cmap = new MAP;
  if (cmap->init(text, errmsg))
    return cmap;
  delete cmap;
  return nullptr;
}

// index is the key in the fixed map; r, g and b run from 0 to 255 and are divided by 255 when the
// colour is set.
struct fixed_colour {
  int index;
  int r, g, b;
};

const fixed_colour uniform_colours[] = {
    {36, 179, 26, 51},
    {60, 230, 115, 0},
};

const fixed_colour compound_colours[] = {
    {0, 255, 255, 0}, {1, 255, 0, 0},   {2, 0, 100, 0},   {3, 0, 0, 255},
    {4, 255, 0, 255}, {5, 0, 255, 255}, {6, 255, 127, 0},
};

// "uniform" and "compound": fixed colours in front of a spread map.
template <size_t N>
color_map *make_fixed_and_spread(const char *word, const char *map_name,
                                 const char *digits, const char *after_digits,
                                 const fixed_colour (&fixed)[N],
                                 const char *spread_name, char *errmsg)
{
  // -1 means that no size was given. It must stay distinct from 0, which is a valid override.
  int size = -1;
  char msg[MSG_SZ];
  if (after_digits != digits) {
    std::string num(digits, after_digits - digits);
    if (!parse_int(num.c_str(), &size, msg)) {
      set_msg(errmsg, "%s map: map size: %s", word, msg);
      return nullptr;
    }
  }
  // This goes through make_color_map, not the built-in lookup, so a colour-map file or alternative
  // name called "spread" is used in place of the built-in map.
  color_map *spread = make_color_map(spread_name, msg);
  if (!spread) {
    set_msg(errmsg, "%s map: %s", word, msg);
    return nullptr;
  }
  auto *multi = new color_map_multi;
  if (!multi->apply_name_modifiers(map_name, errmsg)) {
    // spread has not been added to multi yet, so it needs its own delete. After add_map, multi
    // would destroy it.
    delete spread;
    delete multi;
    if (std::strcmp(word, "uniform") == 0 && *after_digits)
      set_msg(errmsg, "uniform map: trailing characters '%s'", after_digits);
    return nullptr;
  }
  auto *cmap = new color_map_map;
  for (const fixed_colour &f : fixed) {
    colour_value col;
    col.set_from_rgba(f.r / 255.0, f.g / 255.0, f.b / 255.0, 1.0);
    cmap->set_col(f.index, col);
  }
  // The order decides the result: a fixed colour ends the chain, while an index missing from the
  // fixed map is unset there and passes unchanged to spread. In "compound", 0 to 6 are fixed and 7
  // is the first index that spread answers.
  multi->add_map(cmap);
  multi->add_map(spread);
  // Without an override the effective size is that of the largest member, and a built-in spread
  // map without a size reports INT_MAX.
  if (size >= 0)
    multi->set_size_override(size);
  return multi;
}

// The grey ranges: black to white, and with 'w' back to black.
color_map *make_grey(const char *word, const char *digits,
                     const char *after_digits, char *errmsg)
{
  // This check comes before the component text is put in, so a name that brings its own
  // components, such as "grey_H0:1", is turned away.
  if (std::strspn(digits, "0123456789-+*%") != std::strlen(digits)) {
    set_msg(errmsg, "%s map: trailing characters '%s'", word, after_digits);
    return nullptr;
  }
  const bool to_black = word[std::strlen(word) - 1] == 'w';
  // Rebuilds the name as range text with the components between size and modifiers. "greyw16%"
  // becomes "16_H0S0V0:1:0%": saturation 0 gives grey, and the value climbs to 1 and falls back.
  // Without digits the text starts with '_', which keeps the default size of 256.
  std::string text(digits, after_digits - digits);
  text += to_black ? "_H0S0V0:1:0" : "_H0S0V0:1";
  text += after_digits;
  return make_kind<color_map_range_hsv>(text.substr(0, MSG_SZ - 1).c_str(),
                                        errmsg);
}

} // namespace

color_map *make_builtin_color_map(const char *map_name, char *errmsg)
{
  // Stands in for a null errmsg, so the helpers below have a real buffer to write to.
  char local_msg[MSG_SZ];
  if (!errmsg)
    errmsg = local_msg;
  clear_msg(errmsg);

  char name[MSG_SZ];
  std::snprintf(name, sizeof name, "%s", map_name ? map_name : "");
  // The name splits into leading lower-case letters, then digits, then the remainder. For
  // "rng256_H0:1" word is "rng", rest is "256_H0:1" and after_digits is "_H0:1".
  size_t word_len = 0;
  while (name[word_len] >= 'a' && name[word_len] <= 'z')
    word_len++;
  const std::string word(name, word_len);
  const char *rest = name + word_len;
  const char *after_digits = rest;
  while (*after_digits >= '0' && *after_digits <= '9')
    after_digits++;

  // The result is an empty map, and text after "null", modifiers included, is not read.
  if (!*name || word == "null")
    return new color_map_map;
  if (word == "rnd" || word == "rand" || word == "random")
    return make_hsv_or_rgb<color_map_range_rand_hsv, color_map_range_rand_rgb>(
        rest, errmsg);
  if (word == "rng" || word == "range")
    return make_hsv_or_rgb<color_map_range_hsv, color_map_range_rgb>(rest,
                                                                     errmsg);
  if (word == "spread")
    return make_kind<color_map_spread>(rest, errmsg);
  if (word == "grey" || word == "gray" || word == "greyw" || word == "grayw")
    return make_grey(word.c_str(), rest, after_digits, errmsg);
  if (word == "uniform")
    return make_fixed_and_spread(word.c_str(), name, rest, after_digits,
                                 uniform_colours, "spread+53*12", errmsg);
  if (word == "compound")
    return make_fixed_and_spread(word.c_str(), name, rest, after_digits,
                                 compound_colours, "spread+2", errmsg);
  // This kind has no init of its own; color_map::init just reads the modifiers at the end, so the
  // whole name will do. The range and deal kinds parse their text from its start and must get
  // rest.
  if (word == "remap")
    return make_kind<color_map_remap>(name, errmsg);
  if (word == "deal")
    return make_kind<color_map_deal>(rest, errmsg);
  // "map" without the underscore falls through to "name not found".
  if (word == "map" && *rest == '_') {
    auto *cmap = new color_map_map;
    if (cmap->read_map_spec(rest + 1, errmsg))
      return cmap;
    delete cmap;
    return nullptr;
  }
  set_msg(errmsg, "name not found");
  return nullptr;
}

// ------------------------------------------------------------- comma lists

bool color_map_multi::init(const char *map_name, char *errmsg)
{
  shift = 0;
  step = 1;
  wrap = 0;
  size_override = -1;
  // Each call destroys the last member and returns how many remain, so the loop stops at 0, also
  // when there were none to begin with.
  while (del_map() > 0) {
  }
  clear_msg(errmsg);

  char buf[MSG_SZ];
  std::snprintf(buf, sizeof buf, "%s", map_name ? map_name : "");
  std::vector<char *> parts;
  split_text(buf, parts, ",");
  for (const char *part : parts) {
    // Each part gets a fresh buffer, so a warning belongs to that part alone. A part may itself be
    // an alternative name, which puts a chain inside this one.
    char msg[MSG_SZ];
    color_map *cmap = make_color_map(part, msg);
    if (!cmap)
      return fail_msg(errmsg, "%s", msg);
    // Ownership passes here. If a later part fails, the members added so far stay in this map and
    // go when it is destroyed.
    add_map(cmap);
    if (*msg)
      set_msg(errmsg, "map '%s': %s", part, msg);
  }
  return true;
}

// ------------------------------------------------------------ inline lists

namespace {

// A '#' and 6 or 8 hex digits, ending at a blank, a '#' or the end.
size_t hex_colour_length(const char *p)
{
  if (*p != '#')
    return 0;
  // Counts the '#' too, so "#ff0000" gives 7 and "#ff000080" gives 9. "#fff" gives 4, which is
  // refused, and the '#' is then taken for a comment.
  size_t n = 1;
  while (std::isxdigit((unsigned char)p[n]))
    n++;
  const char end = p[n];
  const bool ends = !end || end == '#' || std::isspace((unsigned char)end);
  return ends && (n == 7 || n == 9) ? n : 0;
}

// Where a '#' comment starts in an inline entry. A hexadecimal colour that
// begins the colour text (the entry, or what follows its '=') is no
// comment, since a comment there would leave no colour at all.
char *inline_comment(char *entry)
{
  char *p = entry + std::strspn(entry, " \t\r\n\f\v");
  // An '=' counts just when no '#' comes before it, as otherwise it is part of the comment. For
  // "3=#00ff00#x" the search starts after the '=', skips 7 characters and finds the second '#'.
  char *eq = std::strchr(p, '=');
  if (eq && !std::memchr(p, '#', eq - p))
    p = eq + 1 + std::strspn(eq + 1, " \t\r\n\f\v");
  return std::strchr(p + hex_colour_length(p), '#');
}

} // namespace

bool color_map_map::read_map_spec(const char *spec, char *errmsg)
{
  char buf[MSG_SZ];
  std::snprintf(buf, sizeof buf, "%s", spec ? spec : "");
  if (!cut_modifiers(buf, errmsg))
    return false;
  char msg[MSG_SZ] = "";
  bool ok = true;
  // An entry without an index takes the one after the last stored entry: "red:5=green:blue" fills
  // 0, 5 and 6. Blank entries use up no index.
  int next_idx = 0;

  std::vector<char *> entries_text;
  split_text(buf, entries_text, ":");
  for (size_t e = 0; e < entries_text.size(); e++) {
    const int num = (int)e + 1;
    const char *entry = entries_text[e];
    char text[MSG_SZ];
    std::snprintf(text, sizeof text, "%s", entry);
    // Comments go before the '=' tests, so an '=' inside a comment is not counted.
    if (char *comment = inline_comment(text))
      *comment = '\0';
    if (only_blanks(text))
      continue;

    int idx = next_idx;
    char *col_text = text;
    if (char *eq = std::strchr(text, '=')) {
      if (std::strchr(eq + 1, '=')) {
        set_msg(msg, "entry %d: more than one =, '%s'", num, entry);
        ok = false;
        break;
      }
      *eq = '\0';
      if (!parse_int(text, &idx, nullptr) || idx < 0) {
        set_msg(msg, "entry %d: invalid index number, '%s'", num, text);
        ok = false;
        break;
      }
      col_text = eq + 1;
    }
    // INT_MAX is refused because both next_idx and the effective size are the key plus one, which
    // would overflow.
    if (idx == INT_MAX) {
      set_msg(msg, "entry %d: index number too large", num);
      ok = false;
      break;
    }
    for (char *p = col_text; *p; p++)
      if (*p == '/')
        *p = ' ';
    colour_value col;
    // An invalid colour does not end the loop as the errors above do. Later entries are still
    // read, the index is not used up, and ok stays false.
    if (!col.read_text(col_text) || !col.is_set()) {
      set_msg(msg, "entry %d: invalid colour, '%s'", num, col_text);
      ok = false;
      continue;
    }
    // The warning is written just into an empty msg, so it cannot replace an earlier error; an
    // error does replace a warning.
    if (!*msg && entries.count(idx))
      set_msg(msg, "entry %d: mapping for index %d is being overwritten", num,
              idx);
    entries[idx] = col;
    next_idx = idx + 1;
  }
  // A lone '%' can be resolved only now, since the effective size depends on the entries read.
  // "map_red:blue%" has size 2, so index 5 becomes 1.
  if (wrap == -1)
    set_wrap();
  set_msg(errmsg, "%s", msg);
  return ok;
}

// ---------------------------------------------------------- colour-map file

namespace {

// The first 255 characters of the line last read, with its line end when
// it had one (a line without one ends the file).
void read_line_text(char *text, line_reader &lines, FILE *file)
{
  std::snprintf(text, MSG_SZ, "%s%s", lines.text(),
                std::feof(file) ? "" : "\n");
}

bool read_gimp_palette(FILE *file, std::map<int, colour_value> &entries,
                       char *msg)
{
  // read_file has already consumed the header line, so reading starts again from the top with a
  // new reader.
  std::rewind(file);
  line_reader lines(file);
  *msg = '\0';
  int stage = 0; // 0 header, 1 Name or Columns, 2 Columns, 3 rows
  int key = 0;
  while (lines.next() == 0) {
    const int no = (int)lines.line_no();
    std::string text(cut_comment(lines.text()));
    if (only_blanks(text.c_str()))
      continue;
    const char *t = text.c_str();
    // The stage moves on before the test, and a line that fails it drops into the next stage. A
    // palette may thus leave out Name, Columns or both, but each is recognised only in its own
    // place, ahead of the rows.
    if (stage == 0) {
      stage = 1;
      if (starts_with_nocase(t, "GIMP Palette"))
        continue;
    }
    if (stage == 1) {
      stage = 2;
      if (starts_with_nocase(t, "Name"))
        continue;
    }
    if (stage == 2) {
      stage = 3;
      if (starts_with_nocase(t, "Columns"))
        continue;
    }
    // Tokens past the third, usually the colour's name, are ignored: "255 0 0 Red" is read as "255
    // 0 0".
    std::vector<char *> tokens;
    split_text(&text[0], tokens);
    if (tokens.size() < 3)
      return fail_msg(msg,
                      "gimp colour map: line %d: not enough colour "
                      "values",
                      no);
    const std::string joined =
        std::string(tokens[0]) + " " + tokens[1] + " " + tokens[2];
    colour_value col;
    if (!col.read_text(joined.c_str()) || !col.is_set())
      return fail_msg(msg, "gimp colour map: line %d: invalid colour '%s'", no,
                      joined.c_str());
    entries[key++] = col;
  }
  return true;
}

} // namespace

// Here msg must be a real buffer: it is cleared by a direct write and later tested to see whether
// a warning is already held. Unlike read_map_spec, the first error ends the reading.
bool color_map_map::read_file(FILE *file, char *msg)
{
  line_reader lines(file);
  *msg = '\0';
  int next_idx = 0;
  bool any_entry = false;
  while (lines.next() == 0) {
    const int no = (int)lines.line_no();
    char whole[MSG_SZ];
    read_line_text(whole, lines, file);
    char text[MSG_SZ];
    std::snprintf(text, sizeof text, "%s", whole);
    // In a file every '#' starts a comment, even one in front of hex digits, which the inline form
    // keeps as a colour.
    text[std::strcspn(text, "#")] = '\0';
    if (only_blanks(text))
      continue;
    // The palette header counts only before the first entry; blank and comment lines may precede
    // it.
    if (!any_entry && starts_with_nocase(text, "GIMP Palette"))
      return read_gimp_palette(file, entries, msg);
    any_entry = true;

    int idx = next_idx;
    char *col_text = text;
    if (char *eq = std::strchr(text, '=')) {
      if (std::strchr(eq + 1, '='))
        return fail_msg(msg, "colour map: line %d: more than one =, '%s'", no,
                        whole);
      *eq = '\0';
      if (!parse_int(text, &idx, nullptr) || idx < 0)
        return fail_msg(msg, "colour map: line %d: invalid index number, '%s'",
                        no, text);
      col_text = eq + 1;
    }
    if (idx == INT_MAX)
      return fail_msg(msg, "colour map: line %d: index number too large", no);
    colour_value col;
    if (!col.read_text(col_text) || !col.is_set())
      return fail_msg(msg, "colour map: line %d: invalid colour, '%s'", no,
                      col_text);
    if (!*msg && entries.count(idx))
      set_msg(msg,
              "colour map: line %d: mapping for index %d is being "
              "overwritten",
              no, idx);
    entries[idx] = col;
    next_idx = idx + 1;
  }
  return true;
}

bool color_map_map::init(const char *map_name, char *errmsg)
{
  clear_msg(errmsg);
  char name[MSG_SZ];
  std::snprintf(name, sizeof name, "%s", map_name ? map_name : "");
  if (!cut_modifiers(name, errmsg))
    return false;
  FILE *file = find_data_file(name, col_map_dir);
  if (!file)
    return fail_msg(errmsg, "colour map file '%s' not found", name);
  // read_file reports warnings as well as errors here, so the text is passed on whether or not it
  // succeeds.
  char msg[MSG_SZ];
  const bool ok = read_file(file, msg);
  std::fclose(file);
  set_msg(errmsg, "%s", msg);
  // This must follow the reading, as the size that a lone '%' stands for is the largest key plus
  // one.
  if (wrap == -1)
    set_wrap();
  return ok;
}

void color_map_map::load_x11_colours()
{
  // The table ends at a row whose name is null or empty. Null is tested first so that it is not
  // dereferenced.
  for (int i = 0; colour_name_table[i].name && *colour_name_table[i].name;
       i++) {
    const colour_name_row &row = colour_name_table[i];
    colour_value col;
    col.set_from_rgba(row.red / 255.0, row.green / 255.0, row.blue / 255.0,
                      1.0);
    set_col(i, col);
  }
}
