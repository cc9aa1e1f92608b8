#ifndef QUORLEN_GEOMETRY_VERTEX_FIGURE_H
#define QUORLEN_GEOMETRY_VERTEX_FIGURE_H

// The per-vertex measures of geom_summary: vertex figures (the cycle of
// neighbours around each vertex), the fan measure over them, vertex normals
// and free vertices. They are members of geom_summary, declared with it and
// defined in vertex_figure.cpp.
#include "geometry/geom_summary.h"

#endif
