/*
 * Tests integer helpers, approximation of reals by fractions, and root finders for cubics and
 * quartics. Tables of hand-worked cases cover signs, degenerate degrees, repeated roots and
 * failure results. Random cases go the other way: roots are chosen first, multiplied out into
 * coefficients, scaled, and handed to the solver, which must recover them. Coefficients are listed
 * with the constant term first throughout.
 */
#include "base/math_utils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Coefficients, constant first, of the monic polynomial with these roots.
std::vector<double> poly_from_roots(const std::vector<std::complex<double>> &r)
{
  // Starts from the polynomial 1 and multiplies by (x - root) for each root. Roots 1 and 2 give
  // {1}, then {-1, 1}, then {2, -3, 1}, which is x^2 - 3x + 2.
  std::vector<std::complex<double>> c = {1.0};
  for (const auto &root : r) {
    std::vector<std::complex<double>> next(c.size() + 1, 0.0);
    for (size_t k = 0; k < c.size(); k++) {
      next[k + 1] += c[k];
      next[k] -= root * c[k];
    }
    c = next;
  }
  std::vector<double> out;
  // Dropping the imaginary parts is valid when complex roots come in conjugate pairs, since these
  // then cancel apart from rounding.
  for (const auto &v : c)
    out.push_back(v.real());
  return out;
}

} // namespace

TEST(Integers, GcdAndFactorial)
{
  struct Case {
    int a, b, want;
  };
  // The result can be negative, as with (-12, 8), so callers that need a positive divisor must
  // take its absolute value. (INT_MIN, -1) is listed because computing INT_MIN % -1 directly
  // overflows in C++.
  const Case cases[] = {{12, 8, 4},  {8, 12, 4},   {0, 5, 5},  {7, 0, 7},
                        {-12, 8, -4}, {17, 5, 1},  {0, 0, 0},  {360, 84, 12},
                        {INT_MIN, -1, -1}, {5, -1, -1}};
  for (const Case &k : cases)
    EXPECT_EQ(gcd(k.a, k.b), k.want) << k.a << ", " << k.b;

  EXPECT_EQ(factorial(5), 120);
  EXPECT_EQ(factorial(0), 1);
  EXPECT_EQ(factorial(-3), 1);
  EXPECT_EQ(factorial(1), 1);
  // 12! is the largest factorial that fits a 32-bit int.
  EXPECT_EQ(factorial(12), 479001600);
}

TEST(Fractions, ApproximateFraction)
{
  struct Case {
    double x;
    int depth;
    int num, den;
  };
  // A result of 0/0 means no fraction was found, while the value 0 itself gives 0/1. Depth limits
  // the search: 0.4 is 2/5 at depth 100 but fails at depth 1.
  const Case cases[] = {
      {0.75, 100, 3, 4},     {-0.5, 100, -1, 2},   {2.5, 100, 5, 2},
      {0.4, 100, 2, 5},      {1.0 / 3, 100, 1, 3}, {0, 100, 0, 1},
      {0.4, 1, 0, 0},        {-7, 100, -7, 1},     {2.0 / 7, 100, 2, 7},
      {-355.0 / 113, 100, -355, 113},             {5.0 / 12, 100, 5, 12},
      {0.4, 0, 0, 0},        {0.4, -1, 0, 0},
      // Too large for an int, or not a number: no fraction.
      {1e12, 100, 0, 0},     {NAN, 100, 0, 0},     {INFINITY, 100, 0, 0},
  };
  for (const Case &k : cases) {
    // The starting value 99 shows that both outputs are written even on failure.
    int num = 99, den = 99;
    approximate_fraction(k.x, &num, &den, 1e-5, k.depth);
    EXPECT_EQ(num, k.num) << k.x << " depth " << k.depth;
    EXPECT_EQ(den, k.den) << k.x << " depth " << k.depth;
  }

  // Turn fractions n/d of the kind the isometry code recognises.
  for (int d = 1; d <= 30; d++)
    for (int n = 1; n < d; n++) {
      int num, den;
      approximate_fraction((double)n / d, &num, &den, 1e-5, 100);
      // Results are in lowest terms, so 6/8 must come back as 3/4. Different fractions with
      // denominators up to 30 lie at least 1/870 apart, far more than the 1e-5 tolerance, so no
      // neighbour can be mistaken for the answer.
      const int g = std::abs(gcd(n, d));
      EXPECT_EQ(num, n / g);
      EXPECT_EQ(den, d / g);
    }

  const double tol = 1e-5;
  EXPECT_EQ(fraction_denominator(0.25, &tol, 100), 4);
  EXPECT_EQ(fraction_denominator(0.25, &tol, 0), 0);
}

