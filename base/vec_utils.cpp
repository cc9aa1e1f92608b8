/*
 * Parses and prints three- and four-component vectors and answers geometric questions about
 * points, lines, planes and faces. Functions that return a coord3 mostly signal "no answer" with a
 * default-constructed, unset value that callers test with is_set; those that return bool write
 * through pointers. The segment tests build on the line tests, and the nearest-point functions
 * reduce a point set to a point, line or plane. What eps measures differs between functions: a
 * length, a line parameter, a sine or an unscaled product. Face and element indices are used
 * without range checks.
 */
#include "base/vec_utils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/msg_buf.h"
#include "base/parse_utils.h"

namespace {

// " %lf": optional whitespace, then a number as the C library reads it.
// strtod has defined behaviour on overflow (it gives an infinity).
bool scan_number(const char *&p, double *val)
{
  skip_space(p);
  char *end = nullptr;
  const double v = strtod(p, &end);
  // strtod leaves end at the start when it reads no number; *val is then untouched.
  if (end == p)
    return false;
  *val = v;
  p = end;
  return true;
}

// Exactly n numbers separated by sep (a comma, or 0 for whitespace alone),
// then nothing but whitespace.
bool scan_numbers(const char *text, int n, char sep, double *vals)
{
  const char *p = text;
  for (int i = 0; i < n; i++) {
    if (i > 0 && sep) {
      skip_space(p);
      if (*p != sep)
        return false;
      p++;
    }
    if (!scan_number(p, &vals[i]))
      return false;
  }
  skip_space(p);
  // Leftover text such as a trailing comma makes the whole read fail, though vals may already be
  // filled.
  return *p == '\0';
}

bool read_numbers(const char *text, int n, double *vals, char *errmsg)
{
  static const char *const ordinals[] = {"first", "second", "third",
                                         "fourth"};
  // Each style is tried on the whole text, so "1,2,3" and "1 2 3" are read but the mixture "1,2 3"
  // is refused.
  if (!text ||
      (!scan_numbers(text, n, ',', vals) && !scan_numbers(text, n, 0, vals))) {
    return fail_msg(errmsg, "didn't find %s numbers",
                    n == 3 ? "three" : "four");
  }
  for (int i = 0; i < n; i++) {
    // Both an overflowing number such as 1e999 and a literal "inf" arrive here as infinity.
    const bool inf = std::isinf(vals[i]);
    // A NaN would make the value read as unset, so it is refused as well.
    if (inf || std::isnan(vals[i])) {
      return fail_msg(errmsg, "%s %s", ordinals[i],
                      inf ? "number too large\n" : "not a number\n");
    }
  }
  return true;
}

// Projection of p on the line through q and r.
coord3 project_on_line(const coord3 &p, const coord3 &q, const coord3 &r)
{
  // With d of unit length the dot product is the distance along the line from q. The result is not
  // limited to the stretch between q and r, which must be distinct points.
  const coord3 d = (r - q).unit();
  return q + dot(p - q, d) * d;
}

} // namespace

bool coord3::read_text(const char *text, char *errmsg)
{
  // Read into a local array first, so a failed read leaves the vector as it was.
  double v[3];
  if (!read_numbers(text, 3, v, errmsg))
    return false;
  x = v[0];
  y = v[1];
  z = v[2];
  return true;
}

void coord3::dump(const char *name, FILE *file) const
{
  if (name)
    fprintf(file, "%s=", name);
  if (!is_set())
    fprintf(file, "(not set)\n");
  else
    fprintf(file, "(%f,%f,%f)\n", x, y, z);
}

bool coord4::read_text(const char *text, char *errmsg)
{
  double v[4];
  if (!read_numbers(text, 4, v, errmsg))
    return false;
  x = v[0];
  y = v[1];
  z = v[2];
  w = v[3];
  return true;
}

void coord4::dump(const char *name, FILE *file) const
{
  if (name)
    fprintf(file, "%s=", name);
  if (!is_set())
    fprintf(file, "(not set)\n");
  else
    fprintf(file, "(%f,%f,%f,%f)\n", x, y, z, w);
}

