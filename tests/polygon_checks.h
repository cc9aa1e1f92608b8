#ifndef QUORLEN_TESTS_POLYGON_CHECKS_H
#define QUORLEN_TESTS_POLYGON_CHECKS_H

// Measures of built solids, convex or not, that the polygon-based solid
// tests hold to mathematics: element counts, side lengths, planarity and
// closure.

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "geometry/geom_if.h"
#include "geometry/orient.h"

namespace polygon_checks {

inline int edge_count(const geom_if &g)
{
  std::vector<std::vector<int>> sides;
  collect_face_edges(g, sides);
  return sides.size();
}

// The longest distance of any face side from length len (NaN sides count as
// infinitely far).
inline double side_error(const geom_if &g, double len = 1.0)
{
  double worst = 0;
  for (const auto &f : g.view_faces())
    for (size_t j = 0; j < f.size(); j++) {
      const double l =
          (g.vertex_at(f[j]) - g.vertex_at(f[(j + 1) % f.size()])).len();
      worst = std::isnan(l) ? INFINITY : std::max(worst, std::fabs(l - len));
    }
  return worst;
}

// Number of faces with each vertex count.
inline std::map<int, int> face_sizes(const geom_if &g)
{
  std::map<int, int> sizes;
  for (const auto &f : g.view_faces())
    sizes[f.size()]++;
  return sizes;
}

// Largest distance of a face's vertices from the plane of its first three.
inline double nonplanarity(const geom_if &g, const std::vector<int> &f)
{
  const coord3 p0 = g.vertex_at(f[0]);
  const coord3 n =
      cross(g.vertex_at(f[1]) - p0, g.vertex_at(f[2]) - p0).unit();
  double worst = 0;
  for (int v : f)
    worst = std::max(worst, std::fabs(dot(g.vertex_at(v) - p0, n)));
  return worst;
}

// Every face side is run once each way by exactly two faces.
inline bool closed_and_oriented(const geom_if &g)
{
  std::map<std::vector<int>, std::vector<int>> by_dir, by_count;
  make_edge_face_map(g, by_dir, true);
  make_edge_face_map(g, by_count, false);
  for (const auto &kv : by_dir)
    if (kv.second[0] < 0 || kv.second[1] < 0)
      return false;
  for (const auto &kv : by_count)
    if (kv.second.size() != 2)
      return false;
  return true;
}

inline double worst_nonplanarity(const geom_if &g)
{
  double worst = 0;
  for (const auto &f : g.view_faces())
    worst = std::max(worst, nonplanarity(g, f));
  return worst;
}

inline double axis_distance(const coord3 &p) { return std::hypot(p.x, p.y); }

} // namespace polygon_checks

#endif
