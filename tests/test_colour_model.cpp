#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/msg_buf.h"
#include "colour/color_map.h"
#include "geometry/services.h"
#include "geometry/col_geom.h"
#include "models/families.h"
#include "platonic_fixtures.h"
#include "tests/poly_measures.h"

namespace {

using poly_measures::edge_count;

// Each point of a has a point of b within eps, and the sizes agree.
bool same_point_sets(const std::vector<coord3> &a,
                     const std::vector<coord3> &b, double eps)
{
  if (a.size() != b.size())
    return false;
  for (const auto &p : a) {
    bool found = false;
    for (const auto &q : b)
      found = found || (p - q).len() < eps;
    if (!found)
      return false;
  }
  return true;
}

} // namespace

TEST(ReplaceWithDual, PlatonicDualsAndBack)
{
  for (const auto &s : platonic::all_solids()) {
    // Off the origin, so the centre is taken from the model.
    geom_v g = s.geom;
    transform_vertices(g, make_translation(coord3(3, -2, 5)));
    const geom_v orig = g;
    ASSERT_TRUE(replace_with_dual(g)) << s.name;
    EXPECT_EQ((int)g.view_vertices().size(), s.F) << s.name;
    EXPECT_EQ((int)g.view_faces().size(), s.V) << s.name;
    EXPECT_EQ(edge_count(g), s.E) << s.name;
    for (const auto &f : g.view_faces())
      EXPECT_EQ((int)f.size(), s.faces_at_vert) << s.name;
    // Reciprocation about the midsphere: the dual's midsphere is the same,
    // so the dual of the dual is the model itself.
    ASSERT_TRUE(replace_with_dual(g)) << s.name;
    EXPECT_TRUE(same_point_sets(g.view_vertices(), orig.view_vertices(), 1e-9))
        << s.name;
    EXPECT_EQ((int)g.view_faces().size(), s.F) << s.name;
  }
}

TEST(ReplaceWithDual, NoFaceSidesFails)
{
  col_geom_v g;
  g.append_vertex(coord3(1, 0, 0));
  g.append_vertex(coord3(0, 1, 0));
  g.append_edge_between(0, 1);
  char msg[errmsg_size] = "";
  EXPECT_FALSE(replace_with_dual(g, msg));
  EXPECT_STRNE(msg, "");
  EXPECT_EQ(g.view_vertices().size(), 2u);
  EXPECT_EQ(g.view_edges().size(), 1u);

  geom_v empty;
  EXPECT_FALSE(replace_with_dual(empty, nullptr));
  EXPECT_TRUE(empty.view_vertices().empty());
}

TEST(ReplaceWithDual, FacePlanesThroughCentreGiveAntipodalPairs)
{
  // Three squares through the centre and four triangles on the vertices
  // of an octahedron: each square's pole is a point at infinity.
  geom_v g;
  g.edit_vertices() = platonic::octa_verts(); // +x -x +y -y +z -z
  g.edit_faces() = {{0, 2, 1, 3}, {0, 4, 1, 5}, {2, 4, 3, 5}, {0, 2, 4},
                    {0, 3, 5},    {1, 2, 5},    {1, 3, 4}};
  ASSERT_TRUE(replace_with_dual(g));
  ASSERT_EQ(g.view_vertices().size(), 7u + 3u);
  int far = 0;
  for (const auto &v : g.view_vertices()) {
    if (v.len() < 2) {
      EXPECT_NEAR(v.len(), std::sqrt(3.0) / 2, 1e-12); // r^2 / d
      continue;
    }
    far++;
    EXPECT_NEAR(v.len(), 1140, 1e-9);
    // Along a coordinate axis (a square's normal), with its twin opposite.
    EXPECT_NEAR(std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z), 1140, 1e-9);
    int twins = 0;
    for (const auto &w : g.view_vertices())
      twins += (v + w).len() < 1e-9;
    EXPECT_EQ(twins, 1);
  }
  EXPECT_EQ(far, 6);
  // Each vertex lay in two squares and two triangles: its dual face meets
  // two far vertices and so is doubled twice.
  ASSERT_EQ(g.view_faces().size(), 6u);
  for (const auto &f : g.view_faces())
    EXPECT_EQ(f.size(), 16u);
}

namespace {

// The colours given to one kind of element, each element's colour looked
// up; fails the test for an element without an RGBA colour.
std::set<std::pair<int, int>> colour_keys(const elem_colour_map &cols,
                                          int count)
{
  std::set<std::pair<int, int>> keys;
  EXPECT_EQ((int)cols.size(), count);
  for (const auto &c : cols) {
    EXPECT_TRUE(c.second.is_value());
    keys.insert({c.second.red * 65536 + c.second.green * 256 + c.second.blue,
                 c.second.alpha});
  }
  return keys;
}

} // namespace

TEST(ColourModel, FacesByPlaneAngleVerticesByFigure)
{
  std::unique_ptr<color_map> uniform(make_color_map("uniform"));
  ASSERT_TRUE(uniform);
  // Truncated icosidodecahedron: squares, hexagons and decagons, with mean
  // corner angles 90, 120 and 144 degrees; one kind of vertex.
  col_geom_v g;
  ASSERT_TRUE(resolve_model(g, "u28", nullptr));
  ASSERT_EQ(g.view_faces().size(), 30u + 20u + 12u);
  for (int f = 0; f < (int)g.view_faces().size(); f++) {
    const int sides = (int)g.face_at(f).size();
    const int mean = 180 - 360 / sides;
    EXPECT_EQ(g.get_face_colour(f), uniform->get_colour(mean)) << sides;
  }
  EXPECT_EQ(colour_keys(g.face_colours(), 62).size(), 3u);
  EXPECT_EQ(colour_keys(g.vertex_colours(), 120).size(), 1u);
  EXPECT_TRUE(g.edge_colours().empty());
}

TEST(ColourModel, DualsAreRecoloured)
{
  std::unique_ptr<color_map> uniform(make_color_map("uniform"));
  // Rhombic dodecahedron: twelve quadrilaterals (mean angle 90) around
  // vertices of two kinds, with flat vertex figures; hexakis icosahedron:
  // 120 triangles (mean 60), every vertex coloured.
  const struct {
    const char *name;
    int faces, mean, vert_kinds; // vert_kinds 0: not checked
  } cases[] = {{"rd", 12, 90, 2}, {"u28_d", 120, 60, 0}};
  for (const auto &c : cases) {
    col_geom_v g;
    ASSERT_TRUE(resolve_model(g, c.name, nullptr)) << c.name;
    ASSERT_EQ((int)g.view_faces().size(), c.faces) << c.name;
    for (int f = 0; f < c.faces; f++)
      EXPECT_EQ(g.get_face_colour(f), uniform->get_colour(c.mean)) << c.name;
    const auto kinds =
        colour_keys(g.vertex_colours(), (int)g.view_vertices().size());
    if (c.vert_kinds) {
      EXPECT_EQ((int)kinds.size(), c.vert_kinds) << c.name;
    }
  }
  // A geometry without colours stays without.
  geom_v plain;
  ASSERT_TRUE(resolve_model(plain, "rd", nullptr));
  EXPECT_EQ(plain.view_faces().size(), 12u);
}
