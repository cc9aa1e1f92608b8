// The polygon-based name family, the setters of every solid class and the
// unit-edge builders, held to counts, unit edges and radii.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "base/msg_buf.h"
#include "geometry/geom_if.h"
#include "geometry/triangulate.h"
#include "models/services.h"
#include "solids/polygon.h"
#include "tests/poly_measures.h"

using std::map;
using std::string;
using namespace poly_measures;

namespace {

// Expected counts, filled by position, so member order matters. sizes maps a face's number of
// sides to how many such faces there are. For pri5, {{4, 5}, {5, 2}} means five squares and two
// pentagons: 5 + 2 gives f = 7, and 5 * 4 + 2 * 5 = 30 sides give e = 15, two sides to an edge.
struct shape {
  int v, e, f;
  map<int, int> sizes;
};

// Uses EXPECT throughout, so one wrong model reports all its mismatches together; the caller's
// SCOPED_TRACE supplies the name.
void expect_counts(const geom_if &g, const shape &c)
{
  EXPECT_EQ((int)g.view_vertices().size(), c.v);
  EXPECT_EQ(edge_count(g), c.e);
  EXPECT_EQ((int)g.view_faces().size(), c.f);
  EXPECT_EQ(face_sizes(g), c.sizes);
}

double max_radius(const geom_if &g)
{
  // An empty model gives 0 here and 1e100 from min_radius, so neither can pass for a real radius.
  double r = 0;
  for (const coord3 &p : g.view_vertices())
    r = std::max(r, p.len());
  return r;
}

double min_radius(const geom_if &g)
{
  double r = 1e100;
  for (const coord3 &p : g.view_vertices())
    r = std::min(r, p.len());
  return r;
}

} // namespace

TEST(polygon_model, names_give_unit_edge_solids)
{
  struct row {
    const char *name;
    shape c;
    bool closed;
  };
  // A star cap counts as one face with N sides, so pri5/2 has the counts of pri5. Digon caps are
  // not faces: ort2, gyr2 and snu2 have no entry for size 2. The three spellings of pri5 show that
  // case and a space before the number do not matter.
  const row rows[] = {
      {"pri5", {10, 15, 7, {{4, 5}, {5, 2}}}, true},
      {"PRI5", {10, 15, 7, {{4, 5}, {5, 2}}}, true},
      {"Pri 5", {10, 15, 7, {{4, 5}, {5, 2}}}, true},
      {"pri5/2", {10, 15, 7, {{4, 5}, {5, 2}}}, true},
      {"pri5/7", {10, 15, 7, {{4, 5}, {5, 2}}}, true},
      {"ant5", {10, 20, 12, {{3, 10}, {5, 2}}}, true},
      {"ant5/2", {10, 20, 12, {{3, 10}, {5, 2}}}, true},
      {"ant5/3", {10, 20, 12, {{3, 10}, {5, 2}}}, true},
      {"pyr4", {5, 8, 5, {{3, 4}, {4, 1}}}, true},
      {"pyr5/2", {6, 10, 6, {{3, 5}, {5, 1}}}, true},
      {"dip4", {6, 12, 8, {{3, 8}}}, true},
      {"dip5", {7, 15, 10, {{3, 10}}}, true},
      {"cup3", {9, 15, 8, {{3, 4}, {4, 3}, {6, 1}}}, true},
      {"cup5", {15, 25, 12, {{3, 5}, {4, 5}, {5, 1}, {10, 1}}}, true},
      {"ort3", {12, 24, 14, {{3, 8}, {4, 6}}}, true},
      {"gyr3", {12, 24, 14, {{3, 8}, {4, 6}}}, true},
      {"gyr5", {20, 40, 22, {{3, 10}, {4, 10}, {5, 2}}}, true},
      {"ort2", {8, 14, 8, {{3, 4}, {4, 4}}}, true},
      {"gyr2", {8, 14, 8, {{3, 4}, {4, 4}}}, true},
      {"snu2", {8, 18, 12, {{3, 12}}}, true},
      {"snu3", {12, 30, 20, {{3, 20}}}, true},
      {"snu4", {16, 40, 26, {{3, 24}, {4, 2}}}, true},
      {"snu5/2", {20, 50, 32, {{3, 30}, {5, 2}}}, true},
      // two triangular prisms, and two {3/2} prisms
      {"pri6/2", {12, 18, 10, {{3, 4}, {4, 6}}}, false},
      {"pri6/4", {12, 18, 10, {{3, 4}, {4, 6}}}, false},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    geom_v g;
    char msg[errmsg_size] = "untouched";
    // Three results are told apart in these tests: 0 for a model built, -1 for a name outside this
    // family, 1 for a name that is recognised but refused with a message.
    ASSERT_EQ(make_polygon_model(g, r.name, msg), 0);
    expect_counts(g, r.c);
    EXPECT_LT(side_error(g), 1e-9);
    if (r.closed) {
      EXPECT_TRUE(closed_and_oriented(g));
    }
  }
}

