#ifndef QUORLEN_GEOMETRY_NORMALS_H
#define QUORLEN_GEOMETRY_NORMALS_H

#include <string>
#include <vector>

#include "base/vec_utils.h"
#include "geometry/geom_if.h"

// Throughout, an unset centre stands for the centroid of all vertices, and
// the sign of a value w with tolerance eps is 1 when w >= eps (or w is not
// a number), -1 when w <= -eps, else 0.

// A normal and whether it points away from the centre (1), towards it (-1)
// or neither (0).
class xnormal {
public:
  coord3 normal; // not of unit length; unset when none could be formed
  int direction = 0;

  xnormal() = default;
  // The given normal; direction from the position of vertex.
  xnormal(const geom_if *geom, const coord3 &normal, const int &vertex,
          coord3 centre, double eps);
  // The face's area vector; direction from the face's centroid, and then
  // from its first vertex.
  xnormal(const geom_if *geom, const int &face, coord3 centre, double eps);
  virtual ~xnormal() = default;
};

// The normals of every face of one geometry.
class xnormals {
public:
  const geom_if *geom = nullptr;
  std::vector<xnormal> normals;

  void find_face_normals(const geom_if *geom, coord3 centre, double eps);

  // The mean of the listed faces' normals, each first changed by the
  // letters of opts in turn: r stored normal, o outward, i inward, u unit
  // length. Unset for no faces.
  coord3 combine_normals(const std::vector<int> &faces,
                         const std::string &opts) const;
  xnormal vertex_normal(const int &vertex, const std::string &opts,
                        coord3 centre, double eps) const;
  xnormal edge_normal(const int &a, const int &b, const std::string &opts,
                      coord3 centre, double eps) const;
};

// Whether every point lies, for every face plane of geom, on an allowed
// side: inside (towards the centroid of geom), on the plane, or outside.
bool verts_side_test(const std::vector<coord3> &points, const geom_if &geom,
                     bool inside_ok, bool on_ok, bool outside_ok, double eps);

bool verts_inside(const geom_if &test, const geom_if &geom, double eps);
bool verts_inside_or_on(const geom_if &test, const geom_if &geom, double eps);
bool verts_on(const geom_if &test, const geom_if &geom, double eps);
bool verts_on_or_outside(const geom_if &test, const geom_if &geom, double eps);
bool verts_outside(const geom_if &test, const geom_if &geom, double eps);
bool point_inside(coord3 p, const geom_if &geom, double eps);
bool point_inside_or_on(coord3 p, const geom_if &geom, double eps);
bool point_on(coord3 p, const geom_if &geom, double eps);
bool point_on_or_outside(coord3 p, const geom_if &geom, double eps);
bool point_outside(coord3 p, const geom_if &geom, double eps);

// Whether some side of face is the edge (in either direction).
bool face_has_side(const std::vector<int> &face, const std::vector<int> &edge);
int find_face_with_side(const std::vector<std::vector<int>> &faces,
                        const std::vector<int> &edge);
std::vector<int>
find_faces_with_side(const std::vector<std::vector<int>> &faces,
                     const std::vector<int> &edge);
std::vector<int>
find_elems_with_vertex(const std::vector<std::vector<int>> &elems,
                       const int &v);
// One copy, ascending, of every face side that occurs an odd number of
// times.
std::vector<std::vector<int>> find_unmatched_face_sides(const geom_if &geom);

#endif
