/*
 * Classifies a 4x4 transform as a kind of isometry and does the arithmetic on ordered sets of
 * transforms. decompose() checks the matrix, splits off the translation and any inversion, reads
 * axis and angle from a quaternion and lets normalise() pick one form for equal rotations; the
 * sym_element constructor turns that result into a type code and order. The set functions lean on
 * the tolerant order of mat4_less, so products that agree within 1e-12 merge into one member.
 * Operators that overwrite an operand build the result in a local set and swap it in.
 */
#include "symmetry/isometry.h"

#include "base/math_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <vector>

namespace {

const double two_pi = 2 * M_PI;

} // namespace

// Tests the rows of the upper 3x3 part pairwise: 1 with themselves, 0 with each other. The ranges
// are written negated so that a NaN fails them.
bool isometry::is_orthonormal(const mat4 &m)
{
  for (int i = 0; i < 3; i++)
    for (int j = i; j < 3; j++) {
      double d = 0;
      for (int k = 0; k < 3; k++)
        d += m[4 * i + k] * m[4 * j + k];
      if (i == j) {
        if (!(d >= 0.99999 && d <= 1.00001))
          return false;
      }
      else if (!(d >= -0.00001 && d <= 0.00001))
        return false;
    }
  return true;
}

isometry &isometry::decompose(const mat4 &m)
{
  if (!is_orthonormal(m)) {
    // Only rot_type is set here; axis, angle and transl keep their earlier values.
    rot_type = none;
    return *this;
  }
  mat4 w = m;
  transl = coord3(m[3], m[7], m[11]);
  w[3] = w[7] = w[11] = 0.0;
  const double det = det3(w);
  // Negating an improper matrix leaves a proper rotation, which the quaternion conversion needs.
  if (det < 0)
    for (int r = 0; r < 3; r++)
      for (int c = 0; c < 3; c++)
        w[4 * r + c] = -w[4 * r + c];

  const coord4 q = mat4_to_quaternion(w);
  const double qw = q[3];
  angle = 2 * acos(std::max(-1.0, std::min(1.0, qw)));
  const double s = sqrt(1 - qw * qw);
  // Near the identity the vector part of the quaternion vanishes and gives no direction, so the
  // axis stays unset.
  if (s > 1e-12)
    axis = coord3(q[0], q[1], q[2]);
  else
    axis = coord3();

  if (det > 0)
    rot_type = (fabs(angle) < 1e-5) ? unit : rot;
  else {
    if (fabs(angle) < 1e-5)
      rot_type = inv;
    else if (fabs(fabs(angle) - M_PI) < 1e-5)
      rot_type = refl;
    else
      rot_type = rot_refl;
    // Inversion is a mirror across the axis times a half turn about it, so the angle left after
    // the negation is half a turn short. A mirror has 180 degrees left and ends at 0; 90 degrees
    // becomes a rotation-reflection by 270.
    angle += M_PI;
  }
  normalise();
  return *this;
}

// Turning by a about u equals turning by -a about -u, so the axis is flipped until its first
// component clear of zero is positive: (0, -1, 0) with 90 degrees becomes (0, 1, 0) with 270.
void isometry::normalise()
{
  if (axis.is_set()) {
    const double x = axis[0], y = axis[1], z = axis[2];
    const bool x0 = (x >= -1e-5 && x < 1e-5);
    const bool y0 = (y >= -1e-5 && y < 1e-5);
    if (x < -1e-5 || (x0 && y < -1e-5) || (x0 && y0 && z < -1e-5)) {
      axis = -axis;
      angle = -angle;
    }
    if (fabs(axis[0]) > 1e-5 || fabs(axis[1]) > 1e-5 || fabs(axis[2]) > 1e-5)
      axis.to_unit();
    else
      axis = coord3();
  }
  // fmod keeps the sign of angle. A tiny negative remainder goes to 0, as adding a full turn would
  // put it just below 2pi.
  const double r = fmod(angle, two_pi);
  if (r >= 0)
    angle = r;
  else if (r > -1e-5)
    angle = 0;
  else
    angle = r + two_pi;
}

void isometry::dump() const
{
  static const char *names[] = {"none", "unit", "rot", "inv", "refl",
                                "rot_refl"};
  const int k = (rot_type >= none && rot_type <= rot_refl) ? rot_type : none;
  fprintf(stderr, "rot_type=%s", names[k]);
  if (k == rot || k == refl || k == rot_refl) {
    if (axis.is_set())
      fprintf(stderr, ", axis=(%-.3f, %-.3f, %-.3f)", axis[0], axis[1],
              axis[2]);
    else
      fprintf(stderr, ", axis=(nan, nan, nan)");
  }
  if (k == rot || k == rot_refl)
    fprintf(stderr, ", ang=%3.0f", angle * 180 / M_PI);
  if (k != none)
    fprintf(stderr, ", transl=(%-.3f, %-.3f, %-.3f)", transl[0], transl[1],
            transl[2]);
  fprintf(stderr, "\n");
}

