#ifndef QUORLEN_MODELS_TRUNCATE_H
#define QUORLEN_MODELS_TRUNCATE_H

#include <vector>

class geom_if;
class geom_summary;

// Cuts vertices off geom in place. Each cut vertex is replaced by a face
// whose corners lie on its edges at the fraction ratio of each edge's length
// from the vertex, and every face that met the vertex takes the two new
// corners in its place. A ratio of exactly 0.5 rectifies: the two cuts on an
// edge whose ends are both cut become one vertex.
//
// order 0 cuts every vertex, any other value only the vertices with that
// many neighbours in their vertex figure. info, when given, must describe
// geom as it is now; its vertex figures are used (found when empty).
//
// Afterwards the uncut vertices keep their order and the new ones follow in
// the order made; the old faces keep their indices (each now starting at
// what was its second corner) and one face per cut vertex follows. New
// faces run in vertex-figure order and are not oriented.
void truncate_verts(geom_if &geom, double ratio, int order = 0,
                    geom_summary *info = nullptr);

// The same for the listed vertices (sorted in place); entries that name no
// vertex are left out.
void truncate_vertex_list(geom_if &geom, std::vector<int> &verts, double ratio,
                          geom_summary *info = nullptr);

// out (expected empty) receives the vertices of in, then one vertex per face
// of in (its centroid, or the origin when face_centres is false), then one
// quadrilateral per edge through the edge's ends and the vertices of its
// first two faces, edges in ascending order. An edge with fewer than two
// faces gives no quadrilateral. The faces are not oriented.
void make_edge_join(const geom_if &in, geom_if &out, bool face_centres);

#endif
