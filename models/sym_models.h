#ifndef QUORLEN_MODELS_SYM_MODELS_H
#define QUORLEN_MODELS_SYM_MODELS_H

// Models that show a point-symmetry group: an asymmetric arrow-shaped
// motif placed for the group's type and repeated by every element of the
// group. The family itself, make_sym_model, is declared in families.h.

class col_geom_v;
class sym_group;

// Clears geom and builds the motif into it (9 vertices, 7 faces, two face
// colours), moved to the place chosen for sym's type and number.
void make_sym_motif(col_geom_v &geom, const sym_group &sym);

#endif
