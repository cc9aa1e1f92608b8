/*
 * Tests symmetry groups from each source they can be built from: a type and order, a name, a set
 * of transformations, an axis element or a geometry. The results are held to references worked out
 * separately, such as tables of orders and mirrors or a brute-force list of subgroups. Many tests
 * go round in a circle, turning a group into its transformations, identifying those as a group
 * again and comparing the two sets. Later tests cover sub-symmetries, realignment and the search
 * for the symmetries of solids. Random placements come from generators with fixed seeds.
 */
#include "symmetry/symmetry.h"

#include "base/msg_buf.h"
#include "geometry/col_geom.h"
#include "geometry/geom_if.h"
#include "geometry/geom_summary.h"
#include "geometry/orient.h"
#include "models/geodesic.h"
#include "platonic_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// A type with its order number; n is 0 for the types that take no number.
struct type_n {
  int type;
  int n;
};

// every type with a few order numbers
std::vector<type_n> all_types()
{
  std::vector<type_n> v = {{sym_C1, 0}, {sym_Ci, 0}, {sym_Cs, 0},
                           {sym_T, 0},  {sym_Td, 0}, {sym_Th, 0},
                           {sym_O, 0},  {sym_Oh, 0}, {sym_I, 0},
                           {sym_Ih, 0}};
  // This needs the types from sym_C to sym_Dh to be consecutive. Orders start at 2 because order 1
  // is reduced to another type, as D1 is to C2, and would not come back as the type listed.
  for (int t = sym_C; t <= sym_Dh; t++)
    for (int n : {2, 3, 4, 5, 6, 8})
      v.push_back({t, n});
  // S takes even numbers only, and S2 is left out because it becomes Ci.
  for (int n : {4, 6, 8, 10, 12})
    v.push_back({sym_S, n});
  return v;
}

// The number of transformations in a group. D has n turns about the main axis and n half turns
// across it, and the mirrors of Dv and Dh double that, so D5h has 4 * 5 = 20.
int expected_order(int type, int n)
{
  switch (type) {
  case sym_C1:
    return 1;
  case sym_Ci:
  case sym_Cs:
    return 2;
  case sym_C:
  case sym_S:
    return n;
  case sym_Cv:
  case sym_Ch:
  case sym_D:
    return 2 * n;
  case sym_Dv:
  case sym_Dh:
    return 4 * n;
  case sym_T:
    return 12;
  case sym_Td:
  case sym_Th:
  case sym_O:
    return 24;
  case sym_Oh:
    return 48;
  case sym_I:
    return 60;
  case sym_Ih:
    return 120;
  }
  return 0;
}

// number of mirror planes of each type, from the geometry of the groups
int expected_mirrors(int type, int n)
{
  switch (type) {
  case sym_Cs:
    return 1;
  case sym_Cv:
    return n;
  case sym_Ch:
    return 1;
  case sym_Dv:
    return n;
  case sym_Dh:
    // n planes through the main axis and one across it: six for D5h.
    return n + 1;
  case sym_Td:
    return 6;
  case sym_Th:
    return 3;
  case sym_Oh:
    return 9;
  case sym_Ih:
    return 15;
  }
  return 0;
}

// Negating the diagonal of the rotation part takes every point p to -p through the origin.
mat4 inversion()
{
  mat4 m;
  m[0] = m[5] = m[10] = -1;
  return m;
}

// Products of matrices carry rounding errors, so membership is a scan with a tolerance and not an
// exact lookup.
bool is_member(const transform_set &ts, const mat4 &m, double eps = 1e-9)
{
  for (const auto &t : ts)
    if (compare_mat4(t, m, eps) == 0)
      return true;
  return false;
}

// Looking up a's members in b is enough: the sizes are equal, and members of one group differ by
// far more than eps.
bool same_sets(const transform_set &a, const transform_set &b,
               double eps = 1e-9)
{
  if (a.size() != b.size())
    return false;
  for (const auto &t : a)
    if (!is_member(b, t, eps))
      return false;
  return true;
}

// The right-hand factor acts first, so the turn is made about the origin and the result is then
// shifted. Angles reach 3 radians either way and shifts 5 along each axis.
mat4 random_motion(std::mt19937 &rng)
{
  std::uniform_real_distribution<double> u(-1, 1);
  const coord3 axis(u(rng), u(rng), u(rng) + 0.01);
  const double ang = 3 * u(rng);
  const coord3 shift(5 * u(rng), 5 * u(rng), 5 * u(rng));
  return make_translation(shift) * make_rotation(axis, ang);
}

// Builds a group from a name and returns the message, which stays empty when the name is accepted.
// The type and order the group ended up with are passed back where the caller wants them.
std::string sym_msg(const std::string &name, int *type = nullptr,
                    int *n = nullptr)
{
  char msg[MSG_SZ] = "";
  sym_group g(name, mat4(), msg);
  if (type)
    *type = g.sym_type;
  if (n)
    *n = g.n;
  return msg;
}

} // namespace

TEST(SymGroup, OrdersClosureMirrorsAndInversion)
{
  for (const auto &tn : all_types()) {
    SCOPED_TRACE(sym_group(tn.type, tn.n).get_symbol());
    sym_group g(tn.type, tn.n, mat4());
    const transform_set ts = g.get_transforms();
    EXPECT_EQ(int(ts.size()), expected_order(tn.type, tn.n));
    // Closure: the product of any two members must again be a member. For Oh that is 48 * 48 =
    // 2304 products.
    for (const auto &a : ts)
      for (const auto &b : ts)
        ASSERT_TRUE(is_member(ts, a * b));
    EXPECT_EQ(int(g.get_mirrors().size()), expected_mirrors(tn.type, tn.n));
    // has_inversion() is held to what the set of transformations really contains.
    EXPECT_EQ(g.has_inversion(), is_member(ts, inversion()));
  }
}

