/*
 * Subdivides each triangle of a base polyhedron with a triangular lattice, either on the unit
 * sphere or flat in the face. The constructor triangulates the base, then prepares the edge and
 * face look-ups, the interior numbering and, last, the face records, which need the edge look-up.
 * build_solid takes the faces one at a time: place_points sets coordinates and make_triangles
 * lists new faces, both through point_index, so a point shared by two faces has one index and
 * nothing needs merging.
 */
#include "models/geodesic.h"

#include <algorithm>
#include <cmath>

#include "base/math_utils.h"
#include "geometry/orient.h"
#include "geometry/triangulate.h"

namespace {

// Lattice points beyond a face side are found in the neighbouring face; a
// point is never more than one face away, so a deeper walk means an open
// or inconsistent base and the point is treated as missing.
constexpr int max_neighbour_depth = 4;

// A position code has one bit for each side the point lies on: 1 for F2-F0, 2 for F0-F1, 4 for
// F1-F2. Two bits make a corner: 3 is F0, 6 is F1 and 5 is F2.
bool is_corner(int code) { return code == 3 || code == 5 || code == 6; }
bool is_side(int code) { return code == 1 || code == 2 || code == 4; }

// Rounding can push a cosine just past 1, where acos would return NaN.
double clamp_unit(double x) { return std::max(-1.0, std::min(1.0, x)); }

// Turns face so that the smallest of its first three indices comes first,
// keeping the cyclic order.
void rotate_to_min_first(std::vector<int> &face)
{
  if (face.size() < 3)
    return;
  const auto first_three_end = face.begin() + 3;
  // With the lowest index as F0, sides F0-F1 and F0-F2 start at their lower end, so only F1-F2 can
  // need its points counted backwards.
  const auto min_it = std::min_element(face.begin(), first_three_end);
  std::rotate(face.begin(), min_it, face.end());
}

} // namespace

geodesic_builder::geodesic_builder(const geom_if &base, int m_in, int n_in,
                                   char kind, coord3 centre)
    : geom(base), kind(kind), centre(centre)
{
  // Splitting off the common factor g leaves m and n coprime. For (4, 2) this gives g = 2, class
  // (2, 1), T() = 7 and freq = 14, and each triangle becomes g * g * 7 = 28.
  const int g = gcd(m_in, n_in);
  m = m_in / g;
  n = n_in / g;
  freq = g * (m * (m + n) + n * n);

  fan_triangulate(geom, false, colour_value(0), nullptr);
  geom.add_face_edges();
  for (auto &face : geom.face_store())
    rotate_to_min_first(face);

  const auto &edges = geom.view_edges();
  for (int i = 0; i < (int)edges.size(); i++)
    edge_index[edges[i]] = i;
  make_edge_face_map(geom, edge_faces, true);
  factor = freq / (m * (m + n) + n * n);
  number_inner_points();
  for (int f = 0; f < (int)geom.view_faces().size(); f++)
    records.push_back(make_record(f));
}

int geodesic_builder::interior_count() const
{
  // For (2, 1) with g = 1 this is (1 * (7 - 3) + 2) / 2 = 3. It must equal the count
  // number_inner_points reaches, or the index blocks of successive faces would overlap or leave
  // gaps.
  const long long g = factor;
  return (int)((g * (g * T() - 3) + 2) / 2);
}

int geodesic_builder::pos_code(int i, int j) const
{
  // A and B are the point's weights towards F1 and F2, out of freq, and the rest is its weight
  // towards F0; a negative weight puts it beyond the opposite side. The three cannot all be zero,
  // which leaves 7 free to mean outside.
  const long long A = (long long)j * (m + n) - (long long)i * n;
  const long long B = (long long)i * (m + n) - (long long)j * m;
  if (A < 0 || B < 0 || A + B > freq)
    return 7;
  return (A == 0 ? 1 : 0) + (B == 0 ? 2 : 0) + (A + B == freq ? 4 : 0);
}

void geodesic_builder::number_inner_points()
{
  // K() exceeds every index found in the face, so the table covers it: for (2, 1) with g = 1 the
  // corners are (0, 0), (2, 3) and (3, 1), and K() is 4.
  const int k = K();
  inner_index.assign((size_t)k * k, -1);
  int num = 0;
  for (int i = 0; i <= k - 2; i++)
    for (int j = 0; j <= k - 2; j++)
      if (pos_code(i, j) == 0)
        inner_index[(size_t)i * k + j] = num++;
}

geodesic_builder::face_rec geodesic_builder::make_record(int f) const
{
  const auto &face = geom.face_at(f);
  face_rec rec;
  for (int v = 0; v < 3; v++) {
    rec[v] = face[v];
    const auto it =
        edge_index.find(make_sorted_edge(face[v], face[(v + 1) % 3]));
    rec[3 + v] = (it == edge_index.end()) ? -1 : it->second;
  }
  rec[6] = f;
  return rec;
}

