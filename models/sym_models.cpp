#include "models/sym_models.h"

#include <cmath>
#include <string>

#include "base/colour_value.h"
#include "base/mat_utils.h"
#include "base/msg_buf.h"
#include "geometry/col_geom.h"
#include "models/families.h"
#include "models/repeat.h"
#include "symmetry/symmetry.h"

namespace {

mat4 rot_z(double angle) { return make_rotation(unit_z, angle); }

mat4 trans(double x, double y, double z)
{
  return make_translation(coord3(x, y, z));
}

// Where the motif goes for a group: off every axis and mirror of the
// type's standard position, and for the axial types pushed out far enough
// that neighbouring copies around the axis do not overlap.
mat4 motif_placement(const sym_group &sym)
{
  const mat4 P = trans(0.1, 0.2, 0.4);
  const int n = sym.n;
  switch (sym.sym_type) {
  case sym_C:
  case sym_Ch:
  case sym_S: {
    const mat4 m = rot_z(-M_PI / 2) * trans(-1.6, -0.2, 0) * P;
    return n < 2 ? m : trans(1.6 / std::sin(M_PI / n), 0, 0) * m;
  }
  case sym_Cv:
  case sym_D:
  case sym_Dh: {
    const mat4 m = rot_z(-M_PI / 2) * P;
    return n < 2 ? m : trans(3.2 / std::tan(M_PI / n), 0, 0) * m;
  }
  case sym_Dv:
    if (n < 2)
      return P;
    return rot_z(M_PI / (2 * n)) * trans(3.2 / std::tan(M_PI / n), 0, 0) *
           rot_z(-M_PI / 2) * P;
  case sym_T:
  case sym_Td:
  case sym_Th:
    return make_pair_alignment(unit_z, unit_x, coord3(1, 1, 1),
                               coord3(0, -1, 1)) *
           trans(0, 0.5, 3) * rot_z(M_PI / 2) * P;
  case sym_O:
  case sym_Oh:
    return trans(1, 0, 4) * P;
  case sym_I:
  case sym_Ih:
    return make_rotation_onto(unit_z, coord3(0, 1, 1.618)) *
           trans(0, 1, 5.5) * rot_z(M_PI / 2) * P;
  default: // unknown, C1, Ci, Cs
    return P;
  }
}

// Faces of the motif that make_sym_motif builds.
constexpr int motif_faces = 7;

// The number of transformations of the group, known from its type and
// order number before any is made.
double group_order(const sym_group &sym)
{
  const double n = sym.n;
  switch (sym.sym_type) {
  case sym_C:
  case sym_S:
    return n;
  case sym_Cv:
  case sym_Ch:
  case sym_D:
    return 2 * n;
  case sym_Dv:
  case sym_Dh:
    return 4 * n;
  case sym_Ci:
  case sym_Cs:
    return 2;
  case sym_T:
    return 12;
  case sym_Td:
  case sym_Th:
  case sym_O:
    return 24;
  case sym_Oh:
    return 48;
  case sym_I:
    return 60;
  case sym_Ih:
    return 120;
  default: // unknown, C1
    return 1;
  }
}

} // namespace

void make_sym_motif(col_geom_v &geom, const sym_group &sym)
{
  geom.clear_geometry();
  const double coords[9][3] = {{0, 0, 0},      {3, 0, 0},     {2, 1, 0},
                               {2, 0.5, 0},    {0, 0.5, 0},   {0, 0, 0.5},
                               {3, 0, 0.5},    {2, 0.5, 0.25}, {0, 0.5, 0.25}};
  for (const auto &c : coords)
    geom.append_vertex(coord3(c[0], c[1], c[2]));

  // Every face runs anticlockwise seen from outside.
  const colour_value light = rgba_colour(230, 230, 179);
  const colour_value dark = rgba_colour(0, 51, 153);
  geom.set_face_colour(geom.append_face_indices(0, 4, 3, 2, 1, -1), light);
  geom.set_face_colour(geom.append_face_indices(6, 2, 7, 8, 5, -1), dark);
  geom.set_face_colour(geom.append_face_indices(0, 1, 6, 5, -1), light);
  geom.set_face_colour(geom.append_face_indices(1, 2, 6, -1), light);
  geom.set_face_colour(geom.append_face_indices(2, 3, 7, -1), light);
  geom.set_face_colour(geom.append_face_indices(3, 4, 8, 7, -1), light);
  geom.set_face_colour(geom.append_face_indices(4, 0, 5, 8, -1), light);

  transform_vertices(geom, motif_placement(sym));
}

int make_sym_model(geom_if &geom, std::string name, char *errmsg)
{
  if (name.size() <= 4 || name.compare(0, 4, "sym_") != 0 ||
      name.find('.') != std::string::npos)
    return -1;

  sym_group sym(sym_unknown, 0, mat4());
  if (!sym.init_from_name(name.substr(4), mat4(), errmsg))
    return 1;

  if (too_many_faces(motif_faces * group_order(sym), "symmetry model ",
                     errmsg))
    return 1;

  col_geom_v motif;
  make_sym_motif(motif, sym);
  repeat_by_transforms(geom, motif, sym.get_transforms(), 0);
  return 0;
}
