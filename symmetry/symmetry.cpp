/*
 * Builds point-symmetry groups from a type code and order, a name such as D5h, or a single
 * symmetry element, and answers questions about the group held. A name is split into letters and
 * number and passed to the type route, which checks the order and identifies afresh the small
 * orders that coincide with other types. Transformations are generated on each call, while mirrors
 * and elements are derived from them on first request and kept, so setting a new type empties
 * both.
 */
#include "symmetry/symmetry.h"

#include "base/msg_buf.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

const coord3 three_fold_axis(1.0, 1.0, 1.0);
// The z part is the golden ratio: (0, 1, phi) points at a vertex of an icosahedron that has its
// two-fold axes along X, Y and Z.
const coord3 five_fold_axis(0.0, 1.0, 1.618033988749895);

namespace {

// Indexed by type code, so the order must match the enum. In types with a number the first letter
// stands alone, as get_symbol() puts the number straight after it.
const char *const type_names[] = {"Unknown", "C1", "Ci", "Cs", "C",  "Cv",
                                  "Ch",      "D",  "Dv", "Dh", "S",  "T",
                                  "Td",      "Th", "O",  "Oh", "I",  "Ih"};

// Relies on the codes from C to S being contiguous: C, Cv, Ch, D, Dv, Dh, S.
bool takes_number(int type) { return type >= sym_C && type <= sym_S; }

} // namespace

const char *sym_type_name(int type)
{
  return (type >= sym_unknown && type <= sym_Ih) ? type_names[type]
                                                 : type_names[0];
}

void sym_group::set_default()
{
  // Constructors run this first because a failed init returns before it sets the alignment.
  sym_type = sym_unknown;
  n = 0;
  sub_syms.clear();
  elements.clear();
  mirrors.clear();
  realign.clear();
  alignment = mat4();
}

void sym_group::copy_identified(const sym_group &g)
{
  sym_type = g.sym_type;
  n = g.n;
  sub_syms = g.sub_syms;
  elements = g.elements;
  mirrors = g.mirrors;
  realign = g.realign;
  alignment = g.alignment;
}

sym_group::sym_group(int type, int num, const mat4 &align, char *errmsg)
{
  set_default();
  // The result is not passed on: after a failure the caller sees sym_unknown and the message.
  init_from_type(type, num, align, errmsg);
}

sym_group::sym_group(const std::string &name, const mat4 &align,
                     char *errmsg)
{
  set_default();
  init_from_name(name, align, errmsg);
}

sym_group::sym_group(const sym_element &e, const coord3 &centre)
{
  set_default();
  init_from_element(e, centre);
}

bool sym_group::init_from_type(int type, int num, const mat4 &align,
                               char *errmsg)
{
  // Reset before the checks, so that a refused type leaves an unknown group and not the former
  // one.
  sym_type = sym_unknown;
  n = 0;
  sub_syms.clear();
  elements.clear();
  mirrors.clear();
  realign.clear();

  if (type < sym_C1 || type > sym_Ih) {
    set_msg(errmsg, "unknown symmetry type");
    return false;
  }
  if (!takes_number(type) && num != 0) {
    set_msg(errmsg, "symmetry type doesn't take a number");
    return false;
  }
  // a negative order would give a set that is not a group
  if (takes_number(type) && num <= 0) {
    set_msg(errmsg, "symmetry type needs a number");
    return false;
  }
  if (type == sym_S && num % 2) {
    set_msg(errmsg, "symmetry type S needs an even number");
    return false;
  }

  alignment = align;
  sym_type = type;
  n = num;

  // S2, for example, holds just the identity and the inversion, which is Ci. The type, order and
  // alignment must be set by now, since get_transforms() reads them.
  if ((type >= sym_C && type <= sym_Dh && num <= 1) ||
      (type == sym_S && num == 2)) {
    const sym_group g(get_transforms());
    copy_identified(g);
  }
  return true;
}

