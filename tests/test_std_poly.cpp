// The standard polyhedra held to the mathematics of the solids they stand
// for, the name table and the face tidying shared with other builders.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/msg_buf.h"
#include "geometry/col_geom.h"
#include "geometry/geom_if.h"
#include "models/families.h"
#include "models/std_poly.h"
#include "models/std_poly_orient.h"
#include "tests/poly_measures.h"
#include "tests/std_poly_rows.h"

namespace {

using namespace poly_measures;
using namespace std_poly_rows;

// Takes the name without its "std_" prefix. A failure is recorded with EXPECT because ASSERT
// returns without a value and cannot be used in a function that returns one, so the caller carries
// on with whatever g holds.
geom_v build(const std::string &name)
{
  geom_v g;
  char msg[errmsg_size] = "untouched";
  EXPECT_EQ(make_std_model(g, "std_" + name, msg), 0) << name;
  return g;
}

TEST(std_poly, every_model_is_its_solid)
{
  for (const auto &row : std_rows()) {
    SCOPED_TRACE(row.names[0]);
    const geom_v g = build(row.names[0]);
    // The map goes from face size to the number of such faces, so the total is the sum of its
    // values.
    int num_faces = 0;
    for (const auto &kv : row.faces)
      num_faces += kv.second;
    EXPECT_EQ((int)g.view_vertices().size(), row.verts);
    EXPECT_EQ(face_sizes(g), row.faces);
    EXPECT_TRUE(closed_and_oriented(g));
    // Euler's formula for a solid without holes; for a cube, 8 - 12 + 6 = 2.
    EXPECT_EQ(row.verts - edge_count(g) + num_faces, 2);
    // Some builders wind their faces inward, so the expected sense comes from the row and is not
    // taken to be outward.
    EXPECT_EQ(facing(g), row.facing);
    EXPECT_LT(max_nonplanarity(g), 1e-9);
    EXPECT_TRUE(g.view_edges().empty());
    // Rows without a stated edge length give the ratio of circumradius to edge. A cube with
    // corners at (±1, ±1, ±1) has radius sqrt(3) and ratio sqrt(3)/2, which makes the edge 2.
    const double edge = row.edge > 0
                            ? row.edge
                            : g.vertex_at(0).len() / row.radius_ratio;
    // Shortest and longest side both matching the expected length means that all sides do.
    const auto range = side_range(g);
    EXPECT_NEAR(range.first, edge, 1e-9 * edge);
    EXPECT_NEAR(range.second, edge, 1e-9 * edge);
    // No vertex is left out of the faces.
    std::vector<int> used(g.view_vertices().size(), 0);
    for (const auto &f : g.view_faces())
      for (int v : f)
        used[v]++;
    EXPECT_EQ(std::count(used.begin(), used.end(), 0), 0);
  }
}

// The first name of a row is the reference. Exact equality is fair because the same builder
// repeats the same arithmetic.
TEST(std_poly, short_names_reach_the_same_builder)
{
  for (const auto &row : std_rows()) {
    const geom_v full = build(row.names[0]);
    for (size_t i = 1; i < row.names.size(); i++) {
      const geom_v g = build(row.names[i]);
      EXPECT_EQ(g.view_faces(), full.view_faces()) << row.names[i];
      ASSERT_EQ(g.view_vertices().size(), full.view_vertices().size());
      for (size_t v = 0; v < g.view_vertices().size(); v++)
        EXPECT_EQ((g.vertex_at(v) - full.vertex_at(v)).len(), 0.0);
    }
  }
}

void expect_vertex(const geom_if &g, int i, coord3 p)
{
  EXPECT_LT((g.vertex_at(i) - p).len(), 1e-12)
      << "vertex " << i << " at (" << g.vertex_at(i).x << ", "
      << g.vertex_at(i).y << ", " << g.vertex_at(i).z << ")";
}

// Index order is part of what these builders promise: the triacontahedron test below expects the
// vertices of two of them in the same sequence.
TEST(std_poly, tabled_solids_keep_their_vertex_and_face_order)
{
  geom_v g;
  make_tetrahedron(g);
  expect_vertex(g, 0, {-1, 1, -1});
  expect_vertex(g, 3, {1, -1, -1});
  EXPECT_EQ(g.face_at(1), std::vector<int>({0, 3, 1}));

  // The same g is reused throughout, so each builder has to replace the old contents, or index 0
  // would still be a vertex of the previous solid.
  make_cube(g);
  // The bits of i choose the signs: 4 for x, 2 for y, 1 for z. Vertex 6 is therefore (-1, -1, 1).
  for (int i = 0; i < 8; i++)
    expect_vertex(g, i, {i & 4 ? -1. : 1., i & 2 ? -1. : 1., i & 1 ? -1. : 1.});
  EXPECT_EQ(g.face_at(0), std::vector<int>({0, 4, 6, 2}));
  EXPECT_EQ(g.face_at(5), std::vector<int>({2, 6, 7, 3}));

  make_octahedron(g);
  expect_vertex(g, 3, {0, -1, 0});
  EXPECT_EQ(g.face_at(7), std::vector<int>({1, 2, 5}));

  // The two with the quarter turn about z.
  make_icosahedron(g);
  expect_vertex(g, 0, {-phi, 0, 1});
  expect_vertex(g, 8, {-1, phi, 0});
  EXPECT_EQ(g.face_at(0), std::vector<int>({0, 4, 7}));
  EXPECT_EQ(g.face_at(19), std::vector<int>({3, 9, 6}));

  make_dodecahedron(g);
  expect_vertex(g, 0, {-1, 1, 1});
  expect_vertex(g, 12, {0, phi, 1 / phi});
  EXPECT_EQ(g.face_at(0), std::vector<int>({12, 15, 1, 16, 0}));
}

TEST(std_poly, hull_built_solids_keep_their_appended_vertices)
{
  const double a = 0.5436890126920764; // reciprocal tribonacci constant
  // 1, b and c are evenly spaced by r2, so swapping neighbouring values in a tr_cubo vertex always
  // moves it equally far: (1, b, c) to (b, 1, c) is as long as (1, b, c) to (1, c, b).
  const double b = 1 + r2, c = 1 + 2 * r2, p3 = phi * phi * phi;
  const std::vector<std::pair<std::string, std::vector<coord3>>> cases = {
      {"rh_cubo", {{1, 1, b}, {1, b, 1}, {b, 1, 1}, {1, 1, -b}}},
      {"tr_cubo", {{1, b, c}, {b, 1, c}, {b, c, 1}, {c, b, 1}}},
      {"sn_cube", {{1, a, 1 / a}, {a, 1 / a, 1}, {1 / a, 1, a},
                   {a, 1, -1 / a}}},
      {"rd", {{1, 1, 1}, {1, 1, -1}, {-1, -1, -1}, {2, 0, 0}, {0, 0, -2}}},
      // These two after the quarter turn (x, y, z) to (-y, x, z).
      {"rh_icosid", {{-1, 1, p3}, {-phi, phi * phi, 2 * phi}, {-p3, 1, 1},
                     {-2 * phi, phi, phi * phi}}},
      {"tr_icosid", {{-1 / phi, 1 / phi, 3 + phi}, {-3 - phi, 1 / phi, 1 / phi},
                     {-1 / phi, 3 + phi, 1 / phi}, {-phi, 2 / phi, p3}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.first);
    const geom_v g = build(c.first);
    // For "rd" the eight cube corners come first, at 0 to 7, and the six axis points follow at 8
    // to 13, so both ends of each block are sampled. The other solids are checked on their first
    // four vertices. The index list must be no longer than the list of expected points.
    const std::vector<int> at = c.first == "rd" ? std::vector<int>{0, 1, 7, 8, 13}
                                                : std::vector<int>{0, 1, 2, 3};
    for (size_t i = 0; i < at.size(); i++)
      expect_vertex(g, at[i], c.second[i]);
  }
  // The triacontahedron: the icosahedron's 12 vertices, then the
  // dodecahedron's 20, as those builders make them.
  geom_v rt = build("rt"), ico, dod;
  make_icosahedron(ico);
  make_dodecahedron(dod);
  for (int i = 0; i < 12; i++)
    expect_vertex(rt, i, ico.vertex_at(i));
  // Dodecahedron vertex 0 lands at index 12, right after the icosahedron's 0 to 11.
  for (int i = 0; i < 20; i++)
    expect_vertex(rt, 12 + i, dod.vertex_at(i));
}

TEST(std_poly, models_that_end_tidied_have_sorted_faces)
{
  for (const char *name : {"rd", "rt", "re", "rh_cubo", "tr_cubo", "sn_cube",
                           "rh_icosid", "tr_icosid", "sn_dod"}) {
    const geom_v g = build(name);
    // Vectors compare lexicographically, so faces are ordered by their first index, then the
    // second, and so on.
    EXPECT_TRUE(std::is_sorted(g.view_faces().begin(), g.view_faces().end()))
        << name;
  }
}

// A result of -1 means that the name is not for this family and the message stays as it was; 1
// means that the prefix fits but no such solid exists, and a message is written. A bare "std_" and
// names with a dot fall in the first group, wrong case or a stray blank after the prefix in the
// second.
TEST(std_poly, names_outside_the_table)
{
  struct name_case {
    std::string name;
    int result;
  };
  const std::vector<name_case> cases = {
      {"std_", -1},         {"std", -1},           {"", -1},
      {"STD_cube", -1},     {"std_cube.off", -1},  {"std_.", -1},
      {"sym_cube", -1},     {"std_Cube", 1},       {"std_cube ", 1},
      {"std_cubes", 1},     {"std__cube", 1},      {"std_rhombic", 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    geom_v g;
    g.append_vertex(coord3(1, 2, 3));
    char msg[errmsg_size] = "untouched";
    EXPECT_EQ(make_std_model(g, c.name, msg), c.result);
    EXPECT_STREQ(msg, c.result == 1 ? "invalid standard polyhedron name"
                                    : "untouched");
    // Neither kind of failure may disturb the caller's geometry.
    EXPECT_EQ(g.view_vertices().size(), 1u);
    EXPECT_EQ(make_std_model(g, c.name, nullptr), c.result);
  }
}

TEST(std_poly, orient_and_sort_faces)
{
  // A cube with faces jumbled in both senses, some rotated.
  geom_v g;
  make_cube(g);
  std::vector<std::vector<int>> &faces = g.face_store();
  // Reversing two faces breaks the common winding, rotating one changes just its starting vertex,
  // and reversing the list upsets the order, so each part of the tidying has something to do.
  std::reverse(faces[0].begin(), faces[0].end());
  std::reverse(faces[3].begin(), faces[3].end());
  std::rotate(faces[4].begin(), faces[4].begin() + 2, faces[4].end());
  std::reverse(faces.begin(), faces.end());
  orient_and_sort_faces(g);
  EXPECT_TRUE(closed_and_oriented(g));
  EXPECT_EQ(facing(g), 1);
  EXPECT_TRUE(std::is_sorted(g.view_faces().begin(), g.view_faces().end()));

  // All inward: every face reversed, each keeping its first vertex.
  make_icosahedron(g);
  orient_and_sort_faces(g);
  EXPECT_EQ(facing(g), 1);
  EXPECT_TRUE(std::is_sorted(g.view_faces().begin(), g.view_faces().end()));
  // The builder's face {0, 4, 7} must now read {7, 4, 0}. It is searched for because sorting may
  // have moved it.
  EXPECT_NE(std::find(g.view_faces().begin(), g.view_faces().end(),
                      std::vector<int>({7, 4, 0})),
            g.view_faces().end());

  // A model without faces must pass through unharmed.
  geom_v empty;
  orient_and_sort_faces(empty);
  EXPECT_TRUE(empty.view_faces().empty());
}

TEST(std_poly, reached_through_the_model_resolver)
{
  // The dual suffix is taken off before this family sees the name.
  col_geom_v g;
  char msg[errmsg_size] = "";
  // The dual of the cube is an octahedron: 6 vertices and 8 triangles.
  ASSERT_TRUE(g.make_model("std_cube_d", msg)) << msg;
  EXPECT_EQ(g.view_vertices().size(), 6u);
  EXPECT_EQ(face_sizes(g), (std::map<int, int>{{3, 8}}));

  // Plain std_ models carry no colours.
  ASSERT_TRUE(g.make_model("std_sn_dod", msg)) << msg;
  EXPECT_EQ(g.view_vertices().size(), 60u);
  EXPECT_TRUE(g.face_colours().empty());
  EXPECT_TRUE(g.vertex_colours().empty());

  // "std_" alone belongs to no family.
  EXPECT_FALSE(g.make_model("std_", msg));
  EXPECT_STREQ(msg, "");
  // Unlike the bare prefix, this name is claimed by the family, so the resolver passes its message
  // on.
  EXPECT_FALSE(g.make_model("std_cubes", msg));
  EXPECT_STREQ(msg, "invalid standard polyhedron name");
}

} // namespace
