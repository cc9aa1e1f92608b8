/*
 * Checks the 4x4 matrix functions against hand-worked values, closed formulas and properties that
 * must hold for random input. Elements are indexed row by row, so m[4 * r + c] is row r, column c,
 * and the translation sits in elements 3, 7 and 11. The helpers compare points and matrices within
 * a tolerance or test that a matrix is a proper rotation. Random cases draw from generators with
 * fixed seeds, one per test, so adding or moving a draw changes the inputs of the cases after it.
 */
#include "base/mat_utils.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

const double pi = 3.14159265358979323846;

// A tolerance of 0 demands exact equality. A failed is_set check leaves this helper but not the
// calling test, so the test carries on with its later checks.
void expect_near(const coord3 &got, const coord3 &want, double tol = 1e-12)
{
  ASSERT_TRUE(got.is_set());
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

void expect_mat_near(const mat4 &a, const mat4 &b, double tol = 1e-12)
{
  for (int i = 0; i < 16; i++)
    EXPECT_NEAR(a[i], b[i], tol) << "element " << i;
}

// A proper rotation: orthonormal rows, determinant 1, fourth row 0 0 0 1.
void expect_rotation(const mat4 &m)
{
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++) {
      // Dot product of rows r and c: 1 when they are the same row, 0 when they differ.
      double d = 0;
      for (int k = 0; k < 3; k++)
        d += m[4 * r + k] * m[4 * c + k];
      EXPECT_NEAR(d, r == c ? 1 : 0, 1e-12);
    }
  // A mirror also has orthonormal rows, but its determinant is -1, so this check is what rules it
  // out.
  EXPECT_NEAR(det3(m), 1, 1e-12);
  EXPECT_EQ(m[12], 0);
  EXPECT_EQ(m[13], 0);
  EXPECT_EQ(m[14], 0);
  EXPECT_EQ(m[15], 1);
}

// C++ does not fix the order in which the three draws are evaluated, so a seed may give different
// coordinates with another compiler. Tests should rely on properties of the point, not on its
// values.
coord3 random_coord(std::mt19937 &rng)
{
  std::uniform_real_distribution<double> d(-3, 3);
  return coord3(d(rng), d(rng), d(rng));
}

mat4 random_rotation(std::mt19937 &rng)
{
  std::uniform_real_distribution<double> ang(-pi, pi);
  return make_rotation(random_coord(rng), ang(rng));
}

} // namespace

// Determinants worked out by hand; the translation column plays no part.
TEST(Mat4, Det3OfKnownMatrices)
{
  const struct {
    double rows[9];
    double det;
  } cases[] = {
      {{2, 0, 0, 0, 3, 0, 0, 0, 4}, 24},
      {{0, 1, 0, 1, 0, 0, 0, 0, 1}, -1}, // two axes swapped: a mirror
      {{1, 2, 3, 0, 1, 4, 5, 6, 0}, 1},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 0},
  };
  for (const auto &c : cases) {
    mat4 m;
    for (int r = 0; r < 3; r++) {
      for (int k = 0; k < 3; k++)
        m[4 * r + k] = c.rows[3 * r + k];
      // Fills the translation column with 7, 8 and 9, so a determinant that read the wrong column
      // would miss the expected value.
      m[4 * r + 3] = 7 + r;
    }
    EXPECT_DOUBLE_EQ(det3(m), c.det);
  }
}

TEST(Mat4, IdentityTranslationAndProduct)
{
  const mat4 id;
  // Multiples of 5 (0, 5, 10, 15) are the diagonal elements.
  for (int i = 0; i < 16; i++)
    EXPECT_EQ(id[i], (i % 5 == 0) ? 1 : 0);
  expect_near(id * coord3(1.5, -2, 7), coord3(1.5, -2, 7), 0);
  expect_near(make_translation(coord3(1, 2, 3)) * zero_point, coord3(1, 2, 3),
              0);

  // b acts first in a * b.
  const mat4 t = make_translation(coord3(1, 0, 0));
  // In t * r, unit_x turns to (0, 1, 0) and then shifts to (1, 1, 0). In r * t it shifts to (2, 0,
  // 0) first and then turns to (0, 2, 0).
  const mat4 r = make_rotation(unit_z, pi / 2);
  expect_near((t * r) * unit_x, coord3(1, 1, 0));
  expect_near((r * t) * unit_x, coord3(0, 2, 0));
  // In-place multiplication puts r on the right, giving exactly the same elements as t * r.
  mat4 m = t;
  m *= r;
  expect_mat_near(m, t * r, 0);
}

