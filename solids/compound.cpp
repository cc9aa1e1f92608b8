/*
 * Turns a uniform compound name such as "uc20_a30n7/2k3" into coloured geometry.
 * make_compound_model normalises the name, has parse_compound_options cut off the option group,
 * and finds the table row by number or by words. check_compound_options then draws missing values
 * and refuses bad ones before compound_list::build_solid makes one part and places its copies.
 * Unset options travel as sentinels, infinity for the angle and -1 for n, d and k. Compound number
 * c is table row c - 1.
 */
#include "solids/compound.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

#include "base/math_utils.h"
#include "base/msg_buf.h"
#include "base/parse_utils.h"
#include "base/support_files.h"
#include "colour/coloring.h"
#include "colour/color_map.h"
#include "geometry/col_geom.h"
#include "geometry/services.h"
#include "models/abbrevs.h"
#include "models/families.h"
#include "models/services.h"
#include "solids/compound_place.h"
#include "solids/polygon.h"

namespace {

// Infinity marks a missing angle because -1, the mark used for n, d and k, is itself a readable
// angle: "a-1" is minus one degree.
const double not_given = std::numeric_limits<double>::infinity();

const int compound_angle_list[] = {1, 2, 7, 10, 11, 13, 20, 22, 24, 26, 28};

const abbrev_entry compound_abbrevs[] = {
    {"tr", "truncated"},    {"sm", "small"},        {"gr", "great"},
    {"st", "stellated"},    {"sn", "snub"},         {"tet", "tetrahedra"},
    {"ico", "icosahedra"},  {"icosa", "icosahedra"}, {"dod", "dodecahedra"},
    {"oct", "octahedra"},   {"cubo", "cuboctahedra"},
    {"icosid", "icosidodecahedra"},                  {"pri", "prisms"},
    {"ant", "antiprisms"},  {"rot", "rotational"},
};
const int compound_abbrevs_size =
    sizeof(compound_abbrevs) / sizeof(compound_abbrevs[0]);

unsigned compound_seed = 0;

bool takes_angle(int c)
{
  for (int x : compound_angle_list)
    if (x == c)
      return true;
  return false;
}

// UC20 and UC21 are counted as prisms, UC22 to UC25 as antiprisms. In each pair the even number
// takes an angle and has 2k parts; the odd one takes no angle and has k.
bool is_prism_family(int c) { return c >= 20 && c <= 25; }

// The Park-Miller generator's state and its draws in [0, 1).
class draws {
  unsigned state;

public:
  explicit draws(unsigned seed)
  {
    state = seed % 2147483647u;
    // A multiplicative generator that starts at 0 stays at 0, so that state is replaced.
    if (state == 0)
      state = 1;
    state = park_miller_step(state);
  }
  double next()
  {
    state = park_miller_step(state);
    return state / 2147483648.0;
  }
};

// Replaces name by its alternative, looked up by the text before its last
// '_' (or last ' '), keeping that separator and what follows.
void apply_alt_name(std::string &name)
{
  FILE *file = find_data_file("alt_names.txt", "/models/");
  if (!file)
    return;
  size_t sep = name.rfind('_');
  if (sep == std::string::npos)
    sep = name.rfind(' ');
  // Without a separator sep is npos, which min turns into a cut at 255 characters. For "uc5_a30"
  // the key is "uc5" and the rest "_a30", so the options survive the replacement.
  const std::string key = name.substr(0, std::min(sep, (size_t)255));
  const std::string rest = (sep == std::string::npos) ? "" : name.substr(sep);
  const std::string value = find_alt_name(file, key.c_str());
  fclose(file);
  if (!value.empty())
    name = value + rest;
}

// atoi, except that a value past the int range is held at its end: atoi's
// overflow is undefined (it wraps here), and a huge n or k that wrapped to a
// small or negative one was built as some other compound instead of being
// refused as too large.
int held_atoi(const char *text)
{
  return (int)std::clamp<long long>(strtoll(text, nullptr, 10), INT_MIN,
                                    INT_MAX);
}

} // namespace

void set_compound_seed(unsigned seed) { compound_seed = seed; }

void set_compound_option(char op, const char *value, double &angle, int &n,
                         int &d, int &k)
{
  if (op == 'a')
    angle = atof(value);
  else if (op == 'n')
    n = held_atoi(value);
  else if (op == '/')
    d = held_atoi(value);
  else if (op == 'k')
    k = held_atoi(value);
}

