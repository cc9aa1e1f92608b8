#include "models/repeat.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "colour/coloring.h"
#include "geometry/col_geom.h"
#include "geometry/geom_if.h"
#include "geometry/orient.h"
#include "symmetry/symmetry.h"

namespace {

// A mirroring transformation turns the faces of its copy inside out.
bool reverses_orientation(const mat4 &m)
{
  return det3(m) < 0;
}

// Every face side becomes an edge and the old edges are kept, as
// add_face_edges does, but each old edge is looked up in the sorted sides
// rather than in the whole list: a model that is itself a repeat brings as
// many edges as sides, and the one-by-one search made it quadratic. Edge
// colours are dropped; the caller colours every edge.
void add_face_edges_uncoloured(geom_if &geom)
{
  const std::vector<std::vector<int>> old_edges = geom.view_edges();
  geom.clear_edge_list();
  std::vector<std::vector<int>> &edges = geom.edge_store();
  collect_face_edges(geom, edges);
  const size_t sides = edges.size();
  std::set<std::vector<int>> extra;
  for (std::vector<int> e : old_edges) {
    if (e.size() >= 2 && e[1] < e[0])
      std::swap(e[0], e[1]);
    if (!std::binary_search(edges.begin(), edges.begin() + sides, e) &&
        extra.insert(e).second)
      edges.push_back(std::move(e));
  }
}

} // namespace

void repeat_by_transforms(geom_if &out, const geom_if &in,
                          const transform_set &ts, int flags)
{
  // Copy first: out may be in.
  col_geom_v model;
  model.append_geom(in);
  out.clear_geometry();
  // The sides of every copy are the model's: make them edges once.
  if (flags & repeat_colour_edges)
    add_face_edges_uncoloured(model);

  int k = 0;
  for (const mat4 &trans : ts) {
    col_geom_v copy = model;
    transform_vertices(copy, trans);
    if (reverses_orientation(trans))
      reverse_all_faces(copy);
    coloring clrg(&copy);
    if (flags & repeat_colour_vertices)
      clrg.colour_all_vertices(colour_value(k));
    if (flags & repeat_colour_edges)
      clrg.colour_all_edges(colour_value(k));
    if (flags & repeat_colour_faces)
      clrg.colour_all_faces(colour_value(k));
    out.append_geom(copy);
    k++;
  }
}

void repeat_by_symmetry(geom_if &geom, const std::string &whole_sym,
                        const std::string &part_sym, mat4 alignment)
{
  sym_group whole;
  sym_group part;
  if (!whole.init_from_name(whole_sym) || !part.init_from_name(part_sym))
    return;
  // A compound turned within its own part's symmetry names one group
  // twice: make its transformations once.
  const transform_set whole_ts = whole.get_transforms();
  transform_set reps;
  find_coset_reps(reps, whole_ts,
                  whole_sym == part_sym ? whole_ts : part.get_transforms(),
                  alignment);
  transform_vertices(geom, alignment);
  repeat_by_transforms(geom, geom, reps,
                       repeat_colour_vertices | repeat_colour_edges |
                           repeat_colour_faces);
}

bool repeat_by_sym_group(geom_if &out, const geom_if &in,
                         const sym_group &sym, char flags)
{
  transform_set ts;
  sym.fill_transforms(ts);
  // Returning here keeps the contents of out, which repeat_by_transforms would clear.
  if (ts.empty())
    return false;
  repeat_by_transforms(out, in, ts, flags);
  return true;
}

namespace {

// The element itself, then a copy for every combination of its far
// vertices swapped for their twins: each far position doubles the list.
std::vector<std::vector<int>> twin_variants(const std::vector<int> &elem,
                                            const std::map<int, int> &twins)
{
  std::vector<std::vector<int>> variants(1, elem);
  for (size_t p = 0; p < elem.size(); p++) {
    const auto it = twins.find(elem[p]);
    if (it == twins.end())
      continue;
    // The size is fixed first because the loop appends to the list it reads. With twins 4 to 10
    // and 7 to 11, {4, 7} grows to {4, 7}, {10, 7}, {4, 11}, {10, 11}.
    const size_t sz = variants.size();
    for (size_t i = 0; i < sz; i++) {
      std::vector<int> var = variants[i];
      var[p] = it->second;
      variants.push_back(var);
    }
  }
  return variants;
}

} // namespace

void repair_far_dual_vertices(geom_if &geom, coord3 centre, double dist)
{
  col_geom *cg = colours_of(geom);
  std::map<int, int> twins;
  // Counted before twins are appended, so the loop does not visit them.
  const int v_cnt = (int)geom.view_vertices().size();
  for (int t = 0; t < v_cnt; t++) {
    const coord3 rel = geom.vertex_at(t) - centre;
    if (rel.len2() <= dist * dist)
      continue;
    const coord3 u = rel.unit();
    // With centre at the origin and dist 1140, a vertex at (5000, 0, 0) moves to (1140, 0, 0) and
    // its twin goes to (-1140, 0, 0).
    geom.edit_vertices()[t] = centre + u * dist;
    const int twin = geom.append_vertex(centre - u * dist);
    twins[t] = twin;
    if (cg)
      cg->set_vertex_colour(twin, cg->get_vertex_colour(t));
  }
  if (twins.empty())
    return;

  for (auto &face : geom.edit_faces()) {
    // A face {0, 1, 2} whose vertex 2 has twin 9 becomes {0, 1, 2, 0, 1, 9}; a second far vertex
    // would double it again.
    std::vector<int> joined;
    for (const auto &var : twin_variants(face, twins))
      joined.insert(joined.end(), var.begin(), var.end());
    face = joined;
  }

  const int e_cnt = (int)geom.view_edges().size();
  for (int e = 0; e < e_cnt; e++) {
    const auto variants = twin_variants(geom.edge_at(e), twins);
    const colour_value col = cg ? cg->get_edge_colour(e) : colour_value();
    // Variant 0 is the edge already in the list.
    for (size_t i = 1; i < variants.size(); i++) {
      std::vector<int> edge = variants[i];
      const int idx = geom.append_edge(edge);
      if (cg)
        cg->set_edge_colour(idx, col);
    }
  }
}

void clamp_to_sphere(geom_if &geom, coord3 centre, double radius)
{
  for (auto &v : geom.edit_vertices()) {
    const coord3 rel = v - centre;
    // Vertices on or inside the sphere stay, and rel cannot be zero where unit() is taken.
    if (rel.len2() > radius * radius)
      v = centre + rel.unit() * radius;
  }
}
