#ifndef QUORLEN_TESTS_SOLID_CHECKS_H
#define QUORLEN_TESTS_SOLID_CHECKS_H

// Checks of a built convex polyhedron against what it must be as a
// mathematical object: element counts, unit edges, a closed and
// consistently oriented surface, convexity and its symmetry group.
// Each returns an empty text when the solid passes, else what is wrong.

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/vec_utils.h"
#include "geometry/geom_if.h"
#include "symmetry/symmetry.h"

namespace solid_checks {

// Vertex count, count of distinct face sides, face count.
inline std::string counts(const geom_if &g, int v, int e, int f)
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
inline std::string unit_edges(const geom_if &g, double eps)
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
inline std::string closed_and_oriented(const geom_if &g)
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
inline std::string convex_outward(const geom_if &g, double eps)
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

inline std::string symmetry(const geom_if &g, const std::string &want)
{
  const std::string got = sym_group(g).get_symbol();
  return got == want ? "" : "symmetry " + got + ", want " + want;
}

// All of the above with unit edges to within edge_eps.
inline std::string all(const geom_if &g, int v, int e, int f,
                       const std::string &sym, double edge_eps = 1e-12)
{
  for (const std::string &r :
       {counts(g, v, e, f), closed_and_oriented(g), unit_edges(g, edge_eps),
        convex_outward(g, 1e-9), symmetry(g, sym)})
    if (!r.empty())
      return r;
  return "";
}

} // namespace solid_checks

#endif
