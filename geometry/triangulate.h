#ifndef QUORLEN_GEOMETRY_TRIANGULATE_H
#define QUORLEN_GEOMETRY_TRIANGULATE_H

#include <functional>
#include <memory>
#include <vector>

#include <GL/glu.h>

#include "base/colour_value.h"
#include "base/vec_utils.h"
#include "geometry/col_geom.h"
#include "geometry/geom_if.h"

// The state of one face while the tessellator works on it.
struct tess_polygon_data {
  geom_if *geometry = nullptr;
  col_geom *colours = nullptr; // null when the geometry carries no colours
  colour_value face_colour;
  colour_value new_colour; // for vertices and edges that the split adds
  std::vector<int> triangle_indices; // three per emitted triangle
  std::vector<std::unique_ptr<coord3>> new_points;
  std::vector<std::unique_ptr<int>> new_index_cells;
  int error = 0; // the first tessellator error for this face, 0 for none
  // When set, the points made where sides cross are kept here instead of
  // going into the geometry, and stand in the triangles as -1 - their
  // position here (a tessellator thread must not change the geometry).
  std::vector<coord3> *pending_points = nullptr;
};

// The GLU polygon tessellator set up to emit separate triangles, with the
// nonzero winding rule until set otherwise.
class face_tessellator {
  GLUtesselator *tess;

public:
  face_tessellator();
  ~face_tessellator();
  face_tessellator(const face_tessellator &) = delete;
  face_tessellator &operator=(const face_tessellator &) = delete;

  // False with nothing changed unless rule is one of GLU_TESS_WINDING_ODD
  // to GLU_TESS_WINDING_ABS_GEQ_TWO.
  bool set_winding_rule(unsigned int rule);

  GLUtesselator *get_tess() { return tess; }

  static void GLAPIENTRY on_vertex_data(void *vertex_data, void *polygon_data);
  static void GLAPIENTRY on_combine_data(GLdouble coords[3],
                                         void *neighbour_data[4],
                                         GLfloat weights[4], void **out,
                                         void *polygon_data);
  static void GLAPIENTRY on_error_data(GLenum error, void *polygon_data);
};

// Makes every face a triangle: faces of four or more vertices go through
// the tessellator, triangles are kept, faces of one or two vertices are
// dropped. Face colours stay on their triangles; new_col is given to the
// vertices made where sides cross and, when set, to the diagonals added as
// edges. face_map (when given) receives for each old face the index of its
// first triangle. A winding rule out of range leaves the nonzero rule.
// When errmsg (a MSG_SZ buffer) is given it receives a warning naming the
// faces that the tessellator reported errors for. The faces are split as
// split_faces splits them, so the outcome is the same for any number of
// threads.
void triangulate_faces(geom_if &geom, colour_value new_col,
                       int winding_rule = GLU_TESS_WINDING_NONZERO,
                       std::vector<int> *face_map = nullptr,
                       char *errmsg = nullptr);

// Runs the tessellator on one face (indices into data.geometry, which
// stay in place until it returns); the triangles come into
// data.triangle_indices, vertices made where sides cross are appended to
// the geometry, and data.error is set for a face the tessellator could not
// split. coords is scratch room the caller may reuse between faces.
void tessellate_face(GLUtesselator *tess, const std::vector<int> &face,
                     std::vector<GLdouble> &coords, tess_polygon_data &data);

// The warning of triangulate_faces: err_faces faces gave errors, the first
// being first_face with the tessellator's error first_error. Nothing is
// written when err_faces is 0.
void triangulation_warning(char *errmsg, int err_faces, int first_face,
                           int first_error);

// Adds one face's triangles (and, with a set new colour, its diagonals).
void add_triangles(tess_polygon_data &data);

// Our own errors beside the tessellator's error numbers.
enum : int { tess_nan_error = -1, tess_index_error = -2 };

// The faces the tessellator reported errors for: their number, and the
// first of them with its error.
struct tess_errors {
  int faces = 0;
  int first_face = -1;
  int first_error = 0;
  void note(size_t face, int error)
  {
    if (error && !faces++) {
      first_face = static_cast<int>(face);
      first_error = error;
    }
  }
  // The warning of triangulate_faces into errmsg; nothing without errors.
  void warning(char *errmsg) const
  {
    triangulation_warning(errmsg, faces, first_face, first_error);
  }
};

// Splits faces (taken out of geom, which keeps its vertices) into
// triangles, in face order: face_tris(i, size, tris, bad) is called for
// each face i on the calling thread, with the number of its entries, its
// triangles (three vertex indices each; a triangle is its own, a face of
// fewer than three entries has none) and, when one of its entries names
// no vertex, that entry (else null); such a face of four or more entries
// gets no triangles. Faces of four or more entries are split by the
// tessellator with the given winding rule, on threads, from a single
// precision copy of the vertices, and each is freed there once split; the
// others stay in faces for the caller to free. The points the tessellator
// makes where sides cross are appended to geom in face order, given
// new_col where geom carries colours, before the face's call. Tessellator errors are noted in errs. A call returning false ends
// the split with false.
using face_tris_fn = std::function<bool(
    size_t i, size_t size, const std::vector<int> &tris, const int *bad)>;
bool split_faces(geom_if &geom, std::vector<std::vector<int>> &faces,
                 int winding, colour_value new_col, tess_errors &errs,
                 const face_tris_fn &face_tris);

// The tessellator's calls for one face whose coordinates (three per vertex
// of face) are in coords; the triangles come into data. A coordinate that
// is not a number, or no tessellator (tess null), sets data.error instead.
void run_tessellator(GLUtesselator *tess, const std::vector<int> &face,
                     std::vector<GLdouble> &coords, tess_polygon_data &data);

// Splits quadrilaterals along the longer diagonal (split_quads) and fans
// larger faces from a new vertex at their centroid. face_map (when given)
// receives for each old face the number of faces added before it.
void fan_triangulate(geom_if &geom, bool split_quads, colour_value new_col,
                     std::vector<int> *face_map = nullptr);

#endif
