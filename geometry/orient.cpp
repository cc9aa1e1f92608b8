/*
 * Works on whole geometries: makes face windings agree, merges vertices, projects onto a sphere
 * and builds the polar dual. orient_faces walks from face to face over shared sides found by
 * make_edge_face_map and turns neighbours with orient_face_by_edge. make_dual first has
 * make_dual_vertices place one vertex per face, then collects for each vertex the steps between
 * faces across its sides and chains them into a dual face. The dual relies on index order: dual
 * vertex i is face i and dual face i is vertex i.
 */
#include "geometry/orient.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/col_geom.h"

using std::map;
using std::pair;
using std::vector;

void make_edge_face_map(const geom_if &geom, map<vector<int>, vector<int>> &out,
                        bool by_direction)
{
  const vector<vector<int>> &faces = geom.view_faces();
  for (int i = 0; i < (int)faces.size(); i++) {
    const vector<int> &face = faces[i];
    const size_t n = face.size();
    for (size_t k = 0; k < n; k++) {
      const int a = face[k];
      const int b = face[(k + 1) % n];
      const vector<int> key = make_sorted_edge(a, b);
      if (!by_direction) {
        out[key].push_back(i);
        continue;
      }
      // For the face 0 1 2 the sides 0-1 and 1-2 go to slot 0, while 2-0 runs back and goes to
      // slot 1 of its edge. A later face running the same way along a side replaces the earlier
      // one.
      const int slot = (b < a) ? 1 : 0;
      auto it = out.find(key);
      if (it == out.end()) {
        it = out.emplace(key, vector<int>(2, -1)).first;
      }
      it->second[slot] = i;
    }
  }
}

void orient_face_by_edge(vector<int> &face, int from, int to)
{
  auto it = std::find(face.begin(), face.end(), from);
  if (it == face.end())
    return;
  auto next = it + 1;
  if (next == face.end())
    next = face.begin();
  if (*next != to)
    std::reverse(face.begin(), face.end());
}

int orient_faces(geom_if &geom, vector<vector<int>> *parts)
{
  // Built once, before any face is turned: the keys are sorted edges, which reversing a face does
  // not change.
  map<vector<int>, vector<int>> edge_faces;
  make_edge_face_map(geom, edge_faces, false);
  vector<vector<int>> &faces = geom.face_store();
  const int nf = (int)faces.size();

  // Depth first without recursion: per face the next side to visit (-1
  // when all are done) and the face it was reached from.
  vector<bool> visited(nf, false);
  vector<int> next_side(nf, 0);
  vector<int> came_from(nf, -1);
  int num_parts = 0;
  for (int seed = 0; seed < nf; seed++) {
    if (visited[seed])
      continue;
    visited[seed] = true;
    if (parts)
      parts->push_back(vector<int>(1, seed));
    int cur = seed;
    if (faces[cur].empty())
      next_side[cur] = -1;
    while (true) {
      if (next_side[cur] == -1) {
        if (cur == seed)
          break;
        cur = came_from[cur];
        continue;
      }
      const vector<int> &face = faces[cur];
      const int n = (int)face.size();
      const int k = next_side[cur];
      // Advanced before the walk moves on, so that the return to this face goes on with its next
      // side.
      next_side[cur] = (k + 1 < n) ? k + 1 : -1;
      const int v = face[k];
      const int w = face[(k + 1) % n];
      const vector<int> &users = edge_faces[make_sorted_edge(v, w)];
      int nbr = -1;
      if (!users.empty() && users[0] != cur)
        nbr = users[0];
      else if (users.size() > 1)
        nbr = users[1];
      if (nbr < 0 || visited[nbr])
        continue;
      // Neighbours agree when they run along the shared side in opposite directions, hence w
      // before v. A face is turned at most once, before its own sides are walked, so the positions
      // in next_side stay valid.
      orient_face_by_edge(faces[nbr], w, v);
      visited[nbr] = true;
      if (faces[nbr].empty())
        next_side[nbr] = -1;
      if (parts)
        parts->back().push_back(nbr);
      came_from[nbr] = cur;
      cur = nbr;
    }
    num_parts++;
  }
  return num_parts;
}

