#ifndef QUORLEN_MODELS_GEODESIC_H
#define QUORLEN_MODELS_GEODESIC_H

#include <array>
#include <map>
#include <vector>

#include "base/vec_utils.h"
#include "geometry/col_geom.h"

// The subdivision of a polyhedron by a triangular lattice of class (m, n).
// Lattice points are numbered the same way from every face (base vertices,
// then g-1 points per edge counted from its lower-indexed end, then the
// interior points of each face), so neighbouring faces share their points
// through integer arithmetic alone.
class geodesic_builder {
public:
  // Seven ints: the face's first three vertices F0, F1, F2, the edge
  // indices of its sides F0-F1, F1-F2, F2-F0, and the face index.
  typedef std::array<int, 7> face_rec;
  // {lower vertex, higher vertex, base edge}: a new side along a base edge.
  typedef std::vector<int> side_rec;

  // m, n >= 0 and not both 0; kind 's' (sphere) or 'p' (planar).
  geodesic_builder(const geom_if &base, int m, int n, char kind,
                   coord3 centre);

  // Writes the subdivision into out, which should be empty.
  void build_solid(geom_if *out);

  const face_rec &face_record(int f) const { return records[f]; }
  void number_inner_points();
  int point_index(int i, int j, const face_rec &rec, int number = -1) const;
  void make_triangles(const face_rec &rec,
                      std::vector<std::vector<int>> &new_faces,
                      std::vector<side_rec> &side_recs) const;
  void place_points(const face_rec &rec, std::vector<coord3> &verts) const;

private:
  col_geom_v geom;
  int freq;
  int factor;
  int m;
  int n;
  char kind;
  coord3 centre;
  std::map<std::vector<int>, int> edge_index;
  std::map<std::vector<int>, std::vector<int>> edge_faces;
  // Interior number of lattice point (i, j), -1 when not interior; a
  // dense K x K table scanned in (i, j) order.
  std::vector<int> inner_index;
  // The record of every face, made once after preparation.
  std::vector<face_rec> records;

  long long T() const
  {
    return (long long)m * m + (long long)m * n + (long long)n * n;
  }
  int K() const { return 2 * freq / (m + n); }
  int interior_count() const;
  int pos_code(int i, int j) const;
  face_rec make_record(int f) const;
  int point_index_depth(int i, int j, const face_rec &rec, int number,
                        int depth) const;
};

// The number of faces subdivide_geodesic would make of base, -1 for an
// invalid division; a double, so that huge divisions can be refused before
// anything overflows.
double geodesic_face_count(const geom_if &base, int m, int n);

// False, with out untouched, when m or n is negative or both are 0.
bool subdivide_geodesic(geom_if *out, const geom_if &base, int m, int n,
                        coord3 centre);
bool subdivide_planar(geom_if *out, const geom_if &base, int m, int n);

#endif
