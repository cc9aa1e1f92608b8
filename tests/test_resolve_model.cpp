#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "base/msg_buf.h"
#include "geometry/col_geom.h"
#include "geometry/services.h"
#include "models/resolve_model.h"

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
    const int n = std::atoi(num.c_str());
    EXPECT_TRUE(n >= 1 && n <= 80 && std::to_string(n) == num) << target;
    // Rows of one target stand together.
    if (i > 0 && target != model_aliases[i - 1].target) {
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
    char msg[errmsg_size] = "left over";
    EXPECT_FALSE(resolve_model(geom, name, msg)) << name;
    EXPECT_STREQ(msg, "") << name;
    EXPECT_TRUE(geom.view_vertices().empty()) << name;
    EXPECT_TRUE(geom.view_faces().empty()) << name;
    EXPECT_TRUE(geom.vertex_colours().empty()) << name;
    EXPECT_FALSE(resolve_model(geom, name, nullptr)) << name;
  }
}
