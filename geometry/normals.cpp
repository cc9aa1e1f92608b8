/*
 * Gives faces, vertices and edges normals with a sign telling whether they point away from a
 * centre, tests points against face planes, and looks up faces by side or vertex. xnormals stores
 * one normal per face; its vertex and edge normals find the adjoining faces, combine their stored
 * normals and take a fresh direction. find_face_normals must therefore run first, and again after
 * the faces change, because stored normals are matched to faces by index. The point tests all end
 * in verts_side_test, and the side searches compare sorted vertex pairs.
 */
#include "geometry/normals.h"

#include <algorithm>
#include <cmath>

#include "geometry/hull.h"

using std::string;
using std::vector;

namespace {

// With eps 0 a value of exactly 0 gives 1, because the upper bound is tested first and includes
// eps.
int tol_sign(double w, double eps)
{
  if (std::isnan(w) || w >= eps)
    return 1;
  if (w <= -eps)
    return -1;
  return 0;
}

coord3 centre_or_centroid(const geom_if *geom, const coord3 &centre)
{
  return centre.is_set() ? centre : centroid(geom->view_vertices());
}

} // namespace

xnormal::xnormal(const geom_if *geom, const coord3 &norm, const int &vertex,
                 coord3 centre, double eps)
    : normal(norm)
{
  if (!normal.is_set())
    return; // no normal, no direction
  centre = centre_or_centroid(geom, centre);
  // The normal keeps its length, so eps is compared with height times length: a normal of length 2
  // at height 0.3 gives 0.6.
  direction = tol_sign(dot(normal, geom->vertex_at(vertex) - centre), eps);
}

xnormal::xnormal(const geom_if *geom, const int &face, coord3 centre,
                 double eps)
{
  const vector<coord3> &verts = geom->view_vertices();
  const vector<int> &f = geom->face_at(face);
  normal = face_normal(verts, f, false);
  if (f.empty())
    return; // no vertices to take a direction from
  centre = centre_or_centroid(geom, centre);
  // The face's centroid decides whether there is a direction at all, the first vertex which one.
  // On a flat face both products agree; on a skew face they can differ.
  if (tol_sign(dot(normal, centroid(verts, f) - centre), eps) == 0)
    return;
  direction = tol_sign(dot(normal, verts[f[0]] - centre), eps);
}

// Keeps the pointer g without owning it, so the geometry must outlive the later vertex_normal and
// edge_normal calls. The centre is resolved once here, which spares each face its own pass over
// all vertices.
void xnormals::find_face_normals(const geom_if *g, coord3 centre, double eps)
{
  geom = g;
  normals.clear();
  if (!centre.is_set())
    centre = centroid(g->view_vertices());
  const int nf = (int)g->view_faces().size();
  normals.reserve(nf);
  for (int i = 0; i < nf; i++)
    normals.push_back(xnormal(g, i, centre, eps));
}

// Faces without a stored normal are skipped, and a face listed twice counts twice. Unless u is
// given, longer normals weigh more in the mean.
coord3 xnormals::combine_normals(const vector<int> &faces,
                                 const string &opts) const
{
  vector<coord3> combined;
  for (int f : faces) {
    if (f < 0 || f >= (int)normals.size())
      continue; // no stored normal for it
    const xnormal &xn = normals[f];
    coord3 n = xn.normal;
    // The letters r, o and i start again from the stored normal, so u has to follow them: "ou"
    // gives a unit outward normal, "uo" one of the stored length. With direction 0, both o and i
    // negate.
    for (char c : opts) {
      if (c == 'r')
        n = xn.normal;
      else if (c == 'o')
        n = (xn.direction == 1) ? xn.normal : -xn.normal;
      else if (c == 'i')
        n = (xn.direction == -1) ? xn.normal : -xn.normal;
      else if (c == 'u')
        n.to_unit();
    }
    combined.push_back(n);
  }
  if (combined.empty())
    return coord3();
  return centroid(combined);
}

// The centre given here sets the direction of the result alone; o and i in opts use the directions
// stored by find_face_normals, which may have had another centre.
xnormal xnormals::vertex_normal(const int &vertex, const string &opts,
                                coord3 centre, double eps) const
{
  if (!geom)
    return xnormal();
  const coord3 n =
      combine_normals(find_elems_with_vertex(geom->view_faces(), vertex), opts);
  if (!n.is_set())
    return xnormal();
  return xnormal(geom, n, vertex, centre, eps);
}

xnormal xnormals::edge_normal(const int &a, const int &b, const string &opts,
                              coord3 centre, double eps) const
{
  if (!geom)
    return xnormal();
  const coord3 n = combine_normals(
      find_faces_with_side(geom->view_faces(), make_sorted_edge(a, b)), opts);
  if (!n.is_set())
    return xnormal();
  // The direction is judged at vertex a, so swapping a and b can change it although the normal
  // stays the same.
  return xnormal(geom, n, a, centre, eps);
}

