/*
 * Checks merging of coincident vertices, edges and faces, and the congruence test for two
 * geometries. Most cases build a geometry that holds duplicates, often a cube plus a copy with
 * other index orders, merge it, and then check counts, order, colours and the classes that link
 * new elements to old ones. Merging sorts and renumbers vertices, so the tests often identify
 * elements by coordinates. The letters v, e and f in the element string choose what is merged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "base/colour_value.h"
#include "geometry/col_geom.h"
#include "geometry/merge.h"

namespace {

colour_value rgba(double r, double g, double b, double a = 1)
{
  colour_value c;
  c.set_from_rgba(r, g, b, a);
  return c;
}

// Unit cube, vertex i at (bit 0, bit 1, bit 2) of i, faces outward.
col_geom_v make_cube()
{
  col_geom_v g;
  // For example, vertex 5 is binary 101 and lies at (1, 0, 1).
  for (int i = 0; i < 8; i++)
    g.append_vertex(coord3(i & 1, (i >> 1) & 1, (i >> 2) & 1));
  g.append_faces({{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3},
                  {0, 4, 6, 2}, {1, 3, 7, 5}});
  // Faces alone do not provide edge elements; this adds the cube's 12, which the edge counts and
  // edge colours below rely on.
  g.add_face_edges();
  return g;
}

// The cube with its corners listed in reverse and its faces reversed and
// rotated: the same solid in other index orders.
col_geom_v make_permuted_cube(const coord3 &shift)
{
  const col_geom_v cube = make_cube();
  col_geom_v g;
  for (int i = 7; i >= 0; i--)
    g.append_vertex(cube.view_vertices()[i] + shift);
  for (int f = 5; f >= 0; f--) {
    std::vector<int> face;
    // Corner idx was appended at position 7 - idx, and inserting at the front reverses the cycle.
    // Face {1, 3, 7, 5} becomes {2, 0, 4, 6}, then {0, 4, 6, 2} after the rotation.
    for (int idx : cube.view_faces()[f])
      face.insert(face.begin(), 7 - idx);
    std::rotate(face.begin(), face.begin() + 1, face.end());
    g.append_face(face);
  }
  g.add_face_edges();
  return g;
}

// Makes faces comparable whatever their vertex numbering, starting corner or direction. Because
// the result is a set, duplicate faces collapse into one entry, so callers check the face count
// separately.
std::set<std::vector<int>> face_vertex_sets(const geom_if &g)
{
  // Each face as the sorted list of the coordinates' bit numbers.
  std::set<std::vector<int>> out;
  for (const auto &f : g.view_faces()) {
    std::vector<int> ids;
    for (int idx : f) {
      const coord3 &p = g.view_vertices()[idx];
      ids.push_back((int)std::lround(p.x) + 2 * (int)std::lround(p.y) +
                    4 * (int)std::lround(p.z));
    }
    std::sort(ids.begin(), ids.end());
    out.insert(ids);
  }
  return out;
}

} // namespace

TEST(Merge, NoVerticesChangesNothing)
{
  geom_v g;
  // The face and edge refer to vertices that do not exist. With no vertices the merge returns
  // false before touching them, and the caller's classes keep their size.
  g.append_face({0, 1, 2});
  g.append_edge_between(0, 1);
  merge_classes equivs(1);
  EXPECT_FALSE(merge_coincident(g, "vef", &equivs, false, 1, 1e-12));
  EXPECT_EQ(g.view_faces().size(), 1u);
  EXPECT_EQ(equivs.size(), 1u);
}

TEST(Merge, DoubledCubeGivesTheCube)
{
  col_geom_v g = make_cube();
  g.append_geom(make_permuted_cube(coord3(0, 0, 0)));
  ASSERT_TRUE(merge_coincident_simple(g, "vef", 1e-12));
  EXPECT_EQ(g.view_vertices().size(), 8u);
  EXPECT_EQ(g.view_edges().size(), 12u);
  EXPECT_EQ(g.view_faces().size(), 6u);
  EXPECT_EQ(face_vertex_sets(g), face_vertex_sets(make_cube()));
  // Sorted order: x first, then y, then z.
  for (size_t i = 1; i < g.view_vertices().size(); i++)
    EXPECT_EQ(compare_coords_eps(g.view_vertices()[i - 1],
                                 g.view_vertices()[i], 1e-12),
              -1);
  // Each kept face still runs as it did (outward): its area vector points
  // away from the centre.
  for (const auto &f : g.view_faces()) {
    // Passing false leaves the normal unscaled. Its sign against the direction from the cube's
    // centre is what matters here.
    const coord3 n = face_normal(g.view_vertices(), f, false);
    const coord3 c = centroid(g.view_vertices(), f);
    EXPECT_GT(dot(n, c - coord3(0.5, 0.5, 0.5)), 0);
  }
}

TEST(Merge, VerticesOnlyRenumbersEdgesAndFaces)
{
  col_geom_v g = make_cube();
  g.append_geom(make_cube());
  // With the letter v alone, the doubled faces and edges all stay, and their indices are rewritten
  // to the 8 remaining vertices.
  ASSERT_TRUE(merge_coincident_simple(g, "v", 1e-12));
  EXPECT_EQ(g.view_vertices().size(), 8u);
  EXPECT_EQ(g.view_faces().size(), 12u);
  EXPECT_EQ(g.view_edges().size(), 24u);
  EXPECT_EQ(face_vertex_sets(g), face_vertex_sets(make_cube()));
  for (const auto &f : g.view_faces())
    for (int idx : f)
      EXPECT_LT(idx, 8);
}

TEST(Merge, ToleranceChainsNeighbours)
{
  geom_v g;
  // The outer two points are 1.2e-12 apart, more than the tolerance, but each is 0.6e-12 from the
  // middle one. Closeness passes along the chain, so the three become one vertex, and the first in
  // sorted order is kept.
  g.append_vertices({coord3(0, 0, 0), coord3(0.6e-12, 0, 0),
                     coord3(1.2e-12, 0, 0)});
  merge_coincident_simple(g, "v", 1e-12);
  ASSERT_EQ(g.view_vertices().size(), 1u);
  EXPECT_EQ(g.view_vertices()[0].x, 0);

  geom_v h;
  // A gap equal to the tolerance does not merge; it has to be smaller. The two points are still
  // sorted.
  h.append_vertices({coord3(1e-12, 0, 0), coord3(0, 0, 0)});
  merge_coincident_simple(h, "v", 1e-12);
  EXPECT_EQ(h.view_vertices().size(), 2u);
  EXPECT_EQ(h.view_vertices()[0].x, 0);
}

TEST(Merge, OppositeFacesMergeAndDegenerateOnesStay)
{
  // The added letter s changes which direction the kept face ends up with; the faces that count as
  // equal are the same.
  for (const std::string elems : {"vf", "vfs"}) {
    geom_v g;
    g.append_vertices({coord3(0, 0, 0), coord3(1, 0, 0), coord3(0, 1, 0),
                       coord3(0, 0, 1e-13)});
    // Sorting puts (0, 1, 0) before (1, 0, 0), so old vertices 0, 1, 2, 3 become 0, 2, 1, 0. The
    // first face is then the cycle 0, 2, 1, stored as {2, 1, 0} when its direction is kept and as
    // {0, 1, 2} with s.
    g.append_face({0, 1, 2});
    g.append_face({2, 1, 0});
    g.append_face({3, 1, 2}); // vertex 3 merges into 0
    // Both ends merge into vertex 0. Edges are not in the element string, so the collapsed edge
    // {0, 0} remains.
    g.append_edge_unchecked({0, 3});
    merge_coincident(g, elems, nullptr, false, 1, 1e-12);
    ASSERT_EQ(g.view_faces().size(), 1u) << elems;
    if (elems == "vf")
      EXPECT_EQ(g.view_faces()[0], std::vector<int>({2, 1, 0}));
    else
      EXPECT_EQ(g.view_faces()[0], std::vector<int>({0, 1, 2}));
    EXPECT_EQ(g.view_edges(), std::vector<std::vector<int>>({{0, 0}}));
  }
}

TEST(Merge, WithoutVertexLetterVerticesStayButAreSorted)
{
  geom_v g;
  g.append_vertices({coord3(1, 0, 0), coord3(0, 1, 0), coord3(0, 0, 0),
                     coord3(0, 0, 1e-13), coord3(1, 0, 1e-13),
                     coord3(0, 1, 1e-13)});
  g.append_face({0, 1, 2});
  g.append_face({5, 3, 4}); // on coincident vertices, other direction
  merge_coincident_simple(g, "ef", 1e-12);
  ASSERT_EQ(g.view_vertices().size(), 6u);
  // The finer tolerance of 1e-14 makes the 1e-13 offsets count, so vertices must also be in order
  // within a coincident group.
  for (size_t i = 1; i < 6; i++)
    EXPECT_LE(compare_coords_eps(g.view_vertices()[i - 1],
                                 g.view_vertices()[i], 1e-14),
              0);
  ASSERT_EQ(g.view_faces().size(), 1u);
  // The kept face is the first one, through its own vertices, direction
  // kept.
  std::vector<coord3> pts;
  // Sorting has changed the indices, so the face is followed through its coordinates. A z of
  // exactly 0 marks the first face's vertices; those of the second have 1e-13.
  for (int idx : g.view_faces()[0])
    pts.push_back(g.view_vertices()[idx]);
  EXPECT_EQ(pts[0].z, 0);
  EXPECT_EQ(pts[1].z, 0);
  EXPECT_EQ(pts[2].z, 0);
  EXPECT_GT(face_normal(g.view_vertices(), g.view_faces()[0], false).z, 0);

  // A face through two coincident vertices keeps its direction although
  // they share a run number.
  geom_v h;
  h.append_vertices({coord3(0, 0, 0), coord3(1, 0, 0), coord3(0, 0, 1e-13)});
  h.append_face({2, 1, 0});
  merge_coincident_simple(h, "f", 1e-12);
  // Now (0, 0, 0), (0, 0, 1e-13), (1, 0, 0): the cycle 2 -> 1 -> 0 of old
  // indices is 1 -> 2 -> 0.
  EXPECT_EQ(h.view_faces(), std::vector<std::vector<int>>({{0, 1, 2}}));
}

TEST(Merge, BlendTypes)
{
  const colour_value red = rgba(1, 0, 0);
  const colour_value blue = rgba(0, 0, 1, 0.5);
  struct blend_case {
    std::vector<colour_value> cols; // of three coincident vertices
    int blend;
    colour_value want;
  };
  // Type 0 takes the first colour as it is, even an index. Types 1 and 2 pass over the index
  // colour here and take the first or last RGBA colour. Type 3 averages red and blue, skipping the
  // unset one, with alpha 1 rather than the mean 0.75. Type 7 leaves the result unset.
  const blend_case cases[] = {
      {{invisible_colour, colour_value(3), red}, 1, red},
      {{invisible_colour, colour_value(), invisible_colour}, 1, colour_value()},
      {{invisible_colour, invisible_colour, invisible_colour}, 1,
       invisible_colour},
      {{colour_value(3), red, blue}, 0, colour_value(3)},
      {{red, colour_value(3), blue}, 2, blue},
      {{red, blue, colour_value()}, 3, rgba(0.5, 0, 0.5, 1)},
      {{red, blue, red}, 7, colour_value()},
  };
  for (const blend_case &bc : cases) {
    col_geom_v g;
    for (int i = 0; i < 3; i++) {
      // The small steps in z keep the three vertices within tolerance but fix their sorted order,
      // so first and last are well defined.
      g.append_vertex(coord3(0, 0, i * 1e-13));
      g.set_vertex_colour(i, bc.cols[i]);
    }
    // A vertex with no partner sorts last and must keep its colour under every blend type.
    g.append_vertex(coord3(5, 0, 0));
    g.set_vertex_colour(3, colour_value(9));
    merge_coincident_blend(g, "v", bc.blend, 1e-12);
    ASSERT_EQ(g.view_vertices().size(), 2u);
    EXPECT_TRUE(g.get_vertex_colour(0) == bc.want) << "blend " << bc.blend;
    EXPECT_TRUE(g.get_vertex_colour(1) == colour_value(9));
  }
}

TEST(Merge, EdgeAndFaceColoursFollowTheirElements)
{
  col_geom_v g = make_cube();
  g.append_geom(make_permuted_cube(coord3(0, 0, 0)));
  // Colour by face position: the face through the corners with x = 1.
  for (int i = 0; i < (int)g.view_faces().size(); i++) {
    // True when each corner has x = 1. Both copies of that face get the same green, which must end
    // up on a single merged face.
    bool right = true;
    for (int idx : g.view_faces()[i])
      right = right && g.view_vertices()[idx].x == 1;
    if (right)
      g.set_face_colour(i, rgba(0, 1, 0));
  }
  g.set_edge_colour(0, colour_value(4)); // edge {0, 1} of the first cube
  merge_coincident(g, "vef", nullptr, false, 0, 1e-12);
  ASSERT_EQ(g.face_colours().size(), 1u);
  // The colour map is keyed by element index. The merge may have moved the face, so the index is
  // read from the map and checked by coordinates.
  const int f = g.face_colours().begin()->first;
  for (int idx : g.view_faces()[f])
    EXPECT_EQ(g.view_vertices()[idx].x, 1);
  ASSERT_EQ(g.edge_colours().size(), 1u);
  const auto &e = g.view_edges()[g.edge_colours().begin()->first];
  EXPECT_EQ(compare_coords_eps(g.view_vertices()[e[0]], coord3(0, 0, 0), 1e-12),
            0);
  EXPECT_EQ(compare_coords_eps(g.view_vertices()[e[1]], coord3(1, 0, 0), 1e-12),
            0);
}

TEST(Merge, ClassesKeepColoursOnTheirElements)
{
  col_geom_v g;
  g.append_vertices({coord3(3, 0, 0), coord3(1, 0, 0), coord3(2, 0, 0),
                     coord3(1, 0, 0)});
  g.set_vertex_colour(0, colour_value(30)); // at x = 3
  g.set_vertex_colour(2, colour_value(20)); // at x = 2
  g.append_face({0, 1, 2});
  g.set_face_colour(0, colour_value(7));
  merge_classes equivs;
  // The classes are indexed 0 for vertices, 1 for edges and 2 for faces. Each maps a new index to
  // the set of old ones: old vertices 1 and 3, both at x = 1, form new vertex 0.
  ASSERT_TRUE(merge_coincident_equivs(g, "vef", &equivs, 1e-12));
  ASSERT_EQ(g.view_vertices().size(), 3u); // x = 1, 2, 3
  EXPECT_TRUE(g.get_vertex_colour(1) == colour_value(20));
  EXPECT_TRUE(g.get_vertex_colour(2) == colour_value(30));
  EXPECT_FALSE(g.get_vertex_colour(0).is_set());
  EXPECT_TRUE(g.get_face_colour(0) == colour_value(7));
  ASSERT_EQ(equivs.size(), 3u);
  EXPECT_EQ(equivs[0], (std::map<int, std::set<int>>{
                           {0, {1, 3}}, {1, {2}}, {2, {0}}}));
  EXPECT_EQ(equivs[2], (std::map<int, std::set<int>>{{0, {0}}}));

  // With classes kept a merged vertex keeps its kept member's colour, even
  // when a blend is asked for.
  col_geom_v h;
  h.append_vertices({coord3(0, 0, 0), coord3(0, 0, 0)});
  // Blend type 3 would average these to (0.5, 0, 0.5), but since classes are requested the red of
  // the kept vertex 0 survives.
  h.set_vertex_colour(0, rgba(1, 0, 0));
  h.set_vertex_colour(1, rgba(0, 0, 1));
  ASSERT_TRUE(merge_coincident(h, "v", &equivs, false, 3, 1e-12));
  ASSERT_EQ(h.view_vertices().size(), 1u);
  EXPECT_TRUE(h.get_vertex_colour(0) == rgba(1, 0, 0));
}

TEST(Congruence, CopyMovedWithinTolerance)
{
  const col_geom_v a = make_cube();
  // The shift of 1e-7 is within the tolerance of 1e-5 but beyond the 1e-8 used at the end, where
  // the same pair must fail.
  const col_geom_v b = make_permuted_cube(coord3(1e-7, -1e-7, 0));
  merge_classes equivs;
  ASSERT_TRUE(check_congruence(a, b, &equivs, 1e-5));
  ASSERT_EQ(equivs.size(), 3u);
  const int counts[3] = {8, 12, 6};
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ((int)equivs[k].size(), counts[k]);
    // Elements of b are numbered after those of a: vertices 0 to 7 belong to a and 8 to 15 to b.
    // Congruence needs each class to hold one element from each side.
    for (const auto &kv : equivs[k]) {
      ASSERT_EQ(kv.second.size(), 2u);
      EXPECT_LT(*kv.second.begin(), counts[k]);
      EXPECT_GE(*kv.second.rbegin(), counts[k]);
    }
  }
  EXPECT_FALSE(check_congruence(a, b, nullptr, 1e-8));
}

TEST(Congruence, DifferentGeometriesFail)
{
  const col_geom_v cube = make_cube();
  col_geom_v big = make_cube();
  // Scaling about the origin moves the other corners away from the small cube's, so 8 + 8 vertices
  // give 15 classes. The classes are filled in even though the check fails.
  for (auto &v : big.vertex_store())
    v = v * 2;
  merge_classes equivs;
  EXPECT_FALSE(check_congruence(cube, big, &equivs, 1e-5));
  EXPECT_EQ(equivs[0].size(), 15u); // the origin is shared

  // Counts agree (two classes of two) but each class holds two points of
  // the same geometry.
  geom_v a, b;
  a.append_vertices({coord3(0, 0, 0), coord3(0, 0, 0)});
  b.append_vertices({coord3(1, 0, 0), coord3(1, 0, 0)});
  EXPECT_FALSE(check_congruence(a, b, nullptr, 1e-5));

  // A class of three and a class of one.
  geom_v c, d;
  c.append_vertices({coord3(0, 0, 0), coord3(0, 0, 0)});
  d.append_vertices({coord3(0, 0, 0), coord3(1, 0, 0)});
  EXPECT_FALSE(check_congruence(c, d, nullptr, 1e-5));

  // The flag on merge_coincident takes the geometry as two halves.
  col_geom_v both = make_cube();
  both.append_geom(make_permuted_cube(coord3(0, 0, 0)));
  EXPECT_TRUE(merge_coincident(both, "vef", nullptr, true, 0, 1e-8));
  // The halves are vertices 0, 1 and 2, 3. Each coincident pair lies within one half, so nothing
  // matches across them and the result is false.
  geom_v same;
  same.append_vertices({coord3(0, 0, 0), coord3(0, 0, 0), coord3(1, 0, 0),
                        coord3(1, 0, 0)});
  EXPECT_FALSE(merge_coincident(same, "vef", nullptr, true, 0, 1e-8));
}

TEST(Merge, NormaliseIndexCycleAndListOrder)
{
  struct norm_case {
    std::vector<int> in, out;
    bool reversed;
  };
  // A cycle is rotated to start at its smallest index and reversed if that gives the smaller list:
  // {1, 3, 2} read backwards from 1 is {1, 2, 3}. Two entries need no reversal, and a repeated
  // smallest index must still lead to the smallest list, as {4, 0, 0, 2} shows.
  const norm_case cases[] = {{{3, 1, 2}, {1, 2, 3}, false},
                             {{1, 3, 2}, {1, 2, 3}, true},
                             {{5, 2}, {2, 5}, false},
                             {{4, 0, 0, 2}, {0, 0, 2, 4}, false},
                             {{7}, {7}, false},
                             {{}, {}, false}};
  for (const norm_case &nc : cases) {
    std::vector<int> l = nc.in;
    EXPECT_EQ(normalise_index_cycle(l), nc.reversed);
    EXPECT_EQ(l, nc.out);
  }
  // A shorter list comes first whatever it holds, and equal lengths compare element by element.
  // Equal lists give false, as a strict ordering for sorting requires.
  EXPECT_TRUE(index_list_less({9, 9}, {0, 0, 0}));
  EXPECT_TRUE(index_list_less({0, 1, 2}, {0, 1, 3}));
  EXPECT_FALSE(index_list_less({0, 1, 3}, {0, 1, 3}));
}
