/*
 * Builds, combines, inverts and decomposes 4x4 affine transforms, with products read from right to
 * left. Rotations come down to mat4::set_rotation(), fed with an axis and angle directly or with
 * two directions through make_rotation_onto(). The alignment builders first turn their targets by
 * offset_rotation(), bring the source onto the turned targets one constraint at a time, and finish
 * with offset_rotation_inverse().
 */
#include "base/mat_utils.h"

#include <algorithm>
#include <cmath>

namespace {

// Determinant of the 3x3 minor of m without row r and column c.
double minor3(const double *m, int r, int c)
{
  // The indices that remain: r = 1 gives rows {0, 2, 3}.
  int rows[3], cols[3];
  for (int i = 0, k = 0; i < 4; i++)
    if (i != r)
      rows[k++] = i;
  for (int i = 0, k = 0; i < 4; i++)
    if (i != c)
      cols[k++] = i;
  auto e = [m, &rows, &cols](int i, int j) {
    return m[4 * rows[i] + cols[j]];
  };
  return e(0, 0) * (e(1, 1) * e(2, 2) - e(1, 2) * e(2, 1)) -
         e(0, 1) * (e(1, 0) * e(2, 2) - e(1, 2) * e(2, 0)) +
         e(0, 2) * (e(1, 0) * e(2, 1) - e(1, 1) * e(2, 0));
}

// Undoes offset_rotation() by negating its angles and reversing the order of its factors, so the
// two must change together.
mat4 offset_rotation_inverse()
{
  return make_rotation_xyz(0, 0, -0.3) * make_rotation_xyz(0, -0.2, 0) *
         make_rotation_xyz(-0.1, 0, 0);
}

// Rotation about an axis through centre.
mat4 turn_about(const coord3 &centre, const mat4 &rot)
{
  return make_translation(centre) * rot * make_translation(-centre);
}

} // namespace

mat4 &mat4::operator*=(const mat4 &b)
{
  *this = *this * b;
  return *this;
}

double det3(const mat4 &m)
{
  return m[0] * (m[5] * m[10] - m[6] * m[9]) -
         m[1] * (m[4] * m[10] - m[6] * m[8]) +
         m[2] * (m[4] * m[9] - m[5] * m[8]);
}

mat4 &mat4::invert()
{
  // The 3x3 determinant equals the full one as long as the bottom row is (0, 0, 0, 1).
  const double d = det3(*this);
  // Deliberately an absolute threshold, not one relative to the scale.
  if (std::fabs(d) <= 1e-12) {
    // A uniform scaling by 1e-5 has determinant 1e-15, so it ends here too.
    for (double &e : m)
      e = 0.0;
    return *this;
  }
  // Kept apart from m because minor3() needs the old elements until the last cofactor is done.
  double adj[16];
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) {
      const double cof = ((r + c) % 2 ? -1.0 : 1.0) * minor3(m, r, c);
      // Stored transposed: the inverse is the transposed cofactor matrix over the determinant.
      adj[4 * c + r] = cof;
    }
  for (int i = 0; i < 16; i++)
    m[i] = adj[i] / d;
  return *this;
}

void mat4::set_rotation(coord3 axis, double angle)
{
  // The formula below holds only for a unit axis; axis is a copy, so the caller's vector stays as
  // it was. About Z by a quarter turn, c = 0 and s = 1 give m[1] = -1 and m[4] = 1, which takes X
  // to Y.
  axis.to_unit();
  const double x = axis.x, y = axis.y, z = axis.z;
  const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  m[0] = x * x * t + c;
  m[1] = x * y * t - z * s;
  m[2] = x * z * t + y * s;
  m[4] = x * y * t + z * s;
  m[5] = y * y * t + c;
  m[6] = y * z * t - x * s;
  m[8] = x * z * t - y * s;
  m[9] = y * z * t + x * s;
  m[10] = z * z * t + c;
  m[3] = m[7] = m[11] = m[12] = m[13] = m[14] = 0.0;
  m[15] = 1.0;
}

void mat4::dump(const char *name, FILE *file) const
{
  fprintf(file, "%s", name);
  for (int i = 0; i < 16; i++) {
    if (i % 4 == 0)
      fprintf(file, "\n\t");
    fprintf(file, "\t%g", m[i]);
  }
  fprintf(file, "\n");
}

mat4 operator*(mat4 a, const mat4 &b)
{
  mat4 res;
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) {
      double sum = 0.0;
      for (int k = 0; k < 4; k++)
        sum += a[4 * r + k] * b[4 * k + c];
      res[4 * r + c] = sum;
    }
  return res;
}

coord3 operator*(const mat4 &m, const coord3 &p)
{
  // The point counts as having a fourth component of 1, and the bottom row is ignored.
  return coord3(m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3],
                m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
                m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]);
}

// Tolerance makes equality non-transitive: with eps 1, 0 matches 0.6 and 0.6 matches 1.2, but 0
// and 1.2 differ.
int compare_mat4(const mat4 &a, const mat4 &b, double eps)
{
  for (int k = 0; k < 12; k++)
    if (std::fabs(a[k] - b[k]) > eps)
      return a[k] < b[k] ? 1 : -1;
  return 0;
}