TEST(Roots, CubeRoot)
{
  // pow with a negative base and a fractional exponent gives NaN, so negative arguments need a
  // case of their own.
  EXPECT_NEAR(cube_root(-27), -3, 1e-15);
  EXPECT_NEAR(cube_root(8), 2, 1e-15);
  EXPECT_EQ(cube_root(0), 0);
  EXPECT_NEAR(cube_root(2), 1.2599210498948732, 1e-15);
}

TEST(Roots, SolveCubicKnownRoots)
{
  struct Case {
    double c[4];
    std::vector<double> roots;
  };
  // A zero leading coefficient lowers the degree: {4, 2, 0, 0} is 2x + 4 with root -2. The zero
  // polynomial reports no roots, although every x satisfies it.
  const Case cases[] = {
      {{-6, 11, -6, 1}, {1, 2, 3}},
      {{-1, 0, 0, 1}, {1}},
      {{-1, 0, 1, 0}, {-1, 1}},
      {{4, 2, 0, 0}, {-2}},
      {{1, 0, 1, 0}, {}},           // x^2 + 1
      {{5, 0, 0, 0}, {}},           // no variable left
      {{0, 0, 0, 0}, {}},
      {{6, -5, 0, -1}, {1}},        // -(x^3 + 5x - 6), one real root
      {{-24, 8, 6, -2}, {-2, 2, 3}}, // -2 (x + 2)(x - 2)(x - 3)
      // Repeated roots: each distinct root once.
      {{1, -2, 1, 0}, {1}},     // (x - 1)^2
      {{2, -3, 0, 1}, {-2, 1}}, // (x - 1)^2 (x + 2)
      {{-2, -3, 0, 1}, {-1, 2}}, // (x + 1)^2 (x - 2)
      {{-1, 3, -3, 1}, {1}},    // (x - 1)^3
      {{0, 0, 0, 2}, {0}},      // 2 x^3
  };
  for (const Case &k : cases) {
    // NaN makes the comparison fail if the solver counts a root that it did not write.
    double roots[3] = {NAN, NAN, NAN};
    const int n = solve_cubic(k.c, roots);
    ASSERT_EQ(n, (int)k.roots.size()) << k.c[0] << " " << k.c[1] << " "
                                      << k.c[2] << " " << k.c[3];
    for (int i = 0; i < n; i++)
      EXPECT_NEAR(roots[i], k.roots[i], 1e-12);
  }

  // Random distinct real roots come back in ascending order.
  std::mt19937 rng(21);
  std::uniform_real_distribution<double> u(-10, 10);
  for (int t = 0; t < 50; t++) {
    std::vector<double> r = {u(rng), u(rng), u(rng)};
    std::sort(r.begin(), r.end());
    // Roots close together are very sensitive to rounding in the coefficients, so such triples are
    // skipped to keep the 1e-9 tolerance meaningful.
    if (r[1] - r[0] < 0.1 || r[2] - r[1] < 0.1)
      continue;
    // Scaling leaves the roots unchanged. A negative factor flips the curve, but the order must
    // still be ascending.
    const double lead = u(rng);
    std::vector<double> c =
        poly_from_roots({r[0], r[1], r[2]});
    for (double &v : c)
      v *= lead;
    double roots[3];
    ASSERT_EQ(solve_cubic(c.data(), roots), 3);
    for (int i = 0; i < 3; i++)
      EXPECT_NEAR(roots[i], r[i], 1e-9);
  }
}

