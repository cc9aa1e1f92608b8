#include "base/math_utils.h"

#include <algorithm>
#include <climits>
#include <cmath>

int gcd(int a, int b)
{
  while (a != 0) {
    if (b == 0)
      return a;
    // INT_MIN % -1 overflows; any value modulo -1 is 0.
    const int r = (b == -1) ? 0 : a % b;
    a = b;
    b = r;
  }
  return b;
}

int factorial(int n)
{
  // Unsigned arithmetic: an oversized n wraps instead of overflowing.
  unsigned int f = 1;
  for (int i = 2; i <= n; i++)
    f *= (unsigned int)i;
  return (int)f;
}

double fraction_denominator(double x, const double *tol, int depth)
{
  // A negative depth would never reach the end of the recursion.
  if (depth <= 0)
    return 0;
  const double f = x - std::trunc(x);
  if (*tol > std::fabs(f))
    return 1;
  return fraction_denominator(1 / f, tol, depth - 1) * (1 / f);
}

void approximate_fraction(double x, int *num, int *den, double tol,
                          int max_depth)
{
  const double sign = (x > 0) ? 1 : -1;
  x *= sign;
  const double d = std::trunc(
      fraction_denominator(x, &tol, max_depth) + 0.5);
  const double n = std::trunc(d * x + 0.5);
  // A denominator or numerator beyond the int range (or a NaN from a
  // non-finite x) means no usable fraction was found.
  if (!(d >= 0 && d <= INT_MAX && n >= 0 && n <= INT_MAX)) {
    *num = 0;
    *den = 0;
    return;
  }
  *den = (int)d;
  *num = (int)(sign * n);
}

double cube_root(double x)
{
  if (x == 0)
    return 0;
  const double r = std::pow(std::fabs(x), 0.3333333333333333);
  return (x < 0) ? -r : r;
}

int solve_cubic(const double coeffs[4], double roots[3])
{
  const double c0 = coeffs[0], c1 = coeffs[1], c2 = coeffs[2],
               c3 = coeffs[3];
  int n = 0;
  if (c3 != 0) {
    const double A = c2 / c3, B = c1 / c3, C = c0 / c3;
    const double a3 = A / 3;
    const double Q = B / 3 - a3 * a3;
    const double R = -0.5 * (2 * a3 * a3 * a3 - a3 * B + C);
    const double disc = R * R + Q * Q * Q;
    if (disc < 0) {
      const double pi = 3.141592653589793;
      double q = R / std::sqrt(-Q * Q * Q);
      q = std::max(-1.0, std::min(1.0, q));
      const double angle = std::acos(q);
      const double f = 2 * std::sqrt(-Q);
      for (int k = 0; k < 3; k++)
        roots[k] = f * std::cos((angle + 2 * pi * k) / 3) - a3;
      std::sort(roots, roots + 3);
      n = 3;
    }
    else if (disc == 0 && R != 0) {
      // A double root and a distinct one.
      const double cr = cube_root(R);
      const double single = 2 * cr - a3;
      const double twice = -cr - a3;
      roots[0] = std::min(single, twice);
      roots[1] = std::max(single, twice);
      n = 2;
    }
    else {
      // Also a triple root (R = Q = 0), reported once.
      const double s = std::sqrt(disc);
      roots[0] = cube_root(R + s) + cube_root(R - s) - a3;
      n = 1;
    }
  }
  else if (c2 != 0) {
    const double h = c1 / (2 * c2);
    const double d = h * h - c0 / c2;
    if (d > 0) {
      roots[0] = -h - std::sqrt(d);
      roots[1] = std::sqrt(d) - h;
      n = 2;
    }
    else if (d == 0) {
      roots[0] = -h; // a double root, reported once
      n = 1;
    }
  }
  else if (c1 != 0) {
    roots[0] = -c0 / c1;
    n = 1;
  }

  for (int i = 0; i < n; i++) {
    const double x = roots[i];
    const double f = c0 + x * (c1 + x * (c2 + x * c3));
    const double fp = c1 + x * (2 * c2 + 3 * c3 * x);
    // At a repeated root the slope is zero; the step would give a NaN.
    const double step = f / fp;
    if (fp != 0 && std::isfinite(step))
      roots[i] = x - step;
  }
  return n;
}

int solve_quartic(const double coeffs[5], double roots[4], double imag[4])
{
  const double a0 = coeffs[0], a1 = coeffs[1], a2 = coeffs[2],
               a3 = coeffs[3], a4 = coeffs[4];
  if (a4 == 0)
    return -1;

  const double p = (-3 * a3 * a3 + 8 * a4 * a2) / (8 * a4 * a4);
  const double q =
      (a3 * a3 * a3 - 4 * a4 * a3 * a2 + 8 * a4 * a4 * a1) /
      (8 * a4 * a4 * a4);
  const double r = (-3 * a3 * a3 * a3 * a3 + 16 * a4 * a3 * a3 * a2 -
                    64 * a4 * a4 * a3 * a1 + 256 * a4 * a4 * a4 * a0) /
                   (256 * a4 * a4 * a4 * a4);

  const double cub[4] = {4 * p * r - q * q, -8 * r, -4 * p, 8};
  double zs[3];
  const int nz = solve_cubic(cub, zs);
  double z = -1e99;
  for (int i = 0; i < nz; i++)
    z = std::max(z, zs[i]);

  // The resolvent always has a root at or above p / 2, so a negative
  // 2z - p is rounding.
  const double t = std::max(0.0, 2 * z - p);
  const double s = std::sqrt(t);
  // m satisfies both m = q / (2s) and m^2 = z^2 - r. The first breaks down
  // as s goes to 0 (always when q = 0 and z = p / 2), so the form that is
  // less sensitive to the error in z is taken.
  const double w = std::max(0.0, z * z - r);
  double m;
  if (s > 0 && w <= std::fabs(z) * t)
    m = q / (2 * s);
  else
    m = std::copysign(std::sqrt(w), q);
  const double e1 = t - 4 * (z + m);
  const double e2 = t - 4 * (z - m);

  double im[4] = {0, 0, 0, 0};
  int n;
  if (e1 >= 0 && e2 >= 0) {
    roots[0] = (s + std::sqrt(e1)) / 2;
    roots[1] = (s - std::sqrt(e1)) / 2;
    roots[2] = (std::sqrt(e2) - s) / 2;
    roots[3] = (-s - std::sqrt(e2)) / 2;
    n = 4;
  }
  else if (e1 >= 0) {
    roots[0] = (s + std::sqrt(e1)) / 2;
    roots[1] = (s - std::sqrt(e1)) / 2;
    roots[2] = roots[3] = -s / 2;
    im[2] = std::sqrt(-e2 / 4);
    im[3] = -im[2];
    n = 2;
  }
  else if (e2 >= 0) {
    roots[0] = (std::sqrt(e2) - s) / 2;
    roots[1] = (-s - std::sqrt(e2)) / 2;
    roots[2] = roots[3] = s / 2;
    im[2] = std::sqrt(-e1 / 4);
    im[3] = -im[2];
    n = 2;
  }
  else {
    roots[0] = roots[1] = -s / 2;
    im[0] = std::sqrt(-e2 / 4);
    im[1] = -im[0];
    roots[2] = roots[3] = s / 2;
    im[2] = std::sqrt(-e1 / 4);
    im[3] = -im[2];
    n = 0;
  }

  const double shift = a3 / (4 * a4);
  for (int i = 0; i < 4; i++) {
    roots[i] -= shift;
    if (imag)
      imag[i] = im[i];
  }
  return n;
}
