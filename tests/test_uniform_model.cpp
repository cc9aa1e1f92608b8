#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/msg_buf.h"
#include "geometry/geom_if.h"
#include "models/families.h"
#include "models/uniform.h"
#include "tests/poly_measures.h"
#include "tests/uniform_facts.h"

namespace {

// The family's answer for a name, its message, and the model.
struct made {
  int ret;
  std::string msg;
  geom_v geom;
};

made make(const std::string &name)
{
  made m;
  char msg[errmsg_size] = "";
  m.ret = make_uniform_model(m.geom, name, msg);
  m.msg = msg;
  return m;
}

TEST(make_uniform_model, answers_by_the_family_protocol)
{
  struct name_case {
    std::string name;
    int ret;
    std::string msg;
    int verts; // of the model built, for ret 0
  };
  const std::string range = "uniform polyhedron number out of range";
  const std::string dual_range = "uniform dual polyhedron number out of range";
  const std::string bad = "invalid uniform polyhedron name";
  const std::string dual_bad = "invalid uniform polyhedron dual name";
  const name_case cases[] = {
      {"", -1, "", 0},
      {"u", -1, "", 0},
      {"x5", -1, "", 0},
      {"ux", -1, "", 0},
      {"u5x", -1, "", 0},
      {"u5.5", -1, "", 0}, // a '.' anywhere is for another family
      {"u_tr.tet", -1, "", 0},
      {"u0", 1, range, 0},
      {"u81", 1, range, 0},
      {"u-3", 1, range, 0},
      {"u99999999999", 1, range, 0}, // too large for an int, still a number
      {"ud0", 1, dual_range, 0},
      {"UD81", 1, dual_range, 0},
      {"u_", 1, bad, 0},
      {"ud", 1, dual_bad, 0},
      {"u_no_such_thing", 1, bad, 0},
      {"ud_no_such_thing", 1, dual_bad, 0},
      {"u5", 0, "", 6},
      {"U5", 0, "", 6},
      {"u 5", 0, "", 6},
      {"u5 ", 0, "", 6},
      {"u_tr_tet", 0, "", 12},
      {"u truncated tetrahedron", 0, "", 12},
      {"u_sn_dod", 0, "", 60},
      {"u_oct", 0, "", 6},
      {"u_ico", 0, "", 12},
      {"u_|2_3_4", 0, "", 24},
      {"u_3_|_2_3", 0, "", 4},
      {"u_3/2_5/3_3_5/2", 0, "", 60},
      // duals: a vertex for each face of the entry
      {"ud_tri_tet", 0, "", 8},
      {"ud12", 0, "", 38},
      {"ud_pen_hexec", 0, "", 92},
      {"UD_gr_st_dod", 0, "", 20}, // the dual of u53
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("'" + c.name + "'");
    made m = make(c.name);
    EXPECT_EQ(m.ret, c.ret);
    EXPECT_EQ(m.msg, c.msg);
    if (c.ret == 0)
      EXPECT_EQ((int)m.geom.view_vertices().size(), c.verts);
    else
      EXPECT_TRUE(m.geom.view_vertices().empty());
  }
}

// Blanks of a name or symbol become '_' in a model name.
std::string as_model_word(std::string text)
{
  for (char &c : text)
    if (c == ' ')
      c = '_';
  return text;
}

using poly_measures::same_geometry;

// Each entry's number, name and symbol give one model, of unit edge, with
// every vertex at one distance from the centre.
TEST(make_uniform_model, every_entry_by_number_name_and_symbol)
{
  const auto &facts = uniform_facts::entries();
  uniform_list list;
  for (int i = 0; i < 80; i++) {
    const std::string number = "u" + std::to_string(i + 1);
    SCOPED_TRACE(number);
    made by_number = make(number);
    ASSERT_EQ(by_number.ret, 0);
    const geom_if &g = by_number.geom;
    EXPECT_EQ((int)g.view_vertices().size(), facts[i].verts);
    EXPECT_EQ((int)g.view_faces().size(), facts[i].face_count());

    EXPECT_LE(poly_measures::side_error(g), 1e-9);
    const double radius = g.vertex_at(0).len();
    for (const auto &v : g.view_vertices())
      EXPECT_NEAR(v.len(), radius, 1e-9);

    for (const std::string &other :
         {"u_" + as_model_word(list.entries[i].name),
          "U " + std::string(list.entries[i].name),
          "u_" + as_model_word(list.entries[i].wythoff)}) {
      made m = make(other);
      ASSERT_EQ(m.ret, 0) << other;
      EXPECT_TRUE(same_geometry(g, m.geom)) << other;
    }
  }
}

double solve_cubic_root(double a, double b, double c, double lo, double hi)
{
  // x^3 + a x^2 + b x + c, one sign change in [lo, hi]
  auto f = [&](double x) { return ((x + a) * x + b) * x + c; };
  for (int k = 0; k < 200; k++) {
    const double mid = (lo + hi) / 2;
    ((f(lo) < 0) == (f(mid) < 0) ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

// The convex entries, of unit edge, on their circumspheres.
TEST(make_uniform_model, convex_entries_have_their_circumradius)
{
  const double s2 = std::sqrt(2.0), s5 = std::sqrt(5.0);
  const double phi = (1 + s5) / 2;
  const double trib = solve_cubic_root(-1, -1, -1, 1, 2);           // snub cube
  const double xi = solve_cubic_root(2, 0, -phi * phi, 0, 1);       // snub dod
  const double pent_r = 1 / (2 * std::sin(M_PI / 5)); // pentagon, unit side
  const double anti_h2 = 1 - std::pow(2 * pent_r * std::sin(M_PI / 10), 2);
  const struct {
    int entry;
    double radius;
  } cases[] = {
      {1, std::sqrt(6.0) / 4},
      {2, std::sqrt(22.0) / 4},
      {5, s2 / 2},
      {6, std::sqrt(3.0) / 2},
      {7, 1},
      {8, std::sqrt(10.0) / 2},
      {9, std::sqrt(7 + 4 * s2) / 2},
      {10, std::sqrt(5 + 2 * s2) / 2},
      {11, std::sqrt(13 + 6 * s2) / 2},
      {12, std::sqrt((3 - trib) / (2 - trib)) / 2},
      {22, std::sqrt(10 + 2 * s5) / 4},
      {23, std::sqrt(3.0) * phi / 2},
      {24, phi},
      {25, std::sqrt(58 + 18 * s5) / 4},
      {26, std::sqrt(74 + 30 * s5) / 4},
      {27, std::sqrt(11 + 4 * s5) / 2},
      {28, std::sqrt(31 + 12 * s5) / 2},
      {29, std::sqrt((2 - xi) / (1 - xi)) / 2},
      {76, std::sqrt(pent_r * pent_r + 0.25)},
      {77, std::sqrt(pent_r * pent_r + anti_h2 / 4)},
  };
  for (const auto &c : cases) {
    made m = make("u" + std::to_string(c.entry));
    ASSERT_EQ(m.ret, 0);
    for (const auto &v : m.geom.view_vertices())
      EXPECT_NEAR(v.len(), c.radius, 1e-9) << "u" << c.entry;
  }
}

// The Platonic solids enclose their volumes, faces all turned one way.
TEST(make_uniform_model, platonic_volumes)
{
  const double s5 = std::sqrt(5.0);
  const struct {
    int entry;
    double volume;
  } cases[] = {
      {1, std::sqrt(2.0) / 12},     {5, std::sqrt(2.0) / 3},
      {6, 1},                       {22, 5 * (3 + s5) / 12},
      {23, (15 + 7 * s5) / 4},
  };
  for (const auto &c : cases) {
    made m = make("u" + std::to_string(c.entry));
    ASSERT_EQ(m.ret, 0);
    EXPECT_NEAR(std::fabs(poly_measures::signed_volume(m.geom)), c.volume,
                1e-9)
        << "u" << c.entry;
  }
}

} // namespace
