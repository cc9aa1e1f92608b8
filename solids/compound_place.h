#ifndef QUORLEN_SOLIDS_COMPOUND_PLACE_H
#define QUORLEN_SOLIDS_COMPOUND_PLACE_H

#include <string>

class geom_if;

// Turns the single part in geom into the whole compound number c (1-based)
// by placement kind 0..9: turns of the part and repetitions by symmetry.
// Every element of copy k ends with colour index k. Another kind leaves
// the part alone.
void place_compound_parts(geom_if &geom, int kind, int c,
                          std::string part_sym, std::string sym,
                          double angle);

// The fixed angles (radians) of the compounds whose angle is not tabled:
// type 0 for UC19, types 2 and 0 together for UC14.
double compound_special_angle(int type);

#endif
