#include "colour/coloring.h"

#include "geometry/col_geom.h"
#include "geometry/services.h"

namespace {

void colour_indices(elem_colour_map &map, size_t count, colour_value col)
{
  for (size_t i = 0; i < count; i++)
    set_elem_colour(map, static_cast<int>(i), col);
}

} // namespace

void coloring::colour_all_vertices(colour_value col)
{
  if (col_geom *cg = dynamic_cast<col_geom *>(geom))
    colour_indices(cg->vertex_colours(), geom->view_vertices().size(), col);
}

void coloring::colour_all_edges(colour_value col)
{
  if (col_geom *cg = dynamic_cast<col_geom *>(geom))
    colour_indices(cg->edge_colours(), geom->view_edges().size(), col);
}

void coloring::colour_all_faces(colour_value col)
{
  if (col_geom *cg = dynamic_cast<col_geom *>(geom))
    colour_indices(cg->face_colours(), geom->view_faces().size(), col);
}

void colour_all_vertices(geom_if &geom, colour_value col)
{
  coloring(&geom).colour_all_vertices(col);
}

void colour_all_edges(geom_if &geom, colour_value col)
{
  coloring(&geom).colour_all_edges(col);
}

void colour_all_faces(geom_if &geom, colour_value col)
{
  coloring(&geom).colour_all_faces(col);
}