TEST(SymGroup, NamesSymbolsAndMessages)
{
  // The expected type and order are those after reduction. D1 has only the identity and a half
  // turn, which is C2; a further mirror across that axis gives C2h for Dv1, and mirrors through it
  // give C2v for Dh1. A refused name leaves both at 0.
  struct {
    const char *name;
    const char *msg;
    int type;
    int n;
  } cases[] = {
      {"D5h", "", sym_Dh, 5},
      {"Oh", "", sym_Oh, 0},
      {"Ih", "", sym_Ih, 0},
      {"D2h", "", sym_Dh, 2},
      {"C1", "", sym_C1, 1},
      {"S2", "", sym_Ci, 1},
      {"Cv1", "", sym_Cs, 1},
      {"Ch1", "", sym_Cs, 1},
      {"D1", "", sym_C, 2},
      {"Dv1", "", sym_Ch, 2},
      {"Dh1", "", sym_Cv, 2},
      {"C", "symmetry type needs a number", 0, 0},
      {"C0", "symmetry type needs a number", 0, 0},
      {"Oh5", "symmetry type doesn't take a number", 0, 0},
      {"T2", "symmetry type doesn't take a number", 0, 0},
      {"S3", "symmetry type S needs an even number", 0, 0},
      {"c3v", "unknown symmetry type", 0, 0},
      {"D3d", "unknown symmetry type", 0, 0},
      {"X", "unknown symmetry type", 0, 0},
      {"5", "unknown symmetry type", 0, 0},
      {"", "unknown symmetry type", 0, 0},
      {"D5h2", "unknown symmetry type", 0, 0},
      {"C99999999999", "symmetry type number too large", 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    int type = -1, n = -1;
    EXPECT_EQ(sym_msg(c.name, &type, &n), c.msg);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(n, c.n);
  }
  EXPECT_EQ(sym_group("D5h").get_symbol(), "D5h");
  EXPECT_EQ(sym_group("C3v").get_symbol(), "C3v");
  EXPECT_EQ(sym_group("S4").get_symbol(), "S4");
  EXPECT_EQ(sym_group("D1").get_symbol(), "C2");
  EXPECT_EQ(sym_group(0, 0).get_symbol(), "Unknown");
  EXPECT_TRUE(sym_group(0, 0).get_transforms().empty());

  // a negative order is refused like 0, for every type that takes one
  for (int t = sym_C; t <= sym_S; t++) {
    char msg[MSG_SZ] = "";
    sym_group g(t, -4, mat4(), msg);
    EXPECT_EQ(g.sym_type, sym_unknown);
    EXPECT_STREQ(msg, "symmetry type needs a number");
  }

  // The limit is 256 characters: a name of that length passes the length check and fails only as a
  // symbol, and one more is refused for its length.
  const std::string long_name(257, 'C');
  EXPECT_EQ(sym_msg(long_name), "too many characters in symmetry type name");
  EXPECT_EQ(sym_msg(std::string(256, 'C')), "unknown symmetry type");
}

// Whether the inversion is present depends on n being odd or even. Ch and Dh have it for even n,
// Dv and S of order 2n for odd n: S6 contains it, while the powers of S4's generator are quarter
// turns with a reflection, the half turn and the identity. The run starts at 1 to take in the
// reduced types as well.
TEST(SymGroup, InversionOfAxialTypes)
{
  for (int n = 1; n <= 8; n++) {
    SCOPED_TRACE(n);
    for (int t : {sym_Ch, sym_Dv, sym_Dh}) {
      sym_group g(t, n);
      EXPECT_EQ(g.has_inversion(), is_member(g.get_transforms(), inversion()));
    }
    sym_group s(sym_S, 2 * n);
    EXPECT_EQ(s.has_inversion(), is_member(s.get_transforms(), inversion()));
  }
  EXPECT_TRUE(sym_group(sym_Ch, 2).has_inversion());
  EXPECT_FALSE(sym_group(sym_S, 4).has_inversion());
  EXPECT_TRUE(sym_group(sym_S, 6).has_inversion());
}

// The alignment takes part in the ordering, so C3 turned by 0.5 is a separate entry, while the
// repeated plain C3 is dropped: three inserts leave two.
TEST(SymGroup, OrderOfGroups)
{
  std::set<sym_group> s;
  s.insert(sym_group(sym_C, 3));
  s.insert(sym_group(sym_C, 3, make_rotation(unit_x, 0.5)));
  s.insert(sym_group(sym_C, 3));
  EXPECT_EQ(s.size(), 2u);
}

// The axis and the reference direction must be perpendicular, and are: (1, 2, 2) . (2, -1, 0) = 0.
// C3v has 2 * 3 = 6 members.
TEST(SymGroup, InitFromElementPutsAxisOnZ)
{
  const coord3 axis = coord3(1, 2, 2).unit();
  const coord3 perp = coord3(2, -1, 0).unit();
  const coord3 centre(1, -2, 3);
  const sym_element e(sym_Cv, axis, perp, 3);
  sym_group g(e, centre);
  EXPECT_EQ(g.get_symbol(), "C3v");
  const transform_set ts = g.get_transforms();
  ASSERT_EQ(ts.size(), 6u);
  for (const auto &t : ts) {
    // every member fixes the centre and the axis through it
    const coord3 c = t * centre;
    const coord3 p = t * (centre + axis);
    EXPECT_LT((c - centre).len(), 1e-9);
    EXPECT_LT((p - centre - axis).len(), 1e-9);
  }
  // and the reference direction lies in a mirror
  bool in_mirror = false;
  // The mirror sought keeps perp and reverses the direction at right angles to both axis and perp.
  // The second condition is there to exclude the identity, which keeps perp too.
  for (const auto &t : ts)
    if ((t * (centre + perp) - centre - perp).len() < 1e-9 &&
        (t * (centre + cross(axis, perp)) - centre - cross(axis, perp))
                .len() > 1e-3)
      in_mirror = true;
  EXPECT_TRUE(in_mirror);
}

// Only the transformations are handed over, so the type, order and position have to be recovered
// from them. The sets are compared, not the alignment matrices, because several alignments can
// describe the same group.
TEST(Identify, RoundTripsUnderRigidMotions)
{
  std::mt19937 rng(12345);
  for (const auto &tn : all_types()) {
    for (int rep = 0; rep < 3; rep++) {
      const sym_group g(tn.type, tn.n, random_motion(rng));
      SCOPED_TRACE(g.get_symbol());
      const transform_set ts = g.get_transforms();
      const sym_group h(ts);
      EXPECT_EQ(h.sym_type, tn.type);
      // Only axial types are checked for n. A polyhedral type is listed with 0 but identified with
      // an order number of its own, such as 6 for Th.
      if (tn.type >= sym_C && tn.type <= sym_S) {
        EXPECT_EQ(h.n, tn.n);
      }
      EXPECT_TRUE(same_sets(h.get_transforms(), ts));
    }
  }
}

TEST(Identify, SmallCases)
{
  const sym_group empty{transform_set()};
  EXPECT_EQ(empty.sym_type, sym_unknown);

  transform_set ts;
  ts.insert(mat4());
  const sym_group c1(ts);
  EXPECT_EQ(c1.sym_type, sym_C1);
  EXPECT_EQ(c1.n, 1);
  EXPECT_TRUE(c1.elements.empty());

  // inversion through p
  const coord3 p(1, 2, 3);
  // Moves p to the origin, inverts and moves back, so a point x goes to 2p - x and p alone stays
  // in place.
  ts.insert(make_translation(p) * inversion() * make_translation(-p));
  const sym_group ci(ts);
  EXPECT_EQ(ci.sym_type, sym_Ci);
  // The alignment carries the group to its standard position, so the centre of inversion must land
  // on the origin.
  EXPECT_LT((ci.alignment * p).len(), 1e-12);

  // polyhedral order numbers and S6
  EXPECT_EQ(sym_group(sym_group(sym_Th, 0).get_transforms()).n, 6);
  EXPECT_EQ(sym_group(sym_group(sym_Td, 0).get_transforms()).n, 3);
  EXPECT_EQ(sym_group(sym_group(sym_S, 6).get_transforms()).n, 6);
  // The order number is that of the plain rotation, 3, although the main axis also carries a
  // rotary reflection of order 6.
  EXPECT_EQ(sym_group(sym_group(sym_Dv, 3).get_transforms()).n, 3);
}

TEST(Identify, SetsThatAreNotGroupsGiveAnAnswer)
{
  // identification, sub-symmetries and realignment of whatever comes out
  // must neither crash nor loop
  std::mt19937 rng(5);
  const transform_set oh = sym_group(sym_Oh).get_transforms();
  const std::vector<mat4> all(oh.begin(), oh.end());
  // Each member of Oh is kept with a chance of one in three, so products and often the identity
  // are absent. Every fourth set also gets the odd turn and every fifth the stretched matrix; sets
  // 0 and 20 get both.
  for (int rep = 0; rep < 40; rep++) {
    transform_set ts;
    for (const auto &m : all)
      if (rng() % 3 == 0)
        ts.insert(m);
    if (rep % 4 == 0)
      ts.insert(make_rotation(coord3(1, 0.3, 0.2), 1.0)); // no fraction
    if (rep % 5 == 0) {
      mat4 m;
      m[0] = 2;
      ts.insert(m); // not an isometry
    }
    sym_group g(ts);
    // The bounds rely on sym_unknown and sym_Ih being the lowest and highest type values.
    EXPECT_GE(g.sym_type, sym_unknown);
    EXPECT_LE(g.sym_type, sym_Ih);
    g.get_sub_syms();
    g.get_realignment();
  }
  mat4 flat;
  // The z axis is squashed to nothing, so the matrix has no inverse to carry the standard members
  // into place, and a single transformation is expected.
  flat[10] = 0; // a singular alignment
  sym_group g(sym_D, 3, flat);
  EXPECT_EQ(g.get_transforms().size(), 1u);
  g.get_sub_syms();
}

TEST(Elements, AxisCounts)
{
  // axes of order 2 or more: T 3+4, O 3+4+6, I 6+10+15
  EXPECT_EQ(sym_group(sym_T).get_elements().size(), 7u);
  EXPECT_EQ(sym_group(sym_O).get_elements().size(), 13u);
  // The mirrors and the inversion of Ih add no entries: the count is still 6 + 10 + 15 = 31, as
  // for the axes of I.
  EXPECT_EQ(sym_group(sym_Ih).get_elements().size(), 31u);
  // One five-fold axis and five two-fold axes across it.
  EXPECT_EQ(sym_group(sym_D, 5).get_elements().size(), 6u);
}

// Brute-force count of the classes of conjugate subgroups of a finite group.
namespace {

// Bit k stands for element k of a finite_group. The size must not be less than the order of any
// group tested; the largest here is Ih with 120.
typedef std::bitset<256> elem_set;

// Works out the subgroups of a group from its multiplication table. Matrices are compared only
// while the table is built and in index_of; everything after that uses indexes into elems, which
// cannot drift through rounding.
struct finite_group {
  std::vector<mat4> elems;
  std::vector<std::vector<int>> mul;
  std::vector<int> inv;

  explicit finite_group(const transform_set &ts)
      : elems(ts.begin(), ts.end())
  {
    const int n = int(elems.size());
    // -1 marks a product that was not found. The set passed in has to be closed, since closure and
    // canonical use these entries as indexes without a check.
    mul.assign(n, std::vector<int>(n, -1));
    inv.assign(n, -1);
    for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++) {
        const mat4 p = elems[i] * elems[j];
        for (int k = 0; k < n; k++)
          if (compare_mat4(p, elems[k], 1e-9) == 0) {
            mul[i][j] = k;
            break;
          }
      }
    // The inverse of i is the j whose product with it is the identity.
    const int e = index_of(mat4());
    for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++)
        if (mul[i][j] == e)
          inv[i] = j;
  }

  int index_of(const mat4 &m) const
  {
    for (size_t k = 0; k < elems.size(); k++)
      if (compare_mat4(m, elems[k], 1e-9) == 0)
        return int(k);
    return -1;
  }

  // Starts from the identity and multiplies each member found by each generator until nothing new
  // appears. The list grows while it is walked, hence the loop by index. Inverses need no step of
  // their own, because in a finite group they are powers: a quarter turn r gives 1, r, r^2 and
  // r^3, and the last is its inverse.
  elem_set closure(const std::vector<int> &gens) const
  {
    elem_set s;
    std::vector<int> list = {index_of(mat4())};
    s.set(list[0]);
    for (size_t i = 0; i < list.size(); i++)
      for (int g : gens) {
        const int y = mul[list[i]][g];
        if (!s.test(y)) {
          s.set(y);
          list.push_back(y);
        }
      }
    return s;
  }

  // Conjugates the subgroup by every g, writes each result as a string of 0s and 1s and keeps the
  // smallest. Conjugate subgroups run through the same strings, so they end with the same one, and
  // others cannot.
  std::string canonical(const elem_set &s) const
  {
    std::string best;
    const int n = int(elems.size());
    for (int g = 0; g < n; g++) {
      std::string c(n, '0');
      for (int x = 0; x < n; x++)
        if (s.test(x))
          c[mul[mul[g][x]][inv[g]]] = '1';
      if (best.empty() || c < best)
        best = c;
    }
    return best;
  }

  // canonical forms of all classes of subgroups
  std::set<std::string> subgroup_classes() const
  {
    // Keyed by the members, so a subgroup reached through different generators is queued once.
    std::map<std::string, std::vector<int>> found; // bits -> generators
    std::vector<std::pair<elem_set, std::vector<int>>> queue;
    const elem_set triv = closure({});
    queue.push_back({triv, {}});
    found[triv.to_string()] = {};
    // Every subgroup can be built by adding one generator at a time, so extending each known
    // subgroup by each element outside it reaches them all.
    for (size_t q = 0; q < queue.size(); q++) {
      for (int g = 0; g < int(elems.size()); g++) {
        if (queue[q].first.test(g))
          continue;
        // A copy, because push_back below may move the queue's storage.
        std::vector<int> gens = queue[q].second;
        gens.push_back(g);
        const elem_set s = closure(gens);
        if (found.emplace(s.to_string(), gens).second)
          queue.push_back({s, gens});
      }
    }
    std::set<std::string> classes;
    for (const auto &qs : queue)
      classes.insert(canonical(qs.first));
    return classes;
  }
};

} // namespace

