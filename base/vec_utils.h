#ifndef QUORLEN_BASE_VEC_UTILS_H
#define QUORLEN_BASE_VEC_UTILS_H

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

// Three doubles for points and directions. A value is unset when x is a NaN.
class coord3 {
public:
  double x, y, z;

  // Unset. y and z carry no meaning; they are zeroed so the type stays a
  // literal type and the shared constants need no run-time initialisation.
  constexpr coord3()
      : x(std::numeric_limits<double>::quiet_NaN()), y(0.0), z(0.0) {}
  constexpr coord3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

  bool is_set() const { return !std::isnan(x); }

  // No range check: i must be 0, 1 or 2.
  double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  double &operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

  double len2() const { return x * x + y * y + z * z; }
  double len() const { return std::sqrt(len2()); }

  // Normalise in place; a length of 1e-20 or less, or an unset value,
  // gives (0, 0, 1).
  coord3 &to_unit()
  {
    const double l = len();
    if (l > 1e-20) {
      const double inv = 1.0 / l;
      x *= inv;
      y *= inv;
      z *= inv;
    }
    else {
      x = 0.0;
      y = 0.0;
      z = 1.0;
    }
    return *this;
  }
  coord3 unit() const { return coord3(*this).to_unit(); }

  coord3 &operator+=(const coord3 &b)
  {
    x += b.x;
    y += b.y;
    z += b.z;
    return *this;
  }
  coord3 &operator-=(const coord3 &b)
  {
    x -= b.x;
    y -= b.y;
    z -= b.z;
    return *this;
  }
  coord3 &operator*=(double f)
  {
    x *= f;
    y *= f;
    z *= f;
    return *this;
  }
  coord3 &operator/=(double f) { return *this *= 1.0 / f; }

  // Three numbers separated by commas or by whitespace. On failure the
  // value is unchanged and errmsg (when not null) holds the reason.
  bool read_text(const char *text, char *errmsg);

  // "name=" when name is given, then "(not set)" or "(x,y,z)", and a newline.
  void dump(const char *name, FILE *file) const;
};

