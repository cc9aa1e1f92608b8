/*
 * Exercises normal finding, normal combining, point-side tests and face-side lookups, mainly on a
 * small cube whose answers can be worked out by hand. make_cube supplies the shape and near
 * compares vectors to within rounding. Tests of combined, vertex and edge normals call
 * find_face_normals first, because those normals are made from the face normals it stores.
 * Reversing the cube's faces, or removing one, gives the inward and open shapes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "geometry/normals.h"

namespace {

// Unit cube centred on the origin, vertex i at -0.5/+0.5 by bits 0, 1, 2,
// faces counter-clockwise seen from outside.
geom_v make_cube()
{
  geom_v g;
  for (int i = 0; i < 8; i++)
    g.append_vertex(
        coord3(i & 1 ? 0.5 : -0.5, i & 2 ? 0.5 : -0.5, i & 4 ? 0.5 : -0.5));
  // Tests refer to faces by this order: 0 and 1 are the planes z = -0.5 and z = 0.5, 2 and 3 the
  // same for y, 4 and 5 for x. Reordering them breaks the expected indices.
  g.append_faces({{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3},
                  {0, 4, 6, 2}, {1, 3, 7, 5}});
  return g;
}

bool near(const coord3 &a, const coord3 &b)
{
  return (a - b).len() < 1e-12;
}

} // namespace

TEST(FaceNormals, CubeOutwardInwardAndThroughCentre)
{
  geom_v cube = make_cube();
  // A default-constructed centre must lead to the same answers as the origin, which is the cube's
  // own centroid.
  for (const coord3 &centre : {coord3(0, 0, 0), coord3()}) {
    xnormals xn;
    xn.find_face_normals(&cube, centre, 1e-10);
    ASSERT_EQ(xn.normals.size(), 6u);
    for (int f = 0; f < 6; f++) {
      EXPECT_NEAR(xn.normals[f].normal.len(), 1, 1e-12);
      EXPECT_EQ(xn.normals[f].direction, 1);
      // Parallel to the direction of the face centre.
      const coord3 c = centroid(cube.view_vertices(), cube.view_faces()[f]);
      // Face centres are 0.5 from the origin, so doubling one gives the outward unit normal, such
      // as (0, 0, -0.5) to (0, 0, -1) for face 0.
      EXPECT_TRUE(near(xn.normals[f].normal, c * 2));
    }
  }
  geom_v inward = cube;
  for (auto &f : inward.face_store())
    std::reverse(f.begin(), f.end());
  xnormals xi;
  xi.find_face_normals(&inward, coord3(0, 0, 0), 1e-10);
  for (const xnormal &n : xi.normals)
    EXPECT_EQ(n.direction, -1);

  // Seen from a centre on the plane of face 5 (x = 0.5), that face is
  // undecided either way.
  xnormals xp;
  xp.find_face_normals(&cube, coord3(0.5, 0.1, 0.2), 1e-10);
  EXPECT_EQ(xp.normals[5].direction, 0);
  xp.find_face_normals(&inward, coord3(0.5, 0.1, 0.2), 1e-10);
  EXPECT_EQ(xp.normals[5].direction, 0);
  EXPECT_EQ(xp.normals[4].direction, -1);
}

TEST(FaceNormals, DirectionNeedsToleranceBelowAreaTimesDistance)
{
  geom_v g;
  g.append_vertices({coord3(0, 0, 1), coord3(1e-3, 0, 1), coord3(0, 1e-3, 1)});
  g.append_face({0, 1, 2});
  // Area 5e-7 at distance 1.
  EXPECT_EQ(xnormal(&g, 0, coord3(0, 0, 0), 1e-6).direction, 0);
  EXPECT_EQ(xnormal(&g, 0, coord3(0, 0, 0), 1e-7).direction, 1);
  EXPECT_EQ(xnormal().direction, 0);
  EXPECT_FALSE(xnormal().normal.is_set());
}

TEST(CombineNormals, LettersActLeftToRight)
{
  geom_v cube = make_cube();
  for (auto &f : cube.face_store()) // inward, so the letters matter
    std::reverse(f.begin(), f.end());
  for (auto &v : cube.vertex_store())
    v = v * 2; // faces of area 4
  xnormals xn;
  xn.find_face_normals(&cube, coord3(0, 0, 0), 1e-10);
  const std::vector<int> corner = {0, 2, 4}; // the faces at vertex 0
  // Mean of the unit normals -z, -y and -x, not rescaled: its length is 1/sqrt(3), not 1.
  const coord3 out = coord3(-1, -1, -1) * (1.0 / 3);
  struct combine_case {
    std::string opts;
    coord3 want;
  };
  // The stored normals are inward with length 4, so no letters give -4 * out. In "uo" the o
  // discards the unit length set by u, giving 4 * out; "our" ends at the stored normals again; x
  // changes nothing.
  const combine_case cases[] = {
      {"ou", out},        {"iu", -out},      {"u", -out},
      {"uo", out * 4},    {"", -out * 4},    {"x", -out * 4},
      {"our", -out * 4},  {"oiu", -out},
  };
  for (const combine_case &c : cases)
    EXPECT_TRUE(near(xn.combine_normals(corner, c.opts), c.want)) << c.opts;
  EXPECT_NEAR(xn.combine_normals(corner, "ou").len(), 1 / std::sqrt(3.0),
              1e-12);
  EXPECT_FALSE(xn.combine_normals({}, "ou").is_set());
}

TEST(CombineNormals, VertexAndEdgeNormals)
{
  geom_v cube = make_cube();
  cube.append_vertex(coord3(3, 3, 3)); // on no face
  xnormals xn;
  xn.find_face_normals(&cube, coord3(0, 0, 0), 1e-10);
  const xnormal vn = xn.vertex_normal(7, "ou", coord3(0, 0, 0), 1e-10);
  EXPECT_TRUE(near(vn.normal, coord3(1, 1, 1) * (1.0 / 3)));
  EXPECT_EQ(vn.direction, 1);
  const xnormal free_v = xn.vertex_normal(8, "ou", coord3(0, 0, 0), 1e-10);
  EXPECT_FALSE(free_v.normal.is_set());
  EXPECT_EQ(free_v.direction, 0);

  // Edge 1-3 (x = 0.5, z = -0.5), between faces 0 and 5.
  const xnormal en = xn.edge_normal(3, 1, "ou", coord3(0, 0, 0), 1e-10);
  EXPECT_TRUE(near(en.normal, coord3(0.5, 0, -0.5)));
  EXPECT_EQ(en.direction, 1);
  // Seen from a centre beyond that edge, the direction comes from vertex a.
  const xnormal en2 = xn.edge_normal(3, 1, "ou", coord3(5, 0, -5), 1e-10);
  // From (5, 0, -5) to vertex 3 is (-4.5, 0.5, 4.5); its dot product with the normal is -4.5, so
  // the normal points back towards the centre.
  EXPECT_EQ(en2.direction, -1);
  // Vertices 0 and 7 are opposite corners, so no face has that side and the normal stays unset.
  EXPECT_FALSE(xn.edge_normal(0, 7, "ou", coord3(0, 0, 0), 1e-10)
                   .normal.is_set());
}

TEST(SideTests, PointsAgainstTheCube)
{
  const geom_v cube = make_cube();
  const double eps = 1e-10;
  const coord3 corner(0.5, 0.5, 0.5);
  const coord3 beyond(0.6, 0, 0);
  struct side_case {
    coord3 p;
    bool inside, inside_or_on, on, on_or_outside, outside;
  };
  // The expected values fit a condition that must hold against every face plane. The corner is on
  // three planes but inside the other three, so only inside_or_on holds; (0.6, 0, 0) is beyond one
  // plane and inside five, so nothing does.
  const side_case cases[] = {
      {coord3(0, 0, 0), true, true, false, false, false},
      {corner, false, true, false, false, false},
      {coord3(0.5, 0.1, 0), false, true, false, false, false},
      {beyond, false, false, false, false, false},
  };
  for (const side_case &c : cases) {
    EXPECT_EQ(point_inside(c.p, cube, eps), c.inside);
    EXPECT_EQ(point_inside_or_on(c.p, cube, eps), c.inside_or_on);
    EXPECT_EQ(point_on(c.p, cube, eps), c.on);
    EXPECT_EQ(point_on_or_outside(c.p, cube, eps), c.on_or_outside);
    EXPECT_EQ(point_outside(c.p, cube, eps), c.outside);
  }
  geom_v small;
  small.append_vertices({coord3(0.1, 0.1, 0.1), coord3(-0.2, 0, 0.3)});
  EXPECT_TRUE(verts_inside(small, cube, eps));
  small.append_vertex(corner);
  EXPECT_FALSE(verts_inside(small, cube, eps));
  EXPECT_TRUE(verts_inside_or_on(small, cube, eps));
  // With no vertices to test, or no faces to test against, the answer is true.
  EXPECT_TRUE(verts_inside(geom_v(), cube, eps));
  EXPECT_TRUE(verts_outside(small, geom_v(), eps));
}

TEST(SideTests, SingleFaceClassifiesByItsPlane)
{
  geom_v sq;
  sq.append_vertices({coord3(0, 0, 0), coord3(1, 0, 0), coord3(1, 1, 0),
                      coord3(0, 1, 0)});
  sq.append_face({0, 1, 2, 3}); // normal +z
  // Far outside the square but on its plane z = 0: the outline of the face plays no part.
  EXPECT_TRUE(point_on(coord3(7, -3, 0), sq, 1e-10));
  EXPECT_TRUE(point_outside(coord3(0, 0, 1), sq, 1e-10));
  EXPECT_TRUE(point_on_or_outside(coord3(0, 0, 1), sq, 1e-10));
  EXPECT_FALSE(point_outside(coord3(0, 0, -1), sq, 1e-10));
  EXPECT_TRUE(point_inside(coord3(0, 0, -1), sq, 1e-10));
  EXPECT_TRUE(verts_on(sq, sq, 1e-10));
}

TEST(FaceSides, LookupsAndUnmatchedSides)
{
  const geom_v cube = make_cube();
  EXPECT_TRUE(find_unmatched_face_sides(cube).empty());

  geom_v open = cube;
  open.face_store().erase(open.face_store().begin() + 1); // top, 4 5 7 6
  // Sides come back smaller index first and in ascending order: 4-5, 5-7, 7-6, 6-4 become the
  // pairs below.
  EXPECT_EQ(find_unmatched_face_sides(open),
            std::vector<std::vector<int>>({{4, 5}, {4, 6}, {5, 7}, {6, 7}}));

  for (const std::vector<int> &shared : {std::vector<int>{0, 1},
                                         std::vector<int>{2, 3}}) {
    geom_v two;
    two.append_face({shared[0], shared[1], 8});
    two.append_face({shared[1], shared[0], 9});
    const auto sides = find_unmatched_face_sides(two);
    EXPECT_EQ(sides.size(), 4u);
    EXPECT_EQ(std::count(sides.begin(), sides.end(), shared), 0);
  }

  const auto &faces = cube.view_faces();
  EXPECT_TRUE(face_has_side(faces[0], {1, 0}));
  EXPECT_TRUE(face_has_side(faces[0], {0, 1}));
  EXPECT_FALSE(face_has_side(faces[0], {0, 3}));
  // Faces 2 and 5 both have the side 1-5; the single lookup returns the first.
  EXPECT_EQ(find_face_with_side(faces, {5, 1}), 2);
  EXPECT_EQ(find_face_with_side(faces, {0, 7}), -1);
  EXPECT_EQ(find_faces_with_side(faces, {5, 1}), std::vector<int>({2, 5}));
  EXPECT_EQ(find_elems_with_vertex(faces, 7), std::vector<int>({1, 3, 5}));
  EXPECT_TRUE(find_elems_with_vertex(faces, 8).empty());
}