coord4 mat4_to_quaternion(const mat4 &m)
{
  // For a rotation t is 4w^2, so s below is 4w. Near a half turn w vanishes and cannot be divided
  // by; the largest diagonal element then picks the component to divide by. A half turn about X
  // has diagonal 1, -1, -1, so t = 0, s = 4 and x = 1.
  const double t = m[0] + m[5] + m[10] + 1;
  if (t > 1e-12) {
    const double s = 2 * std::sqrt(t);
    return coord4((m[9] - m[6]) / s, (m[2] - m[8]) / s, (m[4] - m[1]) / s,
                  s / 4);
  }
  if (m[0] > m[5] && m[0] > m[10]) {
    const double s = 2 * std::sqrt(1 + m[0] - m[5] - m[10]);
    return coord4(s / 4, (m[1] + m[4]) / s, (m[2] + m[8]) / s,
                  (m[9] - m[6]) / s);
  }
  if (m[5] > m[10]) {
    const double s = 2 * std::sqrt(1 + m[5] - m[0] - m[10]);
    return coord4((m[1] + m[4]) / s, s / 4, (m[6] + m[9]) / s,
                  (m[2] - m[8]) / s);
  }
  const double s = 2 * std::sqrt(1 + m[10] - m[0] - m[5]);
  return coord4((m[2] + m[8]) / s, (m[6] + m[9]) / s, s / 4,
                (m[4] - m[1]) / s);
}

coord3 quaternion_to_euler(const coord4 &q)
{
  const double x = q.x, y = q.y, z = q.z, w = q.w;
  const double alpha =
      std::atan2(2 * (x * w + y * z), w * w - x * x - y * y + z * z);
  // Rounding can carry v just past 1 in size, where asin gives NaN.
  double v = 2 * (w * y - x * z);
  if (v <= -1)
    v = -1;
  else if (v >= 1)
    v = 1;
  const double beta = std::asin(v);
  const double gamma =
      std::atan2(2 * (x * y + w * z), w * w + x * x - y * y - z * z);
  // alpha, beta and gamma are the angles that make_rotation_xyz() would take; a turn of 0.1 about
  // X comes back as -0.1.
  return coord3(-alpha, -beta, -gamma);
}

coord3 mat4_to_euler(const mat4 &m)
{
  return quaternion_to_euler(mat4_to_quaternion(m));
}

mat4 make_rotation(coord3 axis, double angle)
{
  mat4 m;
  m.set_rotation(axis, angle);
  return m;
}

mat4 make_rotation_xyz(double ax, double ay, double az)
{
  return make_rotation(unit_z, az) * make_rotation(unit_y, ay) *
         make_rotation(unit_x, ax);
}

mat4 make_translation(coord3 shift)
{
  mat4 m;
  m[3] = shift.x;
  m[7] = shift.y;
  m[11] = shift.z;
  return m;
}

mat4 make_rotation_onto(coord3 from, coord3 to)
{
  const coord3 a = from.unit();
  const coord3 b = to.unit();
  coord3 axis = cross(a, b);
  double d = dot(a, b);
  // Nearly parallel or opposite directions, within about 1.4e-6 radians, leave no reliable cross
  // product. The fixed vector supplies an axis perpendicular to a instead, and d is snapped so
  // that the angle is exactly 0 or pi and acos stays within its range.
  if (std::fabs(d) >= 0.999999999999) {
    d = (d > 0) ? 1.0 : -1.0;
    axis = cross(a, coord3(1.2135, 2.09865, 3.23784));
  }
  return make_rotation(axis, std::acos(d));
}

mat4 offset_rotation()
{
  return make_rotation_xyz(0.1, 0, 0) * make_rotation_xyz(0, 0.2, 0) *
         make_rotation_xyz(0, 0, 0.3);
}

mat4 make_pair_alignment(coord3 a1, coord3 a2, coord3 b1, coord3 b2)
{
  const mat4 F = offset_rotation();
  const coord3 B1 = F * b1;
  const coord3 B2 = F * b2;
  // R1 settles the first direction; R2 then turns about B1, which leaves that direction alone
  // while it swings the plane into place.
  const mat4 R1 = make_rotation_onto(a1, B1);
  const coord3 A1 = R1 * a1;
  const coord3 A2 = R1 * a2;
  const coord3 na = cross(A1, A2).unit();
  const coord3 nb = cross(B1, B2).unit();
  double cos_t = dot(na, nb);
  if (std::isnan(cos_t))
    cos_t = -1;
  // acos gives only the size of the turn, from 0 to pi; the sign comes from whether na x nb points
  // along B1 or against it.
  double theta = std::acos(std::max(-1.0, std::min(1.0, cos_t)));
  if (dot(cross(na, nb), B1) < 0)
    theta = -theta;
  const mat4 R2 = make_rotation(B1, theta);
  return offset_rotation_inverse() * R2 * R1;
}

mat4 make_points_alignment(std::vector<coord3> from, std::vector<coord3> to)
{
  const mat4 F = offset_rotation();
  for (coord3 &p : to)
    p = F * p;
  // to must hold at least one point, since its first is read unconditionally.
  mat4 T = make_translation(to[0] - from[0]);
  if (to.size() > 1) {
    const mat4 R = make_rotation_onto(from[1] - from[0], to[1] - to[0]);
    // Turning about to[0] keeps the first pair matched. Only the direction of the second is met:
    // if the from edge has length 2 and the to edge 3, from[1] lands 2 away from to[0].
    T = turn_about(to[0], R) * T;
  }
  if (to.size() > 2) {
    // The normals must be compared after the moves made so far, so the from points are brought up
    // to date first.
    for (int i = 0; i < 3; i++)
      from[i] = T * from[i];
    const coord3 nf = cross(from[2] - from[0], from[1] - from[0]).unit();
    const coord3 nt = cross(to[2] - to[0], to[1] - to[0]).unit();
    T = turn_about(to[0], make_rotation_onto(nf, nt)) * T;
  }
  return offset_rotation_inverse() * T;
}

mat4 make_points_alignment(coord3 from0, coord3 from1, coord3 from2,
                           coord3 to0, coord3 to1, coord3 to2)
{
  return make_points_alignment(std::vector<coord3>{from0, from1, from2},
                               std::vector<coord3>{to0, to1, to2});
}
