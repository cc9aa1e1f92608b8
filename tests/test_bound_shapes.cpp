/*
 * Checks the enclosing box and the enclosing sphere, both grown by adding points or shapes and
 * both able to leave out points beyond a limit. Shapes with known answers, such as cubes and pairs
 * of spheres on an axis, give exact expectations, while random sets test that everything added is
 * enclosed. A negative limit means no limit, and an empty shape has a recognisable state that the
 * first addition must replace.
 */
#include "base/bound_shapes.h"

#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A tolerance of 0 asks for exact equality. The ASSERT leaves just this helper, so the calling
// test carries on after an unset point.
void expect_near(const coord3 &got, const coord3 &want, double tol = 1e-12)
{
  ASSERT_TRUE(got.is_set());
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

void expect_encloses(const bound_sphere &s, const coord3 &c, double r)
{
  // A sphere lies inside another when the distance between centres plus its own radius does not
  // exceed the outer radius.
  EXPECT_LE((c - s.centre).len() + r, s.radius + 1e-9);
}

std::vector<coord3> cube_points(double half, const coord3 &shift)
{
  std::vector<coord3> v;
  // The three low bits of i choose the signs of x, y and z, so i = 5 gives +, -, +.
  for (int i = 0; i < 8; i++)
    v.push_back(shift + coord3((i & 1) ? half : -half, (i & 2) ? half : -half,
                               (i & 4) ? half : -half));
  return v;
}

} // namespace

TEST(BoundBox, PointsAndLimits)
{
  const std::vector<coord3> pts = {coord3(1, 2, 3), coord3(-1, 5, 0)};
  const bound_box b(pts, -1);
  expect_near(b.min, coord3(-1, 2, 0), 0);
  expect_near(b.max, coord3(1, 5, 3), 0);
  expect_near(b.get_centre(), coord3(0, 3.5, 1.5), 0);

  // |(1, 2, 3)| is about 3.74 and |(-1, 5, 0)| about 5.10.
  const bound_box b4(pts, 4);
  expect_near(b4.min, coord3(1, 2, 3), 0);
  expect_near(b4.max, coord3(1, 2, 3), 0);
  const bound_box b3(pts, 3);
  // With every point left out the box keeps its inverted start, minimum above maximum, so that
  // whatever is added first replaces both limits.
  expect_near(b3.min, coord3(1e100, 1e100, 1e100), 0);
  expect_near(b3.max, coord3(-1e100, -1e100, -1e100), 0);

  bound_box e;
  expect_near(e.min, coord3(1e100, 1e100, 1e100), 0);
  e.add_box(b);
  expect_near(e.min, b.min, 0);
  expect_near(e.max, b.max, 0);
  // Only the limits that the new point passes may move: the minimum y drops from 2 to 0 and the
  // maximum z rises from 3 to 10.
  e.add_points({coord3(0, 0, 10)}, -1);
  expect_near(e.min, coord3(-1, 0, 0), 0);
  expect_near(e.max, coord3(1, 5, 10), 0);

  // Through the base class pointer as well.
  const bound_box *bp = &b;
  expect_near(bp->get_centre(), coord3(0, 3.5, 1.5), 0);
}

TEST(BoundSphere, AddSphere)
{
  bound_sphere s;
  EXPECT_EQ(s.radius, -1);
  EXPECT_FALSE(s.get_centre().is_set());
  s.add_sphere(coord3(1, 0, 0), 2);
  expect_near(s.centre, coord3(1, 0, 0), 0);
  EXPECT_EQ(s.radius, 2);

  bound_sphere apart = s;
  // Along x the spheres cover -1 to 3 and 4 to 6, so together -1 to 6: centre 2.5, radius 3.5.
  apart.add_sphere(coord3(5, 0, 0), 1);
  expect_near(apart.centre, coord3(2.5, 0, 0));
  EXPECT_NEAR(apart.radius, 3.5, 1e-12);

  bound_sphere same = s;
  // With equal centres there is no direction to move in, so the centre must stay put and the
  // larger radius win.
  same.add_sphere(coord3(1, 0, 0), 3);
  expect_near(same.centre, coord3(1, 0, 0), 0);
  EXPECT_EQ(same.radius, 3);

  // One sphere inside the other, centres apart: the outer one encloses both.
  bound_sphere inner_added = s;
  inner_added.add_sphere(coord3(1.5, 0, 0), 0.5);
  expect_near(inner_added.centre, coord3(1, 0, 0), 0);
  EXPECT_EQ(inner_added.radius, 2);
  bound_sphere outer_added = s;
  outer_added.add_sphere(coord3(0, 1, 0), 5);
  expect_near(outer_added.centre, coord3(0, 1, 0), 0);
  EXPECT_EQ(outer_added.radius, 5);

  // Any two spheres: the result encloses both and is no larger than needed.
  std::mt19937 rng(31);
  std::uniform_real_distribution<double> u(-3, 3), ur(0.1, 4);
  for (int i = 0; i < 100; i++) {
    const coord3 c1(u(rng), u(rng), u(rng)), c2(u(rng), u(rng), u(rng));
    const double r1 = ur(rng), r2 = ur(rng);
    bound_sphere t;
    t.add_sphere(c1, r1);
    t.add_sphere(c2, r2);
    expect_encloses(t, c1, r1);
    expect_encloses(t, c2, r2);
    const double d = (c1 - c2).len();
    // When neither sphere holds the other, the smallest enclosing diameter is d + r1 + r2. When
    // one does, that half sum is no more than its radius, so the maximum covers both cases.
    EXPECT_NEAR(t.radius, std::max({r1, r2, (d + r1 + r2) / 2}), 1e-9);
  }

  // Adding an uncomputed sphere changes nothing.
  bound_sphere keep = s;
  keep.add_sphere(coord3(), -1);
  expect_near(keep.centre, s.centre, 0);
  EXPECT_EQ(keep.radius, s.radius);
}