int geodesic_builder::point_index(int i, int j, const face_rec &rec,
                                  int number) const
{
  return point_index_depth(i, j, rec, number, 0);
}

int geodesic_builder::point_index_depth(int i, int j, const face_rec &rec,
                                        int number, int depth) const
{
  const int g = factor;
  const int nV = geom.view_vertices().size();
  const int nE = geom.view_edges().size();
  const long long A = (long long)j * (m + n) - (long long)i * n;
  const long long B = (long long)i * (m + n) - (long long)j * m;
  const int code = pos_code(i, j);

  if (code == 3)
    return rec[0];
  if (code == 6)
    return rec[1];
  if (code == 5)
    return rec[2];

  // Counts side points from the lower-indexed end whichever way the face runs: with g = 3, k = 1
  // from the higher end becomes kk = 2, the number the neighbour finds from the lower end.
  auto edge_point = [&](int e, long long k, int from, int to) {
    if (e < 0)
      return -1;
    const long long kk = (from < to) ? k : g - k;
    return (int)(nV + (long long)e * (g - 1) + kk - 1);
  };
  if (code == 2)
    return edge_point(rec[3], g * A / freq, rec[0], rec[1]);
  if (code == 4)
    return edge_point(rec[4], g * B / freq, rec[1], rec[2]);
  if (code == 1)
    return edge_point(rec[5], g * B / freq, rec[0], rec[2]);

  if (code == 0) {
    if (number < 0) {
      const int k = K();
      if (i < 0 || j < 0 || i >= k || j >= k)
        return -1;
      number = inner_index[(size_t)i * k + j];
      if (number < 0)
        return -1;
    }
    return (int)(nV + (long long)(g - 1) * nE +
                 (long long)rec[6] * interior_count() + number);
  }

  // Outside this face: find the point in the face across the crossed side.
  if (depth >= max_neighbour_depth)
    return -1;
  const long long W0 = freq - A - B;
  int first, second;
  long long d, u;
  if (B < 0) {
    first = rec[0], second = rec[1], d = A, u = B;
  }
  else if (A + B > freq) {
    first = rec[1], second = rec[2], d = B, u = W0;
  }
  else {
    first = rec[2], second = rec[0], d = W0, u = A;
  }
  const auto ef = edge_faces.find(make_sorted_edge(first, second));
  if (ef == edge_faces.end())
    return -1;
  // Slot 0 is taken to hold the face running the side from lower to higher index and slot 1 the
  // opposite one, so the base faces must be consistently oriented.
  const int nb = ef->second[first < second ? 1 : 0];
  if (nb < 0 || nb == rec[6])
    return -1;

  const face_rec &nrec = face_record(nb);
  // Unfolds the neighbour into this face's plane; the new weights again sum to freq. For (1, 1)
  // with g = 1, point (1, 0) has A = -1 and B = 2, so d = 2, u = -1 and all three weights are 1.
  long long w[3];
  for (int v = 0; v < 3; v++) {
    if (nrec[v] == second)
      w[v] = d + u;
    else if (nrec[v] == first)
      w[v] = freq - d;
    else
      w[v] = -u;
  }
  // Inverts the formulas for A and B; the divisions are exact for lattice points. Weights 1, 1, 1
  // for (1, 1) give ni = nj = 3 / 3 = 1, the neighbour's middle point.
  const long long t = T();
  const long long ni = (w[1] * m + w[2] * (m + n)) / t;
  const long long nj = (w[1] * (m + n) + w[2] * n) / t;
  return point_index_depth((int)ni, (int)nj, nrec, -1, depth + 1);
}

namespace {

// The base side (1, 2 or 4) on which the segment between lattice points of
// position codes x and y lies, or 0; the matching edge of rec is written
// into the side record.
int side_on_base_edge(int x, int vx, int y, int vy,
                      const geodesic_builder::face_rec &rec,
                      geodesic_builder::side_rec &out)
{
  // Relies on the two points being lattice neighbours. Corners are neighbours only when g = 1, and
  // their side is then the bit their codes share: 3 and 6 share 2.
  int side = 0;
  if (is_side(x) && (is_corner(y) || y == x))
    side = x;
  else if (is_side(y) && is_corner(x))
    side = y;
  else {
    auto pair_is = [x, y](int a, int b) {
      return (x == a && y == b) || (x == b && y == a);
    };
    if (pair_is(3, 6))
      side = 2;
    else if (pair_is(5, 6))
      side = 4;
    else if (pair_is(3, 5))
      side = 1;
  }
  if (!side)
    return 0;
  const int e = (side == 1) ? rec[5] : (side == 2) ? rec[3] : rec[4];
  out = {std::min(vx, vy), std::max(vx, vy), e};
  return side;
}

void record_base_edge_sides(const int codes[3], const int verts[3],
                            const geodesic_builder::face_rec &rec,
                            std::vector<geodesic_builder::side_rec> &recs)
{
  for (int s = 0; s < 3; s++) {
    const int t = (s + 1) % 3;
    geodesic_builder::side_rec sr;
    if (side_on_base_edge(codes[s], verts[s], codes[t], verts[t], rec, sr))
      recs.push_back(sr);
  }
}

} // namespace