// The sub-symmetries listed for a group are compared with the brute-force classes. A second entry
// of one class fails at the insert, and a missing class fails at the final comparison.
TEST(SubSyms, EveryClassOnceAndEachASubgroup)
{
  std::vector<type_n> types = {{sym_C1, 0}, {sym_Ci, 0}, {sym_Cs, 0},
                               {sym_T, 0},  {sym_Td, 0}, {sym_Th, 0},
                               {sym_O, 0},  {sym_Oh, 0}, {sym_I, 0},
                               {sym_Ih, 0}};
  for (int t = sym_C; t <= sym_Dh; t++)
    for (int n : {2, 3, 4, 5, 6, 8, 12})
      types.push_back({t, n});
  // S2 can be used here, although it becomes Ci, because the type is not compared with the table.
  for (int n : {2, 4, 6, 8, 12, 16})
    types.push_back({sym_S, n});
  std::mt19937 rng(99);
  for (const auto &tn : types) {
    // The random placement shows whether the entries follow the group's alignment: one left in the
    // standard position would have members that index_of cannot find.
    sym_group g(tn.type, tn.n, random_motion(rng));
    SCOPED_TRACE(g.get_symbol());
    const transform_set whole = g.get_transforms();
    const finite_group fg(whole);
    const std::set<std::string> classes = fg.subgroup_classes();
    std::set<std::string> listed;
    for (const auto &sub : g.get_sub_syms()) {
      SCOPED_TRACE(const_cast<sym_group &>(sub).get_symbol());
      elem_set bits;
      bool inside = true;
      for (const auto &t : sub.get_transforms()) {
        const int k = fg.index_of(t);
        if (k < 0)
          inside = false;
        else
          bits.set(k);
      }
      ASSERT_TRUE(inside);
      // identification of the entry's own transformations agrees
      const sym_group id(sub.get_transforms());
      EXPECT_EQ(id.sym_type, sub.sym_type);
      EXPECT_TRUE(listed.insert(fg.canonical(bits)).second)
          << "two entries of one class";
    }
    EXPECT_EQ(listed, classes);
  }
}

