/*
 * Numbers the elements of the bound geometry by criteria such as index, height, angle, connected
 * part or proper colouring, and writes the numbers as colours. The methods return early if
 * colours() is null, then pass integers through number_colour, which yields an index colour or a
 * mapped one. The height, direction and normal criteria share position_to_index to turn a y value
 * into a band. The proper colourings build a conflict graph, let find_proper_colouring solve it
 * and lower its colours by one. Only colour_edges_proper can change the geometry itself, by
 * appending edges.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

#include "base/bound_shapes.h"
#include "colour/coloring.h"
#include "colour/proper_colouring.h"
#include "geometry/geom_summary.h"
#include "geometry/orient.h"

namespace {

// Writes number(i) for every element i below count.
template <class F>
void number_all(elem_colour_map &cols, size_t count, F number)
{
  for (size_t i = 0; i < count; i++)
    set_elem_colour(cols, (int)i, number((int)i));
}

// The mean corner angle of face i of geom in whole degrees, -1 for a face
// without corners.
int mean_angle_degrees(const geom_summary &summary, int i)
{
  std::vector<double> angles;
  summary.face_plane_angles(i, angles);
  if (angles.empty())
    return -1;
  double sum = 0;
  for (double a : angles)
    sum += a;
  return (int)(sum / angles.size() * 180 / M_PI + 0.5);
}

// Sorted pair to the index of the first edge of the list with those ends,
// whichever way round it is stored.
std::map<std::vector<int>, int> sorted_edge_index(const geom_if &geom)
{
  std::map<std::vector<int>, int> index;
  const auto &edges = geom.view_edges();
  // emplace leaves an existing key alone, so of several edges with the same ends the lowest index
  // is kept.
  for (size_t i = 0; i < edges.size(); i++)
    if (edges[i].size() >= 2)
      index.emplace(make_sorted_edge(edges[i][0], edges[i][1]), (int)i);
  return index;
}

} // namespace

int coloring::position_to_index(coord3 p, coord3 centre, double height,
                                int def_count) const
{
  int n = def_count;
  if (!get_cmaps().empty()) {
    const int sz = get_cmaps()[0]->get_effective_size();
    n = sz > 0 ? sz : INT_MAX;
  }
  const double offset = height / 2 + p.y - centre.y;
  // With 256 bands and height 2 centred on 0, y = -1 has offset 0 and band 0, y = 0 gives just
  // under 128 and so band 127, and y = 1 gives band 255. The small addend keeps the top inside the
  // last band and avoids a division by zero when the range is flat.
  const double band = std::floor(n * offset / (height + 1e-12));
  // For a tall range height + 1e-12 rounds to height, and the top would
  // land one band past the last.
  if (band >= n && offset <= height)
    return n - 1;
  // Casting a double outside the int range is undefined, so such bands are limited first. The test
  // is negated so that a NaN, which fails both comparisons, also enters this branch and gives
  // INT_MIN.
  if (!(band >= INT_MIN && band <= INT_MAX))
    return band > 0 ? INT_MAX : INT_MIN;
  return (int)band;
}

void coloring::colour_vertices_by_index(bool apply_map)
{
  col_geom *cg = colours();
  if (!cg)
    return;
  number_all(cg->vertex_colours(), geom->view_vertices().size(),
             [&](int i) { return number_colour(i, apply_map); });
}

void coloring::colour_edges_by_index(bool apply_map)
{
  col_geom *cg = colours();
  if (!cg)
    return;
  number_all(cg->edge_colours(), geom->view_edges().size(),
             [&](int i) { return number_colour(i, apply_map); });
}

void coloring::colour_faces_by_index(bool apply_map)
{
  col_geom *cg = colours();
  if (!cg)
    return;
  number_all(cg->face_colours(), geom->view_faces().size(),
             [&](int i) { return number_colour(i, apply_map); });
}

namespace {

template <class F>
void number_by_sets(elem_colour_map &cols,
                    const std::vector<std::set<int>> &sets, F colour_of)
{
  // Sets are written in order, so a later one overwrites an earlier: with {0, 1} and {1, 2},
  // element 0 gets number 0 and elements 1 and 2 get number 1.
  for (size_t j = 0; j < sets.size(); j++)
    for (int i : sets[j])
      set_elem_colour(cols, i, colour_of((int)j));
}

} // namespace

void coloring::colour_vertices_by_sets(const std::vector<std::set<int>> &sets,
                                       bool apply_map)
{
  col_geom *cg = colours();
  if (!cg)
    return;
  number_by_sets(cg->vertex_colours(), sets,
                 [&](int j) { return number_colour(j, apply_map); });
}

void coloring::colour_edges_by_sets(const std::vector<std::set<int>> &sets,
                                    bool apply_map)
{
  col_geom *cg = colours();
  if (!cg)
    return;
  number_by_sets(cg->edge_colours(), sets,
                 [&](int j) { return number_colour(j, apply_map); });
}

void coloring::colour_faces_by_sets(const std::vector<std::set<int>> &sets,
                                    bool apply_map)
{
  col_geom *cg = colours();
  if (!cg)
    return;
  number_by_sets(cg->face_colours(), sets,
                 [&](int j) { return number_colour(j, apply_map); });
}

void coloring::colour_faces_by_sides(bool apply_map)
{
  col_geom *cg = colours();
  if (!cg)
    return;
  const auto &faces = geom->view_faces();
  number_all(cg->face_colours(), faces.size(), [&](int i) {
    return number_colour((int)faces[i].size(), apply_map);
  });
}

void coloring::colour_vertices_by_order(bool apply_map)
{
  col_geom *cg = colours();
  if (!cg)
    return;
  const int nv = (int)geom->view_vertices().size();
  // Entries are counted, not faces, so a face that passes through a vertex twice adds 2; a vertex
  // in no face gets number 0.
  std::vector<int> order(nv, 0);
  for (const auto &f : geom->view_faces())
    for (int v : f)
      if (v >= 0 && v < nv)
        order[v]++;
  number_all(cg->vertex_colours(), nv,
             [&](int i) { return number_colour(order[i], apply_map); });
}

namespace {

// Numbers every element below count by the height band of point(i) in the
// box of all vertices.
template <class P>
void number_by_height(const coloring &clrng, elem_colour_map &cols,
                      size_t count, bool apply_map, P point)
{
  const geom_if &geom = *clrng.get_geom();
  // Without vertices there is no box to measure, and the colours stay as they are.
  if (geom.view_vertices().empty())
    return;
  const bound_box box(geom.view_vertices());
  const coord3 centre = (box.min + box.max) / 2;
  const double height = box.max.y - box.min.y;
  number_all(cols, count, [&](int i) {
    const int k = clrng.position_to_index(point(i), centre, height, 256);
    return clrng.number_colour(k, apply_map);
  });
}

} // namespace

void coloring::colour_vertices_by_height(bool apply_map)
{
  col_geom *cg = colours();
  if (!cg)
    return;
  number_by_height(*this, cg->vertex_colours(), geom->view_vertices().size(),
                   apply_map, [&](int i) { return geom->vertex_at(i); });
}

void coloring::colour_edges_by_height(bool apply_map)
{
  col_geom *cg = colours();
  if (!cg)
    return;
  number_by_height(*this, cg->edge_colours(), geom->view_edges().size(), apply_map,
                   [&](int i) {
                     return (geom->vertex_at(geom->edge_vertex(i, 0)) +
                             geom->vertex_at(geom->edge_vertex(i, 1))) /
                            2;
                   });
}

void coloring::colour_faces_by_height(bool apply_map)
{
  col_geom *cg = colours();
  if (!cg)
    return;
  number_by_height(*this, cg->face_colours(), geom->view_faces().size(), apply_map,
                   [&](int i) {
                     return centroid(geom->view_vertices(), geom->face_at(i));
                   });
}

void coloring::colour_edges_by_direction(bool apply_map)
{
  col_geom *cg = colours();
  if (!cg)
    return;
  const auto &verts = geom->view_vertices();
  const auto &edges = geom->view_edges();
  number_all(cg->edge_colours(), edges.size(), [&](int i) {
    coord3 d = verts[edges[i][0]] - verts[edges[i][1]];
    d.to_unit();
    // Which end is stored first must not matter, so d is turned to point upwards.
    if (d.y < 0)
      d = -d;
    // 2 * d - unit_y stretches y from 0..1 to -1..1, the range of height 2 around 0 that is passed
    // on: with 256 bands a level edge has y = -1 and band 0, an upright one y = 1 and band 255.
    const int k =
        position_to_index(2 * d - unit_y, coord3(0, 0, 0), 2, 256);
    return number_colour(k, apply_map);
  });
}

void coloring::colour_faces_by_normal(bool apply_map)
{
  col_geom *cg = colours();
  if (!cg)
    return;
  const auto &verts = geom->view_vertices();
  const auto &faces = geom->view_faces();
  number_all(cg->face_colours(), faces.size(), [&](int i) {
    // The y of a unit vector runs from -1 to 1, hence the centre 0 and height 2 below.
    const coord3 u = face_normal(verts, faces[i], false).unit();
    return number_colour(position_to_index(u, coord3(0, 0, 0), 2, 256),
                         apply_map);
  });
}

void coloring::colour_faces_by_angle(bool apply_map)
{
  col_geom *cg = colours();
  if (!cg)
    return;
  const geom_summary summary(geom);
  number_all(cg->face_colours(), geom->view_faces().size(), [&](int i) {
    const int k = mean_angle_degrees(summary, i);
    // The unset colour is given directly, because with apply_map true the number -1 would be
    // looked up by get_colour instead of simply removing the entry.
    return k < 0 ? colour_value() : number_colour(k, apply_map);
  });
}

void coloring::colour_vertices_by_angle(bool apply_map)
{
  col_geom *cg = colours();
  if (!cg)
    return;
  // The vertex figures become the faces of a temporary geometry, so that colour_faces_by_angle can
  // do the work and the colour of face i becomes that of vertex i.
  geom_summary summary(geom);
  summary.find_vertex_figures();
  col_geom_v work;
  work.append_vertices(geom->view_vertices());
  work.append_faces(summary.get_vertex_figures());
  geom_if *own = geom;
  // geom points at a local object during the call and must be restored before work is destroyed.
  // cg was fetched earlier, so it still refers to the colours of the bound geometry.
  geom = &work;
  colour_faces_by_angle(apply_map);
  geom = own;
  cg->vertex_colours() = work.face_colours();
}

void coloring::colour_faces_by_parts(bool apply_map)
{
  col_geom *cg = colours();
  if (!cg)
    return;
  // orient_faces gets a copy, so that the faces of the bound geometry stay as stored; the face
  // indices in parts are then used on the original.
  geom_v copy;
  copy = *geom;
  std::vector<std::vector<int>> parts;
  orient_faces(copy, &parts);
  for (size_t j = 0; j < parts.size(); j++)
    for (int f : parts[j])
      cg->set_face_colour(f, number_colour((int)j, apply_map));
}

void coloring::colour_edges_by_parts(bool apply_map)
{
  col_geom *cg = colours();
  if (!cg)
    return;
  const int nv = (int)geom->view_vertices().size();
  const auto &edges = geom->view_edges();
  auto valid = [&](const std::vector<int> &e) {
    return e.size() >= 2 && e[0] >= 0 && e[0] < nv && e[1] >= 0 &&
           e[1] < nv && e[0] != e[1];
  };
  std::vector<std::vector<int>> nbrs(nv);
  for (const auto &e : edges)
    if (valid(e)) {
      nbrs[e[0]].push_back(e[1]);
      nbrs[e[1]].push_back(e[0]);
    }
  // Every vertex opens a part number, an isolated one too.
  std::vector<int> part(nv, -1);
  // The explicit stack keeps a long chain of vertices from deepening the call stack. With five
  // vertices and edges {0, 1} and {3, 4}, vertices 0 and 1 are part 0, vertex 2 is part 1,
  // vertices 3 and 4 are part 2, and the edges get 0 and 2.
  std::vector<int> stack;
  int count = 0;
  for (int v0 = 0; v0 < nv; v0++) {
    if (part[v0] >= 0)
      continue;
    part[v0] = count;
    stack.push_back(v0);
    while (!stack.empty()) {
      const int v = stack.back();
      stack.pop_back();
      for (int w : nbrs[v])
        if (part[w] < 0) {
          // Marking on push, not on pop, lets a vertex enter the stack only once.
          part[w] = count;
          stack.push_back(w);
        }
    }
    count++;
  }
  // Each edge is coloured where it stands, whichever way round it is
  // stored, so no sorted twin is added.
  for (size_t i = 0; i < edges.size(); i++)
    if (valid(edges[i]))
      cg->set_edge_colour((int)i, number_colour(part[edges[i][0]], apply_map));
}

void coloring::colour_faces_proper(bool apply_map)
{
  col_geom *cg = colours();
  if (!cg)
    return;
  const auto &faces = geom->view_faces();
  if (faces.empty())
    return;
  colour_graph g((int)faces.size(), 100);
  std::map<std::vector<int>, std::vector<int>> side_faces;
  make_edge_face_map(*geom, side_faces, false);
  // Faces on one side conflict pairwise: a side held by faces 2, 5 and 7 links 2-5, 2-7 and 5-7.
  for (const auto &sf : side_faces)
    for (size_t a = 0; a < sf.second.size(); a++)
      for (size_t b = a + 1; b < sf.second.size(); b++)
        g.add_edge(sf.second[a], sf.second[b]);
  find_proper_colouring(g);
  number_all(cg->face_colours(), faces.size(), [&](int i) {
    return number_colour(g.best_colours[i] - 1, apply_map);
  });
}

void coloring::colour_vertices_proper(bool apply_map)
{
  col_geom *cg = colours();
  if (!cg)
    return;
  const int nv = (int)geom->view_vertices().size();
  if (nv == 0)
    return;
  colour_graph g(nv, 100);
  for (const auto &f : geom->view_faces())
    for (size_t j = 0; j < f.size(); j++) {
      const int a = f[j], b = f[(j + 1) % f.size()];
      if (a >= 0 && a < nv && b >= 0 && b < nv)
        g.add_edge(a, b);
    }
  find_proper_colouring(g);
  number_all(cg->vertex_colours(), nv, [&](int i) {
    return number_colour(g.best_colours[i] - 1, apply_map);
  });
}

void coloring::colour_edges_proper(bool apply_map)
{
  col_geom *cg = colours();
  if (!cg)
    return;
  // The nodes: the face sides in sorted order, a side from a vertex to
  // itself left out.
  std::map<std::vector<int>, std::vector<int>> side_faces;
  make_edge_face_map(*geom, side_faces, false);
  std::map<std::vector<int>, int> node;
  for (const auto &sf : side_faces)
    if (sf.first[0] != sf.first[1])
      node.emplace(sf.first, (int)node.size());
  if (node.empty())
    return;
  colour_graph g((int)node.size(), 100);
  auto node_of = [&](int a, int b) {
    auto it = node.find(make_sorted_edge(a, b));
    return it == node.end() ? -1 : it->second;
  };
  for (const auto &f : geom->view_faces()) {
    const size_t n = f.size();
    // Consecutive sides meet at a vertex and so conflict. A lone face 0, 1, 2 has nodes {0, 1} =
    // 0, {0, 2} = 1 and {1, 2} = 2 and links 0-2, 2-1 and 1-0, so its sides need three colours.
    for (size_t j = 0; j < n; j++) {
      const int s0 = node_of(f[j], f[(j + 1) % n]);
      const int s1 = node_of(f[(j + 1) % n], f[(j + 2) % n]);
      if (s0 >= 0 && s1 >= 0)
        g.add_edge(s0, s1);
    }
  }
  find_proper_colouring(g);
  // A side already in the edge list is coloured there, however its ends
  // are stored; the others are appended as sorted edges.
  std::map<std::vector<int>, int> edge_index = sorted_edge_index(*geom);
  // edge_index needs no update as edges are appended, because the keys of node are distinct.
  // Listed edges that are no face side keep their colours.
  for (const auto &nd : node) {
    const colour_value col =
        number_colour(g.best_colours[nd.second] - 1, apply_map);
    auto it = edge_index.find(nd.first);
    const int idx = it != edge_index.end()
                        ? it->second
                        : geom->append_edge_unchecked(nd.first);
    cg->set_edge_colour(idx, col);
  }
}

void res_coloring::colour_faces_by_ranked_angles(bool apply_map)
{
  col_geom *cg = colours();
  if (!cg)
    return;
  const geom_summary summary(geom);
  number_all(cg->face_colours(), geom->view_faces().size(), [&](int i) {
    std::vector<double> angles;
    summary.face_plane_angles(i, angles);
    // Sorting makes the result independent of the vertex the face starts at.
    std::sort(angles.begin(), angles.end());
    const int k = (int)angles.size();
    double sum = 0;
    for (int j = 0; j < k; j++)
      sum += j * angles[j];
    if (k == 0)
      return colour_value();
    const int tri = k * (k + 1) / 2;
    // An equilateral triangle gives 60 * (0 + 1 + 2) * 50 / 6 = 1500, one with 45, 45 and 90
    // degrees (45 + 180) * 50 / 6 = 1875: the same mean angle, but different numbers.
    return number_colour((int)(sum * 50 / tri * 180 / M_PI + 0.5), apply_map);
  });
}