void geodesic_builder::make_triangles(
    const face_rec &rec, std::vector<std::vector<int>> &new_faces,
    std::vector<side_rec> &side_recs) const
{
  const int k = K();
  for (int i = 0; i <= k - 2; i++)
    for (int j = 0; j <= k - 2; j++) {
      // Both triangles of the cell hold (i, j) and (i+1, j+1): with both
      // outside neither is made, and the look-ups can be spared.
      if (pos_code(i, j) == 7 && pos_code(i + 1, j + 1) == 7)
        continue;
      const int p00 = point_index(i, j, rec);
      const int p11 = point_index(i + 1, j + 1, rec);
      if (p00 < 0 || p11 < 0)
        continue;
      // Triangle one (i,j) (i+1,j+1) (i+1,j); triangle two (i+1,j+1)
      // (i,j) (i,j+1).
      for (int tri = 0; tri < 2; tri++) {
        const int pts[3][2] = {
            {tri ? i + 1 : i, tri ? j + 1 : j},
            {tri ? i : i + 1, tri ? j : j + 1},
            {tri ? i : i + 1, tri ? j + 1 : j}};
        int codes[3], outside = 0, interior = 0;
        for (int p = 0; p < 3; p++) {
          codes[p] = pos_code(pts[p][0], pts[p][1]);
          outside += (codes[p] == 7);
          interior += (codes[p] == 0);
        }
        // A triangle with one corner outside is also met from the neighbour. With two interior
        // points it is made here, as the neighbour sees two outside and drops it. With one point
        // on the side both faces see the same picture, but the half turn between their lattices
        // swaps triangles one and two, so choosing by kind makes it once.
        bool make = (outside == 0);
        if (outside == 1)
          make = (interior == 2) || (tri == 0 ? m > n : m <= n);
        if (!make)
          continue;
        const int third = point_index(pts[2][0], pts[2][1], rec);
        if (third < 0)
          continue;
        const int verts[3] = {tri ? p11 : p00, tri ? p00 : p11, third};
        new_faces.push_back({verts[0], verts[1], verts[2]});
        // New sides run along base edges only when m or n is 0.
        if ((long long)m * n == 0)
          record_base_edge_sides(codes, verts, rec, side_recs);
      }
    }
}

void geodesic_builder::place_points(const face_rec &rec,
                                    std::vector<coord3> &verts) const
{
  const coord3 P[3] = {verts[rec[0]], verts[rec[1]], verts[rec[2]]};
  std::vector<coord3> S[3];
  for (int s = 0; s < 3; s++) {
    const coord3 &a = P[s];
    const coord3 &b = P[(s + 1) % 3];
    S[s].resize(freq + 1);
    if (kind == 'p') {
      for (int t = 0; t <= freq; t++)
        S[s][t] = (b - a) * ((double)t / freq);
      continue;
    }
    const coord3 mid = (a + b) * 0.5;
    const double r = mid.len();
    const double ang_a = std::acos(clamp_unit(dot(mid, a) / r));
    const double ang_b = std::acos(clamp_unit(dot(mid, b) / r));
    const coord3 dir = (b - a).unit();
    for (int t = 0; t <= freq; t++) {
      // Equal steps of angle, found on the chord and projected: a 60 degree side with freq = 4
      // uses -30, -15, 0, 15 and 30 degrees from the direction of mid.
      const double ang = t * (ang_a + ang_b) / freq - ang_a;
      S[s][t] = (mid + dir * (r * std::tan(ang))).unit();
    }
  }
  // The sign follows the winding of the face seen from the origin, so that the crossings below
  // fall on the face and not on the opposite side of the sphere.
  const double sgn =
      (dot(cross(S[0][0] - S[1][0], S[1][0] - S[2][0]), S[1][0]) <= 0) ? 1.0
                                                                       : -1.0;
  const int k = K();
  for (int i = 0; i < k; i++)
    for (int j = 0; j < k; j++) {
      const int code = pos_code(i, j);
      if (code == 7 || is_corner(code))
        continue;
      const int A = j * (m + n) - i * n;
      const int B = i * (m + n) - j * m;
      coord3 X;
      if (kind == 'p')
        X = P[0] + (S[0][A] + S[2][freq - B] - S[2][freq]);
      else {
        // N[s] is the normal of the great circle joining points of equal weight on two sides. The
        // three circles need not meet in one point, so their pairwise crossings are averaged.
        const int w[3] = {A, B, freq - A - B};
        coord3 N[3];
        for (int s = 0; s < 3; s++)
          N[s] = cross(S[s][w[s]], S[(s + 1) % 3][freq - w[s]]);
        X = coord3(0, 0, 0);
        for (int s = 0; s < 3; s++)
          X += cross(N[s] * sgn, N[(s + 2) % 3]).unit();
        X.to_unit();
      }
      const int idx = point_index(i, j, rec);
      if (idx >= 0)
        verts[idx] = X;
    }
}

