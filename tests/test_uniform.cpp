#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "geometry/geom_if.h"
#include "models/uniform.h"
#include "models/wythoff.h"
#include "tests/poly_measures.h"
#include "tests/uniform_facts.h"

namespace {

TEST(uniform_list, the_table)
{
  const uniform_entry *table = nullptr;
  EXPECT_EQ(get_uniform_table(&table), 80);
  uniform_list list;
  EXPECT_EQ(list.count, 80);
  EXPECT_EQ(list.entries, table);
  EXPECT_FALSE(list.poly);
  EXPECT_STREQ(table[11].wythoff, "|2 3 4");
  EXPECT_STREQ(table[11].name, "snub cube");
  EXPECT_STREQ(table[57].dual_name, "great pentakisdodekahedron");
  EXPECT_STREQ(table[74].wythoff, "3/2 5/3 3 5/2");
  EXPECT_EQ(table[79].catalogue_num_1, 0);
  EXPECT_EQ(table[28].catalogue_num_2, 18);
}

TEST(uniform_list, find_by_name)
{
  struct find_case {
    std::string text;
    bool dual;
    int index;
  };
  const find_case cases[] = {
      {"tetrahedron", false, 0},
      {"tetrahedron", true, 0}, // its own dual
      {"dodecahedron", false, 22}, // exact beats "dodecadodecahedron"
      {"truncated", false, 1},     // the first name it begins
      {"ico", false, 21},
      {"Snub  Cube ", false, 11},
      {"  snub cube", false, 11},
      {"3 | 2 3", false, 0},
      {"3|2 3", false, 0},
      {"3 | 2 3", true, -1}, // symbols only without the dual flag
      {"3|2 5 / 2", false, 51},
      {"3/2 5/3 3 5/2", false, 74},
      {"5", false, 4},
      {"u5", false, 4},
      {"U5", true, 4},
      {"u 5", false, 4},
      {"+5", false, 4},
      {"0", false, -1},
      {"81", false, -1},
      {"u", false, -1},
      {"", false, -1},
      {"   ", false, -1},
      {"99999999999999999999", false, -1},
      {"triakis tetrahedron", true, 1},
      {"triakis octahedron", true, 8},
      {"cube", true, 4},
      {"cube", false, 5},
      {"pentagrammic", false, 77},
      {"pentagrammic crossed", false, 79},
      {"no such polyhedron", false, -1},
  };
  uniform_list list;
  for (const auto &c : cases)
    EXPECT_EQ(list.find_by_name(c.text, c.dual), c.index)
        << "'" << c.text << "' dual " << c.dual;

  // every name, dual name and symbol finds its own row
  for (int i = 0; i < list.count; i++) {
    EXPECT_EQ(list.find_by_name(list.entries[i].name, false), i);
    EXPECT_EQ(list.find_by_name(list.entries[i].dual_name, true), i);
    EXPECT_EQ(list.find_by_name(list.entries[i].wythoff, false), i);
    EXPECT_EQ(list.find_by_name("u" + std::to_string(i + 1), true), i);
  }
}

// The entries that no orientation of the faces makes two-sided.
const std::set<int> non_orientable = {4,  15, 18, 21, 39, 49, 50, 51,
                                      56, 62, 63, 65, 70, 71, 73, 75};

// Every row builds on the unit sphere with the faces the polyhedron has,
// each side shared by two faces, run both ways when the polyhedron is
// orientable.
TEST(uniform_list, build_solid_makes_every_row)
{
  const auto &facts = uniform_facts::entries();
  uniform_list list;
  for (int i = 0; i < 80; i++) {
    SCOPED_TRACE("u" + std::to_string(i + 1));
    geom_v geom;
    ASSERT_TRUE(list.build_solid(geom, i));
    ASSERT_TRUE(list.poly);
    EXPECT_EQ(list.poly->table_index, i);
    EXPECT_EQ((int)geom.view_vertices().size(), facts[i].verts);
    std::map<int, int> expect_sizes;
    for (const auto &k : facts[i].faces)
      expect_sizes[k.n] += k.count;
    EXPECT_EQ(poly_measures::face_sizes(geom), expect_sizes);

    for (const auto &f : geom.view_faces()) {
      std::set<int> distinct(f.begin(), f.end());
      EXPECT_EQ(distinct.size(), f.size());
    }
    const auto sides = poly_measures::undirected_sides(geom);
    EXPECT_EQ((int)sides.size(), facts[i].edge_count());
    for (const auto &s : sides)
      EXPECT_EQ(s.second, 2);
    if (!non_orientable.count(i + 1)) {
      for (const auto &r : poly_measures::directed_sides(geom))
        EXPECT_EQ(r.second, 1);
    }

    coord3 centre(0, 0, 0);
    for (const auto &v : geom.view_vertices()) {
      EXPECT_NEAR(v.len(), 1, 1e-9);
      centre += v;
    }
    EXPECT_LT(centre.len(), 1e-9);
  }
}

// The standard position puts the principal axis on z for the prisms, and
// a threefold axis on (1, 1, 1) for the others: a cyclic swap of the
// coordinates maps the vertices onto themselves.
TEST(uniform_list, build_solid_aligns_to_the_symmetry)
{
  uniform_list list;
  for (int i = 0; i < 80; i++) {
    SCOPED_TRACE("u" + std::to_string(i + 1));
    geom_v geom;
    ASSERT_TRUE(list.build_solid(geom, i));
    const auto &verts = geom.view_vertices();
    if (i >= 75) {
      std::set<long> heights;
      for (const auto &v : verts)
        heights.insert(std::lround(v.z * 1e6));
      EXPECT_EQ(heights.size(), 2u);
      EXPECT_EQ(*heights.begin(), -*heights.rbegin());
      continue;
    }
    for (const auto &v : verts) {
      const coord3 turned(v.y, v.z, v.x);
      bool found = false;
      for (const auto &w : verts)
        found |= (turned - w).len() < 1e-8;
      EXPECT_TRUE(found);
    }
  }
  // the cube's vertices on the diagonals, the octahedron's on the axes
  geom_v cube, oct;
  ASSERT_TRUE(list.build_solid(cube, 5));
  for (const auto &v : cube.view_vertices())
    for (int k = 0; k < 3; k++)
      EXPECT_NEAR(std::fabs(v[k]), 1 / std::sqrt(3.0), 1e-12);
  ASSERT_TRUE(list.build_solid(oct, 4));
  for (const auto &v : oct.view_vertices())
    EXPECT_NEAR(std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z), 1, 1e-12);
}

} // namespace