TEST(Mat4, Invert)
{
  mat4 t = make_translation(coord3(1, 2, 3));
  expect_mat_near(t.invert(), make_translation(coord3(-1, -2, -3)));

  // The inverse of a rotation is the turn about the same axis by the opposite angle. The call
  // changes r itself.
  mat4 r = make_rotation(coord3(1, -2, 0.5), 0.9);
  r.invert();
  expect_mat_near(r, make_rotation(coord3(1, -2, 0.5), -0.9));

  // A general affine matrix times its inverse is the identity.
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(-2, 2);
  for (int n = 0; n < 10; n++) {
    mat4 a;
    // Stops before the fourth row, which stays 0 0 0 1 from the identity, so the matrix is affine.
    for (int i = 0; i < 12; i++)
      a[i] = u(rng);
    // Nearly singular matrices are skipped because inversion would magnify rounding errors beyond
    // the 1e-10 tolerance.
    if (std::fabs(det3(a)) < 0.1)
      continue;
    mat4 inv = a;
    inv.invert();
    expect_mat_near(a * inv, mat4(), 1e-10);
    expect_mat_near(inv * a, mat4(), 1e-10);
  }

  // Singular upper-left block: the zero matrix, fourth row included.
  mat4 s;
  // Clearing row 1 of the identity makes the determinant 0.
  s[4] = s[5] = s[6] = 0;
  s.invert();
  for (int i = 0; i < 16; i++)
    EXPECT_EQ(s[i], 0);

  // The threshold is absolute: a uniform scale by 1e-5 (determinant 1e-15)
  // also counts as singular, while 1e-3 (1e-9) inverts.
  mat4 small;
  small[0] = small[5] = small[10] = 1e-5;
  small.invert();
  EXPECT_EQ(small[0], 0);
  EXPECT_EQ(small[15], 0);
  mat4 smallish;
  // Element 15 tells the outcomes apart: it stays 1 after this successful inversion, but is 0
  // after a singular one.
  smallish[0] = smallish[5] = smallish[10] = 1e-3;
  smallish.invert();
  EXPECT_NEAR(smallish[0], 1e3, 1e-9);
  EXPECT_EQ(smallish[15], 1);
}

TEST(Mat4, CompareMat4)
{
  const mat4 id;
  const mat4 t = make_translation(coord3(1, 0, 0));
  // The sign is the reverse of strcmp: 1 means the first matrix has the smaller element. Here
  // element 3 is 0 in id and 1 in t.
  EXPECT_EQ(compare_mat4(id, t, 1e-12), 1);
  EXPECT_EQ(compare_mat4(t, id, 1e-12), -1);
  EXPECT_EQ(compare_mat4(id, id, 1e-12), 0);

  mat4 near = id;
  for (int i = 0; i < 16; i++)
    near[i] += 1e-13;
  EXPECT_EQ(compare_mat4(id, near, 1e-12), 0);

  // Differences in the fourth row are ignored, however large.
  mat4 row3 = id;
  row3[12] = 5;
  row3[15] = -2;
  EXPECT_EQ(compare_mat4(id, row3, 1e-12), 0);

  // The first differing element decides, whatever later elements hold.
  mat4 a = id, b = id;
  a[2] = 0.5;
  b[7] = 100;
  EXPECT_EQ(compare_mat4(a, b, 1e-12), -1);
  EXPECT_EQ(compare_mat4(b, a, 1e-12), 1);

  // A NaN is neither smaller nor larger than 0, so it does not count as a difference.
  mat4 n = id;
  n[1] = NAN;
  EXPECT_EQ(compare_mat4(id, n, 1e-12), 0);
}

