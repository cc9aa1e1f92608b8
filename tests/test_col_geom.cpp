/*
 * Checks that colours stored by element index stay with their elements while a geometry is edited.
 * Colours live in maps beside the vertices, edges and faces, so whatever removes, appends,
 * reorders or copies elements has to renumber or copy the maps in step. The tests start with the
 * maps alone, go on to geometries built by hand, and end with colouring whole geometries and
 * blending colour lists. An element without an entry has an unset colour.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "colour/blend.h"
#include "colour/coloring.h"
#include "geometry/col_geom.h"
#include "geometry/services.h"

namespace {

typedef std::vector<std::vector<int>> elems;

// Takes components from 0 to 255 and hands them on as fractions from 0 to 1.
colour_value rgba(int r, int g, int b, int a = 255)
{
  colour_value c;
  c.set_from_rgba(r / 255.0, g / 255.0, b / 255.0, a / 255.0);
  return c;
}

const colour_value red = rgba(255, 0, 0);

col_geom_v cube()
{
  col_geom_v g;
  // The bits of i are the coordinates, so vertex 5 is (1, 0, 1); the face lists below rely on this
  // numbering.
  for (int i = 0; i < 8; i++)
    g.append_vertex(coord3(i & 1, (i >> 1) & 1, (i >> 2) & 1));
  g.append_faces({{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                  {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}});
  return g;
}

} // namespace

TEST(ColGeom, SetAndRenumber)
{
  elem_colour_map m;
  set_elem_colour(m, 3, colour_value());
  // Unset colours are not stored, so a map's size is the number of coloured elements.
  EXPECT_TRUE(m.empty());
  set_elem_colour(m, 3, colour_value(2));
  set_elem_colour(m, 5, red);
  set_elem_colour(m, 3, colour_value(-7)); // unset: erases
  EXPECT_EQ(m, (elem_colour_map{{5, red}}));

  elem_colour_map n = {{0, colour_value(0)}, {1, colour_value(1)},
                       {2, colour_value(2)}, {9, colour_value(9)}};
  // An empty renumbering means that nothing moved, not that everything was removed.
  renumber_elem_colours(n, {});
  EXPECT_EQ(n.size(), 4u);
  // Index 0 maps to -1 and is dropped, and so is 9, which the renumbering does not mention.
  // Indices 1 and 2 move down and take their colours with them.
  renumber_elem_colours(n, {{0, -1}, {1, 0}, {2, 1}});
  EXPECT_EQ(n, (elem_colour_map{{0, colour_value(1)}, {1, colour_value(2)}}));

  col_geom cg;
  EXPECT_FALSE(cg.get_face_colour(0).is_set());
  cg.set_face_colour(0, red);
  EXPECT_EQ(cg.get_face_colour(0), red);
  // The three offsets are added to the vertex, edge and face indices, so face 0 is copied to face
  // 1. Source and target are the same map here, so entries being added must not disturb the
  // reading.
  cg.append_colours(cg, 1, 1, 1); // from itself
  EXPECT_EQ(cg.face_colours(), (elem_colour_map{{0, red}, {1, red}}));
}

TEST(ColGeom, ColoursFollowRemoval)
{
  col_geom_v g;
  for (int i = 0; i < 4; i++)
    g.append_vertex(coord3(i, 0, 0));
  for (int i = 0; i < 3; i++)
    g.append_coloured_edge(i, i + 1, colour_value(10 + i));
  // Edge 2 becomes edge 1 and must bring colour 12 along; colour 11 goes with the removed edge.
  g.remove_edges({1});
  EXPECT_EQ(g.edge_colours(),
            (elem_colour_map{{0, colour_value(10)}, {1, colour_value(12)}}));

  // The -1 ends the list of indices.
  g.append_face_indices(0, 1, 2, -1);
  g.append_face_indices(1, 2, 3, -1);
  g.set_face_colour(0, colour_value(20));
  g.set_face_colour(1, colour_value(21));
  g.set_vertex_colour(3, colour_value(33));
  g.remove_vertices({});
  EXPECT_EQ(g.vertex_colours().size(), 1u);
  EXPECT_EQ(g.face_colours().size(), 2u);

  // Vertex 0 goes: face 0 and edge 0 go with it, the rest follow.
  std::map<int, int> o2n;
  // The repeated 0 counts once and 8, beyond the last vertex, is ignored. Vertices 1, 2, 3 become
  // 0, 1, 2, so the edge from 2 to 3 now runs from 1 to 2 and the colour of vertex 3 moves to
  // index 2.
  g.remove_vertices({0, 0, 8}, &o2n);
  EXPECT_EQ(o2n.at(3), 2);
  EXPECT_EQ(g.view_faces(), (elems{{0, 1, 2}}));
  EXPECT_EQ(g.face_colours(), (elem_colour_map{{0, colour_value(21)}}));
  EXPECT_EQ(g.view_edges(), (elems{{1, 2}}));
  EXPECT_EQ(g.edge_colours(), (elem_colour_map{{0, colour_value(12)}}));
  EXPECT_EQ(g.vertex_colours(), (elem_colour_map{{2, colour_value(33)}}));

  g.clear_geometry();
  EXPECT_TRUE(g.vertex_colours().empty());
  EXPECT_TRUE(g.edge_colours().empty());
  EXPECT_TRUE(g.face_colours().empty());
}

TEST(ColGeom, AppendAndCopies)
{
  col_geom_v a = cube();
  // Leaves 8 vertices, 2 faces and no edges, which are the offsets that the colours of b must be
  // shifted by.
  a.remove_faces({2, 3, 4, 5});
  col_geom_v b;
  b.append_vertex(coord3(0, 0, 0));
  b.append_face_indices(0, 0, 0, -1);
  b.set_face_colour(0, red);
  b.set_vertex_colour(0, colour_value(1));
  b.append_coloured_edge(0, 0, colour_value(2));
  a.append_geom(b);
  EXPECT_EQ(a.face_colours(), (elem_colour_map{{2, red}}));
  EXPECT_EQ(a.vertex_colours(), (elem_colour_map{{8, colour_value(1)}}));
  EXPECT_EQ(a.edge_colours(), (elem_colour_map{{0, colour_value(2)}}));

  geom_v plain;
  plain.append_vertex(coord3(1, 1, 1));
  // A source without colours adds its vertex but no entries, and the colours already there remain.
  a.append_geom(plain);
  EXPECT_EQ(a.vertex_colours().size(), 1u);

  // Appending a coloured geometry to itself doubles elements and colours.
  b.append_geom(b);
  EXPECT_EQ(b.view_faces(), (elems{{0, 0, 0}, {1, 1, 1}}));
  EXPECT_EQ(b.face_colours(), (elem_colour_map{{0, red}, {1, red}}));
  EXPECT_EQ(b.vertex_colours().size(), 2u);

  // The cast selects construction through the interface type, where the colours have to be found
  // from the object's actual type.
  col_geom_v from_col(static_cast<const geom_if &>(b));
  EXPECT_EQ(from_col.face_colours(), b.face_colours());
  col_geom_v from_plain(plain);
  EXPECT_TRUE(from_plain.vertex_colours().empty());
  EXPECT_EQ(from_plain.view_vertices().size(), 1u);
  col_geom_v copy(b);
  EXPECT_EQ(copy.edge_colours(), b.edge_colours());

  // Assigning through the interface takes the other's colours too.
  geom_if &ai = a;
  ai = b;
  EXPECT_EQ(a.face_colours(), b.face_colours());
  // Assigning a geometry without colours must also clear the old ones, or they would stick to
  // unrelated elements.
  a = plain;
  EXPECT_TRUE(a.face_colours().empty());
  EXPECT_EQ(a.view_vertices().size(), 1u);
}

TEST(ColGeom, AddFaceEdgesKeepsEdgeColours)
{
  col_geom_v g;
  for (int i = 0; i < 3; i++)
    g.append_vertex(coord3(i, i * i, 0));
  g.append_face_indices(0, 1, 2, -1);
  // Added with its ends in descending order, to see it recognised as the face side from 0 to 2.
  g.append_edge_unchecked({2, 0});
  g.set_edge_colour(0, red);
  g.add_face_edges();
  // The edges come back sorted with their ends in ascending order, so the red edge moves from
  // index 0 to index 1.
  EXPECT_EQ(g.view_edges(), (elems{{0, 1}, {0, 2}, {1, 2}}));
  EXPECT_EQ(g.edge_colours(), (elem_colour_map{{1, red}}));

  // An edge that exists already, whichever way round it is named, is recoloured and its index
  // returned; no second copy is added.
  EXPECT_EQ(g.append_coloured_edge(2, 1, colour_value(4)), 2);
  EXPECT_EQ(g.get_edge_colour(2), colour_value(4));
  g.append_coloured_edge(1, 2, colour_value());
  EXPECT_FALSE(g.get_edge_colour(2).is_set());
}

TEST(ColGeom, ColourAllElements)
{
  col_geom_v g = cube();
  // Asking for an edge colour creates the missing edges from the face sides: 8 - 12 + 6 = 2. The
  // unset colours leave vertices and faces without entries.
  g.colour_all_elements(colour_value(), red, colour_value());
  EXPECT_EQ(g.view_edges().size(), 12u); // V - E + F = 2
  EXPECT_EQ(g.edge_colours().size(), 12u);
  for (const auto &kv : g.edge_colours())
    EXPECT_EQ(kv.second, red);
  EXPECT_TRUE(g.vertex_colours().empty());
  EXPECT_TRUE(g.face_colours().empty());

  col_geom_v h = cube();
  h.set_vertex_colour(20, colour_value(1)); // beyond the count: left alone
  h.colour_all_elements(colour_value(3), colour_value(), colour_value(5));
  // With no edge colour to give, no edges are made.
  EXPECT_TRUE(h.view_edges().empty());
  // The 8 vertices of the cube plus the stray entry at 20.
  EXPECT_EQ(h.vertex_colours().size(), 9u);
  EXPECT_EQ(h.get_vertex_colour(7), colour_value(3));
  EXPECT_EQ(h.get_vertex_colour(20), colour_value(1));
  EXPECT_EQ(h.face_colours().size(), 6u);

  // Unset colours through the colouring erase the entries.
  coloring clr(&h);
  clr.colour_all_vertices(colour_value());
  EXPECT_EQ(h.vertex_colours(), (elem_colour_map{{20, colour_value(1)}}));
  // A geometry without colours is not touched.
  geom_v plain;
  plain.append_vertex(coord3(0, 0, 0));
  colour_all_vertices(plain, red);
}

TEST(Blend, Colours)
{
  const colour_value blue = rgba(0, 0, 255);
  const colour_value yellow = rgba(255, 255, 0);
  // Without ryb the components are averaged: yellow and blue give 127.5 in each, rounded to 128, a
  // grey, while ryb makes them green. Alpha mode 1 takes the mean, 2 the smallest and 3 the
  // largest. Index and invisible entries are passed over when a real colour is present.
  const struct {
    const char *name;
    std::vector<colour_value> cols;
    int alpha_mode;
    bool ryb;
    colour_value want;
  } cases[] = {
      {"empty", {}, 3, false, colour_value()},
      {"one index", {colour_value(4)}, 3, false, colour_value(4)},
      {"red and blue", {red, blue}, 3, false, rgba(128, 0, 128)},
      {"red and blue ryb", {red, blue}, 3, true, rgba(128, 0, 128)},
      {"yellow and blue", {yellow, blue}, 3, false, rgba(128, 128, 128)},
      {"yellow and blue ryb", {yellow, blue}, 3, true, rgba(0, 128, 0)},
      {"alpha smallest", {red, rgba(0, 0, 255, 0)}, 2, false, rgba(128, 0, 128, 0)},
      {"alpha largest", {red, rgba(0, 0, 255, 0)}, 3, false, rgba(128, 0, 128)},
      {"alpha mean", {red, rgba(0, 0, 255, 0)}, 1, false,
       rgba(128, 0, 128, 128)},
      {"index and red", {colour_value(2), red}, 3, false, red},
      {"two indices", {colour_value(2), colour_value(3)}, 3, false,
       colour_value()},
      {"index and invisible", {colour_value(2), invisible_colour}, 3, false,
       colour_value()},
      {"two invisible", {invisible_colour, invisible_colour}, 3, false,
       invisible_colour},
      {"invisible and red", {invisible_colour, red}, 3, false, red},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const colour_value got = blend_colours(c.cols, c.alpha_mode, c.ryb);
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(got.is_value(), c.want.is_value());
  }
}
