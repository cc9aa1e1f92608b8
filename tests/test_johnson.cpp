// The Johnson family: every solid held to the mathematics of the solid it
// names, and the reading of numbers, names and abbreviations.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/msg_buf.h"
#include "geometry/col_geom.h"
#include "geometry/geom_if.h"
#include "models/services.h"
#include "solids/johnson.h"
#include "tests/johnson_facts.h"
#include "tests/solid_checks.h"

namespace {

using johnson_facts::solids;

TEST(Johnson, EverySolidIsItsJohnsonSolidAtUnitEdge)
{
  for (int j = 1; j <= 92; j++) {
    SCOPED_TRACE("J" + std::to_string(j));
    const auto &s = solids[j - 1];
    ASSERT_EQ(s.v - s.e + s.f, 2); // the facts table itself
    col_geom_v g;
    char errmsg[errmsg_size] = "";
    ASSERT_EQ(make_johnson_model(g, "j" + std::to_string(j), errmsg), 0);
    EXPECT_STREQ(errmsg, "");
    EXPECT_EQ(solid_checks::all(g, s.v, s.e, s.f, s.sym), "");

    // Coloured by face shape: every face and vertex has a colour, and the
    // faces (all regular) share one exactly when their sizes are equal.
    EXPECT_EQ(g.face_colours().size(), g.view_faces().size());
    EXPECT_EQ(g.vertex_colours().size(), g.view_vertices().size());
    std::map<int, std::set<colour_value>> by_size;
    std::set<colour_value> all;
    for (size_t i = 0; i < g.view_faces().size(); i++) {
      by_size[g.face_at(i).size()].insert(g.get_face_colour(i));
      all.insert(g.get_face_colour(i));
    }
    for (const auto &b : by_size)
      EXPECT_EQ(b.second.size(), 1u) << b.first << "-gons";
    EXPECT_EQ(all.size(), by_size.size());
  }
}

TEST(Johnson, FindByName)
{
  const johnson_list list;
  ASSERT_EQ(list.count, 92);
  // Every table name finds its own row.
  for (int i = 0; i < list.count; i++)
    EXPECT_EQ(list.find_by_name(list.entries[i].name), i)
        << list.entries[i].name;

  const struct {
    const char *text;
    int index;
  } cases[] = {
      {"5", 4},
      {"j5", 4},
      {"J5", 4},
      {"j92", 91},
      {"j0", -1},
      {"93", -1},
      {"-1", -1},
      {"", -1},
      {"   ", -1},
      {"j", -1},
      {"j5x", -1},
      {"  Square   Pyramid  ", 0},
      // The first name that begins with the text.
      {"square", 0},
      {"pentagonal", 1},
      {"elongated", 6},
      {"triangular cupola", 2},
      {"snub", 83},
      {"triangular hebesphenorotunda", 91},
      {"sphenocorona", 85},
      {"augmented", 48},
      {"disphenocingulum x", -1},
  };
  for (const auto &c : cases)
    EXPECT_EQ(list.find_by_name(c.text), c.index) << "'" << c.text << "'";
}

TEST(Johnson, ModelNames)
{
  const struct {
    const char *name;
    int result; // family result
    int j;      // the solid built, or the message for a result of 1
    const char *msg;
  } cases[] = {
      {"j1", 0, 1, ""},
      {"J12", 0, 12, ""},
      {"j 5", 0, 5, ""},
      {"j_sq_pyramid", 0, 1, ""},
      {"j square pyramid", 0, 1, ""},
      {"j_el_tri_pyramid", 0, 7, ""},
      {"J_EL_TRI_PYRAMID", 0, 7, ""}, // abbreviations ignore case too
      {"j_Ta_Tri_Prism", 0, 51, ""},
      {"j_ba_tri_prism", 0, 50, ""},
      {"j_ge_squ_pyramid", 0, 10, ""},
      {"j_pe_rotunda", 0, 6, ""},
      {"j_au_tr_cube", 0, 66, ""},
      {"j_gyrobifastigium", 0, 26, ""},
      {"j93", 1, 0, "Johnson polyhedron number out of range"},
      {"j0", 1, 0, "Johnson polyhedron number out of range"},
      {"j-3", 1, 0, "Johnson polyhedron number out of range"},
      {"j_cube", 1, 0, "invalid Johnson polyhedron name"},
      {"j_", 1, 0, "invalid Johnson polyhedron name"},
      {"j5.x", -1, 0, ""},
      {"j_sq.pyramid", -1, 0, ""},
      {"jx", -1, 0, ""},
      {"j", -1, 0, ""},
      {"u5", -1, 0, ""},
      {"", -1, 0, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    geom_v g;
    char errmsg[errmsg_size] = "";
    EXPECT_EQ(make_johnson_model(g, c.name, errmsg), c.result);
    EXPECT_STREQ(errmsg, c.msg);
    if (c.result == 0) {
      // The very solid that its number builds.
      geom_v want;
      make_johnson_model(want, "j" + std::to_string(c.j), nullptr);
      EXPECT_EQ(g.view_faces(), want.view_faces());
      ASSERT_EQ(g.view_vertices().size(), want.view_vertices().size());
      for (size_t i = 0; i < want.view_vertices().size(); i++)
        EXPECT_EQ((g.vertex_at(i) - want.vertex_at(i)).len(), 0);
    }
    else
      EXPECT_TRUE(g.view_vertices().empty());
  }
}

// A turned attachment is the bond at offset 1: two triangular cupolae
// give the orthobicupola, unturned the cuboctahedron.
TEST(Johnson, AttachTurned)
{
  const johnson_maker cupola3 = johnson_list().entries[2].maker;
  geom_v ortho, gyro;
  attach_solid_turned(ortho, cupola3, cupola3, 0, 0);
  attach_solid(gyro, cupola3, cupola3, 0, 0, 0);
  EXPECT_EQ(solid_checks::all(ortho, 12, 24, 14, "D3h"), "");
  EXPECT_EQ(solid_checks::all(gyro, 12, 24, 14, "Oh"), "");
}

// Whether a cap is turned (ortho against gyro, gyrate against not): the
// number of edges where two faces of one size meet.
TEST(Johnson, CapsTurnedAsNamed)
{
  const struct {
    int j, sides, edges;
  } cases[] = {
      {30, 4, 5}, {31, 4, 0}, {32, 3, 5}, {33, 3, 0}, {72, 4, 5},
      {73, 4, 10}, {74, 4, 10}, {75, 4, 15}, {76, 4, 0}, {77, 4, 5},
      {78, 4, 5}, {79, 4, 10}, {80, 4, 0}, {81, 4, 0}, {82, 4, 5},
      {83, 4, 0},
  };
  for (const auto &c : cases) {
    geom_v g;
    make_johnson_model(g, "j" + std::to_string(c.j), nullptr);
    std::map<std::vector<int>, int> on_edge;
    for (const auto &f : g.view_faces())
      if ((int)f.size() == c.sides)
        for (size_t i = 0; i < f.size(); i++)
          on_edge[make_sorted_edge(f[i], f[(i + 1) % f.size()])]++;
    int n = 0;
    for (const auto &e : on_edge)
      n += e.second == 2;
    EXPECT_EQ(n, c.edges) << "J" << c.j;
  }
}

// Across an elongating prism the caps line up (ortho) or are turned
// (gyro): counted as the squares with triangles on two opposite sides,
// five from a pentagonal cupola itself and five from an ortho prism band.
TEST(Johnson, ElongatedCapsLineUpAsNamed)
{
  const struct {
    int j, squares;
  } cases[] = {{38, 15}, {39, 10}, {40, 10}, {41, 5}, {20, 5}};
  for (const auto &c : cases) {
    geom_v g;
    make_johnson_model(g, "j" + std::to_string(c.j), nullptr);
    std::map<std::vector<int>, std::vector<int>> sizes_on_edge;
    for (const auto &f : g.view_faces())
      for (size_t i = 0; i < f.size(); i++)
        sizes_on_edge[make_sorted_edge(f[i], f[(i + 1) % f.size()])]
            .push_back(f.size());
    // The size of the face beyond side i of a square f.
    auto beyond = [&](const std::vector<int> &f, int i) {
      const auto &s = sizes_on_edge[make_sorted_edge(f[i], f[(i + 1) % 4])];
      return s[0] == 4 ? s[1] : s[0];
    };
    int n = 0;
    for (const auto &f : g.view_faces())
      if (f.size() == 4)
        n += (beyond(f, 0) == 3 && beyond(f, 2) == 3) ||
             (beyond(f, 1) == 3 && beyond(f, 3) == 3);
    EXPECT_EQ(n, c.squares) << "J" << c.j;
  }
}

} // namespace