// A letter opens an operator, digits collect in value, and the value is stored when the next
// operator or the end of the text closes it. "a30n7/2k3" gives angle 30, n 7, d 2 and k 3, and the
// angle then becomes about 0.5236 radians. On failure name keeps its group and a stored angle is
// still in degrees.
bool parse_compound_options(std::string &name, double &angle, int &n, int &d,
                            int &k, char *errmsg)
{
  clear_msg(errmsg);
  const size_t sep = name.find_last_of("_ ");
  const std::string prefix =
      (sep == std::string::npos) ? name : name.substr(0, sep);
  const std::string opts =
      (sep == std::string::npos) ? "" : name.substr(sep + 1);
  if (opts.empty()) {
    set_msg(errmsg, "argument string not found\n");
    return true;
  }

  bool failed = false;
  char op = '\0';
  std::string value;
  auto finish = [&]() {
    if (!op)
      return true;
    if (value.empty() || value.back() == '.') {
      set_msg(errmsg, "no digits found, or decimal point at end");
      return false;
    }
    set_compound_option(op, value.c_str(), angle, n, d, k);
    return true;
  };

  for (char ch : opts) {
    if (strchr("an/k", ch)) {
      if (!finish()) {
        failed = true;
        op = '\0';
        break;
      }
      value.clear();
      op = ch;
    }
    else if (strchr("0123456789.-", ch)) {
      const char *why = nullptr;
      // d needs n before it: the '/' has just stored a preceding n, so "/2n7" stops at the 2 with
      // n still -1.
      if (!op)
        why = "operator expected";
      else if (op == '/' && n < 1)
        why = "d of n/d supplied but n is zero or not set";
      else if (op != 'a' && (ch == '.' || ch == '-')) {
        set_msg(errmsg, "operator %c should have a positive integer", op);
        failed = true;
        break;
      }
      else if (ch == '.' && value.find('.') != std::string::npos)
        why = "decimal point encountered more than once";
      if (why) {
        set_msg(errmsg, "%s", why);
        failed = true;
        break;
      }
      value += ch;
    }
    else {
      set_msg(errmsg, "unexpected character: %c", ch);
      failed = true;
      break;
    }
  }
  // A pending operator is finished after a stop too, so a complete value
  // read before it stays stored; the stop's own reason is the message.
  if (failed) {
    if (op && !value.empty() && value.back() != '.')
      set_compound_option(op, value.c_str(), angle, n, d, k);
    return true;
  }
  if (!finish())
    return true;

  const char *bad = nullptr;
  if (n == 0)
    bad = "operator n must not be 0";
  else if (d == 0)
    bad = "operator / must not be 0";
  else if (k == 0)
    bad = "operator k must not be 0";
  else if (n > 0 && d > 0 && gcd(n, d) != 1)
    bad = "n and d must be co-prime";
  if (bad) {
    set_msg(errmsg, "%s", bad);
    return true;
  }

  name = prefix;
  // n alone means the plain polygon {n/1}. Setting d here also keeps check_compound_options from
  // drawing a random d for a chosen n.
  if (n > 0 && d < 0)
    d = 1;
  if (angle != not_given)
    angle = angle * M_PI / 180;
  return false;
}

