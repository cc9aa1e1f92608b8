// Vertex truncation held to the counts and lengths of the solids it makes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "geometry/col_geom.h"
#include "geometry/geom_if.h"
#include "geometry/geom_summary.h"
#include "models/std_poly.h"
#include "models/truncate.h"
#include "tests/poly_measures.h"

namespace {

using namespace poly_measures;

// Apex 0 at (0, 0, 1), base corners 1-4 at (+-1, +-1, 0); edges of length
// sqrt 3 up the sides, 2 around the base.
geom_v square_pyramid()
{
  geom_v g;
  g.append_vertices({{0, 0, 1}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}});
  g.append_faces({{1, 4, 3, 2}, {0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}});
  return g;
}

// The lengths of a face's sides in face order.
std::vector<double> sides_of(const geom_if &g, const std::vector<int> &f)
{
  std::vector<double> out;
  for (size_t i = 0; i < f.size(); i++)
    out.push_back((g.vertex_at(f[i]) - g.vertex_at(f[(i + 1) % f.size()])).len());
  return out;
}

struct cut_case {
  const char *what;
  void (*base)(geom_if &);
  double ratio;
  int verts;
  int old_sides, new_sides; // faces that were there, faces made
  double short_side, long_side;
};

TEST(truncate, cutting_every_vertex_of_a_platonic_solid)
{
  const double r2 = std::sqrt(2.0);
  const std::vector<cut_case> cases = {
      // Cube edge 2 cut at a third: octagon sides 2/3 and 2 sqrt2 / 3.
      {"cube third", make_cube, 1 / 3.0, 24, 8, 3, 2 / 3.0, 2 * r2 / 3},
      {"cube half", make_cube, 0.5, 12, 4, 3, r2, r2},
      // Tetrahedron edge 2 sqrt2: hexagon sides 2 sqrt2 / 3 both ways.
      {"tetrahedron third", make_tetrahedron, 1 / 3.0, 12, 6, 3, 2 * r2 / 3,
       2 * r2 / 3},
      {"octahedron half", make_octahedron, 0.5, 12, 3, 4, r2 / 2, r2 / 2},
      // Just off a half: both cuts of every edge stay, nearly coincident.
      {"cube near half", make_cube, 0.5000001, 24, 8, 3, 4e-7,
       2 * r2 * 0.5000001},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    geom_v g;
    c.base(g);
    const int old_faces = (int)g.view_faces().size();
    const int old_verts = (int)g.view_vertices().size();
    truncate_verts(g, c.ratio, 0);
    EXPECT_EQ((int)g.view_vertices().size(), c.verts);
    // The old faces first, at their indices, then one per cut vertex.
    ASSERT_EQ((int)g.view_faces().size(), old_faces + old_verts);
    for (int i = 0; i < (int)g.view_faces().size(); i++)
      EXPECT_EQ((int)g.face_at(i).size(),
                i < old_faces ? c.old_sides : c.new_sides)
          << "face " << i;
    EXPECT_TRUE(closed(g));
    EXPECT_EQ((int)g.view_vertices().size() - edge_count(g) +
                  (int)g.view_faces().size(),
              2);
    const auto range = side_range(g);
    EXPECT_NEAR(range.first, c.short_side, 1e-9);
    EXPECT_NEAR(range.second, c.long_side, 1e-9);
  }
}

TEST(truncate, old_faces_take_the_cuts_in_place_of_the_corner)
{
  geom_v g;
  make_cube(g);
  truncate_verts(g, 1 / 3.0, 0);
  // Octagon sides alternate short and long, and each octagon lies in the
  // plane of the cube face it replaces.
  for (int i = 0; i < 6; i++) {
    const auto s = sides_of(g, g.face_at(i));
    for (size_t k = 0; k + 1 < s.size(); k++)
      EXPECT_GT(std::fabs(s[k] - s[k + 1]), 0.2);
  }
  geom_v cube;
  make_cube(cube);
  for (int i = 0; i < 6; i++) {
    const coord3 n = area_vector(cube, cube.face_at(i)).unit();
    for (int v : g.face_at(i))
      EXPECT_NEAR(dot(g.vertex_at(v), n), 1.0, 1e-12);
  }
  // The triangle of cut vertex 0 (1, 1, 1) comes first among the new faces.
  for (int v : g.face_at(6))
    EXPECT_NEAR((g.vertex_at(v) - coord3(1, 1, 1)).len(), 2 / 3.0, 1e-12);
}

TEST(truncate, rectified_cuts_keep_the_order_made)
{
  // Cube vertex 0 (1, 1, 1) is cut first: the midpoints of its three edges
  // lead, and of vertex 1's (1, 1, -1) three only the two not shared with
  // vertex 0 follow; the shared one keeps the copy made first.
  geom_v g;
  make_cube(g);
  truncate_verts(g, 0.5, 0);
  ASSERT_EQ(g.view_vertices().size(), 12u);
  for (int v = 0; v < 3; v++)
    EXPECT_NEAR((g.vertex_at(v) - coord3(1, 1, 1)).len(), 1, 1e-12) << v;
  for (int v = 3; v < 5; v++)
    EXPECT_NEAR((g.vertex_at(v) - coord3(1, 1, -1)).len(), 1, 1e-12) << v;
  int on_01 = 0;
  for (int v = 0; v < 12; v++)
    on_01 += (g.vertex_at(v) - coord3(1, 1, 0)).len() < 1e-12;
  EXPECT_EQ(on_01, 1);
  EXPECT_LT((g.vertex_at(0) - coord3(1, 1, 0)).len() *
                (g.vertex_at(1) - coord3(1, 1, 0)).len() *
                (g.vertex_at(2) - coord3(1, 1, 0)).len(),
            1e-12);
}

