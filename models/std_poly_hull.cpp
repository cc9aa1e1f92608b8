// The Archimedean solids built as hulls of closed-form vertex sets.
#include <cmath>
#include <vector>

#include "geometry/geom_if.h"
#include "geometry/hull.h"
#include "models/std_poly.h"
#include "models/std_poly_orient.h"

using std::vector;

namespace {

const double phi = 1.618033988749895;
// phi squared, equal to phi + 1; phi3 is the cube, equal to 2 phi + 1.
const double phi2 = 2.618033988749895;
const double phi3 = 4.23606797749979;
const double two_phi = 3.23606797749979;

// The sign combinations (+,+,+), (+,+,-), ... (-,-,-): z sign innermost.
struct signs {
  // Each is 0 for plus and 1 for minus, so i + j + k counts the minus signs.
  int i, j, k;
  double x() const { return 1 - 2 * i; }
  double y() const { return 1 - 2 * j; }
  double z() const { return 1 - 2 * k; }
};

vector<signs> sign_loop()
{
  vector<signs> out;
  for (int i = 0; i < 2; i++)
    for (int j = 0; j < 2; j++)
      for (int k = 0; k < 2; k++)
        out.push_back({i, j, k});
  return out;
}

// Cyclic shifts only: s = 1 gives (y, z, x) and s = 2 gives (z, x, y). These are rotations about
// the (1, 1, 1) axis and keep handedness, whereas swapping two coordinates would mirror the point.
coord3 shift(const coord3 &p, int s)
{
  return s == 0 ? p : (s == 1 ? coord3(p.y, p.z, p.x) : coord3(p.z, p.x, p.y));
}

void append_shifts(geom_if &geom, const coord3 &p)
{
  for (int s = 0; s < 3; s++)
    geom.append_vertex(shift(p, s));
}

// Hull faces over the vertices as appended, then tidied.
void finish(geom_if &geom, bool turn)
{
  // The same quarter turn that the icosahedron and dodecahedron tables get, so the icosahedral
  // solids share their pose.
  if (turn)
    quarter_turn(geom);
  append_hull_faces(geom, "");
  orient_and_sort_faces(geom);
}

} // namespace

void make_rhombicuboctahedron(geom_if &geom)
{
  geom.clear_geometry();
  // 1 + sqrt 2. Eight sign choices times three shifts give the 24 vertices.
  const double r = 2.414213562373095;
  for (const auto &s : sign_loop())
    append_shifts(geom, coord3(s.x(), s.y(), s.z() * r));
  finish(geom, false);
}

void make_truncated_cuboctahedron(geom_if &geom)
{
  geom.clear_geometry();
  const double r1 = 2.414213562373095, r2 = 3.8284271247461903;
  for (const auto &s : sign_loop()) {
    const coord3 b(s.x(), s.y() * r1, s.z() * r2);
    // All six coordinate orders are needed here: the three shifts, each followed by its x-y swap,
    // make 8 * 6 = 48 vertices.
    for (int n = 0; n < 3; n++) {
      const coord3 p = shift(b, n);
      geom.append_vertex(p);
      geom.append_vertex(coord3(p.y, p.x, p.z));
    }
  }
  finish(geom, false);
}

void make_snub_cube(geom_if &geom)
{
  geom.clear_geometry();
  const double c1 = std::pow(34.233687939614086, 0.3333333333333333);
  const double c2 = std::pow(0.23368793961408585, 0.3333333333333333);
  // About 0.5437, the real root of a^3 + a^2 + a = 1.
  const double a = (c1 - c2 - 1) * 0.3333333333333333;
  for (const auto &s : sign_loop()) {
    coord3 v(s.x(), s.y() * a, s.z() / a);
    // An odd number of minus signs mirrors the point and the swap mirrors it back, so all 24
    // vertices belong to one hand of this chiral solid.
    if ((s.i + s.j + s.k) % 2)
      v = coord3(v.y, v.x, v.z);
    append_shifts(geom, v);
  }
  finish(geom, false);
}

void make_rhombicosidodecahedron(geom_if &geom)
{
  geom.clear_geometry();
  for (const auto &s : sign_loop()) {
    const coord3 pts[3] = {
        coord3(s.x(), s.y(), s.z() * phi3),
        coord3(s.x() * phi2, s.y() * phi, s.z() * two_phi),
        coord3(s.x() * phi2, s.y() * 3.618033988749895, 0.0)};
    // The third point has z = 0, so both z signs would give the same vertex; taking it for one
    // sign only avoids duplicates. That makes 24 + 24 + 12 = 60 vertices.
    for (int n = 0; n < 3; n++)
      for (int p = 0; p < 3; p++)
        if (p < 2 || s.k == 1)
          geom.append_vertex(shift(pts[p], n));
  }
  finish(geom, true);
}

void make_truncated_icosidodecahedron(geom_if &geom)
{
  geom.clear_geometry();
  for (const auto &s : sign_loop()) {
    const coord3 pts[5] = {
        coord3(s.x() / phi, s.y() / phi, s.z() * 4.618033988749895),
        coord3(s.x() * 2 / phi, s.y() * phi, s.z() * phi3),
        coord3(s.x() / phi, s.y() * phi2, s.z() * 3.8541019662496847),
        coord3(s.x() * 2.23606797749979, s.y() * 2, s.z() * 3.618033988749895),
        coord3(s.x() * phi, s.y() * 3, s.z() * two_phi)};
    // Five points, eight sign choices and three shifts give 120 vertices.
    for (const auto &p : pts)
      append_shifts(geom, p);
  }
  finish(geom, true);
}

void make_snub_dodecahedron(geom_if &geom)
{
  geom.clear_geometry();
  // About 1.7156, the real root of xi^3 - 2 xi = phi.
  const double xi = std::pow(1.4075253075095082, 0.3333333333333333) +
                    std::pow(0.21050868124038669, 0.3333333333333333);
  const double al = xi - 1 / xi;
  const double be = xi * phi + phi2 + phi / xi;
  const double ip = 0.6180339887498948;
  for (const auto &s : sign_loop()) {
    // Only the four choices with an even number of minus signs are used, giving 4 * 5 * 3 = 60
    // vertices. The odd ones would add the mirror image.
    if ((s.i + s.j + s.k) % 2)
      continue;
    const double x = s.x(), y = s.y(), z = s.z();
    const coord3 pts[5] = {
        coord3(x * 2 * al, y * 2, z * 2 * be),
        coord3(x * (al + be / phi + phi), y * (be - al * phi + ip),
               z * (al / phi + be * phi - 1)),
        coord3(x * (-al / phi + be * phi + 1), y * (be / phi - al - phi),
               z * (al * phi + be - ip)),
        coord3(x * (-al / phi + be * phi - 1), y * (al - be / phi - phi),
               z * (al * phi + be + ip)),
        coord3(x * (al + be / phi - phi), y * (al * phi - be + ip),
               z * (al / phi + be * phi + 1))};
    for (const auto &p : pts)
      append_shifts(geom, p);
  }
  finish(geom, true);
}
