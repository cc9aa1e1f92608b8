/*
 * Checks how a model name becomes geometry: a trailing dual suffix is taken off, aliases are
 * looked up, and the result is built or refused with a message. The helper struct built runs one
 * name through resolve_model and keeps geometry, message and result together, so most tests simply
 * compare two such objects or inspect one. Uniform models and their duals serve as the reference,
 * since their counts and shapes are known independently of the names that lead to them.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/msg_buf.h"
#include "geometry/col_geom.h"
#include "geometry/services.h"
#include "models/resolve_model.h"
#include "tests/poly_measures.h"
#include "tests/uniform_facts.h"

// The suffix flips the flag instead of setting it, so a name that is already dual turns back into
// the plain model. One suffix goes per call ("cube_d_d" leaves "cube_d"), surrounding blanks
// survive, the match is case-sensitive, and a bare "_d" stays because nothing would be left.
TEST(StripDualSuffix, Cases)
{
  struct {
    const char *in;
    const char *out;
    bool flipped;
  } cases[] = {
      {"cube_d", "cube", true},   {"u7_d", "u7", true},
      {"x_d", "x", true},         {"_d", "_d", false},
      {"a_D", "a_D", false},      {"cube", "cube", false},
      {"cube_d_d", "cube_d", true}, {"cube_dd", "cube_dd", false},
      {" cube_d ", " cube ", true}, {"u5_d\t", "u5\t", true},
      {" _d ", " _d ", false},    {"", "", false},
  };
  for (const auto &c : cases) {
    // Both starting values are needed to tell a flip from a plain assignment.
    for (bool start : {false, true}) {
      std::string name = c.in;
      bool dual = start;
      strip_dual_suffix(name, dual);
      EXPECT_EQ(name, c.out) << '"' << c.in << '"';
      EXPECT_EQ(dual, start != c.flipped) << '"' << c.in << '"';
    }
  }
}

TEST(ModelAliases, TableIsWellFormed)
{
  ASSERT_EQ(model_aliases_count, 108);
  std::set<std::string> names;
  std::set<std::string> targets;
  for (int i = 0; i < model_aliases_count; i++) {
    const std::string name = model_aliases[i].name;
    const std::string target = model_aliases[i].target;
    EXPECT_TRUE(names.insert(name).second) << "repeated alias " << name;
    for (char c : name)
      EXPECT_TRUE(std::islower((unsigned char)c) || c == '_') << name;
    // "u<1..80>" or "u<1..80>_d"
    std::string num = target.substr(1);
    if (num.size() > 2 && num.substr(num.size() - 2) == "_d")
      num.erase(num.size() - 2);
    ASSERT_EQ(target[0], 'u') << target;
    // Converting the number back to text rejects forms that atoi would accept: "07" gives 7, which
    // prints as "7" and does not match.
    const int n = std::atoi(num.c_str());
    EXPECT_TRUE(n >= 1 && n <= 80 && std::to_string(n) == num) << target;
    // Rows of one target stand together.
    if (i > 0 && target != model_aliases[i - 1].target) {
      // When the target changes, the previous one is closed. Meeting a closed target again means
      // that its rows are split.
      targets.insert(model_aliases[i - 1].target);
      EXPECT_EQ(targets.count(target), 0u) << target << " split";
    }
  }
  EXPECT_EQ(names.size(), 108u);
}

TEST(ResolveModel, EmptyAndUnknownNames)
{
  for (const char *name : {"", "no_such_model_name", "Cube_D", "u5.5x"}) {
    col_geom_v geom;
    geom.append_vertex(coord3(1, 2, 3));
    geom.append_face({0, 0, 0});
    geom.set_vertex_colour(0, colour_value(3));
    // Geometry and message both start out filled, so the checks below show that a failed lookup
    // clears them.
    char msg[errmsg_size] = "left over";
    EXPECT_FALSE(resolve_model(geom, name, msg)) << name;
    EXPECT_STREQ(msg, "") << name;
    EXPECT_TRUE(geom.view_vertices().empty()) << name;
    EXPECT_TRUE(geom.view_faces().empty()) << name;
    EXPECT_TRUE(geom.vertex_colours().empty()) << name;
    // A caller that wants no message may pass a null pointer.
    EXPECT_FALSE(resolve_model(geom, name, nullptr)) << name;
  }
}

namespace {

// A name through the resolver: the model, the message and the result.
struct built {
  col_geom_v geom;
  std::string msg;
  bool ok;

  explicit built(const std::string &name)
  {
    // The junk text makes an empty msg meaningful: the resolver must clear the buffer on success
    // too.
    char buf[errmsg_size] = "junk";
    ok = resolve_model(geom, name, buf);
    msg = buf;
  }
};

using poly_measures::edge_count;
using poly_measures::same_geometry;

// The convex entries of the uniform table: the Platonic and Archimedean
// solids, the pentagonal prism and antiprism.
const int convex_entries[] = {1,  2,  5,  6,  7,  8,  9,  10, 11, 12,
                              22, 23, 24, 25, 26, 27, 28, 29, 76, 77};

} // namespace

TEST(ResolveModel, EveryAliasBuildsItsTarget)
{
  // Several aliases share a target, so each target is built once and kept for the later rows.
  std::map<std::string, built> targets;
  for (int i = 0; i < model_aliases_count; i++) {
    const std::string target = model_aliases[i].target;
    if (!targets.count(target))
      targets.emplace(target, built(target));
    const built &want = targets.at(target);
    ASSERT_TRUE(want.ok) << target << ": " << want.msg;
    const built got(model_aliases[i].name);
    ASSERT_TRUE(got.ok) << model_aliases[i].name;
    EXPECT_TRUE(same_geometry(got.geom, want.geom)) << model_aliases[i].name;
  }
}

// A "ud" name uses the dual's own title, so "ud_cube" is the dual of u5, the octahedron, and not
// the dual of u6. An alias can itself stand for a dual: "rd" leads to u7_d, and the suffix in
// "rd_d" flips it back to u7.
TEST(ResolveModel, NamesOfOneModelAgree)
{
  // Each group names one model in different ways, all built the same way:
  // alias (case, blanks, words joined by blanks), number, uniform name,
  // abbreviations, Wythoff symbol, and dual forms.
  const std::vector<std::vector<std::string>> groups = {
      {"u6", "cube", "Cube", " cube ", "U6", "u 6", "u6 ", "u_cube",
       "u cube", "u_3|2_4", "u 3 | 2 4"},
      {"u5_d", "oct_d", "octahedron_d", "ud5", "ud_cube", "ud 5"},
      {"u12", "snub cube", " Snub  Cube ", "sn_cube", "u_sn_cube",
       "u_|2_3_4"},
      {"u7_d", "rd", "rhombic dodecahedron", "ud7", "ud_rhombic_dodecahedron",
       "cubo_d", " cubo_d ", "u7_d "},
      {"u7", "rd_d", "cubo", "rhombic_dodecahedron_d"},
      {"u22_d", "ico_d", "icosahedron_d", "ud22"},
      {"u58_d", "ud58", "ud_great_pentakisdodecahedron",
       "ud_great_pentakisdodekahedron", "ud_gr_pent_dod",
       "ud great pentakis dodecahedron"},
  };
  for (const auto &names : groups) {
    const built first(names[0]);
    ASSERT_TRUE(first.ok) << names[0] << ": " << first.msg;
    for (const auto &name : names) {
      const built b(name);
      ASSERT_TRUE(b.ok) << "'" << name << "': " << b.msg;
      EXPECT_EQ(b.msg, "");
      EXPECT_TRUE(same_geometry(b.geom, first.geom)) << "'" << name << "'";
    }
  }
}

TEST(ResolveModel, DualsOfConvexUniformSwapCounts)
{
  const auto &facts = uniform_facts::entries();
  for (int n : convex_entries) {
    // Entries are numbered from 1, while the table is indexed from 0.
    const auto &f = facts[n - 1];
    const std::string name = "u" + std::to_string(n) + "_d";
    const built b(name);
    ASSERT_TRUE(b.ok) << name << ": " << b.msg;
    // Each face of the model becomes a vertex of the dual and each vertex a face, while the edge
    // count stays. For the cube, 8 vertices and 6 faces become 6 and 8.
    EXPECT_EQ((int)b.geom.view_vertices().size(), f.face_count()) << name;
    EXPECT_EQ((int)b.geom.view_faces().size(), f.verts) << name;
    EXPECT_EQ(edge_count(b.geom), f.edge_count()) << name;

    // Reciprocation about the midsphere, which the dual shares: the dual of
    // the dual is the unit-edge model again.
    const built model("u" + std::to_string(n));
    // The "ud" prefix asks for the dual and the suffix turns it round again.
    const built back("ud" + std::to_string(n) + "_d");
    ASSERT_TRUE(back.ok) << name;
    ASSERT_EQ(back.geom.view_vertices().size(),
              model.geom.view_vertices().size());
    // Vertices are matched by position because the round trip need not keep their order. The equal
    // counts asserted above keep extra vertices from passing unnoticed.
    for (const auto &v : model.geom.view_vertices()) {
      bool found = false;
      for (const auto &w : back.geom.view_vertices())
        found = found || (v - w).len() < 1e-9;
      EXPECT_TRUE(found) << name;
    }
  }
}

// A message shows that a family claimed the name and then failed; an empty one means that no
// family took it. "u81_d" gets the plain uniform message because its suffix is gone before the
// number is read, whereas "ud0" gets the dual one.
TEST(ResolveModel, FamilyFailuresAndUnknownNames)
{
  const struct {
    const char *name;
    const char *msg; // "" for no family
  } cases[] = {
      {"u0", "uniform polyhedron number out of range"},
      {"u81_d", "uniform polyhedron number out of range"},
      {"ud0", "uniform dual polyhedron number out of range"},
      {"u_", "invalid uniform polyhedron name"},
      {"ud", "invalid uniform polyhedron dual name"},
      {"u_no_such_solid", "invalid uniform polyhedron name"},
      {"Cube_D", ""},
      {"ux", ""},
      {"cube_dd", ""},
  };
  for (const auto &c : cases) {
    const built b(c.name);
    EXPECT_FALSE(b.ok) << c.name;
    EXPECT_EQ(b.msg, c.msg) << c.name;
  }
}
