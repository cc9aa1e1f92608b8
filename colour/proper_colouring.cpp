#include "colour/proper_colouring.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "colour/proper_heuristic.h"

void colour_graph::add_edge(int a, int b)
{
  if (a != b)
    edges.insert(std::minmax(a, b));
}

colour_adjacency::colour_adjacency(const colour_graph &g)
    : nbrs(std::max(g.node_count, 0))
{
  const int n = (int)nbrs.size();
  for (const auto &e : g.edges) {
    const int a = e.first, b = e.second;
    if (a == b || a < 0 || b < 0 || a >= n || b >= n)
      continue;
    nbrs[a].push_back(b);
    nbrs[b].push_back(a);
  }
  for (auto &l : nbrs) {
    std::sort(l.begin(), l.end());
    l.erase(std::unique(l.begin(), l.end()), l.end());
  }
}

bool colour_adjacency::adjacent(int a, int b) const
{
  const auto &l = nbrs[a].size() < nbrs[b].size() ? nbrs[a] : nbrs[b];
  const int other = nbrs[a].size() < nbrs[b].size() ? b : a;
  return std::binary_search(l.begin(), l.end(), other);
}

namespace {

// Stable order by decreasing count (the counts are parallel to nodes).
void sort_by_count(std::vector<int> &nodes, std::vector<int> &counts)
{
  std::vector<int> idx(nodes.size());
  for (size_t i = 0; i < idx.size(); i++)
    idx[i] = (int)i;
  std::stable_sort(idx.begin(), idx.end(),
                   [&](int a, int b) { return counts[a] > counts[b]; });
  std::vector<int> n2(nodes.size()), c2(nodes.size());
  for (size_t i = 0; i < idx.size(); i++) {
    n2[i] = nodes[idx[i]];
    c2[i] = counts[idx[i]];
  }
  nodes.swap(n2);
  counts.swap(c2);
}

// Bounded branch-and-bound search for a large clique. Candidate sets are
// ascending node lists, so a call costs what its candidates cost, not n.
class clique_search {
  const colour_adjacency &adj;
  colour_graph &g;
  std::vector<int> mark;
  int stamp = 0;

  // Per candidate, the number of other candidates it is adjacent to.
  std::vector<int> candidate_degrees(const std::vector<int> &cand)
  {
    stamp++;
    for (int v : cand)
      mark[v] = stamp;
    std::vector<int> counts(cand.size(), 0);
    for (size_t i = 0; i < cand.size(); i++)
      for (int u : adj.nbrs[cand[i]])
        if (mark[u] == stamp)
          counts[i]++;
    return counts;
  }

  int greedy(const std::vector<int> &cand, const std::vector<int> &counts,
             std::vector<int> &clique)
  {
    clique.clear();
    std::vector<int> order = cand, cnt = counts;
    sort_by_count(order, cnt);
    for (int v : order) {
      bool all = true;
      for (int u : clique)
        if (!adj.adjacent(u, v)) {
          all = false;
          break;
        }
      if (all)
        clique.push_back(v);
    }
    return (int)clique.size();
  }

public:
  clique_search(const colour_adjacency &adj, colour_graph &g)
      : adj(adj), g(g), mark(adj.nbrs.size(), 0)
  {
  }