// Gives a vector perpendicular to a, b and c, whose order sets its sign. For the first three unit
// axes only the last component survives, and its odd index makes the result (0,0,0,-1).
coord4 cross4(const coord4 &a, const coord4 &b, const coord4 &c)
{
  // Expansion of det(e_i, a, b, c) along its first row.
  coord4 res(0.0, 0.0, 0.0, 0.0);
  for (int i = 0; i < 4; i++) {
    int col[3];
    // Collects the three columns other than i in rising order: 0, 2 and 3 for i = 1.
    for (int j = 0, k = 0; j < 4; j++)
      if (j != i)
        col[k++] = j;
    const double minor =
        a[col[0]] * (b[col[1]] * c[col[2]] - b[col[2]] * c[col[1]]) -
        a[col[1]] * (b[col[0]] * c[col[2]] - b[col[2]] * c[col[0]]) +
        a[col[2]] * (b[col[0]] * c[col[1]] - b[col[1]] * c[col[0]]);
    res[i] = (i % 2) ? -minor : minor;
  }
  return res;
}

coord3 intersect_plane_line(const coord3 &plane_point,
                            const coord3 &plane_normal, const coord3 &line_a,
                            const coord3 &line_b, int *where, double eps)
{
  const coord3 dir = line_b - line_a;
  const double den = dot(plane_normal, dir);
  // den grows with the lengths of the normal and the direction, so eps is not an angle here. For a
  // line nearly parallel to the plane, *where is left unwritten.
  if (std::fabs(den) < eps)
    return coord3();
  // Position along the line: 0 at line_a, 1 at line_b. With line_a at z = 0, line_b at z = 4 and
  // the plane z = 1, t is 0.25.
  const double t = dot(plane_normal, plane_point - line_a) / den;
  // Codes run along the line: 0 before line_a, 1 at it, 2 between, 3 at line_b, 4 beyond. The end
  // points are tested first, within eps of t, so the plain comparisons after them see only values
  // clear of the ends.
  if (where) {
    if (t > 1 - eps && t < 1 + eps)
      *where = 3;
    else if (t > -eps && t < eps)
      *where = 1;
    else if (t > 1)
      *where = 4;
    else if (t > 0)
      *where = 2;
    else
      *where = 0;
  }
  return line_a + t * dir;
}

coord3 intersect_plane3_line(const coord3 &p0, const coord3 &p1,
                             const coord3 &p2, const coord3 &line_a,
                             const coord3 &line_b, int *where, double eps)
{
  // The normal is not scaled to unit length, so the parallel test depends on the triangle's size;
  // collinear points give a zero normal and, for a positive eps, an unset result.
  return intersect_plane_line(p0, cross(p1 - p0, p2 - p0), line_a, line_b,
                              where, eps);
}

bool intersect_planes(const coord3 &point1, const coord3 &normal1,
                      const coord3 &point2, const coord3 &normal2,
                      coord3 *line_point, coord3 *line_dir, double eps)
{
  *line_dir = cross(normal1, normal2) / (normal1.len() * normal2.len());
  // After the division above, this length is the sine of the angle between the normals, so eps
  // does not depend on their lengths. On failure *line_dir has been overwritten but *line_point
  // has not.
  if (line_dir->len() < eps)
    return false;
  line_dir->to_unit();
  const double d1 = dot(point1, normal1);
  const double d2 = dot(point2, normal2);
  const double g11 = dot(normal1, normal1);
  const double g22 = dot(normal2, normal2);
  const double g12 = dot(normal1, normal2);
  // Solves for the point c1 * normal1 + c2 * normal2 that lies on both planes, which is the point
  // of the line nearest the origin. Planes x = 2 and y = 3 with unit normals give det 1 and the
  // point (2,3,0).
  const double det = g11 * g22 - g12 * g12;
  const double c1 = (d1 * g22 - d2 * g12) / det;
  const double c2 = (d2 * g11 - d1 * g12) / det;
  *line_point = c1 * normal1 + c2 * normal2;
  return true;
}

bool intersect_three_planes(const coord3 &point1, const coord3 &normal1,
                            const coord3 &point2, const coord3 &normal2,
                            const coord3 &point3, const coord3 &normal3,
                            coord3 *point, double eps)
{
  const coord3 &A = normal1;
  const coord3 &B = normal2;
  const coord3 &C = normal3;
  const coord3 bc = cross(B, C);
  const double det = dot(A, bc);
  // Dividing by the lengths gives the triple product of unit normals, which is near zero when the
  // planes share no single point. *point is not written in that case.
  if (std::fabs(det) / (A.len() * B.len() * C.len()) < eps)
    return false;
  const double d1 = dot(point1, A);
  const double d2 = dot(point2, B);
  const double d3 = dot(point3, C);
  *point = (d1 * bc + d2 * cross(C, A) + d3 * cross(A, B)) / det;
  return true;
}

