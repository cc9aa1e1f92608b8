#ifndef QUORLEN_GEOMETRY_ELEM_DISTANCES_H
#define QUORLEN_GEOMETRY_ELEM_DISTANCES_H

#include <array>

#include "base/vec_utils.h"

class geom_if;

// Minimum, maximum and sum of one measure over the elements of a geometry,
// with the elements that reach the extremes. An index pair holds an element
// index in its first int, or the two vertex indices of an edge. An empty
// result is told by min_idx[0] being -1.
struct elem_lims {
  std::array<int, 2> min_idx{{-1, -1}};
  std::array<int, 2> max_idx{{-1, -1}};
  std::array<int, 2> near_idx{{-1, -1}};
  double max = -1e100;
  double min = 1e100;
  double near = 1e100;
  double sum = 0;

  // Prepare for a fresh pass: the extremes go back to their sentinels and
  // min_idx[0] to -1; the other index fields keep their values until an
  // element sets them.
  void restart()
  {
    min_idx[0] = -1;
    max = -1e100;
    min = 1e100;
    near = 1e100;
    sum = 0;
  }

  // Counts one element's value d into min, max and sum (the element as an
  // index or an index pair); among equal extremes the first one stays.
  void add_value(double d, int idx);
  void add_value(double d, int idx0, int idx1);
};

// Distances of one kind of element of a geometry from a centre. The
// geometry is not owned and must outlive the record; changing centre
// recomputes nothing until calc_limits runs again.
class elem_distances : public elem_lims {
public:
  const geom_if *geom;
  coord3 centre;

  explicit elem_distances(const geom_if *geometry)
      : geom(geometry), centre(0, 0, 0)
  {
  }
  virtual ~elem_distances() {}
  virtual void calc_limits() = 0;
};

// Vertices: distance of the point from the centre.
class v_distances : public elem_distances {
public:
  explicit v_distances(const geom_if *geometry) : elem_distances(geometry) {}
  void calc_limits() override;
};

// Explicit edges: distance from the centre to the line through the edge.
class e_distances : public elem_distances {
public:
  explicit e_distances(const geom_if *geometry) : elem_distances(geometry) {}
  void calc_limits() override;
};

// Face sides (implicit edges), each once: distance to the line through it.
class ie_distances : public elem_distances {
public:
  explicit ie_distances(const geom_if *geometry) : elem_distances(geometry) {}
  void calc_limits() override;
};

// Faces: distance from the centre to the plane (affine hull) of the face.
class f_distances : public elem_distances {
public:
  explicit f_distances(const geom_if *geometry) : elem_distances(geometry) {}
  void calc_limits() override;
};

#endif