namespace {

// Removes the edges without a colour (all edges of an uncoloured geometry).
void drop_uncoloured_edges(geom_if *geom)
{
  col_geom *cg = colours_of(*geom);
  if (!cg) {
    geom->clear_edge_list();
    return;
  }
  std::vector<int> uncoloured;
  const int count = geom->view_edges().size();
  const auto &cols = cg->edge_colours();
  for (int i = 0; i < count; i++)
    if (cols.find(i) == cols.end())
      uncoloured.push_back(i);
  geom->remove_edges(uncoloured);
}

} // namespace

void geodesic_builder::build_solid(geom_if *out)
{
  col_geom *out_cols = colours_of(*out);
  out->vertex_store() = geom.view_vertices();
  if (out_cols)
    out_cols->vertex_colours() = geom.vertex_colours();
  if (kind == 's')
    project_to_sphere(*out, centre, 1.0);

  const long long nV = geom.view_vertices().size();
  const long long nE = geom.view_edges().size();
  const long long nF = geom.view_faces().size();
  // Grown after the projection, which must see only the base vertices. An icosahedron at (2, 1)
  // gets 12 + 0 * 30 + 20 * 3 = 72.
  out->vertex_store().resize(nV + (factor - 1) * nE + nF * interior_count());

  std::vector<side_rec> side_recs;
  std::vector<std::vector<int>> new_faces;
  for (int f = 0; f < nF; f++) {
    const face_rec rec = face_record(f);
    place_points(rec, out->vertex_store());
    new_faces.clear();
    make_triangles(rec, new_faces, side_recs);
    const colour_value col = geom.get_face_colour(f);
    for (auto &face : new_faces) {
      const int idx = out->append_face(face);
      if (out_cols)
        out_cols->set_face_colour(idx, col);
    }
  }

  // Only sub-edges along coloured base edges survive, so without coloured
  // base edges there is nothing to add and remove again.
  if (!out_cols || geom.edge_colours().empty() || side_recs.empty()) {
    out->clear_edge_list();
    return;
  }
  out->add_face_edges();
  std::map<std::vector<int>, int> out_edge;
  const auto &edges = out->view_edges();
  // Runs backwards so that of equal edges the lowest index stays in the map.
  for (int i = (int)edges.size() - 1; i >= 0; i--)
    out_edge[edges[i]] = i;
  for (const auto &sr : side_recs) {
    const auto it = out_edge.find({sr[0], sr[1]});
    if (it != out_edge.end())
      out_cols->set_edge_colour(it->second, geom.get_edge_colour(sr[2]));
  }
  drop_uncoloured_edges(out);
}

double geodesic_face_count(const geom_if &base, int m, int n)
{
  if (m < 0 || n < 0 || (m == 0 && n == 0))
    return -1;
  // A triangle counts once, a larger face once per side. Here m and n are unreduced: 20 triangles
  // at (4, 2) give 20 * 28 = 560.
  double tris = 0;
  for (const auto &face : base.view_faces())
    tris += (face.size() == 3) ? 1 : (double)face.size();
  const double md = m, nd = n;
  return tris * (md * md + md * nd + nd * nd);
}

namespace {

// Beyond this the lattice arithmetic would leave the int range long
// before memory runs out.
constexpr double max_lattice_faces = 1e8;

bool subdivide(geom_if *out, const geom_if &base, int m, int n, char kind,
               coord3 centre)
{
  const double faces = geodesic_face_count(base, m, n);
  if (faces < 0 || faces > max_lattice_faces)
    return false;
  geodesic_builder builder(base, m, n, kind, centre);
  builder.build_solid(out);
  return true;
}

} // namespace

bool subdivide_geodesic(geom_if *out, const geom_if &base, int m, int n,
                        coord3 centre)
{
  return subdivide(out, base, m, n, 's', centre);
}

bool subdivide_planar(geom_if *out, const geom_if &base, int m, int n)
{
  // The centre is a filler, read only for kind 's'.
  return subdivide(out, base, m, n, 'p', coord3(0, 0, 0));
}
