/*
 * Checks how Wythoff symbols and table indices are turned into polyhedra, from reading fractions
 * to the finished geometry and topology. Most of the tests go through one helper that hands the
 * uniform table to the constructor and yields a null pointer on failure. The results are then
 * compared with a separate list of facts, with counts written out here, or with relations such as
 * V - E + F. The failure tests also read wythoff_error, a record shared by all calls, so it has to
 * be reset before a call whose message is to be checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "models/uniform.h"
#include "models/wythoff.h"
#include "tests/uniform_facts.h"

namespace {

// Passing the table with its row count lets a symbol be either "#n" or a written one; the caller
// owns the result and must test it for null before use.
std::unique_ptr<wythoff_poly> construct(const std::string &symbol)
{
  const uniform_entry *table;
  const int count = get_uniform_table(&table);
  return wythoff_construct(symbol.c_str(), table, count);
}

TEST(wythoff, fractions)
{
  struct fraction_case {
    double v;
    long num, den;
    const char *text;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Infinity is expected as 1/0, so den can be zero. The text leaves out a denominator of 1: 4
  // gives "4", while 8.0 / 3 gives "8/3".
  const fraction_case cases[] = {
      {2.5, 5, 2, "5/2"}, {5.0 / 3, 5, 3, "5/3"}, {0, 0, 1, "0"},
      {inf, 1, 0, "infinity"}, {4, 4, 1, "4"}, {8.0 / 3, 8, 3, "8/3"},
      {10.0 / 7, 10, 7, "10/7"},
  };
  for (const auto &c : cases) {
    // No case expects -1, so an output that is left unwritten fails the comparison.
    long num = -1, den = -1;
    rational_approx(c.v, &num, &den);
    EXPECT_EQ(num, c.num) << c.v;
    EXPECT_EQ(den, c.den) << c.v;
    EXPECT_EQ(fraction_text(c.v), c.text);
  }
}

TEST(wythoff, printed_fractions)
{
  const double inf = std::numeric_limits<double>::infinity();
  testing::internal::CaptureStdout();
  // The separating space is captured too, hence the trailing space in the expected string.
  for (double v : {2.5, 4.0, -1.0 / 3, inf}) {
    print_fraction(v);
    printf(" ");
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "5/2 4 -1/3 infinity ");
}

// Every row: the counts of the polyhedron, its Euler characteristic, and
// its vertices on the unit sphere, each with valence neighbours that are
// one edge length away.
TEST(wythoff, every_table_row_gives_its_polyhedron)
{
  const auto &facts = uniform_facts::entries();
  for (int i = 0; i < 80; i++) {
    SCOPED_TRACE("#" + std::to_string(i + 1));
    // Symbols count rows from 1 but table_index and facts count from 0, so "#1" must give index 0.
    auto p = construct("#" + std::to_string(i + 1));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->table_index, i);
    EXPECT_EQ(p->num_verts, facts[i].verts);
    EXPECT_EQ(p->num_edges, facts[i].edge_count());
    EXPECT_EQ(p->num_faces, facts[i].face_count());
    EXPECT_EQ(p->euler_char, p->num_verts - p->num_edges + p->num_faces);
    ASSERT_EQ((int)p->verts.size(), p->num_verts);
    ASSERT_EQ((int)p->adjacency.size(), p->valence);
    // Each edge is counted from both of its ends: for "#1", 3 * 4 = 2 * 6.
    ASSERT_EQ(p->valence * p->num_verts, 2 * p->num_edges);
    // The first index of adjacency is the neighbour's place round the vertex, the second the
    // vertex; this one edge is the measure for the whole row.
    const double edge = (p->verts[0] - p->verts[p->adjacency[0][0]]).len();
    for (int v = 0; v < p->num_verts; v++) {
      EXPECT_NEAR(p->verts[v].len(), 1, 1e-9);
      for (int j = 0; j < p->valence; j++) {
        const int w = p->adjacency[j][v];
        // Must stop the test on failure, since w indexes verts next; f below is only compared.
        ASSERT_TRUE(w >= 0 && w < p->num_verts);
        EXPECT_NEAR((p->verts[v] - p->verts[w]).len(), edge, 1e-9);
        const int f = p->incidence[j][v];
        EXPECT_TRUE(f >= 0 && f < p->num_faces);
      }
    }
  }
}

TEST(wythoff, symbols_of_special_kinds)
{
  struct kind_case {
    std::string symbol;
    int verts, edges, faces, density, euler, group_order;
    int hemi, one_sided, even_entry, num_types, valence;
    std::string text;
  };
  // In these rows euler is verts - edges + faces, as in 60 - 240 + 124 = -56 for "#75", and
  // density is 0 wherever hemi or one_sided is set.
  const kind_case cases[] = {
      {"#1", 4, 6, 4, 1, 2, 24, 0, 0, -1, 1, 3, "3|2 3"},
      {"#4", 6, 12, 7, 0, 1, 24, 1, 1, -1, 3, 4, "3/2 3|2"},
      {"#18", 24, 48, 18, 0, -6, 48, 0, 1, 2, 4, 4, "3/2 2 4|"},
      {"#35", 12, 30, 12, 3, -6, 120, 0, 0, -1, 1, 5, "5/2|2 5"},
      {"#75", 60, 240, 124, 0, -56, 120, 1, 0, -1, 5, 8, "|3/2 5/3 3 5/2"},
      {"#76", 10, 15, 7, 1, 2, 20, 0, 0, -1, 2, 3, "2 5|2"},
      // densities of stars and of the retrograde snubs
      {"#52", 20, 30, 12, 7, 2, 120, 0, 0, -1, 1, 3, "3|2 5/2"},
      {"#72", 60, 180, 112, 38, -8, 120, 0, 0, -1, 3, 6, "|3/2 3/2 5/2"},
      {"#74", 60, 150, 92, 37, 2, 120, 0, 0, -1, 3, 5, "|3/2 5/3 2"},
      {"#80", 10, 20, 12, 3, 2, 20, 0, 0, -1, 2, 4, "|2 2 5/3"},
      // the same polyhedron from its symbol, in any spacing
      {" 3 /2  3 |2 ", 6, 12, 7, 0, 1, 24, 1, 1, -1, 3, 4, "3/2 3|2"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.symbol);
    auto p = construct(c.symbol);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->num_verts, c.verts);
    EXPECT_EQ(p->num_edges, c.edges);
    EXPECT_EQ(p->num_faces, c.faces);
    EXPECT_EQ(p->density, c.density);
    EXPECT_EQ(p->euler_char, c.euler);
    EXPECT_EQ(p->group_order, c.group_order);
    EXPECT_EQ(p->hemi, c.hemi);
    EXPECT_EQ(p->one_sided, c.one_sided);
    EXPECT_EQ(p->even_entry, c.even_entry);
    EXPECT_EQ(p->num_types, c.num_types);
    EXPECT_EQ(p->valence, c.valence);
    EXPECT_EQ(p->symbol_text, c.text);
  }
}

// The great dodecahedron: one type, the pentagon, five times round a
// vertex at 2/5 of a turn each.
TEST(wythoff, vertex_configuration_of_a_star)
{
  auto p = construct("5/2|2 5");
  ASSERT_TRUE(p);
  ASSERT_EQ(p->num_types, 1);
  EXPECT_EQ(p->polygons[0], 5);
  // Five faces at 4 pi / 5 each make two turns, so the multiplicity is 5/2, and the angle below is
  // half a face's share, pi / 2.5 = 2 pi / 5.
  EXPECT_EQ(p->multiplicities[0], 2.5);
  EXPECT_NEAR(p->angles[0], 2 * M_PI / 5, 1e-15);
  EXPECT_EQ(p->faces_per_type[0], 12);
  // A polyhedron built from a written symbol carries no row index, even though "#35" has the same
  // symbol.
  EXPECT_EQ(p->table_index, -1);
}

TEST(wythoff, failures_say_why)
{
  struct fail_case {
    std::string symbol;
    const char *message;
  };
  // The twenty-digit index exceeds 64 bits and must still be reported as too big, not wrap into
  // the table's range. In "3 3|3" the three angles of pi / 3 add up to pi, a flat triangle that
  // closes no sphere.
  const fail_case cases[] = {
      {"", "no data"},
      {" \t", "no data"},
      {"#", "no digit after #"},
      {"# ", "no digit after #"},
      {"#x", "not a digit"},
      {"#0", "zero index"},
      {"#81", "index too big"},
      {"#99999999999999999999", "index too big"},
      {"#1 x", "data exceeded"},
      {"2 3 4 5|", "data exceeded"},
      {"|2|3 4", "too many bars"},
      {"3|2 a", "not a digit"},
      {"3|2 -3", "not a digit"},
      {"3|2 3/0", "zero denominator"},
      {"3|2 3/", "no digit after /"},
      {"3|2 3/ x", "no digit after /"},
      {"3|2 1", "fraction<=1"},
      {"3|2 3/4", "fraction<=1"},
      {"3|2", "not enough fractions"},
      {"2 3 4", "no bars"},
      {"3/2 5/3 3 5/2", "no bars"}, // without a bar only as table row 75
      {"2 3|7", "numerator too large"},
      {"3 4|5", "numerators 4 and 5 mixed"},
      {"|5/4 2 4", "numerators 4 and 5 mixed"},
      {"3 3|3", "nonpositive density"},
      {"2|2 2", "no faces"},
      {"3|2 2", "no faces"},
      {"2 2|2147483647", "numerator too large"},
      {"2 2|10001", "numerator too large"},
      {"3/2 3/2 2|", "more than one even denominator"},
      // vertices nearer than the construction tells apart
      {"2 100|2", "too many vertices"},
      {"2 200|2", "too few vertices"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("'" + c.symbol + "'");
    // Without this reset a message left by the previous case could satisfy the checks.
    wythoff_error = wythoff_error_record();
    EXPECT_FALSE(construct(c.symbol));
    ASSERT_NE(wythoff_error.message, nullptr);
    EXPECT_STREQ(wythoff_error.message, c.message);
    EXPECT_GT(wythoff_error.line, 0);
    EXPECT_NE(std::strstr(wythoff_error.file, "wythoff"), nullptr);
  }
}

TEST(wythoff, an_empty_table_has_no_rows)
{
  // With a count of 0 even row 1 is out of range, so the null table needs no row.
  wythoff_error = wythoff_error_record();
  EXPECT_FALSE(wythoff_construct("#1", nullptr, 0));
  EXPECT_STREQ(wythoff_error.message, "index too big");
  // a success leaves the record of the last failure
  EXPECT_TRUE(construct("#1"));
  // A message therefore tells something about a call only when that call returned null.
  EXPECT_STREQ(wythoff_error.message, "index too big");
}

} // namespace
