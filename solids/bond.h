#ifndef QUORLEN_SOLIDS_BOND_H
#define QUORLEN_SOLIDS_BOND_H

// Assembling solids out of pieces: gluing one solid onto a face of another,
// closing holes, joining two faces across an edge.

#include <vector>

class geom_if;

// Moves part so that its face part_face lies on face of geom, vertex to
// vertex, and with merge also fuses the two: both faces go, the paired part
// vertices are replaced by geom's, and faces left with fewer than three
// vertices are dropped. The part face is walked backwards from position
// offset (taken modulo the face size): its vertex at offset meets geom's
// face vertex 0, the one before it vertex 1, and so on. Pairing is by
// position, not by distance; the faces should have the same size. False,
// with nothing changed, only for a face index out of range or an empty face.
bool bond_faces(geom_if &geom, geom_if &part, int face, int part_face,
                int offset, bool merge);

// Closes every loop of face sides that belongs to one face only with a new
// face, run against its neighbours, loops in the order of their smallest
// vertex. False, with nothing added, when a vertex lies on more than two
// open sides.
bool close_holes(geom_if &geom);

// Joins other to face across their shared edge (its first two entries):
// face becomes the joined face, running from edge[1] to edge[0] and then
// through other's remaining vertices. False when the edge is not a side of
// both; either face may have been rotated (and other reversed) in any case.
bool join_faces(std::vector<int> &face, std::vector<int> &other,
                const std::vector<int> &edge);

#endif
