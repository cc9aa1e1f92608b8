// Stars of vectors and their zonohedra, held to the counts and extents of
// the sums of segments.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/msg_buf.h"
#include "geometry/geom_if.h"
#include "models/std_poly.h"
#include "models/vector_star.h"
#include "tests/poly_measures.h"

namespace {

using namespace poly_measures;

// Smallest and largest coordinates over the vertices.
std::pair<coord3, coord3> bounds(const geom_if &g)
{
  coord3 lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
  for (const auto &v : g.view_vertices())
    for (int k = 0; k < 3; k++) {
      lo[k] = std::min(lo[k], v[k]);
      hi[k] = std::max(hi[k], v[k]);
    }
  return {lo, hi};
}

// A zonohedron with z zones in general position has z (z - 1) faces.
struct zono_case {
  const char *what;
  std::vector<coord3> star;
  int verts, faces;
  coord3 lo, hi;
};

TEST(vector_star, zonohedra_of_small_stars)
{
  const double e = 1e-13;
  const std::vector<zono_case> cases = {
      {"three axes", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 8, 6, {0, 0, 0},
       {1, 1, 1}},
      {"four body diagonals",
       {{1, 1, 1}, {1, 1, -1}, {1, -1, 1}, {-1, 1, 1}}, 14, 12, {-1, -1, -1},
       {3, 3, 3}},
      // An opposite and a multiple lengthen their zone, add no plane.
      {"axes with -x and 2y", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0},
        {0, 2, 0}}, 8, 6, {-1, 0, 0}, {1, 3, 1}},
      // Within the parallel tolerance: one zone.
      {"axes with x nearly twice", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1},
        {1, e, 0}}, 8, 6, {0, 0, 0}, {2, 1, 1}},
      // A zero vector lies in no plane and moves nothing.
      {"axes with a zero vector", {{1, 0, 0}, {0, 0, 0}, {0, 1, 0},
        {0, 0, 1}}, 8, 6, {0, 0, 0}, {1, 1, 1}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    geom_v g;
    g.append_vertex(coord3(9, 9, 9)); // replaced
    char msg[errmsg_size] = "";
    ASSERT_TRUE(make_vector_sum_hull(g, c.star, msg)) << msg;
    EXPECT_EQ((int)g.view_vertices().size(), c.verts);
    EXPECT_EQ((int)g.view_faces().size(), c.faces);
    EXPECT_EQ(face_sizes(g), (std::map<int, int>{{4, c.faces}}));
    EXPECT_TRUE(closed(g));
    const auto b = bounds(g);
    EXPECT_LT((b.first - c.lo).len(), 1e-9);
    EXPECT_LT((b.second - c.hi).len(), 1e-9);
  }
}

TEST(vector_star, triacontahedron_from_the_six_icosahedron_axes)
{
  geom_v ico;
  make_icosahedron(ico);
  std::vector<coord3> star;
  for (const auto &v : ico.view_vertices())
    if (canonical_direction(v).x == v.x && canonical_direction(v).y == v.y &&
        canonical_direction(v).z == v.z)
      star.push_back(v);
  ASSERT_EQ(star.size(), 6u);
  geom_v g;
  ASSERT_TRUE(make_zonohedron(g, star));
  EXPECT_EQ(g.view_vertices().size(), 32u);
  EXPECT_EQ(edge_count(g), 60);
  EXPECT_EQ(face_sizes(g), (std::map<int, int>{{4, 30}}));
  // Every edge is a translate of one star vector, of the icosahedron's
  // radius.
  const auto range = side_range(g);
  EXPECT_NEAR(range.first, ico.vertex_at(0).len(), 1e-9);
  EXPECT_NEAR(range.second, ico.vertex_at(0).len(), 1e-9);
}

