// Prisms, antiprisms and snub antiprisms of every subtype, held to counts,
// edge lengths, planar kites and radii.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "geometry/geom_if.h"
#include "solids/polygon.h"
#include "tests/poly_measures.h"

using std::map;
using std::vector;
using namespace poly_measures;

namespace {

double unit_radius(int n, int d) { return 0.5 / sin(M_PI * d / n); }

template <class S> S unit_solid(int n, int d, int subtype)
{
  S solid(n, d);
  solid.set_radius(unit_radius(n, d));
  solid.set_subtype(subtype);
  return solid;
}

geom_v part_of(polygon &solid)
{
  geom_v g;
  EXPECT_TRUE(solid.build_part(g, nullptr));
  return g;
}

} // namespace

TEST(antiprism, unit_edges_and_twist)
{
  for (int n : {3, 5, 8}) {
    SCOPED_TRACE(n);
    antiprism ant = unit_solid<antiprism>(n, 1, 0);
    ASSERT_TRUE(ant.set_edge(1.0));
    const geom_v g = part_of(ant);
    EXPECT_EQ((int)g.view_vertices().size(), 2 * n);
    ASSERT_EQ((int)g.view_faces().size(), 2 * n + 2);
    EXPECT_EQ((int)g.face_at(0).size(), n); // the two polygons come first
    EXPECT_EQ((int)g.face_at(1).size(), n);
    map<int, int> sizes{{3, 2 * n}};
    sizes[n] += 2;
    EXPECT_EQ(face_sizes(g), sizes);
    EXPECT_LT(side_error(g), 1e-12);

    // A twist turns ring B against ring A by the twist angle.
    ant.set_twist_angle(0.3);
    const geom_v t = part_of(ant);
    EXPECT_EQ(t.view_faces(), g.view_faces());
    for (int k = 0; k < n; k++) {
      auto angle = [](const coord3 &p) { return atan2(p.y, p.x); };
      const double before =
          angle(g.vertex_at(n + k)) - angle(g.vertex_at(k));
      const double after = angle(t.vertex_at(n + k)) - angle(t.vertex_at(k));
      EXPECT_NEAR(remainder(after - before - 0.3, 2 * M_PI), 0, 1e-12);
    }
  }
}

TEST(antiprism, kite_and_apex_subtypes)
{
  struct row {
    int subtype;
    double twist; // NaN: unset
    int v;
    map<int, int> sizes;
  };
  const row rows[] = {
      {1, NAN, 12, {{4, 10}}},
      {1, 0.2, 12, {{4, 10}}},
      {2, NAN, 11, {{3, 5}, {4, 5}, {5, 1}}},
      {2, -0.4, 11, {{3, 5}, {4, 5}, {5, 1}}},
      {3, NAN, 12, {{3, 20}}},
      {4, NAN, 22, {{3, 40}}},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.subtype);
    antiprism ant = unit_solid<antiprism>(5, 1, r.subtype);
    ASSERT_TRUE(ant.set_edge(1.0));
    ant.set_twist_angle(r.twist);
    geom_v g;
    ASSERT_TRUE(ant.build_solid(g));
    EXPECT_EQ((int)g.view_vertices().size(), r.v);
    EXPECT_EQ(face_sizes(g), r.sizes);
    EXPECT_LT(worst_nonplanarity(g), 1e-9);
    EXPECT_TRUE(closed_and_oriented(g));
  }
}

TEST(antiprism, apexes_of_the_ring_subtypes)
{
  const int n = 5;
  antiprism ant = unit_solid<antiprism>(n, 1, 3);
  ASSERT_TRUE(ant.set_edge(1.0));
  const double h = ant.get_height();
  geom_v zig = part_of(ant);
  EXPECT_NEAR(zig.vertex_at(2 * n).z, 2 * h, 1e-12);
  EXPECT_NEAR(zig.vertex_at(2 * n + 1).z, -2 * h, 1e-12);

  // Subtype 4: the apex is as far from ring A as a side edge is long, so
  // each rhombus has four equal sides.
  ant.set_subtype(4);
  geom_v rh = part_of(ant);
  const coord3 apex = rh.vertex_at(2 * n);
  for (int k = 0; k < n; k++)
    EXPECT_NEAR((apex - rh.vertex_at(k)).len(), 1.0, 1e-12);
  // Raised rhombus pyramids move the centres off the rhombi, outwards.
  ant.set_height2(0.2);
  geom_v raised = part_of(ant);
  EXPECT_GT(raised.vertex_at(2 * n + 2).len(), rh.vertex_at(2 * n + 2).len());
}

