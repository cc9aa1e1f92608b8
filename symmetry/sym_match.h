#ifndef QUORLEN_SYMMETRY_SYM_MATCH_H
#define QUORLEN_SYMMETRY_SYM_MATCH_H

// Testing many candidate isometries against one geometry: indexes of its
// vertices, edges and faces are built once, and each candidate maps the
// vertices through the vertex index and the edges and faces through the
// resulting vertex permutation, stopping at the first element that finds
// no partner.

#include "base/mat_utils.h"
#include "base/vec_utils.h"

#include <cmath>
#include <cstdint>
#include <vector>

class geom_if;

// Spreads the bits of h over the whole word (for hash keys).
inline uint64_t mix_bits(uint64_t h)
{
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

// Vertices of a geometry in cells of a grid, looked up within a tolerance
// (every coordinate differing by less than eps).
class point_grid {
public:
  point_grid(const std::vector<coord3> &pts, double cell);

  // False when some coordinate is not finite or too large for the grid.
  bool usable() const { return ok; }

  // Calls fn(index) for each point whose every coordinate differs from p's
  // by less than eps; stops when fn returns false, and then returns false.
  template <typename Fn>
  bool for_near(const coord3 &p, double eps, Fn fn) const;

private:
  struct cell_key {
    int64_t c[3];
    bool operator==(const cell_key &o) const
    {
      return c[0] == o.c[0] && c[1] == o.c[1] && c[2] == o.c[2];
    }
  };
  static uint64_t hash_key(const cell_key &k);
  bool key_of(const coord3 &p, cell_key &k) const;
  int find_cell(const cell_key &k) const;

  const std::vector<coord3> &pts;
  double cell;
  bool ok = true;
  std::vector<cell_key> keys;  // one per occupied cell
  std::vector<int> starts;     // cell i holds order[starts[i]..starts[i+1])
  std::vector<int> order;      // point indices grouped by cell
  std::vector<int> slots;      // open addressing table of cell numbers
  uint64_t mask = 0;
};

// Normalised index lists (edges or faces) found by content: grouped by
// their first (smallest) index, each group sorted.
class index_list_table {
public:
  // Every index of lists lies in 0 to nv - 1.
  index_list_table(const std::vector<std::vector<int>> &lists, int nv);
  // Index of the list equal to the normalised list l, or -1.
  int find(const std::vector<int> &l) const;
  // False when two lists have the same normalised form.
  bool distinct() const { return all_distinct; }

private:
  // -1, 0, 1 as list i is before, equal to or after l[0..n).
  int compare(int i, const int *l, int n) const;

  std::vector<int> flat;   // the normalised lists one after the other
  std::vector<int> starts; // list i is flat[starts[i]..starts[i+1])
  // lists that begin with v: ids[group[v + 1]..group[v + 2]); v = -1 for
  // empty lists
  std::vector<int> group;
  std::vector<int> ids;
  bool all_distinct = true;
};

template <typename Fn>
bool point_grid::for_near(const coord3 &p, double eps, Fn fn) const
{
  cell_key lo, hi;
  if (!key_of(coord3(p.x - eps, p.y - eps, p.z - eps), lo) ||
      !key_of(coord3(p.x + eps, p.y + eps, p.z + eps), hi))
    return true; // a point outside the grid's range is near no point
  cell_key k;
  for (k.c[0] = lo.c[0]; k.c[0] <= hi.c[0]; k.c[0]++)
    for (k.c[1] = lo.c[1]; k.c[1] <= hi.c[1]; k.c[1]++)
      for (k.c[2] = lo.c[2]; k.c[2] <= hi.c[2]; k.c[2]++) {
        const int ci = find_cell(k);
        if (ci < 0)
          continue;
        for (int j = starts[ci]; j < starts[ci + 1]; j++) {
          const coord3 &q = pts[order[j]];
          if (std::fabs(q.x - p.x) < eps && std::fabs(q.y - p.y) < eps &&
              std::fabs(q.z - p.z) < eps && !fn(order[j]))
            return false;
        }
      }
  return true;
}

// The element each element of the geometry is carried onto by an
// accepted isometry: vertices, edges and faces.
typedef std::vector<std::vector<int>> element_images;

class congruence_tester {
public:
  // geom must outlive the tester and stay unchanged.
  congruence_tester(const geom_if &geom, double eps);

  // False when the geometry has vertices so close together, coordinates so
  // far out, repeated elements or indices out of range, so that pairing by
  // lookup could differ from a merge of the geometry with its image;
  // check_congruence must decide then.
  bool usable() const { return ok; }

  // The vertex within eps of p, or -1 (usable testers only).
  int find_vertex(const coord3 &p) const;

  // Whether m carries every vertex, edge and face of the geometry onto one
  // of its own, one to one. images (may be null) receives, for each kind
  // and element i, the element that the image of i coincides with. hint
  // (may be null) gives for each vertex the vertex its image is
  // expected at, or -1; it is tried before the index.
  bool test(const mat4 &m, element_images *images,
            const std::vector<int> *hint = nullptr);

private:
  bool map_lists(const std::vector<std::vector<int>> &lists,
                 const index_list_table &table, std::vector<int> *img);

  const geom_if &geom;
  double eps;
  point_grid grid;
  bool ok;
  index_list_table edge_table;
  index_list_table face_table;
  std::vector<int> vimg;      // image of each vertex in the current test
  std::vector<unsigned> used; // stamp of the test that took a vertex
  unsigned stamp = 0;
  std::vector<int> scratch;
};

#endif
