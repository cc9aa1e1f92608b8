// Stand-in for the symmetry hooks of geom_summary while the symmetry code
// does not provide them: the record then holds no symmetry group and
// find_symmetry finds nothing.
//
// The symmetry code replaces this file (delete it in the same change) with
// definitions next to sym_group, for example:
//
//   void sym_group_deleter::operator()(sym_group *sym) const { delete sym; }
//   sym_group *new_unknown_sym_group()
//   {
//     return new sym_group(0, 0, mat4(), nullptr);
//   }
//   bool sym_group_init_from_geom(sym_group &sym, const geom_if &geom)
//   {
//     return sym.init_from_geom(geom, nullptr);
//   }
#include "geometry/geom_summary.h"

void sym_group_deleter::operator()(sym_group *) const {}

sym_group *new_unknown_sym_group() { return nullptr; }

bool sym_group_init_from_geom(sym_group &, const geom_if &) { return false; }
