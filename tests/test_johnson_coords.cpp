// The Johnson solids built from coordinates, held to the solids they must
// be: counts, face kinds, unit edges, closure, convexity and symmetry.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <algorithm>
#include <string>

#include "geometry/geom_if.h"
#include "solids/johnson_coords.h"
#include "tests/solid_checks.h"

namespace {

// Face sizes as "count x sides" terms in ascending order of sides.
std::string face_kinds(const geom_if &g)
{
  std::map<int, int> kinds;
  for (const auto &f : g.view_faces())
    kinds[f.size()]++;
  std::string out;
  for (const auto &k : kinds)
    out += (out.empty() ? "" : " ") + std::to_string(k.second) + "x" +
           std::to_string(k.first);
  return out;
}

struct coord_solid {
  const char *label;
  void (*make)(geom_if &);
  int v, e, f;
  const char *kinds;
  const char *sym;
};

const coord_solid solids[] = {
    {"J86", make_sphenocorona, 10, 22, 14, "12x3 2x4", "C2v"},
    {"J88", make_sphenomegacorona, 12, 28, 18, "16x3 2x4", "C2v"},
    {"J89", make_hebesphenomegacorona, 14, 33, 21, "18x3 3x4", "C2v"},
    {"J90", make_disphenocingulum, 16, 38, 24, "20x3 4x4", "D2v"},
    {"J91", make_bilunabirotunda, 14, 26, 14, "8x3 2x4 4x5", "D2h"},
    {"J92", make_tri_hebesphenorotunda, 18, 36, 20, "13x3 3x4 3x5 1x6",
     "C3v"},
};

TEST(JohnsonCoords, EachIsItsSolidAtUnitEdge)
{
  for (const auto &s : solids) {
    SCOPED_TRACE(s.label);
    geom_v g;
    s.make(g);
    EXPECT_EQ(solid_checks::all(g, s.v, s.e, s.f, s.sym, 1e-14), "");
    EXPECT_EQ(face_kinds(g), s.kinds);
    // Finished with the faces sorted.
    EXPECT_TRUE(std::is_sorted(g.view_faces().begin(), g.view_faces().end()));
  }
}

TEST(JohnsonCoords, PlacedInTheirStandardPositions)
{
  const double phi = (1 + std::sqrt(5.0)) / 2;
  geom_v j91;
  make_bilunabirotunda(j91);
  // The second seven vertices are the negations of the first.
  EXPECT_NEAR((j91.vertex_at(13) - coord3(0, 0, -phi / 2)).len(), 0, 1e-15);

  geom_v j92;
  make_tri_hebesphenorotunda(j92);
  int top = 0;
  for (const auto &v : j92.view_vertices())
    top += std::fabs(v.y - 0.5773502691896258) < 1e-15;
  EXPECT_EQ(top, 3);

  geom_v j90;
  make_disphenocingulum(j90);
  const std::pair<int, coord3> placed[] = {
      {0, {-0.5, 0, 0}},
      {3, {0.5, 0, 0}},
      {13, {0, 2.20887588415987, 0.5}},
      {15, {0, 2.20887588415987, -0.5}}};
  for (const auto &p : placed)
    EXPECT_LT((j90.vertex_at(p.first) - p.second).len(), 1e-12)
        << "vertex " << p.first;
  const coord3 v10 = j90.vertex_at(10);
  EXPECT_NEAR(v10.x, 1.12648314707898, 1e-12);
  EXPECT_NEAR(v10.y, 0.779434966129964, 1e-12);
  EXPECT_NEAR(v10.z, 0, 1e-12);
}

TEST(JohnsonCoords, ScaleToUnitEdgeKeepsTheOrigin)
{
  geom_v cube;
  for (int i = 0; i < 8; i++)
    cube.append_vertex(
        coord3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
  cube.append_faces({{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                     {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}});
  scale_to_unit_edge(cube);
  EXPECT_EQ(solid_checks::unit_edges(cube, 1e-15), "");
  EXPECT_NEAR(centroid(cube.view_vertices()).len(), 0, 1e-15);
  EXPECT_EQ(cube.vertex_at(7).x, 0.5);

  // A model that failed to build has no side to measure: nothing happens.
  geom_v empty;
  empty.append_vertex(coord3(2, 0, 0));
  scale_to_unit_edge(empty);
  EXPECT_EQ(empty.vertex_at(0).x, 2);
}

} // namespace
