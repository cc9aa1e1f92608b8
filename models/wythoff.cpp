// The Wythoff construction from the vertex configuration on: the angles
// of the face types, the vertices by turning edges about known vertices,
// and the faces by walking round them.

#include "models/wythoff.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <new>
#include <stdexcept>

#include "models/wythoff_steps.h"

// Carries a vertex configuration through to coordinates and faces, with one wythoff_poly as the
// shared state. The angles fix the edge length and the turns that vertices() makes; its adjacency
// table and first_position then let faces() find each face and its type. The order is fixed, as
// faces() empties first_position, type_at and snub_flags when it succeeds. A failed step records
// its reason in the global wythoff_error, and the caller gets null.
wythoff_error_record wythoff_error;

namespace wythoff_steps {

namespace {

const double pi = M_PI;

int positive_mod(int a, int m)
{
  const int r = a % m;
  // In C++ the remainder takes the sign of a: -1 with m = 4 leaves r = -1, which becomes 3.
  return r < 0 ? r + m : r;
}

bool points_close(const coord3 &a, const coord3 &b)
{
  const double tol = 0.03;
  return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol &&
         std::fabs(a.z - b.z) < tol;
}

coord3 rotate_about_axis(const coord3 &p, const coord3 &axis, double angle)
{
  // The part along the axis stays put and the rest turns, which holds only for an axis of unit
  // length; the vertices used as axes lie on the unit sphere.
  const coord3 along = dot(axis, p) * axis;
  return along + std::cos(angle) * (p - along) +
         std::sin(angle) * cross(axis, p);
}

coord3 face_pole(double r, const coord3 &a, const coord3 &b, const coord3 &c)
{
  const coord3 n = cross(b - a, c - a);
  const double t = dot(n, a);
  // A plane through the centre has no finite pole, so only its direction is returned. Otherwise
  // reversing n also reverses t, and the pole does not depend on the order of the three points.
  if (std::fabs(t) < 1e-6)
    return n.unit();
  return (r / t) * n;
}

} // namespace

// Solves sum m_i angle_i = pi with cos(pi/n_i)/sin(angle_i) the same for
// every type, by Newton steps on angle_0.
bool construction::solve_angles()
{
  const int n = P.num_types;
  const std::vector<double> &poly = P.polygons, &mult = P.multiplicities;
  std::vector<double> &ang = P.angles;
  ang.assign(n, 0.0);
  if (n == 1) {
    ang[0] = pi / mult[0];
    return true;
  }
  // A flat polygon's half angle gives cos(pi/n)/sin(angle) = 1 for every type, so the equal-ratio
  // condition holds from the start and only the sum is off.
  for (int i = 0; i < n; i++)
    ang[i] = pi / 2 - pi / poly[i];
  errno = 0;
  for (int iter = 0;; iter++) {
    double rest = pi;
    for (int i = 0; i < n; i++)
      rest -= mult[i] * ang[i];
    if (std::fabs(rest) < 2.4424906541753444e-15)
      return true;
    if (iter == 1000)
      WYTHOFF_FAIL("angles do not converge");
    double tan_sum = 0;
    for (int i = 0; i < n; i++)
      tan_sum += mult[i] * std::tan(ang[i]);
    // With the ratio fixed, angle_i changes by tan(angle_i)/tan(angle_0) per unit of angle_0,
    // which gives the slope of the sum.
    ang[0] += rest * std::tan(ang[0]) / tan_sum;
    if (ang[0] < 0 || ang[0] > pi)
      WYTHOFF_FAIL("gamma out of bounds");
    // asin never exceeds pi/2, so only type 0 can have an obtuse angle; counts() tests just that
    // one.
    for (int i = 1; i < n; i++)
      ang[i] = std::asin(std::cos(pi / poly[i]) * std::sin(ang[0]) /
                         std::cos(pi / poly[0]));
    bool domain = errno != 0;
    for (int i = 0; i < n; i++)
      domain |= std::isnan(ang[i]);
    if (domain)
      WYTHOFF_FAIL(nullptr);
  }
}

// From two vertices, every other by turning an edge about a known vertex
// across the faces around it.
bool construction::vertices()
{
  const int nv = P.num_verts, val = P.valence;
  const bool snub = !P.snub_flags.empty();
  P.verts.assign(nv, coord3());
  P.first_position.assign(nv, 0);
  P.adjacency.assign(val, std::vector<int>(nv, -1));
  std::vector<std::vector<int>> &adj = P.adjacency;

  // t0 is the cosine of half the edge's arc, and the double-angle formulas place vertex 1. For {4}
  // with angle pi/3, t0 squared is 2/3 and z is 1/3, as in a cube.
  const double t0 = std::cos(pi / P.polygons[0]) / std::sin(P.angles[0]);
  P.verts[0] = coord3(0, 0, 1);
  adj[0][0] = 1;
  P.verts[1] = coord3(2 * t0 * std::sqrt(1 - t0 * t0), 0, 2 * t0 * t0 - 1);
  if (snub) {
    P.first_position[1] = P.snub_flags[val - 1] ? 0 : val - 1;
    adj[0][1] = 0;
  }
  else {
    adj[0][1] = -1; // vertex 1 is gone round the other way
    adj[val - 1][1] = 0;
  }

  int known = 2;
  // The list grows while it is scanned. Each vertex arrives with one edge already set, back to its
  // finder, in slot 0 or slot val - 1, and the turns start from that edge.
  for (int j = 0; j < known; j++) {
    // The -1 in slot 0 marks a reversed vertex and must be read before the steps, since the last
    // one overwrites it. With val = 4 such a vertex fills slots 2, 1, 0.
    const int s = adj[0][j] == -1 ? -1 : 1;
    int u = P.first_position[j];
    for (int step = 1; step < val; step++) {
      const int t = s == 1 ? step : val - 1 - step;
      const coord3 &from = P.verts[adj[t - s][j]];
      const coord3 w = rotate_about_axis(from, P.verts[j],
                                         2 * s * P.angles[P.type_at[u]]);
      int k = 0;
      while (k < known && !points_close(P.verts[k], w))
        k++;
      adj[t][j] = k;
      const int u1 = (u + 1) % val;
      if (k == known) {
        if (known == nv)
          WYTHOFF_FAIL("too many vertices");
        P.verts[known++] = w;
        if (snub) {
          // With flags 1 0 1 0 1 0, crossing position 0 starts the new vertex at position 2, while
          // crossing position 1 starts it at 1.
          P.first_position[k] =
              P.snub_flags[u] ? (P.snub_flags[u1] ? u1 : (u1 + 1) % val) : u;
          adj[0][k] = j;
        }
        else {
          P.first_position[k] = u1;
          if (s == -1)
            adj[0][k] = j;
          else {
            adj[0][k] = -1;
            adj[val - 1][k] = j;
          }
        }
      }
      u = u1;
    }
  }
  // Vertices never reached would leave neighbours unset for the faces.
  if (known < nv)
    WYTHOFF_FAIL("too few vertices");
  return true;
}

// Walks round each face from a vertex position that has none yet.
bool construction::faces()
{
  const int nv = P.num_verts, val = P.valence;
  const std::vector<std::vector<int>> &adj = P.adjacency;
  std::vector<std::vector<int>> &inc = P.incidence;
  // Without a bar in the symbol, type 0 has angle pi/2 and its tangent would bring the scale to
  // about zero, so hemi selects type 1. Merging may have left a single type, hence the fallback.
  const int h = P.hemi < P.num_types ? P.hemi : 0;
  P.pole_scale =
      1 / std::fabs(std::tan(pi / P.polygons[h]) * std::tan(P.angles[h]));
  inc.assign(val, std::vector<int>(nv, -1));
  P.face_poles.assign(P.num_faces, coord3());
  P.face_type.assign(P.num_faces, 0);

  int f = 0;
  for (int k = 0; k < nv; k++)
    for (int g = 0; g < val; g++) {
      if (inc[g][k] != -1)
        continue;
      if (f == P.num_faces)
        WYTHOFF_FAIL("too many faces");
      inc[g][k] = f;
      P.face_poles[f] =
          face_pole(P.pole_scale, P.verts[k], P.verts[adj[g][k]],
                    P.verts[adj[(g + 1) % val][k]]);
      // The finder is the lowest-numbered neighbour, so the slot holding it tells the direction
      // again. Reversed with val = 4, the first face crossed is g = 2, and -2 - 2 wraps to offset
      // 0.
      const int off = adj[0][k] < adj[val - 1][k] ? g : -g - 2;
      P.face_type[f] =
          P.type_at[positive_mod(P.first_position[k] + off, val)];
      const int parity = P.one_sided ? (g + P.first_position[k]) % 2 : 0;
      int prev = k, pos = g;
      for (int steps = 0;; steps++) {
        const int x = adj[pos][prev];
        if (x == k)
          break;
        int l = 0;
        while (l < val && adj[l][x] != prev)
          l++;
        // A walk that finds no way back, or never closes, is no face.
        if (l == val || steps > nv * val)
          WYTHOFF_FAIL("too many faces");
        // On an orientable solid the walk leaves by the slot before the one it came in by. On a
        // one-sided one the sense can flip between vertices, and the parity of slot plus first
        // position decides the side.
        if (!P.one_sided || parity != (l + P.first_position[x]) % 2) {
          pos = positive_mod(l - 1, val);
          inc[pos][x] = f;
        }
        else {
          inc[l][x] = f;
          pos = (l + 1) % val;
        }
        prev = x;
      }
      f++;
    }
  P.first_position = std::vector<int>();
  P.type_at = std::vector<int>();
  P.snub_flags = std::vector<int>();
  return true;
}

} // namespace wythoff_steps