TEST(SubSyms, KnownLists)
{
  EXPECT_EQ(sym_group(sym_O).get_sub_syms().size(), 11u);
  EXPECT_EQ(sym_group(sym_Oh).get_sub_syms().size(), 33u);
  EXPECT_EQ(sym_group(sym_Ih).get_sub_syms().size(), 22u);

  auto symbols = [](int type, int n) {
    sym_group g(type, n);
    std::vector<std::string> v;
    for (const auto &s : g.get_sub_syms())
      v.push_back(const_cast<sym_group &>(s).get_symbol());
    return v;
  };
  EXPECT_EQ(symbols(sym_C, 6),
            (std::vector<std::string>{"C1", "C2", "C3", "C6"}));
  EXPECT_EQ(symbols(sym_T, 0),
            (std::vector<std::string>{"C1", "C2", "C3", "D2", "T"}));
  EXPECT_EQ(symbols(sym_I, 0),
            (std::vector<std::string>{"C1", "C2", "C3", "C5", "D2", "D3",
                                      "D5", "T", "I"}));
  EXPECT_EQ(symbols(sym_C1, 0), (std::vector<std::string>{"C1"}));
  EXPECT_EQ(symbols(sym_Ci, 0), (std::vector<std::string>{"C1", "Ci"}));
  // The square of S8's generator is a plain quarter turn, so all its smaller subgroups are
  // rotations and S4 is not among them.
  EXPECT_EQ(symbols(sym_S, 8),
            (std::vector<std::string>{"C1", "C2", "C4", "S8"}));
  EXPECT_TRUE(sym_group(0, 0).get_sub_syms().empty());
}

