#ifndef QUORLEN_TESTS_PLATONIC_FIXTURES_H
#define QUORLEN_TESTS_PLATONIC_FIXTURES_H

// The five Platonic solids built from their coordinates, centred on the
// origin, every face counter-clockwise seen from outside, with closed forms
// of their measures for an edge of length a.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/geom_if.h"

namespace platonic {

const double phi = (1 + std::sqrt(5.0)) / 2;

// Every cyclic permutation of (x, y, z) with every sign combination of
// its non-zero components.
inline void add_cyclic(std::vector<coord3> &pts, double x, double y, double z)
{
  const double c[3] = {x, y, z};
  for (int r = 0; r < 3; r++)
    for (int s = 0; s < 8; s++) {
      double p[3];
      bool skip = false;
      for (int k = 0; k < 3; k++) {
        const double v = c[(k + r) % 3];
        const bool neg = (s >> k) & 1;
        if (neg && v == 0)
          skip = true;
        p[k] = neg ? -v : v;
      }
      if (!skip)
        pts.push_back(coord3(p[0], p[1], p[2]));
    }
}

// Removes repeats from a point list (cyclic permutations of (1,1,1)).
inline std::vector<coord3> unique_points(const std::vector<coord3> &pts)
{
  std::vector<coord3> out;
  for (const auto &p : pts) {
    bool found = false;
    for (const auto &q : out)
      if ((p - q).len() < 1e-9)
        found = true;
    if (!found)
      out.push_back(p);
  }
  return out;
}

// A convex solid whose face planes have the outward directions dirs: each
// face is the set of vertices furthest along its direction, ordered
// counter-clockwise about it.
inline geom_v convex_solid(const std::vector<coord3> &verts,
                           const std::vector<coord3> &dirs)
{
  geom_v g;
  g.edit_vertices() = verts;
  for (const auto &d : dirs) {
    const coord3 n = d.unit();
    double top = -1e100;
    for (const auto &v : verts)
      top = std::max(top, dot(v, n));
    std::vector<int> face;
    for (int i = 0; i < (int)verts.size(); i++)
      if (dot(verts[i], n) > top - 1e-9)
        face.push_back(i);
    coord3 e1 = cross(n, std::fabs(n.x) < 0.9 ? coord3(1, 0, 0)
                                                : coord3(0, 1, 0))
                    .unit();
    coord3 e2 = cross(n, e1);
    auto ang = [&](int i) {
      return std::atan2(dot(verts[i], e2), dot(verts[i], e1));
    };
    std::sort(face.begin(), face.end(),
              [&](int a, int b) { return ang(a) < ang(b); });
    g.edit_faces().push_back(face);
  }
  return g;
}

struct solid {
  std::string name;
  geom_v geom;
  double edge;        // edge length
  int V, E, F;        // element counts
  int face_sides;     // sides per face
  int faces_at_vert;  // faces around a vertex
  double face_area;   // area of one face
  double volume;
  double dihedral;    // interior dihedral angle
  double circumradius, midradius, inradius;
  // Coordinates exact in binary, so equal measures compare equal and the
  // first element keeps each extreme.
  bool exact() const { return name != "dodecahedron" && name != "icosahedron"; }
};

inline std::vector<coord3> tetra_verts()
{
  return {coord3(1, 1, 1), coord3(1, -1, -1), coord3(-1, 1, -1),
          coord3(-1, -1, 1)};
}
inline std::vector<coord3> cube_verts()
{
  std::vector<coord3> v;
  for (int i = 0; i < 8; i++)
    v.push_back(coord3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
  return v;
}
inline std::vector<coord3> octa_verts()
{
  return {coord3(1, 0, 0),  coord3(-1, 0, 0), coord3(0, 1, 0),
          coord3(0, -1, 0), coord3(0, 0, 1),  coord3(0, 0, -1)};
}
inline std::vector<coord3> icosa_verts()
{
  std::vector<coord3> v;
  add_cyclic(v, 0, 1, phi);
  return v;
}
inline std::vector<coord3> dodeca_verts()
{
  std::vector<coord3> v;
  add_cyclic(v, 1, 1, 1);
  v = unique_points(v);
  add_cyclic(v, 0, 1 / phi, phi);
  return v;
}

// Outward face directions of the dodecahedron and icosahedron above.
inline std::vector<coord3> dodeca_face_dirs()
{
  std::vector<coord3> v;
  add_cyclic(v, 0, phi, 1);
  return v;
}
inline std::vector<coord3> icosa_face_dirs()
{
  std::vector<coord3> v;
  add_cyclic(v, 1, 1, 1);
  v = unique_points(v);
  add_cyclic(v, 0, phi, 1 / phi);
  return v;
}

inline std::vector<coord3> negated(std::vector<coord3> v)
{
  for (auto &p : v)
    p = -p;
  return v;
}

inline std::vector<solid> all_solids()
{
  const double s5 = std::sqrt(5.0), s3 = std::sqrt(3.0), s2 = std::sqrt(2.0),
               s6 = std::sqrt(6.0);
  std::vector<solid> out;
  {
    const double a = 2 * s2;
    out.push_back({"tetrahedron",
                   convex_solid(tetra_verts(), negated(tetra_verts())), a, 4,
                   6, 4, 3, 3, s3 / 4 * a * a, a * a * a / (6 * s2),
                   std::acos(1 / 3.0), a * s6 / 4, a * s2 / 4, a * s6 / 12});
  }
  {
    const double a = 2;
    out.push_back({"cube", convex_solid(cube_verts(), octa_verts()), a, 8, 12,
                   6, 4, 3, a * a, a * a * a, M_PI / 2, a * s3 / 2, a * s2 / 2,
                   a / 2});
  }
  {
    const double a = s2;
    out.push_back({"octahedron", convex_solid(octa_verts(), cube_verts()), a,
                   6, 12, 8, 3, 4, s3 / 4 * a * a, s2 / 3 * a * a * a,
                   std::acos(-1 / 3.0), a * s2 / 2, a / 2, a * s6 / 6});
  }
  {
    const double a = 2 / phi;
    out.push_back(
        {"dodecahedron", convex_solid(dodeca_verts(), dodeca_face_dirs()), a, 20,
         30, 12, 5, 3, std::sqrt(25 + 10 * s5) / 4 * a * a,
         (15 + 7 * s5) / 4 * a * a * a, std::acos(-1 / s5),
         a * s3 * (1 + s5) / 4, a * (3 + s5) / 4,
         a / 2 * std::sqrt(2.5 + 1.1 * s5)});
  }
  {
    const double a = 2;
    out.push_back({"icosahedron", convex_solid(icosa_verts(), icosa_face_dirs()),
                   a, 12, 30, 20, 3, 5, s3 / 4 * a * a,
                   5 * (3 + s5) / 12 * a * a * a, std::acos(-s5 / 3),
                   a / 4 * std::sqrt(10 + 2 * s5), a * (1 + s5) / 4,
                   a * s3 * (3 + s5) / 12});
  }
  return out;
}

// The solid of that name in all_solids(), or an empty geometry.
inline geom_v named(const std::string &name)
{
  for (auto &s : all_solids())
    if (s.name == name)
      return s.geom;
  return geom_v();
}

inline void reverse_faces(geom_if &g)
{
  for (auto &f : g.edit_faces())
    std::reverse(f.begin(), f.end());
}

} // namespace platonic

#endif
