#ifndef QUORLEN_GEOMETRY_SERVICES_H
#define QUORLEN_GEOMETRY_SERVICES_H

// Services that the geometry folder calls and the higher folders define
// (models/ and colour/), so that includes stay one-way.

#include <string>
#include <vector>

#include "base/colour_value.h"

class geom_if;

// Clears geom through its virtual clear_geometry and builds the built-in
// model that name denotes into it. False with errmsg left empty when no
// model family recognises the name; false with a message when a family
// recognised it but could not build it. errmsg is a MSG_SZ buffer or null.
// Defined in models/.
bool resolve_model(geom_if &geom, std::string name, char *errmsg);

// Give every vertex, edge or face index of geom (from 0 to the count - 1)
// the colour col, or erase its entry when col is unset; entries at or
// beyond the count are left alone, and a geometry without colours is not
// changed. Defined in colour/ (through its element colouring).
void colour_all_vertices(geom_if &geom, colour_value col);
void colour_all_edges(geom_if &geom, colour_value col);
void colour_all_faces(geom_if &geom, colour_value col);

// One colour from a list: an empty list gives unset, a list of one that
// colour; otherwise the mean of the RGBA colours other than the invisible
// one (ryb: averaged on the red-yellow-blue wheel), alpha the smallest
// (alpha_mode 2), the largest (above 2) or the mean. Defined in colour/.
colour_value blend_colours(const std::vector<colour_value> &cols,
                           int alpha_mode, bool ryb);

#endif
