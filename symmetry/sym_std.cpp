// The transformations of each symmetry type in its standard position.

#include "symmetry/symmetry.h"

#include <cmath>

namespace {

// Mirror in the plane through the origin with normal norm, of any nonzero length. The diagonal is
// 1 - 2x^2 and so on, with 1 written as x^2 + y^2 + z^2; unit_z gives 1, 1, -1.
mat4 reflection(const coord3 &norm)
{
  const coord3 u = norm.unit();
  const double x = u[0], y = u[1], z = u[2];
  mat4 m;
  m[0] = y * y + z * z - x * x;
  m[5] = x * x + z * z - y * y;
  m[10] = x * x + y * y - z * z;
  m[1] = m[4] = -2 * x * y;
  m[2] = m[8] = -2 * x * z;
  m[6] = m[9] = -2 * y * z;
  return m;
}

// The identity and m; when m is the identity they merge into one member, which is how gen_C1 gets
// its single transform.
transform_set pair_set(const mat4 &m)
{
  transform_set ts;
  ts.insert(mat4());
  ts.insert(m);
  return ts;
}

transform_set cyclic(int k)
{
  transform_set ts;
  return fill_cyclic_transforms(ts, k);
}

transform_set cyclic_onto(int k, const coord3 &axis)
{
  transform_set ts = cyclic(k);
  return conjugate(ts, make_rotation_onto(unit_z, axis));
}

// generators of the types that take n
transform_set gen_C(int n) { return cyclic(n); }

transform_set gen_Cv(int n)
{
  transform_set ts = cyclic(n);
  return ts *= pair_set(reflection(unit_y));
}

transform_set gen_Ch(int n)
{
  transform_set ts = cyclic(n);
  return ts *= pair_set(reflection(unit_z));
}

transform_set gen_D(int n)
{
  transform_set ts = cyclic(n);
  return ts *= cyclic_onto(2, unit_x);
}

// The mirror normal is y turned back by 90/n degrees, so the plane runs midway between
// neighbouring half-turn axes, which are 180/n apart. For n = 2 that is 45 degrees.
transform_set gen_Dv(int n)
{
  transform_set ts = gen_D(n);
  const coord3 v = make_rotation(unit_z, -(M_PI / 2) / n) * unit_y;
  return ts *= pair_set(reflection(v));
}

transform_set gen_Dh(int n)
{
  transform_set ts = gen_D(n);
  return ts *= pair_set(reflection(unit_z));
}

// The rotation-reflection by 360/n squares to the generator of cyclic(n / 2), so n must be even.
// For n = 4: turns by 0 and 180, rotation-reflections by 90 and 270.
transform_set gen_S(int n)
{
  transform_set ts = cyclic(n / 2);
  return ts *= pair_set(reflection(unit_z) * make_rotation(unit_z, 2 * M_PI / n));
}

// generators of the types without a number
transform_set gen_C1() { return pair_set(mat4()); }
transform_set gen_Ci() { return pair_set(inversion_matrix()); }
transform_set gen_Cs() { return pair_set(reflection(unit_z)); }

// 4 x 3 = 12 rotations. They close into a group only if a turn about three_fold_axis permutes the
// x, y and z axes.
transform_set gen_T()
{
  transform_set ts = gen_D(2);
  return ts *= cyclic_onto(3, three_fold_axis);
}

transform_set gen_Td()
{
  transform_set ts = gen_T();
  return ts *= pair_set(reflection(unit_x + unit_y));
}

transform_set gen_Th()
{
  transform_set ts = gen_T();
  return ts *= pair_set(inversion_matrix());
}

// The quarter turn is not in T but its square is, so one extra factor doubles 12 to 24.
transform_set gen_O()
{
  transform_set ts = gen_T();
  return ts *= pair_set(make_rotation(unit_x, M_PI / 2));
}

transform_set gen_Oh()
{
  transform_set ts = gen_O();
  return ts *= pair_set(inversion_matrix());
}

// 12 x 5 = 60 rotations, as T and the five-fold turns share only the identity.
transform_set gen_I()
{
  transform_set ts = gen_T();
  return ts *= cyclic_onto(5, five_fold_axis);
}

transform_set gen_Ih()
{
  transform_set ts = gen_I();
  return ts *= pair_set(inversion_matrix());
}

typedef transform_set (*gen_n_fn)(int);
typedef transform_set (*gen_fn)();

// indexed by type code - sym_C
const gen_n_fn gens_with_n[] = {gen_C,  gen_Cv, gen_Ch, gen_D,
                                gen_Dv, gen_Dh, gen_S};

// indexed by type code, null for the types that take n
const gen_fn gens_no_n[] = {nullptr, gen_C1,  gen_Ci,  gen_Cs, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, gen_T,   gen_Td,  gen_Th, gen_O,
                            gen_Oh,  gen_I,   gen_Ih};

} // namespace

// A type code outside sym_C1 to sym_Ih yields an empty set.
transform_set &sym_group::fill_transforms(transform_set &out) const
{
  out.clear();
  if (sym_type >= sym_C1 && sym_type <= sym_Ih) {
    // This range test keeps the null entries of gens_no_n from being called. sym_D, code 7, picks
    // entry 7 - 4 = 3, gen_D.
    if (sym_type >= sym_C && sym_type <= sym_S)
      out = gens_with_n[sym_type - sym_C](n);
    else
      out = gens_no_n[sym_type]();
  }
  // The standard position needs no conjugation, which rebuilt the whole
  // set.
  if (compare_mat4(alignment, mat4(), 0) == 0)
    return out;
  // alignment carries the group to its standard position, so its inverse brings the standard
  // transforms back.
  mat4 inv = alignment;
  inv.invert();
  conjugate(out, inv);
  return out;
}
