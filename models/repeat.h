#ifndef QUORLEN_MODELS_REPEAT_H
#define QUORLEN_MODELS_REPEAT_H

// Geometry operations that several model builders share: copies of a model
// under a set of transformations, and the clean-up of the far vertices that
// a polar reciprocal makes for face planes through its centre.

#include <string>

#include "base/mat_utils.h"
#include "base/vec_utils.h"
#include "symmetry/isometry.h"

class geom_if;
class sym_group;

// Flags of the repeats: colour copy k's vertices, edges (every face side
// made an edge first) or faces with the map index k.
enum : int {
  repeat_colour_vertices = 1,
  repeat_colour_edges = 2,
  repeat_colour_faces = 4,
};

// out becomes one copy of in per member of ts, in set order, nothing
// merged. in may be out itself. Element colours of in come along on a
// coloured out, replaced for the flagged kinds.
void repeat_by_transforms(geom_if &out, const geom_if &in,
                          const transform_set &ts, int flags);

// geom, moved by alignment, is repeated once per coset of the part's
// symmetry in the whole's symmetry (both given by symmetry names), copy k
// coloured k throughout. Either name failing to read as a symmetry leaves
// geom as it is.
void repeat_by_symmetry(geom_if &geom, const std::string &whole_sym,
                        const std::string &part_sym, mat4 alignment);

// repeat_by_transforms over the transformations of sym. False, with both
// geometries untouched, when sym has no transformations.
bool repeat_by_sym_group(geom_if &out, const geom_if &in,
                         const sym_group &sym, char flags);

// Each vertex farther than dist from centre stands for a point at
// infinity: it is pulled in to dist and given an antipodal twin, and every
// face and edge through it is doubled to run through the twin as well.
void repair_far_dual_vertices(geom_if &geom, coord3 centre, double dist);

// Vertices outside the sphere are pulled onto it along their direction
// from the centre.
void clamp_to_sphere(geom_if &geom, coord3 centre, double radius);

#endif
