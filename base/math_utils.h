#ifndef QUORLEN_BASE_MATH_UTILS_H
#define QUORLEN_BASE_MATH_UTILS_H

// Euclid with the C remainder: gcd(0, b) = b, gcd(a, 0) = a; a negative
// operand can give a negative result.
int gcd(int a, int b);

// 1 * 2 * ... * n; 1 for n < 1. Not checked for overflow.
int factorial(int n);

// Continued-fraction denominator of x to depth levels (0 when the depth runs
// out before the remainder falls below *tol).
double fraction_denominator(double x, const double *tol, int depth);

// num / den approximating x; 0 / 0 when no fraction is found.
void approximate_fraction(double x, int *num, int *den, double tol,
                          int max_depth);

// Real cube root with the sign of x.
double cube_root(double x);

// coeffs[k] multiplies x^k. Returns the number of distinct real roots
// written to roots (0 to 3).
int solve_cubic(const double coeffs[4], double roots[3]);

// coeffs[k] multiplies x^k. Returns -1 when coeffs[4] is 0, otherwise the
// number of real roots (4, 2 or 0). The real parts of all four roots go to
// roots, real roots first; imag (may be null) gets the imaginary parts, a
// complex pair in neighbouring places with the positive part first.
int solve_quartic(const double coeffs[5], double roots[4], double imag[4]);

#endif
