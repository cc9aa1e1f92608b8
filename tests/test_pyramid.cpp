// Pyramids, dipyramids, cupolae and bicupolae of every subtype, held to
// counts, unit edges, planar faces and the placement of their halves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "geometry/geom_if.h"
#include "geometry/orient.h"
#include "solids/polygon.h"
#include "tests/poly_measures.h"

using std::map;
using std::vector;
using namespace poly_measures;

namespace {

template <class S> S solid_of(int n, int d, int subtype)
{
  S solid(n, d);
  solid.set_subtype(subtype);
  return solid;
}

// The vertices of the face with the largest (top) or smallest mean z.
vector<coord3> end_face(const geom_if &g, bool top)
{
  int best = -1;
  double best_z = 0;
  for (int f = 0; f < (int)g.view_faces().size(); f++) {
    double z = 0;
    for (int v : g.face_at(f))
      z += g.vertex_at(v).z / g.face_at(f).size();
    if (best < 0 || (top ? z > best_z : z < best_z)) {
      best = f;
      best_z = z;
    }
  }
  vector<coord3> pts;
  for (int v : g.face_at(best))
    pts.push_back(g.vertex_at(v));
  return pts;
}

// Sizes of the two faces on every side whose ends both lie at height z.
vector<vector<int>> faces_across(const geom_if &g, double z)
{
  map<vector<int>, vector<int>> efm;
  make_edge_face_map(g, efm, false);
  vector<vector<int>> out;
  for (const auto &kv : efm)
    if (fabs(g.vertex_at(kv.first[0]).z - z) < 1e-9 &&
        fabs(g.vertex_at(kv.first[1]).z - z) < 1e-9) {
      vector<int> sizes;
      for (int f : kv.second)
        sizes.push_back(g.face_at(f).size());
      out.push_back(sizes);
    }
  return out;
}

} // namespace

TEST(pyramid, unit_edge_forms)
{
  // Elongated and gyroelongated pyramids and cupolae stand on bands whose
  // side edges are as long as the polygon's edges.
  struct row {
    int n, d, subtype;
    bool cup;
    int v, e, f;
  };
  const row rows[] = {
      {4, 1, 0, false, 5, 8, 5},    // square pyramid
      {4, 1, 2, false, 9, 16, 9},   // elongated square pyramid
      {4, 1, 3, false, 9, 20, 13},  // gyroelongated square pyramid
      {5, 1, 3, false, 11, 25, 16}, // icosahedron less a vertex
      {3, 1, 1, true, 15, 27, 14},  // elongated triangular cupola
      {4, 1, 2, true, 20, 44, 26},  // gyroelongated square cupola
      {5, 2, 0, true, 10, 20, 12},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(testing::Message() << r.n << "/" << r.d << " " << r.subtype
                                    << (r.cup ? " cupola" : " pyramid"));
    geom_v g;
    if (r.cup) {
      cupola cup = solid_of<cupola>(r.n, r.d, r.subtype);
      ASSERT_TRUE(make_unit_edge_poly(g, cup));
    }
    else {
      pyramid pyr = solid_of<pyramid>(r.n, r.d, r.subtype);
      ASSERT_TRUE(make_unit_edge_poly(g, pyr));
    }
    EXPECT_EQ((int)g.view_vertices().size(), r.v);
    EXPECT_EQ(edge_count(g), r.e);
    EXPECT_EQ((int)g.view_faces().size(), r.f);
    EXPECT_LT(side_error(g), 1e-9);
    EXPECT_LT(worst_nonplanarity(g), 1e-9);
    // The band and its caps fuse into one closed surface; a {2N/2} base
    // runs round twice, so the star row has no such surface.
    if (r.d == 1) {
      EXPECT_TRUE(closed_and_oriented(g));
    }
  }
}

TEST(pyramid, kite_form_and_its_twist)
{
  const int n = 5;
  pyramid pyr = solid_of<pyramid>(n, 1, 1);
  pyr.set_height(0.8);
  geom_v g, t;
  ASSERT_TRUE(pyr.build_part(g, nullptr));
  EXPECT_EQ((int)g.view_vertices().size(), 2 * n + 1);
  EXPECT_EQ(face_sizes(g), (map<int, int>{{3, n}, {4, n}, {5, 1}}));
  EXPECT_LT(worst_nonplanarity(g), 1e-9);
  // The apex lies h below ring B.
  EXPECT_NEAR(g.vertex_at(n).z - g.vertex_at(2 * n).z, 0.8, 1e-12);
  // A twist of half a vertex step is the untwisted solid.
  pyr.set_twist_angle(M_PI / n);
  ASSERT_TRUE(pyr.build_part(t, nullptr));
  ASSERT_EQ(t.view_vertices().size(), g.view_vertices().size());
  for (size_t i = 0; i < t.view_vertices().size(); i++)
    EXPECT_LT((t.vertex_at(i) - g.vertex_at(i)).len(), 1e-12);
  // Another twist keeps the kites planar.
  pyr.set_twist_angle(0.2);
  geom_v k;
  ASSERT_TRUE(pyr.build_part(k, nullptr));
  EXPECT_LT(worst_nonplanarity(k), 1e-9);
}

