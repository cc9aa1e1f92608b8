// Alternative fixed placements and free placement variables of a symmetry.

#include "symmetry/symmetry.h"

#include "base/msg_buf.h"
#include "base/parse_utils.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const double deg2rad = M_PI / 180.0;

} // namespace

void sym_realignment::clear()
{
  // An empty list also serves as the mark for "not set up": set_fixed_type refuses to work on it
  // and get_realignment builds a new object when it sees it.
  fixed_alignments.clear();
  free_vars = 0;
  fixed_type = 0;
  for (int i = 0; i < 3; i++) {
    rot[i] = 0.0;
    transl[i] = 0.0;
  }
}

sym_realignment::sym_realignment(const sym_group &sym)
{
  clear();
  const int type = sym.sym_type;
  // An unknown or out-of-range type leaves the object cleared, with no alignments and no free
  // variables.
  if (type < sym_C1 || type > sym_Ih)
    return;

  const mat4 ident;
  const mat4 rx = make_rotation_xyz(M_PI, 0, 0);
  // n can be 0, so the divisor falls back to 1. The turn is half the principal step of 2 * pi / n,
  // 60 degrees for n = 3.
  const mat4 rz_n = make_rotation_xyz(0, 0, M_PI / (sym.n ? sym.n : 1));
  // One alignment is made for each combination of choices, so their number is the product of the
  // list sizes: sym_D gives 2 * 2 = 4 in general and 2 * 2 * 3 = 12 when n is 2. Every list starts
  // with the identity, which makes fixed type 0 the unchanged placement.
  std::vector<std::vector<mat4>> factors;
  factors.push_back({ident});
  // These types contain rotations only. Inversion commutes with every rotation, so the inverted
  // placement has the same symmetry elements but is a mirror image.
  if (type == sym_C1 || type == sym_C || type == sym_D || type == sym_T ||
      type == sym_O || type == sym_I)
    factors.push_back({ident, inversion_matrix()});
  // The half turn about X swaps the two ends of the principal axis, which no rotation of these
  // types does.
  if (type == sym_C || type == sym_Cv || type == sym_Ch || type == sym_S)
    factors.push_back({ident, rx});
  // the half-turn about X belongs to T and Td; the quarter-turn about Z
  // gives the other real placement (a tetrahedron turned to its dual)
  if (type == sym_T || type == sym_Td)
    factors.push_back({ident, make_rotation_xyz(0, 0, M_PI / 2)});
  // Mirrors and side axes lie pi / n apart, so this turn maps them onto themselves although the
  // group's own turns about the axis are multiples of 2 * pi / n.
  if (type == sym_Cv || type == sym_D || type == sym_Dv || type == sym_Dh)
    factors.push_back({ident, rz_n});
  // With n = 2 the three twofold axes are alike, and third turns about (1, 1, 1) permute X, Y and
  // Z, letting any of them be the principal axis.
  if ((type == sym_D || type == sym_Dh) && sym.n == 2)
    factors.push_back({ident, make_rotation(coord3(1, 1, 1), 2 * M_PI / 3),
                       make_rotation(coord3(1, 1, 1), -2 * M_PI / 3)});

  // odometer over the factors, the last one changing fastest
  std::vector<size_t> idx(factors.size(), 0);
  while (true) {
    mat4 m;
    for (size_t f = 0; f < factors.size(); f++)
      m = factors[f][idx[f]] * m;
    fixed_alignments.push_back(m);
    int f = int(factors.size()) - 1;
    // A full index resets to 0 and carries into the list before it; when the first list overflows,
    // every combination is done. For sym_C, type 1 is the half turn, type 2 the inversion and type
    // 3 both.
    while (f >= 0 && ++idx[f] == factors[f].size())
      idx[f--] = 0;
    if (f < 0)
      break;
  }

  // The free variables are the motions that leave the symmetry elements in place, such as turning
  // about a mirror's normal and sliding within its plane for sym_Cs.
  switch (type) {
  case sym_C1:
    free_vars = free_full_rot | free_space_transl;
    break;
  case sym_Ci:
    free_vars = free_full_rot;
    break;
  case sym_Cs:
    free_vars = free_axis_rot | free_plane_transl;
    break;
  case sym_C:
    free_vars = free_axis_rot | free_axis_transl;
    break;
  case sym_S: // a shift along the axis would move the mirror part
    free_vars = free_axis_rot;
    break;
  case sym_Cv:
    free_vars = free_axis_transl;
    break;
  case sym_Ch:
    free_vars = free_axis_rot;
    break;
  default:
    free_vars = 0;
    break;
  }
}

bool sym_realignment::set_axis_rotation(double a, char *errmsg)
{
  if (!(free_vars & free_axis_rot)) {
    set_msg(errmsg,
            "symmetry type does not have a free principal axis rotation");
    return false;
  }
  rot[0] = a * deg2rad;
  rot[1] = rot[2] = 0.0;
  return true;
}

bool sym_realignment::set_full_rotation(double a, double b, double c,
                                        char *errmsg)
{
  if (!(free_vars & free_full_rot)) {
    set_msg(errmsg, "symmetry type does not have a free full rotation");
    return false;
  }
  rot[0] = a * deg2rad;
  rot[1] = b * deg2rad;
  rot[2] = c * deg2rad;
  return true;
}

bool sym_realignment::set_axis_translation(double d, char *errmsg)
{
  if (!(free_vars & free_axis_transl)) {
    set_msg(errmsg,
            "symmetry type does not have a free principal axis translation");
    return false;
  }
  // Slot 0 holds the shift along the principal axis, which get_matrix applies in z, not x.
  transl[0] = d;
  transl[1] = transl[2] = 0.0;
  return true;
}

