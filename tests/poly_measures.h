#ifndef QUORLEN_TESTS_POLY_MEASURES_H
#define QUORLEN_TESTS_POLY_MEASURES_H

// Measures of a polyhedron, convex or not, taken from its vertices and
// faces alone, for holding built models to the mathematics of the solids
// they stand for: element counts, side lengths, planarity and closure.

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "geometry/geom_if.h"

namespace poly_measures {

// Number of faces of each size.
inline std::map<int, int> face_sizes(const geom_if &g)
{
  std::map<int, int> out;
  for (const auto &f : g.view_faces())
    out[(int)f.size()]++;
  return out;
}

// Each directed face side with the number of times it is run.
inline std::map<std::pair<int, int>, int> directed_sides(const geom_if &g)
{
  std::map<std::pair<int, int>, int> out;
  for (const auto &f : g.view_faces())
    for (size_t i = 0; i < f.size(); i++)
      out[{f[i], f[(i + 1) % f.size()]}]++;
  return out;
}

// Every side run once each way, so in exactly two faces: closed and
// consistently oriented. A side from a vertex to itself is no edge.
inline bool closed_and_oriented(const geom_if &g)
{
  const auto sides = directed_sides(g);
  for (const auto &kv : sides)
    if (kv.first.first == kv.first.second || kv.second != 1 ||
        !sides.count({kv.first.second, kv.first.first}))
      return false;
  return true;
}

// Each face side as a sorted pair with the number of faces it is in.
inline std::map<std::pair<int, int>, int> undirected_sides(const geom_if &g)
{
  std::map<std::pair<int, int>, int> out;
  for (const auto &kv : directed_sides(g))
    out[{std::min(kv.first.first, kv.first.second),
         std::max(kv.first.first, kv.first.second)}] += kv.second;
  return out;
}

// Every side in exactly two faces, whatever their senses.
inline bool closed(const geom_if &g)
{
  for (const auto &kv : undirected_sides(g))
    if (kv.second != 2)
      return false;
  return true;
}

inline int edge_count(const geom_if &g)
{
  return (int)undirected_sides(g).size();
}

// Smallest and largest face side length.
inline std::pair<double, double> side_range(const geom_if &g)
{
  double lo = 1e300, hi = -1;
  for (const auto &kv : directed_sides(g)) {
    const double l =
        (g.vertex_at(kv.first.first) - g.vertex_at(kv.first.second)).len();
    lo = std::min(lo, l);
    hi = std::max(hi, l);
  }
  return {lo, hi};
}

// Volume enclosed by faces [first, first + count) (all from first when
// count < 0), by the divergence theorem over fans: positive for faces that
// run counter-clockwise seen from outside.
inline double signed_volume(const geom_if &g, int first = 0, int count = -1)
{
  const int end = count < 0 ? static_cast<int>(g.view_faces().size())
                            : first + count;
  double vol = 0;
  for (int fi = first; fi < end; fi++) {
    const std::vector<int> &f = g.face_at(fi);
    for (size_t i = 1; i + 1 < f.size(); i++)
      vol += dot(g.vertex_at(f[0]),
                 cross(g.vertex_at(f[i]), g.vertex_at(f[i + 1])));
  }
  return vol / 6;
}

// Area vector of a face (Newell), independent of the code under test.
inline coord3 area_vector(const geom_if &g, const std::vector<int> &f)
{
  coord3 n(0, 0, 0);
  for (size_t i = 0; i < f.size(); i++)
    n += cross(g.vertex_at(f[i]), g.vertex_at(f[(i + 1) % f.size()]));
  return n * 0.5;
}

// +1 when every face looks away from the origin, -1 when every face looks
// towards it, 0 otherwise.
inline int facing(const geom_if &g)
{
  int out = 0, in = 0;
  for (const auto &f : g.view_faces()) {
    coord3 c(0, 0, 0);
    for (int v : f)
      c += g.vertex_at(v);
    (dot(area_vector(g, f), c) > 0 ? out : in)++;
  }
  return in == 0 ? 1 : (out == 0 ? -1 : 0);
}

// Largest distance of a face vertex from the face's mean plane.
inline double max_nonplanarity(const geom_if &g)
{
  double worst = 0;
  for (const auto &f : g.view_faces()) {
    const coord3 n = area_vector(g, f).unit();
    coord3 c(0, 0, 0);
    for (int v : f)
      c += g.vertex_at(v);
    c /= (double)f.size();
    for (int v : f)
      worst = std::max(worst, std::fabs(dot(g.vertex_at(v) - c, n)));
  }
  return worst;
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

// nonplanarity of the worst face.
inline double worst_nonplanarity(const geom_if &g)
{
  double worst = 0;
  for (const auto &f : g.view_faces())
    worst = std::max(worst, nonplanarity(g, f));
  return worst;
}

// The same faces, and vertices that agree in order to within eps.
inline bool same_geometry(const geom_if &a, const geom_if &b,
                          double eps = 1e-12)
{
  if (a.view_vertices().size() != b.view_vertices().size() ||
      a.view_faces() != b.view_faces())
    return false;
  for (size_t i = 0; i < a.view_vertices().size(); i++)
    if ((a.vertex_at((int)i) - b.vertex_at((int)i)).len() > eps)
      return false;
  return true;
}

inline double axis_distance(const coord3 &p) { return std::hypot(p.x, p.y); }

} // namespace poly_measures

#endif