bool lines_nearest_points(const coord3 &a0, const coord3 &a1,
                          const coord3 &b0, const coord3 &b1, coord3 *on_a,
                          coord3 *on_b, double eps)
{
  const coord3 u = a1 - a0;
  const coord3 v = b1 - b0;
  const coord3 w = a0 - b0;
  const double a = dot(u, u);
  const double b = dot(u, v);
  const double c = dot(v, v);
  const double d = dot(u, w);
  const double e = dot(v, w);
  // Equals the squared lengths of u and v times the squared sine of the angle between them, so it
  // falls to zero for parallel lines and grows with the spacing of the given points.
  const double den = a * c - b * b;
  const double s = (b * e - c * d) / den;
  const double t = (a * e - b * d) / den;
  *on_a = a0 + s * u;
  *on_b = b0 + t * v;
  // The outputs are written even when this is false; use them only after a true result.
  return den >= eps;
}

coord3 intersect_lines(const coord3 &a0, const coord3 &a1, const coord3 &b0,
                       const coord3 &b1, double eps)
{
  coord3 on_a, on_b;
  // Lines in space rarely meet exactly, so they count as meeting when their nearest points are
  // less than eps apart, and the midpoint is returned.
  if (lines_nearest_points(a0, a1, b0, b1, &on_a, &on_b, eps) &&
      (on_a - on_b).len() < eps)
    return (on_a + on_b) * 0.5;
  return coord3();
}

