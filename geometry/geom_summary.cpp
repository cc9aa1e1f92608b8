/*
 * Measures a geometry and answers questions about its structure, such as orientation, closedness,
 * areas, angles and edge lengths. The yes-or-no queries compute on first use, with -1 or an empty
 * container meaning not yet known, while the area, perimeter and angle passes recompute whenever
 * they are called. Orientation feeds the map from sides to faces, and that map feeds the closed
 * and polyhedron flags and the dihedral angles. After the geometry changes, reset has to run
 * before the flags or the side list are asked for again.
 */
#include "geometry/geom_summary.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "geometry/orient.h"

int compare_with_eps(double a, double b, double eps)
{
  // A difference of exactly eps still counts as equal. This equality does not chain: with eps 1, 0
  // equals 1 and 1 equals 2, yet 0 and 2 differ.
  if (std::fabs(a - b) <= eps)
    return 0;
  return (a < b) ? -1 : 1;
}

int compare_lists_with_eps(const std::vector<double> &a,
                           const std::vector<double> &b, double eps)
{
  // Lists of different lengths give 0 as well, so 0 means equal only for lists of one length, as
  // in find_plane_angles.
  if (a.size() != b.size())
    return 0;
  for (size_t i = 0; i < a.size(); i++) {
    const int cmp = compare_with_eps(a[i], b[i], eps);
    if (cmp)
      return cmp;
  }
  return 0;
}

bool is_oriented_geom(const geom_if &geom)
{
  // Holds each side in its direction of travel. Neighbours with matching orientation pass a shared
  // side in opposite directions, as 1-2 and 2-1, so a pair met twice shows a mismatch. No faces
  // gives true.
  std::set<std::pair<int, int>> seen;
  for (const auto &face : geom.view_faces()) {
    const size_t n = face.size();
    for (size_t j = 0; j < n; j++) {
      if (!seen.insert({face[j], face[(j + 1) % n]}).second)
        return false;
    }
  }
  return true;
}

// Unit normal of a face; a degenerate one gives (0, 0, 1).
static coord3 unit_face_normal(const std::vector<coord3> &verts,
                               const std::vector<int> &face)
{
  return face_normal(verts, face, false).unit();
}

static double clamped_acos(double c)
{
  // Rounding can carry a cosine slightly past 1 or -1, where acos returns NaN.
  return std::acos(std::max(-1.0, std::min(1.0, c)));
}

geom_summary::geom_summary(const geom_if *geometry)
    : v_dists(geometry), e_dists(geometry), ie_dists(geometry),
      f_dists(geometry), sym(new_unknown_sym_group()), geom(geometry)
{
}

geom_summary::~geom_summary() {}

geom_summary get_summary(const geom_if *geometry)
{
  return geom_summary(geometry);
}

void geom_summary::set_centre(coord3 c)
{
  elem_distances *recs[] = {&v_dists, &e_dists, &ie_dists, &f_dists};
  for (elem_distances *rec : recs) {
    rec->centre = c;
    // Marks the record as empty; the old min, max and sum remain until calc_limits runs.
    rec->min_idx[0] = -1;
  }
}

const std::vector<std::vector<int>> &geom_summary::get_face_sides()
{
  if (face_sides.empty())
    collect_face_edges(*geom, face_sides);
  return face_sides;
}

void geom_summary::reset()
{
  oriented = -1;
  orientable = -1;
  dual.clear_geometry();
  sym = new_unknown_sym_group();
  // Also invalidates closed and polyhedron, which have no unknown state of their own: their
  // getters test whether this map is empty.
  edge_faces.clear();
  face_shape_counts.clear();
  dihedral_counts.clear();
  // Emptied as well, so that angles counted before the change are not
  // counted again with those of the changed geometry.
  plane_angle_counts.clear();
  vertex_excess_counts.clear();
  vertex_excess.clear();
  face_areas.clear();
  face_perimeters.clear();
  vertex_figures.clear();
  vertex_normals.clear();
  free_vertices.clear();
  face_sides.clear();
  corner_angles.clear();
  free_vertices_found = false;
}