TEST(Roots, SolveQuartic)
{
  struct Case {
    double c[5];
    int n;
    std::vector<std::complex<double>> roots;
  };
  using C = std::complex<double>;
  // Roots are compared by position, so the order matters: real roots here descend, unlike those of
  // solve_cubic, and come before the pairs. The count n covers real roots with repeats, so x^4
  // gives 4.
  const Case cases[] = {
      {{4, 0, -5, 0, 1}, 4, {2, 1, -1, -2}},
      {{-5, -2, 4, 2, 1}, 2, {1, -1, C(-1, 2), C(-1, -2)}},
      {{10, -6, 3, 0, 1}, 0, {C(-1, 2), C(-1, -2), C(1, 1), C(1, -1)}},
      // Biquadratics (no cubic term after the shift) with and without real
      // roots.
      {{4, 0, 5, 0, 1}, 0, {C(0, 1), C(0, -1), C(0, 2), C(0, -2)}},
      {{-4, 0, 3, 0, 1}, 2, {1, -1, C(0, 2), C(0, -2)}},
      {{1, 0, 2, 0, 1}, 0, {C(0, 1), C(0, -1), C(0, 1), C(0, -1)}},
      {{-1, 0, 0, 0, 1}, 2, {1, -1, C(0, 1), C(0, -1)}},
      {{0, 0, 0, 0, 1}, 4, {0, 0, 0, 0}},
      // (x - 1)^4 shifts to y^4.
      {{1, -4, 6, -4, 1}, 4, {1, 1, 1, 1}},
  };
  for (const Case &k : cases) {
    double re[4], im[4];
    ASSERT_EQ(solve_quartic(k.c, re, im), k.n)
        << k.c[0] << " " << k.c[1] << " " << k.c[2];
    for (int i = 0; i < 4; i++) {
      EXPECT_NEAR(re[i], k.roots[i].real(), 1e-9) << "root " << i;
      EXPECT_NEAR(im[i], k.roots[i].imag(), 1e-9) << "root " << i;
    }
    double re2[4];
    // The imaginary output may be null; the count stays the same.
    EXPECT_EQ(solve_quartic(k.c, re2, nullptr), k.n);
  }

  // A zero leading coefficient is not a quartic: the call returns -1 and leaves the output
  // untouched.
  const double lin[5] = {1, 2, 3, 4, 0};
  double re[4] = {7, 7, 7, 7};
  EXPECT_EQ(solve_quartic(lin, re, nullptr), -1);
  EXPECT_EQ(re[0], 7);
}

TEST(Roots, SolveQuarticRandomRoots)
{
  // Every reported root is a root, real ones first, conjugate pairs with
  // the positive part first; and the multiset matches the one built from.
  std::mt19937 rng(22);
  std::uniform_real_distribution<double> u(-4, 4);
  for (int t = 0; t < 300; t++) {
    std::vector<std::complex<double>> want;
    const int kind = t % 3; // 4 real, 2 real + pair, two pairs
    if (kind == 0)
      want = {u(rng), u(rng), u(rng), u(rng)};
    else {
      // Adding 0.2 keeps the pair off the real axis, where rounding could turn it into two real
      // roots and change the count.
      const std::complex<double> z(u(rng), std::fabs(u(rng)) + 0.2);
      want = {z, std::conj(z)};
      if (kind == 1)
        want.insert(want.end(), {u(rng), u(rng)});
      else {
        const std::complex<double> w(u(rng), std::fabs(u(rng)) + 0.2);
        want.insert(want.end(), {w, std::conj(w)});
      }
    }
    // Since 3 and 5 share no factor, each kind of root set gets this treatment. Subtracting the
    // mean does it: 1, 2, 3, 6 become -2, -1, 0, 3.
    if (t % 5 == 0) // remove the cubic term: roots summing to zero
    {
      std::complex<double> sum = 0;
      for (const auto &w : want)
        sum += w;
      for (auto &w : want)
        w -= sum.real() / 4;
    }
    const double lead = (t % 2) ? 2.5 : -0.5;
    std::vector<double> c = poly_from_roots(want);
    for (double &v : c)
      v *= lead;

    double re[4], im[4];
    const int n = solve_quartic(c.data(), re, im);
    ASSERT_EQ(n, kind == 0 ? 4 : (kind == 1 ? 2 : 0)) << "case " << t;
    for (int i = 0; i < n; i++)
      EXPECT_EQ(im[i], 0);
    // n is even here, so the remaining roots form whole pairs at i and i + 1.
    for (int i = n; i < 4; i += 2) {
      EXPECT_GT(im[i], 0);
      EXPECT_EQ(re[i], re[i + 1]);
      EXPECT_EQ(im[i], -im[i + 1]);
    }
    // Match every expected root to a distinct reported one.
    std::vector<bool> used(4, false);
    for (const auto &w : want) {
      double best = 1e300;
      // Stays -1 if the unused roots are all NaN, since comparisons with NaN are false; the
      // assertion below then stops the test.
      int bi = -1;
      for (int i = 0; i < 4; i++)
        if (!used[i] && std::abs(std::complex<double>(re[i], im[i]) - w) < best) {
          best = std::abs(std::complex<double>(re[i], im[i]) - w);
          bi = i;
        }
      ASSERT_GE(bi, 0);
      used[bi] = true;
      EXPECT_LT(best, 1e-6) << "case " << t;
    }
  }
}
