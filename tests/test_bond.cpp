// Face bonding, hole closing and face joining, held to the counts and
// positions of solids assembled from the Platonic fixtures.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "geometry/geom_if.h"
#include "geometry/orient.h"
#include "solids/bond.h"
#include "tests/platonic_fixtures.h"
#include "tests/poly_measures.h"

using namespace poly_measures;
using std::vector;

namespace {

// The second argument is the vertex set of the dual solid, whose points lie in the directions of
// the faces: six octahedron vertices for the cube's six faces.
geom_v cube() { return platonic::convex_solid(platonic::cube_verts(), platonic::octa_verts()); }
geom_v octahedron() { return platonic::convex_solid(platonic::octa_verts(), platonic::cube_verts()); }
geom_v icosahedron() { return platonic::convex_solid(platonic::icosa_verts(), platonic::icosa_face_dirs()); }

// The face whose vertices all have x = 1 (a cube face).
int face_at_x1(const geom_if &g)
{
  // Coordinates are 1 or -1, so 0.5 separates the two sides with plenty of room for rounding.
  // Returns -1 if no face qualifies.
  for (int f = 0; f < (int)g.view_faces().size(); f++) {
    bool all = true;
    for (int v : g.face_at(f))
      all = all && g.vertex_at(v).x > 0.5;
    if (all)
      return f;
  }
  return -1;
}

double dist(const coord3 &a, const coord3 &b) { return (a - b).len(); }

// Compares in order and without tolerance, since it is used to show that points were not touched
// at all.
bool same_points(const vector<coord3> &a, const vector<coord3> &b)
{
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); i++)
    if (dist(a[i], b[i]) != 0)
      return false;
  return true;
}

} // namespace

TEST(bond_faces, fused_cubes_make_a_closed_box)
{
  // A square face can be matched in several turns, but two cubes fused on it form the same box
  // whichever turn is used.
  for (int offset : {0, 1, 3}) {
    SCOPED_TRACE(offset);
    geom_v g = cube(), part = cube();
    const int f = face_at_x1(g);
    ASSERT_TRUE(bond_faces(g, part, f, 0, offset, true));
    // 8 + 8 - 4 vertices, 6 + 6 - 2 faces, no vertex twice.
    ASSERT_EQ(g.view_vertices().size(), 12u);
    ASSERT_EQ(g.view_faces().size(), 10u);
    const auto &v = g.view_vertices();
    double min_x = 1e9, max_x = -1e9;
    for (size_t i = 0; i < v.size(); i++) {
      min_x = std::min(min_x, v[i].x);
      max_x = std::max(max_x, v[i].x);
      // Distinct corners of the box are at least 2 apart, so a shared corner that was not merged
      // would show up as a distance near 0.
      for (size_t j = 0; j < i; j++)
        EXPECT_GT(dist(v[i], v[j]), 1.9);
    }
    // The part stands outside the face, not inside the cube.
    EXPECT_NEAR(min_x, -1, 1e-12);
    EXPECT_NEAR(max_x, 3, 1e-12);
    EXPECT_TRUE(closed_and_oriented(g));
    // Every side still measures 2, which a part attached with a twist or a scale would break.
    for (const auto &face : g.view_faces())
      for (size_t j = 0; j < face.size(); j++)
        EXPECT_NEAR(dist(v[face[j]], v[face[(j + 1) % face.size()]]), 2, 1e-12);
  }
}

TEST(bond_faces, pairs_the_part_face_backwards_from_the_offset)
{
  const geom_v orig = cube();
  const int f = face_at_x1(orig);
  const vector<int> &gf = orig.face_at(f);
  // Offsets 4 and 5 go past the last corner of the square and must wrap round to 0 and 1.
  for (int offset : {0, 1, 2, 4, 5}) {
    SCOPED_TRACE(offset);
    geom_v g = orig, part = orig;
    // Taken before the call because the part is moved by it; the indices stay valid since the
    // part's faces must not change.
    const vector<int> pf = part.face_at(2);
    ASSERT_TRUE(bond_faces(g, part, f, 2, offset, false));
    // With the last argument false nothing is merged: the base stays exactly as it was and just
    // the part is moved into place.
    EXPECT_TRUE(same_points(g.view_vertices(), orig.view_vertices()));
    EXPECT_EQ(g.view_faces(), orig.view_faces());
    ASSERT_EQ(part.view_faces(), orig.view_faces());
    // Walking the base face forwards walks the part face backwards, as two touching outward faces
    // run in opposite directions. For offset 1 and i = 2, (1 - 2) % 4 is -1 in C++, and adding 4
    // turns it into corner 3.
    for (int i = 0; i < 4; i++)
      EXPECT_NEAR(dist(part.vertex_at(pf[((offset - i) % 4 + 4) % 4]),
                       g.vertex_at(gf[i])),
                  0, 1e-12);
  }
}

