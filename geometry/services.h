#ifndef QUORLEN_GEOMETRY_SERVICES_H
#define QUORLEN_GEOMETRY_SERVICES_H

// Services that the geometry folder calls and higher folders define, so
// that includes stay one-way: each is declared here once, under the folder
// that defines it.

#include <memory>
#include <string>
#include <vector>

#include "base/colour_value.h"

class geom_if;
class sym_group;

// ---- Defined in symmetry/ ----
// The symmetry record of the geometry summary belongs to the symmetry code;
// the summary needs only the declaration of sym_group.
struct sym_group_deleter {
  void operator()(sym_group *sym) const;
};
using sym_group_ptr = std::unique_ptr<sym_group, sym_group_deleter>;
// A new group of type 0, order number 0 and the identity alignment.
sym_group_ptr new_unknown_sym_group();
// Finds the symmetry of geom into sym (no orbits); true when a symmetry
// type was found.
bool sym_group_init_from_geom(sym_group &sym, const geom_if &geom);

// ---- Defined in colour/ ----
// Give every vertex, edge or face index of geom (from 0 to the count - 1)
// the colour col, or erase its entry when col is unset; entries at or
// beyond the count are left alone, and a geometry without colours is not
// changed.
void colour_all_vertices(geom_if &geom, colour_value col);
void colour_all_edges(geom_if &geom, colour_value col);
void colour_all_faces(geom_if &geom, colour_value col);

// How blend_colours settles the alpha of a blend.
enum blend_alpha_mode : int {
  alpha_mean = 0,     // (and 1) the mean alpha
  alpha_smallest = 2, // the smallest alpha
  alpha_largest = 3,  // (and above) the largest alpha
};

// One colour from a list. An empty list gives the unset colour and a list
// of one that colour unchanged. Otherwise red, green and blue are the mean
// of the RGBA colours, leaving out index, unset and invisible colours (with
// ryb, hues are averaged on the red-yellow-blue wheel); alpha follows
// alpha_mode (blend_alpha_mode). When no colour is left the result is unset
// if an index or unset colour was seen, else the invisible colour.
colour_value blend_colours(const std::vector<colour_value> &cols,
                           int alpha_mode, bool ryb);

// ---- Defined in models/ ----
// Clears geom through its virtual clear_geometry and builds the built-in
// model that name denotes into it. False with errmsg left empty when no
// model family recognises the name; false with a message when a family
// recognised it but could not build it. errmsg is a MSG_SZ buffer or null.
bool resolve_model(geom_if &geom, std::string name, char *errmsg);

#endif
