#include <gtest/gtest.h>

#include "colour/coloring.h"
#include "platonic_fixtures.h"
#include "tests/colour_fixtures.h"

namespace {

col_geom_v make_cube()
{
  return col_geom_v(platonic::all_solids()[1].geom);
}

TEST(ColoringLights, Lights)
{
  coloring clrng;
  col_geom_v lights;
  clrng.prepare_lights(lights);
  ASSERT_EQ(lights.view_vertices().size(), 6u);
  EXPECT_EQ(lights.get_vertex_colour(4), rgba(255, 0, 255));
  EXPECT_EQ(lights.view_vertices()[5][2], -1);
  // Red and green each at cos 45 degrees: 0.7071 * 255 = 180.3.
  EXPECT_EQ(clrng.light_colour(coord3(1, 1, 0), lights), rgba(180, 180, 0));
  // Red, green and blue together saturate.
  EXPECT_EQ(clrng.light_colour(coord3(1, 1, 1), lights),
            rgba(147, 147, 147));

  col_geom_v one;
  one.append_vertex(coord3(2, 0, 0));
  one.set_vertex_colour(0, rgba(255, 0, 0));
  clrng.prepare_lights(one);
  EXPECT_EQ(one.view_vertices()[0][0], 1);
  EXPECT_EQ(clrng.light_colour(coord3(-1, 0, 0), one), rgba(0, 0, 0));
  EXPECT_EQ(clrng.light_colour(coord3(3, 0, 0), one), rgba(255, 0, 0));

  // A cube by its face normals: each face gets its own light.
  col_geom_v cube = make_cube();
  coloring c(&cube);
  col_geom_v none;
  c.colour_faces_by_lights_normal(none);
  for (int i = 0; i < 6; i++) {
    const coord3 n = face_normal(cube.view_vertices(), cube.face_at(i), false);
    int light = 0;
    for (int k = 0; k < 6; k++)
      if (dot(none.view_vertices()[k], n.unit()) > 0.9)
        light = k;
    EXPECT_EQ(cube.get_face_colour(i), none.get_vertex_colour(light)) << i;
  }
  // The same by face position, the cube being centred on the origin; the
  // vertices see three lights each.
  elem_colour_map by_normal = cube.face_colours();
  c.colour_faces_by_lights_position(none);
  EXPECT_EQ(cube.face_colours(), by_normal);
  c.colour_vertices_by_lights(none);
  for (const auto &e : cube.vertex_colours())
    EXPECT_EQ(e.second.alpha, 255);
  EXPECT_EQ(cube.vertex_colours().size(), 8u);
}

TEST(ColoringLights, ColoursFromNeighbours)
{
  // Three squares in a row: 0-1-4-3, 1-2-5-4, and 3-4-7-6 under the first.
  col_geom_v g;
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < 3; x++)
      g.append_vertex(coord3(x, y, 0));
  g.append_face({0, 1, 4, 3});
  g.append_face({1, 2, 5, 4});
  g.append_face({3, 4, 7, 6});
  g.edit_edges() = {{1, 4}, {4, 3}, {0, 1}, {7, 6}};
  g.set_face_colour(0, rgba(255, 0, 0, 255));
  g.set_face_colour(1, rgba(0, 0, 255, 100));
  g.set_face_colour(2, colour_value(7));
  g.set_edge_colour(2, colour_value(1));
  coloring clrng(&g);
  clrng.colour_edges_from_faces();
  EXPECT_EQ(g.get_edge_colour(0), rgba(128, 0, 128, 178)); // red and blue
  // Stored larger end first, still the side of faces 0 and 2: the RGBA
  // colour wins over the index colour.
  EXPECT_EQ(g.get_edge_colour(1), rgba(255, 0, 0, 255));
  EXPECT_EQ(g.get_edge_colour(2), rgba(255, 0, 0, 255)); // face 0 alone
  EXPECT_EQ(g.get_edge_colour(3), colour_value(7));

  g.set_face_colour(0, colour_value(4));
  g.set_face_colour(1, colour_value());
  g.edge_colours().clear();
  g.set_edge_colour(1, colour_value(2));
  clrng.colour_edges_from_faces();
  EXPECT_EQ(g.get_edge_colour(1), colour_value(4)); // the lower face's index
  EXPECT_EQ(g.get_edge_colour(0), colour_value(4));

  // Vertex 4 is in all three faces, vertex 2 only in the uncoloured one.
  g.set_face_colour(0, invisible_colour);
  g.set_face_colour(2, rgba(255, 255, 255, 255));
  g.set_vertex_colour(2, colour_value(3));
  clrng.colour_vertices_from_faces();
  EXPECT_EQ(g.get_vertex_colour(4), rgba(128, 128, 128, 128));
  EXPECT_EQ(g.get_vertex_colour(0), invisible_colour);
  EXPECT_EQ(g.get_vertex_colour(2), colour_value(3));
  EXPECT_EQ(g.get_vertex_colour(6), rgba(255, 255, 255, 255));

  g.vertex_colours().clear();
  g.edge_colours() = {{0, rgba(255, 0, 0)}, {1, colour_value(2)},
                      {3, colour_value(5)}};
  clrng.colour_vertices_from_edges();
  EXPECT_EQ(g.get_vertex_colour(4), rgba(255, 0, 0)); // edges 0 and 1
  EXPECT_EQ(g.get_vertex_colour(3), colour_value(2));
  EXPECT_EQ(g.get_vertex_colour(7), colour_value(5));
  EXPECT_FALSE(g.get_vertex_colour(0).is_set()); // edge 2 has no colour
  EXPECT_FALSE(g.get_vertex_colour(8).is_set()); // in no edge
}

} // namespace