bool verts_side_test(const vector<coord3> &points, const geom_if &geom,
                     bool inside_ok, bool on_ok, bool outside_ok, double eps)
{
  const vector<coord3> &verts = geom.view_vertices();
  const coord3 c = centroid(verts);
  for (const vector<int> &face : geom.view_faces()) {
    if (face.empty())
      continue; // no plane to test against
    coord3 n = face_normal(verts, face, false).unit();
    // y is the height of the plane above the centroid along n. For a cube of side 2 about the
    // origin, the face at x = 1 with n = (-1,0,0) gives y = -1, so both are flipped to (1,0,0) and
    // 1. A point at x = 0.5 then gives 0.5 - 1 = -0.5, inside.
    double y = dot(n, verts[face[0]] - c);
    if (tol_sign(y, eps) == -1) {
      n = -n;
      y = -y;
    }
    for (const coord3 &p : points) {
      const int s = tol_sign(dot(n, p - c) - y, eps);
      if ((s == -1 && !inside_ok) || (s == 0 && !on_ok) ||
          (s == 1 && !outside_ok))
        return false;
    }
  }
  // Also reached when there are no points or no faces, so an empty input passes whatever sides are
  // allowed.
  return true;
}

bool verts_inside(const geom_if &test, const geom_if &geom, double eps)
{
  return verts_side_test(test.view_vertices(), geom, true, false, false, eps);
}

bool verts_inside_or_on(const geom_if &test, const geom_if &geom, double eps)
{
  return verts_side_test(test.view_vertices(), geom, true, true, false, eps);
}

bool verts_on(const geom_if &test, const geom_if &geom, double eps)
{
  return verts_side_test(test.view_vertices(), geom, false, true, false, eps);
}

bool verts_on_or_outside(const geom_if &test, const geom_if &geom, double eps)
{
  return verts_side_test(test.view_vertices(), geom, false, true, true, eps);
}

bool verts_outside(const geom_if &test, const geom_if &geom, double eps)
{
  return verts_side_test(test.view_vertices(), geom, false, false, true, eps);
}

namespace {

// Wraps the point as a geometry of one vertex, so that the point tests can reuse the verts tests.
geom_v single_point(const coord3 &p)
{
  geom_v g;
  g.append_vertex(p);
  return g;
}

} // namespace

bool point_inside(coord3 p, const geom_if &geom, double eps)
{
  return verts_inside(single_point(p), geom, eps);
}

bool point_inside_or_on(coord3 p, const geom_if &geom, double eps)
{
  return verts_inside_or_on(single_point(p), geom, eps);
}

bool point_on(coord3 p, const geom_if &geom, double eps)
{
  return verts_on(single_point(p), geom, eps);
}

bool point_on_or_outside(coord3 p, const geom_if &geom, double eps)
{
  return verts_on_or_outside(single_point(p), geom, eps);
}

bool point_outside(coord3 p, const geom_if &geom, double eps)
{
  return verts_outside(single_point(p), geom, eps);
}

bool face_has_side(const vector<int> &face, const vector<int> &edge)
{
  if (edge.size() < 2)
    return false;
  const vector<int> key = make_sorted_edge(edge[0], edge[1]);
  const size_t n = face.size();
  // The remainder closes the cycle: in face 0 1 2, j = 2 pairs vertex 2 with vertex 0.
  for (size_t j = 0; j < n; j++)
    if (make_sorted_edge(face[j], face[(j + 1) % n]) == key)
      return true;
  return false;
}

// The lowest matching face index, or -1 when no face has the side.
int find_face_with_side(const vector<vector<int>> &faces,
                        const vector<int> &edge)
{
  for (size_t i = 0; i < faces.size(); i++)
    if (face_has_side(faces[i], edge))
      return (int)i;
  return -1;
}

vector<int> find_faces_with_side(const vector<vector<int>> &faces,
                                 const vector<int> &edge)
{
  vector<int> found;
  for (size_t i = 0; i < faces.size(); i++)
    if (face_has_side(faces[i], edge))
      found.push_back((int)i);
  return found;
}

vector<int> find_elems_with_vertex(const vector<vector<int>> &elems,
                                   const int &v)
{
  vector<int> found;
  for (size_t i = 0; i < elems.size(); i++)
    if (index_list_contains(elems[i], v))
      found.push_back((int)i);
  return found;
}

vector<vector<int>> find_unmatched_face_sides(const geom_if &geom)
{
  vector<vector<int>> sides;
  for (const vector<int> &face : geom.view_faces()) {
    const size_t n = face.size();
    for (size_t j = 0; j < n; j++)
      sides.push_back(make_sorted_edge(face[j], face[(j + 1) % n]));
  }
  // Sorting puts equal sides next to each other, which the pairing below relies on.
  std::sort(sides.begin(), sides.end());
  vector<vector<int>> unmatched;
  for (size_t i = 0; i < sides.size(); i++) {
    // Copies cancel in twos: of three equal sides the first two are skipped and the third is kept.
    if (i + 1 < sides.size() && sides[i] == sides[i + 1])
      i++; // a matched pair
    else
      unmatched.push_back(sides[i]);
  }
  return unmatched;
}