// Angle, n, d and k are settled in that order from one generator, so changing the order or number
// of draws changes what a given seed produces. An option the compound does not take is refused,
// not ignored. The range checks at the end apply to given and drawn values alike.
int check_compound_options(int c, double &angle, int &n, int &d, int &k,
                           char *errmsg, unsigned seed)
{
  draws rnd(seed ? seed : (unsigned)time(nullptr));

  if (takes_angle(c)) {
    if (angle == not_given)
      angle = rnd.next() * 360 * M_PI / 180;
  }
  else if (angle != not_given) {
    set_msg(errmsg, "for UC%d, angle is not needed", c);
    return 1;
  }

  const bool prisms = is_prism_family(c);
  if (prisms) {
    if (n == -1)
      n = (int)std::floor(19 * rnd.next() + 2);
  }
  else if (n != -1) {
    set_msg(errmsg, "for UC%d, n is not needed", c);
    return 1;
  }

  if (!prisms) {
    if (d != -1) {
      set_msg(errmsg, "for UC%d, d is not needed", c);
      return 1;
    }
  }
  else if (d == -1) {
    if (c == 20 || c == 21) {
      // A drawn n can be 2, which makes no prism. From 3 up the loop can end, since d = 1 passes:
      // 3/1 is above 2.
      if (n < 3)
        n = 3;
      do
        d = (int)std::floor(10 * rnd.next() + 1);
      while (gcd(n, d) != 1 || (double)n / d <= 2);
    }
    else if (c == 22 || c == 23) {
      // For n from 2 to 4, d = 1 is the only odd value with n/d above 3/2; 4/3 already falls
      // short.
      if (n <= 4)
        d = 1;
      else
        do
          d = (int)std::floor(10 * rnd.next() + 1);
        while (d % 2 == 0 || gcd(n, d) != 1 || (double)n / d <= 1.5);
    }
    else {
      // An even d is co-prime only to an odd n, and 3/2 itself is not above the 3/2 limit, so n
      // must be odd and at least 5. Then d = 2 passes, as 5/2 is 2.5, and the loop below can end.
      if (n % 2 == 0 || n < 5)
        do
          n = (int)std::floor(16 * rnd.next() + 5);
        while (n % 2 == 0 || n < 5);
      do
        d = (int)std::floor(9 * rnd.next() + 2);
      while (d % 2 != 0 || gcd(n, d) != 1 || (double)n / d <= 1.5);
    }
  }

  if (!prisms) {
    if (k != -1) {
      set_msg(errmsg, "for UC%d, k is not needed", c);
      return 1;
    }
    return 0;
  }
  const int smallest = (c % 2 == 0) ? 1 : 2;
  if (k == -1)
    k = (int)std::floor(smallest + rnd.next() * (5 - smallest));
  if (k < smallest) {
    set_msg(errmsg, "for UC%d, k must be greater than %d", c, smallest);
    return 1;
  }

  // The whole's dihedral order must stay an int.
  if ((long long)n * k > 1000000) {
    set_msg(errmsg, "for UC%d, n*k is too large", c);
    return 1;
  }
  // The part's name must read back: the option reader holds a d past the
  // int range at its end, which no number reads as.
  if (d == INT_MAX) {
    set_msg(errmsg, "for UC%d, d is too large", c);
    return 1;
  }
  // One or two sides make no prism: nothing, or a flat one.
  if ((c == 20 || c == 21) && n < 3) {
    set_msg(errmsg, "for UC%d, n must be at least 3", c);
    return 1;
  }
  if ((c == 22 || c == 23) && d % 2 == 0) {
    set_msg(errmsg, "for UC%d, d must be odd\n", c);
    return 1;
  }
  if ((c == 24 || c == 25) && d % 2 != 0) {
    set_msg(errmsg, "for UC%d, d must be even\n", c);
    return 1;
  }
  // The cast matters: as integers 7/4 would give 1 and be refused, while 1.75 is allowed.
  if (c >= 22 && (double)n / d <= 1.5) {
    set_msg(errmsg, "for UC%d, n/d (%d/%d) must be greater than 3/2", c, n, d);
    return 1;
  }
  // Star faces {n/d} make the parts large long before n*k is.
  const double parts = (c % 2 == 0) ? 2.0 * k : k;
  char what[48];
  snprintf(what, sizeof(what), "for UC%d, the compound is ", c);
  // UC20 with 7/2 and k = 3 has 6 prisms of 31 faces each, two stars of 12 triangles plus 7 sides,
  // so 186 faces are tested.
  if (too_many_faces(parts * polygon_solid_faces(c <= 21 ? "pri" : "ant", n, d),
                     what, errmsg))
    return 1;
  return 0;
}

int compound_list::find_by_name(const std::string &words) const
{
  const std::string packed = pack_name_words(words);
  // A comparison over length 0 matches anything, so empty words would otherwise find row 0.
  if (packed.empty())
    return -1;
  for (int i = 0; i < count; i++)
    if (strncasecmp(entries[i].uc_name, packed.c_str(), packed.size()) == 0 ||
        strncasecmp(entries[i].description, packed.c_str(), packed.size()) ==
            0)
      return i;
  return -1;
}

