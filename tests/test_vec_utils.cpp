/*
 * Checks the 3D and 4D vector types, and the plane, line, segment, angle, normal and centroid
 * functions built on them, against values worked by hand. Where a fixed answer would cover too
 * little, it draws random input and checks the equations that a right answer must satisfy, such as
 * a point lying in both planes. The random tests seed their own generators with constants, so a
 * failure repeats on the next run. The tests share no changing state and can run in any order.
 * Failing calls are also checked for what they do to their output arguments, since a caller may go
 * on using those.
 */
#include "base/vec_utils.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/mat_utils.h"
#include "base/msg_buf.h"

namespace {

const double pi = 3.14159265358979323846;

// With tol 0 the components must be equal. The ASSERT guards against comparing an unset value, but
// it returns from this helper only, so the calling test carries on with its next check.
void expect_near(const coord3 &got, const coord3 &want, double tol = 1e-12)
{
  ASSERT_TRUE(got.is_set());
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

// Gets the text by letting dump() write to a temporary file and reading it back, because dump()
// takes a FILE pointer. As a template it serves both coord3 and coord4.
template <typename T> std::string dump_text(const T &v, const char *name)
{
  FILE *f = tmpfile();
  v.dump(name, f);
  // A stream that was written to must be repositioned before it is read. This also moves back to
  // the start of the text.
  rewind(f);
  std::string s;
  // An int, since EOF has to stay distinct from the character values that fgetc returns.
  int c;
  while ((c = fgetc(f)) != EOF)
    s += (char)c;
  fclose(f);
  return s;
}

// Components lie in [-5, 5). C++ does not fix the order in which the three arguments are
// evaluated, so which draw becomes x can depend on the compiler. Tests should check properties of
// these points, not particular coordinates.
coord3 random_coord(std::mt19937 &rng)
{
  std::uniform_real_distribution<double> d(-5, 5);
  return coord3(d(rng), d(rng), d(rng));
}

} // namespace

TEST(Coord3, UnsetAndNormalisation)
{
  coord3 u;
  EXPECT_FALSE(u.is_set());
  // Being set does not mean being finite: an infinite x still counts as set, while a NaN x makes
  // the vector unset.
  EXPECT_TRUE(coord3(INFINITY, 0, 0).is_set());
  EXPECT_FALSE(coord3(-NAN, 1, 2).is_set());
  EXPECT_EQ(dump_text(u, nullptr), "(not set)\n");
  EXPECT_EQ(dump_text(coord3(1, -2.5, 0), "p"), "p=(1.000000,-2.500000,0.000000)\n");

  // A vector with no usable direction becomes (0, 0, 1) instead of a division by nearly zero. This
  // holds for unset, zero and length 1e-21, while 1e-19 is still scaled to unit length, so the
  // cut-off lies between those two.
  expect_near(coord3().to_unit(), unit_z, 0);
  expect_near(coord3(1e-21, 0, 0).unit(), unit_z, 0);
  expect_near(coord3(0, 0, 0).unit(), unit_z, 0);
  expect_near(coord3(1e-19, 0, 0).unit(), unit_x, 0);
  expect_near(coord3(3, 0, -4).unit(), coord3(0.6, 0, -0.8));
  coord3 v(0, 2, 0);
  // to_unit() changes the vector in place and returns a reference to that same object, which the
  // next check confirms by reading v itself.
  EXPECT_EQ(&v.to_unit(), &v);
  expect_near(v, unit_y, 0);
}

TEST(Coord3, Arithmetic)
{
  const coord3 a(1, 2, 3), b(-4, 5, 0.5);
  expect_near(a + b, coord3(-3, 7, 3.5), 0);
  expect_near(a - b, coord3(5, -3, 2.5), 0);
  expect_near(-a, coord3(-1, -2, -3), 0);
  expect_near(2 * a, a * 2, 0);
  EXPECT_DOUBLE_EQ(dot(a, b), -4 + 10 + 1.5);
  // The cross product is orthogonal to both factors and right-handed.
  expect_near(cross(unit_x, unit_y), unit_z, 0);
  EXPECT_NEAR(dot(cross(a, b), a), 0, 1e-12);
  EXPECT_NEAR(dot(cross(a, b), b), 0, 1e-12);
  EXPECT_DOUBLE_EQ(coord3(2, 3, 6).len(), 7);
  EXPECT_DOUBLE_EQ(coord3(2, 3, 6).len2(), 49);
  EXPECT_EQ(a[0], 1);
  EXPECT_EQ(a[1], 2);
  EXPECT_EQ(a[2], 3);
}

TEST(Coord3, CompareCoordsEps)
{
  const double e = 1e-12;
  const coord3 unset;
  // Unset sorts before any set point used here, and two unset points are equal, so unset values
  // have a definite place in the order.
  EXPECT_EQ(compare_coords_eps(unset, unset, e), 0);
  EXPECT_EQ(compare_coords_eps(unset, zero_point, e), -1);
  EXPECT_EQ(compare_coords_eps(zero_point, unset, e), 1);
  // The x values differ by 0.5e-12, which is under eps, so x counts as a tie and y decides: 0 is
  // less than 5, giving -1.
  EXPECT_EQ(compare_coords_eps(zero_point, coord3(0.5e-12, 5, 0), e), -1);
  EXPECT_EQ(compare_coords_eps(coord3(0.5e-12, 5, 0), zero_point, e), 1);
  EXPECT_EQ(compare_coords_eps(coord3(1, 2, 3), coord3(1, 2, 3 + 0.5e-12), e),
            0);
  // A difference of exactly eps decides.
  EXPECT_EQ(compare_coords_eps(coord3(0.5, 0, 0), coord3(0, 9, 9), 0.5), 1);
  // The value 0.5 is exact in binary, so the difference equals eps with no rounding. If x were
  // taken as a tie, y would give the opposite sign, 1 for 9 against 0.
  EXPECT_EQ(compare_coords_eps(coord3(0, 9, 9), coord3(0.5, 0, 0), 0.5), -1);
}

TEST(Coord3, ReadTextAccepts)
{
  // Numbers may be separated by commas with optional blanks, or by blanks alone, and blanks around
  // the whole text are ignored. Exponents and a leading plus are accepted, so 0.2e1 reads as 2.
  const char *texts[] = {"1,2,3",   "1 , 2 , 3", " 1,2,3 ", "\t1, 2,3\n",
                         "1 2 3",   "  1\t2  3  ", "1e0,0.2e1,+3",
                         "1 2 3.0"};
  for (const char *t : texts) {
    coord3 c;
    char msg[MSG_SZ] = "untouched";
    EXPECT_TRUE(c.read_text(t, msg)) << t;
    expect_near(c, coord3(1, 2, 3), 0);
  }
  coord3 c;
  // The message buffer may be null when the caller does not want the reason.
  EXPECT_TRUE(c.read_text("-1.5 1e-3 0", nullptr));
  expect_near(c, coord3(-1.5, 0.001, 0), 0);
}

TEST(Coord3, ReadTextRejects)
{
  struct Case {
    const char *text;
    const char *msg;
  };
  // The first bad number is the one reported: in "1,-1e999,1e999" the second and third both
  // overflow a double, and the message names the second. Mixing the two separator styles, as in
  // "1,2 3", is rejected. The messages about a single number end in a newline and the one about
  // the count does not, and the comparison includes that.
  const Case cases[] = {
      {"1,2", "didn't find three numbers"},
      {"1 2", "didn't find three numbers"},
      {"1,2,3,4", "didn't find three numbers"},
      {"1 2 3 4", "didn't find three numbers"},
      {"1,2,3x", "didn't find three numbers"},
      {"1 2 3 x", "didn't find three numbers"},
      {"1,2 3", "didn't find three numbers"},
      {"", "didn't find three numbers"},
      {"a,b,c", "didn't find three numbers"},
      {"1e999,0,0", "first number too large\n"},
      {"1,1e999,3", "second number too large\n"},
      {"1 2 -1e999", "third number too large\n"},
      {"1,-1e999,1e999", "second number too large\n"},
      {"nan,1,2", "first not a number\n"},
      {"1 2 nan", "third not a number\n"},
      {"1,-nan,1e999", "second not a number\n"},
  };
  for (const Case &k : cases) {
    // Starts from a recognisable value, so that a reader which stored some numbers before finding
    // the bad one would be noticed.
    coord3 c(7, 8, 9);
    char msg[MSG_SZ] = "";
    EXPECT_FALSE(c.read_text(k.text, msg)) << k.text;
    EXPECT_STREQ(msg, k.msg) << k.text;
    expect_near(c, coord3(7, 8, 9), 0); // unchanged on failure
    EXPECT_FALSE(c.read_text(k.text, nullptr));
  }
}

TEST(Coord4, ReadTextDumpAndConstants)
{
  coord4 c;
  EXPECT_FALSE(c.is_set());
  EXPECT_EQ(dump_text(c, "q"), "q=(not set)\n");
  char msg[MSG_SZ];
  EXPECT_TRUE(c.read_text(" 1, 2 ,3,4 ", msg));
  EXPECT_EQ(dump_text(c, nullptr), "(1.000000,2.000000,3.000000,4.000000)\n");
  // Reversing the digits makes c[0] equal 4, while the rejected texts below start with 1. A partly
  // stored failure would therefore show in the final check of c[0].
  EXPECT_TRUE(c.read_text("4 3 2 1", msg));
  EXPECT_EQ(c[0], 4);
  EXPECT_EQ(c[3], 1);

  struct Case {
    const char *text;
    const char *msg;
  };
  const Case cases[] = {{"1,2,3", "didn't find four numbers"},
                        {"1 2 3 4 5", "didn't find four numbers"},
                        {"1,2,3,1e400", "fourth number too large\n"},
                        {"1 nan 3 4", "second not a number\n"}};
  for (const Case &k : cases) {
    EXPECT_FALSE(c.read_text(k.text, msg)) << k.text;
    EXPECT_STREQ(msg, k.msg);
  }
  EXPECT_EQ(c[0], 4); // unchanged
  EXPECT_EQ(unit_w4[3], 1);
  EXPECT_EQ(zero_point4.len(), 0);
}

TEST(Coord4, Cross4)
{
  auto expect4 = [](const coord4 &a, const coord4 &b) {
    for (int i = 0; i < 4; i++)
      EXPECT_NEAR(a[i], b[i], 1e-12);
  };
  expect4(cross4(unit_y4, unit_z4, unit_w4), coord4(1, 0, 0, 0));
  // The first component is positive above, but here the result is negative. With d as the w axis
  // the rows are w, x, y, z, and moving w to the end takes three swaps, which gives the
  // determinant -1.
  expect4(cross4(unit_x4, unit_y4, unit_z4), coord4(0, 0, 0, -1));

  // dot(d, cross4(a, b, c)) is the determinant with rows d, a, b, c, which
  // vanishes when d is one of a, b, c and changes sign with a swap.
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> u(-2, 2);
  auto rnd = [&]() { return coord4(u(rng), u(rng), u(rng), u(rng)); };
  for (int i = 0; i < 20; i++) {
    const coord4 a = rnd(), b = rnd(), c = rnd(), d = rnd();
    const coord4 x = cross4(a, b, c);
    EXPECT_NEAR(dot(x, a), 0, 1e-12);
    EXPECT_NEAR(dot(x, b), 0, 1e-12);
    EXPECT_NEAR(dot(x, c), 0, 1e-12);
    EXPECT_NEAR(dot(d, x), -dot(a, cross4(d, b, c)), 1e-11);
  }
}

TEST(Geometry, IntersectPlaneLine)
{
  // where tells how the crossing lies relative to the segment from a to b: 0 before a, 1 at a, 2
  // between them, 3 at b, 4 beyond b. From (0, 0, -2) to (0, 0, -1) the plane z = 0 is reached
  // only after b, so the answer is 4.
  struct Case {
    coord3 a, b;
    int where;
  };
  const Case cases[] = {
      {coord3(0, 0, -1), coord3(0, 0, 1), 2},
      {coord3(0, 0, 0), coord3(0, 0, 1), 1},
      {coord3(0, 0, -1), coord3(0, 0, 0), 3},
      {coord3(0, 0, -2), coord3(0, 0, -1), 4},
      {coord3(0, 0, 1), coord3(0, 0, 2), 0},
  };
  for (const Case &k : cases) {
    int where = -1;
    // The normal has length 5, which shows that it need not be a unit vector.
    const coord3 p =
        intersect_plane_line(zero_point, coord3(0, 0, 5), k.a, k.b, &where,
                             1e-12);
    expect_near(p, zero_point);
    EXPECT_EQ(where, k.where);
  }
  // Oblique line against a tilted plane through three points.
  const coord3 p0(1, 0, 0), p1(0, 1, 0), p2(0, 0, 1); // x + y + z = 1
  // Points of this line are (t, t, t), so x + y + z = 1 gives 3t = 1 and t = 1/3. The where
  // pointer may be null.
  const coord3 p = intersect_plane3_line(p0, p1, p2, coord3(-1, -1, -1),
                                         coord3(1, 1, 1), nullptr, 1e-12);
  expect_near(p, coord3(1, 1, 1) * (1.0 / 3));

  // A line at z = 1 parallel to the plane z = 0 has no crossing. The result is then unset and
  // where keeps its old value, so callers must test the point before using where.
  int where = 42;
  EXPECT_FALSE(intersect_plane_line(zero_point, unit_z, coord3(0, 0, 1),
                                    coord3(1, 0, 1), &where, 1e-12)
                   .is_set());
  EXPECT_EQ(where, 42);
}

TEST(Geometry, IntersectPlanes)
{
  coord3 lp(9, 9, 9), ld;
  EXPECT_TRUE(intersect_planes(zero_point, unit_z, zero_point, unit_x, &lp,
                               &ld, 1e-12));
  expect_near(ld, unit_y);
  expect_near(lp, zero_point);

  // On failure for parallel planes the two outputs differ: the direction is overwritten with a
  // zero vector, while the point keeps what it held.
  lp = coord3(9, 9, 9);
  EXPECT_FALSE(intersect_planes(zero_point, unit_z, zero_point,
                                coord3(0, 0, 2), &lp, &ld, 1e-12));
  expect_near(ld, zero_point);
  expect_near(lp, coord3(9, 9, 9), 0);

  // The line lies in both planes, runs along both, and its point is the one
  // nearest the origin.
  std::mt19937 rng(1);
  for (int i = 0; i < 20; i++) {
    const coord3 q1 = random_coord(rng), n1 = random_coord(rng);
    const coord3 q2 = random_coord(rng), n2 = random_coord(rng);
    ASSERT_TRUE(intersect_planes(q1, n1, q2, n2, &lp, &ld, 1e-9));
    EXPECT_NEAR(ld.len(), 1, 1e-12);
    EXPECT_NEAR(dot(lp - q1, n1), 0, 1e-9);
    EXPECT_NEAR(dot(lp - q2, n2), 0, 1e-9);
    EXPECT_NEAR(dot(ld, n1), 0, 1e-9);
    EXPECT_NEAR(dot(ld, n2), 0, 1e-9);
    // The point of a line nearest the origin is the one whose position vector is perpendicular to
    // the line, so a zero dot product is the whole test.
    EXPECT_NEAR(dot(lp, ld), 0, 1e-9);
  }
}

TEST(Geometry, IntersectThreePlanes)
{
  coord3 pt(9, 9, 9);
  // The third normal has length 7, yet its plane is still z = 3, so the common point is (1, 2, 3).
  EXPECT_TRUE(intersect_three_planes(coord3(1, 0, 0), unit_x, coord3(0, 2, 0),
                                     unit_y, coord3(0, 0, 3), coord3(0, 0, 7),
                                     &pt, 1e-12));
  expect_near(pt, coord3(1, 2, 3));

  // Three planes through one line have no single common point.
  pt = coord3(9, 9, 9);
  EXPECT_FALSE(intersect_three_planes(zero_point, unit_x, zero_point, unit_y,
                                      zero_point, coord3(1, 1, 0), &pt,
                                      1e-12));
  expect_near(pt, coord3(9, 9, 9), 0);

  std::mt19937 rng(2);
  for (int i = 0; i < 20; i++) {
    coord3 q[3], n[3];
    for (int k = 0; k < 3; k++) {
      q[k] = random_coord(rng);
      n[k] = random_coord(rng);
    }
    // The wide tolerance of 1e-3 passes over triples whose normals nearly lie in one plane. There
    // the solution can be far away and rounding could exceed the 1e-9 allowed below.
    if (!intersect_three_planes(q[0], n[0], q[1], n[1], q[2], n[2], &pt,
                                1e-3))
      continue;
    for (int k = 0; k < 3; k++)
      EXPECT_NEAR(dot(pt - q[k], n[k]), 0, 1e-9);
  }
}

TEST(Geometry, LinesAndSegments)
{
  // Skew lines 1 apart: x axis at z = 0 and a line along y at z = 1.
  coord3 on_a, on_b;
  EXPECT_TRUE(lines_nearest_points(coord3(-1, 0, 0), coord3(2, 0, 0),
                                   coord3(0.5, -3, 1), coord3(0.5, 4, 1),
                                   &on_a, &on_b, 1e-12));
  expect_near(on_a, coord3(0.5, 0, 0));
  expect_near(on_b, coord3(0.5, 0, 1));
  EXPECT_FALSE(intersect_lines(coord3(-1, 0, 0), coord3(2, 0, 0),
                               coord3(0.5, -3, 1), coord3(0.5, 4, 1), 1e-12)
                   .is_set());
  // Parallel lines.
  EXPECT_FALSE(lines_nearest_points(zero_point, unit_x, unit_y,
                                    coord3(2, 1, 0), &on_a, &on_b, 1e-12));

  // The segment between the nearest points is perpendicular to both lines.
  std::mt19937 rng(3);
  for (int i = 0; i < 20; i++) {
    const coord3 a0 = random_coord(rng), a1 = random_coord(rng);
    const coord3 b0 = random_coord(rng), b1 = random_coord(rng);
    ASSERT_TRUE(lines_nearest_points(a0, a1, b0, b1, &on_a, &on_b, 1e-9));
    EXPECT_NEAR(dot(on_a - on_b, a1 - a0), 0, 1e-9);
    EXPECT_NEAR(dot(on_a - on_b, b1 - b0), 0, 1e-9);
  }

  // Diagonals of a square cross at its centre.
  const coord3 c(1, 1, 0);
  expect_near(intersect_lines(zero_point, coord3(2, 2, 0), coord3(2, 0, 0),
                              coord3(0, 2, 0), 1e-12),
              c);
  expect_near(intersect_segments(zero_point, coord3(2, 2, 0),
                                 coord3(2, 0, 0), coord3(0, 2, 0), 1e-12),
              c);
  // The lines cross at (1, 1, 0) but the second segment stops short of it.
  EXPECT_FALSE(intersect_segments(zero_point, coord3(2, 2, 0),
                                  coord3(2, 0, 0), coord3(1.5, 0.5, 0), 1e-12)
                   .is_set());

  // These points are on the line through the ends, so only the position along it is tested: an end
  // counts as between, and a point past either end does not.
  EXPECT_TRUE(point_between(coord3(1, 1, 1), zero_point, coord3(2, 2, 2),
                            1e-12));
  EXPECT_TRUE(point_between(coord3(2, 2, 2), zero_point, coord3(2, 2, 2),
                            1e-12));
  EXPECT_FALSE(point_between(coord3(3, 3, 3), zero_point, coord3(2, 2, 2),
                             1e-12));
  EXPECT_FALSE(point_between(coord3(-1, -1, -1), zero_point,
                             coord3(2, 2, 2), 1e-12));

  // Success returns the point and failure an unset one, so the result serves as both the answer
  // and the flag.
  expect_near(point_on_segment(coord3(1, 2, 3), coord3(1, 0, 3),
                               coord3(1, 4, 3), 1e-12),
              coord3(1, 2, 3));
  EXPECT_FALSE(point_on_segment(coord3(1, 5, 3), coord3(1, 0, 3),
                                coord3(1, 4, 3), 1e-12)
                   .is_set()); // on the line, beyond the end
  EXPECT_FALSE(point_on_segment(coord3(1, 2, 3.1), coord3(1, 0, 3),
                                coord3(1, 4, 3), 1e-12)
                   .is_set()); // off the line
  EXPECT_FALSE(
      point_on_segment(coord3(), zero_point, unit_x, 1e-12).is_set());
}

TEST(Geometry, NearestPointOnSpan)
{
  const coord3 p(5, 5, 5);
  const double e = 1e-12;
  struct Case {
    std::vector<coord3> pts;
    coord3 want;
  };
  // The span is what the points really define, so repeats and collinear extras do not raise its
  // dimension. Four points along x still give the x axis and the foot (5, 0, 0); replacing the
  // last by unit_z gives the plane y = 0 and (5, 0, 5). With no points, p itself comes back.
  const Case cases[] = {
      {{}, coord3(5, 5, 5)},
      {{coord3(1, 2, 3)}, coord3(1, 2, 3)},
      {{zero_point, unit_x}, coord3(5, 0, 0)},
      {{zero_point, zero_point}, zero_point},
      {{zero_point, zero_point, unit_x}, coord3(5, 0, 0)},
      {{zero_point, unit_x, unit_y}, coord3(5, 5, 0)},
      {{zero_point, unit_x, coord3(2, 0, 0), coord3(3, 0, 0)},
       coord3(5, 0, 0)},
      {{zero_point, unit_x, coord3(2, 0, 0), unit_z}, coord3(5, 0, 5)},
      {{unit_z, unit_z, unit_z}, unit_z},
  };
  for (const Case &k : cases)
    expect_near(nearest_point_on_span(p, k.pts, e), k.want);

  // Elements choose their points by index, so {3, 2} is the z axis. For {0, 1, 2} the coordinates
  // of p add up to 15, which is 14 over the plane's 1, so each drops by 14/3 to reach 1/3.
  const std::vector<coord3> verts = {unit_x, unit_y, unit_z, zero_point};
  // Foot on the plane x + y + z = 1.
  expect_near(nearest_point_on_elem(p, verts, {0, 1, 2}, e),
              coord3(1, 1, 1) * (1.0 / 3));
  expect_near(nearest_point_on_elem(p, verts, {3, 2}, e), coord3(0, 0, 5));
  expect_near(nearest_point_on_elem(p, verts, {}, e), p);

  // Collinear points fix no plane, and here the result is unset instead of falling back to the
  // line as nearest_point_on_span does.
  EXPECT_FALSE(nearest_point_on_plane(p, zero_point, unit_x,
                                      coord3(2, 0, 0), e)
                   .is_set());
  expect_near(nearest_point_on_plane(p, unit_z, coord3(1, 0, 1),
                                     coord3(0, 1, 1), e),
              coord3(5, 5, 1));
}

TEST(Geometry, AngleAroundAxis)
{
  EXPECT_NEAR(angle_around_axis(unit_x, unit_y, unit_z), pi / 2, 1e-12);
  // Angles are measured one way round the axis, from 0 up to but not including a full turn, so
  // reversing the axis changes a quarter turn into three quarters.
  EXPECT_NEAR(angle_around_axis(unit_x, unit_y, -unit_z), 3 * pi / 2, 1e-12);
  EXPECT_EQ(angle_around_axis(unit_x, unit_x, unit_z), 0);
  // acos near 1 resolves only about 1e-8.
  EXPECT_NEAR(angle_around_axis(coord3(1, 2, 3), coord3(1, 2, 3), unit_z), 0,
              1e-7);
  EXPECT_NEAR(angle_around_axis(unit_x, -unit_x, unit_z), pi, 1e-12);
  // Only the parts perpendicular to the axis count.
  EXPECT_NEAR(angle_around_axis(coord3(1, 0, 7), coord3(0, 1, -3), unit_z),
              pi / 2, 1e-12);
  // a along the axis counts as if a x axis were (0, 0, 1), a quarter turn
  // before y x z = x.
  EXPECT_NEAR(angle_around_axis(unit_z, unit_y, unit_z), pi / 2, 1e-12);

  // Turning a about the axis by the angle found aligns it with b.
  std::mt19937 rng(4);
  for (int i = 0; i < 20; i++) {
    const coord3 a = random_coord(rng), b = random_coord(rng);
    const coord3 axis = random_coord(rng).unit();
    const double ang = angle_around_axis(a, b, axis);
    EXPECT_GE(ang, 0);
    EXPECT_LT(ang, 2 * pi);
    const coord3 ra = make_rotation(axis, ang) * a;
    // a and b differ in length and in their parts along the axis, which a rotation cannot change.
    // Removing those parts and normalising leaves just the directions that the angle should align.
    const coord3 pa = (ra - dot(ra, axis) * axis).unit();
    const coord3 pb = (b - dot(b, axis) * axis).unit();
    expect_near(pa, pb, 1e-9);
  }
}

TEST(Geometry, FaceNormal)
{
  const std::vector<coord3> sq = {zero_point, unit_x, coord3(1, 1, 0),
                                  unit_y};
  // The vector's length is the face's area, 1 for this square, and it points to the side from
  // which the vertices run counter-clockwise. Listing them backwards flips it.
  expect_near(face_normal(sq, {0, 1, 2, 3}, false), unit_z);
  expect_near(face_normal(sq, {3, 2, 1, 0}, false), -unit_z);
  // The corner normal has the opposite sense to face_normal for the same vertex list, so the two
  // cannot be exchanged without a change of sign.
  expect_near(best_corner_normal(sq, {0, 1, 2, 3}), -unit_z);
  EXPECT_DOUBLE_EQ(newell_component(sq, {0, 1, 2, 3}, 0, 1), 1);
  EXPECT_EQ(newell_component(sq, {}, 0, 1), 0);

  // Fewer than three vertices: a zero vector either way.
  for (bool allow_zero : {false, true}) {
    expect_near(face_normal(sq, {0, 2}, allow_zero), zero_point, 0);
    expect_near(face_normal(sq, {1}, allow_zero), zero_point, 0);
  }

  // Collinear points: zero area vector; the corner fallback is also zero.
  const std::vector<coord3> line = {zero_point, unit_x, coord3(2, 0, 0)};
  expect_near(face_normal(line, {0, 1, 2}, true), zero_point, 0);
  expect_near(face_normal(line, {0, 1, 2}, false), zero_point, 0);
  // A repeated vertex gives (0, 0, 1) as one direction, so the fallback
  // finds a non-zero vector.
  const coord3 rep = face_normal(line, {0, 1, 1}, false);
  // A side along x crossed with (0, 0, 1) has length 1, well clear of this bound.
  EXPECT_GT(rep.len(), 0.5);

  // A regular n-gon of circumradius 2, tilted: the area vector is
  // perpendicular to its plane with length n/2 R^2 sin(2 pi / n).
  const mat4 tilt = make_rotation(coord3(1, 2, 3), 0.7);
  for (int n : {3, 5, 8}) {
    std::vector<coord3> v;
    std::vector<int> f;
    for (int i = 0; i < n; i++) {
      v.push_back(tilt * coord3(2 * cos(2 * pi * i / n),
                                2 * sin(2 * pi * i / n), 0));
      f.push_back(i);
    }
    const coord3 nrm = face_normal(v, f, false);
    // Dividing by 2.0 keeps the half for odd n, where integer division would turn 3 / 2 into 1.
    // For n = 3 the expected area is 1.5 * 4 * sin(120 degrees), about 5.196.
    EXPECT_NEAR(nrm.len(), n / 2.0 * 4 * sin(2 * pi / n), 1e-12);
    expect_near(nrm.unit(), tilt * unit_z, 1e-12);
    // Every corner has the same angle; the first one wins the tie, with
    // length sin(interior angle), pointing against the area vector.
    const coord3 bc = best_corner_normal(v, f);
    EXPECT_NEAR(bc.len(), sin(pi - 2 * pi / n), 1e-12);
    EXPECT_LT(dot(bc, nrm), 0);
  }

  // The corner nearest a right angle decides: a 3-4-5 triangle.
  const std::vector<coord3> tri = {zero_point, coord3(4, 0, 0),
                                   coord3(0, 3, 0)};
  // The right angle at the first vertex gives sine 1, while the other corners would give 0.6 and
  // 0.8. The length is 1 and not 12, so the side lengths 4 and 3 do not enter.
  EXPECT_NEAR(best_corner_normal(tri, {0, 1, 2}).len(), 1, 1e-12);
}

TEST(Geometry, Centroid)
{
  const std::vector<coord3> v = {coord3(1, 2, 3), coord3(3, 2, 1),
                                 coord3(2, 5, 2)};
  expect_near(centroid(v), coord3(2, 3, 2));
  // An index listed twice counts twice in both the sum and the divisor, so {0, 0} gives back the
  // vertex itself.
  expect_near(centroid(v, {0, 0}), v[0]);
  expect_near(centroid(v, {0, 1}), coord3(2, 2, 2));
  // With no points there is nothing to average, and the result is unset, not the origin.
  EXPECT_FALSE(centroid({}).is_set());
}
