#ifndef QUORLEN_SYMMETRY_SYMMETRY_H
#define QUORLEN_SYMMETRY_SYMMETRY_H

#include "symmetry/isometry.h"

#include <set>
#include <string>
#include <vector>

class geom_if;
class sym_group;

// Free placement data of a symmetry: alternative fixed placements and the
// placement variables that the type leaves free.
class sym_realignment {
public:
  enum {
    free_axis_rot = 1,
    free_full_rot = 2,
    free_axis_transl = 4,
    free_plane_transl = 8,
    free_space_transl = 16
  };

  std::vector<mat4> fixed_alignments;
  int free_vars;
  int fixed_type;
  double rot[3];
  double transl[3];

  sym_realignment() { clear(); }
  explicit sym_realignment(const sym_group &sym);

  void clear();
  bool set_axis_rotation(double a, char *errmsg = nullptr);
  bool set_full_rotation(double a, double b, double c,
                         char *errmsg = nullptr);
  bool set_axis_translation(double d, char *errmsg = nullptr);
  bool set_plane_translation(double x, double y, char *errmsg = nullptr);
  bool set_space_translation(double x, double y, double z,
                             char *errmsg = nullptr);
  int rotation_var_count() const;
  int translation_var_count() const;
  bool set_fixed_type(int type, char *errmsg = nullptr);
  mat4 get_matrix() const;
  bool read_text(const char *text, char *errmsg = nullptr);
};

// Orbits of the vertices, edges and faces (in that order) under a set of
// symmetries; each orbit holds input element indices.
typedef std::vector<std::vector<std::set<int>>> orbits_t;

// A point-symmetry group: a type, an order number and the alignment that
// carries the group's actual position onto the standard position of its
// type (its transformations are inv(alignment) * s * alignment).
class sym_group {
public:
  int sym_type;
  int n;
  std::set<sym_group> sub_syms;
  std::set<sym_element> elements;
  std::set<coord3, axis_less_cmp> mirrors;
  sym_realignment realign;
  mat4 alignment;

  sym_group(int type = sym_unknown, int n = 0, const mat4 &alignment = mat4(),
            char *errmsg = nullptr);
  sym_group(const std::string &name, const mat4 &alignment = mat4(),
            char *errmsg = nullptr);
  sym_group(const sym_element &e, const coord3 &centre);
  explicit sym_group(const transform_set &ts);
  explicit sym_group(const geom_if &geom,
                     std::vector<std::vector<std::set<int>>> *orbits = nullptr);

  bool init_from_type(int type, int n, const mat4 &alignment = mat4(),
                      char *errmsg = nullptr);
  bool init_from_name(const std::string &name,
                      const mat4 &alignment = mat4(), char *errmsg = nullptr);
  void init_from_element(const sym_element &e, const coord3 &centre);
  bool init_from_geom(const geom_if &geom,
                      std::vector<std::vector<std::set<int>>> *orbits =
                          nullptr);

  std::string get_symbol() const;
  transform_set &fill_transforms(transform_set &out) const;
  transform_set get_transforms() const;
  const std::set<coord3, axis_less_cmp> &get_mirrors();
  const std::set<sym_element> &get_elements();
  bool has_inversion() const;
  bool operator<(const sym_group &other) const;

  const std::set<sym_group> &get_sub_syms();
  sym_group get_sub_sym(const sym_group &sub, int conj_number,
                        char *errmsg = nullptr);
  sym_group get_sub_sym_from_name(const std::string &text, char *errmsg);

  sym_realignment &get_realignment();

private:
  void set_default();
  void copy_identified(const sym_group &g);
  void classify_axes(const std::set<sym_element> &axes);
  void add_divisor_sub_syms(const sym_group &g,
                            std::vector<sym_group> &cands) const;
};

// Name of a type code ("Unknown" outside 0 to 17).
const char *sym_type_name(int type);

// Axis directions of the standard positions (not normalised).
extern const coord3 three_fold_axis;
extern const coord3 five_fold_axis;

// Symmetries of a geometry: every isometry that maps its vertices, edges
// and faces onto themselves. False when no hull of dimension 2 or more
// could be built.
bool find_sym_transforms(const geom_if &geom, transform_set &out,
                         std::vector<std::vector<std::set<int>>> *orbits =
                             nullptr);

// Orbits of the elements of geom under a set of its symmetries.
void find_orbits(const geom_if &geom, const transform_set &ts,
                 std::vector<std::vector<std::set<int>>> *orbits);

#endif
