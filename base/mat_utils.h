#ifndef QUORLEN_BASE_MAT_UTILS_H
#define QUORLEN_BASE_MAT_UTILS_H

#include <cstdio>
#include <vector>

#include "base/vec_utils.h"

// 4x4 matrix of doubles in row-major order (element 4*r + c), used as an
// affine transform: translation in elements 3, 7 and 11. In a product a*b,
// b acts on a point first.
class mat4 {
public:
  double m[16];

  // The identity.
  mat4() { set_identity(); }

  double operator[](int i) const { return m[i]; }
  double &operator[](int i) { return m[i]; }

  mat4 &operator*=(const mat4 &b);

  // In place. When the upper-left 3x3 block has |determinant| <= 1e-12 the
  // result is the zero matrix.
  mat4 &invert();

  // Overwrites every element with the rotation of make_rotation().
  void set_rotation(coord3 axis, double angle);

  // name through "%s", then one line per row, each element through "\t%g".
  void dump(const char *name, FILE *file) const;

private:
  void set_identity()
  {
    for (int i = 0; i < 16; i++)
      m[i] = (i % 5 == 0) ? 1.0 : 0.0;
  }
};

mat4 operator*(mat4 a, const mat4 &b);

// The determinant of the upper-left 3x3 block: negative for a mirroring
// transform.
double det3(const mat4 &m);
coord3 operator*(const mat4 &m, const coord3 &p);

// Tolerant order over rows 0 to 2. Returns 1 when a holds the smaller value
// at the first element that differs by more than eps, -1 when it holds the
// larger, 0 when none differs.
int compare_mat4(const mat4 &a, const mat4 &b, double eps);

// Quaternion (x, y, z, w) of the rotation block.
coord4 mat4_to_quaternion(const mat4 &m);
// Negated rotation angles of a unit quaternion.
coord3 quaternion_to_euler(const coord4 &q);
coord3 mat4_to_euler(const mat4 &m);

// Right-handed turn by angle (radians) about the normalised axis.
mat4 make_rotation(coord3 axis, double angle);
// The X turn acts first, then Y, then Z.
mat4 make_rotation_xyz(double ax, double ay, double az);
mat4 make_translation(coord3 shift);
// Rotation that turns the direction of from onto the direction of to.
mat4 make_rotation_onto(coord3 from, coord3 to);
// Rotation carrying a1 onto the direction of b1 and the plane of a1, a2
// onto the plane of b1, b2 (a1 x a2 onto the direction of b1 x b2).
mat4 make_pair_alignment(coord3 a1, coord3 a2, coord3 b1, coord3 b2);
// Rigid transform carrying up to three points of from onto those of to
// (as many as to holds; from must hold at least as many).
mat4 make_points_alignment(std::vector<coord3> from, std::vector<coord3> to);
mat4 make_points_alignment(coord3 from0, coord3 from1, coord3 from2,
                           coord3 to0, coord3 to1, coord3 to2);

// The fixed rotation that the alignment builders apply to their targets
// first (and undo at the end), so that the parallel case and any free turn
// are decided the same way every time.
mat4 offset_rotation();

#endif