TEST(truncate, cutting_vertices_of_one_order)
{
  {
    SCOPED_TRACE("order 4: the apex only");
    geom_v g = square_pyramid();
    truncate_verts(g, 0.25, 4);
    EXPECT_EQ(g.view_vertices().size(), 8u);
    EXPECT_EQ(face_sizes(g), (std::map<int, int>{{4, 6}}));
    // Base corners keep their order, now 0 to 3; the cuts follow.
    EXPECT_EQ((g.vertex_at(0) - coord3(1, 1, 0)).len(), 0.0);
    for (int v = 4; v < 8; v++)
      EXPECT_NEAR(g.vertex_at(v).z, 0.75, 1e-12);
    EXPECT_TRUE(closed(g));
  }
  {
    SCOPED_TRACE("order 3: the base corners only");
    geom_v g = square_pyramid();
    truncate_verts(g, 0.25, 3);
    EXPECT_EQ(g.view_vertices().size(), 13u);
    EXPECT_EQ(face_sizes(g), (std::map<int, int>{{3, 4}, {5, 4}, {8, 1}}));
    EXPECT_EQ(g.face_at(0).size(), 8u);
    EXPECT_EQ((g.vertex_at(0) - coord3(0, 0, 1)).len(), 0.0);
  }
  {
    SCOPED_TRACE("order 3 at a half: only base edges merge their cuts");
    geom_v g = square_pyramid();
    truncate_verts(g, 0.5, 3);
    // Apex, four side midpoints (one cut end each), four base midpoints.
    EXPECT_EQ(g.view_vertices().size(), 9u);
    EXPECT_EQ(face_sizes(g), (std::map<int, int>{{3, 4}, {4, 5}}));
    int base_mids = 0;
    for (const auto &v : g.view_vertices())
      base_mids += std::fabs(v.z) < 1e-12;
    EXPECT_EQ(base_mids, 4);
  }
  {
    SCOPED_TRACE("an order no vertex has: faces only turned by one");
    geom_v g = square_pyramid();
    const geom_v before = g;
    truncate_verts(g, 0.25, 7);
    ASSERT_EQ(g.view_vertices().size(), before.view_vertices().size());
    for (int v = 0; v < 5; v++)
      EXPECT_EQ((g.vertex_at(v) - before.vertex_at(v)).len(), 0.0);
    for (int i = 0; i < 5; i++) {
      std::vector<int> f = before.face_at(i);
      std::rotate(f.begin(), f.begin() + 1, f.end());
      EXPECT_EQ(g.face_at(i), f);
    }
  }
}

TEST(truncate, vertex_lists_and_records)
{
  // Listed vertices out of range are left out; the list comes back sorted.
  geom_v g = square_pyramid();
  geom_summary info(&g);
  std::vector<int> list = {4, 99, -1, 0};
  truncate_vertex_list(g, list, 0.25, &info);
  EXPECT_EQ(list, (std::vector<int>{0, 4}));
  // Apex (4 cuts) and corner 4 (3 cuts) go, 3 corners stay.
  EXPECT_EQ(g.view_vertices().size(), 10u);
  EXPECT_EQ(g.view_faces().size(), 7u);
  EXPECT_TRUE(closed(g));
  EXPECT_EQ(edge_count(g), 8 + 4 + 3);
}

TEST(truncate, existing_face_colours_stay_new_faces_get_none)
{
  col_geom_v g;
  make_cube(g);
  for (int i = 0; i < 6; i++)
    g.set_face_colour(i, colour_value(i));
  truncate_verts(g, 0.5, 0);
  ASSERT_EQ(g.view_faces().size(), 14u);
  for (int i = 0; i < 6; i++)
    EXPECT_EQ(g.get_face_colour(i), colour_value(i));
  for (int i = 6; i < 14; i++)
    EXPECT_FALSE(g.get_face_colour(i).is_set());
  EXPECT_TRUE(g.vertex_colours().empty());
}

TEST(truncate, edge_join)
{
  geom_v cube, out;
  make_cube(cube);
  make_edge_join(cube, out, true);
  ASSERT_EQ(out.view_vertices().size(), 14u);
  ASSERT_EQ(out.view_faces().size(), 12u);
  EXPECT_EQ((out.vertex_at(8) - coord3(0, 0, 1)).len(), 0.0); // face [0,4,6,2]
  for (const auto &f : out.view_faces()) {
    ASSERT_EQ(f.size(), 4u);
    // Edge ends at 0 and 2, a cube edge of length 2; centres at 1 and 3.
    EXPECT_NEAR((out.vertex_at(f[0]) - out.vertex_at(f[2])).len(), 2, 1e-12);
    EXPECT_LT(f[0], f[2]);
    EXPECT_GE(f[1], 8);
    EXPECT_GE(f[3], 8);
    EXPECT_NE(f[1], f[3]);
  }
  // The quadrilaterals close up: every side of theirs is in two of them.
  std::map<std::vector<int>, int> sides;
  for (const auto &f : out.view_faces())
    for (int i = 0; i < 4; i++)
      sides[make_sorted_edge(f[i], f[(i + 1) % 4])]++;
  for (const auto &kv : sides)
    EXPECT_EQ(kv.second, 2);

  geom_v origins;
  make_edge_join(cube, origins, false);
  for (int i = 8; i < 14; i++)
    EXPECT_EQ(origins.vertex_at(i).len(), 0.0);

  // An open surface: its single-face sides give no quadrilateral.
  geom_v square, join;
  square.append_vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  square.append_faces({{0, 1, 2}, {0, 2, 3}});
  make_edge_join(square, join, true);
  EXPECT_EQ(join.view_faces(), (std::vector<std::vector<int>>{{0, 4, 2, 5}}));
}

} // namespace
