#ifndef QUORLEN_GEOMETRY_GEOM_SUMMARY_H
#define QUORLEN_GEOMETRY_GEOM_SUMMARY_H

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "base/vec_utils.h"
#include "geometry/elem_distances.h"
#include "geometry/geom_if.h"
#include "geometry/services.h"


// 0 when |a - b| <= eps, else -1 when a < b and 1 when a > b.
int compare_with_eps(double a, double b, double eps);
// 0 when the lengths differ; else the first non-zero compare_with_eps of
// entries at the same position, or 0.
int compare_lists_with_eps(const std::vector<double> &a,
                           const std::vector<double> &b, double eps);

// Key orders of the counting maps: values within 1e-6 are one key (the
// first value counted is kept).
struct measure_less {
  bool operator()(double a, double b) const
  {
    return compare_with_eps(a, b, 1e-6) < 0;
  }
};
// Shorter lists first; lists of one length by compare_lists_with_eps.
struct measure_list_less {
  bool operator()(const std::vector<double> &a,
                  const std::vector<double> &b) const
  {
    if (a.size() != b.size())
      return a.size() < b.size();
    return compare_lists_with_eps(a, b, 1e-6) < 0;
  }
};

// True unless some directed face side occurs twice.
bool is_oriented_geom(const geom_if &geom);

// Measures of one geometry, each computed when asked and kept. The record
// never changes its geometry and does not notice changes to it: call reset
// after one.
class geom_summary {
public:
  bool closed = false;
  bool polyhedron = false;
  int oriented = -1;   // -1 not yet known
  int orientable = -1; // -1 not yet known
  int num_parts = 0;
  elem_lims vertex_excess_lims;
  elem_lims dihedral_lims;
  elem_lims plane_angle_lims;
  int plane_angle_count = 0;
  elem_lims face_area_lims;
  double volume = 0;
  v_distances v_dists;
  e_distances e_dists;
  ie_distances ie_dists;
  f_distances f_dists;
  std::vector<std::vector<int>> face_sides;
  std::map<std::vector<int>, std::vector<int>> edge_faces;
  std::map<std::vector<double>, int, measure_list_less> face_shape_counts;
  std::map<double, int, measure_less> dihedral_counts;
  std::map<double, int, measure_less> plane_angle_counts;
  std::map<double, int, measure_less> vertex_excess_counts;
  std::vector<double> vertex_excess;
  std::map<std::pair<int, int>, double> corner_angles; // (vertex, face)
  std::vector<double> dihedral_angles;
  std::vector<double> face_areas;
  std::vector<double> face_perimeters;
  std::vector<double> face_nonplanarity;
  std::vector<std::vector<int>> vertex_figures;
  std::vector<coord3> vertex_normals;
  std::vector<int> free_vertices;
  bool free_vertices_found = false;
  geom_v dual;
  // Type 0 with the identity alignment until find_symmetry runs; null only
  // in a build without the symmetry code.
  sym_group_ptr sym;
  const geom_if *geom;

  explicit geom_summary(const geom_if *geometry);
  geom_summary(geom_summary &&) = default;
  geom_summary &operator=(geom_summary &&) = default;
  ~geom_summary();

  // Sets the centre of all four distance records and marks their limits
  // as not computed; recomputes nothing.
  void set_centre(coord3 c);
  v_distances &get_v_distances() { return v_dists; }
  e_distances &get_e_distances() { return e_dists; }
  ie_distances &get_ie_distances() { return ie_dists; }
  f_distances &get_f_distances() { return f_dists; }
  // Every face side once, as a sorted ascending pair, the list sorted.
  const std::vector<std::vector<int>> &get_face_sides();

  // Prepare for a changed geometry: every cache is dropped.
  void reset();

  bool is_oriented();
  void find_edge_face_flags();
  bool is_closed();
  bool is_polyhedron();
  bool is_orientable();

  double face_area(int face) const;
  double face_volume_part(int face) const;
  void find_face_areas();
  void find_face_perimeters();
  void find_face_nonplanarity();
  void find_plane_angles();
  void find_dihedral_angles();

  // Vertex measures.
  void find_vertex_figures();
  const std::vector<std::vector<int>> &get_vertex_figures();
  void find_vertex_excess();
  void find_vertex_normals();
  void find_free_vertices();

  // Corner angles of one face and, when side_lengths is given, its side
  // lengths (side j runs from position j to j + 1).
  void face_plane_angles(int face, std::vector<double> &angles,
                         std::vector<double> *side_lengths = nullptr) const;
  // Length statistics of a list of vertex pairs; counts is added to.
  void find_edge_lengths(std::map<double, int, measure_less> &counts,
                         const std::vector<std::vector<int>> &edges,
                         elem_lims &limits) const;
  bool find_symmetry();
};

geom_summary get_summary(const geom_if *geometry);

#endif