// C4v has two classes of mirrors, two planes in each, and a quarter turn exchanges the planes
// within a class but never the classes. The number after the comma picks the class, so Cs,0 and
// Cs,1 have to be different sets.
TEST(SubSyms, LookupByText)
{
  sym_group c4v(sym_Cv, 4);
  char msg[MSG_SZ];
  const sym_group cs0 = c4v.get_sub_sym_from_name("Cs,0", msg);
  const sym_group cs1 = c4v.get_sub_sym_from_name("Cs,1", msg);
  EXPECT_EQ(cs0.sym_type, sym_Cs);
  EXPECT_EQ(cs1.sym_type, sym_Cs);
  EXPECT_NE(compare_transform_sets(cs0.get_transforms(), cs1.get_transforms()),
            0);
  EXPECT_EQ(c4v.get_sub_sym_from_name("C2v", msg).get_symbol(), "C2v");
  EXPECT_EQ(c4v.get_sub_sym_from_name("C2v,1", msg).get_symbol(), "C2v");

  struct {
    const char *text;
    const char *msg;
  } fails[] = {
      {"Cs,2", "sub-symmetry: conjugation type too large (last number: 1)"},
      {"D5h", "sub-symmetry: not a sub-symmetry"},
      {"C2,1,2", "too many comma separated parts"},
      {"C2,x", "sub-symmetry conjugation number: not an integer"},
      {"fullx", "sub-symmetry type: unknown symmetry type"},
      {"C2,-1", "sub-symmetry: conjugation type number cannot be negative"},
  };
  for (const auto &f : fails) {
    SCOPED_TRACE(f.text);
    // Emptied for each case, so that the message of the case before cannot pass for this one.
    msg[0] = '\0';
    const sym_group r = c4v.get_sub_sym_from_name(f.text, msg);
    EXPECT_EQ(r.sym_type, sym_unknown);
    EXPECT_STREQ(msg, f.msg);
  }
  // Any beginning of the word "full", down to no text at all, selects the whole group, whereas
  // "fullx" above is read as a symbol.
  for (const char *full : {"full", "f", "fu", ""}) {
    const sym_group r = c4v.get_sub_sym_from_name(full, msg);
    EXPECT_EQ(r.get_symbol(), "C4v") << full;
  }
  EXPECT_EQ(sym_group(sym_T).get_sub_sym_from_name("D5h", msg).sym_type,
            sym_unknown);
  EXPECT_STREQ(msg, "sub-symmetry: not a sub-symmetry");
}