bool geom_summary::is_oriented()
{
  if (oriented == -1)
    oriented = is_oriented_geom(*geom) ? 1 : 0;
  return oriented != 0;
}

void geom_summary::find_edge_face_flags()
{
  // The map is built afresh so that a second call does not list the faces
  // of each side twice.
  edge_faces.clear();
  make_edge_face_map(*geom, edge_faces, is_oriented());
  // Both flags start true and are only ever lowered, so a geometry without face sides keeps both.
  closed = true;
  polyhedron = true;
  for (const auto &entry : edge_faces) {
    const std::vector<int> &fs = entry.second;
    // A side is open when its list has fewer than two faces or holds -1 in either of the first two
    // places.
    if (fs.size() < 2 || fs[0] == -1 || fs[1] == -1) {
      closed = false;
      polyhedron = false;
    }
    // A third face at a side rules out a polyhedron but leaves closed alone.
    if (fs.size() > 2)
      polyhedron = false;
  }
}

bool geom_summary::is_closed()
{
  if (edge_faces.empty())
    find_edge_face_flags();
  return closed;
}

bool geom_summary::is_polyhedron()
{
  if (edge_faces.empty())
    find_edge_face_flags();
  return polyhedron;
}

bool geom_summary::is_orientable()
{
  if (orientable == -1) {
    // The faces are oriented in a copy, so that the measured geometry keeps its own face
    // directions. It is orientable when the result passes the direction test.
    geom_v tmp;
    tmp.edit_vertices() = geom->view_vertices();
    tmp.edit_faces() = geom->view_faces();
    tmp.edit_edges() = geom->view_edges();
    num_parts = orient_faces(tmp, nullptr);
    orientable = is_oriented_geom(tmp) ? 1 : 0;
  }
  return orientable != 0;
}

double geom_summary::face_area(int face) const
{
  return face_normal(geom->view_vertices(), geom->face_at(face), true).len();
}

double geom_summary::face_volume_part(int face) const
{
  const std::vector<coord3> &verts = geom->view_vertices();
  const std::vector<int> &f = geom->face_at(face);
  // Fans the face into triangles from its first vertex, {0, 1, 2, 3} giving 0-1-2 and 0-2-3, and
  // adds the signed tetrahedra they form with the origin. The sum over all faces is the enclosed
  // volume only if the surface is closed and consistently oriented; reversing it flips the sign.
  double vol = 0;
  for (int i = 1; i < (int)f.size() - 1; i++)
    vol += dot(verts[f[0]], cross(verts[f[i]], verts[f[i + 1]]));
  return vol / 6;
}

void geom_summary::find_face_areas()
{
  const int num_faces = (int)geom->view_faces().size();
  face_areas.resize(num_faces);
  face_area_lims.restart();
  volume = 0;
  for (int i = 0; i < num_faces; i++) {
    face_areas[i] = face_area(i);
    face_area_lims.add_value(face_areas[i], i);
    volume += face_volume_part(i);
  }
}

void geom_summary::find_face_perimeters()
{
  const std::vector<coord3> &verts = geom->view_vertices();
  const std::vector<std::vector<int>> &faces = geom->view_faces();
  face_perimeters.resize(faces.size());
  for (size_t i = 0; i < faces.size(); i++) {
    const std::vector<int> &f = faces[i];
    double perim = 0;
    for (size_t j = 0; j < f.size(); j++)
      perim += (verts[f[(j + 1) % f.size()]] - verts[f[j]]).len();
    face_perimeters[i] = perim;
  }
}