sym_element::sym_element(const mat4 &m)
{
  // a non-isometry leaves iso as constructed: no axis, angle 0, so C1 of
  // order 1
  isometry iso;
  iso.decompose(m);
  if (fabs(iso.angle) < 1e-5)
    n = 1;
  else {
    // The order is the denominator of the angle as a fraction of a turn: 240 degrees is 2/3, so n
    // is 3. An inversion carries angle pi and so gets n = 2.
    int num = 0, den = 0;
    approximate_fraction(iso.angle / two_pi, &num, &den, 1e-5, 100);
    n = den;
  }
  axis = iso.axis;
  switch (iso.rot_type) {
  case isometry::rot:
    sym_type = sym_C;
    break;
  case isometry::inv:
    sym_type = sym_Ci;
    break;
  case isometry::refl:
    sym_type = sym_Cs;
    break;
  case isometry::rot_refl:
    sym_type = sym_S;
    break;
  default:
    sym_type = sym_C1;
    break;
  }
}

bool axis_less(const coord3 &a, const coord3 &b)
{
  return compare_coords_eps(a, b, 1e-5) < 0;
}

// Sorts by axis first, so elements on one axis stand together; type, order and point break ties.
bool sym_element::operator<(const sym_element &other) const
{
  const int c = compare_coords_eps(axis, other.axis, 1e-5);
  if (c)
    return c < 0;
  if (sym_type != other.sym_type)
    return sym_type < other.sym_type;
  if (n != other.n)
    return n < other.n;
  return compare_coords_eps(point, other.point, 1e-5) < 0;
}

int compare_transform_sets(const transform_set &a, const transform_set &b)
{
  // Size decides first, which also keeps ib from running past the end of b below.
  if (a.size() > b.size())
    return 1;
  if (a.size() < b.size())
    return -1;
  for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
    const int c = compare_mat4(*ia, *ib, 1e-12);
    if (c)
      return c;
  }
  return 0;
}

transform_set &fill_cyclic_transforms(transform_set &ts, int n)
{
  ts.clear();
  ts.insert(mat4());
  for (int i = 1; i < n; i++)
    ts.insert(make_rotation(unit_z, i * two_pi / n));
  return ts;
}

transform_set &operator+=(transform_set &ts, const mat4 &m)
{
  ts.insert(m);
  return ts;
}

transform_set operator+(const transform_set &ts, const mat4 &m)
{
  transform_set r = ts;
  r.insert(m);
  return r;
}

transform_set left_multiply(const transform_set &ts, const mat4 &m)
{
  transform_set r;
  for (const auto &t : ts)
    r.insert(m * t);
  return r;
}

// out is cleared before the operands are read, so it must be neither a nor b.
transform_set &multiply_sets(transform_set &out, const transform_set &a,
                             const transform_set &b)
{
  out.clear();
  for (const auto &x : a)
    for (const auto &y : b)
      out.insert(x * y);
  return out;
}

transform_set &operator*=(transform_set &a, const transform_set &b)
{
  transform_set r;
  multiply_sets(r, a, b);
  a.swap(r);
  return a;
}

transform_set operator*(const transform_set &a, const transform_set &b)
{
  transform_set r;
  multiply_sets(r, a, b);
  return r;
}

// Forms m * t * inverse(m), which moves each transform to the place m carries it: a turn about u
// becomes one about the image of u. m must be invertible.
transform_set &conjugate(transform_set &ts, const mat4 &m)
{
  mat4 inv = m;
  inv.invert();
  transform_set r;
  for (const auto &t : ts)
    r.insert(m * t * inv);
  ts.swap(r);
  return ts;
}

// Both inputs are already sorted by mat4_less, as the merge requires. out must be a different set
// from a and b.
transform_set &intersect_sets(transform_set &out, const transform_set &a,
                              const transform_set &b)
{
  out.clear();
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(),
                        std::inserter(out, out.end()), mat4_less());
  return out;
}

transform_set &operator-=(transform_set &a, const transform_set &b)
{
  transform_set r;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(),
                      std::inserter(r, r.end()), mat4_less());
  a.swap(r);
  return a;
}

// Adds to out one member of each coset g * shared of whole, where shared is what whole has in
// common with part conjugated by m. With 8 members in whole and 2 shared, 4 are added. out is not
// cleared first.
transform_set &find_coset_reps(transform_set &out, const transform_set &whole,
                               const transform_set &part, const mat4 &m)
{
  // Each coset is ticked off in a sorted copy of whole: taking it out of
  // the set by a set difference copied the rest of the set once per coset.
  const std::vector<mat4> w(whole.begin(), whole.end());
  mat4 inv = m;
  inv.invert();
  const bool moved = compare_mat4(m, mat4(), 0) != 0;
  // The members of whole that the placed part shares.
  std::vector<mat4> shared;
  // t lies in the placed part exactly when inv * t * m lies in part, so part itself need not be
  // conjugated.
  for (const mat4 &t : w)
    if (part.count(moved ? inv * t * m : t))
      shared.push_back(t);

  std::vector<char> covered(w.size(), 0);
  for (size_t i = 0; i < w.size(); i++) {
    if (covered[i])
      continue;
    covered[i] = 1;
    out.insert(w[i]);
    for (const mat4 &t : shared) {
      const mat4 g = w[i] * t;
      // lower_bound finds the first member not before g; it equals g within the tolerance only if
      // g is not before it either.
      const auto it = std::lower_bound(w.begin(), w.end(), g, mat4_less());
      if (it != w.end() && !mat4_less()(g, *it))
        covered[it - w.begin()] = 1;
    }
  }
  return out;
}
