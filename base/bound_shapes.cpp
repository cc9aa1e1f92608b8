/*
 * Grows a box and a sphere around sets of points. The box keeps running extremes, and the sphere
 * uses a box to find a first centre. fit_points() picks the tighter of two candidate spheres and
 * passes it to add_sphere(), which widens the stored sphere to take it in; merge() goes the same
 * way with another sphere.
 */
#include "base/bound_shapes.h"

#include <algorithm>
#include <cmath>

// Starting inside out lets the first point set both corners without a special case.
bound_box::bound_box(const std::vector<coord3> &points, double max_radius)
    : min(1e100, 1e100, 1e100), max(-1e100, -1e100, -1e100)
{
  if (!points.empty())
    add_points(points, max_radius);
}

coord3 bound_box::get_centre() const { return (min + max) / 2; }

void bound_box::add_points(const std::vector<coord3> &points,
                           double max_radius)
{
  const double r2 = max_radius * max_radius;
  for (const coord3 &p : points) {
    // The negated comparison leaves out a NaN length as well as a point exactly at the limit.
    if (max_radius >= 0 && !(p.len2() < r2))
      continue;
    for (int k = 0; k < 3; k++) {
      min[k] = std::min(min[k], p[k]);
      max[k] = std::max(max[k], p[k]);
    }
  }
}

void bound_box::add_box(const bound_box &other)
{
  for (int k = 0; k < 3; k++) {
    min[k] = std::min(min[k], other.min[k]);
    max[k] = std::max(max[k], other.max[k]);
  }
}

bound_sphere::bound_sphere(const std::vector<coord3> &points,
                           double max_radius)
    : radius(-1), centre(), max_radius(max_radius), num_left_out(0)
{
  if (!points.empty())
    add_points(points, max_radius);
}

coord3 bound_sphere::get_centre() const { return centre; }

void bound_sphere::add_points(const std::vector<coord3> &points,
                              double max_radius)
{
  update_max_radius(max_radius);
  fit_points(points);
}

void bound_sphere::update_max_radius(double r)
{
  if (r > 0 && (max_radius < 0 || r < max_radius))
    max_radius = r;
}

// Tries the middle of the points' box and their mean as centres, then keeps the one whose farthest
// counted point is nearer. The mean wins ties, within 1e-12 of squared distance.
void bound_sphere::fit_points(const std::vector<coord3> &points)
{
  const double r2 = max_radius * max_radius;
  const coord3 c = bound_box(points, max_radius).get_centre();
  auto used = [this, r2](double d2) { return max_radius < 0 || d2 < r2; };

  coord3 sum(0, 0, 0);
  int count = 0;
  double m1 = 0;
  for (const coord3 &p : points) {
    const double d2 = (p - c).len2();
    if (used(d2)) {
      sum += p;
      count++;
      m1 = std::max(m1, d2);
    }
    else
      num_left_out++;
  }
  // No point to fit: the sphere stays as it was.
  if (count == 0)
    return;

  const coord3 mean = sum / count;
  double m2 = 0;
  for (const coord3 &p : points) {
    const double d2 = (p - mean).len2();
    if (used(d2))
      m2 = std::max(m2, d2);
  }

  if (m1 + 1e-12 <= m2)
    add_sphere(c, std::sqrt(m1));
  else
    add_sphere(mean, std::sqrt(m2));
}

void bound_sphere::add_sphere(coord3 c, double r)
{
  // An uncomputed sphere adds nothing.
  if (!c.is_set())
    return;
  if (!centre.is_set()) {
    centre = c;
    radius = r;
    return;
  }
  const coord3 v = c - centre;
  const double d = v.len();
  if (d < (radius + r) * 1e-12) {
    radius = std::max(radius, r);
    return;
  }
  // One sphere inside the other: the larger one already encloses both.
  if (d + r <= radius)
    return;
  if (d + radius <= r) {
    centre = c;
    radius = r;
    return;
  }
  // The new sphere spans the far ends of both. Centres at 0 and 10 on one axis with radii 2 and 3
  // reach from -2 to 13, giving centre 5.5 and radius 7.5.
  const coord3 u = (d <= 1e-20) ? coord3(0, 0, 1) : v / d;
  const coord3 far_other = c + r * u;
  const coord3 far_this = centre - radius * u;
  centre = (far_other + far_this) / 2;
  radius = (far_other - centre).len();
}

void bound_sphere::merge(const bound_sphere &other)
{
  // No limit on either side means none for the result; otherwise the larger limit stays, unlike in
  // update_max_radius().
  if (max_radius < 0 || other.max_radius < 0)
    max_radius = -1;
  else
    max_radius = std::max(max_radius, other.max_radius);
  num_left_out += other.num_left_out;
  add_sphere(other.centre, other.radius);
}