// Signed volume: positive when every face runs counter-clockwise seen
// from outside.
TEST(polygon_model, named_solids_face_outward)
{
  for (const char *name : {"pri5", "ant5", "pyr4", "dip5", "cup3", "ort4",
                           "gyr5", "snu2", "snu4", "snu5", "ant5/3"}) {
    geom_v g;
    ASSERT_EQ(make_polygon_model(g, name, nullptr), 0) << name;
    // Reversing all faces of a closed solid negates its volume, so the sign tells inside from
    // outside, which consistent winding alone cannot. ant5/3 is there because its step passes half
    // a turn.
    EXPECT_GT(poly_measures::signed_volume(g), 0) << name;
  }
}

TEST(polygon_model, shapes_hold_to_known_radii)
{
  // Pentagonal prism: circumradius of the unit pentagon, half-height 0.5.
  geom_v g;
  ASSERT_EQ(make_polygon_model(g, "pri5", nullptr), 0);
  // 0.5 / sin(pi / 5) = 0.850651; the tolerance is 1e-6 because the literal has six decimals.
  // Vertex 0 lies on the positive x axis in the upper ring.
  EXPECT_NEAR(g.vertex_at(0).x, 0.850651, 1e-6);
  EXPECT_NEAR(g.vertex_at(0).y, 0, 1e-12);
  EXPECT_NEAR(g.vertex_at(0).z, 0.5, 1e-12);
  // {5/7} is a pentagram with a negative radius: the vertices are
  // point-reflected.
  g.clear_geometry();
  ASSERT_EQ(make_polygon_model(g, "pri5/7", nullptr), 0);
  // The radius is 0.5 / sin(7 * pi / 5), and that sine equals -sin(2 * pi / 5), so x is about
  // -0.5257.
  EXPECT_NEAR(g.vertex_at(0).x, -0.5 / std::sin(2 * M_PI / 5), 1e-12);

  struct row {
    const char *name;
    double radius; // every vertex this far from the centre
  };
  const row rows[] = {
      {"dip4", std::sqrt(0.5)},              // octahedron
      {"snu3", std::sin(2 * M_PI / 5)},      // icosahedron
      {"gyr3", 1.0},                         // cuboctahedron
      {"ant3", std::sqrt(0.5)},              // octahedron
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    g.clear_geometry();
    ASSERT_EQ(make_polygon_model(g, r.name, nullptr), 0);
    // The largest and smallest radius both matching puts each vertex on the sphere; one alone
    // would let some vertices stray.
    EXPECT_NEAR(max_radius(g), r.radius, 1e-9);
    EXPECT_NEAR(min_radius(g), r.radius, 1e-9);
  }
}

TEST(polygon_model, compound_polygons_give_turned_copies)
{
  geom_v g;
  ASSERT_EQ(make_polygon_model(g, "pri6/2", nullptr), 0);
  // Must stop the test on failure, since the loop below reads vertices up to index 11.
  ASSERT_EQ(g.view_vertices().size(), 12u);
  for (int i = 0; i < 6; i++) {
    const coord3 p = g.vertex_at(i), q = g.vertex_at(6 + i);
    // One step of the hexagon, 2 * pi / 6. A triangle repeats after two such steps, so one step
    // carries the first prism's corners to the three hexagon corners it leaves free. The copy
    // keeps the vertex order, hence the pairing of i with 6 + i.
    const double a = M_PI / 3;
    EXPECT_NEAR(q.x, p.x * cos(a) - p.y * sin(a), 1e-12);
    EXPECT_NEAR(q.y, p.x * sin(a) + p.y * cos(a), 1e-12);
    EXPECT_NEAR(q.z, p.z, 1e-12);
  }
  for (int f = 0; f < 5; f++) // the first prism uses only its own vertices
    for (int v : g.face_at(f))
      EXPECT_LT(v, 6);
}

