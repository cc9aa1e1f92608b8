#include "solids/bond.h"

#include <algorithm>
#include <map>
#include <utility>

#include "base/mat_utils.h"
#include "geometry/geom_if.h"
#include "geometry/orient.h"

using std::map;
using std::pair;
using std::vector;

namespace {

int wrap(long i, int n) { return (int)(((i % n) + n) % n); }

bool valid_face(const geom_if &g, int f)
{
  return f >= 0 && f < (int)g.view_faces().size() && !g.face_at(f).empty();
}

} // namespace

bool bond_faces(geom_if &geom, geom_if &part, int face, int part_face,
                int offset, bool merge)
{
  if (!valid_face(geom, face) || !valid_face(part, part_face))
    return false;
  const vector<int> g_face = geom.face_at(face);
  const vector<int> p_face = part.face_at(part_face);
  const int n = g_face.size();
  const int m = p_face.size();
  offset = wrap(offset, n);

  // The part face runs the other way round, so that the part ends up on the
  // far side of the face.
  auto part_pos = [&](int i) { return wrap((long)offset - i, m); };
  vector<coord3> to, from;
  for (int i = 0; i < n; i++) {
    to.push_back(geom.vertex_at(g_face[i]));
    from.push_back(part.vertex_at(p_face[part_pos(i)]));
  }
  transform_vertices(part, make_points_alignment(from, to));

  if (!merge)
    return true;

  const int c = geom.view_vertices().size();
  map<int, int> pairing;
  for (int i = 0; i < m; i++)
    pairing[p_face[part_pos(i)] + c] = g_face[i % n];

  geom.remove_faces({face});
  part.remove_faces({part_face});
  geom.append_geom(part);
  merge_vertices_by_map(geom, pairing);
  return true;
}

bool close_holes(geom_if &geom)
{
  // Each undirected edge is keyed against the first side seen on it, so a
  // new face built along the keys runs against its neighbours.
  map<pair<int, int>, int> sides;
  for (const vector<int> &f : geom.view_faces())
    for (size_t j = 0; j < f.size(); j++) {
      const int a = f[j];
      const int b = f[(j + 1) % f.size()];
      auto it = sides.find({a, b});
      if (it == sides.end())
        it = sides.find({b, a});
      if (it != sides.end())
        it->second++;
      else
        sides[{b, a}] = 1;
    }

  // Slot 0 of a rim vertex leads on along the loop, slot 1 leads back.
  map<int, pair<int, int>> open;
  for (const auto &kv : sides) {
    if (kv.second != 1)
      continue;
    const int ends[2] = {kv.first.first, kv.first.second};
    for (int j = 0; j < 2; j++) {
      const int v = ends[j];
      const int w = ends[1 - j];
      auto it = open.find(v);
      if (it == open.end()) {
        pair<int, int> slots(-1, -1);
        (j == 0 ? slots.first : slots.second) = w;
        open[v] = slots;
      }
      else if (it->second.first == -1)
        it->second.first = w;
      else if (it->second.second == -1)
        it->second.second = w;
      else
        return false;
    }
  }

  while (!open.empty()) {
    vector<int> loop;
    int prev = -1;
    int cur = open.begin()->first;
    for (;;) {
      loop.push_back(cur);
      auto it = open.find(cur);
      const int next = (it->second.first == prev) ? it->second.second
                                                  : it->second.first;
      open.erase(it);
      prev = cur;
      cur = next;
      if (open.find(cur) == open.end())
        break;
    }
    geom.append_face(loop);
  }
  return true;
}

namespace {

// Position i of f holding e0 with e1 beside it; dir 1 when e1 follows,
// -1 when it comes before. False when there is none.
bool find_edge(const vector<int> &f, int e0, int e1, int &pos, int &dir)
{
  const int n = f.size();
  for (int i = 0; i < n; i++) {
    if (f[i] != e0)
      continue;
    if (f[(i + 1) % n] == e1) {
      pos = i;
      dir = 1;
      return true;
    }
    if (f[(i - 1 + n) % n] == e1) {
      pos = i;
      dir = -1;
      return true;
    }
  }
  return false;
}

} // namespace

bool join_faces(vector<int> &face, vector<int> &other, const vector<int> &edge)
{
  if (edge.size() < 2)
    return false;
  int e0 = edge[0];
  int e1 = edge[1];
  int pos, dir;
  if (!find_edge(face, e0, e1, pos, dir))
    return false;
  const int n = face.size();
  if (dir == 1)
    std::rotate(face.begin(), face.begin() + (pos + 1) % n, face.end());
  else {
    std::rotate(face.begin(), face.begin() + pos, face.end());
    std::swap(e0, e1);
  }

  // face now runs e1 ... e0; other must run e0 ... e1.
  if (!find_edge(other, e0, e1, pos, dir))
    return false;
  const int k = other.size();
  if (dir == 1) {
    std::rotate(other.begin(), other.begin() + (pos + 1) % k, other.end());
    std::reverse(other.begin(), other.end());
  }
  else
    std::rotate(other.begin(), other.begin() + pos, other.end());
  if (k >= 3)
    face.insert(face.end(), other.begin() + 1, other.end() - 1);
  return true;
}
