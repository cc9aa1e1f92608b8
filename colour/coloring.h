#ifndef QUORLEN_COLOUR_COLORING_H
#define QUORLEN_COLOUR_COLORING_H

#include <set>
#include <vector>

#include "base/colour_value.h"
#include "colour/color_map.h"
#include "geometry/col_geom.h"
#include "geometry/geom_if.h"

// A chain of colour maps bound to one geometry, whose vertex, edge and face
// colours its operations write. The geometry is not owned; every operation
// leaves a coloring without a geometry, or with one that carries no colours,
// untouched (set_geom binds one later).
//
// The numbered operations give each element a number and write it by one
// rule: with apply_map false the index colour of the number (a negative
// number removes the entry), with apply_map true the colour this chain gives
// for it (an unset colour removes the entry).
class coloring : public color_map_multi {
protected:
  geom_if *geom;

  // The colours of the bound geometry, or null.
  col_geom *colours() const;

public:
  explicit coloring(geom_if *geom = nullptr) : geom(geom) {}
  coloring(const coloring &other) = default;
  coloring &operator=(const coloring &other) = default;
  ~coloring() override = default;

  geom_if *get_geom() const { return geom; }
  void set_geom(geom_if *g) { geom = g; }

  // The colour that the number k is written as.
  colour_value number_colour(int k, bool apply_map) const;

  // Every vertex (edge of the edge list, face) index from 0 to the count - 1
  // gets col as it stands, or loses its entry when col is unset. Entries at
  // or beyond the count are left as they are.
  void colour_all_vertices(colour_value col);
  void colour_all_edges(colour_value col);
  void colour_all_faces(colour_value col);

  // Each stored index colour k becomes get_colour(k) (removed when that is
  // unset); RGBA entries stay.
  void apply_map_to_vertices();
  void apply_map_to_edges();
  void apply_map_to_faces();

  // The band for point p in a height range centred on centre (y only):
  // floor(n (height / 2 + p.y - centre.y) / (height + 1e-12)), n being the
  // effective size of the first member map (def_count without members, and
  // INT_MAX when that size is not positive).
  int position_to_index(coord3 p, coord3 centre, double height,
                        int def_count) const;

  void colour_vertices_by_index(bool apply_map);
  void colour_edges_by_index(bool apply_map);
  void colour_faces_by_index(bool apply_map);
  // Element i is numbered with the position of the last set that holds it;
  // elements in no set are not touched.
  void colour_vertices_by_sets(const std::vector<std::set<int>> &sets,
                               bool apply_map);
  void colour_edges_by_sets(const std::vector<std::set<int>> &sets,
                            bool apply_map);
  void colour_faces_by_sets(const std::vector<std::set<int>> &sets,
                            bool apply_map);
  // By the number of entries of the face.
  void colour_faces_by_sides(bool apply_map);
  // By the number of face entries that name the vertex.
  void colour_vertices_by_order(bool apply_map);
  // Height bands of the bounding box in y, from 0 at the bottom to n - 1
  // at the top: of the vertex, the edge midpoint, the face centroid.
  void colour_vertices_by_height(bool apply_map);
  void colour_edges_by_height(bool apply_map);
  void colour_faces_by_height(bool apply_map);
  // Bands of |y| of the edge direction, 0 across y and n - 1 along it.
  void colour_edges_by_direction(bool apply_map);
  // Bands of the y of the unit face normal, 0 facing -y, n - 1 facing +y.
  void colour_faces_by_normal(bool apply_map);
  // The mean corner angle in whole degrees; a face with no angles loses
  // its colour.
  void colour_faces_by_angle(bool apply_map);
  // The same measure of each vertex figure; replaces every vertex colour.
  void colour_vertices_by_angle(bool apply_map);
  // By the number of the connected part, faces joined through shared
  // sides (numbered by lowest face index), edges through shared vertices
  // (every vertex opens a part number; an edge is coloured where it
  // stands, whichever way round its indices are stored, and none is
  // added).
  void colour_faces_by_parts(bool apply_map);
  void colour_edges_by_parts(bool apply_map);
  // Proper colourings from 0: faces that share a side, vertices joined by
  // a face side, face sides that follow each other round a face (the face
  // sides become edges, if they are not).
  void colour_vertices_proper(bool apply_map);
  void colour_edges_proper(bool apply_map);
  void colour_faces_proper(bool apply_map);

  // Makes the light directions unit vectors, or puts in six coloured lights
  // (+x red, +y green, +z blue, -x cyan, -y magenta, -z yellow) when there
  // are none.
  void prepare_lights(col_geom_v &lights);
  // The sum of the colours of the lights facing dir, each weighted by the
  // cosine of its angle to dir and clamped at full; alpha 255.
  colour_value light_colour(coord3 dir, col_geom_v &lights);
  // By the lights facing the vertex (from the centroid of the vertices),
  // the point of the edge line nearest that centroid, the face centroid
  // (from the origin) or the face normal.
  void colour_vertices_by_lights(col_geom_v &lights);
  void colour_edges_by_lights(col_geom_v &lights);
  void colour_faces_by_lights_position(col_geom_v &lights);
  void colour_faces_by_lights_normal(col_geom_v &lights);
  // By the colours of the faces (edges) that hold the element: the mean of
  // their RGBA colours, else the first index colour, else unchanged.
  void colour_edges_from_faces();
  void colour_vertices_from_edges();
  void colour_vertices_from_faces();
  void colour_vertices_from_elems(const std::vector<std::vector<int>> &elems,
                                  const elem_colour_map &elem_cols);
};

// A coloring with the face colouring of the geodesic spheres.
class res_coloring : public coloring {
public:
  explicit res_coloring(geom_if *geom = nullptr) : coloring(geom) {}
  ~res_coloring() override = default;

  // Each face by its corner angles a_0 <= ... <= a_(k-1):
  // q = (sum j a_j) 50 / (k (k + 1) / 2) in degrees, + 0.5, truncated, so
  // that faces of one shape share a number whatever their size.
  void colour_faces_by_ranked_angles(bool apply_map);
};

// Reads a colouring option: comma-separated parts, each a cycle rate
// ("<number>hz", accepted and unused), element letters from "vef" (which
// colorings to set; none means all) or a colour-map name. The chosen
// colorings (0 vertices, 1 edges, 2 faces) get the maps in part order, the
// default modifiers and no geometry. On false (a part that names no map)
// errmsg holds the map maker's message and the colorings are unchanged; on
// true it holds the last warning or "".
bool read_colorings(coloring clrngs[3], const char *option,
                    char *errmsg = nullptr);

#endif