TEST(polygon_model, other_names_are_not_its_own)
{
  // A numeral far beyond the range of int has to be turned down as a foreign name, not wrapped or
  // clipped to some valid number.
  const string long_name = "pri" + string(300, '5');
  // Covers a missing number, too few sides, a step that is a multiple of N (pri4/4, pri4/8, where
  // the polygon's edges would have no length), zero or negative steps, decimals, trailing text and
  // unknown prefixes.
  for (const string &name :
       {string("pri"), string("pri1"), string("pri4/4"), string("pri4/8"),
        string("pri5/0"), string("pri5/-1"), string("pri5.0"),
        string("pri5/2.5"), string("prism5"), string("pri5x"), string("abc5"),
        string("pr"), string(""), string("pri/3"), long_name}) {
    SCOPED_TRACE(name);
    geom_v g;
    // A vertex placed beforehand shows that a -1 result leaves the geometry as it was, just as the
    // preset text shows that the message is not written.
    g.append_vertex(coord3(1, 2, 3));
    char msg[errmsg_size] = "untouched";
    EXPECT_EQ(make_polygon_model(g, name, msg), -1);
    EXPECT_STREQ(msg, "untouched");
    EXPECT_EQ(g.view_vertices().size(), 1u);
  }
}

TEST(polygon_model, impossible_and_oversized_solids_are_refused)
{
  const char *const no_unit = "polyhedron cannot have unit edges";
  const char *const too_large =
      "polyhedron too large (more than 10000000 faces)";
  // The size limit applies to the number of faces, not to N: snu2000000 has 2 + 6 * 2000000 =
  // 12000002 faces. Star caps count as their triangles, so pri3000/1499 comes to 17978996. For the
  // width limit, pyr7 has radius 0.5 / sin(pi / 7), about 1.152, more than a unit edge can span.
  const struct {
    const char *name;
    const char *msg;
  } cases[] = {
      // Heptagons are too wide for unit slanting edges; {7/8} has a
      // negative radius of the same size; some snub antiprisms have no
      // solution.
      {"pyr7", no_unit},
      {"cup7", no_unit},
      {"dip7", no_unit},
      {"pyr7/8", no_unit},
      {"dip7/8", no_unit},
      {"snu6/5", no_unit},
      {"snu3/4", no_unit},
      // Past the face limit, refused before anything is built.
      {"pri10000000", too_large},
      {"pri2147483646", too_large},
      {"ant999999999", too_large},
      {"pri3000/1499", too_large},
      {"snu2000000", too_large},
      {"cup2000/999", too_large},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    geom_v g;
    char msg[errmsg_size] = "";
    EXPECT_EQ(make_polygon_model(g, c.name, msg), 1);
    EXPECT_STREQ(msg, c.msg);
    EXPECT_TRUE(g.view_vertices().empty());
    EXPECT_TRUE(g.view_faces().empty());
  }
}

// Faces of each solid, from its shape: a star face {m/e} fills the star and
// its 2m boundary vertices and (e - 2)m inner crossings give
// 2m - 2 + 2(e - 2)m = 2m(e - 1) - 2 triangles.
TEST(polygon_model, face_counts_known_before_building)
{
  const struct {
    const char *prefix;
    int n, d;
    // A double, because 2147483646 + 2 no longer fits a 32-bit int. These whole numbers are exact
    // in a double, so EXPECT_EQ is a fair comparison.
    double faces;
  } cases[] = {
      {"pri", 5, 1, 7},            // 2 pentagons, 5 squares
      {"PRI", 6, 2, 2 * 5},        // two triangular prisms
      {"ant", 5, 2, 2 * 8 + 10},   // two {5/2} caps of 8 triangles each
      {"ant", 5, 3, 2 * 8 + 10},   // {5/3} is the same star
      {"snu", 4, 1, 2 + 24},       // snub square antiprism
      {"pyr", 5, 2, 8 + 5},
      {"dip", 5, 1, 10},
      {"cup", 3, 1, 1 + 1 + 6},    // two caps, 3 squares, 3 triangles
      {"ort", 3, 1, 2 + 12},       // J27: 8 triangles, 6 squares
      {"gyr", 4, 1, 2 + 16},       // J29: 10 squares, 8 triangles
      {"pri", 7, 3, 2 * 26 + 7},
      {"pri", 3000, 1499, 2 * (2.0 * 3000 * 1498 - 2) + 3000},
      {"pri", 2147483646, 1, 2147483646.0 + 2},
      {"xyz", 5, 1, -1},
  };
  for (const auto &c : cases) {
    const string name =
        c.prefix + std::to_string(c.n) + "/" + std::to_string(c.d);
    EXPECT_EQ(polygon_solid_faces(c.prefix, c.n, c.d), c.faces) << name;
    // Without star faces the count is the built model's.
    if (c.faces > 0 && c.faces < 100 && (c.d == 1 || c.n % c.d == 0)) {
      // Reached for small counts without stars, which also keeps the huge prism from being built.
      // Stars must stay out: the model of ant5/2 has 12 faces, each star being one, while the
      // count is 26. A compound such as 6/2 has plain triangles and can be compared.
      geom_v g;
      ASSERT_EQ(make_polygon_model(g, name, nullptr), 0) << name;
      EXPECT_EQ((double)g.view_faces().size(), c.faces) << name;
    }
  }

  // The star count is what the split gives.
  geom_v star;
  // With m = 7 and e = 3 the formula gives 2 * 7 * 2 - 2 = 26. The prism serves just to add one of
  // its polygons; its height plays no part.
  prism(7, 3).add_polygon(star, 0);
  triangulate_faces(star, colour_value());
  EXPECT_EQ(star.view_faces().size(), 26u);
}