int compound_list::build_solid(geom_if &geom, int idx, double angle, int n,
                               int d, int k) const
{
  const compound_entry &row = entries[idx];
  const int c = idx + 1;
  std::string base = row.base_model;
  std::string part_sym = row.part_sym;
  std::string sym = row.sym;
  char buf[64];
  // With n = 7 and k = 3 the part symmetry is D7h and the whole's D21h. For UC22 and UC23 the part
  // is D7v, and the whole is D21v for k = 3 but D14h for k = 2.
  if (is_prism_family(c)) {
    const bool anti_odd = (c == 22 || c == 23);
    snprintf(buf, sizeof(buf), "%d/%d", n, d);
    base += buf;
    snprintf(buf, sizeof(buf), "D%d%s", n, anti_odd ? "v" : "h");
    part_sym = buf;
    snprintf(buf, sizeof(buf), "D%d%s", n * k, (anti_odd && k % 2) ? "v" : "h");
    sym = buf;
  }
  else if (c == 14)
    angle = compound_special_angle(2) + compound_special_angle(0);
  else if (c == 19)
    angle = compound_special_angle(0);
  else if (row.angle != -1.0)
    angle = row.angle;

  // The part must be in geom before place_compound_parts, which repeats what it finds there. Prism
  // families pass on the angle they were called with, which is infinity for the odd numbers.
  resolve_model(geom, base, nullptr);
  place_compound_parts(geom, row.kind, c, part_sym, sym, angle);
  return 1;
}

// Returns 0 when the name is accepted, 1 with a message when it is a compound's name but is
// refused, and -1 when it is not a compound name, so other families can try it.
int make_compound_model(geom_if &geom, std::string name, char *errmsg)
{
  clear_msg(errmsg);
  for (auto &ch : name)
    ch = tolower((unsigned char)ch);
  apply_alt_name(name);
  if (name.size() <= 2 || name.compare(0, 2, "uc") != 0)
    return -1;

  double angle = not_given;
  int n = -1, d = -1, k = -1;
  // Kept apart from errmsg because a failure here need not be an error: in "uc_rot tet" the last
  // group is words, not options, and the unchanged name goes on to the word search.
  char opt_msg[errmsg_size] = "";
  if (name.find_first_of("_ ") != std::string::npos)
    parse_compound_options(name, angle, n, d, k, opt_msg);

  const compound_list list;
  int number, idx;
  if (parse_int(name.c_str() + 2, &number)) {
    if (number < 1 || number > list.count) {
      set_msg(errmsg, "uniform compound number out of range");
      return 1;
    }
    idx = number - 1;
  }
  else if (name[2] != '_' && name[2] != ' ') {
    // A number followed by an option group that did not read: say why
    // rather than pass the name on to families that cannot take it.
    if (*opt_msg && isdigit((unsigned char)name[2])) {
      set_msg(errmsg, "%s", opt_msg);
      return 1;
    }
    return -1;
  }
  else {
    idx = list.find_by_name(
        expand_abbrevs(name, compound_abbrevs, compound_abbrevs_size));
    if (idx < 0) {
      set_msg(errmsg, "invalid uniform compound name");
      return 1;
    }
  }

  char check_msg[errmsg_size] = "";
  if (check_compound_options(idx + 1, angle, n, d, k, check_msg,
                             compound_seed) > 0) {
    set_msg(errmsg, "%s", check_msg);
    return 1;
  }

  // Reports the completed options, random ones included, in a form that can be typed back in. d =
  // 1 is left out because n alone reads back as {n/1}; %g rounds the angle to six significant
  // digits.
  if (angle != not_given || n != -1 || d != -1 || k != -1) {
    char a_part[64] = "", n_part[32] = "", d_part[32] = "", k_part[32] = "";
    if (angle != not_given)
      snprintf(a_part, sizeof(a_part), "a%g", angle * 180 / M_PI);
    if (n != -1)
      snprintf(n_part, sizeof(n_part), "n%d", n);
    if (d > 1)
      snprintf(d_part, sizeof(d_part), "/%d", d);
    if (k != -1)
      snprintf(k_part, sizeof(k_part), "k%d", k);
    fprintf(stderr, "UC%d_%s%s%s%s\n", idx + 1, a_part, n_part, d_part,
            k_part);
  }

  // If colours_of(geom) yields nothing, the name has only been checked and the result is still 0.
  // The map is applied after the build because placement leaves each copy's number as its colour
  // index.
  if (colours_of(geom)) {
    list.build_solid(geom, idx, angle, n, d, k);
    coloring clrng(&geom);
    clrng.add_map(make_color_map("compound", nullptr));
    clrng.apply_map_to_vertices();
    clrng.apply_map_to_edges();
    clrng.apply_map_to_faces();
  }
  return 0;
}