TEST(BoundSphere, LimitOnlyTightens)
{
  bound_sphere s;
  EXPECT_LT(s.max_radius, 0);
  // Zero and negative values are not limits and must not replace the unlimited state.
  s.update_max_radius(0);
  s.update_max_radius(-1);
  EXPECT_LT(s.max_radius, 0);
  s.update_max_radius(3);
  EXPECT_EQ(s.max_radius, 3);
  s.update_max_radius(5);
  EXPECT_EQ(s.max_radius, 3);
  // The same limits in the other order: a smaller one does replace a larger one.
  bound_sphere t;
  t.update_max_radius(5);
  t.update_max_radius(3);
  EXPECT_EQ(t.max_radius, 3);
}

TEST(BoundSphere, FitPoints)
{
  // Cube vertices: centre and circumradius are known.
  const coord3 shift(3, -1, 2);
  const bound_sphere cube(cube_points(1, shift), -1);
  expect_near(cube.centre, shift);
  // A cube of half side 1 has its corners at sqrt(1 + 1 + 1) from the centre.
  EXPECT_NEAR(cube.radius, std::sqrt(3.0), 1e-12);
  EXPECT_EQ(cube.num_left_out, 0);

  // Every point lies inside, whatever the set.
  std::mt19937 rng(32);
  std::uniform_real_distribution<double> u(-5, 5);
  for (int i = 0; i < 20; i++) {
    std::vector<coord3> pts;
    for (int k = 0; k < 30; k++)
      pts.push_back(coord3(u(rng), u(rng), u(rng)));
    const bound_sphere s(pts, -1);
    for (const coord3 &p : pts)
      EXPECT_LE((p - s.centre).len(), s.radius + 1e-12);
  }

  // A limit leaves out far points and counts them over calls.
  std::vector<coord3> pts = cube_points(1, zero_point);
  pts.push_back(coord3(100, 0, 0));
  bound_sphere lim(pts, 10);
  expect_near(lim.centre, zero_point);
  EXPECT_NEAR(lim.radius, std::sqrt(3.0), 1e-12);
  EXPECT_EQ(lim.num_left_out, 1);
  // The cube's corners are already enclosed and leave the sphere as it was, while the far point is
  // turned away again and counted a second time.
  lim.add_points(pts, 20); // the limit stays 10
  EXPECT_EQ(lim.max_radius, 10);
  EXPECT_EQ(lim.num_left_out, 2);
  EXPECT_NEAR(lim.radius, std::sqrt(3.0), 1e-12);

  // No point within the limit, or none at all: no sphere yet.
  bound_sphere none({coord3(100, 0, 0)}, 10);
  EXPECT_FALSE(none.centre.is_set());
  EXPECT_EQ(none.radius, -1);
  EXPECT_EQ(none.num_left_out, 1);
  none.fit_points({});
  EXPECT_FALSE(none.centre.is_set());
}

TEST(BoundSphere, Merge)
{
  bound_sphere a(cube_points(1, zero_point), 10);
  bound_sphere b(cube_points(2, coord3(10, 0, 0)), -1);
  // Set by hand, so that the merged count can be seen to come from the other sphere.
  b.num_left_out = 4;
  const double ra = a.radius, rb = b.radius;
  const coord3 ca = a.centre, cb = b.centre;
  a.merge(b);
  expect_encloses(a, ca, ra);
  expect_encloses(a, cb, rb);
  // The centres are 10 apart and neither sphere holds the other, so the enclosing diameter is the
  // distance plus both radii.
  EXPECT_NEAR(a.radius, (10 + ra + rb) / 2, 1e-12);
  EXPECT_LT(a.max_radius, 0); // b had no limit
  EXPECT_EQ(a.num_left_out, 4);

  bound_sphere c(cube_points(1, zero_point), 10);
  bound_sphere d(cube_points(1, zero_point), 20);
  c.merge(d);
  // Merging keeps the looser limit, unlike update_max_radius, which keeps the tighter one.
  EXPECT_EQ(c.max_radius, 20);

  // Merging an uncomputed sphere keeps the computed one.
  bound_sphere e(cube_points(1, zero_point), -1);
  e.merge(bound_sphere());
  expect_near(e.centre, zero_point);
  EXPECT_NEAR(e.radius, std::sqrt(3.0), 1e-12);
}
