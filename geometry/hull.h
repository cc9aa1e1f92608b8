#ifndef QUORLEN_GEOMETRY_HULL_H
#define QUORLEN_GEOMETRY_HULL_H

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "geometry/col_geom.h"
#include "geometry/geom_if.h"

// Convex hulls, Delaunay edges and Voronoi cells of the vertices of a
// geometry, through qhull. The option texts are passed on to qhull after a
// fixed prefix. errmsg is a MSG_SZ buffer or null.
//
// The hull operations return a dimension code: 3 a full hull, 2 flat input
// (the polygon of the points), 1 collinear input (one edge between the two
// extreme points), 0 all points coincide, -1 failure.

// Replaces geom by its hull (vertex colours kept); cleared on -1.
int replace_by_hull(geom_if &geom, std::string qhull_options,
                    char *errmsg = nullptr);
// Keeps geom and appends the hull's faces, one polygon per hull facet.
int append_hull_faces(geom_if &geom, std::string qhull_options,
                      char *errmsg = nullptr);

int run_hull_replace(geom_if &geom, std::string qhull_options, char *errmsg);
int run_hull_append(geom_if &geom, std::string qhull_options, char *errmsg);
int compute_hull_with_retry(geom_if &geom, bool append,
                            std::string qhull_options, char *errmsg);
// One qhull run; the faces are not oriented consistently.
bool compute_hull(geom_if &geom, bool append, std::string qhull_options,
                  char *errmsg);

// Vertex-index pair (lower first) to the number of non-flat Delaunay cells
// that have it as an edge. A failed run leaves edges as it was.
bool find_delaunay_edges(const geom_if &geom,
                         std::map<std::pair<int, int>, int> &edges,
                         std::string qhull_options, char *errmsg = nullptr);

// The smallest distance between two vertices that is at least min_allowed;
// min_allowed when there is none, 0 with no vertices, -1 on failure.
double find_min_vertex_distance(const geom_if &geom, double min_allowed,
                                char *errmsg = nullptr);

// Appends one convex cell per bounded Voronoi region of the vertices.
bool make_voronoi_cell(const geom_if &geom, std::vector<col_geom_v> &cells,
                       std::string qhull_options, char *errmsg = nullptr);

void free_qhull_memory();

// The first vertex within eps of p in every component (two unset values
// match), or -1.
int find_vertex_by_coords(const geom_if &geom, const coord3 &p, double eps);

// Whether value is in list, and the position of its first occurrence (the
// end of the list when it is not there).
std::pair<bool, std::vector<int>::const_iterator>
index_list_find(const std::vector<int> &list, const int &value);
bool index_list_contains(const std::vector<int> &list, const int &value);

#endif