void geom_summary::find_face_nonplanarity()
{
  const std::vector<coord3> &verts = geom->view_vertices();
  const std::vector<std::vector<int>> &faces = geom->view_faces();
  face_nonplanarity.resize(faces.size());
  for (size_t i = 0; i < faces.size(); i++) {
    const std::vector<int> &f = faces[i];
    // Triangles stay at 0, as three points always share a plane. Otherwise this becomes the
    // largest distance of a vertex from the plane through the centroid.
    double dev = 0;
    // The centroid of an empty index list would be that of every vertex,
    // so a face without vertices is left at 0.
    if (f.size() != 3 && !f.empty()) {
      const coord3 norm = unit_face_normal(verts, f);
      const coord3 cent = centroid(verts, f);
      for (int v : f)
        dev = std::max(dev, std::fabs(dot(verts[v] - cent, norm)));
    }
    face_nonplanarity[i] = dev;
  }
}

void geom_summary::face_plane_angles(int face, std::vector<double> &angles,
                                     std::vector<double> *side_lengths) const
{
  const std::vector<coord3> &verts = geom->view_vertices();
  const std::vector<int> &f = geom->face_at(face);
  const int n = (int)f.size();
  std::vector<double> tmp_lens;
  std::vector<double> &lens = side_lengths ? *side_lengths : tmp_lens;
  angles.resize(n);
  lens.resize(n);
  coord3 ref_norm; // unset until the first corner
  double sum = 0;
  for (int j = 0; j < n; j++) {
    const coord3 &pj = verts[f[j]];
    const coord3 u = pj - verts[f[(j - 1 + n) % n]];
    const coord3 w = pj - verts[f[(j + 1) % n]];
    // The first corner needs the length of the last side, which the loop has not reached yet;
    // later corners find theirs in lens[j - 1].
    if (j == 0)
      lens[n - 1] = u.len();
    lens[j] = w.len();
    const coord3 norm = cross(u, w);
    if (!ref_norm.is_set())
      ref_norm = norm;
    double cos_a = dot(w, u) / (lens[j] * lens[(j - 1 + n) % n]);
    // Zero divided by zero gives NaN; a cosine of -1 makes the corner a straight angle of pi.
    if (std::isnan(cos_a))
      cos_a = -1; // a side of length 0
    double ang = clamped_acos(cos_a);
    // A corner that turns against the first one has an opposed normal and gets the angle above pi.
    if (dot(norm, ref_norm) < 0)
      ang = 2 * M_PI - ang;
    angles[j] = ang;
    // The mean tells which side was measured: interior angles of a simple polygon with n corners
    // sum to (n - 2) pi, the outer ones to (n + 2) pi.
    sum += ang;
  }
  // The first corner was a reflex one: take the other side of every corner.
  if (n > 0 && sum / n > M_PI)
    for (auto &ang : angles)
      ang = 2 * M_PI - ang;
}

void geom_summary::find_plane_angles()
{
  plane_angle_lims.restart();
  plane_angle_count = 0;
  // Counted afresh, so that asking a second time does not count twice.
  corner_angles.clear();
  plane_angle_counts.clear();
  face_shape_counts.clear();
  const std::vector<std::vector<int>> &faces = geom->view_faces();
  std::vector<double> angles;
  for (int i = 0; i < (int)faces.size(); i++) {
    const std::vector<int> &f = faces[i];
    const int n = (int)f.size();
    face_plane_angles(i, angles);
    // Ends as the smallest list over all rotations and reversals, so faces with the same angles
    // share a key whatever their first corner or direction. For example, {2, 1, 3} rotates to {3,
    // 2, 1} at j = 1 and reverses to {1, 2, 3}, which wins.
    std::vector<double> candidate = angles;
    std::vector<double> rotated(n);
    for (int j = 0; j < n; j++) {
      const double ang = angles[j];
      // A vertex that occurs twice in one face keeps the angle of its later corner.
      corner_angles[{f[j], i}] = ang;
      plane_angle_counts[ang]++;
      if (ang > plane_angle_lims.max)
        plane_angle_lims.max = ang;
      if (ang < plane_angle_lims.min)
        plane_angle_lims.min = ang;
      plane_angle_lims.sum += ang;
      plane_angle_count++;
      for (int k = 0; k < n; k++)
        rotated[(k + j) % n] = angles[k];
      if (compare_lists_with_eps(rotated, candidate, 1e-6) < 0)
        candidate = rotated;
      std::reverse(rotated.begin(), rotated.end());
      if (compare_lists_with_eps(rotated, candidate, 1e-6) < 0)
        candidate = rotated;
    }
    face_shape_counts[candidate]++;
  }
}

