#ifndef QUORLEN_BASE_BOUND_SHAPES_H
#define QUORLEN_BASE_BOUND_SHAPES_H

#include <vector>

#include "base/vec_utils.h"

// Axis-aligned box. An empty box has min above max.
class bound_box {
public:
  coord3 min;
  coord3 max;

  // max_radius < 0 uses every point, otherwise only the points nearer than
  // max_radius to the origin.
  bound_box(const std::vector<coord3> &points = std::vector<coord3>(),
            double max_radius = -1);
  virtual ~bound_box() = default;
  virtual coord3 get_centre() const;

  void add_points(const std::vector<coord3> &points, double max_radius);
  void add_box(const bound_box &other);
};

// Bounding sphere, built up from point sets and other spheres.
class bound_sphere {
public:
  double radius;    // -1 until a sphere has been computed
  coord3 centre;    // unset until a sphere has been computed
  double max_radius; // points farther than this are left out; < 0: no limit
  int num_left_out;  // points left out by the limit, over all calls

  bound_sphere(const std::vector<coord3> &points = std::vector<coord3>(),
               double max_radius = -1);
  virtual ~bound_sphere() = default;
  virtual coord3 get_centre() const;

  void add_points(const std::vector<coord3> &points, double max_radius);
  // The limit only tightens: a positive r replaces no limit or a larger one.
  void update_max_radius(double r);
  void fit_points(const std::vector<coord3> &points);
  void add_sphere(coord3 centre, double radius);
  void merge(const bound_sphere &other);
};

#endif
