/*
 * Checks the models named sym_ plus a symmetry type, which place one copy of a lopsided motif for
 * each element of the group. The motif is tested first, because the later counts hold only if it
 * has no symmetry of its own. The models are then built through the resolver and compared with the
 * motif copy by copy, using blocks of 9 vertices and 7 faces. The last tests separate a name the
 * family rejects with a message, result 1, from one it does not claim, result -1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "base/msg_buf.h"
#include "geometry/col_geom.h"
#include "geometry/services.h"
#include "models/families.h"
#include "models/sym_models.h"
#include "symmetry/symmetry.h"
#include "tests/poly_measures.h"

namespace {

// Distances between vertex pairs do not change under rotation or reflection, so they compare a
// copy with the motif without knowing which transform placed it.
double dist(const geom_if &g, int a, int b)
{
  return (g.vertex_at(a) - g.vertex_at(b)).len();
}

} // namespace

TEST(SymMotif, ClosedOutwardAndAsymmetric)
{
  col_geom_v m;
  m.append_vertex(coord3(5, 5, 5)); // cleared first
  make_sym_motif(m, sym_group(sym_C1, 1));
  ASSERT_EQ(m.view_vertices().size(), 9u);
  ASSERT_EQ(m.view_faces().size(), 7u);
  // Each side is run once in each direction: 14 edges, every face turning
  // the same way as its neighbours.
  const auto runs = poly_measures::directed_sides(m);
  // A closed surface runs each edge twice, so 28 directed sides mean 14 edges, which agrees with
  // Euler's formula: 9 - 14 + 7 = 2.
  EXPECT_EQ(runs.size(), 28u);
  for (const auto &r : runs) {
    EXPECT_EQ(r.second, 1);
    EXPECT_EQ(runs.count({r.first.second, r.first.first}), 1u)
        << r.first.first << "-" << r.first.second;
  }
  EXPECT_GT(poly_measures::signed_volume(m, 0, 7), 0.1); // faces point outwards
  // With any symmetry of its own, the motif would look the same under some group elements and the
  // finished model could have more symmetry than its name says.
  EXPECT_EQ(sym_group(m).get_symbol(), "C1");

  int dark = 0;
  for (int f = 0; f < 7; f++) {
    const colour_value c = m.get_face_colour(f);
    ASSERT_TRUE(c.is_value());
    EXPECT_EQ(c.alpha, 255);
    // One face is dark and the other six are light.
    dark += c.red == 0 && c.green == 51 && c.blue == 153;
    EXPECT_TRUE((c.red == 0 && c.green == 51 && c.blue == 153) ||
                (c.red == 230 && c.green == 230 && c.blue == 179));
  }
  EXPECT_EQ(dark, 1);
  EXPECT_TRUE(m.vertex_colours().empty());
  EXPECT_TRUE(m.view_edges().empty());
}

TEST(SymModels, OneCongruentCopyPerGroupElement)
{
  const struct {
    const char *sym;
    int order;
  } cases[] = {{"C1", 1},   {"Ci", 2},   {"Cs", 2},   {"C5", 5},
               {"C1v", 2},  {"C4v", 8},  {"C3h", 6},  {"C1h", 2},
               {"D2", 4},   {"D5", 10},  {"D4v", 16}, {"D5h", 20},
               {"S2", 2},   {"S6", 6},   {"T", 12},   {"Td", 24},
               {"Th", 24},  {"O", 24},   {"Oh", 48},  {"I", 60},
               {"Ih", 120}};
  col_geom_v motif;
  make_sym_motif(motif, sym_group(sym_C1, 1));
  for (const auto &c : cases) {
    const std::string name = std::string("sym_") + c.sym;
    col_geom_v g;
    char msg[errmsg_size] = "";
    ASSERT_TRUE(resolve_model(g, name, msg)) << name << ": " << msg;
    ASSERT_EQ((int)g.view_vertices().size(), 9 * c.order) << name;
    ASSERT_EQ((int)g.view_faces().size(), 7 * c.order) << name;
    std::set<std::vector<long>> centres;
    for (int k = 0; k < c.order; k++) {
      // The 36 pair distances together fix the shape of nine points up to rotation, reflection and
      // shift.
      for (int a = 0; a < 9; a++)
        for (int b = a + 1; b < 9; b++)
          ASSERT_NEAR(dist(g, 9 * k + a, 9 * k + b), dist(motif, a, b), 1e-9)
              << name << " copy " << k;
      // Every copy is turned the same way as the motif or mirrored.
      EXPECT_NEAR(std::fabs(poly_measures::signed_volume(g, 7 * k, 7)),
                  poly_measures::signed_volume(motif, 0, 7), 1e-9);
      for (int f = 0; f < 7; f++)
        EXPECT_EQ(g.get_face_colour(7 * k + f), motif.get_face_colour(f));
      // This is the sum of the nine corners, not their mean, which serves equally well to tell
      // copies apart. Rounding to whole millionths lets the set merge copies that differ only by
      // floating-point noise.
      coord3 cent(0, 0, 0);
      for (int a = 0; a < 9; a++)
        cent += g.vertex_at(9 * k + a);
      centres.insert({std::lround(cent.x * 1e6), std::lround(cent.y * 1e6),
                      std::lround(cent.z * 1e6)});
    }
    EXPECT_EQ((int)centres.size(), c.order) << name << ": copies coincide";
    // The expected symbol goes through sym_group too, since some names describe the same group:
    // C1v, C1h and Cs are each a single mirror, and S2 and Ci the inversion.
    EXPECT_EQ(sym_group(g).get_symbol(), sym_group(c.sym).get_symbol())
        << name;
  }
}

TEST(SymModels, PlainGeometryAndFirstPlacement)
{
  geom_v g;
  // Neither colours in the output nor a message buffer are required here.
  ASSERT_TRUE(resolve_model(g, "sym_C1", nullptr));
  ASSERT_EQ(g.view_vertices().size(), 9u);
  // The identity group leaves the motif on its offset from the origin.
  EXPECT_LT((g.vertex_at(0) - coord3(0.1, 0.2, 0.4)).len(), 1e-12);
  EXPECT_LT((g.vertex_at(6) - coord3(3.1, 0.2, 0.9)).len(), 1e-12);
}

TEST(SymModels, Messages)
{
  // The limit falls between neighbouring numbers: 7 * 2 * 714285 is 9,999,990 and still fits,
  // while 714286 gives 10,000,004. The two largest names also make the face count exceed the range
  // of a 32-bit int, and must be refused like the others.
  const char *too_large =
      "symmetry model too large (more than 10000000 faces)";
  const struct {
    const char *name;
    const char *msg;
  } cases[] = {{"sym_X", "unknown symmetry type"},
               {"sym_C", "symmetry type needs a number"},
               {"sym_Oh3", "symmetry type doesn't take a number"},
               {"sym_S3", "symmetry type S needs an even number"},
               {"sym_oh", "unknown symmetry type"},
               // 7 faces a copy: 2 * 714286 copies pass 10,000,000 faces,
               // and so do 4 * 357143.
               {"sym_D714286", too_large},
               {"sym_D357143h", too_large},
               {"sym_C2147483647", too_large},
               {"sym_S2147483646", too_large}};
  for (const auto &c : cases) {
    col_geom_v g;
    char msg[errmsg_size];
    EXPECT_EQ(make_sym_model(g, c.name, msg), 1) << c.name;
    EXPECT_STREQ(msg, c.msg) << c.name;
    // A refused name must leave the geometry empty, with no partly built model.
    EXPECT_TRUE(g.view_vertices().empty()) << c.name;
    // The resolver hands the family's message on.
    EXPECT_FALSE(resolve_model(g, c.name, msg)) << c.name;
    EXPECT_STREQ(msg, c.msg) << c.name;
  }
}

TEST(SymModels, NotThisFamily)
{
  // Upper or lower case counts in the prefix, so Sym_Oh is not claimed, whereas sym_oh above has
  // the right prefix and is rejected for its type.
  for (const char *name : {"sym_", "sym", "sym_C5.1", "Sym_Oh", "SYM_Oh",
                           "sy_Oh", "", "x_sym_Oh"}) {
    col_geom_v g;
    // Starts empty so that the later check can show that an unclaimed name writes no message.
    char msg[errmsg_size] = "";
    EXPECT_EQ(make_sym_model(g, name, msg), -1) << name;
    EXPECT_STREQ(msg, "") << name;
  }
}
