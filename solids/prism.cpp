// Prisms, antiprisms and snub antiprisms.

#include <cmath>
#include <cstdio>
#include <vector>

#include "base/math_utils.h"
#include "base/msg_buf.h"
#include "geometry/geom_if.h"
#include "solids/bond.h"
#include "solids/polygon.h"

using std::vector;

namespace {

// Where the apexes of kites over the antiprism band must sit for the kites
// to be planar; infinite when the twist lines the rings up.
double kite_apex_ratio(int n, int d, double twist)
{
  // The ratio multiplies half the band height. For n = 3, d = 1 and no twist, c is 0.5 and the
  // ratio 1.5 / 0.5 = 3: rings at h / 2 and apexes at 3h / 2, the proportions of a cube standing
  // on a corner.
  const double c = cos(M_PI * d / n);
  return (cos(twist) + c) / (cos(twist) - c);
}

// Raises a pyramid over the quadrilateral a, b, c, d.
void add_quad_pyramid(geom_if &geom, int a, int b, int c, int d,
                      double height)
{
  const coord3 pa = geom.vertex_at(a), pb = geom.vertex_at(b),
               pc = geom.vertex_at(c), pd = geom.vertex_at(d);
  const coord3 mid = (pa + (pb + (pc + pd))) / 4.0;
  // The cross product of the diagonals points to the side from which a, b, c, d run clockwise, so
  // a positive height raises the apex on that side.
  const coord3 norm = cross(pa - pc, pd - pb).unit();
  const int y = geom.append_vertex(mid + norm * height);
  geom.append_face({a, b, y});
  geom.append_face({b, c, y});
  geom.append_face({c, d, y});
  geom.append_face({d, a, y});
}

} // namespace

bool prism::set_edge(double value, char *)
{
  height = value;
  return true;
}

bool prism::set_twist_angle(double value, char *)
{
  twist_angle = value;
  return true;
}

bool prism::build_part(geom_if &geom, char *errmsg)
{
  const int n = num_sides;
  if (!std::isnan(twist_angle) || subtype == 1 || subtype == 2) {
    // The rings a whole vertex step apart pair the band triangles into the
    // side squares, each split along a diagonal.
    const double twist = or_default(twist_angle, 0) - M_PI * step / n;
    // With no twist set, twist is -pi D / N, its cosine equals c and the ratio divides by zero. n
    // = 2 passes because the band does not use the ratio there.
    if (subtype == 2 && n != 2 &&
        !std::isfinite(kite_apex_ratio(n, step, twist))) {
      set_msg(errmsg, "prism subtype 2 needs a twist angle");
      return false;
    }
    antiprism band(n, step);
    // copy_sizes overwrites the subtype and the twist, so both are set after it.
    band.copy_sizes(*this);
    band.set_subtype(subtype == 2 ? 1 : 0);
    band.set_twist_angle(twist);
    return band.build_part(geom, errmsg);
  }

  const double h = or_default(height, radius);
  geom_v poly;
  add_polygon(poly, 0);
  for (int sign : {1, -1})
    for (coord3 v : poly.view_vertices())
      geom.append_vertex(v + coord3(0, 0, sign * h / 2));
  // Vertices 0 to n - 1 are the upper ring, clockwise from above; the top face lists them
  // backwards to face outward, the bottom face lists its own forwards.
  vector<int> top, bottom;
  for (int k = 0; k < n; k++) {
    top.push_back(n - 1 - k);
    bottom.push_back(n + k);
  }
  geom.append_face(top);
  geom.append_face(bottom);
  for (int k = 0; k < n; k++) {
    const int k1 = (k + 1) % n;
    geom.append_face({k, k1, n + k1, n + k});
  }
  return true;
}

bool antiprism::set_height(double value, char *errmsg)
{
  // s is the level distance between neighbouring vertices of the two untwisted rings, which makes
  // sqrt(s * s + h * h) the slanting edge. Subtype 4 places its apexes that far from the ring
  // vertices, so the edge must not be shorter than the radius. Set the subtype and radius first,
  // as the test reads both.
  const double s = 2 * radius * sin(M_PI * step / (2 * num_sides));
  if (subtype == 4 && sqrt(s * s + value * value) < fabs(radius) + 1e-12) {
    set_msg(errmsg,
            "antprism slant height to short to close polyhedron at apex");
    return false;
  }
  height = value;
  return true;
}

bool antiprism::set_edge(double value, char *errmsg)
{
  const double s = 2 * radius * sin(M_PI * step / (2 * num_sides));
  // For a triangle with unit edges the radius and s are both 0.577, so edge 1 needs a height of
  // sqrt(1 - 1/3) = 0.816.
  if (fabs(value) > fabs(s))
    return set_height(sqrt(value * value - s * s), errmsg);
  if (fabs(value) >= fabs(s) - 1e-12)
    return set_height(0, errmsg);
  set_msg(errmsg, "too short to reach between vertices");
  return false;
}

bool antiprism::set_twist_angle(double value, char *)
{
  twist_angle = value;
  return true;
}

