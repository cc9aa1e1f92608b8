/*
 * Colours elements from lights, or from the colours of the faces or edges that hold them. The
 * light methods prepare the caller's lights first, even when there is no geometry to colour, then
 * give light_all a function that yields a direction for an element; light_colour relies on the
 * lights being unit vectors by then. The other methods invert the element lists, so that an edge
 * or vertex knows its holders, and blend_listed writes the blend of their colours.
 */
#include <algorithm>
#include <map>

#include "colour/coloring.h"

namespace {

// Writes the light colour of dir(i) to every element i below count; the
// lights are prepared.
template <class F>
void light_all(coloring &clrng, elem_colour_map &cols, size_t count,
               col_geom_v &lights, F dir)
{
  for (size_t i = 0; i < count; i++)
    set_elem_colour(cols, (int)i, clrng.light_colour(dir((int)i), lights));
}

// The mean of the RGBA colours among cols (the invisible colour counts),
// else the first index colour, else unset.
colour_value mean_colour(const std::vector<colour_value> &cols)
{
  double sum[4] = {0, 0, 0, 0};
  int values = 0;
  colour_value first_index;
  for (const colour_value &c : cols) {
    if (c.is_value()) {
      sum[0] += c.red / 255.0;
      sum[1] += c.green / 255.0;
      sum[2] += c.blue / 255.0;
      sum[3] += c.alpha / 255.0;
      values++;
    }
    else if (c.is_index() && !first_index.is_set())
      first_index = c;
  }
  if (values == 0)
    return first_index;
  int bytes[4];
  // Opaque red and opaque blue give the sums 1, 0, 1 and 2 over two values, so the bytes are 0.5 *
  // 255 + 0.5 = 128, then 0, 128 and 255.
  for (int k = 0; k < 4; k++)
    bytes[k] = (int)(sum[k] / values * 255 + 0.5);
  return rgba_colour(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// Each listed element's colour from elem_cols, and the blend of them
// written to element i; an element with no set colour to blend keeps its
// own.
void blend_listed(elem_colour_map &cols,
                  const std::vector<std::vector<int>> &lists,
                  const elem_colour_map &elem_cols)
{
  // A holder listed twice is pushed twice and weighs double in the mean; an element with an empty
  // list gets an unset blend and is passed over.
  for (size_t i = 0; i < lists.size(); i++) {
    std::vector<colour_value> found;
    for (int e : lists[i])
      found.push_back(get_elem_colour(elem_cols, e));
    const colour_value c = mean_colour(found);
    if (c.is_set())
      set_elem_colour(cols, (int)i, c);
  }
}

} // namespace

void coloring::prepare_lights(col_geom_v &lights)
{
  // The defaults go into the caller's object, so a later call with the same lights finds them
  // there and only normalises them.
  if (lights.view_vertices().empty()) {
    const struct {
      coord3 dir;
      int r, g, b;
    } defaults[] = {{{1, 0, 0}, 255, 0, 0},   {{0, 1, 0}, 0, 255, 0},
                    {{0, 0, 1}, 0, 0, 255},   {{-1, 0, 0}, 0, 255, 255},
                    {{0, -1, 0}, 255, 0, 255}, {{0, 0, -1}, 255, 255, 0}};
    for (const auto &d : defaults)
      lights.set_vertex_colour(lights.append_vertex(d.dir),
                               rgba_colour(d.r, d.g, d.b, 255));
    return;
  }
  // light_colour takes the dot product as a cosine, which holds only for unit vectors; a longer
  // one would act as a brighter light.
  for (auto &v : lights.edit_vertices())
    v.to_unit();
}

colour_value coloring::light_colour(coord3 dir, col_geom_v &lights)
{
  dir.to_unit();
  double sum[3] = {0, 0, 0};
  const auto &verts = lights.view_vertices();
  for (size_t i = 0; i < verts.size(); i++) {
    // With the six default lights and dir (1, 1, 0), the +x and +y lights each weigh 0.7071, which
    // makes a byte of 180. The z lights are perpendicular and the -x and -y lights face away, so
    // they are skipped and the result is (180, 180, 0).
    const double d = dot(verts[i], dir);
    if (d <= 0)
      continue;
    // Only the bytes are read: an index colour adds nothing.
    const colour_value c = lights.get_vertex_colour((int)i);
    sum[0] += d * c.red / 255;
    sum[1] += d * c.green / 255;
    sum[2] += d * c.blue / 255;
  }
  int bytes[3];
  // Several lights can add up to more than full, which would take the byte past 255 without the
  // limit.
  for (int k = 0; k < 3; k++)
    bytes[k] = (int)(std::min(sum[k], 1.0) * 255 + 0.5);
  return rgba_colour(bytes[0], bytes[1], bytes[2], 255);
}

void coloring::colour_vertices_by_lights(col_geom_v &lights)
{
  prepare_lights(lights);
  if (col_geom *cg = colours()) {
    const auto &verts = geom->view_vertices();
    const coord3 cent = centroid(verts);
    light_all(*this, cg->vertex_colours(), verts.size(), lights,
              [&](int i) { return verts[i] - cent; });
  }
}

void coloring::colour_edges_by_lights(col_geom_v &lights)
{
  prepare_lights(lights);
  if (col_geom *cg = colours()) {
    const auto &verts = geom->view_vertices();
    const auto &edges = geom->view_edges();
    const coord3 cent = centroid(verts);
    light_all(*this, cg->edge_colours(), edges.size(), lights, [&](int i) {
      return nearest_point_on_elem(cent, verts, edges[i], 1e-12) - cent;
    });
  }
}

void coloring::colour_faces_by_lights_position(col_geom_v &lights)
{
  prepare_lights(lights);
  // The direction is the face centroid measured from the origin, so unlike the vertex and edge
  // methods the result changes when the geometry is moved.
  if (col_geom *cg = colours())
    light_all(*this, cg->face_colours(), geom->view_faces().size(), lights,
              [&](int i) {
                return centroid(geom->view_vertices(), geom->face_at(i));
              });
}

void coloring::colour_faces_by_lights_normal(col_geom_v &lights)
{
  prepare_lights(lights);
  if (col_geom *cg = colours())
    light_all(*this, cg->face_colours(), geom->view_faces().size(), lights,
              [&](int i) {
                return face_normal(geom->view_vertices(), geom->face_at(i),
                                   false);
              });
}

void coloring::colour_edges_from_faces()
{
  col_geom *cg = colours();
  if (!cg)
    return;
  const auto &edges = geom->view_edges();
  // Edges are matched as sorted pairs, however their ends are stored.
  std::map<std::vector<int>, std::vector<int>> edges_of_pair;
  // Several stored edges can have the same ends; all their indices are kept, so that the blend
  // reaches every one of them.
  for (size_t i = 0; i < edges.size(); i++)
    if (edges[i].size() >= 2)
      edges_of_pair[make_sorted_edge(edges[i][0], edges[i][1])].push_back(
          (int)i);
  std::vector<std::vector<int>> faces_of_edge(edges.size());
  const auto &faces = geom->view_faces();
  for (size_t f = 0; f < faces.size(); f++) {
    const size_t n = faces[f].size();
    // A face side that matches no stored edge is ignored, and no edge is added for it.
    for (size_t j = 0; j < n; j++) {
      auto it = edges_of_pair.find(
          make_sorted_edge(faces[f][j], faces[f][(j + 1) % n]));
      if (it != edges_of_pair.end())
        for (int e : it->second)
          faces_of_edge[e].push_back((int)f);
    }
  }
  blend_listed(cg->edge_colours(), faces_of_edge, cg->face_colours());
}

void coloring::colour_vertices_from_elems(
    const std::vector<std::vector<int>> &elems,
    const elem_colour_map &elem_cols)
{
  col_geom *cg = colours();
  if (!cg)
    return;
  const int nv = (int)geom->view_vertices().size();
  // Turns the element lists round: {0, 1} and {1, 2} give vertex 1 the list 0, 1. Vertex indices
  // out of range are dropped.
  std::vector<std::vector<int>> elems_of_vertex(nv);
  for (size_t e = 0; e < elems.size(); e++)
    for (int v : elems[e])
      if (v >= 0 && v < nv)
        elems_of_vertex[v].push_back((int)e);
  blend_listed(cg->vertex_colours(), elems_of_vertex, elem_cols);
}

void coloring::colour_vertices_from_edges()
{
  if (col_geom *cg = colours())
    colour_vertices_from_elems(geom->view_edges(), cg->edge_colours());
}

void coloring::colour_vertices_from_faces()
{
  if (col_geom *cg = colours())
    colour_vertices_from_elems(geom->view_faces(), cg->face_colours());
}