bool sym_realignment::set_plane_translation(double x, double y, char *errmsg)
{
  if (!(free_vars & free_plane_transl)) {
    set_msg(errmsg, "symmetry type does not have a free plane translation");
    return false;
  }
  transl[0] = x;
  transl[1] = y;
  transl[2] = 0.0;
  return true;
}

bool sym_realignment::set_space_translation(double x, double y, double z,
                                            char *errmsg)
{
  if (!(free_vars & free_space_transl)) {
    set_msg(errmsg, "symmetry type does not have a free space translation");
    return false;
  }
  transl[0] = x;
  transl[1] = y;
  transl[2] = z;
  return true;
}

int sym_realignment::rotation_var_count() const
{
  if (free_vars & free_axis_rot)
    return 1;
  if (free_vars & free_full_rot)
    return 3;
  return 0;
}

int sym_realignment::translation_var_count() const
{
  if (free_vars & free_axis_transl)
    return 1;
  if (free_vars & free_plane_transl)
    return 2;
  if (free_vars & free_space_transl)
    return 3;
  return 0;
}

bool sym_realignment::set_fixed_type(int type, char *errmsg)
{
  const int k = int(fixed_alignments.size());
  if (k == 0) {
    set_msg(errmsg, "fixed type: symmetry type not yet set");
    return false;
  }
  if (type < 0 || type >= k) {
    if (k == 1)
      return fail_msg(errmsg, "fixed type: invalid type %d, must be 0", type);
    return fail_msg(errmsg, "fixed type: invalid type %d, must be 0-%d", type,
                    k - 1);
  }
  // get_matrix uses fixed_type as an index with no check of its own, so the range has to be
  // enforced before this assignment.
  fixed_type = type;
  return true;
}

mat4 sym_realignment::get_matrix() const
{
  mat4 m;
  if (!fixed_alignments.empty())
    m = fixed_alignments[fixed_type];
  // Each step multiplies on the left and so acts after the ones before it: fixed placement,
  // rotation, translation. Rotating last would also swing the shift around the origin.
  if (free_vars & free_axis_rot)
    m = make_rotation(unit_z, rot[0]) * m;
  else if (free_vars & free_full_rot)
    m = make_rotation_xyz(rot[0], rot[1], rot[2]) * m;
  if (free_vars & free_axis_transl)
    m = make_translation(coord3(0, 0, transl[0])) * m;
  else if (free_vars & free_plane_transl)
    m = make_translation(coord3(transl[0], transl[1], 0)) * m;
  else if (free_vars & free_space_transl)
    m = make_translation(coord3(transl[0], transl[1], transl[2])) * m;
  return m;
}

bool sym_realignment::read_text(const char *text, char *errmsg)
{
  // The text is a fixed type, then colon-separated variables with angles in degrees: for sym_C,
  // "2:30:1.5" picks type 2, a 30 degree turn and a shift of 1.5 along the axis. Null or empty
  // text means type 0.
  std::string copy = text ? text : "";
  std::string type_part = copy;
  std::string vars_part;
  bool has_colon = false;
  const size_t colon = copy.find(':');
  if (colon != std::string::npos) {
    has_colon = true;
    type_part = copy.substr(0, colon);
    vars_part = copy.substr(colon + 1);
  }

  int type = 0;
  if (!type_part.empty()) {
    char msg[MSG_SZ];
    if (!parse_int(type_part.c_str(), &type, msg)) {
      set_msg(errmsg, "fixed type: %s", msg);
      return false;
    }
  }
  if (!set_fixed_type(type, errmsg))
    return false;

  std::vector<double> vals;
  if (has_colon && !vars_part.empty()) {
    char msg[MSG_SZ];
    std::vector<char> buf(vars_part.begin(), vars_part.end());
    buf.push_back('\0');
    if (!parse_double_list(buf.data(), vals, msg, 0, ":")) {
      set_msg(errmsg, "free variables: %s", msg);
      return false;
    }
  }

  const int r = rotation_var_count();
  const int t = translation_var_count();
  const int k = int(vals.size());
  // Either no variables, the rotation alone or the full list is accepted. sym_Cs has one rotation
  // and two translation variables, so it takes 0, 1 or 3 numbers.
  if (k != 0 && k != r && k != r + t) {
    return fail_msg(errmsg,
                    "free variable list: %d numbers given, must give %d "
                    "(rotation) or %d (rotation and translation) colon "
                    "separated numbers",
                    k, r, r + t);
  }

  if (k >= 1) {
    if (free_vars & free_axis_rot)
      set_axis_rotation(vals[0]);
    else if (free_vars & free_full_rot)
      set_full_rotation(vals[0], vals[1], vals[2]);
  }
  // After the count check, more than r numbers means exactly r + t, so the elements read below
  // exist.
  if (k > r) {
    if (free_vars & free_axis_transl)
      set_axis_translation(vals[r]);
    else if (free_vars & free_plane_transl)
      set_plane_translation(vals[r], vals[r + 1]);
    else if (free_vars & free_space_transl)
      set_space_translation(vals[r], vals[r + 1], vals[r + 2]);
  }
  return true;
}

sym_realignment &sym_group::get_realignment()
{
  // Built on first use and then kept, so settings made through the returned reference last between
  // calls.
  if (realign.fixed_alignments.empty())
    realign = sym_realignment(*this);
  return realign;
}