void rational_approx(double v, long *num, long *den)
{
  // Starting from 1/0 makes infinity come out as 1/0 without a pass through the loop. For 2.5 the
  // terms are 2/1, then 5/2, which equals v and stops it.
  long n = 1, d = 0, prev_n = 0, prev_d = 1;
  double x = v;
  while (std::fabs(x) <= 2147483647.0) {
    const double s = std::floor(x);
    const double next_n = s * n + prev_n, next_d = s * d + prev_d;
    // Past this the terms no longer fit, and v is as near as doubles go.
    if (std::fabs(next_n) > 9e15 || std::fabs(next_d) > 9e15)
      break;
    prev_n = n;
    prev_d = d;
    n = long(next_n);
    d = long(next_d);
    if (double(n) / double(d) == v)
      break;
    x = 1 / (x - s);
  }
  *num = n;
  *den = d;
}

std::string fraction_text(double v)
{
  long num, den;
  rational_approx(v, &num, &den);
  if (den == 0)
    return "infinity";
  std::string text = std::to_string(num);
  if (den != 1)
    text += "/" + std::to_string(den);
  return text;
}

void print_fraction(double v)
{
  long num, den;
  rational_approx(v, &num, &den);
  if (den == 0) {
    printf("infinity");
    return;
  }
  printf("%ld", num);
  if (den != 1)
    printf("/%ld", den);
}

std::unique_ptr<wythoff_poly> wythoff_construct(const char *symbol,
                                                const uniform_entry *table,
                                                int count)
{
  try {
    auto poly = std::make_unique<wythoff_poly>();
    if (!wythoff_steps::construction(*poly, table, count).run(symbol))
      return nullptr;
    return poly;
  } catch (const std::bad_alloc &) {
  } catch (const std::length_error &) {
  }
  // Reached only after a caught allocation or length error; a failed step has already returned
  // with its own record intact.
  wythoff_error.message = nullptr;
  wythoff_error.line = __LINE__;
  wythoff_error.file = __FILE__;
  return nullptr;
}