bool sym_group::init_from_name(const std::string &name, const mat4 &align,
                               char *errmsg)
{
  sym_type = sym_unknown;
  n = 0;
  if (name.size() > 256) {
    set_msg(errmsg, "too many characters in symmetry type name");
    return false;
  }

  // cut out the first run of digits: D5h gives Dh and 5
  std::string letters;
  std::string digits;
  size_t i = 0;
  while (i < name.size() && !isdigit((unsigned char)name[i]))
    letters += name[i++];
  while (i < name.size() && isdigit((unsigned char)name[i]))
    digits += name[i++];
  // Later digits stay in the letters, so D5h2 gives Dh2, which matches no type. C1 arrives as type
  // C with number 1.
  letters += name.substr(i);

  int num = 0;
  if (!digits.empty()) {
    // strtol sets errno on overflow but does not clear it on success. The INT_MAX test matters
    // where long is wider than int.
    errno = 0;
    const long val = strtol(digits.c_str(), nullptr, 10);
    if (errno == ERANGE || val > INT_MAX) {
      set_msg(errmsg, "symmetry type number too large");
      return false;
    }
    num = (int)val;
  }

  // Stays -1 when no name matches, which init_from_type() refuses.
  int code = -1;
  for (int t = sym_C1; t <= sym_Ih; t++)
    if (letters == type_names[t]) {
      code = t;
      break;
    }
  return init_from_type(code, num, align, errmsg);
}

void sym_group::init_from_element(const sym_element &e, const coord3 &centre)
{
  elements.clear();
  mirrors.clear();
  sub_syms.clear();
  realign.clear();
  // Taken as they are, without the checks and reduction of init_from_type().
  sym_type = e.sym_type;
  n = e.n;
  // carry the centre to the origin, the axis onto Z and the reference
  // direction onto X
  alignment = make_pair_alignment(e.axis, e.point, unit_z, unit_x) *
              make_translation(-centre);
}

std::string sym_group::get_symbol() const
{
  if (!takes_number(sym_type))
    return sym_type_name(sym_type);
  const char *name = type_names[sym_type];
  char buf[64];
  snprintf(buf, sizeof(buf), "%c%d%s", name[0], n, name + 1);
  return buf;
}

transform_set sym_group::get_transforms() const
{
  transform_set ts;
  fill_transforms(ts);
  return ts;
}

const std::set<coord3, axis_less_cmp> &sym_group::get_mirrors()
{
  switch (sym_type) {
  case sym_Cs:
  case sym_Cv:
  case sym_Ch:
  case sym_Dv:
  case sym_Dh:
  case sym_Td:
  case sym_Th:
  case sym_Oh:
  case sym_Ih:
    // Empty also means not yet worked out.
    if (mirrors.empty()) {
      for (const auto &t : get_transforms()) {
        const sym_element e(t);
        if (e.sym_type == sym_Cs)
          mirrors.insert(e.axis);
      }
    }
    break;
  default:
    break;
  }
  return mirrors;
}

const std::set<sym_element> &sym_group::get_elements()
{
  if (elements.empty() && sym_type != sym_unknown) {
    const sym_group g(get_transforms());
    elements = g.elements;
  }
  return elements;
}

bool sym_group::has_inversion() const
{
  switch (sym_type) {
  case sym_Ci:
  case sym_Th:
  case sym_Oh:
  case sym_Ih:
    return true;
  case sym_Dv:
    // D3v has it, D2v does not.
    return n % 2 != 0;
  case sym_Ch: // the half-turn and the mirror give the inversion
  case sym_Dh:
    return n % 2 == 0;
  case sym_S:
    // S6 applied three times is a half-turn with a reflection, the inversion; S4 applied twice is
    // a plain half-turn.
    return (n / 2) % 2 != 0;
  default:
    return false;
  }
}

bool sym_group::operator<(const sym_group &other) const
{
  if (sym_type != other.sym_type)
    return sym_type < other.sym_type;
  if (takes_number(sym_type) && n != other.n)
    return n < other.n;
  // Groups of one type and order still differ by placement, so a std::set can hold C3 about
  // several axes.
  return compare_transform_sets(get_transforms(), other.get_transforms()) ==
         -1;
}

void sym_element::dump() const
{
  // A type and order that the constructor refuses print as Unknown.
  const std::string sym = sym_group(sym_type, n, mat4(), nullptr).get_symbol();
  fprintf(stderr, "axis=%s", sym.c_str());
  if (axis.is_set())
    fprintf(stderr, ": a=(% .3f,% .3f,% .3f)", axis[0], axis[1], axis[2]);
  if (point.is_set())
    fprintf(stderr, ", p=(% .3f,% .3f,% .3f)", point[0], point[1], point[2]);
  fprintf(stderr, "\n");
}