TEST(bond_faces, bad_face_index_changes_nothing)
{
  geom_v g = cube(), part = cube();
  // The cube's faces are numbered 0 to 5, so 6 is just past the end.
  EXPECT_FALSE(bond_faces(g, part, 6, 0, 0, true));
  EXPECT_FALSE(bond_faces(g, part, 0, -1, 0, true));
  EXPECT_TRUE(same_points(g.view_vertices(), cube().view_vertices()));
  EXPECT_TRUE(same_points(part.view_vertices(), cube().view_vertices()));
}

TEST(close_holes, closed_and_empty_geometries_get_nothing)
{
  geom_v g = icosahedron();
  EXPECT_TRUE(close_holes(g));
  EXPECT_EQ(g.view_faces().size(), 20u);
  geom_v empty;
  EXPECT_TRUE(close_holes(empty));
  EXPECT_TRUE(empty.view_faces().empty());
}

TEST(close_holes, icosahedron_without_vertices_gets_pentagons)
{
  // Vertex 0 and the vertex opposite it.
  const geom_v ico = icosahedron();
  int opp = -1;
  for (int i = 0; i < 12; i++)
    if (dist(ico.vertex_at(i), -ico.vertex_at(0)) < 1e-9)
      opp = i;
  ASSERT_GT(opp, 0);

  struct row {
    vector<int> removed;
    size_t pentagons;
  };
  // Taking out a vertex removes its five triangles and closing the hole adds one pentagon, so the
  // count goes 20, 15, 16 for one vertex and 20, 10, 12 for two. The list is also given in reverse
  // to show that its order does not matter.
  for (const row &r : {row{{0}, 1}, row{{0, opp}, 2}, row{{opp, 0}, 2}}) {
    geom_v g = ico;
    g.remove_vertices(r.removed);
    ASSERT_EQ(g.view_faces().size(), 20 - 5 * r.pentagons);
    ASSERT_TRUE(close_holes(g));
    ASSERT_EQ(g.view_faces().size(), 20 - 4 * r.pentagons);
    EXPECT_TRUE(closed_and_oriented(g));
    vector<int> mins;
    for (size_t k = 0; k < r.pentagons; k++) {
      // New faces are appended after the old ones: with two pentagons among 12 faces they are
      // numbers 10 and 11.
      const vector<int> &p = g.face_at(g.view_faces().size() - r.pentagons + k);
      ASSERT_EQ(p.size(), 5u);
      mins.push_back(*std::min_element(p.begin(), p.end()));
      for (int j = 0; j < 5; j++) // a regular pentagon of edge 2
        EXPECT_NEAR(dist(g.vertex_at(p[j]), g.vertex_at(p[(j + 1) % 5])), 2, 1e-12);
    }
    // The new faces come in order of their smallest vertex index, which keeps the result
    // repeatable.
    EXPECT_TRUE(std::is_sorted(mins.begin(), mins.end()));
  }
}

TEST(close_holes, holes_meeting_at_a_vertex_are_refused)
{
  // Two faces of the octahedron that share one vertex only.
  geom_v g = octahedron();
  int a = 0, b = -1;
  for (int f = 1; f < 8 && b < 0; f++) {
    // Faces of an octahedron share two vertices across an edge, one at a corner, or none when
    // opposite; a count of 1 picks the corner case.
    int shared = 0;
    for (int v : g.face_at(f))
      shared += std::count(g.face_at(a).begin(), g.face_at(a).end(), v);
    if (shared == 1)
      b = f;
  }
  ASSERT_GT(b, 0);
  g.remove_faces({a, b});
  // A copy, so that the comparison below can tell whether a refused call left some faces behind.
  const auto faces = g.view_faces();
  EXPECT_FALSE(close_holes(g));
  EXPECT_EQ(g.view_faces(), faces);
}

TEST(join_faces, triangles_across_an_edge)
{
  struct row {
    vector<int> face, other, edge;
    bool ok;
    vector<int> joined;
  };
  // The joined face starts at the far end of the shared side, runs round the first face, then
  // takes the other's remaining vertices. For side 1 to 2 of 0, 1, 2, 4 this gives 2, 4, 0, 1,
  // then 6, 5 from the second face. The edge may be named either way round, but it must be a side
  // of both faces.
  const row rows[] = {
      {{0, 1, 2}, {0, 3, 1}, {0, 1}, true, {1, 2, 0, 3}},
      {{0, 1, 2}, {0, 3, 1}, {1, 0}, true, {1, 2, 0, 3}},
      // the second face runs the same way as the first
      {{0, 1, 2}, {0, 1, 3}, {0, 1}, true, {1, 2, 0, 3}},
      {{0, 1, 2}, {0, 1}, {0, 1}, true, {1, 2, 0}},
      {{0, 1, 2, 4}, {5, 2, 1, 6}, {2, 1}, true, {2, 4, 0, 1, 6, 5}},
      {{0, 1, 2}, {0, 3, 1}, {0, 2}, false, {}},
      {{0, 1, 2}, {0, 3, 4}, {0, 1}, false, {}},
  };
  for (const row &r : rows) {
    vector<int> face = r.face, other = r.other;
    ASSERT_EQ(join_faces(face, other, r.edge), r.ok);
    if (r.ok) {
      EXPECT_EQ(face, r.joined);
    }
  }
}
