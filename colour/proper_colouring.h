#ifndef QUORLEN_COLOUR_PROPER_COLOURING_H
#define QUORLEN_COLOUR_PROPER_COLOURING_H

#include <set>
#include <utility>
#include <vector>

// A proper colouring problem and its answer: nodes 0 .. node_count - 1,
// undirected edges as (smaller, larger) pairs. find_proper_colouring gives
// every node a colour number from 1 so that joined nodes differ, with as
// few numbers as a bounded exact search finds, else a randomised heuristic.
class colour_graph {
public:
  std::set<std::pair<int, int>> edges;
  int node_count;
  // How often the exact search may enter any one depth before it hands
  // the work to the heuristic.
  int depth_visit_limit;

  // The result: a colour number (1 or more) per node, and how many
  // numbers it uses.
  std::vector<int> best_colours;
  int best_count = 0;

  // The largest clique found, a lower bound on the colour count.
  int lower_bound = 0;
  int clique_calls = 0;
  int clique_budget = 10000;
  // Whether the exact search gave up and the heuristic coloured the graph,
  // and the count of the best colouring the exact search completed (0 for
  // none).
  bool used_heuristic = false;
  int search_count = 0;

  colour_graph(int node_count, int depth_visit_limit)
      : node_count(node_count), depth_visit_limit(depth_visit_limit)
  {
  }

  // Adds the edge a-b in (smaller, larger) order; a self-pair is dropped.
  void add_edge(int a, int b);
};

// Colours g (see colour_graph). Pairs that join a node to itself or name no
// node are ignored; g.edges is left as given. Always returns 0.
int find_proper_colouring(colour_graph &g);

#endif
