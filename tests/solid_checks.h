#ifndef QUORLEN_TESTS_SOLID_CHECKS_H
#define QUORLEN_TESTS_SOLID_CHECKS_H

// Measures of built solids that tests hold to mathematics: element counts,
// side lengths, planarity, closure, convexity and symmetry.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/vec_utils.h"
#include "geometry/geom_if.h"
#include "geometry/orient.h"
#include "symmetry/symmetry.h"

namespace solid_checks {

inline int edge_count(const geom_if &g)
{
  std::set<std::vector<int>> edges;
  for (const auto &f : g.view_faces())
    for (size_t j = 0; j < f.size(); j++)
      edges.insert(make_sorted_edge(f[j], f[(j + 1) % f.size()]));
  return edges.size();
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

inline double axis_distance(const coord3 &p) { return std::hypot(p.x, p.y); }

// Texts for the Johnson solids' checks: each returns an empty text when
// the solid passes, else what is wrong.

// Vertex count, count of distinct face sides, face count.
inline std::string counts_fault(const geom_if &g, int v, int e, int f)
{
  std::vector<std::vector<int>> sides;
  collect_face_edges(g, sides);
  const int gv = g.view_vertices().size(), ge = sides.size(),
            gf = g.view_faces().size();
  if (gv == v && ge == e && gf == f)
    return "";
  std::ostringstream os;
  os << "V/E/F " << gv << "/" << ge << "/" << gf << ", want " << v << "/" << e
     << "/" << f;
  return os.str();
}

// Every face side has length 1 within eps.
inline std::string unit_edge_fault(const geom_if &g, double eps)
{
  std::vector<std::vector<int>> sides;
  collect_face_edges(g, sides);
  for (const auto &s : sides) {
    const double len = (g.vertex_at(s[0]) - g.vertex_at(s[1])).len();
    if (std::fabs(len - 1) > eps) {
      std::ostringstream os;
      os.precision(17);
      os << "edge " << s[0] << "-" << s[1] << " has length " << len;
      return os.str();
    }
  }
  return "";
}

// Every directed face side is run once, and its reverse once: each edge
// lies in exactly two faces that run it in opposite directions, and no
// vertex is left out of the faces.
inline std::string closure_fault(const geom_if &g)
{
  std::map<std::pair<int, int>, int> runs;
  std::vector<int> used(g.view_vertices().size(), 0);
  for (const auto &f : g.view_faces())
    for (size_t i = 0; i < f.size(); i++) {
      runs[{f[i], f[(i + 1) % f.size()]}]++;
      used[f[i]] = 1;
    }
  for (const auto &r : runs)
    if (r.second != 1 || !runs.count({r.first.second, r.first.first})) {
      std::ostringstream os;
      os << "side " << r.first.first << "->" << r.first.second << " run "
         << r.second << " times, reverse "
         << (runs.count({r.first.second, r.first.first}) ? "present"
                                                         : "missing");
      return os.str();
    }
  for (size_t v = 0; v < used.size(); v++)
    if (!used[v])
      return "vertex " + std::to_string(v) + " is in no face";
  return "";
}

// Every face is planar and every vertex lies strictly inside the plane of
// each face it is not on, all on the side opposite to the face normal
// (outward faces), so the solid is strictly convex and no two faces share
// a plane.
inline std::string convexity_fault(const geom_if &g, double eps)
{
  const auto &verts = g.view_vertices();
  for (size_t fi = 0; fi < g.view_faces().size(); fi++) {
    const auto &f = g.face_at(fi);
    const coord3 n = face_normal(verts, f, false).unit();
    const coord3 c = centroid(verts, f);
    std::vector<int> on(verts.size(), 0);
    for (int v : f) {
      on[v] = 1;
      if (std::fabs(dot(verts[v] - c, n)) > eps)
        return "face " + std::to_string(fi) + " is not planar";
    }
    for (size_t v = 0; v < verts.size(); v++)
      if (!on[v] && dot(verts[v] - c, n) > -eps)
        return "vertex " + std::to_string(v) + " is not inside face " +
               std::to_string(fi);
  }
  return "";
}

inline std::string symmetry_fault(const geom_if &g, const std::string &want)
{
  const std::string got = sym_group(g).get_symbol();
  return got == want ? "" : "symmetry " + got + ", want " + want;
}

// All of the above with unit edges to within edge_eps.
inline std::string solid_fault(const geom_if &g, int v, int e, int f,
                       const std::string &sym, double edge_eps = 1e-12)
{
  for (const std::string &r :
       {counts_fault(g, v, e, f), closure_fault(g), unit_edge_fault(g, edge_eps),
        convexity_fault(g, 1e-9), symmetry_fault(g, sym)})
    if (!r.empty())
      return r;
  return "";
}

} // namespace solid_checks

#endif