  int max_clique(const std::vector<int> &cand, std::vector<int> &clique,
                 int lower, int upper)
  {
    if (++g.clique_calls > g.clique_budget)
      return -1;
    clique.clear();
    int m = (int)cand.size();
    if (m < lower)
      return 0;
    std::vector<int> counts = candidate_degrees(cand);
    int best = greedy(cand, counts, clique);
    if (best >= upper)
      return best;

    // The clique's nodes first, then the others by decreasing degree
    // among the candidates.
    std::vector<int> order = clique;
    std::sort(order.begin(), order.end());
    m -= (int)order.size();
    std::vector<int> others, other_counts;
    for (size_t i = 0; i < cand.size(); i++)
      if (!std::binary_search(order.begin(), order.end(), cand[i])) {
        others.push_back(cand[i]);
        other_counts.push_back(counts[i]);
      }
    sort_by_count(others, other_counts);
    const int first_other = (int)order.size();
    order.insert(order.end(), others.begin(), others.end());
    // Position in the order of each candidate, by its place in cand.
    std::vector<int> pos(cand.size());
    for (size_t p = 0; p < order.size(); p++)
      pos[std::lower_bound(cand.begin(), cand.end(), order[p]) - cand.begin()] =
          (int)p;

    for (int p = first_other; p < (int)order.size(); p++) {
      if (best + m < lower)
        return 0;
      m--;
      const int v = order[p];
      std::vector<int> sub_cand;
      for (int u : adj.nbrs[v]) {
        auto it = std::lower_bound(cand.begin(), cand.end(), u);
        if (it != cand.end() && *it == u && pos[it - cand.begin()] < p)
          sub_cand.push_back(u);
      }
      std::vector<int> sub;
      const int h = max_clique(sub_cand, sub, best - 1, upper - 1) + 1;
      if (h > best) {
        clique = sub;
        clique.push_back(v);
        best = h;
      }
      if (best >= upper)
        break;
    }
    return best;
  }
};

// DSATUR branch and bound, run on an explicit stack so that a graph of any
// size costs no call depth.
class dsatur_search {
  const colour_adjacency &adj;
  colour_graph &g;
  int n;
  std::vector<int> colours;
  std::vector<char> coloured;
  // Per node: neighbours without a colour, neighbours of each colour
  // (grown on demand, so memory follows the colours in use, not n^2), and
  // the number of distinct neighbour colours.
  std::vector<int> uncol_nbrs;
  std::vector<std::vector<int>> nbr_colours;
  std::vector<int> saturation;
  std::vector<int> depth_visits;
  // Uncoloured nodes, first the one to colour next.
  std::set<std::tuple<int, int, int>> queue;
  bool bookkeeping_warned = false;

  std::tuple<int, int, int> key(int v) const
  {
    return std::make_tuple(-saturation[v], -uncol_nbrs[v], v);
  }

  int count_of(int v, int c) const
  {
    const auto &l = nbr_colours[v];
    return c < (int)l.size() ? l[c] : 0;
  }

  void warn_bookkeeping()
  {
    if (!bookkeeping_warned)
      fprintf(stderr, "warning: proper colouring, error setting colour\n");
    bookkeeping_warned = true;
  }

  // Changes the counts of v's neighbours, keeping the queue in step.
  void update_nbrs(int v, int c, int delta)
  {
    for (int u : adj.nbrs[v]) {
      const bool queued = !coloured[u];
      if (queued)
        queue.erase(key(u));
      auto &l = nbr_colours[u];
      if ((int)l.size() <= c)
        l.resize(c + 1, 0);
      if (delta > 0 && l[c] == 0)
        saturation[u]++;
      l[c] += delta;
      if (delta < 0 && l[c] == 0)
        saturation[u]--;
      uncol_nbrs[u] -= delta;
      if (l[c] < 0 || uncol_nbrs[u] < 0)
        warn_bookkeeping();
      if (queued)
        queue.insert(key(u));
    }
  }

  void set_colour(int v, int c)
  {
    colours[v] = c;
    update_nbrs(v, c, 1);
  }

  void unset_colour(int v, int c)
  {
    colours[v] = 0;
    update_nbrs(v, c, -1);
  }

  void mark(int v)
  {
    queue.erase(key(v));
    coloured[v] = 1;
  }

  void unmark(int v)
  {
    coloured[v] = 0;
    queue.insert(key(v));
  }

  struct frame {
    int v;
    int k;    // colours in use on entry
    int c;    // colour being tried, 0 before the first
  };

  // The checks made on entering a depth; true with the node pushed when
  // the search goes on there, else false with its result in ret.
  bool enter(std::vector<frame> &stack, int depth, int k, int &ret)
  {
    if (++depth_visits[depth] > g.depth_visit_limit) {
      ret = 0;
      return false;
    }
    if (k >= g.best_count) {
      ret = k;
      return false;
    }
    if (g.lower_bound >= g.best_count || depth >= n) {
      ret = g.lower_bound >= g.best_count ? g.best_count : k;
      return false;
    }
    if (queue.empty()) {
      fprintf(stderr, "Graph is disconnected.  This code needs to be "
                      "updated for that case.\n");
      ret = g.best_count;
      return false;
    }
    const int v = std::get<2>(*queue.begin());
    mark(v);
    stack.push_back({v, k, 0});
    return true;
  }

