/*
 * Exercises the basic editing operations of a geometry: appending, removing, joining, assigning,
 * edge collection and transformation. Most tests build a small geometry, apply one operation and
 * compare the complete face and edge lists, so order and index changes are checked along with the
 * contents. Removal also reports a map from old to new indices, which has to agree with the
 * renumbered lists. The index -1 ends the argument list of append_face_indices() and marks a
 * removed element in such a map.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "geometry/col_geom.h"
#include "geometry/geom_if.h"

namespace {

typedef std::vector<std::vector<int>> elems;

// Alternate corners of a cube make the tetrahedron. The faces are wound consistently: each edge is
// walked once in either direction, such as 0 to 1 in the first face and 1 to 0 in the second.
geom_v tetrahedron()
{
  geom_v g;
  g.append_vertex(coord3(1, 1, 1));
  g.append_vertex(coord3(1, -1, -1));
  g.append_vertex(coord3(-1, 1, -1));
  g.append_vertex(coord3(-1, -1, 1));
  g.append_face_indices(0, 1, 2, -1);
  g.append_face_indices(0, 3, 1, -1);
  g.append_face_indices(0, 2, 3, -1);
  g.append_face_indices(1, 3, 2, -1);
  return g;
}

} // namespace

TEST(GeomIf, Appends)
{
  geom_v g;
  // An append returns the index of the last element concerned. With nothing added to an empty list
  // that is -1.
  EXPECT_EQ(g.append_vertices({}), -1);
  EXPECT_EQ(g.append_vertices({coord3(0, 0, 0), coord3(1, 0, 0)}), 1);
  EXPECT_EQ(g.append_vertex(coord3(0, 1, 0)), 2);
  EXPECT_EQ(g.append_face_indices(0, 1, 2, -1), 0);
  // The terminator on its own stores a face without vertices, and that face still takes an index.
  EXPECT_EQ(g.append_face_indices(-1), 1);
  EXPECT_EQ(g.append_faces({{2, 1, 0}, {1}}), 3);
  EXPECT_EQ(g.view_faces(), (elems{{0, 1, 2}, {}, {2, 1, 0}, {1}}));

  std::vector<int> e = {5, 2};
  EXPECT_EQ(g.append_edge(e), 0);
  EXPECT_EQ(e, (std::vector<int>{2, 5})); // sorted in the caller's vector
  std::vector<int> again = {2, 5};
  // An edge that is already present is found and its index returned, so the list does not grow.
  EXPECT_EQ(g.append_edge(again), 0);
  EXPECT_EQ(g.append_edge_between(7, 1), 1);
  EXPECT_EQ(g.append_edges({{1, 7}, {3, 0}}), 2);
  EXPECT_EQ(g.view_edges(), (elems{{2, 5}, {1, 7}, {0, 3}}));
  // Unchecked edges are stored as given and not matched later.
  EXPECT_EQ(g.append_edge_unchecked({9, 8}), 3);
  EXPECT_EQ(g.append_edge_between(8, 9), 4);
  EXPECT_EQ(g.append_edges_unchecked({{9, 8}}), 5);
}

TEST(GeomIf, FaceVertexMod)
{
  geom_v g;
  g.append_face_indices(4, 5, 6, 7, -1);
  g.append_face_indices(9, -1);
  // The position wraps in both directions. With four vertices, -5 wraps to position 3 and gives 7,
  // and 9 wraps to position 1 and gives 5. The remainder operator alone would leave -5 at -1.
  const int want[][2] = {{0, 4}, {3, 7}, {4, 4}, {-1, 7}, {-4, 4}, {-5, 7},
                         {9, 5}};
  for (const auto &w : want)
    EXPECT_EQ(g.face_vertex_mod(0, w[0]), w[1]) << w[0];
  EXPECT_EQ(g.face_vertex_mod(1, -1), 9);
  EXPECT_EQ(g.face_vertex_mod(1, 3), 9);
}

TEST(GeomIf, RemoveVertices)
{
  struct {
    const char *name;
    std::vector<int> del;
    elems faces;
    elems edges;
    size_t verts;
  } cases[] = {
      {"one vertex", {1}, {{0, 1, 2}, {1, 2, 3, 0}}, {{1, 2}}, 4},
      {"two vertices", {1, 3}, {{1, 2, 0}}, {}, 3},
      // Repeats and bad entries do not stop the valid ones.
      {"repeats and out of range", {3, -2, 1, 1, 99}, {{1, 2, 0}}, {}, 3},
      {"out of range only", {5}, {{0, 1, 2, 3}, {2, 3, 4, 0}},
       {{0, 1}, {2, 3}}, 5},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    geom_v g;
    for (int i = 0; i < 5; i++)
      g.append_vertex(coord3(i, 0, 0));
    g.append_face_indices(0, 1, 2, 3, -1);
    g.append_face_indices(0, 1, -1); // short: goes with any removal
    g.append_face_indices(2, 3, 4, 0, -1);
    g.append_edge_between(0, 1);
    g.append_edge_between(2, 3);
    // The stray entry shows that the map is rebuilt and not merged. Afterwards it has one entry
    // for each of the five old vertices, removed ones included.
    std::map<int, int> o2n = {{42, 42}};
    g.remove_vertices(c.del, &o2n);
    EXPECT_EQ(g.view_faces(), c.faces);
    EXPECT_EQ(g.view_edges(), c.edges);
    EXPECT_EQ(g.view_vertices().size(), c.verts);
    EXPECT_EQ(o2n.size(), 5u);
    EXPECT_EQ(o2n.count(42), 0u);
  }

  geom_v g = tetrahedron();
  std::map<int, int> o2n = {{1, 1}};
  // An empty list still clears the map but touches nothing else.
  g.remove_vertices({}, &o2n);
  EXPECT_TRUE(o2n.empty());
  EXPECT_EQ(g.view_faces().size(), 4u);
  g.remove_vertex(0);
  // The one face without vertex 0 was {1, 3, 2}; the remaining indices each move down by one.
  EXPECT_EQ(g.view_faces(), (elems{{0, 2, 1}}));
  EXPECT_DOUBLE_EQ(g.vertex_at(0).y, -1);
}

TEST(GeomIf, RemoveEdgesAndFaces)
{
  geom_v g;
  for (int i = 0; i < 5; i++)
    g.append_edge_between(i, i + 1);
  std::map<int, int> o2n;
  // Edge 3 is named twice and 17 and -1 do not exist, so just edges 0 and 3 go. The survivors 1, 2
  // and 4 close up to 0, 1 and 2.
  g.remove_edges({3, 0, 3, 17, -1}, &o2n);
  EXPECT_EQ(g.view_edges(), (elems{{1, 2}, {2, 3}, {4, 5}}));
  EXPECT_EQ(o2n, (std::map<int, int>{{0, -1}, {1, 0}, {2, 1}, {3, -1}, {4, 2}}));

  for (int i = 0; i < 4; i++)
    g.append_face_indices(i, i, i, -1);
  g.remove_faces({2, 2}, &o2n);
  EXPECT_EQ(g.view_faces(), (elems{{0, 0, 0}, {1, 1, 1}, {3, 3, 3}}));
  g.remove_faces({}, &o2n);
  EXPECT_TRUE(o2n.empty());
  EXPECT_EQ(g.view_faces().size(), 3u);
}

TEST(GeomIf, AppendGeomAndAssignment)
{
  geom_v a;
  for (int i = 0; i < 3; i++)
    a.append_vertex(coord3(i, 0, 0));
  a.append_face_indices(0, 1, 2, -1);
  geom_v b = tetrahedron();
  b.append_edge_unchecked({3, 1});
  // Incoming indices are shifted by the three vertices already there, so face {0, 1, 2} becomes
  // {3, 4, 5} and edge {3, 1} becomes {6, 4}.
  a.append_geom(b);
  EXPECT_EQ(a.view_vertices().size(), 7u);
  EXPECT_EQ(a.face_at(1), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(a.view_edges(), (elems{{6, 4}})); // kept as stored

  // Appending a geometry to itself doubles it.
  geom_v t = tetrahedron();
  // Source and target are the same lists, so the original sizes must be fixed before anything
  // grows. The last face {1, 3, 2} reappears shifted by 4.
  t.append_geom(t);
  EXPECT_EQ(t.view_vertices().size(), 8u);
  ASSERT_EQ(t.view_faces().size(), 8u);
  EXPECT_EQ(t.face_at(7), (std::vector<int>{5, 7, 6}));

  // Assignment through the interface clears and appends; to itself it
  // changes nothing.
  geom_if &ti = t;
  ti = b;
  EXPECT_EQ(t.view_faces(), b.view_faces());
  geom_if &same = t;
  // A second reference hides the self-assignment from the compiler. Clearing before copying would
  // lose the geometry here.
  ti = same;
  EXPECT_EQ(t.view_vertices().size(), 4u);
  geom_v copy;
  copy = t;
  EXPECT_EQ(copy.view_edges(), t.view_edges());
}

TEST(GeomIf, AddFaceEdges)
{
  geom_v g = tetrahedron();
  g.add_face_edges();
  EXPECT_EQ(g.view_edges(),
            (elems{{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}));
  // Euler: V - E + F = 2 for the closed tetrahedron.
  EXPECT_EQ(4 - static_cast<int>(g.view_edges().size()) + 4, 2);

  geom_v h = tetrahedron();
  h.append_edge_between(7, 8); // not a face side: kept, at the end
  h.append_edge_between(1, 2); // a face side: found, not repeated
  h.add_face_edges();
  EXPECT_EQ(h.view_edges().size(), 7u);
  EXPECT_EQ(h.view_edges().back(), (std::vector<int>{7, 8}));

  // Existing entries take part: the result is merged, sorted and freed of repeats. The one-vertex
  // face gives the loop {4, 4}, and the two-vertex face passes 1-2 twice but yields it once.
  elems out = {{9, 9}, {0, 1}};
  geom_v odd;
  odd.append_face_indices(4, -1);
  odd.append_face_indices(2, 1, -1);
  collect_face_edges(odd, out);
  EXPECT_EQ(out, (elems{{0, 1}, {1, 2}, {4, 4}, {9, 9}}));
}

TEST(GeomIf, Transforms)
{
  geom_v g = tetrahedron();
  EXPECT_EQ(transform_vertices(g, mat4()), 4);
  EXPECT_DOUBLE_EQ(g.vertex_at(1).z, -1);

  // The matrix is stored by rows, with the shift in elements 3, 7 and 11. Vertex (1, -1, -1) turns
  // to (1, 1, -1) and then moves to (11, 1, -3).
  mat4 m; // a quarter turn about z, then a shift
  m[0] = 0;
  m[1] = -1;
  m[4] = 1;
  m[5] = 0;
  m[3] = 10;
  m[11] = -2;
  transform_vertices(g, m);
  EXPECT_DOUBLE_EQ(g.vertex_at(1).x, 11);
  EXPECT_DOUBLE_EQ(g.vertex_at(1).y, 1);
  EXPECT_DOUBLE_EQ(g.vertex_at(1).z, -3);

  elems lists = {{0, 1}, {}, {5}};
  // The offset is added without a lower limit, so 0 becomes -1, and an empty list stays in place.
  shift_indices(lists, -1);
  EXPECT_EQ(lists, (elems{{-1, 0}, {}, {4}}));
  EXPECT_EQ(make_sorted_edge(3, -2), (std::vector<int>{-2, 3}));
}