void reverse_all_faces(geom_if &geom)
{
  for (vector<int> &face : geom.face_store())
    std::reverse(face.begin(), face.end());
}

void merge_vertices_by_map(geom_if &geom, const map<int, int> &to)
{
  // Replacement is a single step, so no value in the map should itself be a key: with 5 to 3 and 3
  // to 1, an index 5 becomes 3, a vertex that is removed at the end.
  auto replace = [&](int &idx) {
    auto it = to.find(idx);
    if (it != to.end())
      idx = it->second;
  };

  vector<int> dead_faces;
  vector<vector<int>> &faces = geom.face_store();
  for (int i = 0; i < (int)faces.size(); i++) {
    vector<int> &face = faces[i];
    for (int &idx : face)
      replace(idx);
    // With 3 merged into 0, the face 0 1 2 3 turns into 0 1 2 0. unique catches repeats next to
    // each other in the list; the repeat across the ends needs its own test.
    face.erase(std::unique(face.begin(), face.end()), face.end());
    if (face.size() > 1 && face.back() == face.front())
      face.pop_back();
    if (face.size() < 3)
      dead_faces.push_back(i);
  }
  geom.remove_faces(dead_faces);

  vector<int> dead_edges;
  vector<vector<int>> &edges = geom.edge_store();
  for (int i = 0; i < (int)edges.size(); i++) {
    vector<int> &edge = edges[i];
    for (int &idx : edge)
      replace(idx);
    if (edge.size() >= 2 && edge[0] == edge[1])
      dead_edges.push_back(i);
  }
  geom.remove_edges(dead_edges);

  vector<int> keys;
  for (const auto &kv : to)
    keys.push_back(kv.first);
  geom.remove_vertices(keys);
}

unsigned project_to_sphere(geom_if &geom, coord3 centre, double radius)
{
  vector<coord3> &verts = geom.vertex_store();
  for (coord3 &v : verts) {
    const coord3 d = v - centre;
    const double len = d.len();
    if (len > 1e-20)
      v = d * (radius / len);
    else
      v = coord3(0, 0, radius);
  }
  return (unsigned)verts.size();
}

void make_dual_vertices(const geom_if &geom, geom_if *dual, double radius,
                        coord3 centre, double inf_dist)
{
  dual->clear_vertex_list();
  const vector<coord3> &verts = geom.view_vertices();
  for (const vector<int> &face : geom.view_faces()) {
    if (radius == 0.0) {
      dual->append_vertex(centre);
      continue;
    }
    const int n = (int)face.size();
    coord3 normal;
    for (int k = 0; k < n && !normal.is_set(); k++)
      for (int l = k + 1; l < n && !normal.is_set(); l++)
        for (int m = l + 1; m < n; m++) {
          const coord3 c = cross(verts[face[l]] - verts[face[k]],
                                 verts[face[m]] - verts[face[l]]);
          if (c.len() > 1e-15) {
            normal = c;
            break;
          }
        }
    if (!normal.is_set()) {
      // No plane: still give the face its vertex, far out in the direction
      // of the face, so that the dual vertices of later faces keep their
      // indices.
      const coord3 dir =
          n ? (centroid(verts, face) - centre).unit() : coord3(0, 0, 1);
      dual->append_vertex(centre + inf_dist * dir);
      continue;
    }
    const coord3 u = normal.unit();
    const double d = dot(verts[face[0]] - centre, u);
    // The pole lies along the normal at radius squared over plane distance: radius 2 and distance
    // 4 give 1. The winding does not matter here, as d and u change sign together. A d of 0 makes
    // s infinite, which the next test replaces with inf_dist.
    double s = radius * radius / d;
    if (std::fabs(d) < 1e-15 || std::fabs(s) > inf_dist)
      s = (d < 0) ? -inf_dist : inf_dist;
    dual->append_vertex(centre + s * u);
  }
}

