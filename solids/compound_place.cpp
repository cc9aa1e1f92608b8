/*
 * Builds a compound in place from its single part: the kind selects how the part is turned and
 * tilted, and the number c picks out the compounds that need an extra step. Several kinds first
 * repeat the part into a small cluster and then spread that cluster by the symmetry of the whole,
 * so the order of the repetitions matters. The matrices act on column vectors, so in onto(v) *
 * Rz(t) the spin about z comes before the tilt.
 */
#include "solids/compound_place.h"

#include "base/mat_utils.h"
#include "geometry/geom_if.h"
#include "models/repeat.h"

namespace {

const double phi = 1.618033988749895;
const double iphi = 0.6180339887498948;
const double phi2 = 2.618033988749895;
const double deg45 = 0.7853981633974483;
const double deg36 = 0.6283185307179586;
const double deg_minus15 = -0.2617993877991494;

mat4 Rz(double t) { return make_rotation_xyz(0, 0, t); }
mat4 Rx(double t) { return make_rotation_xyz(t, 0, 0); }
mat4 onto(coord3 v) { return make_rotation_onto(coord3(0, 0, 1), v); }

bool one_of(int c, std::initializer_list<int> list)
{
  for (int x : list)
    if (c == x)
      return true;
  return false;
}

} // namespace

double compound_special_angle(int type)
{
  // B is A after a half turn about z. Types 1 and 2 put the z axis in place of one end, which
  // leaves the turn about (1, 1, 1) from A to z or from z to B.
  coord3 A(-0.4041853665073181, 0.5141317282433544, 1.8900536382639639);
  coord3 B(0.4041853665073181, -0.5141317282433544, 1.8900536382639639);
  if (type == 1)
    B = coord3(0, 0, 1);
  else if (type == 2)
    A = coord3(0, 0, 1);
  return angle_around_axis(A, B, coord3(1, 1, 1));
}

void place_compound_parts(geom_if &geom, int kind, int c,
                          std::string part_sym, std::string sym,
                          double angle)
{
  const mat4 I;
  switch (kind) {
  case 0:
    if (c == 6 || c == 56) {
      repeat_by_symmetry(geom, "Oh", part_sym, I);
      part_sym = "Oh";
    }
    else if (c == 43) {
      repeat_by_symmetry(geom, "D8", part_sym, I);
      part_sym = "D8";
    }
    repeat_by_symmetry(geom, sym, part_sym, I);
    break;

  case 1:
    if (c == 2 || c == 3) {
      repeat_by_symmetry(geom, "S2", part_sym, I);
      part_sym = "Oh";
    }
    repeat_by_symmetry(geom, sym, part_sym, Rz(angle));
    break;

  case 2:
    transform_vertices(geom, Rz(angle));
    repeat_by_symmetry(geom, "D2", part_sym, I);
    repeat_by_symmetry(geom, sym, "D2", I);
    break;

  case 3: {
    // T first gives four octahedra, one on each three-fold axis, and sym then multiplies them: 4 x
    // 2 = 8 for UC11 under O, 4 x 5 = 20 for UC13 under I.
    const bool by_tetra = one_of(c, {11, 13, 14});
    if (one_of(c, {10, 11, 13, 14}))
      angle -= deg45;
    if (c == 31)
      repeat_by_symmetry(geom, "D3v", "D3h", I);
    repeat_by_symmetry(geom, by_tetra ? "T" : sym, part_sym,
           onto(coord3(1, 1, 1)) * Rz(angle));
    if (by_tetra)
      repeat_by_symmetry(geom, sym, "T", I);
    break;
  }

  case 4: {
    if (c == 19)
      transform_vertices(
          geom, onto(coord3(0.5, 0.2886751345948129, 0.4082482904638631)) *
                    Rz(deg_minus15));
    // The two target directions are perpendicular, as z and x are: -1.618 - 1 + 2.618 = 0.
    const mat4 P = make_pair_alignment(coord3(0, 0, 1), coord3(1, 0, 0),
                                       coord3(1, 1, 1),
                                       coord3(-phi, -1, phi2));
    repeat_by_symmetry(geom, sym, part_sym, P * Rz(angle));
    break;
  }

  case 5:
    if (one_of(c, {20, 22, 24}))
      repeat_by_symmetry(geom, part_sym, part_sym, Rz(angle));
    repeat_by_symmetry(geom, sym, part_sym, I);
    break;

  case 6:
    transform_vertices(geom, Rz(angle + (c == 26 ? deg36 : 0.0)));
    repeat_by_symmetry(geom, "D10h", part_sym, I);
    repeat_by_symmetry(geom, sym, "D10h", onto(coord3(0, 1, phi)));
    break;

  case 7:
    if (one_of(c, {35, 37, 45})) {
      repeat_by_symmetry(geom, "D10h", part_sym, I);
      part_sym = "D10h";
    }
    repeat_by_symmetry(geom, sym, part_sym,
                       onto(coord3(0, 1, phi)) * Rz(angle));
    break;

  case 8:
    if (c == 33) {
      repeat_by_symmetry(geom, "D6h", part_sym, I);
      part_sym = "D6h";
    }
    repeat_by_symmetry(geom, sym, part_sym,
                       onto(coord3(iphi, 0, phi)) * Rz(angle));
    break;

  case 9:
    repeat_by_symmetry(geom, sym, part_sym, Rx(angle));
    break;

  default:
    break;
  }
}