TEST(pyramid, digon_forms_take_apexes_from_both_sides)
{
  struct row {
    bool dip;
    int subtype;
  };
  for (const row &r : {row{false, 2}, {false, 3}, {true, 0}, {true, 2},
                       {true, 3}}) {
    SCOPED_TRACE(testing::Message() << r.dip << " " << r.subtype);
    geom_v g;
    if (r.dip) {
      dipyramid dip = solid_of<dipyramid>(2, 1, r.subtype);
      ASSERT_TRUE(dip.build_part(g, nullptr));
    }
    else {
      pyramid pyr = solid_of<pyramid>(2, 1, r.subtype);
      ASSERT_TRUE(pyr.build_part(g, nullptr));
    }
    const int apex = g.view_vertices().size() - 1;
    const auto &faces = g.view_faces();
    ASSERT_GE(faces.size(), 2u);
    const vector<int> &a = faces[faces.size() - 2], &b = faces.back();
    EXPECT_EQ(a[2], apex);
    EXPECT_EQ(b, (vector<int>{a[1], a[0], apex}));
    // A dipyramid has capped both digons; a pyramid keeps its band's lower
    // one.
    EXPECT_EQ(face_sizes(g).count(2), r.dip ? 0u : 1u);
  }
}

TEST(dipyramid, forms)
{
  const int n = 5;
  dipyramid trap = solid_of<dipyramid>(n, 1, 1);
  geom_v g;
  ASSERT_TRUE(trap.build_solid(g));
  EXPECT_EQ((int)g.view_vertices().size(), 2 * n + 2);
  EXPECT_EQ(face_sizes(g), (map<int, int>{{4, 2 * n}}));
  EXPECT_LT(worst_nonplanarity(g), 1e-9);
  EXPECT_TRUE(closed_and_oriented(g));

  // Split faces lie pairwise in the planes of the plain dipyramid.
  dipyramid mid = solid_of<dipyramid>(n, 1, 4);
  geom_v m;
  ASSERT_TRUE(mid.build_solid(m));
  EXPECT_EQ((int)m.view_vertices().size(), 2 * n + 2);
  EXPECT_EQ(face_sizes(m), (map<int, int>{{3, 4 * n}}));
  EXPECT_TRUE(closed_and_oriented(m));
  for (int f = 0; f < 4 * n; f += 4) {
    vector<int> pair = m.face_at(f);
    for (int v : m.face_at(f + 2))
      pair.push_back(v);
    EXPECT_LT(nonplanarity(m, pair), 1e-12);
  }
}

TEST(cupola, faces_in_order)
{
  geom_v g;
  cupola cup = solid_of<cupola>(3, 1, 0);
  ASSERT_TRUE(make_unit_edge_poly(g, cup));
  const vector<int> expected = {6, 3, 4, 3, 4, 3, 4, 3};
  ASSERT_EQ(g.view_faces().size(), expected.size());
  for (size_t f = 0; f < expected.size(); f++)
    EXPECT_EQ((int)g.face_at(f).size(), expected[f]);
  EXPECT_TRUE(closed_and_oriented(g));

  // An even step: the base {10/2} lists its five vertices twice; the
  // elongated form repeats every band side (15 squares in all).
  struct row {
    int subtype;
    int v;
    map<int, int> sizes;
  };
  for (const row &r : {row{0, 10, {{3, 5}, {4, 5}, {5, 1}, {10, 1}}},
                       row{1, 15, {{3, 5}, {4, 15}, {5, 1}, {10, 1}}},
                       row{3, 10, {{3, 5}, {4, 5}, {5, 1}}}}) {
    SCOPED_TRACE(r.subtype);
    geom_v s;
    cupola star = solid_of<cupola>(5, 2, r.subtype);
    ASSERT_TRUE(make_unit_edge_poly(s, star));
    EXPECT_EQ((int)s.view_vertices().size(), r.v);
    EXPECT_EQ(face_sizes(s), r.sizes);
    EXPECT_LT(side_error(s), 1e-9);
  }
}

TEST(bicupola, halves_meet_ortho_or_gyro)
{
  struct row {
    bool gyro;
    int subtype;
    int v, f;
    double top_turn; // of the bottom polygon against the top one
  };
  const row rows[] = {
      {false, 0, 12, 14, 0},         {true, 0, 12, 14, M_PI / 3},
      {false, 1, 18, 20, 0},         {true, 1, 18, 20, M_PI / 3},
      {false, 2, 18, 26, NAN},       {true, 2, 18, 26, NAN},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(testing::Message() << r.gyro << " " << r.subtype);
    geom_v g;
    if (r.gyro) {
      gyrobicupola bi = solid_of<gyrobicupola>(3, 1, r.subtype);
      ASSERT_TRUE(make_unit_edge_poly(g, bi));
    }
    else {
      orthobicupola bi = solid_of<orthobicupola>(3, 1, r.subtype);
      ASSERT_TRUE(make_unit_edge_poly(g, bi));
    }
    EXPECT_EQ((int)g.view_vertices().size(), r.v);
    EXPECT_EQ((int)g.view_faces().size(), r.f);
    EXPECT_LT(side_error(g), 1e-9);
    EXPECT_TRUE(closed_and_oriented(g));
    if (r.subtype == 0) {
      // Across the equator: squares against squares and triangles against
      // triangles, or squares against triangles.
      const auto across = faces_across(g, 0);
      ASSERT_EQ(across.size(), 6u);
      for (const auto &sizes : across) {
        ASSERT_EQ(sizes.size(), 2u);
        EXPECT_EQ(sizes[0] != sizes[1], r.gyro);
      }
    }
    if (!std::isnan(r.top_turn)) {
      const vector<coord3> top = end_face(g, true), bottom = end_face(g, false);
      ASSERT_EQ(top.size(), 3u);
      ASSERT_EQ(bottom.size(), 3u);
      const mat4 turn = make_rotation(unit_z, r.top_turn);
      for (const coord3 &p : bottom) {
        double nearest = 1e9;
        for (const coord3 &q : top)
          nearest = std::min(nearest, std::hypot((turn * q - p).x,
                                                 (turn * q - p).y));
        EXPECT_LT(nearest, 1e-9);
      }
    }
  }
}