void geom_summary::find_dihedral_angles()
{
  if (edge_faces.empty())
    find_edge_face_flags();
  const bool by_direction = is_oriented();
  const std::vector<coord3> &verts = geom->view_vertices();
  const std::vector<std::vector<int>> &faces = geom->view_faces();
  dihedral_angles.resize(edge_faces.size());
  dihedral_lims.restart();
  // Counted afresh, so that asking a second time does not count twice.
  dihedral_counts.clear();
  int pos = 0;
  for (const auto &entry : edge_faces) {
    const int a = entry.first[0];
    const int b = entry.first[1];
    const std::vector<int> &fs = entry.second;
    // A side without two faces keeps this cosine, so it is recorded with angle 0 and enters the
    // limits and counts like the others.
    double cos_a = 1;
    bool reflect = false;
    if (fs.size() >= 2 && fs[0] != -1 && fs[1] != -1) {
      coord3 n1, n2;
      if (by_direction) {
        n1 = unit_face_normal(verts, faces[fs[0]]);
        n2 = unit_face_normal(verts, faces[fs[1]]);
        // With oriented faces the sign tells which way the surface folds, so angles above pi can
        // be reported. The other branch has no such direction and stays between 0 and pi.
        reflect = dot(cross(n1, n2), verts[b] - verts[a]) < 0;
      }
      else {
        // Copies, since they are turned to run along the side in opposite directions, which makes
        // their normals comparable.
        std::vector<int> f1 = faces[fs[0]];
        std::vector<int> f2 = faces[fs[1]];
        orient_face_by_edge(f1, a, b);
        orient_face_by_edge(f2, b, a);
        n1 = unit_face_normal(verts, f1);
        n2 = unit_face_normal(verts, f2);
      }
      // Coplanar neighbours have equal normals, giving cosine -1 and angle pi; perpendicular
      // normals, as on a cube, give pi / 2.
      cos_a = -dot(n1, n2);
    }
    double ang = clamped_acos(cos_a);
    if (reflect)
      ang = 2 * M_PI - ang;
    // Angles are stored in the order of edge_faces, so the two can be walked together.
    dihedral_angles[pos++] = ang;
    if (ang > dihedral_lims.max) {
      dihedral_lims.max = ang;
      dihedral_lims.max_idx = {{a, b}};
    }
    if (ang < dihedral_lims.min) {
      dihedral_lims.min = ang;
      dihedral_lims.min_idx = {{a, b}};
    }
    // near is the angle closest to flat, that is to pi.
    if (std::fabs(ang - M_PI) < std::fabs(dihedral_lims.near - M_PI)) {
      dihedral_lims.near = ang;
      dihedral_lims.near_idx = {{a, b}};
    }
    dihedral_counts[ang]++;
  }
}

void geom_summary::find_edge_lengths(
    std::map<double, int, measure_less> &counts,
    const std::vector<std::vector<int>> &edges, elem_lims &limits) const
{
  const std::vector<coord3> &verts = geom->view_vertices();
  limits.restart();
  for (const auto &e : edges) {
    // Each edge must have two entries that name vertices; there is no size test here as in
    // e_distances.
    const double d = (verts[e[1]] - verts[e[0]]).len();
    limits.add_value(d, e[0], e[1]);
    counts[d]++;
  }
}

bool geom_summary::find_symmetry()
{
  // A null sym gives false before anything is dereferenced.
  return sym && sym_group_init_from_geom(*sym, *geom);
}