TEST(SubSyms, PlacementsOfPolyhedralSubgroups)
{
  // Td's C3v shares the group's mirrors through the three-fold axis
  sym_group td(sym_Td);
  char msg[MSG_SZ];
  const sym_group c3v = td.get_sub_sym_from_name("C3v", msg);
  ASSERT_EQ(c3v.get_symbol(), "C3v");
  // The subgroup must lie within td as it is placed, which a C3v of the right type about another
  // axis would not.
  const transform_set whole = td.get_transforms();
  for (const auto &t : c3v.get_transforms())
    EXPECT_TRUE(is_member(whole, t));
  // Th holds S6 and C3
  sym_group th(sym_Th);
  EXPECT_EQ(th.get_sub_sym_from_name("S6", msg).get_symbol(), "S6");
  EXPECT_EQ(th.get_sub_sym_from_name("C3", msg).get_symbol(), "C3");
  // C2v on a four-fold axis (coordinate or diagonal mirrors) and on a
  // two-fold axis; D2v with its two-fold axes on coordinate axes or diagonals
  sym_group oh(sym_Oh);
  int c2v = 0, d2v = 0;
  for (const auto &s : oh.get_sub_syms()) {
    c2v += (s.sym_type == sym_Cv && s.n == 2);
    d2v += (s.sym_type == sym_Dv && s.n == 2);
  }
  EXPECT_EQ(c2v, 3);
  EXPECT_EQ(d2v, 2);
}

// The text is a fixed alignment number followed by free variables, separated by colons. How many
// variables there are depends on the group: C1 leaves three angles and three shifts free, C only a
// turn about its axis and a shift along it.
TEST(Realign, FixedTypesAndFreeVariables)
{
  char msg[MSG_SZ];
  sym_group c1(sym_C1);
  sym_realignment &r1 = c1.get_realignment();
  ASSERT_EQ(r1.fixed_alignments.size(), 2u);
  EXPECT_TRUE(r1.read_text("1", msg));
  EXPECT_EQ(compare_mat4(r1.get_matrix(), inversion(), 1e-12), 0);
  // Angles are read in degrees and kept in radians, so 30 becomes pi / 6; the last three numbers
  // are the shift.
  EXPECT_TRUE(r1.read_text("1:30:0:0:1:2:3", msg));
  EXPECT_NEAR(r1.rot[0], M_PI / 6, 1e-12);
  EXPECT_EQ(r1.transl[2], 3.0);
  EXPECT_FALSE(r1.read_text("0:30", msg));
  EXPECT_STREQ(msg, "free variable list: 1 numbers given, must give 3 "
                    "(rotation) or 6 (rotation and translation) colon "
                    "separated numbers");

  sym_group c(sym_C, 3);
  sym_realignment &rc = c.get_realignment();
  // With nothing before the first colon the matrix is made of the free part alone: a turn of 45
  // degrees about z, then a shift of 2 along it.
  EXPECT_TRUE(rc.read_text(":45:2", msg));
  EXPECT_EQ(compare_mat4(rc.get_matrix(),
                         make_translation(coord3(0, 0, 2)) *
                             make_rotation(unit_z, M_PI / 4),
                         1e-12),
            0);
  EXPECT_FALSE(rc.read_text("5", msg));
  EXPECT_STREQ(msg, "fixed type: invalid type 5, must be 0-3");
  EXPECT_FALSE(rc.read_text("x:1", msg));
  EXPECT_STREQ(msg, "fixed type: not an integer");
  EXPECT_FALSE(rc.read_text("0:a", msg));
  EXPECT_STREQ(msg, "free variables: 'a' is not a number");
  // A shift in the plane would move the axis of C3, so it is refused.
  EXPECT_FALSE(rc.set_plane_translation(1, 2, msg));
  EXPECT_STREQ(msg, "symmetry type does not have a free plane translation");

  sym_group oh(sym_Oh);
  EXPECT_TRUE(oh.get_realignment().read_text("0", msg));
  EXPECT_FALSE(oh.get_realignment().read_text("1", msg));
  EXPECT_STREQ(msg, "fixed type: invalid type 1, must be 0");

  sym_realignment cleared;
  EXPECT_FALSE(cleared.read_text("0", msg));
  EXPECT_STREQ(msg, "fixed type: symmetry type not yet set");

  // The counts agree with the rigid motions that keep the group in place, divided by its own
  // order. The three axes of D2 can change places, so its 4 members sit within the 48 of Oh and
  // leave 12; the 6 members of D3 sit within the 24 of D6h and leave 4.
  EXPECT_EQ(sym_group(sym_D, 2).get_realignment().fixed_alignments.size(),
            12u);
  EXPECT_EQ(sym_group(sym_D, 3).get_realignment().fixed_alignments.size(),
            4u);

  // S keeps its mirror part in place: only the turn about its axis is free
  sym_group s4(sym_S, 4);
  EXPECT_EQ(s4.get_realignment().rotation_var_count(), 1);
  EXPECT_EQ(s4.get_realignment().translation_var_count(), 0);
}

TEST(Realign, AlternativesAreRealAlternatives)
{
  // every fixed alignment but the first moves the group's standard set to a
  // different position or changes how a model sits in it: a placement that
  // is itself a member of the group changes nothing
  for (int type : {sym_C1, sym_T, sym_Td, sym_C, sym_Cv, sym_Ch, sym_D,
                   sym_Dv, sym_Dh, sym_S, sym_O, sym_I}) {
    for (int n : {2, 3, 4}) {
    // S is defined for even numbers only, and of the three orders used here S4 is the one that is
    // run.
    if (type == sym_S && n != 4)
      continue;
    sym_group g(type, (type >= sym_C && type <= sym_S) ? n : 0);
    SCOPED_TRACE(g.get_symbol());
    const transform_set ts = g.get_transforms();
    const auto &fixed = g.get_realignment().fixed_alignments;
    for (size_t i = 0; i < fixed.size(); i++)
      for (size_t j = i + 1; j < fixed.size(); j++) {
        // The step from one alignment to the other. If it were a member of the group, the two
        // would differ only by a symmetry and be one choice listed twice.
        mat4 inv = fixed[i];
        inv.invert();
        EXPECT_FALSE(is_member(ts, inv * fixed[j])) << i << " " << j;
      }
    }
  }
}

