#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "geometry/vertex_figure.h"
#include "platonic_fixtures.h"

namespace {

int index_of(const std::vector<int> &v, int x)
{
  auto it = std::find(v.begin(), v.end(), x);
  return it == v.end() ? -1 : (int)(it - v.begin());
}

// Every face around vertex v: the vertex before v in the face is followed
// in v's figure by the vertex after it, so all figures run one way.
void expect_figures_follow_faces(const geom_if &g,
                                 const std::vector<std::vector<int>> &figs)
{
  for (const auto &f : g.view_faces()) {
    const int n = (int)f.size();
    for (int k = 0; k < n; k++) {
      const int v = f[k];
      const int prev = f[(k + n - 1) % n];
      const int next = f[(k + 1) % n];
      const auto &fig = figs[v];
      const int p = index_of(fig, prev);
      ASSERT_GE(p, 0) << "vertex " << v;
      EXPECT_EQ(fig[(p + 1) % fig.size()], next) << "vertex " << v;
    }
  }
}

// Fan measure of a convex regular vertex with q faces of dihedral angle
// theta: (q - 2) pi minus the solid angle q theta - (q - 2) pi.
double regular_fan_measure(int q, double theta)
{
  return 2 * (q - 2) * M_PI - q * theta;
}

TEST(VertexFigures, PlatonicSolids)
{
  for (auto &sol : platonic::all_solids()) {
    SCOPED_TRACE(sol.name);
    for (int rev = 0; rev < 2; rev++) {
      if (rev)
        platonic::reverse_faces(sol.geom);
      geom_summary s(&sol.geom);
      const auto &figs = s.get_vertex_figures();
      ASSERT_EQ((int)figs.size(), sol.V);
      for (int v = 0; v < sol.V; v++) {
        ASSERT_EQ((int)figs[v].size(), sol.faces_at_vert);
        // Every entry is a neighbour at one edge length.
        for (int w : figs[v])
          EXPECT_NEAR((sol.geom.vertex_at(v) - sol.geom.vertex_at(w)).len(),
                      sol.edge, 1e-12);
      }
      expect_figures_follow_faces(sol.geom, figs);

      s.find_vertex_excess();
      ASSERT_EQ((int)s.vertex_excess.size(), sol.V);
      const double fan = regular_fan_measure(sol.faces_at_vert, sol.dihedral);
      // Reversed faces run the figures the other way round: every corner
      // term becomes 2 pi minus itself, each fan triangle gives 4 pi minus
      // its former value.
      const double expect =
          rev ? 4 * M_PI * (sol.faces_at_vert - 2) - fan : fan;
      for (double e : s.vertex_excess)
        EXPECT_NEAR(e, expect, 1e-12);
      EXPECT_EQ(s.vertex_excess_counts.size(), 1u);
      if (!rev && sol.exact()) {
        EXPECT_EQ(s.vertex_excess_lims.min_idx[0], 0);
        EXPECT_EQ(s.vertex_excess_lims.near_idx[0], 0);
        EXPECT_NEAR(s.vertex_excess_lims.near, fan, 1e-12);
      }
    }
  }
}

TEST(VertexFigures, KnownFanMeasures)
{
  auto sols = platonic::all_solids();
  geom_summary tet(&sols[0].geom);
  tet.find_vertex_excess();
  EXPECT_NEAR(tet.vertex_excess[0], M_PI - std::acos(23.0 / 27), 1e-12);
  EXPECT_NEAR(tet.vertex_excess[0], 2.5903071, 1e-7);
  geom_summary oct(&sols[2].geom);
  oct.find_vertex_excess();
  EXPECT_NEAR(oct.vertex_excess[0], 2 * M_PI - 4 * std::asin(1.0 / 3),
              1e-12);
  geom_summary cube(&sols[1].geom);
  cube.find_vertex_excess();
  EXPECT_NEAR(cube.vertex_excess[0], M_PI / 2, 1e-12);
  platonic::reverse_faces(sols[1].geom);
  geom_summary rcube(&sols[1].geom);
  rcube.find_vertex_excess();
  for (double e : rcube.vertex_excess)
    EXPECT_NEAR(e, 7 * M_PI / 2, 1e-12);
}

TEST(VertexFigures, UnitCubeCorner)
{
  geom_v g;
  for (int i = 0; i < 8; i++)
    g.edit_vertices().push_back(coord3(i & 1, (i >> 1) & 1, (i >> 2) & 1));
  // Counter-clockwise seen from outside.
  g.edit_faces() = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                    {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  geom_summary s(&g);
  const auto &figs = s.get_vertex_figures();
  const auto &f0 = figs[0];
  ASSERT_EQ(f0.size(), 3u);
  const int p = index_of(f0, 1); // (1, 0, 0)
  ASSERT_GE(p, 0);
  EXPECT_EQ(f0[(p + 1) % 3], 2); // (0, 1, 0)
  EXPECT_EQ(f0[(p + 2) % 3], 4); // (0, 0, 1)
  expect_figures_follow_faces(g, figs);
}

TEST(VertexFigures, OctahedronFiguresAreCyclesOfNeighbours)
{
  geom_v g = platonic::all_solids()[2].geom;
  geom_summary s(&g);
  const auto &figs = s.get_vertex_figures();
  for (const auto &fig : figs) {
    ASSERT_EQ(fig.size(), 4u);
    for (int k = 0; k < 4; k++) // consecutive entries joined by an edge
      EXPECT_NEAR(
          (g.vertex_at(fig[k]) - g.vertex_at(fig[(k + 1) % 4])).len(),
          std::sqrt(2.0), 1e-12);
  }
}

TEST(VertexFigures, FallbackToNeighbourLists)
{
  // A square pyramid with a vertex used by nothing.
  geom_v g;
  g.edit_vertices() = {coord3(1, 1, 0),  coord3(-1, 1, 0), coord3(-1, -1, 0),
                       coord3(1, -1, 0), coord3(0, 0, 1),  coord3(5, 5, 5)};
  g.edit_faces() = {{0, 3, 2, 1}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}};
  geom_summary s(&g);
  const auto &figs = s.get_vertex_figures();
  ASSERT_EQ(figs.size(), 6u);
  EXPECT_EQ(figs[0], (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(figs[4], (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(figs[5].empty());
  s.find_free_vertices();
  EXPECT_TRUE(s.free_vertices_found);
  EXPECT_EQ(s.free_vertices, (std::vector<int>{5}));

  // A single triangle: every vertex lies on one face.
  geom_v t;
  t.edit_vertices() = {coord3(0, 0, 0), coord3(1, 0, 0), coord3(0, 1, 0)};
  t.edit_faces() = {{2, 1, 0}};
  geom_summary st(&t);
  const auto &tf = st.get_vertex_figures();
  EXPECT_EQ(tf[0], (std::vector<int>{1, 2}));
  EXPECT_EQ(tf[1], (std::vector<int>{0, 2}));
  EXPECT_EQ(tf[2], (std::vector<int>{0, 1}));
}

TEST(VertexFigures, OpenSurfaceDoesNotCrash)
{
  // A cube without its top: the faces listed around a vertex at the rim
  // may not contain it.
  geom_v g = platonic::all_solids()[1].geom;
  g.edit_faces().erase(g.edit_faces().begin() + 4);
  geom_summary s(&g);
  const auto &figs = s.get_vertex_figures();
  ASSERT_EQ(figs.size(), 8u);
  for (int v = 0; v < 8; v++) {
    EXPECT_FALSE(figs[v].empty());
    for (int w : figs[v])
      EXPECT_NEAR((g.vertex_at(v) - g.vertex_at(w)).len(), 2, 1e-12);
  }
}

TEST(VertexFigures, SecondRunDoesNotAppend)
{
  geom_v g = platonic::all_solids()[1].geom;
  geom_summary s(&g);
  s.find_vertex_figures();
  s.find_vertex_figures();
  for (const auto &fig : s.vertex_figures)
    EXPECT_EQ(fig.size(), 3u);
}

TEST(VertexNormals, MeanOfUnitFaceNormals)
{
  geom_v g = platonic::all_solids()[1].geom;
  g.edit_vertices().push_back(coord3(9, 9, 9)); // on no face
  geom_summary s(&g);
  s.find_vertex_normals();
  ASSERT_EQ(s.vertex_normals.size(), 9u);
  for (int v = 0; v < 8; v++) {
    const coord3 n = s.vertex_normals[v];
    EXPECT_NEAR(n.len(), 1 / std::sqrt(3.0), 1e-12);
    EXPECT_GT(dot(n, g.vertex_at(v)), 0); // outward
  }
  EXPECT_FALSE(s.vertex_normals[8].is_set());

  // A vertex listed twice in a face adds its normal twice.
  geom_v t;
  t.edit_vertices() = {coord3(0, 0, 0), coord3(1, 0, 0), coord3(0, 1, 0),
                       coord3(0, 0, 1)};
  t.edit_faces() = {{0, 1, 2, 0}, {0, 3, 1}};
  geom_summary st(&t);
  st.find_vertex_normals();
  // (2 * (0, 0, 1) + (0, 1, 0)) / 3 at vertex 0.
  EXPECT_NEAR(st.vertex_normals[0].x, 0, 1e-12);
  EXPECT_NEAR(st.vertex_normals[0].y, 1.0 / 3, 1e-12);
  EXPECT_NEAR(st.vertex_normals[0].z, 2.0 / 3, 1e-12);
}

} // namespace
