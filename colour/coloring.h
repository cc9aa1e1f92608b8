#ifndef QUORLEN_COLOUR_COLORING_H
#define QUORLEN_COLOUR_COLORING_H

#include "base/colour_value.h"
#include "geometry/geom_if.h"

// Colours the elements of one geometry by writing its element colour maps
// directly. The geometry is not owned; one without colours is left alone.
class coloring {
  geom_if *geom;

public:
  explicit coloring(geom_if *geom = nullptr) : geom(geom) {}
  virtual ~coloring() = default;

  // Every vertex (edge, face) index from 0 to the count - 1 gets col, or
  // loses its entry when col is unset. Entries at or beyond the count are
  // left as they are.
  void colour_all_vertices(colour_value col);
  void colour_all_edges(colour_value col);
  void colour_all_faces(colour_value col);
};

#endif
