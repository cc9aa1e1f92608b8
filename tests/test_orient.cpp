/*
 * Checks face orientation, vertex merging by an index map, projection onto a sphere and the making
 * of duals, on small solids whose answers can be worked out by hand. The tests build a geometry,
 * in some cases spoil it through the mutable stores, then call a function and read the result back
 * through the views. Two helpers judge orientation: one counts directed sides, so it sees
 * consistency but not which way faces point, and the other compares a face's normal with its
 * centroid. The dual tests name the cube's faces and edges by index, so its lists must keep their
 * order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "geometry/col_geom.h"
#include "geometry/hull.h"
#include "geometry/orient.h"

namespace {

// Keyed by the two vertex indices of an edge, lower one first. The value holds face indices, with
// -1 for a direction no face runs when the map is made by direction.
typedef std::map<std::vector<int>, std::vector<int>> edge_face_map;

// Cube of edge 2 centred on the origin, vertex i at -1/+1 by bits 0, 1, 2,
// faces counter-clockwise seen from outside.
col_geom_v make_cube()
{
  col_geom_v g;
  // For example i = 5 is binary 101, which gives (1, -1, 1).
  for (int i = 0; i < 8; i++)
    g.append_vertex(coord3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
  // In order these lie at z = -1, z = +1, y = -1, y = +1, x = -1 and x = +1.
  g.append_faces({{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3},
                  {0, 4, 6, 2}, {1, 3, 7, 5}});
  return g;
}

// Four alternate corners of a cube of edge 2, moved by shift. The faces already run each side once
// each way, so a test can reverse chosen faces and know what has to be mended.
geom_v make_tetrahedron(const coord3 &shift)
{
  geom_v g;
  g.append_vertices({coord3(1, 1, 1) + shift, coord3(1, -1, -1) + shift,
                     coord3(-1, 1, -1) + shift, coord3(-1, -1, 1) + shift});
  g.append_faces({{0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {1, 3, 2}});
  return g;
}

// Every face side is run once in each direction by the faces.
bool each_side_once_each_way(const geom_if &g)
{
  std::map<std::pair<int, int>, int> runs;
  // The modulo closes the loop from the last vertex to the first. An empty face adds no side, so
  // it is never taken by zero.
  for (const auto &f : g.view_faces())
    for (size_t j = 0; j < f.size(); j++)
      runs[{f[j], f[(j + 1) % f.size()]}]++;
  // A count of 2 means two faces run a side the same way; a missing reverse means the side has no
  // neighbour across it.
  for (const auto &kv : runs)
    if (kv.second != 1 || !runs.count({kv.first.second, kv.first.first}))
      return false;
  return true;
}

// The centroid serves as the direction away from the origin, so the sign has a meaning for a
// convex solid with the origin inside, not for a shifted one. A zero dot product counts as not
// outward.
bool outward(const geom_if &g, int face)
{
  const auto &f = g.view_faces()[face];
  const coord3 n = face_normal(g.view_vertices(), f, false);
  return dot(n, centroid(g.view_vertices(), f)) > 0;
}

} // namespace

// By direction, slot 0 is the face running from the lower index to the higher and slot 1 the face
// running back. Face 0 runs 2 to 0, so edge {0, 2} gives {-1, 0}. By occurrence, faces are listed
// as met, without -1 for an open edge.
TEST(EdgeFaceMap, ByOccurrenceAndByDirection)
{
  geom_v g;
  g.append_faces({{0, 1, 2}, {2, 1, 3}});
  edge_face_map dir;
  make_edge_face_map(g, dir, true);
  EXPECT_EQ(dir[std::vector<int>({1, 2})], std::vector<int>({0, 1}));
  EXPECT_EQ(dir[std::vector<int>({0, 1})], std::vector<int>({0, -1}));
  EXPECT_EQ(dir[std::vector<int>({0, 2})], std::vector<int>({-1, 0}));
  EXPECT_EQ(dir.size(), 5u);

  edge_face_map occ = {{{7, 8}, {9}}}; // not emptied
  make_edge_face_map(g, occ, false);
  EXPECT_EQ(occ[std::vector<int>({1, 2})], std::vector<int>({0, 1}));
  EXPECT_EQ(occ[std::vector<int>({1, 3})], std::vector<int>({1}));
  EXPECT_EQ(occ.size(), 6u);
}

// The face must end up running from, then to. {0, 1, 2} runs 1 to 2, so asking for 2 to 1 reverses
// it to {2, 1, 0}. The closing side 2 to 0 counts too, and a pair that is no side, such as 5 to 0,
// leaves the face alone.
TEST(OrientFaces, OrientFaceByEdge)
{
  struct obe_case {
    int from, to;
    std::vector<int> want;
  };
  const obe_case cases[] = {{1, 2, {0, 1, 2}}, {2, 1, {2, 1, 0}},
                            {5, 0, {0, 1, 2}}, {2, 0, {0, 1, 2}}};
  for (const obe_case &c : cases) {
    std::vector<int> face = {0, 1, 2};
    orient_face_by_edge(face, c.from, c.to);
    EXPECT_EQ(face, c.want) << c.from << "->" << c.to;
  }
}

// The lowest face of a part is the guide and is never turned. With face 0 reversed beforehand, the
// other five faces must follow it, so the whole cube ends inward.
TEST(OrientFaces, CubeFollowsItsFirstFace)
{
  col_geom_v g = make_cube(); // faces outward but face 0 inward
  std::reverse(g.face_store()[0].begin(), g.face_store()[0].end());
  const std::vector<int> face0 = g.view_faces()[0];
  std::vector<std::vector<int>> parts;
  EXPECT_EQ(orient_faces(g, &parts), 1);
  EXPECT_EQ(g.view_faces()[0], face0);
  EXPECT_TRUE(each_side_once_each_way(g));
  for (int i = 0; i < 6; i++)
    EXPECT_FALSE(outward(g, i)) << i;
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].size(), 6u);
  EXPECT_EQ(parts[0][0], 0);
}

TEST(OrientFaces, PartsAndSmallCases)
{
  // After the swap below, the first tetrahedron owns faces 0, 2, 3 and 5 and the second owns 1, 4,
  // 6 and 7.
  geom_v g = make_tetrahedron(coord3(0, 0, 0));
  g.append_geom(make_tetrahedron(coord3(5, 0, 0)));
  // Scramble directions, and interleave the parts.
  std::swap(g.face_store()[1], g.face_store()[5]);
  for (int i : {1, 2, 6})
    std::reverse(g.face_store()[i].begin(), g.face_store()[i].end());
  // The leading {99} shows that parts are added after what the list already holds, which is why
  // two parts give size 3 and are read from index 1.
  std::vector<std::vector<int>> parts = {{99}};
  EXPECT_EQ(orient_faces(g, &parts), 2);
  EXPECT_TRUE(each_side_once_each_way(g));
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[1][0], 0);
  EXPECT_EQ(parts[2][0], 1);
  // Compared as sets because just the first face of each part has a fixed place; the order of the
  // rest is left open.
  std::set<int> p1(parts[1].begin(), parts[1].end());
  std::set<int> p2(parts[2].begin(), parts[2].end());
  EXPECT_EQ(p1, std::set<int>({0, 2, 3, 5}));
  EXPECT_EQ(p2, std::set<int>({1, 4, 6, 7}));

  // No vertices are added, since orientation works from the indices in the faces alone.
  geom_v one;
  one.append_face({0, 1, 2});
  one.append_face({});
  EXPECT_EQ(orient_faces(one), 2); // an empty face is a part of its own
  EXPECT_EQ(one.view_faces()[0], std::vector<int>({0, 1, 2}));
  geom_v none;
  EXPECT_EQ(orient_faces(none), 0);
}

TEST(OrientFaces, HullFacesOfSolidsBecomeConsistent)
{
  const double phi = (1 + std::sqrt(5.0)) / 2;
  // The 12 corners of an icosahedron: cyclic shifts of (0, a, b), with a = ±1 and b = ±phi picked
  // by the two bits of s. Its hull has 20 triangles.
  geom_v ico;
  for (int s = 0; s < 4; s++) {
    const double a = (s & 1) ? -1 : 1;
    const double b = (s & 2) ? -phi : phi;
    ico.append_vertices({coord3(0, a, b), coord3(a, b, 0), coord3(b, 0, a)});
  }
  ASSERT_EQ(append_hull_faces(ico, ""), 3);
  EXPECT_EQ(orient_faces(ico), 1);
  EXPECT_TRUE(each_side_once_each_way(ico));
  // All faces one way: all outward or all inward.
  int out = 0;
  for (int i = 0; i < 20; i++)
    out += outward(ico, i);
  EXPECT_TRUE(out == 0 || out == 20);
  // Reversal flips each normal, so the two outward counts are 0 and 20 in one order or the other.
  // This holds whichever way the hull's first face pointed.
  reverse_all_faces(ico);
  int out2 = 0;
  for (int i = 0; i < 20; i++)
    out2 += outward(ico, i);
  EXPECT_EQ(out + out2, 20);
}

// Vertex 3 becomes 0, so the face reads 0, 1, 2, 0 and loses its repeated end. Old vertex 4 moves
// down to 3, and both edges become {0, 3} without being thinned to one. Vertex 4 lies exactly on
// vertex 0 yet stays, because merging goes by the map and not by position.
TEST(MergeVerticesByMap, SquareCollapses)
{
  col_geom_v g;
  g.append_vertices({coord3(0, 0, 0), coord3(1, 0, 0), coord3(1, 1, 0),
                     coord3(0, 1, 0), coord3(0, 0, 0)});
  g.append_face({0, 1, 2, 3});
  g.append_edge_between(3, 4);
  g.append_edge_between(0, 4);
  g.set_vertex_colour(4, colour_value(2)); // follows the renumbering
  merge_vertices_by_map(g, {{3, 0}});
  EXPECT_EQ(g.view_vertices().size(), 4u);
  EXPECT_EQ(g.view_faces(), std::vector<std::vector<int>>({{0, 1, 2}}));
  EXPECT_EQ(g.view_edges(), std::vector<std::vector<int>>({{0, 3}, {0, 3}}));
  EXPECT_TRUE(g.get_vertex_colour(3) == colour_value(2));

  geom_v h;
  h.append_vertices({coord3(0, 0, 0), coord3(1, 0, 0), coord3(1, 1, 0),
                     coord3(0, 1, 0)});
  h.append_face({0, 1, 2, 3});
  h.append_edge_between(2, 3);
  // The face is left with two distinct vertices and the edge with one, so both are dropped.
  merge_vertices_by_map(h, {{2, 0}, {3, 0}});
  EXPECT_EQ(h.view_vertices().size(), 2u);
  EXPECT_TRUE(h.view_faces().empty());
  EXPECT_TRUE(h.view_edges().empty());
}

// The results are centred on the origin, not on the given centre. (1, 3, 4) is (0, 3, 4) from the
// centre, length 5, and scaling by 2/5 gives (0, 1.2, 1.6). A point at the centre has no direction
// and goes to (0, 0, 2).
TEST(ProjectToSphere, AboutTheOrigin)
{
  geom_v g;
  g.append_vertices({coord3(3, 0, 0), coord3(1, 0, 0), coord3(1, 3, 4)});
  EXPECT_EQ(project_to_sphere(g, coord3(1, 0, 0), 2), 3u);
  EXPECT_EQ(compare_coords_eps(g.view_vertices()[0], coord3(2, 0, 0), 1e-12), 0);
  EXPECT_EQ(compare_coords_eps(g.view_vertices()[1], coord3(0, 0, 2), 1e-12), 0);
  EXPECT_EQ(compare_coords_eps(g.view_vertices()[2], coord3(0, 1.2, 1.6), 1e-12),
            0);
}

// Dual vertex f comes from cube face f and dual face v from cube vertex v, so colours carry over
// under the same index. Both windings of the cube must give the same positions.
TEST(Dual, CubeGivesOctahedronWithColoursExchanged)
{
  for (bool inward : {false, true}) {
    col_geom_v cube = make_cube();
    if (inward)
      reverse_all_faces(cube);
    // The edges must exist before one can be coloured by its index.
    cube.add_face_edges();
    colour_value red, blue, green;
    red.set_from_rgba(1, 0, 0, 1);
    blue.set_from_rgba(0, 0, 1, 1);
    green.set_from_rgba(0, 1, 0, 1);
    cube.set_vertex_colour(2, red);
    cube.set_face_colour(4, blue);
    cube.set_edge_colour(0, green); // edge {0, 1}: between faces 0 and 2

    col_geom_v dual;
    make_dual(cube, &dual, 1.0, coord3(0, 0, 0), 1e20);
    ASSERT_EQ(dual.view_vertices().size(), 6u);
    for (int f = 0; f < 6; f++) {
      // On the side of face f at distance 1 / h, h = 1.
      const coord3 c = centroid(cube.view_vertices(), cube.view_faces()[f]);
      EXPECT_EQ(compare_coords_eps(dual.view_vertices()[f], c, 1e-12), 0);
    }
    ASSERT_EQ(dual.view_faces().size(), 8u);
    for (int v = 0; v < 8; v++) {
      const auto &df = dual.view_faces()[v];
      ASSERT_EQ(df.size(), 3u);
      for (int f : df) { // the faces round cube vertex v
        const auto &cf = cube.view_faces()[f];
        EXPECT_NE(std::find(cf.begin(), cf.end(), v), cf.end());
      }
    }
    EXPECT_TRUE(each_side_once_each_way(dual));
    EXPECT_TRUE(dual.get_face_colour(2) == red);
    EXPECT_TRUE(dual.get_vertex_colour(4) == blue);
    EXPECT_EQ(dual.face_colours().size(), 1u);
    EXPECT_EQ(dual.vertex_colours().size(), 1u);
    ASSERT_EQ(dual.view_edges().size(), 12u);
    ASSERT_EQ(dual.edge_colours().size(), 1u);
    // The one coloured edge is found through the colour map, so the test does not depend on the
    // order of the dual's edges.
    const auto &e = dual.view_edges()[dual.edge_colours().begin()->first];
    EXPECT_EQ(e, std::vector<int>({0, 2}));
    EXPECT_TRUE(dual.edge_colours().begin()->second == green);
  }
}

// A pole lies at radius squared over plane distance: 3 * 3 / 2 = 4.5. Radius 0 puts the vertices
// on the centre but still makes the 8 faces.
TEST(Dual, RadiusAndDistance)
{
  col_geom_v cube = make_cube();
  for (auto &v : cube.vertex_store())
    v = v * 2 + coord3(1, 0, 0); // faces at distance 2 from (1, 0, 0)
  geom_v dual;
  make_dual(cube, &dual, 3.0, coord3(1, 0, 0), 1e20);
  ASSERT_EQ(dual.view_vertices().size(), 6u);
  for (const auto &v : dual.view_vertices())
    EXPECT_NEAR((v - coord3(1, 0, 0)).len(), 4.5, 1e-12);

  geom_v zero;
  make_dual(cube, &zero, 0.0, coord3(1, 2, 3), 1e20);
  for (const auto &v : zero.view_vertices())
    EXPECT_EQ(compare_coords_eps(v, coord3(1, 2, 3), 1e-15), 0);
  EXPECT_EQ(zero.view_faces().size(), 8u);
}

// One dual vertex per face must come out even where no pole exists, or later indices would shift.
// Such vertices are placed at the limit of 100 from the centre.
TEST(Dual, FarAndDegenerateFacesKeepTheirVertex)
{
  geom_v g;
  g.append_vertices({coord3(0, 0, 0), coord3(1, 0, 0), coord3(0, 1, 0),
                     coord3(1, 1, 1), coord3(2, 2, 2), coord3(0, 0, 5)});
  g.append_face({0, 1, 2});    // plane through the centre
  g.append_face({0, 3, 4});    // collinear: no plane
  g.append_face({});           // no vertices
  g.append_face({5, 1, 2});    // an ordinary plane
  geom_v dual;
  make_dual_vertices(g, &dual, 1.0, coord3(0, 0, 0), 100);
  ASSERT_EQ(dual.view_vertices().size(), 4u);
  EXPECT_NEAR(dual.view_vertices()[0].len(), 100, 1e-9);
  // The plane is z = 0, so the vertex lies along the z axis; either sign is accepted.
  EXPECT_NEAR(std::fabs(dual.view_vertices()[0].z), 100, 1e-9);
  EXPECT_NEAR(dual.view_vertices()[1].len(), 100, 1e-9);
  EXPECT_NEAR(dual.view_vertices()[2].len(), 100, 1e-9);
  // Face 3 keeps its own pole: n . p = 1 for every point p of its plane.
  const coord3 pole = dual.view_vertices()[3];
  for (int idx : {5, 1, 2})
    EXPECT_NEAR(dot(pole, g.view_vertices()[idx]), 1, 1e-12);
}

TEST(Dual, FewVerticesKeepFacesAligned)
{
  geom_v two;
  two.append_vertices({coord3(0, 0, 0), coord3(1, 0, 0)});
  two.append_face({0, 1});
  geom_v d2;
  make_dual(two, &d2, 1, coord3(0, 0, 1), 1e20);
  EXPECT_EQ(d2.view_vertices().size(), 1u);
  EXPECT_TRUE(d2.view_faces().empty());

  col_geom_v g = make_cube();
  // Vertex 8 gives an empty dual face 8, which keeps face indices equal to the cube's vertex
  // indices.
  g.append_vertex(coord3(9, 9, 9)); // on no face
  geom_v d;
  make_dual(g, &d, 1, coord3(0, 0, 0), 1e20);
  ASSERT_EQ(d.view_faces().size(), 9u);
  EXPECT_TRUE(d.view_faces()[8].empty());
}