TEST(Mat4, Rotations)
{
  expect_near(make_rotation(unit_z, pi / 2) * unit_x, unit_y);
  // A zero axis has no direction, and the turn is then made about z. An unset axis, below, is
  // treated the same way.
  expect_mat_near(make_rotation(zero_point, 0.4), make_rotation(unit_z, 0.4),
                  0);
  expect_mat_near(make_rotation(coord3(0, 0, 5), 0.4),
                  make_rotation(unit_z, 0.4), 0);
  expect_mat_near(make_rotation(coord3(), 0.4), make_rotation(unit_z, 0.4),
                  0);

  // set_rotation replaces the whole matrix, so the earlier translation is gone afterwards.
  mat4 m = make_translation(coord3(4, 5, 6));
  m.set_rotation(coord3(1, 1, 0), 1.1);
  expect_mat_near(m, make_rotation(coord3(1, 1, 0), 1.1), 0);

  std::mt19937 rng(12);
  for (int i = 0; i < 10; i++) {
    const coord3 axis = random_coord(rng);
    const mat4 r = make_rotation(axis, 0.77);
    expect_rotation(r);
    expect_near(r * axis, axis, 1e-12); // the axis is fixed
    // Right-handed: for p perpendicular to the axis, p x R p runs along it.
    const coord3 p = cross(axis, random_coord(rng));
    EXPECT_GT(dot(cross(p, r * p), axis), 0);
    EXPECT_NEAR(dot(p, r * p), p.len2() * cos(0.77), 1e-12);
  }

  // The X turn acts first.
  expect_near(make_rotation_xyz(pi / 2, 0, pi / 2) * unit_z, unit_x);
  expect_mat_near(make_rotation_xyz(0.3, 0.2, 0.1),
                  make_rotation(unit_z, 0.1) * make_rotation(unit_y, 0.2) *
                      make_rotation(unit_x, 0.3),
                  0);
}

TEST(Mat4, RotationOnto)
{
  expect_mat_near(make_rotation_onto(unit_x, coord3(0, 2, 0)),
                  make_rotation(unit_z, pi / 2));
  // Parallel vectors of different length need no turn, so the result is the identity.
  expect_mat_near(make_rotation_onto(coord3(1, 2, 3), coord3(2, 4, 6)),
                  mat4());
  // A half turn about any axis perpendicular to z would carry z onto -z. This pins the particular
  // axis the function picks, so a change of that choice fails here.
  const mat4 half = make_rotation_onto(unit_z, -unit_z);
  expect_mat_near(half, make_rotation(coord3(-2.09865, 1.2135, 0), pi));
  expect_near(half * unit_z, -unit_z);

  std::mt19937 rng(13);
  for (int i = 0; i < 20; i++) {
    const coord3 a = random_coord(rng), b = random_coord(rng);
    const mat4 r = make_rotation_onto(a, b);
    expect_rotation(r);
    expect_near((r * a).unit(), b.unit(), 1e-12);
    // Opposite directions still give a rotation carrying a onto b.
    expect_near((make_rotation_onto(a, -a) * a).unit(), -a.unit(), 1e-12);
  }
}

TEST(Mat4, QuaternionAndEuler)
{
  // The scalar part is stored last, so the identity is (0, 0, 0, 1).
  const coord4 qi = mat4_to_quaternion(mat4());
  EXPECT_EQ(qi[0], 0);
  EXPECT_EQ(qi[1], 0);
  EXPECT_EQ(qi[2], 0);
  EXPECT_EQ(qi[3], 1);

  // Half turns reach the later branches: about X, Y and Z.
  const coord3 axes[] = {unit_x, unit_y, unit_z};
  for (int k = 0; k < 3; k++) {
    const coord4 q = mat4_to_quaternion(make_rotation(axes[k], pi));
    for (int i = 0; i < 3; i++)
      EXPECT_NEAR(q[i], i == k ? 1 : 0, 1e-12);
    EXPECT_NEAR(q[3], 0, 1e-15);
  }

  // A turn by t about u gives (u sin(t/2), cos(t/2)).
  std::mt19937 rng(14);
  // q and -q describe the same rotation. Keeping t within (-3, 3) makes cos(t / 2) positive, so
  // the expected quaternion is the one with a positive scalar part.
  std::uniform_real_distribution<double> ang(-3, 3);
  for (int i = 0; i < 20; i++) {
    const coord3 u = random_coord(rng).unit();
    const double t = ang(rng);
    const coord4 q = mat4_to_quaternion(make_rotation(u, t));
    EXPECT_NEAR(q[0], u.x * sin(t / 2), 1e-12);
    EXPECT_NEAR(q[1], u.y * sin(t / 2), 1e-12);
    EXPECT_NEAR(q[2], u.z * sin(t / 2), 1e-12);
    EXPECT_NEAR(q[3], cos(t / 2), 1e-12);
  }

  // The Euler angles come back with the opposite sign to the arguments of make_rotation_xyz.
  expect_near(mat4_to_euler(make_rotation_xyz(0.3, 0.2, 0.1)),
              coord3(-0.3, -0.2, -0.1));
  expect_near(mat4_to_euler(make_rotation_xyz(-1.2, 1.1, 2.5)),
              coord3(1.2, -1.1, -2.5));
  // The middle angle is clamped at the pole rather than becoming a NaN.
  const coord3 pole = quaternion_to_euler(coord4(0, 0.7072, 0, 0.7072));
  EXPECT_NEAR(pole.y, -pi / 2, 1e-12);
}