namespace {

// Chains a vertex's steps (pairs of faces) into the cycle of faces around
// it.
vector<int> chain_face_steps(vector<int> steps)
{
  const size_t len = steps.size();
  // Each round brings the pair that continues from end to position j + 2. The pairs 0 1, 2 0, 1 2
  // become 0 1, 1 2, 2 0; unique leaves 0 1 2 0, and the closing 0 is dropped.
  for (size_t j = 0; j + 2 < len; j += 2) {
    const int end = steps[j + 1];
    size_t p = j + 3;
    while (p < len && steps[p] != end)
      p++;
    if (p == len)
      continue; // the step at j + 2 goes on from here
    // An even p is the start of a pair, which moves as it is; an odd p is its end, so the pair is
    // turned round.
    if (p % 2 == 0) {
      std::swap(steps[j + 2], steps[p]);
      std::swap(steps[j + 3], steps[p + 1]);
    }
    else {
      const int s0 = steps[p - 1];
      const int s1 = steps[p];
      steps[p - 1] = steps[j + 2];
      steps[p] = steps[j + 3];
      steps[j + 2] = s1;
      steps[j + 3] = s0;
    }
  }
  steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
  if (!steps.empty())
    steps.pop_back();
  return steps;
}

} // namespace

void make_dual(const geom_if &geom, geom_if *dual, double radius,
               coord3 centre, double inf_dist)
{
  make_dual_vertices(geom, dual, radius, centre, inf_dist);

  const int nv = (int)geom.view_vertices().size();
  const vector<vector<int>> &faces = geom.view_faces();
  map<pair<int, int>, pair<int, int>> side_faces;
  for (int i = 0; i < (int)faces.size(); i++) {
    const vector<int> &face = faces[i];
    const size_t n = face.size();
    for (size_t k = 0; k < n; k++) {
      const int a = face[k];
      const int b = face[(k + 1) % n];
      const pair<int, int> key(std::min(a, b), std::max(a, b));
      auto it = side_faces.find(key);
      if (it == side_faces.end())
        side_faces.emplace(key, pair<int, int>(i, 0));
      else {
        it->second.second = i;
        // On consistently oriented faces this leaves first as the face in which the side runs from
        // the higher to the lower index, and second as the other. The steps below then lead, at
        // both ends, from the face whose side runs into the vertex to the one whose side leaves
        // it.
        if (a > b)
          std::swap(it->second.first, it->second.second);
      }
    }
  }

  vector<vector<int>> steps(nv > 0 ? nv : 0);
  for (const auto &kv : side_faces) {
    const int lo = kv.first.first;
    const int hi = kv.first.second;
    const int fa = kv.second.first;
    const int fb = kv.second.second;
    if (lo < 0 || hi >= nv)
      continue; // not a vertex of geom
    steps[lo].push_back(fa);
    steps[lo].push_back(fb);
    steps[hi].push_back(fb);
    steps[hi].push_back(fa);
  }

  dual->clear_edge_list();

  const col_geom *cg = colours_of(geom);
  col_geom *dual_cg = colours_of(*dual);
  if (cg && dual_cg) {
    dual_cg->face_colours() = cg->vertex_colours();
    dual_cg->vertex_colours() = cg->face_colours();
    map<pair<int, int>, int> edge_idx;
    const vector<vector<int>> &edges = geom.view_edges();
    for (int i = 0; i < (int)edges.size(); i++)
      if (edges[i].size() == 2)
        edge_idx.emplace(pair<int, int>(edges[i][0], edges[i][1]), i);
    if (!edge_idx.empty())
      for (const auto &kv : side_faces) {
        auto it = edge_idx.find(kv.first);
        if (it == edge_idx.end())
          continue;
        const int idx =
            dual->append_edge_between(kv.second.first, kv.second.second);
        dual_cg->set_edge_colour(idx, cg->get_edge_colour(it->second));
      }
  }

  // Faces are appended in vertex order, which is what the face colours copied above are keyed by.
  if (nv > 2)
    for (int v = 0; v < nv; v++)
      dual->append_face(chain_face_steps(steps[v]));
}
