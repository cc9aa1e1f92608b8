/*
 * Gives solids a repeatable outward face list.
 */
#include "models/std_poly_orient.h"

#include <algorithm>

#include "base/vec_utils.h"
#include "geometry/geom_if.h"
#include "geometry/orient.h"

void orient_and_sort_faces(geom_if &geom)
{
  if (geom.view_faces().empty())
    return;
  orient_faces(geom);
  const coord3 n = face_normal(geom.view_vertices(), geom.face_at(0), false);
  const coord3 c = centroid(geom.view_vertices(), geom.face_at(0));
  if (dot(n, c) < 0)
    reverse_all_faces(geom);
  // Sorting comes last because a reversal changes the index sequences that serve as sort keys.
  std::sort(geom.face_store().begin(), geom.face_store().end());
}
