/*
 * Runs the subdivision of polyhedra into triangular lattices and the name-driven sphere models
 * built on top of it. The parameterised suite compares element counts with formulas in the two
 * division numbers and then measures the resulting surface. Further tests subdivide planar,
 * non-triangular and open bases, and follow colours and vertex numbers from the base into the
 * result. The last groups pass model names to make_geodesic_model() and compare return code,
 * message, counts and colours. Each test builds its own geometry, so the tests can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "base/msg_buf.h"
#include "geometry/col_geom.h"
#include "geometry/orient.h"
#include "models/families.h"
#include "models/geodesic.h"
#include "colour/coloring.h"
#include "platonic_fixtures.h"
#include "tests/poly_measures.h"

namespace {

using poly_measures::closed_and_oriented;

// Compares each unordered pair once, so the cost grows with the square of the vertex count. With
// fewer than two vertices the starting value 1e100 comes back, which would pass a "greater than"
// check; the caller therefore checks the vertex count as well.
double min_vertex_distance(const geom_if &g)
{
  const auto &v = g.view_vertices();
  double best = 1e100;
  for (size_t i = 0; i < v.size(); i++)
    for (size_t j = i + 1; j < v.size(); j++)
      best = std::min(best, (v[i] - v[j]).len());
  return best;
}

// The two factors are tied together. On a closed triangle mesh E = 3F / 2, and V - E + F = 2 then
// gives V = F / 2 + 2, so per_q_verts must be half of base_faces: 10 and 20, 4 and 8, 2 and 4.
struct lattice_case {
  const char *base;
  int m, n;
  int per_q_verts; // V = per_q_verts * Q + 2
  int base_faces;  // F = base_faces * Q
};

class GeodesicSphere : public ::testing::TestWithParam<lattice_case> {};

TEST_P(GeodesicSphere, CountsFollowTheClassFormulaOnAClosedUnitSphere)
{
  const auto c = GetParam();
  // Q is the number of small triangles that replace one base triangle. For the icosahedron with
  // (2, 1), Q = 4 + 2 + 1 = 7, giving 72 vertices and 140 faces.
  const int Q = c.m * c.m + c.m * c.n + c.n * c.n;
  geom_v out;
  ASSERT_TRUE(subdivide_geodesic(&out, platonic::named(c.base), c.m, c.n,
                                 coord3(0, 0, 0)));
  EXPECT_EQ((int)out.view_vertices().size(), c.per_q_verts * Q + 2);
  EXPECT_EQ((int)out.view_faces().size(), c.base_faces * Q);
  EXPECT_TRUE(out.view_edges().empty());
  // The centre passed in is the origin, so a point projected onto the unit sphere has length 1.
  for (const auto &p : out.view_vertices())
    ASSERT_NEAR(p.len(), 1.0, 1e-12);
  for (const auto &f : out.view_faces())
    ASSERT_EQ(f.size(), 3u);
  EXPECT_TRUE(closed_and_oriented(out));
  EXPECT_EQ(poly_measures::facing(out), 1); // every face looks outward
  // Shared points agree from both faces: no vertex is repeated.
  EXPECT_GT(min_vertex_distance(out), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, GeodesicSphere,
    ::testing::Values(lattice_case{"icosahedron", 1, 0, 10, 20},
                      lattice_case{"icosahedron", 2, 0, 10, 20},
                      lattice_case{"icosahedron", 3, 0, 10, 20},
                      lattice_case{"icosahedron", 0, 2, 10, 20},
                      lattice_case{"icosahedron", 1, 1, 10, 20},
                      lattice_case{"icosahedron", 2, 2, 10, 20},
                      lattice_case{"icosahedron", 2, 1, 10, 20},
                      lattice_case{"icosahedron", 4, 2, 10, 20},
                      lattice_case{"icosahedron", 3, 1, 10, 20},
                      lattice_case{"octahedron", 2, 1, 4, 8},
                      lattice_case{"octahedron", 5, 0, 4, 8},
                      lattice_case{"octahedron", 3, 3, 4, 8},
                      lattice_case{"tetrahedron", 3, 0, 2, 4},
                      lattice_case{"tetrahedron", 1, 2, 2, 4},
                      lattice_case{"tetrahedron", 2, 2, 2, 4}));

// Without projection the new points must stay on the flat base faces. For (3, 1), Q = 9 + 3 + 1 =
// 13, so 104 faces and 54 vertices are expected.
TEST(Geodesic, PlanarPointsStayInTheirBaseFaces)
{
  const geom_v base = platonic::named("octahedron");
  geom_v out;
  ASSERT_TRUE(subdivide_planar(&out, base, 3, 1));
  EXPECT_EQ(out.view_faces().size(), 8u * 13);
  EXPECT_EQ(out.view_vertices().size(), 4u * 13 + 2);
  // The octahedron's faces lie in the planes |x| + |y| + |z| = 1.
  for (const auto &p : out.view_vertices())
    ASSERT_NEAR(std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z), 1.0, 1e-12);
  EXPECT_TRUE(closed_and_oriented(out));
}

// Each square becomes four triangles round an added centre point, which gives 8 + 6 = 14 vertices,
// 36 edges and 24 triangles. Division (2, 0) then adds one point per edge: 14 + 36 = 50 vertices.
TEST(Geodesic, NonTriangleFacesAreFannedFirst)
{
  geom_v out;
  ASSERT_TRUE(subdivide_geodesic(&out, platonic::named("cube"), 2, 0,
                                 coord3(0, 0, 0)));
  // 24 fan triangles, each cut into 4.
  EXPECT_EQ(out.view_faces().size(), 96u);
  EXPECT_EQ(out.view_vertices().size(), 50u);
  EXPECT_TRUE(closed_and_oriented(out));
}

TEST(Geodesic, InvalidDivisionsLeaveTheOutputAlone)
{
  const geom_v base = platonic::named("icosahedron");
  // The negative pairs still give a positive Q, for instance 1 - 2 + 4 = 3 for (-1, 2), so the
  // sign of each number has to be tested and not just Q.
  for (auto mn : {std::pair<int, int>{0, 0}, {-1, 2}, {2, -1}}) {
    geom_v out;
    // A vertex placed beforehand shows both kinds of interference: clearing the output would lose
    // it, and appending the base would add to it.
    out.append_vertex(coord3(5, 5, 5));
    EXPECT_FALSE(subdivide_geodesic(&out, base, mn.first, mn.second,
                                    coord3(0, 0, 0)));
    EXPECT_EQ(out.view_vertices().size(), 1u);
    EXPECT_TRUE(out.view_faces().empty());
  }
}

TEST(Geodesic, OpenTriangleKeepsOnlyWhatItsLatticeCovers)
{
  geom_v tri;
  // An equilateral triangle of side 0.5 in the plane z = 0.8, centred on the z axis. It has no
  // neighbours, so lattice triangles that cross its sides have nothing to complete them.
  tri.append_vertex(coord3(-0.25, -0.14433756729740643, 0.8));
  tri.append_vertex(coord3(0.25, -0.14433756729740643, 0.8));
  tri.append_vertex(coord3(0, 0.28867513459481287, 0.8));
  tri.append_face({0, 1, 2});

  geom_v flat;
  ASSERT_TRUE(subdivide_geodesic(&flat, tri, 2, 0, coord3(0, 0, 0)));
  // With (2, 0) the lattice lines run along the sides: three corners and three side midpoints make
  // 6 vertices and 4 complete triangles.
  EXPECT_EQ(flat.view_faces().size(), 4u);
  EXPECT_EQ(flat.view_vertices().size(), 6u);

  // (2, 1): only the lattice triangle of three interior points lies wholly
  // inside; the corners stay without faces.
  geom_v skew;
  ASSERT_TRUE(subdivide_geodesic(&skew, tri, 2, 1, coord3(0, 0, 0)));
  ASSERT_EQ(skew.view_faces().size(), 1u);
  EXPECT_EQ(skew.view_vertices().size(), 6u);
  // Indices 0 to 2 are the base corners and 3 to 5 the interior points, so this proves that the
  // one face uses no corner.
  for (int v : skew.face_at(0))
    EXPECT_GE(v, 3);
}

TEST(Geodesic, ColoursFollowTheBase)
{
  col_geom_v base(platonic::named("octahedron"));
  // The face number doubles as colour index, which lets the counting below tell the eight base
  // faces apart.
  for (int f = 0; f < 8; f++)
    base.set_face_colour(f, colour_value(f));
  colour_value rgb;
  rgb.set_from_rgba(0.2, 0.4, 0.6);
  base.set_vertex_colour(0, rgb);
  // The edge list is filled first so that edge 0 is a real side of the octahedron when it gets its
  // colour. The other eleven edges stay uncoloured and must leave no edges in the result.
  base.add_face_edges();
  base.set_edge_colour(0, colour_value(7));

  col_geom_v out;
  ASSERT_TRUE(subdivide_geodesic(&out, base, 3, 0, coord3(0, 0, 0)));
  ASSERT_EQ(out.view_faces().size(), 72u);
  // Base vertices keep their indices, so vertex 0 still has its colour. The size check shows that
  // no colour spreads to the new points.
  EXPECT_EQ(out.get_vertex_colour(0), rgb);
  EXPECT_EQ(out.vertex_colours().size(), 1u);
  // Each base face's 9 sub-faces keep its colour.
  std::map<int, int> per_colour;
  for (const auto &fc : out.face_colours())
    per_colour[fc.second.index]++;
  EXPECT_EQ(per_colour.size(), 8u);
  for (const auto &pc : per_colour)
    EXPECT_EQ(pc.second, 9);
  // The coloured base edge leaves its three sub-edges, nothing else.
  ASSERT_EQ(out.view_edges().size(), 3u);
  for (int e = 0; e < 3; e++)
    EXPECT_EQ(out.get_edge_colour(e), colour_value(7));
}

TEST(Geodesic, EdgePointsAreNumberedFromTheLowerEnd)
{
  // Along each base edge of a (4, 0) lattice, the three edge points follow
  // from the lower-indexed end in index order.
  const geom_v base = platonic::named("tetrahedron");
  geom_v out;
  ASSERT_TRUE(subdivide_geodesic(&out, base, 4, 0, coord3(0, 0, 0)));
  // add_face_edges() lists the sides in sorted order, which is the order in which the subdivision
  // is expected to number its edge points.
  geom_v prepared = base;
  prepared.add_face_edges();
  const auto &v = out.view_vertices();
  for (size_t e = 0; e < prepared.view_edges().size(); e++) {
    const auto &ed = prepared.edge_at(e);
    double last = -1;
    for (int k = 1; k <= 3; k++) {
      // The 4 base vertices come first, then three points for each edge: edge 2 owns indices 10 to
      // 12. Distance from the lower end grows along the arc, so a reversed run of points would
      // fail the comparison.
      const double d = (v[4 + e * 3 + k - 1] - v[ed[0]]).len();
      EXPECT_GT(d, last);
      last = d;
    }
  }
}

// A result of -1 means the name does not belong to this family and brings no message. A result of
// 1 means it was recognised but its base or divisions were rejected, with the reason in msg.
struct name_case {
  const char *name;
  int result;
  const char *msg;
};

TEST(GeodesicFamily, NamesAndMessages)
{
  // Matching is case-sensitive, as GEO_i shows. 100000 squared is 10000000000 faces, far over the
  // limit, and 3000000000 does not fit a 32-bit int, so it is reported as no integer rather than
  // as too large.
  const name_case cases[] = {
      {"geo_", -1, ""},
      {"GEO_i", -1, ""},
      {"geodesic", -1, ""},
      {"geo_i.off", -1, ""},
      {"geo_x3", 1, "geodesic base polyhedron not i, o, t or T"},
      {"geo_i_0", 1, "geodesic division: invalid division"},
      {"geo_i_0_0", 1, "geodesic division: invalid division"},
      {"geo_i_-2", 1, "geodesic division: invalid division"},
      {"geo_i_a", 1, "geodesic division: division number not an integer"},
      {"geo_i_a_1", 1,
       "geodesic division: first division number not an integer"},
      {"geo_i_1_b", 1,
       "geodesic division: second division number not an integer"},
      {"geo_i_1_2_3", 1,
       "geodesic division: must be given by 1 or 2 integers"},
      {"geo_T_100000", 1,
       "geodesic division: too large (more than 10000000 faces)"},
      {"geo_i_3000000000", 1,
       "geodesic division: division number not an integer"},
  };
  for (const auto &c : cases) {
    col_geom_v g;
    // Starting from an empty string lets the -1 cases expect "" whether the call clears the buffer
    // or leaves it alone.
    char msg[errmsg_size] = "";
    EXPECT_EQ(make_geodesic_model(g, c.name, msg), c.result) << c.name;
    EXPECT_STREQ(msg, c.msg) << c.name;
  }
}

TEST(GeodesicFamily, OpenTriangleByName)
{
  col_geom_v g;
  char msg[errmsg_size] = "";
  // A single division number stands for (m, 0), so this is the four-triangle case of the open
  // triangle.
  ASSERT_EQ(make_geodesic_model(g, "geo_T_2", msg), 0);
  EXPECT_EQ(g.view_faces().size(), 4u);
  for (const auto &p : g.view_vertices())
    EXPECT_NEAR(p.len(), 1.0, 1e-12);
  // The assignment inside the argument empties g and then passes g itself, so the counts below
  // belong to the second model alone.
  ASSERT_EQ(make_geodesic_model(g = col_geom_v(), "geo_T_2_1", msg), 0);
  EXPECT_EQ(g.view_faces().size(), 1u);
  EXPECT_EQ(g.view_vertices().size(), 6u);
}

} // namespace

namespace {

struct sphere_case {
  const char *name;
  int verts, faces;
};

TEST(GeodesicFamily, SpheresByNameAreColouredByShape)
{
  // The base letter may be left out, which means the icosahedron, and the separator before the
  // number is optional. All three spellings with 3 have Q = 9, hence 10 * 9 + 2 = 92 vertices and
  // 20 * 9 = 180 faces.
  const sphere_case cases[] = {
      {"geo_i", 12, 20},      {"geo_3", 92, 180},    {"geo_i3", 92, 180},
      {"geo_i_3", 92, 180},   {"geo_o_2_1", 30, 56}, {"geo_t_2", 10, 16},
      {"geo_o_1_1", 14, 24},  {"geo_i_2_2", 122, 240},
  };
  for (const auto &c : cases) {
    col_geom_v g;
    char msg[errmsg_size] = "";
    ASSERT_EQ(make_geodesic_model(g, c.name, msg), 0) << c.name << msg;
    EXPECT_EQ((int)g.view_vertices().size(), c.verts) << c.name;
    EXPECT_EQ((int)g.view_faces().size(), c.faces) << c.name;
    for (const auto &p : g.view_vertices())
      ASSERT_NEAR(p.len(), 1.0, 1e-12) << c.name;
    EXPECT_TRUE(closed_and_oriented(g)) << c.name;
    // Every face gets an RGB colour from the map, equal shapes alike.
    ASSERT_EQ(g.face_colours().size(), g.view_faces().size()) << c.name;
    for (const auto &fc : g.face_colours())
      EXPECT_TRUE(fc.second.is_value()) << c.name;
  }

  // The icosahedron's faces are all one shape: one colour.
  col_geom_v ico;
  // The message buffer is optional; a null pointer is accepted.
  ASSERT_EQ(make_geodesic_model(ico, "geo_i", nullptr), 0);
  for (const auto &fc : ico.face_colours())
    EXPECT_EQ(fc.second, ico.face_colours().begin()->second);

  // A plain geometry gets the sphere without colours.
  geom_v plain;
  ASSERT_EQ(make_geodesic_model(plain, "geo_o_2", nullptr), 0);
  EXPECT_EQ(plain.view_faces().size(), 32u);
}

TEST(GeodesicFamily, RankedAnglesNumberTheShapes)
{
  // q: an equilateral triangle 1500, a right isosceles one 1875.
  col_geom_v g;
  g.append_vertex(coord3(0, 0, 0));
  g.append_vertex(coord3(1, 0, 0));
  g.append_vertex(coord3(0.5, std::sqrt(0.75), 0));
  g.append_vertex(coord3(0, 1, 0));
  // Both triangles stand on the side from vertex 0 to vertex 1. The first has three sides of
  // length 1, the second two unit legs that meet at right angles in vertex 0.
  g.append_face({0, 1, 2});
  g.append_face({0, 1, 3});
  res_coloring clrng(&g);
  clrng.colour_faces_by_ranked_angles(false);
  EXPECT_EQ(g.get_face_colour(0), colour_value(1500));
  EXPECT_EQ(g.get_face_colour(1), colour_value(1875));
}

} // namespace