bool antiprism::build_part(geom_if &geom, char *)
{
  if (subtype == 3) {
    build_zigzag_dipyramid(geom);
    return true;
  }
  if (subtype == 4) {
    build_rhombus_pyramids(geom);
    return true;
  }

  const int n = num_sides;
  const double h = or_default(height, radius);
  const double t = or_default(twist_angle, 0);
  const int apexes = (subtype == 0) ? 0 : (subtype == 1) ? 2 : 1;
  // The rings turn by phi in opposite directions and end 2 * phi apart. For n = 4 and no twist
  // that is 45 degrees, half a vertex step. An untwisted split prism passes t = -45 degrees, so
  // phi is 45 and the rings are 90 degrees, one whole step, apart.
  const double phi = M_PI * step / (2 * n) - t / 2;

  vector<coord3> verts;
  for (int sign : {1, -1}) {
    geom_v ring;
    add_polygon(ring, 0);
    turn_about_z(ring, sign * phi);
    for (coord3 v : ring.view_vertices())
      verts.push_back(v + coord3(0, 0, sign * h / 2));
  }
  if (apexes > 0) {
    double u = h / 2;
    // For n = 2 the cosine c is 0 and the ratio is 1 at nearly every twist, so u stays h / 2; at a
    // twist of 90 degrees it would be close to 0 / 0.
    if (n != 2)
      u *= kite_apex_ratio(n, step, t);
    const double lim = 3.4028234663852886e38;
    // Rings that line up give an infinite ratio; the limit keeps the apex coordinate finite.
    u = fmax(-lim, fmin(lim, u));
    verts.push_back(coord3(0, 0, -u));
    if (apexes == 2)
      verts.push_back(coord3(0, 0, u));
  }

  // An apex put in second place turns a side triangle into a kite. With n = 3 and two apexes, k =
  // 0 gives {0, 7, 1, 3} at the upper apex and {4, 6, 3, 1} at the lower one.
  vector<vector<int>> band(2 * n);
  for (int k = 0; k < n; k++) {
    const int k1 = (k + 1) % n;
    band[k] = {k};
    if (apexes == 2)
      band[k].push_back(2 * n + 1);
    band[k].insert(band[k].end(), {k1, n + k});
    band[n + k] = {n + k1};
    if (apexes >= 1)
      band[n + k].push_back(2 * n);
    band[n + k].insert(band[n + k].end(), {n + k, k1});
  }

  // The polygon faces come first: the pyramids and cupolae bond onto face 0.
  if (apexes < 2) {
    vector<int> top;
    for (int k = n - 1; k >= 0; k--)
      top.push_back(k);
    geom.append_face(top);
  }
  if (apexes == 0) {
    vector<int> bottom;
    for (int k = 0; k < n; k++)
      bottom.push_back(n + k);
    geom.append_face(bottom);
  }
  // The face indices count from 0, so geom must hold no vertices on entry.
  geom.append_vertices(verts);
  geom.append_faces(band);
  return true;
}

void antiprism::build_zigzag_dipyramid(geom_if &geom)
{
  const int n = num_sides;
  // The copy supplies the 2n ring vertices alone. If it kept subtype 3, build_part would call this
  // method again without end.
  antiprism band = *this;
  band.subtype = 0;
  band.twist_angle = 0;
  band.build_part(geom, nullptr);
  geom.clear_face_list();

  const double h2 = or_default(height2, 2 * or_default(height, radius));
  geom.append_vertex(coord3(0, 0, h2));
  geom.append_vertex(coord3(0, 0, -h2));
  // Each of the 2n zig-zag edges carries a triangle to either apex, 4n in all.
  for (int k = 0; k < n; k++) {
    const int k1 = (k + 1) % n;
    geom.append_face({k, n + k, 2 * n});
    geom.append_face({n + k, k, 2 * n + 1});
    geom.append_face({n + k, k1, 2 * n});
    geom.append_face({k1, n + k, 2 * n + 1});
  }
}

void antiprism::build_rhombus_pyramids(geom_if &geom)
{
  const int n = num_sides;
  const double r = radius;
  const double h = or_default(height, r);
  const double x = or_default(height2, 0);
  const double s = 2 * r * sin(M_PI * step / (2 * n));
  const double e = sqrt(s * s + h * h);
  // The apex is as far from every ring vertex as the side edges are long.
  double z = h / 2;
  if (e > r)
    z += sqrt(e * e - r * r);

  antiprism band = *this;
  band.subtype = 0;
  band.twist_angle = 0;
  band.build_part(geom, nullptr);
  geom.clear_face_list();

  geom.append_vertex(coord3(0, 0, z));
  geom.append_vertex(coord3(0, 0, -z));
  for (int k = 0; k < n; k++) {
    const int k1 = (k + 1) % n;
    // Both corner lists run the same way round, so a given height raises the upper and lower
    // pyramids alike, outward or inward. The apexes had to be appended before these calls, which
    // add vertices of their own, to get indices 2n and 2n + 1.
    add_quad_pyramid(geom, k, n + k, k1, 2 * n, x);
    add_quad_pyramid(geom, n + k1, k1, n + k, 2 * n + 1, x);
  }
}

