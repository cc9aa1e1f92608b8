/*
 * Checks the class that colours the vertices, edges and faces of a geometry. A test builds a small
 * model, binds a coloring to it by pointer, calls one colouring method and reads the result back
 * from the model's own colour maps. Most methods take a bool: false stores the computed number as
 * an index colour, true sends that number through the colour maps added earlier. Index results
 * show the number a rule computes, while grey maps make a mapped number readable from its bytes.
 * Other tests cover copying, binding and the reading of an option text into three colorings, for
 * vertices, edges and faces in that order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "colour/coloring.h"
#include "platonic_fixtures.h"
#include "tests/colour_fixtures.h"

namespace {

// A map of n explicit colours, index i giving grey level i.
color_map_map *grey_map(int n)
{
  // Entries run from 0 to n - 1, so grey_map(10) has none for index 10. The pointer returned is a
  // bare heap object; callers hand it to add_map and do not delete it themselves.
  color_map_map *m = new color_map_map;
  for (int i = 0; i < n; i++)
    m->set_col(i, rgba(i, i, i));
  return m;
}

// Gathers the distinct numbers in use and drops the element keys, so it cannot tell whether
// elements were left without an entry. Tests that care compare the size of the colour map as well.
std::set<int> index_set(const elem_colour_map &cols)
{
  std::set<int> s;
  for (const auto &e : cols)
    s.insert(e.second.index);
  return s;
}

// ---- binding, colouring every element, passing stored indices through

TEST(Coloring, ColourAllElementsStoresTheColourAsGiven)
{
  col_geom_v g = platonic::named("tetrahedron");
  coloring clrng(&g);
  clrng.add_map(grey_map(10));
  clrng.colour_all_faces(colour_value(3));
  // Without this check the loop below would pass on an empty map. A tetrahedron has four faces, so
  // four entries are due.
  ASSERT_EQ(g.face_colours().size(), 4u);
  for (const auto &e : g.face_colours())
    EXPECT_EQ(e.second, colour_value(3));
  // Index 3 lies inside the ten-entry map and turns into grey 3; the stored entry itself is
  // replaced by the RGBA colour.
  clrng.apply_map_to_faces();
  for (const auto &e : g.face_colours())
    EXPECT_EQ(e.second, rgba(3, 3, 3));

  // Unset removes the entries of the elements, not entries beyond them.
  g.set_vertex_colour(1, colour_value(5));
  // The tetrahedron's vertices are 0 to 3, so entry 4 belongs to no vertex. The unset call walks
  // the vertices, which removes entry 1 and leaves entry 4 behind.
  g.set_vertex_colour(4, colour_value(5));
  clrng.colour_all_vertices(colour_value());
  EXPECT_EQ(g.vertex_colours().size(), 1u);
  EXPECT_EQ(g.get_vertex_colour(4), colour_value(5));

  // Only edges of the edge list are coloured.
  clrng.colour_all_edges(colour_value(1));
  // The model has faces but an empty edge list, and the sides of faces do not count as edges until
  // they are added to it.
  EXPECT_TRUE(g.edge_colours().empty());
}

TEST(Coloring, ApplyMapLeavesRgbaEntries)
{
  col_geom_v g = platonic::named("cube");
  // Fills the edge list from the face sides, so that edges 0 and 1 exist to be coloured.
  g.add_face_edges();
  coloring clrng(&g);
  clrng.add_map(grey_map(10));
  g.set_edge_colour(0, colour_value(7));
  g.set_edge_colour(1, rgba(1, 2, 3, 4));
  clrng.apply_map_to_edges();
  EXPECT_EQ(g.get_edge_colour(0), rgba(7, 7, 7));
  EXPECT_EQ(g.get_edge_colour(1), rgba(1, 2, 3, 4));
  // Ten of the cube's twelve edges had no colour, and mapping must not create entries for them.
  EXPECT_EQ(g.edge_colours().size(), 2u);
}

// Without a geometry, or with one that carries no colours, nothing happens;
// set_geom binds one later.
TEST(Coloring, NoColouredGeometryIsLeftAlone)
{
  col_geom_v lights;
  coloring none;
  none.colour_all_faces(colour_value(1));
  none.colour_faces_by_angle(true);
  none.colour_vertices_by_angle(true);
  none.colour_edges_proper(false);
  none.colour_edges_by_parts(false);
  none.colour_vertices_from_faces();
  none.colour_faces_by_lights_normal(lights);
  // The light set arrives empty and gets the six default lights although there is no geometry to
  // colour, so preparing it must not depend on one being bound.
  EXPECT_EQ(lights.view_vertices().size(), 6u); // the lights still prepared

  geom_v plain = platonic::all_solids()[1].geom;
  coloring on_plain(&plain);
  on_plain.colour_edges_proper(false);
  // On a geometry with colours this method adds the face sides to the edge list. The list still
  // being empty shows that it stopped before changing the model.
  EXPECT_TRUE(plain.view_edges().empty());

  col_geom_v g = platonic::named("cube");
  none.set_geom(&g);
  none.colour_faces_by_index(false);
  EXPECT_EQ(g.face_colours().size(), 6u);
}

TEST(Coloring, CopyKeepsMapsAndGeometryButCloneIsAPlainChain)
{
  col_geom_v g = platonic::named("cube");
  coloring a(&g);
  a.add_map(grey_map(4));
  a.set_shift(1);
  coloring b(a);
  EXPECT_EQ(b.get_geom(), &g);
  ASSERT_EQ(b.get_cmaps().size(), 1u);
  // Different pointers mean that the copy has a map object of its own and does not share the
  // source's.
  EXPECT_NE(b.get_cmaps()[0], a.get_cmaps()[0]);
  // The shift is copied too: index 2 plus shift 1 looks up entry 3.
  EXPECT_EQ(b.get_colour(2), rgba(3, 3, 3));

  coloring c;
  c = a;
  EXPECT_EQ(c.get_geom(), &g);
  EXPECT_EQ(c.get_colour(0), rgba(1, 1, 1));

  // A clone is made through the map interface and is only a chain of maps, so the geometry binding
  // does not travel with it. Code that needs the binding must copy the coloring instead.
  std::unique_ptr<color_map> cl(a.clone());
  EXPECT_EQ(dynamic_cast<coloring *>(cl.get()), nullptr);
  EXPECT_NE(dynamic_cast<color_map_multi *>(cl.get()), nullptr);
}

// ---- reading a colouring option

TEST(Coloring, ReadColorings)
{
  struct row {
    const char *option;
    bool ok;
    // Positions 0, 1 and 2 stand for vertices, edges and faces, as the rows with a single letter
    // show: "sqrt4hz,v" changes position 0 alone.
    int maps[3]; // member counts after the call; -1: left as it was
  };
  // The letter, its comma and 253 more commas make exactly 255 characters, so the bad map name
  // starts just past the part that is read. If it were read, the call would fail instead of giving
  // the faces an empty chain.
  const std::string long_option = "f," + std::string(253, ',') + "nosuchmap";
  const row rows[] = {
      {"vef,spread", true, {1, 1, 1}},
      {"e,f,spread", true, {-1, 1, 1}},
      {"ef,spread,spread", true, {-1, 2, 2}},
      {"2hz", true, {0, 0, 0}},
      {"sqrt4hz,v", true, {0, -1, -1}},
      {"", true, {0, 0, 0}},
      {",,,", true, {0, 0, 0}},
      {long_option.c_str(), true, {-1, -1, 0}}, // past 255: ignored
      {"-1hz", false, {-1, -1, -1}},
      {"f,spread,nosuchmap", false, {-1, -1, -1}},
      {"vx", false, {-1, -1, -1}},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.option);
    col_geom_v g;
    // Each coloring starts with three maps, a count that no row expects after a change, so one
    // left alone can be told from one replaced.
    coloring clrngs[3] = {coloring(&g), coloring(&g), coloring(&g)};
    for (auto &c : clrngs) {
      c.add_map(grey_map(2));
      c.add_map(grey_map(3));
      c.add_map(grey_map(4));
    }
    // Old text in the buffer shows that a successful read without warnings clears the message.
    char msg[errmsg_size] = "old";
    EXPECT_EQ(read_colorings(clrngs, r.option, msg), r.ok);
    for (int k = 0; k < 3; k++) {
      if (r.maps[k] < 0) {
        EXPECT_EQ(clrngs[k].get_cmaps().size(), 3u) << k;
        EXPECT_EQ(clrngs[k].get_geom(), &g);
      }
      else {
        EXPECT_EQ((int)clrngs[k].get_cmaps().size(), r.maps[k]) << k;
        // A coloring named by the option is replaced as a whole and loses its geometry, so a
        // caller has to call set_geom afterwards. A failed read replaces none of the three, even
        // where an earlier part such as "spread" was good.
        EXPECT_EQ(clrngs[k].get_geom(), nullptr);
      }
    }
    if (r.ok) {
      EXPECT_STREQ(msg, "");
    }
  }
}

TEST(Coloring, ReadColoringsMessages)
{
  coloring clrngs[3];
  char msg[errmsg_size];
  char expect[errmsg_size] = "";
  // The expected text is taken from the map reader itself, so this test checks that it is passed
  // on unchanged, not how it is worded.
  std::unique_ptr<color_map> m(make_color_map("-1hz", expect));
  ASSERT_EQ(m, nullptr);
  EXPECT_FALSE(read_colorings(clrngs, "v,-1hz", msg));
  EXPECT_STREQ(msg, expect);

  // A map that comes with a warning: the warning names the part.
  const char *warned = "map_red:0=blue";
  m.reset(make_color_map(warned, expect));
  ASSERT_NE(m, nullptr);
  // An empty warning would make the comparison below prove nothing.
  ASSERT_STRNE(expect, "");
  EXPECT_TRUE(read_colorings(clrngs, (std::string("f,") + warned).c_str(),
                             msg));
  // Parts are counted from 1 and the element letters count as a part: "f" is part 1 and the map is
  // part 2.
  EXPECT_EQ(std::string(msg), std::string("map 2: ") + expect);
  EXPECT_TRUE(read_colorings(clrngs, "spread", nullptr));
}

// ---- numbers from the geometry

TEST(Coloring, HeightBands)
{
  col_geom_v cube = platonic::named("cube"); // y from -1 to 1
  coloring clrng(&cube);
  // With no map added the height range is split into 256 bands, so y = -1 gives 0 and y = 1 gives
  // 255.
  clrng.colour_vertices_by_height(false);
  for (int i = 0; i < 8; i++)
    EXPECT_EQ(cube.get_vertex_colour(i).index,
              cube.view_vertices()[i].y < 0 ? 0 : 255);
  clrng.colour_faces_by_height(false);
  std::set<int> face_bands = index_set(cube.face_colours());
  // Faces are placed by their middle, so the four side faces sit at half height, on the border
  // between bands 127 and 128. Here they land on 127, while the tall model below gives 128 for its
  // middle vertex.
  EXPECT_EQ(face_bands, (std::set<int>{0, 127, 255}));

  clrng.add_map(grey_map(10));
  clrng.colour_vertices_by_height(false);
  // The size of the map sets the number of bands even when the colours are stored as indices: ten
  // entries give bands 0 to 9.
  EXPECT_EQ(index_set(cube.vertex_colours()), (std::set<int>{0, 9}));
  clrng.colour_vertices_by_height(true);
  // Vertex 0 may be at the bottom or the top of the cube, so its band is worked out here instead
  // of assumed.
  const int band0 = cube.view_vertices()[0].y < 0 ? 0 : 9;
  EXPECT_EQ(cube.get_vertex_colour(0), rgba(band0, band0, band0));

  // A tall model: the top is still the last band, not one past it.
  col_geom_v tall;
  tall.append_vertices({{0, 0, 0}, {0, 5e5, 0}, {0, 1e6, 0}});
  // The edge joins the lowest and highest vertices, so its middle is at 5e5 and it must get the
  // same band, 128, as the vertex there.
  tall.append_edge_unchecked({0, 2});
  coloring t(&tall);
  t.colour_vertices_by_height(false);
  EXPECT_EQ(tall.get_vertex_colour(0).index, 0);
  EXPECT_EQ(tall.get_vertex_colour(1).index, 128);
  EXPECT_EQ(tall.get_vertex_colour(2).index, 255);
  t.colour_edges_by_height(false);
  EXPECT_EQ(tall.get_edge_colour(0).index, 128);

  // Flat in y: every element in band 0.
  col_geom_v flat;
  // The height range is zero here, and dividing by it would give no usable fraction; band 0 is the
  // rule for this case.
  flat.append_vertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
  flat.append_face({0, 1, 2});
  coloring f(&flat);
  f.colour_vertices_by_height(false);
  f.colour_faces_by_height(false);
  EXPECT_EQ(index_set(flat.vertex_colours()), (std::set<int>{0}));
  EXPECT_EQ(flat.get_face_colour(0).index, 0);
}

TEST(Coloring, DirectionAndNormalBands)
{
  col_geom_v g;
  g.append_vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}});
  // The first two edges are the same line in opposite directions, and the last two point up and
  // down. An edge has no front end, so level edges must give 0 and upright ones 255 whichever way
  // they are stored.
  g.append_edge_unchecked({0, 1});
  g.append_edge_unchecked({1, 0});
  g.append_edge_unchecked({0, 2});
  g.append_edge_unchecked({0, 3});
  coloring clrng(&g);
  clrng.colour_edges_by_direction(false);
  EXPECT_EQ(g.get_edge_colour(0).index, 0);
  EXPECT_EQ(g.get_edge_colour(1).index, 0);
  EXPECT_EQ(g.get_edge_colour(2).index, 255);
  EXPECT_EQ(g.get_edge_colour(3).index, 255);

  col_geom_v cube = platonic::named("cube");
  coloring c(&cube);
  c.colour_faces_by_normal(false);
  for (int i = 0; i < 6; i++) {
    const coord3 n = face_normal(cube.view_vertices(), cube.face_at(i), false);
    // Unlike edges, normals keep their sign: down gives 0, sideways the middle band and up 255.
    // The cube is aligned with the axes, so a limit of 0.5 separates the three cases.
    const int expect = n.y < -0.5 ? 0 : n.y > 0.5 ? 255 : 127;
    EXPECT_EQ(cube.get_face_colour(i).index, expect) << i;
  }
}

TEST(Coloring, AnglesOfFacesAndVertexFigures)
{
  // The number stored is an angle in whole degrees. A vertex takes that of the polygon formed
  // around it: three faces meet at a cube's vertex, giving a triangle and 60, and five at an
  // icosahedron's, giving a pentagon and 108.
  const struct {
    const char *solid;
    int face_angle, vertex_figure_angle;
  } rows[] = {{"tetrahedron", 60, 60},
              {"cube", 90, 60},
              {"octahedron", 60, 90},
              {"dodecahedron", 108, 60},
              {"icosahedron", 60, 108}};
  for (const auto &r : rows) {
    SCOPED_TRACE(r.solid);
    col_geom_v g = platonic::named(r.solid);
    coloring clrng(&g);
    clrng.colour_faces_by_angle(false);
    clrng.colour_vertices_by_angle(false);
    EXPECT_EQ(index_set(g.face_colours()), (std::set<int>{r.face_angle}));
    EXPECT_EQ(g.face_colours().size(), g.view_faces().size());
    EXPECT_EQ(index_set(g.vertex_colours()),
              (std::set<int>{r.vertex_figure_angle}));
    EXPECT_EQ(g.vertex_colours().size(), g.view_vertices().size());
  }

  // A pentagram; an isolated vertex loses the colour it had.
  col_geom_v star;
  // Successive points are 144 degrees apart, so the polygon winds twice round the centre and its
  // corner angle is 180 - 144 = 36, not the 108 of a convex pentagon.
  for (int i = 0; i < 5; i++)
    star.append_vertex(coord3(cos(4 * M_PI * i / 5), sin(4 * M_PI * i / 5), 0));
  star.append_face({0, 1, 2, 3, 4});
  star.append_vertex(coord3(0, 0, 5));
  star.set_vertex_colour(5, colour_value(9));
  coloring s(&star);
  // The map has 200 entries, so index 36 has a colour to be mapped to.
  s.add_map(grey_map(200));
  s.colour_faces_by_angle(false);
  EXPECT_EQ(star.get_face_colour(0).index, 36);
  s.colour_faces_by_angle(true);
  EXPECT_EQ(star.get_face_colour(0), rgba(36, 36, 36));
  s.colour_vertices_by_angle(false);
  EXPECT_FALSE(star.get_vertex_colour(5).is_set());
}

TEST(Coloring, SidesOrderIndexAndSets)
{
  col_geom_v g;
  g.append_vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}});
  g.append_face({0, 1, 2, 3});
  g.append_face({1, 4, 2});
  g.append_vertex(coord3(5, 5, 5)); // in no face
  coloring clrng(&g);
  clrng.colour_faces_by_sides(false);
  EXPECT_EQ(g.get_face_colour(0).index, 4);
  EXPECT_EQ(g.get_face_colour(1).index, 3);
  clrng.colour_vertices_by_order(false);
  // Vertices 1 and 2 are shared by the square and the triangle, which gives 2. Vertex 5, in no
  // face, still gets an entry, with index 0.
  const int order[] = {1, 2, 2, 1, 1, 0};
  for (int i = 0; i < 6; i++)
    EXPECT_EQ(g.get_vertex_colour(i).index, order[i]) << i;

  clrng.colour_vertices_by_index(false);
  for (int i = 0; i < 6; i++)
    EXPECT_EQ(g.get_vertex_colour(i).index, i);

  // Clearing first matters for vertex 3, which is in no set: the index colour from the step above
  // would otherwise still be there.
  g.vertex_colours().clear();
  clrng.colour_vertices_by_sets({{0, 1}, {1, 2}, {9}}, false);
  EXPECT_EQ(g.get_vertex_colour(0).index, 0);
  EXPECT_EQ(g.get_vertex_colour(1).index, 1); // the last set that holds it
  EXPECT_EQ(g.get_vertex_colour(2).index, 1);
  EXPECT_FALSE(g.get_vertex_colour(3).is_set());
  // Vertex 9 does not exist in this model of six vertices, yet its entry is stored; members of a
  // set are not checked against the vertex list.
  EXPECT_EQ(g.get_vertex_colour(9).index, 2);
}

TEST(Coloring, ConnectedParts)
{
  // Two cubes apart, the second one's faces first in the list.
  col_geom_v g = platonic::named("cube");
  // Both copies have the same coordinates. They are separate parts because each has its own
  // vertices, and faces are joined through vertex numbers, not positions.
  col_geom_v two;
  two.append_geom(g);
  two.append_geom(g);
  std::vector<std::vector<int>> faces = two.view_faces();
  std::rotate(faces.begin(), faces.begin() + 6, faces.end());
  two.edit_faces() = faces;
  const auto before = two.view_faces();
  coloring clrng(&two);
  clrng.colour_faces_by_parts(false);
  // Faces 0 to 5 now use the second copy's vertices and still get part 0, so face parts are
  // numbered by the order of the face list and not by vertex number.
  for (int i = 0; i < 12; i++)
    EXPECT_EQ(two.get_face_colour(i).index, i < 6 ? 0 : 1);
  EXPECT_EQ(two.view_faces(), before); // own faces keep their order

  // Triangles on 0-2 and 4-6 with vertex 3 alone: parts 0 and 2. The edge
  // stored larger end first is coloured where it is.
  col_geom_v e;
  for (int i = 0; i < 7; i++)
    e.append_vertex(coord3(i, 0, 0));
  // The lone vertex 3 takes up part number 1, which is why the second triangle is part 2. Edge {3,
  // 3} joins a vertex to itself: it stays in the list but gets no colour.
  e.edit_edges() = {{0, 1}, {1, 2}, {2, 0}, {4, 5}, {5, 6}, {4, 6}, {3, 3}};
  coloring ce(&e);
  ce.colour_edges_by_parts(false);
  EXPECT_EQ(e.view_edges().size(), 7u);
  for (int i = 0; i < 6; i++)
    EXPECT_EQ(e.get_edge_colour(i).index, i < 3 ? 0 : 2) << i;
  EXPECT_FALSE(e.get_edge_colour(6).is_set());
}

// No two elements that the colouring must tell apart share a number, and
// the numbers run from 0.
void expect_distinct(const elem_colour_map &cols,
                     const std::vector<std::pair<int, int>> &pairs)
{
  for (const auto &p : pairs)
    EXPECT_NE(get_elem_colour(cols, p.first), get_elem_colour(cols, p.second))
        << p.first << "-" << p.second;
}

// Pairs up the faces that meet along a side. Sorting the ends gives both faces the same key
// although they run along the side in opposite directions. It needs a closed model where two faces
// meet at each side, since both list positions are read without a check.
std::vector<std::pair<int, int>> face_neighbours(const geom_if &g)
{
  std::map<std::vector<int>, std::vector<int>> sides;
  for (size_t i = 0; i < g.view_faces().size(); i++) {
    const auto &f = g.view_faces()[i];
    for (size_t j = 0; j < f.size(); j++)
      sides[make_sorted_edge(f[j], f[(j + 1) % f.size()])].push_back((int)i);
  }
  std::vector<std::pair<int, int>> out;
  for (const auto &s : sides)
    out.push_back({s.second[0], s.second[1]});
  return out;
}

TEST(Coloring, ProperColourings)
{
  // Face colours are given as exact sets, which also proves that the numbers start at 0 without
  // gaps; for vertices just the count is checked. A cube needs three face colours, one for each
  // opposite pair, and two for its vertices, which alternate along the edges.
  const struct {
    const char *solid;
    std::set<int> face_colours;
    int vertex_colours;
  } rows[] = {{"cube", {0, 1, 2}, 2},
              {"octahedron", {0, 1}, 3},
              {"tetrahedron", {0, 1, 2, 3}, 4},
              {"dodecahedron", {0, 1, 2, 3}, 3},
              // Its faces meet as the dodecahedron's vertices do: a cubic
              // graph with pentagons, so three colours and no fewer.
              {"icosahedron", {0, 1, 2}, 4}};
  for (const auto &r : rows) {
    SCOPED_TRACE(r.solid);
    col_geom_v g = platonic::named(r.solid);
    coloring clrng(&g);
    clrng.colour_faces_proper(false);
    EXPECT_EQ(index_set(g.face_colours()), r.face_colours);
    expect_distinct(g.face_colours(), face_neighbours(g));
    clrng.colour_vertices_proper(false);
    EXPECT_EQ((int)index_set(g.vertex_colours()).size(), r.vertex_colours);
    std::vector<std::pair<int, int>> sides;
    for (const auto &f : g.view_faces())
      for (size_t j = 0; j < f.size(); j++)
        sides.push_back({f[j], f[(j + 1) % f.size()]});
    expect_distinct(g.vertex_colours(), sides);
  }

  // The Petersen graph, its edges given as two-vertex faces, and a face
  // with a vertex repeated next to itself.
  col_geom_v pet;
  for (int i = 0; i < 10; i++)
    pet.append_vertex(coord3(i, 0, 0));
  // Vertices 0 to 4 form the outer ring, 5 to 9 the inner star, and the middle line adds the
  // spokes, 15 edges in all. The graph needs three colours.
  for (int i = 0; i < 5; i++) {
    pet.append_face({i, (i + 1) % 5});
    pet.append_face({i, i + 5});
    pet.append_face({5 + i, 5 + (i + 2) % 5});
  }
  // Read naively, this face makes vertex 0 its own neighbour, and then no colour would do for it.
  // The loop below stops at face 15 because the first two vertices of this one are equal.
  pet.append_face({0, 0, 1});
  coloring cp(&pet);
  cp.colour_vertices_proper(false);
  EXPECT_EQ(index_set(pet.vertex_colours()), (std::set<int>{0, 1, 2}));
  for (int f = 0; f < 15; f++)
    EXPECT_NE(pet.get_vertex_colour(pet.face_at(f)[0]),
              pet.get_vertex_colour(pet.face_at(f)[1]));
}

TEST(Coloring, ProperEdgeColouringMakesFaceSidesEdges)
{
  col_geom_v g = platonic::named("cube");
  coloring clrng(&g);
  clrng.colour_edges_proper(false);
  // The cube comes without edges, so the twelve found here were added by the colouring call. The
  // count is asserted first because the checks after it rely on the list.
  ASSERT_EQ(g.view_edges().size(), 12u);
  EXPECT_TRUE(std::is_sorted(g.view_edges().begin(), g.view_edges().end()));
  EXPECT_EQ(index_set(g.edge_colours()), (std::set<int>{0, 1, 2}));
  // Colours are looked up by vertex pair because the order of the edge list differs from the order
  // of sides round a face. A side missing from the map would give unset colours on both sides of a
  // comparison, which count as equal and fail the test.
  std::map<std::vector<int>, colour_value> by_side;
  for (size_t i = 0; i < g.view_edges().size(); i++)
    by_side[g.view_edges()[i]] = g.get_edge_colour((int)i);
  for (const auto &f : g.view_faces())
    for (size_t j = 0; j < 4; j++)
      EXPECT_NE(by_side[make_sorted_edge(f[j], f[(j + 1) % 4])],
                by_side[make_sorted_edge(f[(j + 1) % 4], f[(j + 2) % 4])]);

  // An edge stored larger end first is the side itself: no twin is added.
  col_geom_v h = platonic::named("cube");
  const std::vector<int> side = h.face_at(0);
  h.append_edge_unchecked({std::max(side[0], side[1]), std::min(side[0], side[1])});
  coloring ch(&h);
  ch.colour_edges_proper(false);
  // Twelve and not thirteen: the reversed edge must be recognised as one of the cube's sides.
  EXPECT_EQ(h.view_edges().size(), 12u);
  EXPECT_TRUE(h.get_edge_colour(0).is_set());
}

TEST(Coloring, RankedAngles)
{
  const double s3 = std::sqrt(3.0);
  col_geom_v g;
  g.append_vertices({{0, 0, 0}, {2, 0, 0}, {1, s3, 0},   // equilateral
                     {5, 0, 0}, {6, 0, 0}, {5, 1, 0},    // right isosceles
                     {9, 0, 0}, {12, 0, 0}, {9, 3, 0},   // the same, larger
                     {20, 0, 0}, {21, 0, 0}, {21, 1, 0}, {20, 1, 0}});
  g.append_face({0, 1, 2});
  g.append_face({3, 4, 5});
  // Similar to the face before it but three times as large, and listed from another corner: its
  // right angle comes second, not first. Both must get the same number, so neither size nor
  // starting corner may count.
  g.append_face({8, 6, 7});
  g.append_face({9, 10, 11, 12});
  res_coloring clrng(&g);
  clrng.colour_faces_by_ranked_angles(false);
  const int q[] = {1500, 1875, 1875, 2700};
  for (int i = 0; i < 4; i++)
    EXPECT_EQ(g.get_face_colour(i).index, q[i]) << i;
  color_map_map *m = new color_map_map;
  // The map holds this one entry, so face 0 gets a colour while the other faces test what happens
  // to a number without one.
  m->set_col(1500, rgba(1, 2, 3));
  clrng.add_map(m);
  clrng.colour_faces_by_ranked_angles(true);
  EXPECT_EQ(g.get_face_colour(0), rgba(1, 2, 3));
  EXPECT_EQ(g.get_face_colour(1), colour_value(1875)); // no entry: the index
}

} // namespace
