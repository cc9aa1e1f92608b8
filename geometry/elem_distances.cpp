/*
 * Measures how far a geometry's elements lie from a centre and keeps the extremes and the sum.
 * Each calc_limits restarts the inherited limits, walks one kind of element and hands every
 * distance to add_value. With no elements the sentinels set by restart stay in place.
 */
#include "geometry/elem_distances.h"

#include <vector>

#include "geometry/geom_if.h"

void elem_lims::add_value(double d, int idx)
{
  if (d < min) {
    min = d;
    min_idx[0] = idx;
  }
  // Not an else branch: the first value has to replace both sentinels, so after one value min and
  // max are equal.
  if (d > max) {
    max = d;
    max_idx[0] = idx;
  }
  sum += d;
}

void elem_lims::add_value(double d, int idx0, int idx1)
{
  if (d < min) {
    min = d;
    min_idx = {{idx0, idx1}};
  }
  if (d > max) {
    max = d;
    max_idx = {{idx0, idx1}};
  }
  sum += d;
}

void v_distances::calc_limits()
{
  restart();
  const std::vector<coord3> &verts = geom->view_vertices();
  for (int i = 0; i < (int)verts.size(); i++)
    add_value((verts[i] - centre).len(), i);
}

// Distance from c to the span of the element's vertices (line or plane).
static double span_distance(const coord3 &c, const std::vector<coord3> &verts,
                            const std::vector<int> &elem)
{
  return (nearest_point_on_elem(c, verts, elem, 1e-12) - c).len();
}

void e_distances::calc_limits()
{
  restart();
  const std::vector<coord3> &verts = geom->view_vertices();
  const std::vector<std::vector<int>> &edges = geom->view_edges();
  for (const auto &e : edges) {
    // An edge with fewer than two entries reports -1 for each missing index.
    int i0 = e.size() > 0 ? e[0] : -1;
    int i1 = e.size() > 1 ? e[1] : -1;
    add_value(span_distance(centre, verts, e), i0, i1);
  }
}

void ie_distances::calc_limits()
{
  restart();
  const std::vector<coord3> &verts = geom->view_vertices();
  std::vector<std::vector<int>> sides;
  collect_face_edges(*geom, sides);
  // Sides come from make_sorted_edge, so e[0] and e[1] exist.
  for (const auto &e : sides)
    add_value(span_distance(centre, verts, e), e[0], e[1]);
}

void f_distances::calc_limits()
{
  restart();
  const std::vector<coord3> &verts = geom->view_vertices();
  const std::vector<std::vector<int>> &faces = geom->view_faces();
  for (int i = 0; i < (int)faces.size(); i++)
    add_value(span_distance(centre, verts, faces[i]), i);
}
