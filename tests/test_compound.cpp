/*
 * Builds uniform compounds from names such as uc20_n5/2k3a30 and checks the geometry, the name
 * lookup, the option reader and the messages. The geometry tests split a finished model into its
 * connected parts, then compare the parts by sorted distances for congruence and by rounded points
 * for coincidence. Tests that can meet drawn options share one seed, set through
 * set_compound_seed; they fix it before building and put it back to 0 afterwards. Stderr is
 * captured around many builds, because a compound that takes options reports the values used
 * there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "base/msg_buf.h"
#include "geometry/col_geom.h"
#include "geometry/orient.h"
#include "geometry/services.h"
#include "models/services.h"
#include "solids/compound.h"
#include "solids/compound_place.h"

namespace {

// The parts of a compound: its faces split into connected sets, each given
// as its vertex indices.
std::vector<std::vector<int>> part_vertices(const geom_if &g)
{
  // orient_faces works on a geometry it may change, so it gets a copy. The copy keeps the vertex
  // order of g, so the indices returned here can be used with g.vertex_at.
  geom_v copy;
  copy.edit_vertices() = g.view_vertices();
  copy.edit_faces() = g.view_faces();
  std::vector<std::vector<int>> parts;
  orient_faces(copy, &parts);
  std::vector<std::vector<int>> out;
  // The set lists a vertex once however many faces of the part meet there. A vertex in no face
  // belongs to no part.
  for (const auto &p : parts) {
    std::set<int> vs;
    for (int f : p)
      for (int v : copy.face_at(f))
        vs.insert(v);
    out.push_back(std::vector<int>(vs.begin(), vs.end()));
  }
  return out;
}

// Sorted pairwise distances: equal for congruent point sets.
std::vector<double> distance_profile(const geom_if &g,
                                     const std::vector<int> &vs)
{
  // Sorting removes the effect of vertex order, so parts can be compared entry by entry. A part of
  // 4 vertices gives 4 * 3 / 2 = 6 distances. Mirror images give equal profiles too.
  std::vector<double> d;
  for (size_t i = 0; i < vs.size(); i++)
    for (size_t j = i + 1; j < vs.size(); j++)
      d.push_back((g.vertex_at(vs[i]) - g.vertex_at(vs[j])).len());
  std::sort(d.begin(), d.end());
  return d;
}

// A part as the rounded set of its points, so that coincident copies
// compare equal.
std::vector<std::vector<long long>> placed_points(const geom_if &g,
                                                  const std::vector<int> &vs)
{
  // Coordinates become whole millionths, 0.5 giving 500000, so rounding noise far below that step
  // rarely matters. Sorting then makes two copies equal even if their vertices are numbered
  // differently.
  std::vector<std::vector<long long>> pts;
  for (int v : vs) {
    const coord3 &p = g.vertex_at(v);
    pts.push_back({std::llround(p.x * 1e6), std::llround(p.y * 1e6),
                   std::llround(p.z * 1e6)});
  }
  std::sort(pts.begin(), pts.end());
  return pts;
}

struct compound_case {
  const char *name;
  const char *base; // the model of one part
  // Connected parts expected in the whole compound, counted as separate even where they cross each
  // other.
  int parts;
};

class Compound : public ::testing::TestWithParam<compound_case> {};

TEST_P(Compound, HoldsItsNumberOfDistinctCongruentParts)
{
  // Congruence alone would also hold for copies lying on top of each other, so the distance
  // profiles are followed by a check that all placements differ.
  const auto c = GetParam();
  col_geom_v base;
  ASSERT_TRUE(resolve_model(base, c.base, nullptr)) << c.base;
  const int base_v = base.view_vertices().size();
  const auto base_profile =
      distance_profile(base, part_vertices(base).front());

  col_geom_v g;
  char msg[errmsg_size] = "";
  // With a fixed seed, any option a name leaves open is drawn alike on every run.
  set_compound_seed(12345);
  testing::internal::CaptureStderr();
  ASSERT_EQ(make_compound_model(g, c.name, msg), 0) << c.name << ": " << msg;
  testing::internal::GetCapturedStderr();
  set_compound_seed(0);

  // Vertices are not merged between parts. That also keeps the parts apart as connected sets,
  // which part_vertices relies on.
  EXPECT_EQ((int)g.view_vertices().size(), c.parts * base_v) << c.name;
  const auto parts = part_vertices(g);
  ASSERT_EQ((int)parts.size(), c.parts) << c.name;
  std::set<std::vector<std::vector<long long>>> placements;
  for (const auto &p : parts) {
    const auto prof = distance_profile(g, p);
    // Must stop the test on a mismatch, since the loop below indexes both profiles by the same i.
    ASSERT_EQ(prof.size(), base_profile.size()) << c.name;
    for (size_t i = 0; i < prof.size(); i++)
      ASSERT_NEAR(prof[i], base_profile[i], 1e-9) << c.name;
    placements.insert(placed_points(g, p));
  }
  EXPECT_EQ((int)placements.size(), c.parts) << c.name << ": parts coincide";
  // Coloured by parts through the compound map: every face has a colour.
  EXPECT_EQ(g.face_colours().size(), g.view_faces().size());
}

// One row for each of uc1 to uc75. Where k is given, it sets the number of parts: uc20, uc22 and
// uc24 hold 2k, so uc20 with k3 has 6, while uc21, uc23 and uc25 hold k, so uc21 with k3 has 3.
INSTANTIATE_TEST_SUITE_P(
    Table, Compound,
    ::testing::Values(
        compound_case{"uc1_a20", "u1", 6}, compound_case{"uc2_a20", "u1", 12},
        compound_case{"uc3", "u1", 6}, compound_case{"uc4", "u1", 2},
        compound_case{"uc5", "u1", 5}, compound_case{"uc6", "u1", 10},
        compound_case{"uc7_a10", "u6", 6}, compound_case{"uc8", "u6", 3},
        compound_case{"uc9", "u6", 5}, compound_case{"uc10_a10", "u5", 4},
        compound_case{"uc11_a10", "u5", 8}, compound_case{"uc12", "u5", 4},
        compound_case{"uc13_a10", "u5", 20}, compound_case{"uc14", "u5", 20},
        compound_case{"uc15", "u5", 10}, compound_case{"uc16", "u5", 10},
        compound_case{"uc17", "u5", 5}, compound_case{"uc18", "u4", 5},
        compound_case{"uc19", "u4", 20},
        compound_case{"uc20_n5/2k3a30", "pri5/2", 6},
        compound_case{"uc21_n5/2k3", "pri5/2", 3},
        compound_case{"uc22_n5k3a20", "ant5", 6},
        compound_case{"uc23_n7/3k2", "ant7/3", 2},
        compound_case{"uc24_n5/2k2a20", "ant5/2", 4},
        compound_case{"uc25_n7/4k3", "ant7/4", 3},
        compound_case{"uc26_a10", "ant5", 12}, compound_case{"uc27", "ant5", 6},
        compound_case{"uc28_a10", "ant5/3", 12},
        compound_case{"uc29", "ant5/3", 6}, compound_case{"uc30", "pri3", 4},
        compound_case{"uc31", "pri3", 8}, compound_case{"uc32", "pri3", 10},
        compound_case{"uc33", "pri3", 20}, compound_case{"uc34", "pri5", 6},
        compound_case{"uc35", "pri5", 12}, compound_case{"uc36", "pri5/2", 6},
        compound_case{"uc37", "pri5/2", 12}, compound_case{"uc38", "pri6", 4},
        compound_case{"uc39", "pri6", 10}, compound_case{"uc40", "pri10", 6},
        compound_case{"uc41", "pri10/3", 6}, compound_case{"uc42", "ant4", 3},
        compound_case{"uc43", "ant4", 6}, compound_case{"uc44", "ant5/2", 6},
        compound_case{"uc45", "ant5/2", 12}, compound_case{"uc46", "u22", 2},
        compound_case{"uc47", "u22", 5}, compound_case{"uc48", "u35", 2},
        compound_case{"uc49", "u35", 5}, compound_case{"uc50", "u34", 2},
        compound_case{"uc51", "u34", 5}, compound_case{"uc52", "u53", 2},
        compound_case{"uc53", "u53", 5}, compound_case{"uc54", "u2", 2},
        compound_case{"uc55", "u2", 5}, compound_case{"uc56", "u2", 10},
        compound_case{"uc57", "u9", 5}, compound_case{"uc58", "u19", 5},
        compound_case{"uc59", "u7", 5}, compound_case{"uc60", "u15", 5},
        compound_case{"uc61", "u3", 5}, compound_case{"uc62", "u10", 5},
        compound_case{"uc63", "u18", 5}, compound_case{"uc64", "u13", 5},
        compound_case{"uc65", "u14", 5}, compound_case{"uc66", "u21", 5},
        compound_case{"uc67", "u17", 5}, compound_case{"uc68", "u12", 2},
        compound_case{"uc69", "u29", 2}, compound_case{"uc70", "u57", 2},
        compound_case{"uc71", "u69", 2}, compound_case{"uc72", "u74", 2},
        compound_case{"uc73", "u40", 2}, compound_case{"uc74", "u60", 2},
        compound_case{"uc75", "u46", 2}));

TEST(CompoundPlacement, SpecialAngles)
{
  EXPECT_NEAR(compound_special_angle(0), 0.797086065740, 1e-11);
  EXPECT_NEAR(compound_special_angle(1), 0.408946550370, 1e-11);
  EXPECT_NEAR(compound_special_angle(2), 0.388139515370, 1e-11);
  // Adds the first and third values above: 0.797086065740 + 0.388139515370 = 1.185225581110.
  EXPECT_NEAR(compound_special_angle(2) + compound_special_angle(0),
              1.185225581110, 1e-11);
}

TEST(CompoundPlacement, UnturnedRotationalCompoundsCollapse)
{
  // With angle 0 a part's own symmetry holds all of T: one tetrahedron;
  // UC20 gives k prisms rather than 2k.
  for (auto c : {std::pair<const char *, int>{"uc1_a0", 1}, {"uc20_n5k3a0", 3}}) {
    col_geom_v g;
    testing::internal::CaptureStderr();
    ASSERT_EQ(make_compound_model(g, c.first, nullptr), 0);
    testing::internal::GetCapturedStderr();
    // Counts distinct placements and not parts, so the result is the same whether or not
    // coincident copies remain separate in the model. For uc20 with k3 that is 3 where a turned
    // compound has 6.
    std::set<std::vector<std::vector<long long>>> placements;
    for (const auto &p : part_vertices(g))
      placements.insert(placed_points(g, p));
    EXPECT_EQ((int)placements.size(), c.second) << c.first;
  }
}

TEST(CompoundPlacement, UnknownKindLeavesThePart)
{
  col_geom_v g;
  ASSERT_TRUE(resolve_model(g, "u1", nullptr));
  // A copy, not a reference, so it still holds the old points after the call below.
  const auto before = g.view_vertices();
  place_compound_parts(g, 10, 1, "Td", "T", 0);
  ASSERT_EQ(g.view_vertices().size(), before.size());
  // Compared with exactly 0, without a tolerance: the points must be left alone, not moved and
  // rounded back.
  for (size_t i = 0; i < before.size(); i++)
    EXPECT_EQ((g.vertex_at(i) - before[i]).len(), 0);
}

TEST(CompoundNames, NumbersAndWordsFindTheirRows)
{
  // Results are rows counted from 0, so UC5 is row 4. With the uc prefix a number is the
  // compound's own number, and without it the number is matched against the descriptions: "uc2"
  // gives row 1 but "2" gives row 3. A trailing 2 picks the second row of the same description, 15
  // instead of 14.
  const compound_list list;
  EXPECT_EQ(list.find_by_name("5"), 4);              // "5 tetrahedra"
  EXPECT_EQ(list.find_by_name("2"), 3);              // "2 tetrahedra"
  EXPECT_EQ(list.find_by_name("uc2"), 1);
  EXPECT_EQ(list.find_by_name("10 octahedra"), 14);
  EXPECT_EQ(list.find_by_name("10 OCTAHEDRA 2"), 15);
  EXPECT_EQ(list.find_by_name("  12  pentagonal antiprisms rotational "), 25);
  EXPECT_EQ(list.find_by_name("nonsense"), -1);
  EXPECT_EQ(list.find_by_name(""), -1);

  // The same lookup through the whole model builder. "uc_2" shows that an underscore makes the
  // number a description: it gives 2 parts, where UC2 itself has 12.
  struct { const char *name; int parts; } same[] = {
      {"UC5", 5}, {"uc 5", 5}, {"uc_5", 5}, {"uc_2", 2},
      {"uc_10_octahedra", 10}, {"uc_10_oct_2", 10}, {"uc_5_tet", 5}};
  for (const auto &s : same) {
    col_geom_v g;
    char msg[errmsg_size] = "";
    ASSERT_EQ(make_compound_model(g, s.name, msg), 0) << s.name << msg;
    EXPECT_EQ((int)part_vertices(g).size(), s.parts) << s.name;
  }
}

struct message_case {
  const char *name;
  // -1 means the name is not read as a compound at all and leaves no message; 1 means it is a
  // compound name that was refused, with the reason in msg.
  int result;
  const char *msg;
};

TEST(CompoundNames, ResultsAndMessages)
{
  // Messages must match to the last character, including the line end some carry. uc24_n5 fails
  // because a missing d counts as 1, which is odd. 4294967299 is 2^32 + 3 and would wrap round to
  // a valid k of 3. One {1001/500} antiprism has 1,999,994 faces and would fit the limit; the
  // eight together have 15,999,952.
  const message_case cases[] = {
      {"uc", -1, ""},
      {"ucx", -1, ""},
      {"cube", -1, ""},
      {"uc0", 1, "uniform compound number out of range"},
      {"uc76", 1, "uniform compound number out of range"},
      {"uc_nonsense", 1, "invalid uniform compound name"},
      {"uc5_a30", 1, "for UC5, angle is not needed"},
      {"uc3_a30", 1, "for UC3, angle is not needed"},
      {"uc5_n3", 1, "for UC5, n is not needed"},
      {"uc5_k3", 1, "for UC5, k is not needed"},
      {"uc24_n5", 1, "for UC24, d must be even\n"},
      {"uc21_k1", 1, "for UC21, k must be greater than 2"},
      {"uc22_n3/2", 1, "for UC22, d must be odd\n"},
      {"uc22_n4/3", 1, "for UC22, n/d (4/3) must be greater than 3/2"},
      {"uc20_n1", 1, "for UC20, n must be at least 3"},
      {"uc21_n2k2", 1, "for UC21, n must be at least 3"},
      // Values past the int range are refused, not wrapped round.
      {"uc20_n2147483648", 1, "for UC20, n*k is too large"},
      {"uc20_n5k4294967299", 1, "for UC20, n*k is too large"},
      {"uc22_n5/4294967296", 1, "for UC22, d is too large"},
      {"uc21_n3/2147483647", 1, "for UC21, d is too large"},
      {"uc-2147483648", 1, "uniform compound number out of range"},
      // Two prisms with star caps {3000/1499} of 8,987,998 triangles each.
      {"uc20_n3000/1499k1", 1,
       "for UC20, the compound is too large (more than 10000000 faces)"},
      // 2k = 8 antiprisms {1001/500}: 8 * (2 * 998996 + 2002) faces.
      {"uc24_n1001/500k4", 1,
       "for UC24, the compound is too large (more than 10000000 faces)"},
      // Option groups that do not read give the option reader's reason.
      {"uc5_x", 1, "unexpected character: x"},
      {"uc20_/2n5", 1, "d of n/d supplied but n is zero or not set"},
      {"uc20_n0", 1, "operator n must not be 0"},
      {"uc20_n6/4", 1, "n and d must be co-prime"},
  };
  for (const auto &c : cases) {
    col_geom_v g;
    char msg[errmsg_size] = "";
    // Set again for each row, so that no row depends on what earlier rows drew.
    set_compound_seed(777);
    EXPECT_EQ(make_compound_model(g, c.name, msg), c.result) << c.name;
    EXPECT_STREQ(msg, c.msg) << c.name;
  }
  set_compound_seed(0);
}

TEST(CompoundOptions, ReaderMessages)
{
  const std::pair<const char *, const char *> cases[] = {
      {"uc20_", "argument string not found\n"},
      {"uc20_n", "no digits found, or decimal point at end"},
      {"uc20_a3.", "no digits found, or decimal point at end"},
      {"uc20_5", "operator expected"},
      {"uc20_n-5", "operator n should have a positive integer"},
      {"uc20_k2.5", "operator k should have a positive integer"},
      {"uc20_a1.2.3", "decimal point encountered more than once"},
      {"uc20_a1z", "unexpected character: z"},
      {"uc20_/0", "d of n/d supplied but n is zero or not set"},
      {"uc20_n5/0", "operator / must not be 0"},
      {"uc20_k0", "operator k must not be 0"},
  };
  for (const auto &c : cases) {
    std::string name = c.first;
    // INFINITY and -1 stand for values not given, and lie outside what a name can validly supply
    // for n, d and k.
    double angle = INFINITY;
    int n = -1, d = -1, k = -1;
    char msg[errmsg_size] = "";
    // The reader returns true on failure, the reverse of resolve_model.
    EXPECT_TRUE(parse_compound_options(name, angle, n, d, k, msg)) << c.first;
    EXPECT_STREQ(msg, c.second) << c.first;
    // The option part is cut off the name only on success; after a failure the caller still has
    // the full text.
    EXPECT_EQ(name, c.first);
  }

  // Options may come in any order, and only the angle may be negative.
  std::string name = "uc20_n5n7k2a-90";
  double angle = INFINITY;
  int n = -1, d = -1, k = -1;
  char msg[errmsg_size] = "";
  ASSERT_FALSE(parse_compound_options(name, angle, n, d, k, msg)) << msg;
  EXPECT_EQ(name, "uc20");
  EXPECT_EQ(n, 7); // a later value replaces an earlier one
  EXPECT_EQ(d, 1); // n without d means d = 1
  EXPECT_EQ(k, 2);
  // The name gives degrees and the reader returns radians: -90 becomes -pi/2.
  EXPECT_NEAR(angle, -M_PI / 2, 1e-15);
}

TEST(CompoundOptions, RandomCompletionRepeatsForOneSeedAndIsReported)
{
  auto run = [](const char *name) {
    col_geom_v g;
    testing::internal::CaptureStderr();
    EXPECT_EQ(make_compound_model(g, name, nullptr), 0) << name;
    return testing::internal::GetCapturedStderr();
  };
  // Set once for both runs: each build must start its draws from the seed again, not continue
  // where the last one stopped.
  set_compound_seed(4242);
  const std::string first = run("uc20");
  const std::string again = run("uc20");
  // Put back before the checks, so a failed assertion below cannot leave the fixed seed to later
  // tests.
  set_compound_seed(0);
  EXPECT_EQ(first, again);
  // "UC20_a<angle>n<n>[/<d>]k<k>" with values inside their ranges.
  double a;
  int n, k;
  ASSERT_EQ(sscanf(first.c_str(), "UC20_a%lfn%d", &a, &n), 2) << first;
  EXPECT_GE(a, 0);
  EXPECT_LT(a, 360);
  EXPECT_GE(n, 3);
  EXPECT_LE(n, 20);
  // Searched from the end because a "/d" may stand between n and k, which a fixed scan pattern
  // would not get past.
  const size_t kpos = first.rfind('k');
  ASSERT_NE(kpos, std::string::npos);
  k = atoi(first.c_str() + kpos + 1);
  EXPECT_GE(k, 1);
  EXPECT_LE(k, 4);

  // The report puts the options in its own order, angle first, and shows the angle in degrees.
  EXPECT_EQ(run("uc20_n5/2k3a30"), "UC20_a30n5/2k3\n");
  // d of 1 is not shown; the drawn k is.
  set_compound_seed(99);
  const std::string uc21 = run("uc21_n7");
  set_compound_seed(0);
  // Finding the text at position 0 tests for a prefix. The k directly after n7 shows that no "/1"
  // was written.
  EXPECT_EQ(uc21.rfind("UC21_n7k", 0), 0u) << uc21;
  EXPECT_EQ(run("uc5"), "");
}

TEST(CompoundOptions, SeedIsReducedIntoTheGeneratorRange)
{
  // 2^31 - 1 is the generator's modulus: reduced it is 0, taken as 1, and
  // gives the same draws as seed 1 instead of a stuck state.
  double a1 = INFINITY, a2 = INFINITY;
  int n1 = -1, d1 = -1, k1 = -1, n2 = -1, d2 = -1, k2 = -1;
  // UC20 takes all four options, and all are left open, so each one can show a difference between
  // the two seeds. The seed is passed directly here, without set_compound_seed.
  EXPECT_EQ(check_compound_options(20, a1, n1, d1, k1, nullptr, 1), 0);
  EXPECT_EQ(check_compound_options(20, a2, n2, d2, k2, nullptr, 2147483647u),
            0);
  EXPECT_EQ(a1, a2);
  EXPECT_EQ(n1, n2);
  EXPECT_EQ(d1, d2);
  EXPECT_EQ(k1, k2);
}

TEST(CompoundModel, UncolouredGeometryGetsNothing)
{
  geom_v g;
  // Returns 0 although nothing is built, so a result of 0 does not promise that the geometry has
  // vertices.
  EXPECT_EQ(make_compound_model(g, "uc5", nullptr), 0);
  EXPECT_TRUE(g.view_vertices().empty());
}

} // namespace