// The perpendicular direction is printed for D5v, whose mirrors need it, and not for C2, which is
// fixed by its axis alone.
TEST(SymElement, Dump)
{
  testing::internal::CaptureStderr();
  sym_element(sym_Dv, unit_z, unit_x, 5).dump();
  // the symbol is that of the group of the element's type and order, so
  // the identity's C1 with order 1 is refused as a group
  sym_element(mat4()).dump();
  sym_element(make_rotation(unit_y, M_PI)).dump();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "axis=D5v: a=( 0.000, 0.000, 1.000), p=( 1.000, 0.000, 0.000)\n"
            "axis=Unknown\n"
            "axis=C2: a=( 0.000, 1.000, 0.000)\n");
}

// Symmetry of geometries
namespace {

// The face indexes are appended unchanged, so g has to be empty for them to refer to the vertices
// of v.
void add_poly(geom_if &g, const std::vector<coord3> &v,
              const std::vector<std::vector<int>> &f)
{
  for (const auto &p : v)
    g.append_vertex(p);
  for (const auto &face : f)
    g.append_face(face);
}

// A Platonic solid of the shared fixtures, by its name there.
col_geom_v platonic_solid(const std::string &name)
{
  for (const auto &s : platonic::all_solids())
    if (s.name == name)
      return s.geom;
  // An unknown name gives an empty geometry, for which no symmetry is found.
  return col_geom_v();
}

col_geom_v cube() { return platonic_solid("cube"); }

// The cube's corners are at -1 and 1, so a, b and c are half the side lengths.
col_geom_v box(double a, double b, double c)
{
  col_geom_v g = cube();
  transform_vertices(g, [&] {
    mat4 m;
    m[0] = a;
    m[5] = b;
    m[10] = c;
    return m;
  }());
  return g;
}

// Vertices 0 to n - 1 form the ring at -h and n to 2n - 1 the ring at h. For an antiprism the
// upper ring is turned by half a step, 36 degrees for n = 5, and each side is split into two
// triangles.
col_geom_v prism(int n, double h, bool anti)
{
  col_geom_v g;
  for (int i = 0; i < n; i++) {
    const double a = 2 * M_PI * i / n;
    g.append_vertex(coord3(cos(a), sin(a), -h));
  }
  for (int i = 0; i < n; i++) {
    const double a = 2 * M_PI * (i + (anti ? 0.5 : 0.0)) / n;
    g.append_vertex(coord3(cos(a), sin(a), h));
  }
  std::vector<int> bot, top;
  for (int i = 0; i < n; i++) {
    // Listed backwards so that the lower face turns outwards, downwards here, as the upper one
    // does upwards.
    bot.push_back(n - 1 - i);
    top.push_back(n + i);
  }
  g.append_face(bot);
  g.append_face(top);
  for (int i = 0; i < n; i++) {
    const int j = (i + 1) % n;
    if (anti) {
      g.append_face({i, j, n + i});
      g.append_face({j, n + j, n + i});
    }
    else
      g.append_face({i, j, n + j, n + i});
  }
  return g;
}

// The apex is vertex n, after the base ring, and the base is listed backwards to face down.
col_geom_v pyramid(int n)
{
  col_geom_v g;
  for (int i = 0; i < n; i++) {
    const double a = 2 * M_PI * i / n;
    g.append_vertex(coord3(cos(a), sin(a), 0));
  }
  g.append_vertex(coord3(0, 0, 1.3));
  std::vector<int> base;
  for (int i = 0; i < n; i++)
    base.push_back(n - 1 - i);
  g.append_face(base);
  for (int i = 0; i < n; i++)
    g.append_face({i, (i + 1) % n, n});
  return g;
}

// The icosahedron divided by a lattice of class (m, n), on its sphere:
// mirror symmetric when m or n is 0 or m = n, chiral otherwise.
col_geom_v geodesic_sphere(int m, int n)
{
  geodesic_builder builder(platonic_solid("icosahedron"), m, n, 's',
                           coord3(0, 0, 0));
  col_geom_v g;
  builder.build_solid(&g);
  return g;
}

} // namespace

