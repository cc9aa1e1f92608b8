/*
 * Runs small models through the functions that repeat a model under a set of transforms or a
 * symmetry group, and through two that pull distant vertices back to a sphere. The checks lean on
 * a block layout: copy k of a model with V vertices and F faces starts at vertex k * V and face k
 * * F, so dividing an index by the block size gives its copy. Where a function changes its
 * argument in place, a copy made beforehand serves as the reference. Computed positions are
 * compared within 1e-12, while points that must not move are compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "geometry/col_geom.h"
#include "models/repeat.h"
#include "platonic_fixtures.h"
#include "symmetry/symmetry.h"
#include "tests/poly_measures.h"

namespace {

// Matches the type of the face and edge lists, so a whole expected list can be written as one
// braced literal.
typedef std::vector<std::vector<int>> elems;

// Marks one vertex, one face and one edge with three different index colours, so a colour that
// lands on the wrong kind of element or at the wrong offset shows up. The edge has to be appended
// before its colour is set, since the colour refers to edge index 0.
col_geom_v coloured_tetrahedron()
{
  // A face of a regular tetrahedron lies opposite one vertex, so its outward direction is that
  // vertex negated.
  col_geom_v g(platonic::convex_solid(platonic::tetra_verts(),
                                      platonic::negated(
                                          platonic::tetra_verts())));
  g.set_vertex_colour(0, colour_value(7));
  g.set_face_colour(2, colour_value(9));
  g.append_edge_between(0, 1);
  g.set_edge_colour(0, colour_value(5));
  return g;
}

// Count of points in pts with no earlier point within 1e-9.
int distinct_points(const std::vector<coord3> &pts)
{
  return (int)platonic::unique_points(pts).size();
}

// Exact comparison without a tolerance, for points that should not have been recomputed at all.
// The size test comes first because the loop indexes b by the length of a.
bool same_points(const std::vector<coord3> &a, const std::vector<coord3> &b)
{
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); i++)
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z)
      return false;
  return true;
}

} // namespace

TEST(RepeatByTransforms, CopiesInSetOrderIntoItself)
{
  transform_set ts;
  fill_cyclic_transforms(ts, 3);
  for (int flags : {0, 7}) {
    col_geom_v g = coloured_tetrahedron();
    // g is both model and output below, so the expected positions must come from a copy taken
    // before the call.
    const col_geom_v orig = g;
    repeat_by_transforms(g, g, ts, flags);
    ASSERT_EQ(g.view_vertices().size(), 12u);
    ASSERT_EQ(g.view_faces().size(), 12u);
    int k = 0;
    for (const mat4 &t : ts) {
      for (int v = 0; v < 4; v++)
        EXPECT_LT((g.vertex_at(4 * k + v) - t * orig.vertex_at(v)).len(),
                  1e-12);
      for (int f = 0; f < 4; f++) {
        // Face indices refer to the whole vertex list, so those of copy k are raised by 4 * k: a
        // face {0, 1, 2} would read {8, 9, 10} in copy 2.
        std::vector<int> want = orig.face_at(f);
        for (int &i : want)
          i += 4 * k;
        EXPECT_EQ(g.face_at(4 * k + f), want);
      }
      k++;
    }
    if (flags == 0) {
      // The model's own colours, shifted with each copy.
      EXPECT_EQ(g.vertex_colours().size(), 3u);
      // Vertex 8 is 4 * 2 + 0, vertex 0 of copy 2. Likewise face 6 is 4 * 1 + 2, face 2 of copy 1,
      // and edge 2 is the single stored edge of copy 2.
      EXPECT_EQ(g.get_vertex_colour(8), colour_value(7));
      EXPECT_EQ(g.get_face_colour(6), colour_value(9));
      EXPECT_EQ(g.view_edges().size(), 3u);
      EXPECT_EQ(g.get_edge_colour(2), colour_value(5));
    }
    else {
      // Every element of copy k carries index k; face sides became edges.
      EXPECT_EQ(g.view_edges().size(), 18u);
      for (int i = 0; i < 12; i++) {
        EXPECT_EQ(g.get_vertex_colour(i), colour_value(i / 4));
        EXPECT_EQ(g.get_face_colour(i), colour_value(i / 4));
      }
      for (int i = 0; i < 18; i++)
        EXPECT_EQ(g.get_edge_colour(i), colour_value(i / 6));
    }
  }
}

// A model's own edges stay beside its face sides when they are not sides,
// once each whichever way round they were stored.
TEST(RepeatByTransforms, EdgesBesideTheFaceSidesAreKeptOnce)
{
  col_geom_v g = coloured_tetrahedron(); // edge {0, 1} is a side
  const int apex = g.append_vertex(coord3(0, 0, 5));
  g.append_edge_between(2, apex);
  // The same edge as the line before with its ends swapped, stored by the unchecked call so that
  // the model really holds it twice.
  g.append_edge_unchecked({apex, 2});
  g.append_edge_unchecked({apex, 3});
  transform_set ts;
  fill_cyclic_transforms(ts, 2);
  repeat_by_transforms(g, g, ts, repeat_colour_edges);
  // 6 sides and 2 free edges in each of the two copies.
  ASSERT_EQ(g.view_edges().size(), 16u);
  // The first eight edges belong to copy 0. They are compared as a set because their order inside
  // a copy is not what is tested, but each pair must have its lower index first, so {4, 3} has to
  // come back as {3, 4}.
  const std::set<std::vector<int>> first(g.view_edges().begin(),
                                         g.view_edges().begin() + 8);
  EXPECT_TRUE(first.count({2, 4}));
  EXPECT_TRUE(first.count({3, 4}));
  EXPECT_TRUE(first.count({0, 1}));
  for (int i = 0; i < 16; i++)
    EXPECT_EQ(g.get_edge_colour(i), colour_value(i / 8));
}

TEST(RepeatByTransforms, EmptySetAndUncolouredOutput)
{
  const col_geom_v model = coloured_tetrahedron();
  // The output starts out filled, which shows that an empty set clears old vertices and colours
  // instead of leaving them.
  col_geom_v out = model;
  repeat_by_transforms(out, model, transform_set(), 7);
  EXPECT_TRUE(out.view_vertices().empty());
  EXPECT_TRUE(out.vertex_colours().empty());

  // A geometry without colours still takes flags 7: the face sides become edges, 6 for each of 2
  // copies, although there is nowhere to put the colours.
  geom_v plain;
  transform_set ts;
  fill_cyclic_transforms(ts, 2);
  repeat_by_transforms(plain, model, ts, 7);
  EXPECT_EQ(plain.view_vertices().size(), 8u);
  EXPECT_EQ(plain.view_edges().size(), 12u);
}

TEST(RepeatBySymmetry, TetrahedronCompounds)
{
  // Two tetrahedra under Oh/Td share the vertices of a cube, five under
  // I/T those of a regular dodecahedron, and ten under Ih/T each of them
  // twice.
  struct {
    const char *whole, *part;
    int copies, dist_verts;
    const char *sym;
  } cases[] = {{"Oh", "Td", 2, 8, "Oh"},
               {"I", "T", 5, 20, "I"},
               {"Ih", "T", 10, 20, "Ih"},
               {"T", "T", 1, 4, "Td"}};
  for (const auto &c : cases) {
    col_geom_v g(platonic::convex_solid(
        platonic::tetra_verts(), platonic::negated(platonic::tetra_verts())));
    repeat_by_symmetry(g, c.whole, c.part, mat4());
    ASSERT_EQ((int)g.view_vertices().size(), 4 * c.copies) << c.whole;
    EXPECT_EQ(distinct_points(g.view_vertices()), c.dist_verts) << c.whole;
    for (const auto &v : g.view_vertices())
      EXPECT_NEAR(v.len(), std::sqrt(3.0), 1e-12);
    for (int f = 0; f < 4 * c.copies; f++)
      EXPECT_EQ(g.get_face_colour(f), colour_value(f / 4));
    EXPECT_EQ((int)g.view_edges().size(), 6 * c.copies);
    // The symbol is found from the finished geometry, and the copies' different colours do not
    // lower it.
    EXPECT_EQ(sym_group(g).get_symbol(), c.sym) << c.whole;
  }
}

TEST(RepeatBySymmetry, MirroredCopiesStillFaceOutward)
{
  // The second tetrahedron of the stella octangula is the first one
  // mirrored; each copy must keep its faces outward.
  col_geom_v g(platonic::all_solids()[0].geom);
  // Confirms that the model faces outward to begin with; otherwise the two checks after the repeat
  // would prove nothing.
  ASSERT_GT(poly_measures::signed_volume(g, 0, 4), 0);
  repeat_by_symmetry(g, "Oh", "Td", mat4());
  ASSERT_EQ(g.view_faces().size(), 8u);
  EXPECT_GT(poly_measures::signed_volume(g, 0, 4), 0);
  // Mirroring reverses the turning sense of a face, so this volume would be negative if the face's
  // vertex order were not reversed as well.
  EXPECT_GT(poly_measures::signed_volume(g, 4, 4), 0);
}

TEST(RepeatBySymmetry, AlignmentMovesTheModelFirst)
{
  // A point off every axis, turned by the alignment, then repeated: C4's
  // four copies sit at quarter turns of the turned point.
  col_geom_v g;
  g.append_vertex(coord3(1, 0, 0.5));
  const mat4 turn = make_rotation(unit_z, 0.3);
  repeat_by_symmetry(g, "C4", "C1", turn);
  ASSERT_EQ(g.view_vertices().size(), 4u);
  for (int k = 0; k < 4; k++) {
    const coord3 want(std::cos(0.3 + k * M_PI / 2), std::sin(0.3 + k * M_PI / 2),
                      0.5);
    // The order of the copies is left open. Four separate targets, each hit exactly once by four
    // vertices, still prove a one-to-one match.
    int hits = 0;
    for (const auto &v : g.view_vertices())
      hits += (v - want).len() < 1e-12;
    EXPECT_EQ(hits, 1) << k;
  }
}

TEST(RepeatBySymmetry, NameThatIsNoSymmetryLeavesGeometry)
{
  // One pair fails on the whole group and the other on the part, where D lacks its number.
  for (const auto &names : {std::pair<const char *, const char *>{"Xx", "C1"},
                            {"Oh", "D"}}) {
    col_geom_v g = coloured_tetrahedron();
    const col_geom_v orig = g;
    // The alignment is a real rotation, so a model moved before the names were checked would fail
    // the exact comparison.
    repeat_by_symmetry(g, names.first, names.second, make_rotation(unit_x, 1));
    EXPECT_TRUE(same_points(g.view_vertices(), orig.view_vertices()));
    EXPECT_EQ(g.view_faces(), orig.view_faces());
  }
}

TEST(RepeatBySymGroup, GroupOrderCopiesOrNothing)
{
  const col_geom_v model = coloured_tetrahedron();
  col_geom_v out;
  // D3 has 6 elements, giving 24 vertices. Flag 4 alone colours faces by copy: face 23 gets 23 / 4
  // = 5, while vertex 20, the first of copy 5, keeps the model's colour 7.
  EXPECT_TRUE(repeat_by_sym_group(out, model, sym_group("D3"), 4));
  EXPECT_EQ(out.view_vertices().size(), 24u);
  EXPECT_EQ(out.get_face_colour(23), colour_value(5));
  EXPECT_EQ(out.get_vertex_colour(20), colour_value(7));

  col_geom_v keep = model;
  // A default-constructed group gives nothing to repeat by, so the call returns false and the
  // filled output stays as it was.
  EXPECT_FALSE(repeat_by_sym_group(keep, model, sym_group(), 7));
  EXPECT_TRUE(same_points(keep.view_vertices(), model.view_vertices()));
  EXPECT_EQ(keep.get_face_colour(2), colour_value(9));
}

TEST(RepairFarDualVertices, NothingFarChangesNothing)
{
  col_geom_v g = coloured_tetrahedron();
  const col_geom_v orig = g;
  // The vertices lie at sqrt(3), about 1.732, from the centre, just inside the limit of 1.75.
  repair_far_dual_vertices(g, coord3(0, 0, 0), 1.75);
  EXPECT_TRUE(same_points(g.view_vertices(), orig.view_vertices()));
  EXPECT_EQ(g.view_faces(), orig.view_faces());
  EXPECT_EQ(g.view_edges(), orig.view_edges());
}

TEST(RepairFarDualVertices, FarVerticesGetAntipodalTwins)
{
  const coord3 c(1, 1, 1);
  col_geom_v g;
  g.append_vertex(c + coord3(1, 0, 0));   // 0, near
  g.append_vertex(c + coord3(0, 50, 0));  // 1, far
  g.append_vertex(c + coord3(0, 0, -40)); // 2, far
  g.append_vertex(c + coord3(0, 1, 0));   // 3, near
  g.set_vertex_colour(1, colour_value(4));
  g.append_face({0, 1, 3});
  g.append_face({0, 1, 2});
  g.append_face({0, 3, 0});
  g.append_edge_between(1, 2);
  g.set_edge_colour(0, colour_value(6));
  g.append_edge_between(0, 3);
  repair_far_dual_vertices(g, c, 10);

  ASSERT_EQ(g.view_vertices().size(), 6u);
  // Far vertices keep their index and move to distance 10 from c, and their twins on the opposite
  // side are appended in order: 4 for vertex 1, 5 for vertex 2.
  const coord3 want[] = {c + coord3(1, 0, 0),   c + coord3(0, 10, 0),
                         c + coord3(0, 0, -10), c + coord3(0, 1, 0),
                         c + coord3(0, -10, 0), c + coord3(0, 0, 10)};
  for (int i = 0; i < 6; i++)
    EXPECT_LT((g.vertex_at(i) - want[i]).len(), 1e-12) << i;
  EXPECT_EQ(g.get_vertex_colour(4), colour_value(4));
  EXPECT_FALSE(g.get_vertex_colour(5).is_set());

  // A face is run once for each choice between far vertex and twin, joined into one index list.
  // One far vertex gives 2 runs, two give 4 with the first switching fastest, and a face without
  // any is unchanged.
  EXPECT_EQ(g.view_faces(),
            (elems{{0, 1, 3, 0, 4, 3},
                   {0, 1, 2, 0, 4, 2, 0, 1, 5, 0, 4, 5},
                   {0, 3, 0}}));
  // The far-to-far edge gains three, each coloured as it; the near edge
  // stays alone.
  ASSERT_EQ(g.view_edges().size(), 5u);
  EXPECT_EQ(g.view_edges(), (elems{{1, 2}, {0, 3}, {2, 4}, {1, 5}, {4, 5}}));
  for (int e : {0, 2, 3, 4})
    EXPECT_EQ(g.get_edge_colour(e), colour_value(6)) << e;
  EXPECT_FALSE(g.get_edge_colour(1).is_set());
}

TEST(ClampToSphere, OnlyOutsideVerticesMove)
{
  geom_v g;
  g.append_vertex(coord3(2, 3, 4));  // at the radius exactly (centre 2,3,0)
  g.append_vertex(coord3(2, 3, 1));  // inside
  g.append_vertex(coord3(2, 13, 0)); // outside
  g.append_face({0, 1, 2});
  clamp_to_sphere(g, coord3(2, 3, 0), 4);
  EXPECT_TRUE(same_points({g.vertex_at(0), g.vertex_at(1)},
                          {coord3(2, 3, 4), coord3(2, 3, 1)}));
  // The vertex was 10 from the centre along y and is drawn in to 4, so y becomes 3 + 4 = 7.
  EXPECT_LT((g.vertex_at(2) - coord3(2, 7, 0)).len(), 1e-12);
  EXPECT_EQ(g.view_faces(), (elems{{0, 1, 2}}));
}