TEST(polygon_model, unit_hexagon_solids_come_out_flat)
{
  for (const char *name : {"pyr6", "cup6"}) {
    SCOPED_TRACE(name);
    geom_v g;
    ASSERT_EQ(make_polygon_model(g, name, nullptr), 0);
    // The hexagon's radius equals the unit edge, so the height is the root of a difference that
    // should be zero. A rounding error near 1e-16 there becomes about 1e-8 in z, hence the looser
    // tolerance; edge lengths take it in squared and still meet 1e-9.
    for (const coord3 &p : g.view_vertices())
      EXPECT_NEAR(p.z, 0, 1e-6);
    EXPECT_LT(side_error(g), 1e-9);
  }
}

TEST(polygon_setters, messages_and_results)
{
  char msg[errmsg_size];
  // The setter runs while the arguments are evaluated, so msg is already written when the body
  // reads it. Clearing it afterwards makes the next refusal write its own text.
  auto expect_refusal = [&](bool ok, const char *text) {
    EXPECT_FALSE(ok);
    EXPECT_STREQ(msg, text);
    *msg = '\0';
  };
  *msg = '\0';

  polygon poly(5, 1);
  dihedron dih(5, 1);
  snub_antiprism snub(5, 1);
  // The casts give the braced list a single element type, which the loop needs to deduce it.
  for (polygon *p : {&poly, static_cast<polygon *>(&dih),
                     static_cast<polygon *>(&snub)})
    expect_refusal(p->set_twist_angle(0.1, msg),
                   "twist angle cannot be set for this type of polyhedron");
  expect_refusal(poly.set_edge(1, msg),
                 "cannot set slanting edge for this polyhedron");
  expect_refusal(dih.set_edge(1, msg),
                 "cannot set slanting edge for this polyhedron");
  expect_refusal(poly.set_subtype(1, msg),
                 "this type of polyhedron has no subtypes");
  expect_refusal(snub.set_height(1, msg),
                 "cannot set height for this polyhedron");
  // The snub antiprism's slanting edge is tied to 1: even a slight departure is refused, with the
  // height message, while 1.0 itself is accepted.
  expect_refusal(snub.set_edge(1.0000001, msg),
                 "cannot set height for this polyhedron");
  EXPECT_TRUE(snub.set_edge(1.0, msg));

  struct range_row {
    polygon *solid;
    int max;
  };
  prism pri(5, 1);
  antiprism ant(5, 1);
  pyramid pyr(5, 1);
  dipyramid dip(5, 1);
  cupola cup(5, 1);
  orthobicupola ort(5, 1);
  gyrobicupola gyr(5, 1);
  for (const range_row &r :
       {range_row{&pri, 2}, {&ant, 4}, {&snub, 1}, {&pyr, 3}, {&dip, 4},
        {&cup, 3}, {&ort, 2}, {&gyr, 2}}) {
    EXPECT_TRUE(r.solid->set_subtype(r.max, msg));
    EXPECT_EQ(r.solid->get_subtype(), r.max);
    const string text =
        "polyhedron subtype outside of range 0 - " + std::to_string(r.max);
    expect_refusal(r.solid->set_subtype(r.max + 1, msg), text.c_str());
    expect_refusal(r.solid->set_subtype(-1, msg), text.c_str());
    // Both refused values, one above the range and one below, leave the earlier subtype in place.
    EXPECT_EQ(r.solid->get_subtype(), r.max);
  }
}

