#include "geometry/vertex_figure.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "geometry/orient.h"

// Position of the first v in list, or -1.
static int find_index(const std::vector<int> &list, int v)
{
  auto it = std::find(list.begin(), list.end(), v);
  return it == list.end() ? -1 : (int)(it - list.begin());
}

// Neighbours of every vertex from the explicit edges and the face sides,
// without a cyclic meaning.
static void neighbour_lists(const geom_if &geom,
                            std::vector<std::vector<int>> &figs)
{
  std::vector<std::vector<int>> pairs = geom.view_edges();
  collect_face_edges(geom, pairs);
  for (const auto &e : pairs) {
    if (e.size() < 2)
      continue;
    figs[e[0]].push_back(e[1]);
    figs[e[1]].push_back(e[0]);
  }
}

// Chains the neighbours of each vertex through the faces around it, which
// are the faces of the dual. False when a face listed around a vertex does
// not contain it (a dual of an open surface may link such faces).
static bool chain_figures(const geom_if &geom,
                          const std::vector<std::vector<int>> &around,
                          std::vector<std::vector<int>> &figs)
{
  const std::vector<std::vector<int>> &faces = geom.view_faces();
  // Where each vertex stands in each face, so that a face of many
  // vertices is not searched once for every one of them.
  const long long nv = (long long)figs.size();
  std::unordered_map<long long, int> place;
  size_t entries = 0;
  for (const auto &f : faces)
    entries += f.size();
  place.reserve(entries);
  for (size_t fi = 0; fi < faces.size(); fi++)
    for (int p = (int)faces[fi].size() - 1; p >= 0; p--)
      place[(long long)fi * nv + faces[fi][p]] = p; // the first place wins
  auto find_in_face = [&](int fi, int v) {
    const auto it = place.find((long long)fi * nv + v);
    return it == place.end() ? -1 : it->second;
  };

  for (int i = 0; i < (int)figs.size(); i++) {
    const std::vector<int> &fs = around[i];
    const int m = (int)fs.size();
    std::vector<int> &fig = figs[i];
    for (int j = 0; j < m; j++) {
      const std::vector<int> &f = faces[fs[j]];
      const int pos = find_in_face(fs[j], i);
      if (pos < 0)
        return false;
      const int sz = (int)f.size();
      const int prev = f[(pos - 1 + sz) % sz];
      const int next = f[(pos + 1) % sz];
      if (j == 0)
        fig.push_back(find_in_face(fs[1 % m], next) < 0 ? prev : next);
      else
        fig.push_back(next == fig.back() ? prev : next);
    }
  }
  return true;
}

void geom_summary::find_vertex_figures()
{
  const int num_verts = (int)geom->view_vertices().size();
  // Built afresh, so that a second run does not append again.
  vertex_figures.clear();
  vertex_figures.resize(num_verts);
  if (dual.view_faces().empty()) {
    dual.clear_geometry();
    make_dual(*geom, &dual, 0, coord3(0, 0, 0), 1e20);
  }
  const std::vector<std::vector<int>> &around = dual.view_faces();
  bool use_cycles = !around.empty() && (int)around.size() >= num_verts;
  for (int i = 0; use_cycles && i < num_verts; i++)
    if (around[i].size() < 2)
      use_cycles = false;

  if (use_cycles) {
    orient_faces(dual, nullptr);
    if (!chain_figures(*geom, around, vertex_figures)) {
      use_cycles = false;
      vertex_figures.assign(num_verts, std::vector<int>());
    }
  }
  if (!use_cycles) {
    neighbour_lists(*geom, vertex_figures);
    return;
  }

  // One sense for all: in the first face around vertex 0, the vertex
  // before it is followed in its figure by the vertex after it.
  if (num_verts > 0) {
    const std::vector<int> &f = geom->face_at(around[0][0]);
    const int sz = (int)f.size();
    const int pos = find_index(f, 0);
    const int prev = f[(pos - 1 + sz) % sz];
    const int next = f[(pos + 1) % sz];
    const std::vector<int> &fig = vertex_figures[0];
    const int k = find_index(fig, prev);
    if (k >= 0 && fig[(k + 1) % fig.size()] != next)
      for (auto &entry : vertex_figures)
        std::reverse(entry.begin(), entry.end());
  }
}

const std::vector<std::vector<int>> &geom_summary::get_vertex_figures()
{
  if (vertex_figures.empty())
    find_vertex_figures();
  return vertex_figures;
}

void geom_summary::find_vertex_excess()
{
  const std::vector<std::vector<int>> &figs = get_vertex_figures();
  const std::vector<coord3> &verts = geom->view_vertices();
  const int num_verts = (int)verts.size();
  vertex_excess.assign(num_verts, 0.0);
  vertex_excess_lims.restart();
  // Counted afresh, so that asking a second time does not count twice.
  vertex_excess_counts.clear();
  for (int i = 0; i < num_verts; i++) {
    const std::vector<int> &fig = figs[i];
    const int n = (int)fig.size();
    std::vector<coord3> d(n);
    for (int k = 0; k < n; k++)
      d[k] = verts[i] - verts[fig[k]];
    double excess = 0;
    for (int p = 1; p < n - 1; p++) {
      const coord3 pts[3] = {d[0], d[p], d[p + 1]};
      const bool negative = dot(cross(pts[1], pts[2]), pts[0]) > 0;
      double angle_sum = 0;
      for (int k = 0; k < 3; k++) {
        const coord3 n1 = cross(pts[(k + 2) % 3], pts[k]).unit();
        const coord3 n2 = cross(pts[k], pts[(k + 1) % 3]).unit();
        double term = std::acos(std::max(-1.0, std::min(1.0, dot(n1, n2))));
        if (negative)
          term = 2 * M_PI - term;
        angle_sum += term;
      }
      excess += angle_sum - M_PI;
    }
    vertex_excess[i] = excess;

    elem_lims &lims = vertex_excess_lims;
    if (excess > lims.max) {
      lims.max = excess;
      lims.max_idx[0] = i;
    }
    if (excess < lims.min) {
      lims.min = excess;
      lims.min_idx[0] = i;
    }
    if (std::fabs(excess) < std::fabs(lims.near)) {
      lims.near = excess;
      lims.near_idx[0] = i;
    }
    vertex_excess_counts[excess]++;
  }
}

void geom_summary::find_vertex_normals()
{
  const std::vector<coord3> &verts = geom->view_vertices();
  const int num_verts = (int)verts.size();
  vertex_normals.assign(num_verts, coord3(0, 0, 0));
  std::vector<int> counts(num_verts, 0);
  for (const auto &f : geom->view_faces()) {
    const coord3 norm = face_normal(verts, f, false).unit();
    for (int v : f) {
      vertex_normals[v] += norm;
      counts[v]++;
    }
  }
  for (int i = 0; i < num_verts; i++) {
    if (counts[i])
      vertex_normals[i] /= counts[i];
    else
      vertex_normals[i] = coord3();
  }
}

void geom_summary::find_free_vertices()
{
  const int num_verts = (int)geom->view_vertices().size();
  std::vector<bool> used(num_verts, false);
  auto mark = [&](const std::vector<std::vector<int>> &elems) {
    for (const auto &elem : elems)
      for (int v : elem)
        if (v >= 0 && v < num_verts)
          used[v] = true;
  };
  mark(geom->view_faces());
  mark(geom->view_edges());
  free_vertices.clear();
  for (int i = 0; i < num_verts; i++)
    if (!used[i])
      free_vertices.push_back(i);
  free_vertices_found = true;
}
