/*
 * Collects vectors from a geometry and builds the zonohedron they span. make_zonohedron groups the
 * star by the planes that pairs of vectors lie in, zonogon_points groups the vectors of one plane
 * by direction, and zone_segment_ends reduces one direction to a segment. On the way back,
 * side_sums gives the shifts that carry a segment to two opposite sides of its polygon and a
 * polygon to two opposite sides of the solid, and a convex hull turns the points into faces.
 * direction_map does the grouping at both levels, with canonical_direction giving opposite vectors
 * one key.
 */
#include "models/vector_star.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "geometry/geom_if.h"
#include "geometry/geom_summary.h"
#include "geometry/hull.h"
#include "models/services.h"

using std::set;
using std::vector;

// The returned reference points into a vector that grows with each new key, so use it before the
// next look-up.
std::set<int> &direction_map::operator[](const coord3 &dir)
{
  const bool usable = dir.is_set() && std::isfinite(dir.x) &&
                      std::isfinite(dir.y) && std::isfinite(dir.z);
  // A NaN in a cell would break the ordering of the map, so unusable directions share one entry
  // kept off the grid.
  if (!usable) {
    if (unset_entry < 0) {
      unset_entry = (int)keys.size();
      keys.push_back(coord3());
      sets.emplace_back();
    }
    return sets[unset_entry];
  }

  // Cells stay doubles: a component of 1 gives about 1e10, too large for a 32-bit int but still a
  // whole number that a double holds exactly.
  const cell c = {std::floor(dir.x / eps), std::floor(dir.y / eps),
                  std::floor(dir.z / eps)};
  int found = -1;
  // Keys within eps may lie across a cell border, as 0.9e-10 in cell 0 and 1.1e-10 in cell 1, so
  // the neighbouring cells are searched too.
  for (int dx = -1; dx <= 1; dx++)
    for (int dy = -1; dy <= 1; dy++)
      for (int dz = -1; dz <= 1; dz++) {
        auto it = cells.find({c[0] + dx, c[1] + dy, c[2] + dz});
        if (it == cells.end())
          continue;
        for (int idx : it->second)
          if ((found < 0 || idx < found) &&
              compare_coords_eps(dir, keys[idx], eps) == 0)
            found = idx;
      }
  if (found >= 0)
    return sets[found];

  cells[c].push_back((int)keys.size());
  keys.push_back(dir);
  sets.emplace_back();
  return sets.back();
}

