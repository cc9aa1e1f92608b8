/*
 * Checks how matrices are taken apart into a kind of isometry with axis, angle and translation,
 * and how sets of such matrices behave as groups. Most expected values are worked out by hand from
 * small cyclic groups about Z, whose members are simple turns. The set tests build their groups
 * with fill_cyclic_transforms and compare results through compare_transform_sets, so matrices that
 * differ only by rounding count as the same member. The last test holds the printed form of an
 * isometry to exact text.
 */
#include "symmetry/isometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The other entries keep their default values, those of the identity, so there is no translation.
mat4 diag(double a, double b, double c)
{
  mat4 m;
  m[0] = a;
  m[5] = b;
  m[10] = c;
  return m;
}

// An unset vector fails the comparison instead of entering the subtraction. Opposite directions do
// not match, so the sign of an axis matters.
bool near_dir(const coord3 &a, const coord3 &b)
{
  return a.is_set() && b.is_set() && (a - b).len() < 1e-9;
}

} // namespace

// A turn of pi/2 about -z is expected as 3*pi/2 about +z, since 2*pi - pi/2 is the same rotation
// seen from the other side. The turn by 4*pi/5 is two fifths of a circle and needs five repeats to
// close, hence n = 5.
TEST(Isometry, DecomposeKindsAxesAndAngles)
{
  struct {
    const char *name;
    mat4 m;
    int kind;
    coord3 axis; // unset: none expected
    double angle;
    int sym_type;
    int n;
  } cases[] = {
      {"identity", mat4(), isometry::unit, coord3(), 0, sym_C1, 1},
      {"inversion", diag(-1, -1, -1), isometry::inv, coord3(), M_PI, sym_Ci,
       2},
      {"mirror z", diag(1, 1, -1), isometry::refl, unit_z, 0, sym_Cs, 1},
      {"mirror y", diag(1, -1, 1), isometry::refl, unit_y, 0, sym_Cs, 1},
      {"quarter turn about -z", make_rotation(coord3(0, 0, -1), M_PI / 2),
       isometry::rot, unit_z, 3 * M_PI / 2, sym_C, 4},
      {"rotation by 2pi/5 twice", make_rotation(coord3(1, 2, 3), 4 * M_PI / 5),
       isometry::rot, coord3(1, 2, 3).unit(), 4 * M_PI / 5, sym_C, 5},
      {"S4", diag(1, 1, -1) * make_rotation(unit_z, M_PI / 2),
       isometry::rot_refl, unit_z, M_PI / 2, sym_S, 4},
      {"not orthonormal", diag(2, 2, 2), isometry::none, coord3(), 0, sym_C1,
       1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    isometry iso;
    iso.decompose(c.m);
    EXPECT_EQ(iso.rot_type, c.kind);
    // For a matrix that is no isometry only the kind is checked, not axis or angle.
    if (c.kind != isometry::none) {
      if (c.axis.is_set())
        EXPECT_TRUE(near_dir(iso.axis, c.axis));
      else
        EXPECT_FALSE(iso.axis.is_set());
      EXPECT_NEAR(iso.angle, c.angle, 1e-9);
      EXPECT_GE(iso.angle, 0.0);
      EXPECT_LT(iso.angle, 2 * M_PI);
    }
    const sym_element e(c.m);
    EXPECT_EQ(e.sym_type, c.sym_type);
    EXPECT_EQ(e.n, c.n);
    // No case has a translation, and no point is expected to be set.
    EXPECT_FALSE(e.point.is_set());
  }
}

TEST(Isometry, TranslationAndOrthonormalBounds)
{
  // The rotation acts first and the translation last, so the vector comes back as (1, 2, 3), not
  // turned about x.
  mat4 m = make_translation(coord3(1, 2, 3)) * make_rotation(unit_x, 1.0);
  isometry iso;
  iso.decompose(m);
  EXPECT_EQ(iso.rot_type, isometry::rot);
  EXPECT_TRUE(near_dir(iso.transl, coord3(1, 2, 3)));

  // the bounds apply to the squared row lengths
  EXPECT_TRUE(isometry::is_orthonormal(diag(sqrt(1.000009), 1, 1)));
  EXPECT_FALSE(isometry::is_orthonormal(diag(sqrt(1.00002), 1, 1)));
  mat4 skew;
  // One off-diagonal 0.01 makes a squared length of 1.0001 and a dot product of 0.01 between two
  // rows.
  skew[1] = 0.01;
  EXPECT_FALSE(isometry::is_orthonormal(skew));
}

TEST(AxisOrder, TolerantAndUnsetFirst)
{
  // A difference of 5e-6 in x is within the tolerance: neither vector is less than the other, so
  // they rank as equal.
  EXPECT_FALSE(axis_less(coord3(0, 0, 1), coord3(5e-6, 0, 1)));
  EXPECT_FALSE(axis_less(coord3(5e-6, 0, 1), coord3(0, 0, 1)));
  EXPECT_TRUE(axis_less(coord3(), coord3(0, 0, 0)));
  EXPECT_FALSE(axis_less(coord3(), coord3()));
  EXPECT_TRUE(axis_less(coord3(0, 1, 0), coord3(1, 0, 0)));
}

TEST(TransformSet, OrderInsertionAndComparison)
{
  transform_set c4;
  fill_cyclic_transforms(c4, 4);
  // The size must hold before the loop, which indexes the four entries of want.
  ASSERT_EQ(c4.size(), 4u);
  // set order: identity, 270, 90, 180 degrees about Z
  std::vector<mat4> want = {mat4(), make_rotation(unit_z, 3 * M_PI / 2),
                            make_rotation(unit_z, M_PI / 2),
                            make_rotation(unit_z, M_PI)};
  int i = 0;
  for (const auto &t : c4)
    EXPECT_EQ(compare_mat4(t, want[i++], 1e-12), 0);

  // Counts below 1 give a single member too, just as 1 does.
  for (int n : {1, 0, -3}) {
    transform_set ts;
    fill_cyclic_transforms(ts, n);
    EXPECT_EQ(ts.size(), 1u);
  }

  // near-equal members are one member, the first inserted stays
  transform_set moved;
  for (const auto &t : c4) {
    mat4 m = t;
    // The shift of 1e-13 is too small to make a new member, so adding the exact identity later
    // leaves the size at 4.
    m[0] += 1e-13;
    moved.insert(m);
  }
  EXPECT_EQ(compare_transform_sets(c4, moved), 0);
  moved += mat4();
  EXPECT_EQ(moved.size(), 4u);
  transform_set c2;
  fill_cyclic_transforms(c2, 2);
  EXPECT_EQ(compare_transform_sets(c4, c2), 1);
  EXPECT_EQ(compare_transform_sets(c2, c4), -1);
}

TEST(TransformSet, ProductsConjugationIntersectionDifference)
{
  transform_set c2, c3;
  fill_cyclic_transforms(c2, 2);
  fill_cyclic_transforms(c3, 3);
  // Half turns and third turns share only the identity, so the 2 x 3 products are distinct: 0, 60,
  // 120, 180, 240 and 300 degrees.
  transform_set c6 = c2 * c3;
  EXPECT_EQ(c6.size(), 6u);
  for (const auto &a : c6)
    for (const auto &b : c6)
      EXPECT_TRUE(c6.count(a * b));

  transform_set c4;
  fill_cyclic_transforms(c4, 4);
  transform_set both;
  // Of 0, 90, 180, 270 and the multiples of 60, only 0 and 180 are common, which is c2. Taking c2
  // from c4 then leaves 90 and 270.
  intersect_sets(both, c4, c6);
  EXPECT_EQ(compare_transform_sets(both, c2), 0);
  transform_set rest = c4;
  rest -= c2;
  EXPECT_EQ(rest.size(), 2u);

  // conjugating turns the axis
  const mat4 r = make_rotation_onto(unit_z, unit_x);
  transform_set cx = c4;
  conjugate(cx, r);
  for (const auto &t : cx)
    EXPECT_TRUE(near_dir(t * unit_x, unit_x));

  // Multiplying by a member only permutes the group: 0 and 180 change places, as do 90 and 270.
  const transform_set left = left_multiply(c4, make_rotation(unit_z, M_PI));
  EXPECT_EQ(compare_transform_sets(left, c4), 0);
  EXPECT_EQ((c2 + make_rotation(unit_z, M_PI / 2)).size(), 3u);
}

TEST(TransformSet, CosetRepresentatives)
{
  transform_set c4, c2, out;
  fill_cyclic_transforms(c4, 4);
  fill_cyclic_transforms(c2, 2);
  find_coset_reps(out, c4, c2, mat4());
  ASSERT_EQ(out.size(), 2u);
  EXPECT_TRUE(out.count(mat4()));
  // The cosets are {0, 180} and {90, 270}. In set order 270 comes before 90, so it stands for the
  // second.
  EXPECT_TRUE(out.count(make_rotation(unit_z, 3 * M_PI / 2)));

  out.clear();
  find_coset_reps(out, c4, c4, mat4());
  EXPECT_EQ(out.size(), 1u);

  out.clear();
  find_coset_reps(out, transform_set(), c2, mat4());
  EXPECT_TRUE(out.empty());

  // a part placed off the whole group: only the identity is shared, so every
  // member is its own coset
  out.clear();
  // The turn about x takes the axis of c2 from Z to the Y line, where its half turn is no member
  // of c4.
  find_coset_reps(out, c4, c2, make_rotation(unit_x, M_PI / 2));
  EXPECT_EQ(out.size(), 4u);
}

TEST(Isometry, Dump)
{
  isometry iso;
  iso.decompose(make_translation(coord3(1, 2, 3)) *
                make_rotation(unit_z, M_PI / 2));
  // Capturing has to start before the dumps, as they write to stderr; both outputs are then read
  // back as one string. The angle pi/2 is printed in degrees, as 90.
  testing::internal::CaptureStderr();
  iso.dump();
  isometry().dump();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "rot_type=rot, axis=(0.000, 0.000, 1.000), ang= 90, "
            "transl=(1.000, 2.000, 3.000)\n"
            "rot_type=none\n");
}