// Compares p with the corners of the box around a and b, whichever order they come in. It does not
// check that p is on their line; the callers here pass points already on or near it.
bool point_between(const coord3 &p, const coord3 &a, const coord3 &b,
                   double eps)
{
  const coord3 lo(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
  const coord3 hi(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
  return compare_coords_eps(lo, p, eps) <= 0 &&
         compare_coords_eps(hi, p, eps) >= 0;
}

coord3 point_on_segment(const coord3 &p, const coord3 &a, const coord3 &b,
                        double eps)
{
  const coord3 q = project_on_line(p, a, b);
  // Returns the projection rather than p itself, so an accepted point is moved onto the line.
  if (q.is_set() && compare_coords_eps(p, q, eps) == 0 &&
      point_between(q, a, b, eps))
    return q;
  return coord3();
}

coord3 intersect_segments(const coord3 &a0, const coord3 &a1,
                          const coord3 &b0, const coord3 &b1, double eps)
{
  // Parallel lines give no point here, so segments that overlap along one line are reported as not
  // meeting.
  const coord3 x = intersect_lines(a0, a1, b0, b1, eps);
  if (x.is_set() && point_between(x, a0, a1, eps) &&
      point_between(x, b0, b1, eps))
    return x;
  return coord3();
}

coord3 nearest_point_on_plane(const coord3 &p, const coord3 &a,
                              const coord3 &b, const coord3 &c, double eps)
{
  coord3 n = cross(a - b, c - b);
  // The length of n is twice the triangle's area; a value no larger than eps means the three
  // points do not fix a plane.
  if (n.len2() <= eps * eps)
    return coord3();
  n.to_unit();
  // The dot product is the signed distance from p to the plane: (1,1,5) over the plane z = 0 moves
  // to (1,1,0).
  return p + dot(n, a - p) * n;
}

// Finds the nearest point on the whole point, line or plane that the points span, so the result
// can lie outside the polygon they form. With no points it returns p unchanged.
coord3 nearest_point_on_span(const coord3 &p,
                             const std::vector<coord3> &points, double eps)
{
  const size_t n = points.size();
  if (n == 0)
    return p;
  if (n == 1)
    return points[0];
  auto distinct = [eps](const coord3 &q, const coord3 &r) {
    return (q - r).len2() > eps * eps;
  };
  if (n == 2)
    return distinct(points[0], points[1])
               ? project_on_line(p, points[0], points[1])
               : points[0];

  // Skips duplicates of points[0]; if all the points coincide, that point is the answer.
  size_t i = 1;
  while (i < n && !distinct(points[i], points[0]))
    i++;
  if (i == n)
    return points[0];
  // Takes the first third point that is not in line with the other two. Points after it are not
  // looked at, so they are assumed to lie in the same plane.
  for (size_t j = i + 1; j < n; j++) {
    const coord3 q =
        nearest_point_on_plane(p, points[0], points[i], points[j], eps);
    if (q.is_set())
      return q;
  }
  // No third point left the line, so the set spans only a line.
  return project_on_line(p, points[0], points[i]);
}

coord3 nearest_point_on_elem(const coord3 &p,
                             const std::vector<coord3> &verts,
                             const std::vector<int> &elem, double eps)
{
  std::vector<coord3> points;
  points.reserve(elem.size());
  for (int idx : elem)
    points.push_back(verts[idx]);
  return nearest_point_on_span(p, points, eps);
}

double angle_around_axis(const coord3 &a, const coord3 &b,
                         const coord3 &axis)
{
  // Crossing with the axis removes the part along it and turns both vectors by the same quarter
  // turn, so the angle between u and v is the one seen along the axis.
  const coord3 u = cross(a, axis).unit();
  const coord3 v = cross(b, axis).unit();
  // Rounding can push the dot product slightly past 1, where acos would return NaN.
  const double angle = std::acos(std::max(-1.0, std::min(1.0, dot(u, v))));
  // acos covers only half a turn; a cross product against the axis means the larger angle. About
  // z, going from x to y gives a quarter turn and from x to -y three quarters.
  if (dot(cross(u, v), axis) < 0)
    return 6.283185307179586 - angle;
  return angle;
}

// Signed area of the face projected on axes a and b. The unit square (0,0), (1,0), (1,1), (0,1)
// sums to 2 and gives 1; an empty face gives 0.
double newell_component(const std::vector<coord3> &verts,
                        const std::vector<int> &face, int a, int b)
{
  const size_t n = face.size();
  double sum = 0.0;
  // Runs from 1 to n so that i - 1 never drops below zero; the modulo closes the loop at the last
  // step.
  for (size_t i = 1; i <= n; i++) {
    const coord3 &cur = verts[face[i % n]];
    const coord3 &next = verts[face[(i + 1) % n]];
    const coord3 &prev = verts[face[i - 1]];
    sum += cur[a] * (next[b] - prev[b]);
  }
  return 0.5 * sum;
}

coord3 best_corner_normal(const std::vector<coord3> &verts,
                          const std::vector<int> &face)
{
  const size_t n = face.size();
  coord3 best_norm(0.0, 0.0, 0.0);
  double best = 0.0;
  for (size_t i = 0; i < n; i++) {
    const coord3 &p0 = verts[face[i]];
    const coord3 &p1 = verts[face[(i + 1) % n]];
    const coord3 &p2 = verts[face[(i + 2) % n]];
    const coord3 c = cross((p0 - p1).unit(), (p2 - p1).unit());
    // The squared length is the squared sine of the corner angle, so the corner nearest a right
    // angle wins. If every corner is straight, the zero vector is returned.
    if (c.len2() > best) {
      best_norm = c;
      best = c.len2();
    }
  }
  return best_norm;
}

coord3 face_normal(const std::vector<coord3> &verts,
                   const std::vector<int> &face, bool allow_zero)
{
  // The length of this vector is the face's area, not 1.
  const coord3 n(newell_component(verts, face, 1, 2),
                 newell_component(verts, face, 2, 0),
                 newell_component(verts, face, 0, 1));
  if (allow_zero)
    return n;
  // Areas can cancel, as in a face that crosses itself, and then a single corner supplies the
  // direction. Written as a negated test so that a NaN length also takes this path.
  if (!(n.len() > 1e-8))
    return best_corner_normal(verts, face);
  return n;
}

// Averages vertices without weighting by area, so an index listed twice counts twice. An empty
// index list means all of verts, not an empty selection.
coord3 centroid(const std::vector<coord3> &verts,
                const std::vector<int> &indices)
{
  const size_t n = indices.empty() ? verts.size() : indices.size();
  if (n == 0)
    return coord3();
  coord3 sum(0.0, 0.0, 0.0);
  if (indices.empty())
    for (const coord3 &v : verts)
      sum += v;
  else
    for (int idx : indices)
      sum += verts[idx];
  return sum * (1.0 / n);
}