TEST(prism, triangulated_subtypes)
{
  const int n = 5;
  prism plain = unit_solid<prism>(n, 1, 0);
  plain.set_height(1.0);
  const geom_v p = part_of(plain);

  // Subtype 1: the plain prism turned by half a vertex step, each side
  // square split along a diagonal.
  prism split = plain;
  split.set_subtype(1);
  const geom_v s = part_of(split);
  ASSERT_EQ(s.view_vertices().size(), 10u);
  EXPECT_EQ(s.face_at(0).size(), 5u);
  EXPECT_EQ(s.face_at(1).size(), 5u);
  EXPECT_EQ(face_sizes(s)[3], 10);
  const mat4 turn = make_rotation(unit_z, M_PI / n);
  for (const coord3 &v : s.view_vertices()) {
    double nearest = 1e9;
    for (const coord3 &q : p.view_vertices())
      nearest = std::min(nearest, (turn * q - v).len());
    EXPECT_LT(nearest, 1e-12);
  }
  EXPECT_NEAR(side_error(s, 1.0), std::sqrt(2.0) - 1, 1e-12);

  // Subtype 2 needs a twist; a prism of two sides does without one.
  prism kites = plain;
  kites.set_subtype(2);
  kites.set_twist_angle(0.3);
  geom_v k;
  ASSERT_TRUE(kites.build_solid(k));
  EXPECT_EQ(face_sizes(k), (map<int, int>{{4, 10}}));
  EXPECT_LT(worst_nonplanarity(k), 1e-9);
  prism digon = unit_solid<prism>(2, 1, 2);
  geom_v d;
  EXPECT_TRUE(digon.build_solid(d));
  EXPECT_EQ(d.view_vertices().size(), 6u);
}

TEST(prism, compound_subtype_builds_turned_parts)
{
  prism pri = unit_solid<prism>(6, 2, 1);
  geom_v part, whole;
  ASSERT_TRUE(pri.build_part(part, nullptr));
  EXPECT_EQ(part.view_vertices().size(), 6u);
  ASSERT_TRUE(pri.build_solid(whole));
  EXPECT_EQ(whole.view_vertices().size(), 12u);
  EXPECT_EQ(face_sizes(whole), (map<int, int>{{3, 16}}));
}

TEST(snub_antiprism, solutions)
{
  struct row {
    int n, d, subtype;
    double ring_radius;
    int v;
    map<int, int> sizes;
  };
  const row rows[] = {
      {4, 1, 0, 1.2132, 16, {{3, 24}, {4, 2}}},
      {4, 1, 1, -0.1824, 16, {{3, 24}, {4, 2}}},
      {3, 1, 0, NAN, 12, {{3, 20}}}, // icosahedron
      {2, 1, 0, NAN, 8, {{3, 12}}},  // snub disphenoid, without its digons
      {5, 2, 0, NAN, 20, {{3, 30}, {5, 2}}},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(testing::Message() << r.n << "/" << r.d << " " << r.subtype);
    snub_antiprism snub(r.n, r.d);
    snub.set_subtype(r.subtype);
    geom_v g;
    ASSERT_TRUE(snub.build_solid(g));
    EXPECT_NEAR(snub.get_radius(), unit_radius(r.n, r.d), 1e-15);
    EXPECT_EQ((int)g.view_vertices().size(), r.v);
    EXPECT_EQ(face_sizes(g), r.sizes);
    EXPECT_LT(side_error(g), 1e-9);
    EXPECT_TRUE(closed_and_oriented(g));
    if (!std::isnan(r.ring_radius)) {
      // Vertex N begins the ring; the second solution's ring radius is
      // negative, its vertices point-reflected.
      EXPECT_NEAR(axis_distance(g.vertex_at(r.n)), fabs(r.ring_radius), 1e-4);
    }
  }
}
