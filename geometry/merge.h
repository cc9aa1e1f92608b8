#ifndef QUORLEN_GEOMETRY_MERGE_H
#define QUORLEN_GEOMETRY_MERGE_H

#include <map>
#include <set>
#include <string>
#include <vector>

#include "geometry/geom_if.h"

// Three maps (vertices, edges, faces): new index after merging to the old
// indices of the elements merged into it, the kept one included.
typedef std::vector<std::map<int, std::set<int>>> merge_classes;

// The colour a merged element takes (blend_type of merge_coincident).
enum merge_blend_type : int {
  blend_kept = 0,       // the kept member's colour
  blend_first_rgba = 1, // the first RGBA colour of the class
  blend_last_rgba = 2,  // the last RGBA colour
  blend_mean = 3,       // the RGBA colours blended
  blend_mean_ryb = 4,   // blended on the red-yellow-blue wheel
};

// Merges coincident elements of geom in place. Letters of elems: 'v' merge
// vertices, 'e' merge edges, 'f' merge faces, 's' store edges and faces in
// their normalised form (otherwise each keeps its own direction). With
// classes kept (equivs given, or the check) a merged element always takes
// the kept member's colour, whatever blend_type (merge_blend_type) says. equivs may be null. With
// congruence_check the geometry is taken to be two geometries of equal
// element counts appended one after the other, and every class must hold
// exactly one element of each. False when geom has no vertices (nothing changed) or the check
// fails (geom is then half processed).
bool merge_coincident(geom_if &geom, const std::string &elems,
                      merge_classes *equivs, bool congruence_check,
                      int blend_type, double eps);

bool merge_coincident_simple(geom_if &geom, const std::string &elems,
                             double eps);
bool merge_coincident_blend(geom_if &geom, const std::string &elems,
                            const int &blend_type, double eps);
bool merge_coincident_equivs(geom_if &geom, const std::string &elems,
                             merge_classes *equivs, double eps);

// Whether b is a in another order within eps: the union of the two merges
// "vef" so that every class holds one element of a and one of b.
bool check_congruence(const geom_if &a, const geom_if &b,
                      merge_classes *equivs, double eps);

// Rotates list so that the first smallest index leads and, when the second
// index is greater than the last, reverses the indices after the first;
// true when it reversed.
bool normalise_index_cycle(std::vector<int> &list);

// Shorter lists first, then element by element.
bool index_list_less(const std::vector<int> &a, const std::vector<int> &b);

#endif