vector<int> direction_map::key_order() const
{
  auto rank = [this](int i) {
    const coord3 &k = keys[i];
    if (i == unset_entry)
      return std::make_tuple(0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    return std::make_tuple(1, std::round(k.x / eps), std::round(k.y / eps),
                           std::round(k.z / eps), k.x, k.y, k.z);
  };
  vector<int> order(keys.size());
  for (int i = 0; i < (int)order.size(); i++)
    order[i] = i;
  std::sort(order.begin(), order.end(),
            [&rank](int a, int b) { return rank(a) < rank(b); });
  return order;
}

coord3 canonical_direction(coord3 v)
{
  // (0, -2, 1) has x inside the tolerance and y below it, so it becomes (0, 2, -1), the same
  // result as for (0, 2, -1) itself.
  const double t = 1e-12;
  if (v.x < -t || (v.x < t && (v.y < -t || (v.y < t && v.z < -t))))
    return -v;
  return v;
}

vector<coord3> make_vector_star(const geom_if &geom, char kind, coord3 centre)
{
  vector<coord3> star;
  collect_star_vectors(geom, star, kind, centre);
  return star;
}

void collect_star_vectors(const geom_if &geom, vector<coord3> &star, char kind,
                          coord3 centre)
{
  star.clear();
  const vector<coord3> &verts = geom.view_vertices();
  if (kind == 'v') {
    for (const auto &v : verts) {
      const coord3 d = v - centre;
      if (d.len2() > 1e-24)
        star.push_back(d);
    }
  }
  else if (kind == 'e') {
    for (const auto &e : geom.view_edges())
      star.push_back(geom.vertex_at(e[1]) - geom.vertex_at(e[0]));
  }
  else if (kind == 'a') {
    for (size_t i = 0; i < verts.size(); i++)
      for (size_t j = i + 1; j < verts.size(); j++)
        star.push_back(verts[j] - verts[i]);
  }
  else if (kind == 'i') {
    geom_summary info(&geom);
    for (const auto &e : info.get_face_sides())
      star.push_back(geom.vertex_at(e[1]) - geom.vertex_at(e[0]));
  }
}

bool make_vector_sum_hull(geom_if &geom, const vector<coord3> &star,
                          char *errmsg)
{
  return make_zonohedron(geom, star, errmsg);
}

namespace {

// The sums of the vectors outside members that lie on the positive side of
// dir, and of those that do not.
void side_sums(const vector<coord3> &vecs, const set<int> &members,
               const coord3 &dir, coord3 &pos, coord3 &neg)
{
  // The point of the solid furthest along dir takes every vector with a positive component along
  // it and none of the negative ones; that is pos, and neg is its opposite. The members are left
  // out because they span the face itself.
  pos = coord3(0, 0, 0);
  neg = coord3(0, 0, 0);
  for (int k = 0; k < (int)vecs.size(); k++)
    if (!members.count(k))
      (dot(vecs[k], dir) > 0 ? pos : neg) += vecs[k];
}

vector<coord3> members_of(const vector<coord3> &vecs, const set<int> &members)
{
  vector<coord3> out;
  for (int k : members)
    out.push_back(vecs[k]);
  return out;
}

// Each point of part shifted by pos and then by neg, appended to geom.
void append_shifted(geom_if &geom, const geom_if &part, const coord3 &pos,
                    const coord3 &neg)
{
  for (const auto &q : part.view_vertices()) {
    geom.append_vertex(q + pos);
    geom.append_vertex(q + neg);
  }
}

} // namespace

bool make_zonohedron(geom_if &geom, const vector<coord3> &star, char *errmsg)
{
  geom.clear_geometry();
  vector<double> lens;
  for (const auto &v : star)
    lens.push_back(v.len());

  // Every vector lying in a zone plane ends in that plane's set; a zero
  // vector (whose p is not a number) is in none.
  direction_map planes;
  for (int i = 0; i < (int)star.size(); i++)
    for (int j = i + 1; j < (int)star.size(); j++) {
      // The length of p is the sine of the angle between the two, so the test drops pairs parallel
      // to within 1e-12 whatever their lengths.
      const coord3 p = cross(star[i], star[j]) / (lens[i] * lens[j]);
      if (p.len2() > 1e-24) {
        set<int> &members = planes[canonical_direction(p).unit()];
        members.insert(i);
        members.insert(j);
      }
    }

  for (int idx : planes.key_order()) {
    const coord3 &normal = planes.key(idx);
    coord3 pos, neg;
    side_sums(star, planes.members(idx), normal, pos, neg);
    geom_v zonogon;
    zonogon_points(zonogon, members_of(star, planes.members(idx)), normal);
    append_shifted(geom, zonogon, pos, neg);
  }
  return replace_by_hull(geom, "A0.9999999", errmsg) >= 0;
}

void zonogon_points(geom_if &geom, const vector<coord3> &vecs, coord3 normal)
{
  geom.clear_geometry();
  direction_map dirs;
  for (int k = 0; k < (int)vecs.size(); k++)
    dirs[canonical_direction(vecs[k]).unit()].insert(k);

  for (int idx : dirs.key_order()) {
    const coord3 across = cross(dirs.key(idx), normal).unit();
    coord3 pos, neg;
    // For vectors (1,0,0) and (0,1,0) with normal (0,0,1), the direction (0,1,0) has across
    // (1,0,0), so pos is (1,0,0) and neg the origin. Shifting the ends (0,1,0) and the origin by
    // both gives the four corners of the square; the other direction gives them again, and
    // duplicates are left to the hull.
    side_sums(vecs, dirs.members(idx), across, pos, neg);
    geom_v ends;
    zone_segment_ends(ends, members_of(vecs, dirs.members(idx)));
    append_shifted(geom, ends, pos, neg);
  }
}

void zone_segment_ends(geom_if &geom, const vector<coord3> &vecs)
{
  geom.clear_geometry();
  // Without this an empty list would yield two points at the origin.
  if (vecs.empty())
    return;
  coord3 e0(0, 0, 0), e1(0, 0, 0);
  // Lengths 1, 2 and -3 along one line give ends at 3 and -3.
  for (const auto &w : vecs)
    (dot(w, vecs[0]) > 0 ? e0 : e1) += w;
  geom.append_vertex(e0);
  geom.append_vertex(e1);
}

bool make_prism_zonohedron(geom_if &geom, int n, bool flag)
{
  geom.clear_geometry();
  geom_v base;
  // geom is already cleared, so a failure here leaves it empty.
  if (!make_unit_edge_prism(base, n, n % 2 != 0) || flag)
    return false;
  return make_vector_sum_hull(geom,
                              make_vector_star(base, 'v', coord3(0, 0, 0)));
}