TEST(vector_star, stars_without_a_plane_fail_through_the_hull)
{
  const std::vector<std::vector<coord3>> stars = {
      {}, {{1, 2, 3}}, {{1, 2, 3}, {-2, -4, -6}}, {{0, 0, 0}, {0, 0, 0}}};
  for (const auto &star : stars) {
    geom_v g;
    g.append_vertex(coord3(1, 1, 1));
    char msg[errmsg_size] = "";
    EXPECT_FALSE(make_vector_sum_hull(g, star, msg));
    EXPECT_STREQ(msg, "convex hull could not be created. no vertices");
    EXPECT_TRUE(g.view_vertices().empty());
    EXPECT_FALSE(make_vector_sum_hull(g, star, nullptr));
  }
}

TEST(vector_star, zonogon_and_segment_points)
{
  // Two directions in the plane z = 0: 8 candidates, the square's corners
  // among them.
  geom_v g;
  zonogon_points(g, {{1, 0, 0}, {0, 1, 0}}, {0, 0, 1});
  ASSERT_EQ(g.view_vertices().size(), 8u);
  const auto b = bounds(g);
  EXPECT_LT((b.first - coord3(0, 0, 0)).len(), 1e-12);
  EXPECT_LT((b.second - coord3(1, 1, 0)).len(), 1e-12);

  zone_segment_ends(g, {{1, 0, 0}, {-2, 0, 0}, {3, 0, 0}});
  ASSERT_EQ(g.view_vertices().size(), 2u);
  EXPECT_EQ((g.vertex_at(0) - coord3(4, 0, 0)).len(), 0.0);
  EXPECT_EQ((g.vertex_at(1) - coord3(-2, 0, 0)).len(), 0.0);
  zone_segment_ends(g, {});
  EXPECT_TRUE(g.view_vertices().empty());
}

TEST(vector_star, canonical_direction)
{
  const std::vector<std::pair<coord3, coord3>> cases = {
      {{0, 0, 1}, {0, 0, 1}},          {{1, -5, 0}, {1, -5, 0}},
      {{0, -1, 5}, {0, 1, -5}},        {{-1e-13, 0, -2}, {1e-13, 0, 2}},
      {{-3, 1, 1}, {3, -1, -1}},       {{1e-13, -1e-13, -1e-13}, {1e-13, -1e-13, -1e-13}},
      {{0, 0, 0}, {0, 0, 0}},
  };
  for (const auto &c : cases) {
    const coord3 d = canonical_direction(c.first);
    EXPECT_EQ(d.x, c.second.x);
    EXPECT_EQ(d.y, c.second.y);
    EXPECT_EQ(d.z, c.second.z);
  }
}

TEST(vector_star, stars_from_a_geometry)
{
  geom_v cube;
  make_cube(cube);
  cube.append_vertex(coord3(0, 0, 0)); // at the centre
  EXPECT_EQ(make_vector_star(cube, 'v', coord3(0, 0, 0)).size(), 8u);
  EXPECT_EQ(make_vector_star(cube, 'v', coord3(1, 1, 1)).size(), 8u);
  EXPECT_EQ(make_vector_star(cube, 'a', coord3(0, 0, 0)).size(), 9u * 8 / 2);
  EXPECT_TRUE(make_vector_star(cube, 'e', coord3(0, 0, 0)).empty());
  EXPECT_TRUE(make_vector_star(cube, 'x', coord3(0, 0, 0)).empty());

  const std::vector<coord3> sides = make_vector_star(cube, 'i', coord3());
  ASSERT_EQ(sides.size(), 12u);
  for (const auto &v : sides)
    EXPECT_DOUBLE_EQ(v.len(), 2.0);

  cube.append_edge_between(3, 0);
  const std::vector<coord3> edges = make_vector_star(cube, 'e', coord3());
  ASSERT_EQ(edges.size(), 1u);
  EXPECT_EQ((edges[0] - (cube.vertex_at(3) - cube.vertex_at(0))).len(), 0.0);

  // The star is refilled, not added to.
  std::vector<coord3> star(5, coord3(1, 1, 1));
  collect_star_vectors(cube, star, 'e', coord3());
  EXPECT_EQ(star.size(), 1u);
}

