#include <vector>

#include "base/msg_buf.h"
#include "base/vec_utils.h"
#include "colour/color_map.h"
#include "colour/coloring.h"
#include "geometry/col_geom.h"
#include "geometry/elem_distances.h"
#include "geometry/geom_if.h"
#include "geometry/geom_summary.h"
#include "geometry/orient.h"
#include "models/families.h"
#include "models/repeat.h"

void colour_model(geom_if &geom)
{
  if (!colours_of(geom))
    return;
  // Faces and vertices of one shape share a colour: the uniform map over
  // the rounded mean plane angle, of the face or of the vertex figure.
  coloring clrg(&geom);
  clrg.add_map(make_color_map("uniform"));
  clrg.colour_faces_by_angle(true);
  clrg.colour_vertices_by_angle(true);
}

bool replace_with_dual(geom_if &geom, char *errmsg)
{
  const coord3 centre = centroid(geom.view_vertices());
  geom_summary summary(&geom);
  summary.set_centre(centre);
  const int sides = (int)summary.get_face_sides().size();
  if (sides == 0) {
    return fail_msg(errmsg,
                    "cannot make the dual: the model has no face sides");
  }
  ie_distances &side_dists = summary.get_ie_distances();
  side_dists.calc_limits();
  // Reciprocate about the mean distance of the face sides, so the dual
  // comes out about the size of the model.
  const double radius = side_dists.sum / sides;

  // Face planes through the centre give far vertices; past this distance
  // they stand for points at infinity.
  col_geom_v dual;
  make_dual(geom, &dual, radius, centre, 1200);
  repair_far_dual_vertices(dual, centre, 1140);

  geom.clear_geometry();
  geom.append_geom(dual);
  colour_model(geom);
  return true;
}
