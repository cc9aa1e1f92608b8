#ifndef QUORLEN_SYMMETRY_ISOMETRY_H
#define QUORLEN_SYMMETRY_ISOMETRY_H

#include "base/mat_utils.h"
#include "base/vec_utils.h"

#include <set>

// Codes of the point-symmetry types (the sym_type of sym_group and
// sym_element). Codes sym_C to sym_S take an order number.
enum {
  sym_unknown = 0,
  sym_C1,
  sym_Ci,
  sym_Cs,
  sym_C,
  sym_Cv,
  sym_Ch,
  sym_D,
  sym_Dv,
  sym_Dh,
  sym_S,
  sym_T,
  sym_Td,
  sym_Th,
  sym_O,
  sym_Oh,
  sym_I,
  sym_Ih
};

// The central inversion, x -> -x.
inline mat4 inversion_matrix()
{
  mat4 m;
  m[0] = m[5] = m[10] = -1.0;
  return m;
}

// Classification of one 4x4 transform.
class isometry {
public:
  enum { none = 0, unit, rot, inv, refl, rot_refl };

  int rot_type;
  coord3 axis;   // unit direction, mirror normal for refl; unset when none
  double angle;  // [0, 2pi); for improper kinds the improper-rotation angle
  coord3 transl; // translation column of the decomposed matrix

  isometry() : rot_type(none), angle(0.0) {}

  isometry &decompose(const mat4 &m);
  static bool is_orthonormal(const mat4 &m);
  void normalise();
  void dump() const;
};

// One symmetry element: a type code, an axis, a perpendicular reference
// direction and an order.
class sym_element {
public:
  int sym_type;
  coord3 axis;
  coord3 point;
  int n;

  sym_element() : sym_type(sym_C1), n(1) {}
  explicit sym_element(const mat4 &m);
  sym_element(int type, const coord3 &ax, const coord3 &pt, int order)
      : sym_type(type), axis(ax), point(pt), n(order)
  {
  }

  bool operator<(const sym_element &other) const;
  void dump() const;
};

// Tolerant order of directions (1e-5 per component, unset first).
bool axis_less(const coord3 &a, const coord3 &b);

struct axis_less_cmp {
  bool operator()(const coord3 &a, const coord3 &b) const
  {
    return axis_less(a, b);
  }
};

// Ordered set of transforms: members within 1e-12 in every element of
// rows 0-2 are one member; the larger element at the first difference
// comes first.
struct mat4_less {
  bool operator()(const mat4 &a, const mat4 &b) const
  {
    return compare_mat4(a, b, 1e-12) == -1;
  }
};

typedef std::set<mat4, mat4_less> transform_set;

int compare_transform_sets(const transform_set &a, const transform_set &b);
transform_set &fill_cyclic_transforms(transform_set &ts, int n);
transform_set &operator+=(transform_set &ts, const mat4 &m);
transform_set operator+(const transform_set &ts, const mat4 &m);
transform_set left_multiply(const transform_set &ts, const mat4 &m);
transform_set &operator*=(transform_set &a, const transform_set &b);
transform_set &multiply_sets(transform_set &out, const transform_set &a,
                             const transform_set &b);
transform_set operator*(const transform_set &a, const transform_set &b);
transform_set &conjugate(transform_set &ts, const mat4 &m);
transform_set &intersect_sets(transform_set &out, const transform_set &a,
                              const transform_set &b);
transform_set &operator-=(transform_set &a, const transform_set &b);
transform_set &find_coset_reps(transform_set &out, const transform_set &whole,
                               const transform_set &part, const mat4 &m);

#endif