// A chain of keys each within the tolerance of the next in x but ordered by
// y the other way round: a std::map under the tolerant order loses some of
// them, since that order is not transitive.
TEST(vector_star, direction_keys_stay_found_when_near_each_other)
{
  direction_map dirs;
  const int n = 12;
  std::vector<coord3> keys;
  for (int i = 0; i < n; i++)
    keys.push_back(coord3(i * 0.6e-10, n - i, 0));
  for (int i = 0; i < n; i++)
    dirs[keys[i]].insert(i);
  for (int pass = 0; pass < 2; pass++)
    for (int i = n - 1; i >= 0; i--)
      EXPECT_EQ(dirs[keys[i]].count(i), 1u) << "key " << i;
  EXPECT_EQ(dirs.size(), n);

  // Near-equal keys share the earliest entry that matches, across cells.
  direction_map near;
  near[coord3(1, 0, 0)].insert(0);
  near[coord3(1 + 0.9e-10, -0.5e-10, 0.3e-10)].insert(1);
  near[coord3(1 - 0.4e-10, 0, 0)].insert(2);
  near[coord3(1 + 1.5e-10, 0, 0)].insert(3); // too far from the first
  near[coord3()].insert(4);
  near[coord3()].insert(5);
  ASSERT_EQ(near.size(), 3);
  EXPECT_EQ(near.members(0), (std::set<int>{0, 1, 2}));
  EXPECT_EQ(near.members(1), (std::set<int>{3}));
  EXPECT_EQ(near.members(2), (std::set<int>{4, 5}));
  // Unset first, then by x, components within the tolerance passing on.
  EXPECT_EQ(near.key_order(), (std::vector<int>{2, 0, 1}));
  direction_map order;
  order[coord3(1e-17, 5, 0)];
  order[coord3(-1e-17, 2, 0)];
  order[coord3(-1, 9, 9)];
  EXPECT_EQ(order.key_order(), (std::vector<int>{2, 1, 0}));
}

TEST(vector_star, prism_zonohedra)
{
  geom_v probe;
  ASSERT_TRUE(make_prism_zonohedron(probe, 4, false));
  // The square prism is a unit cube: its vertex vectors lie along four
  // body diagonals, both ways, so each zone is a segment of twice the
  // cube's radius and the result a rhombic dodecahedron of edge sqrt 3.
  EXPECT_EQ(probe.view_vertices().size(), 14u);
  EXPECT_EQ(face_sizes(probe), (std::map<int, int>{{4, 12}}));
  EXPECT_NEAR(side_range(probe).first, std::sqrt(3.0), 1e-9);
  EXPECT_NEAR(side_range(probe).second, std::sqrt(3.0), 1e-9);
  // The triangular antiprism is the octahedron of unit edge: three axes,
  // each its vertex and the opposite, a cube of edge sqrt 2.
  geom_v oct;
  ASSERT_TRUE(make_prism_zonohedron(oct, 3, false));
  EXPECT_EQ(oct.view_vertices().size(), 8u);
  EXPECT_EQ(face_sizes(oct), (std::map<int, int>{{4, 6}}));
  const auto range = side_range(oct);
  EXPECT_NEAR(range.first, std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(range.second, std::sqrt(2.0), 1e-9);

  // With the flag, or with no such prism, nothing is built.
  geom_v flagged;
  flagged.append_vertex(coord3(1, 1, 1));
  EXPECT_FALSE(make_prism_zonohedron(flagged, 4, true));
  EXPECT_TRUE(flagged.view_vertices().empty());
  flagged.append_vertex(coord3(1, 1, 1));
  EXPECT_FALSE(make_prism_zonohedron(flagged, 1, false));
  EXPECT_TRUE(flagged.view_vertices().empty());
}

} // namespace