  // The next colour for the top frame to try, 0 when it is done.
  int next_colour(const frame &f) const
  {
    for (int c = f.c + 1; c <= f.k; c++)
      if (count_of(f.v, c) == 0)
        return c;
    if (f.c <= f.k && f.k + 1 < g.best_count)
      return f.k + 1;
    return 0;
  }

public:
  // The last complete colouring the search found (count 0 for none), so
  // that it survives the search giving up.
  std::vector<int> found_colours;
  int found_count = 0;

  dsatur_search(const colour_adjacency &adj, colour_graph &g)
      : adj(adj), g(g), n(g.node_count), colours(n, 0), coloured(n, 0),
        uncol_nbrs(n), nbr_colours(n), saturation(n, 0), depth_visits(n + 1, 0)
  {
    for (int v = 0; v < n; v++) {
      uncol_nbrs[v] = (int)adj.nbrs[v].size();
      queue.insert(key(v));
    }
  }

  void colour_clique(const std::vector<int> &clique)
  {
    std::vector<int> sorted = clique;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); i++) {
      mark(sorted[i]);
      set_colour(sorted[i], (int)i + 1);
    }
  }

  const std::vector<int> &current() const { return colours; }

  // The search from depth0 coloured nodes using k0 colours; the best count
  // found, or 0 when some depth was entered too often.
  int run(int depth0, int k0)
  {
    std::vector<frame> stack;
    int ret = 0;
    bool have_ret = !enter(stack, depth0, k0, ret);
    while (!stack.empty()) {
      frame &f = stack.back();
      bool done = false;
      if (have_ret) {
        have_ret = false;
        if (ret < g.best_count) {
          g.best_count = ret;
          g.best_colours = colours;
          if (ret > 0) {
            found_count = ret;
            found_colours = colours;
          }
        }
        unset_colour(f.v, f.c);
        done = f.c > f.k || g.best_count < f.k;
      }
      const int c = done ? 0 : next_colour(f);
      if (c == 0) {
        unmark(f.v);
        stack.pop_back();
        ret = g.best_count;
        have_ret = true;
        continue;
      }
      f.c = c;
      set_colour(f.v, c);
      const int depth = depth0 + (int)stack.size();
      const int k = c > f.k ? f.k + 1 : f.k;
      have_ret = !enter(stack, depth, k, ret);
    }
    return ret;
  }
};

int count_colours(const std::vector<int> &colours)
{
  int k = 0;
  for (int c : colours)
    k = std::max(k, c);
  return k;
}

} // namespace

int find_proper_colouring(colour_graph &g)
{
  const int n = std::max(g.node_count, 0);
  g.used_heuristic = false;
  g.search_count = 0;
  g.best_colours.assign(n, 0);
  g.best_count = n + 1;
  if (n == 0) {
    g.best_count = 0;
    g.lower_bound = 0;
    return 0;
  }
  const colour_adjacency adj(g);

  g.clique_budget = 10000;
  g.clique_calls = 0;
  std::vector<int> all(n), clique;
  for (int v = 0; v < n; v++)
    all[v] = v;
  {
    clique_search cs(adj, g);
    g.lower_bound = cs.max_clique(all, clique, 0, n);
  }
  for (size_t i = 0; i < clique.size(); i++)
    for (size_t j = i + 1; j < clique.size(); j++)
      if (!adj.adjacent(clique[i], clique[j])) {
        fprintf(stderr, "warning: proper colouring, result is not a clique\n");
        i = clique.size();
        break;
      }

  dsatur_search ds(adj, g);
  ds.colour_clique(clique);
  const int k = (int)clique.size();
  if (k == n) {
    g.best_colours = ds.current();
    g.best_count = k;
    g.search_count = k;
    return 0;
  }
  const int r = ds.run(k, k);
  if (r > 0 && ds.found_count > 0) {
    g.best_count = r;
    g.search_count = r;
    return 0;
  }

  // The search gave up: colour with the heuristic, but keep a colouring
  // the search had already completed when it uses fewer colours.
  g.used_heuristic = true;
  g.search_count = ds.found_count;
  std::vector<int> cols;
  const int hk = heuristic_colouring(adj, cols);
  if (ds.found_count > 0 && ds.found_count <= hk) {
    g.best_colours = ds.found_colours;
    g.best_count = count_colours(g.best_colours);
  }
  else {
    g.best_colours = cols;
    g.best_count = hk;
  }
  return 0;
}