TEST(polygon_setters, slanting_edges_set_heights)
{
  char msg[errmsg_size] = "";
  // Antiprism: s is the horizontal step between the rings.
  antiprism ant(5, 1);
  // At radius 1, neighbouring vertices of the two rings are pi / 5 apart, so s is the chord 2 *
  // sin(pi / 10), about 0.618. An edge of 1 then gives a height of about 0.786.
  const double s = 2 * sin(M_PI / 10);
  EXPECT_TRUE(ant.set_edge(1.0, msg));
  EXPECT_NEAR(ant.get_height(), std::sqrt(1 - s * s), 1e-15);
  // Shorter than s by less than the setter's tolerance: this is taken as a flat antiprism with
  // height exactly 0. A shortfall of 1e-9 is refused below, and the 0.7 set in between shows that
  // the refusal keeps the old height.
  EXPECT_TRUE(ant.set_edge(s - 5e-13, msg));
  EXPECT_EQ(ant.get_height(), 0);
  ant.set_height(0.7);
  EXPECT_FALSE(ant.set_edge(s - 1e-9, msg));
  EXPECT_STREQ(msg, "too short to reach between vertices");
  EXPECT_EQ(ant.get_height(), 0.7);

  // Subtype 4 needs side edges longer than the radius to reach its apexes.
  *msg = '\0';
  EXPECT_TRUE(ant.set_height(0.5, msg));
  // Height 0.5 was fine for subtype 0. Now the side edge is sqrt(0.25 + 0.382), about 0.795, below
  // the radius 1, so it is refused; height 1 gives about 1.176 and passes.
  ant.set_subtype(4);
  EXPECT_FALSE(ant.set_height(0.5, msg));
  EXPECT_STREQ(msg,
               "antprism slant height to short to close polyhedron at apex");
  EXPECT_TRUE(ant.set_height(1.0, msg));

  // Pyramid and cupola write the height they computed even when refusing.
  *msg = '\0';
  pyramid pyr(4, 1);
  EXPECT_TRUE(pyr.set_edge(std::sqrt(2.0), msg));
  EXPECT_NEAR(pyr.get_height(), 1, 1e-15);
  EXPECT_FALSE(pyr.set_edge(0.5, msg));
  EXPECT_STREQ(msg, "too short to reach apex");
  // The height was 1 before the call, so the 0 was written by the refused one. A caller that
  // carries on after false has a flat pyramid, unlike the antiprism, which keeps its height.
  EXPECT_EQ(pyr.get_height(), 0);
  *msg = '\0';
  cupola cup(3, 1);
  cup.set_radius(1 / std::sqrt(3.0)); // unit triangle; its edges lie r from the base edges
  EXPECT_FALSE(cup.set_edge(0.5, msg));
  EXPECT_STREQ(msg, "too short to reach between polygons");
  EXPECT_EQ(cup.get_height(), 0);
  EXPECT_TRUE(cup.set_edge(1.0, msg));
  EXPECT_NEAR(cup.get_height(), std::sqrt(2.0 / 3), 1e-12);

  prism pri(5, 1);
  // A prism's side edges are upright, so the edge length is the height itself and a negative value
  // is stored with its sign.
  EXPECT_TRUE(pri.set_edge(-2, msg));
  EXPECT_EQ(pri.get_height(), -2);
}

TEST(polygon_build, solids_without_a_shape_build_nothing)
{
  char msg[errmsg_size] = "";
  struct row {
    polygon *solid;
    const char *text;
  };
  snub_antiprism snub(6, 5), snub3(3, 4);
  prism kites(5, 1);
  kites.set_subtype(2);
  for (const row &r :
       {row{&snub, "snub antiprism has no solution of subtype 0"},
        {&snub3, "snub antiprism has no solution of subtype 0"},
        {&kites, "prism subtype 2 needs a twist angle"}}) {
    geom_v g;
    EXPECT_FALSE(r.solid->build_solid(g, msg));
    EXPECT_STREQ(msg, r.text);
    EXPECT_TRUE(g.view_vertices().empty());
  }
  // A twist of zero is refused just as an unset one is; 0.3 then builds the 10 ring vertices plus
  // two apexes.
  kites.set_twist_angle(0);
  geom_v g;
  EXPECT_FALSE(kites.build_solid(g, msg));
  kites.set_twist_angle(0.3);
  EXPECT_TRUE(kites.build_solid(g, msg));
  EXPECT_EQ(g.view_vertices().size(), 12u);
}