bool snub_antiprism::set_height(double, char *errmsg)
{
  set_msg(errmsg, "cannot set height for this polyhedron");
  return false;
}

bool snub_antiprism::set_edge(double value, char *errmsg)
{
  // The solutions fix every edge at 1, so no other length is accepted.
  if (value == 1.0)
    return true;
  set_msg(errmsg, "cannot set height for this polyhedron");
  return false;
}

namespace {

struct snub_triple {
  double u;  // ring radius
  double c1; // drop from a polygon vertex to the ring vertex below it
  double d;  // drop from a polygon vertex to the next ring vertex
};

// The ring radii and drops that make all three kinds of edge 1 long.
vector<snub_triple> snub_solutions(int n, int d)
{
  const double alpha = M_PI * d / n;
  const double s = sin(alpha), c = cos(alpha);
  const double coeffs[5] = {2 - 3 * c * c, 2 * (c + 1), 4 * c - 7, -4, 4};
  double roots[4];
  const int num_real = solve_quartic(coeffs, roots, nullptr);

  vector<snub_triple> out;
  for (int i = 0; i < num_real; i++) {
    const double u = roots[i] / s;
    // A ring vertex lies straight out from a polygon vertex, u - 0.5 / s further from the axis; a
    // unit edge leaves k as the square of the drop. Slightly negative values count as rounding and
    // give 0.
    const double k = 1 - (u - 0.5 / s) * (u - 0.5 / s);
    if (k < -1e-6)
      continue;
    const double c0 = (k > 1e-6) ? sqrt(k) : 0;
    // The next ring vertex faces the middle of a polygon side, c / (2 * s) from the axis, and the
    // unit triangle on that side is sqrt(0.75) high.
    const double e = 0.75 - (u - c / (2 * s)) * (u - c / (2 * s));
    if (e < -1e-6)
      continue;
    const double dd = (e > 1e-6) ? sqrt(e) : 0;
    for (double c1 : {-c0, c0}) {
      // The squared ring edge less 1, which settles the sign of c1. For n = 3, u = 0.934 gives dd
      // = 0.577 and passes with c1 = 0.934, an icosahedron. When c1 or dd is 0 the other sign
      // would give the same solid, hence the break.
      const double diff = 2 * u * u * (1 - c) + (c1 - dd) * (c1 - dd) - 1;
      if (fabs(diff) <= 1e-12 / s) {
        out.push_back({u, c1, dd});
        if (fabs(c1) < 1e-12 || fabs(dd) < 1e-12)
          break;
      }
    }
  }
  return out;
}

} // namespace

bool snub_antiprism::build_part(geom_if &geom, char *errmsg)
{
  const int n = num_sides;
  const vector<snub_triple> sols = snub_solutions(n, step);
  if (sols.size() > 2)
    fprintf(stderr,
            "\n\n*** unexpected: snub-antiprism has more than 2 solutions!!! "
            "(%d solutions)\n\n",
            (int)sols.size());
  if (subtype >= (int)sols.size()) {
    set_msg(errmsg, "snub antiprism has no solution of subtype %d", subtype);
    return false;
  }

  const double alpha = M_PI * step / n;
  const snub_triple &sol = sols[subtype];
  // These heights centre the ring on z = 0: z_p - c1 is z_r and z_p - d is -z_r, so its vertices
  // alternate between the two.
  const double z_p = (sol.c1 + sol.d) / 2;
  const double z_r = z_p - sol.c1;
  // add_polygon reads radius, so it is set first, replacing whatever the caller chose.
  radius = 0.5 / sin(alpha);
  add_polygon(geom, z_p);
  vector<int> ring;
  for (int j = 0; j < n; j++) {
    const int j1 = (j + 1) % n;
    for (int k = 2 * j; k < 2 * j + 2; k++)
      geom.append_vertex(coord3(sol.u * cos(k * alpha),
                                -sol.u * sin(k * alpha),
                                (k % 2) ? -z_r : z_r));
    geom.append_face({j, n + 2 * j, n + 2 * j + 1});
    geom.append_face({j, j1, n + 2 * j + 1});
    geom.append_face({n + 2 * j + 1, n + (2 * j + 2) % (2 * n), j1});
    ring.push_back(n + 2 * j);
    ring.push_back(n + 2 * j + 1);
  }
  // The zig-zag ring is appended last as the face to bond on; the copy taken below therefore has
  // it at the same index.
  geom.append_face(ring);

  // The second half is the first turned upside down onto the ring.
  geom_v half;
  half.append_geom(geom);
  const int last = geom.view_faces().size() - 1;
  bond_faces(geom, half, last, last, 1, true);
  // Half of alpha is the turn an untwisted antiprism gives its upper ring, so the top polygon ends
  // up in the same position.
  turn_about_z(geom, alpha / 2);
  return true;
}