inline coord3 operator+(const coord3 &a, const coord3 &b)
{
  return coord3(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline coord3 operator-(const coord3 &a, const coord3 &b)
{
  return coord3(a.x - b.x, a.y - b.y, a.z - b.z);
}
inline coord3 operator-(const coord3 &a) { return coord3(-a.x, -a.y, -a.z); }
inline coord3 operator*(const coord3 &a, double f)
{
  return coord3(a.x * f, a.y * f, a.z * f);
}
inline coord3 operator*(double f, const coord3 &a) { return a * f; }
inline coord3 operator/(const coord3 &a, double f) { return a * (1.0 / f); }

inline double dot(const coord3 &a, const coord3 &b)
{
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline coord3 cross(const coord3 &a, const coord3 &b)
{
  return coord3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z,
                a.x * b.y - a.y * b.x);
}

// Tolerant three-way order: unset values first, then x, y, z in turn; a
// difference of at least eps decides. -1: a before b, 0: same, 1: a after b.
inline int compare_coords_eps(const coord3 &a, const coord3 &b, double eps)
{
  const bool a_set = a.is_set();
  const bool b_set = b.is_set();
  if (!a_set || !b_set)
    return (a_set == b_set) ? 0 : (a_set ? 1 : -1);
  for (int k = 0; k < 3; k++) {
    const double d = a[k] - b[k];
    if (d >= eps)
      return 1;
    if (d <= -eps)
      return -1;
  }
  return 0;
}

inline constexpr coord3 unit_x(1.0, 0.0, 0.0);
inline constexpr coord3 unit_y(0.0, 1.0, 0.0);
inline constexpr coord3 unit_z(0.0, 0.0, 1.0);
inline constexpr coord3 zero_point(0.0, 0.0, 0.0);

// Four doubles: colour components (alpha last) or quaternions (x, y, z, w).
// Unset when the first component is a NaN.
class coord4 {
public:
  double x, y, z, w;

  constexpr coord4()
      : x(std::numeric_limits<double>::quiet_NaN()), y(0.0), z(0.0), w(0.0)
  {
  }
  constexpr coord4(double x_, double y_, double z_, double w_)
      : x(x_), y(y_), z(z_), w(w_)
  {
  }

  bool is_set() const { return !std::isnan(x); }

  // No range check: i must be 0 to 3.
  double operator[](int i) const
  {
    return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
  }
  double &operator[](int i)
  {
    return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
  }

  double len2() const { return x * x + y * y + z * z + w * w; }
  double len() const { return std::sqrt(len2()); }

  coord4 &operator+=(const coord4 &b)
  {
    x += b.x;
    y += b.y;
    z += b.z;
    w += b.w;
    return *this;
  }
  coord4 &operator-=(const coord4 &b)
  {
    x -= b.x;
    y -= b.y;
    z -= b.z;
    w -= b.w;
    return *this;
  }
  coord4 &operator*=(double f)
  {
    x *= f;
    y *= f;
    z *= f;
    w *= f;
    return *this;
  }

  // Four numbers separated by commas or by whitespace. On failure the
  // value is unchanged and errmsg (when not null) holds the reason.
  bool read_text(const char *text, char *errmsg);

  // "name=" when name is given, then "(not set)" or "(a,b,c,d)", a newline.
  void dump(const char *name, FILE *file) const;
};

inline coord4 operator+(const coord4 &a, const coord4 &b)
{
  return coord4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}
inline coord4 operator-(const coord4 &a, const coord4 &b)
{
  return coord4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}
inline coord4 operator-(const coord4 &a)
{
  return coord4(-a.x, -a.y, -a.z, -a.w);
}
inline coord4 operator*(const coord4 &a, double f)
{
  return coord4(a.x * f, a.y * f, a.z * f, a.w * f);
}
inline coord4 operator*(double f, const coord4 &a) { return a * f; }
inline double dot(const coord4 &a, const coord4 &b)
{
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// Four-dimensional cross product: orthogonal to a, b and c; its dot product
// with d is the determinant with rows d, a, b, c.
coord4 cross4(const coord4 &a, const coord4 &b, const coord4 &c);

inline constexpr coord4 unit_x4(1.0, 0.0, 0.0, 0.0);
inline constexpr coord4 unit_y4(0.0, 1.0, 0.0, 0.0);
inline constexpr coord4 unit_z4(0.0, 0.0, 1.0, 0.0);
inline constexpr coord4 unit_w4(0.0, 0.0, 0.0, 1.0);
inline constexpr coord4 zero_point4(0.0, 0.0, 0.0, 0.0);

// Geometric functions. A function with no answer returns an unset coord3
// or false; none reports a message.

// where (may be null) gets the position on the line: 0 before line_a,
// 1 at line_a, 2 between, 3 at line_b, 4 beyond line_b.
coord3 intersect_plane_line(const coord3 &plane_point,
                            const coord3 &plane_normal, const coord3 &line_a,
                            const coord3 &line_b, int *where, double eps);
coord3 intersect_plane3_line(const coord3 &p0, const coord3 &p1,
                             const coord3 &p2, const coord3 &line_a,
                             const coord3 &line_b, int *where, double eps);
bool intersect_planes(const coord3 &point1, const coord3 &normal1,
                      const coord3 &point2, const coord3 &normal2,
                      coord3 *line_point, coord3 *line_dir, double eps);
bool intersect_three_planes(const coord3 &point1, const coord3 &normal1,
                            const coord3 &point2, const coord3 &normal2,
                            const coord3 &point3, const coord3 &normal3,
                            coord3 *point, double eps);
bool lines_nearest_points(const coord3 &a0, const coord3 &a1,
                          const coord3 &b0, const coord3 &b1, coord3 *on_a,
                          coord3 *on_b, double eps);
coord3 intersect_lines(const coord3 &a0, const coord3 &a1, const coord3 &b0,
                       const coord3 &b1, double eps);
// Whether p, known to lie on the line through a and b, lies between them
// (in the tolerant lexicographic order, not a box test).
bool point_between(const coord3 &p, const coord3 &a, const coord3 &b,
                   double eps);
coord3 point_on_segment(const coord3 &p, const coord3 &a, const coord3 &b,
                        double eps);
coord3 intersect_segments(const coord3 &a0, const coord3 &a1,
                          const coord3 &b0, const coord3 &b1, double eps);
coord3 nearest_point_on_plane(const coord3 &p, const coord3 &a,
                              const coord3 &b, const coord3 &c, double eps);
coord3 nearest_point_on_span(const coord3 &p,
                             const std::vector<coord3> &points, double eps);
coord3 nearest_point_on_elem(const coord3 &p,
                             const std::vector<coord3> &verts,
                             const std::vector<int> &elem, double eps);

// Angle in [0, 2pi) by which a turns (right-handed) about axis to reach b.
double angle_around_axis(const coord3 &a, const coord3 &b,
                         const coord3 &axis);

// Newell's area vector (not normalised); when allow_zero is false and it is
// (nearly) zero, best_corner_normal is returned instead.
coord3 face_normal(const std::vector<coord3> &verts,
                   const std::vector<int> &face, bool allow_zero);
double newell_component(const std::vector<coord3> &verts,
                        const std::vector<int> &face, int a, int b);
coord3 best_corner_normal(const std::vector<coord3> &verts,
                          const std::vector<int> &face);

// Mean of the indexed points; an empty index list means every point.
coord3 centroid(const std::vector<coord3> &verts,
                const std::vector<int> &indices = std::vector<int>());

#endif