TEST(FindSymmetry, SolidsInAnyPosition)
{
  col_geom_v open_cube = cube();
  open_cube.edit_faces().pop_back();
  col_geom_v mixed_icosa = platonic_solid("icosahedron");
  // Turning over every second face must not cost any symmetry: the search is to ignore the sense
  // in which a face is listed.
  for (size_t i = 0; i < mixed_icosa.view_faces().size(); i += 2)
    std::reverse(mixed_icosa.edit_faces()[i].begin(),
                 mixed_icosa.edit_faces()[i].end());
  struct {
    const char *name;
    col_geom_v geom;
    const char *symbol;
    size_t order;
  } cases[] = {
      {"cube", cube(), "Oh", 48},
      {"tetrahedron", platonic_solid("tetrahedron"), "Td", 24},
      {"icosahedron", platonic_solid("icosahedron"), "Ih", 120},
      {"icosahedron, faces in either sense", mixed_icosa, "Ih", 120},
      {"square prism", prism(4, 0.7, false), "D4h", 16},
      {"pentagonal antiprism", prism(5, 0.6, true), "D5v", 20},
      {"square pyramid", pyramid(4), "C4v", 8},
      {"box 1x2x3", box(1, 2, 3), "D2h", 8},
      {"cube without a face", open_cube, "C4v", 8},
      // vertices of degree 5 and 6 in several orbits
      {"geodesic sphere (3, 0)", geodesic_sphere(3, 0), "Ih", 120},
      {"chiral geodesic sphere (2, 1)", geodesic_sphere(2, 1), "I", 60},
  };
  std::mt19937 rng(7);
  for (auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The first round takes the solid as built, the second after a random turn and shift.
    for (int moved = 0; moved < 2; moved++) {
      col_geom_v g = c.geom;
      if (moved)
        transform_vertices(g, random_motion(rng));
      transform_set ts;
      ASSERT_TRUE(find_sym_transforms(g, ts));
      EXPECT_EQ(ts.size(), c.order);
      sym_group sym(g);
      EXPECT_EQ(sym.get_symbol(), c.symbol);
      // The tolerance is wider than for constructed groups, as these transformations are worked
      // out from vertex coordinates.
      EXPECT_TRUE(same_sets(sym.get_transforms(), ts, 1e-6));
      // every isometry maps every vertex onto a vertex
      for (const auto &t : ts)
        for (const auto &v : g.view_vertices()) {
          double best = 1e9;
          for (const auto &w : g.view_vertices())
            best = std::min(best, (t * v - w).len());
          ASSERT_LT(best, 1e-6);
        }
    }
  }
}

TEST(FindSymmetry, DegenerateAndFlat)
{
  col_geom_v empty;
  transform_set ts;
  EXPECT_FALSE(find_sym_transforms(empty, ts));
  EXPECT_TRUE(ts.empty());
  EXPECT_EQ(sym_group(empty).sym_type, sym_unknown);

  col_geom_v line;
  line.append_vertex(coord3(0, 0, 0));
  line.append_vertex(coord3(1, 1, 1));
  line.append_vertex(coord3(2, 2, 2));
  // Points on one line can be turned about it by any angle, so there is no finite set to return.
  EXPECT_FALSE(find_sym_transforms(line, ts));

  col_geom_v square;
  add_poly(square, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
           {{0, 1, 2, 3}});
  EXPECT_TRUE(find_sym_transforms(square, ts));
  // The square's 8 symmetries within its plane are doubled by the reflection in that plane.
  EXPECT_EQ(ts.size(), 16u);
  EXPECT_EQ(sym_group(square).get_symbol(), "D4h");
}

TEST(FindSymmetry, InnerElementsAndOrbits)
{
  col_geom_v g = cube();
  // Every symmetry of the cube keeps its centre, so this vertex costs none of the 48.
  g.append_vertex(coord3(0, 0, 0));
  transform_set ts;
  find_sym_transforms(g, ts);
  EXPECT_EQ(ts.size(), 48u);

  col_geom_v h = cube();
  h.append_vertex(coord3(0.3, 0.3, 0.3));
  // ts still holds 48 members here, so a count of six also shows that the call replaces what was
  // there.
  find_sym_transforms(h, ts);
  EXPECT_EQ(ts.size(), 6u);

  col_geom_v c = cube();
  c.append_vertex(coord3(1, 1, 1)); // a copy of vertex 7
  orbits_t orbits;
  find_sym_transforms(c, ts, &orbits);
  ASSERT_EQ(orbits.size(), 3u);
  ASSERT_EQ(orbits[0].size(), 1u);
  // The copy lies on vertex 7 and must share its orbit, which makes nine vertices in one orbit and
  // not a second orbit.
  EXPECT_EQ(orbits[0][0].size(), 9u);
  EXPECT_TRUE(orbits[1].empty());
  ASSERT_EQ(orbits[2].size(), 1u);
  EXPECT_EQ(orbits[2][0].size(), 6u);

  orbits_t none;
  // Without even the identity there are no orbits, but the three lists for vertices, edges and
  // faces are still set up.
  find_orbits(c, transform_set(), &none);
  ASSERT_EQ(none.size(), 3u);
  EXPECT_TRUE(none[0].empty() && none[1].empty() && none[2].empty());

  // the orbits of a square pyramid: apex, base corners; base, sides
  find_sym_transforms(pyramid(4), ts, &orbits);
  EXPECT_EQ(orbits[0].size(), 2u);
  EXPECT_EQ(orbits[2].size(), 2u);
}

TEST(FindSymmetry, AlignToSymmetryAndSummary)
{
  std::mt19937 rng(3);
  col_geom_v g = prism(5, 0.4, false);
  transform_vertices(g, random_motion(rng));
  align_to_symmetry(g);
  // the five-fold axis is now Z and the centre the origin
  const sym_group s(g);
  EXPECT_EQ(s.get_symbol(), "D5h");
  // Equality with the standard D5h checks the position as well as the type, since that group is
  // built with no alignment.
  EXPECT_TRUE(same_sets(s.get_transforms(),
                        sym_group(sym_Dh, 5).get_transforms(), 1e-6));

  col_geom_v t = platonic_solid("tetrahedron");
  geom_summary summary(&t);
  // The search has to run before summary.sym is read.
  EXPECT_TRUE(summary.find_symmetry());
  EXPECT_EQ(summary.sym->get_symbol(), "Td");
}
