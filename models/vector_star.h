#ifndef QUORLEN_MODELS_VECTOR_STAR_H
#define QUORLEN_MODELS_VECTOR_STAR_H

#include <array>
#include <map>
#include <set>
#include <vector>

#include "base/vec_utils.h"

class geom_if;

// Directions as keys, with directions that differ by less than 1e-10 in
// every component taken as one key. That relation is not transitive, so it
// cannot order a std::map; instead keys live on a grid of cells of the
// tolerance's size and a look-up searches the cells around the key, finding
// the earliest entry within tolerance. An unset key (x not a number) is one
// entry of its own, first in key order.
class direction_map {
public:
  static constexpr double eps = 1e-10;

  // The set of the entry for dir, made empty when no key matches.
  std::set<int> &operator[](const coord3 &dir);
  int size() const { return (int)keys.size(); }
  const coord3 &key(int i) const { return keys[i]; }
  const std::set<int> &members(int i) const { return sets[i]; }
  // Entry indices in key order: components compared in turn as rounded to
  // the tolerance, then exactly.
  std::vector<int> key_order() const;

private:
  using cell = std::array<double, 3>;
  std::vector<coord3> keys;
  std::vector<std::set<int>> sets;
  std::map<cell, std::vector<int>> cells;
  int unset_entry = -1;
};

// v or -v: the first component outside (-1e-12, 1e-12) is made positive
// (v itself when all three are inside).
coord3 canonical_direction(coord3 v);

// The star that collect_star_vectors collects.
std::vector<coord3> make_vector_star(const geom_if &geom, char kind,
                                     coord3 centre);
// star is cleared, then filled by kind: 'v' vertex - centre for every vertex
// not at the centre; 'e' the explicit edges (second end - first); 'a' every
// vertex pair i < j (vertex j - vertex i); 'i' every face side (higher index
// end - lower); another letter nothing.
void collect_star_vectors(const geom_if &geom, std::vector<coord3> &star,
                          char kind, coord3 centre);

// Replaces geom by the zonohedron of star, the set of all sums of t_k star[k]
// with each t_k in [0, 1], found through the faces that each plane of two
// star vectors contributes rather than through every subset sum. False with
// the hull's message (errmsg may be null) when no hull can be made, as for a
// star without two directions.
bool make_vector_sum_hull(geom_if &geom, const std::vector<coord3> &star,
                          char *errmsg = nullptr);
bool make_zonohedron(geom_if &geom, const std::vector<coord3> &star,
                     char *errmsg = nullptr);
// Replaces geom by candidate vertices (no faces) of the polygon of subset
// sums of vecs, which lie in the plane of normal.
void zonogon_points(geom_if &geom, const std::vector<coord3> &vecs,
                    coord3 normal);
// Replaces geom by the two ends of the subset sums of parallel vecs: the sum
// of those along the first vector, then the sum of the others (nothing for
// an empty list).
void zone_segment_ends(geom_if &geom, const std::vector<coord3> &vecs);

// The zonohedron of the vertex vectors of a unit-edge prism (n even) or
// antiprism (n odd). With flag set geom is only cleared: the flag selects no
// other construction. True when the zonohedron was built.
bool make_prism_zonohedron(geom_if &geom, int n, bool flag);

#endif
