#ifndef QUORLEN_COLOUR_PROPER_HEURISTIC_H
#define QUORLEN_COLOUR_PROPER_HEURISTIC_H

#include <vector>

#include "colour/proper_colouring.h"

// Neighbour lists (ascending) built from the edge set; pairs that join a
// node to itself or name no node are dropped.
struct colour_adjacency {
  std::vector<std::vector<int>> nbrs;

  explicit colour_adjacency(const colour_graph &g);
  bool adjacent(int a, int b) const;
};

// Colours the graph by heavy independent sets, one colour class a stage,
// each a maximal independent set of the nodes still uncoloured; colours[v]
// becomes the colour number of v (from 1). Returns the number of colours.
// Seeded from the C library's rand.
int heuristic_colouring(const colour_adjacency &adj, std::vector<int> &colours);

#endif