TEST(polygon_build, building_twice_appends_a_second_solid)
{
  prism pri(4, 1);
  geom_v g;
  pri.build_solid(g);
  pri.build_solid(g);
  // build_solid does not clear its target. A cube-like prism has 8 vertices and 6 faces, so face 6
  // is the first of the second solid and its indices must be shifted by 8. Code that reuses a
  // geometry has to call clear_geometry first.
  EXPECT_EQ(g.view_vertices().size(), 16u);
  EXPECT_EQ(g.view_faces().size(), 12u);
  for (int v : g.face_at(6))
    EXPECT_GE(v, 8);
}

TEST(polygon_build, polygon_and_dihedron)
{
  polygon poly(5, 2);
  dihedron dih(5, 2);
  geom_v g, d;
  poly.build_solid(g);
  dih.build_solid(d);
  ASSERT_EQ(g.view_faces().size(), 1u);
  // The dihedron covers both sides of the polygon, so each edge has two faces and the surface
  // closes; the plain polygon has one face and open edges.
  ASSERT_EQ(d.view_faces().size(), 2u);
  EXPECT_EQ(d.face_at(0).size(), 5u);
  EXPECT_TRUE(closed_and_oriented(d));
  // {5/2}: vertex 1 is two fifths of a turn on, clockwise from above.
  EXPECT_NEAR(g.vertex_at(1).x, cos(4 * M_PI / 5), 1e-12);
  EXPECT_NEAR(g.vertex_at(1).y, -sin(4 * M_PI / 5), 1e-12);
}

TEST(unit_edge_poly, builders_and_refusals)
{
  struct row {
    int n;
    bool anti;
    shape c;
  };
  for (const row &r : {row{5, false, {10, 15, 7, {{4, 5}, {5, 2}}}},
                       {7, true, {14, 28, 16, {{3, 14}, {7, 2}}}},
                       {3, false, {6, 9, 5, {{3, 2}, {4, 3}}}}}) {
    geom_v g;
    EXPECT_TRUE(make_unit_edge_prism(g, r.n, r.anti));
    expect_counts(g, r.c);
    EXPECT_LT(side_error(g), 1e-9);
  }
  geom_v none;
  // Here false comes with nothing built, whereas make_unit_edge_poly below returns false and still
  // leaves a model, so the result alone does not tell whether the geometry is empty.
  EXPECT_FALSE(make_unit_edge_prism(none, 1, false));
  EXPECT_TRUE(none.view_vertices().empty());

  geom_v g;
  cupola cup(4, 1);
  EXPECT_TRUE(make_unit_edge_poly(g, cup));
  expect_counts(g, {12, 20, 10, {{3, 4}, {4, 5}, {8, 1}}});
  EXPECT_LT(side_error(g), 1e-9);

  // Too wide for a unit slanting edge: built flat all the same.
  g.clear_geometry();
  pyramid pyr(7, 1);
  EXPECT_FALSE(make_unit_edge_poly(g, pyr));
  ASSERT_EQ(g.view_vertices().size(), 8u);
  // Vertex 7 is the apex, following the seven ring vertices.
  EXPECT_EQ(g.vertex_at(7).z, 0);
}

TEST(polygon_model, reached_by_name_through_the_resolver)
{
  geom_v g;
  ASSERT_TRUE(g.make_model("ant5/2"));
  EXPECT_EQ(g.view_vertices().size(), 10u);
  EXPECT_LT(side_error(g), 1e-9);
  // The dual of the pentagonal prism is the pentagonal dipyramid.
  ASSERT_TRUE(g.make_model("pri5_d"));
  // Seven, not 17: make_model replaces the ten vertices left from ant5/2, where build_solid would
  // append. The prism's 7 faces become the vertices, and its 10 corners, each where three faces
  // meet, become the 10 triangles.
  EXPECT_EQ(g.view_vertices().size(), 7u);
  EXPECT_EQ(face_sizes(g), (map<int, int>{{3, 10}}));
  char msg[errmsg_size] = "";
  EXPECT_FALSE(g.make_model("cup7", msg));
  EXPECT_STREQ(msg, "polyhedron cannot have unit edges");
}