TEST(Mat4, PairAlignment)
{
  expect_mat_near(make_pair_alignment(unit_z, unit_x, unit_z, unit_x),
                  mat4());

  std::mt19937 rng(15);
  for (int i = 0; i < 20; i++) {
    // Two directions that are not parallel fix a rotation completely, so the alignment must
    // reproduce m itself.
    const mat4 m = random_rotation(rng);
    const coord3 a1 = random_coord(rng), a2 = random_coord(rng);
    const mat4 r = make_pair_alignment(a1, a2, m * a1, m * a2);
    expect_mat_near(r, m, 1e-9);
  }

  // Directions that do not fix a rotation still carry a1 onto b1, and a2 to
  // the side of b2 in the plane of b1 and b2.
  for (int i = 0; i < 20; i++) {
    const coord3 a1 = random_coord(rng), a2 = random_coord(rng);
    const coord3 b1 = random_coord(rng), b2 = random_coord(rng);
    const mat4 r = make_pair_alignment(a1, a2, b1, b2);
    expect_rotation(r);
    expect_near((r * a1).unit(), b1.unit(), 1e-9);
    expect_near(cross(r * a1, r * a2).unit(), cross(b1, b2).unit(), 1e-9);
  }

  // With the second direction unset the turn about b1 is left open, but the result must still be a
  // rotation that carries a1 onto b1.
  const mat4 r = make_pair_alignment(coord3(1, 2, 3), coord3(),
                                     coord3(-1, 0, 2), unit_x);
  expect_rotation(r);
  expect_near((r * coord3(1, 2, 3)).unit(), coord3(-1, 0, 2).unit(), 1e-12);
}

TEST(Mat4, PointsAlignment)
{
  std::mt19937 rng(16);
  for (int i = 0; i < 20; i++) {
    // The product rotates first and then translates. Three points not on one line determine this
    // motion, so both overloads must return it.
    const mat4 motion =
        make_translation(random_coord(rng)) * random_rotation(rng);
    const std::vector<coord3> from = {random_coord(rng), random_coord(rng),
                                      random_coord(rng)};
    std::vector<coord3> to;
    for (const coord3 &p : from)
      to.push_back(motion * p);
    expect_mat_near(make_points_alignment(from, to), motion, 1e-9);
    expect_mat_near(make_points_alignment(from[0], from[1], from[2], to[0],
                                          to[1], to[2]),
                    motion, 1e-9);

    // Two points: a rigid motion carrying both onto their targets.
    const std::vector<coord3> to2 = {to[0], to[0] + 2 * (to[1] - to[0])};
    const mat4 m2 = make_points_alignment(from, to2);
    // Subtracting the image of the origin removes the translation and leaves the rotation part.
    expect_rotation(make_translation(-(m2 * zero_point)) * m2);
    expect_near(m2 * from[0], to[0], 1e-9);
    expect_near((m2 * from[1] - to[0]).unit(), (to[1] - to[0]).unit(), 1e-9);
  }

  // A single point leaves the rotation free. The result is not a plain translation: its rotation
  // part is the inverse of offset_rotation().
  const mat4 one = make_points_alignment(std::vector<coord3>{coord3(1, 2, 3)},
                                         std::vector<coord3>{coord3(4, 5, 6)});
  expect_near(one * coord3(1, 2, 3), coord3(4, 5, 6), 1e-12);
  EXPECT_NEAR(one[0], 0.936293, 1e-6);
  EXPECT_NEAR(one[1], 0.312991, 1e-6);
  EXPECT_NEAR(one[2], -0.159345, 1e-6);
  mat4 f = offset_rotation();
  f.invert();
  // These are the nine rotation elements; 3, 7 and 11 hold the translation and differ.
  for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10})
    EXPECT_NEAR(one[i], f[i], 1e-12);
}

TEST(Mat4, Dump)
{
  FILE *f = tmpfile();
  mat4 m = make_translation(coord3(0.5, -2, 1e7));
  m.dump("m", f);
  // C requires a reposition between writing to a stream and reading from it. It also takes the
  // read back to the start.
  rewind(f);
  std::string s;
  // An int, because fgetc returns EOF as a value distinct from every character.
  int c;
  while ((c = fgetc(f)) != EOF)
    s += (char)c;
  fclose(f);
  EXPECT_EQ(s, "m\n\t\t1\t0\t0\t0.5\n\t\t0\t1\t0\t-2\n\t\t0\t0\t1\t1e+07"
               "\n\t\t0\t0\t0\t1\n");
}
