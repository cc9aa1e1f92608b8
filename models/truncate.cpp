/*
 * Cuts vertices off a polyhedron in place and, separately, builds the quadrilaterals that join
 * edge ends to face points. truncate_verts only selects vertices and passes them on with its
 * summary. truncate_vertex_list first appends the new corners and faces, then rewrites the old
 * faces, and removes the cut vertices last, so that indices stay valid throughout.
 */
#include "models/truncate.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "base/vec_utils.h"
#include "geometry/geom_if.h"
#include "geometry/geom_summary.h"
#include "geometry/orient.h"

using std::map;
using std::vector;

void truncate_verts(geom_if &geom, double ratio, int order, geom_summary *info)
{
  std::unique_ptr<geom_summary> own;
  if (!info) {
    own = std::make_unique<geom_summary>(&geom);
    info = own.get();
  }
  const vector<vector<int>> &figs = info->get_vertex_figures();
  vector<int> verts;
  for (int i = 0; i < (int)figs.size(); i++)
    if (order == 0 || (int)figs[i].size() == order)
      verts.push_back(i);
  truncate_vertex_list(geom, verts, ratio, info);
}

void truncate_vertex_list(geom_if &geom, vector<int> &verts, double ratio,
                          geom_summary *info)
{
  std::unique_ptr<geom_summary> own;
  if (!info) {
    own = std::make_unique<geom_summary>(&geom);
    info = own.get();
  }
  // A copy: the record would not see the vertices appended below anyway.
  const vector<vector<int>> figs = info->get_vertex_figures();
  const int num_verts = (int)geom.view_vertices().size();

  // Exact comparison on purpose: only the midpoint makes the two cuts of an
  // edge coincide, and a ratio near it still gives two vertices.
  const bool rectify = (ratio == 0.5);

  // (neighbour a, cut vertex, next neighbour b) -> (cut on v-a, cut on v-b)
  map<std::array<int, 3>, std::array<int, 2>> corners;
  // Only when rectifying: sorted edge -> cuts made on it, in order made.
  map<vector<int>, vector<int>> edge_cuts;

  vector<int> cut;
  for (int v : verts) {
    if (v < 0 || v >= num_verts || v >= (int)figs.size())
      continue;
    cut.push_back(v);
    const vector<int> &fig = figs[v];
    const int n = (int)fig.size();
    const int base = (int)geom.view_vertices().size();
    const coord3 pv = geom.vertex_at(v);
    vector<int> face;
    for (int j = 0; j < n; j++) {
      const coord3 pw = geom.vertex_at(fig[j]);
      geom.append_vertex(pv + ratio * (pw - pv));
      // With neighbours a, b, c and base 8, (a, v, b) maps to (8, 9) and (c, v, a) to (10, 8).
      corners[{fig[j], v, fig[(j + 1) % n]}] = {base + j, base + (j + 1) % n};
      if (rectify)
        edge_cuts[make_sorted_edge(v, fig[j])].push_back(base + j);
      face.push_back(base + j);
    }
    geom.append_face(face);
  }

  vector<vector<int>> &faces = geom.face_store();
  // The new faces are visited too but stay unchanged: their corners are numbered from num_verts
  // up, and no key has such a middle vertex.
  for (auto &face : faces) {
    const int n = (int)face.size();
    if (n == 0)
      continue;
    vector<int> out;
    for (int i = 0; i < n; i++) {
      const int a = face[i], v = face[(i + 1) % n], b = face[(i + 2) % n];
      auto it = corners.find({a, v, b});
      if (it != corners.end()) {
        out.push_back(it->second[0]);
        out.push_back(it->second[1]);
        continue;
      }
      // The vertex figure may run against the face, in which case the two cuts are taken in
      // reverse.
      it = corners.find({b, v, a});
      if (it != corners.end()) {
        out.push_back(it->second[1]);
        out.push_back(it->second[0]);
        continue;
      }
      out.push_back(v);
    }
    face = out;
  }

  if (rectify) {
    map<int, int> to;
    // An edge with one cut end has a single entry and keeps it; with two, the later vertex folds
    // into the earlier.
    for (const auto &kv : edge_cuts)
      if (kv.second.size() == 2)
        to[kv.second[1]] = kv.second[0];
    merge_vertices_by_map(geom, to);
  }
  // Removal renumbers vertices, so it must follow the merge, whose map uses the present numbers.
  geom.remove_vertices(cut);
  std::sort(cut.begin(), cut.end());
  verts = cut;
}

void make_edge_join(const geom_if &in, geom_if &out, bool face_centres)
{
  out.append_vertices(in.view_vertices());
  const int nv = (int)in.view_vertices().size();
  for (const auto &face : in.view_faces())
    out.append_vertex(face_centres ? centroid(in.view_vertices(), face)
                                   : coord3(0, 0, 0));

  map<vector<int>, vector<int>> edge_faces;
  make_edge_face_map(in, edge_faces, false);
  // Face f's added vertex is nv + f. For make_cube, edge 0-1 between faces 2 and 4 joins vertices
  // 0 and 1 with 10 and 12.
  for (const auto &kv : edge_faces)
    if (kv.second.size() >= 2)
      out.append_face({kv.first[0], nv + kv.second[0], kv.first[1],
                       nv + kv.second[1]});
}
