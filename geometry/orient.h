#ifndef QUORLEN_GEOMETRY_ORIENT_H
#define QUORLEN_GEOMETRY_ORIENT_H

#include <map>
#include <vector>

#include "base/vec_utils.h"
#include "geometry/geom_if.h"

// Sorted edge (make_sorted_edge) to the faces that have it as a side. By
// occurrence: one entry per face side along the edge. By direction: two
// slots, 0 the face in which the edge runs from its lower to its higher
// index, 1 the face in which it runs back; -1 while there is none. Entries
// are added to out, which is not emptied first.
void make_edge_face_map(const geom_if &geom,
                        std::map<std::vector<int>, std::vector<int>> &out,
                        bool by_direction);

// Reverses face unless the index after the first from is to; a face
// without from is left alone.
void orient_face_by_edge(std::vector<int> &face, int from, int to);

// Orients the faces consistently, each connected set of faces (a part)
// following its lowest-numbered face; returns the number of parts. parts
// (may be null) gets one list of face indices per part appended.
int orient_faces(geom_if &geom,
                 std::vector<std::vector<int>> *parts = nullptr);

void reverse_all_faces(geom_if &geom);

// Each key vertex is replaced by its value in faces and edges; faces left
// with fewer than three indices and edges with equal ends are removed, and
// then the key vertices.
void merge_vertices_by_map(geom_if &geom, const std::map<int, int> &to);

// Every vertex v becomes radius times the direction of v - centre (so the
// sphere is about the origin); returns the vertex count.
unsigned project_to_sphere(geom_if &geom, coord3 centre, double radius);

// Moves geom to the standard position of its symmetry group. Declared here
// with the other whole-geometry operations, defined with the symmetry code
// (it needs the symmetry of the geometry).
void align_to_symmetry(geom_if &geom);

// The polar reciprocal about the sphere (centre, radius) into dual, which
// should be empty: dual vertex i for face i (a face plane through the
// centre, a pole beyond inf_dist or a face without a plane gives a vertex
// at the distance inf_dist), dual face i for vertex i. When both carry
// colours, vertex and face colours are exchanged and coloured edges give
// coloured dual edges.
void make_dual(const geom_if &geom, geom_if *dual, double radius,
               coord3 centre, double inf_dist);
void make_dual_vertices(const geom_if &geom, geom_if *dual, double radius,
                        coord3 centre, double inf_dist);

#endif
