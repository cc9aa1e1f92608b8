#include <gtest/gtest.h>

#include <random>
#include <set>

#include "colour/proper_colouring.h"

namespace {

typedef std::vector<std::pair<int, int>> edge_list;

colour_graph make_graph(int n, const edge_list &edges, int limit = 100)
{
  colour_graph g(n, limit);
  for (const auto &e : edges)
    g.add_edge(e.first, e.second);
  return g;
}

edge_list cycle(int n, int offset = 0)
{
  edge_list e;
  for (int i = 0; i < n; i++)
    e.push_back({offset + i, offset + (i + 1) % n});
  return e;
}

edge_list petersen()
{
  edge_list e = cycle(5);
  for (int i = 0; i < 5; i++) {
    e.push_back({i, i + 5});
    e.push_back({5 + i, 5 + (i + 2) % 5});
  }
  return e;
}

// The smallest triangle-free graph that needs four colours: the largest
// clique (2) is no proof of the count, so the search has work to do.
edge_list grotzsch()
{
  edge_list e = cycle(5);
  for (int i = 0; i < 5; i++) {
    e.push_back({5 + i, (i + 1) % 5});
    e.push_back({5 + i, (i + 4) % 5});
    e.push_back({10, 5 + i});
  }
  return e;
}

edge_list complete(int n)
{
  edge_list e;
  for (int i = 0; i < n; i++)
    for (int j = i + 1; j < n; j++)
      e.push_back({i, j});
  return e;
}

edge_list random_graph(int n, double p, unsigned seed)
{
  std::mt19937 rng(seed);
  std::bernoulli_distribution coin(p);
  edge_list e;
  for (int i = 0; i < n; i++)
    for (int j = i + 1; j < n; j++)
      if (coin(rng))
        e.push_back({i, j});
  return e;
}

// Every node has a colour from 1 to best_count, each number is used, and
// joined nodes differ.
void expect_proper(const colour_graph &g, const edge_list &edges)
{
  ASSERT_EQ((int)g.best_colours.size(), g.node_count);
  std::set<int> used;
  for (int c : g.best_colours) {
    EXPECT_GE(c, 1);
    EXPECT_LE(c, g.best_count);
    used.insert(c);
  }
  EXPECT_EQ((int)used.size(), g.best_count);
  for (const auto &e : edges) {
    if (e.first != e.second) {
      EXPECT_NE(g.best_colours[e.first], g.best_colours[e.second])
          << e.first << "-" << e.second;
    }
  }
}

TEST(ProperColouring, ExactSearchFindsTheChromaticNumber)
{
  struct row {
    const char *name;
    int n;
    edge_list edges;
    int colours;
  };
  const row rows[] = {
      {"no nodes", 0, {}, 0},
      {"one node", 1, {}, 1},
      {"no edges", 4, {}, 1},
      {"even cycle", 8, cycle(8), 2},
      {"odd cycle", 5, cycle(5), 3},
      {"Petersen graph", 10, petersen(), 3},
      {"Grotzsch graph", 11, grotzsch(), 4},
      {"complete graph", 6, complete(6), 6},
      // An odd wheel: a hub joined to every node of a 5-cycle.
      {"wheel", 6,
       [] {
         edge_list e = cycle(5);
         for (int i = 0; i < 5; i++)
           e.push_back({5, i});
         return e;
       }(),
       4},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.name);
    colour_graph g = make_graph(r.n, r.edges);
    EXPECT_EQ(find_proper_colouring(g), 0);
    EXPECT_EQ(g.best_count, r.colours);
    EXPECT_FALSE(g.used_heuristic);
    expect_proper(g, r.edges);
  }
}

TEST(ProperColouring, CliqueIsColouredFirstInNodeOrder)
{
  // A path: the clique {0, 1} takes 1 and 2, and node 2 then takes 1.
  colour_graph path = make_graph(3, {{0, 1}, {1, 2}});
  find_proper_colouring(path);
  EXPECT_EQ(path.best_colours, (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(path.lower_bound, 2);

  colour_graph k4 = make_graph(4, complete(4));
  find_proper_colouring(k4);
  EXPECT_EQ(k4.best_colours, (std::vector<int>{1, 2, 3, 4}));
}

TEST(ProperColouring, SelfPairsAndStrayNodesAreIgnored)
{
  colour_graph g(3, 100);
  g.edges = {{0, 0}, {0, 1}, {1, 2}, {2, 7}, {-1, 1}};
  const auto given = g.edges;
  find_proper_colouring(g);
  EXPECT_EQ(g.best_count, 2);
  EXPECT_EQ(g.best_colours, (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(g.edges, given);

  colour_graph h(2, 100);
  h.add_edge(1, 1);
  EXPECT_TRUE(h.edges.empty());
}

// With no visits allowed the search gives up at once and the heuristic
// colours the graph: its classes are taken one at a time as maximal
// independent sets, so a node of colour c has a neighbour of every colour
// below c.
TEST(ProperColouring, HeuristicGivesMaximalIndependentClasses)
{
  const struct {
    int n;
    edge_list edges;
  } cases[] = {{60, random_graph(60, 0.15, 1)},
               {11, grotzsch()},
               {40, random_graph(40, 0.5, 2)},
               {7, {}}};
  for (const auto &c : cases) {
    colour_graph g = make_graph(c.n, c.edges, 0);
    const auto given = g.edges;
    find_proper_colouring(g);
    EXPECT_TRUE(g.used_heuristic);
    expect_proper(g, c.edges);
    EXPECT_EQ(g.edges, given); // the caller's edges stay
    std::vector<std::set<int>> nbr_cols(c.n);
    for (const auto &e : c.edges) {
      nbr_cols[e.first].insert(g.best_colours[e.second]);
      nbr_cols[e.second].insert(g.best_colours[e.first]);
    }
    for (int v = 0; v < c.n; v++)
      for (int k = 1; k < g.best_colours[v]; k++)
        EXPECT_TRUE(nbr_cols[v].count(k)) << "node " << v << " colour " << k;
  }
}

// The search completes a colouring before it runs out of visits, and the
// heuristic that takes over may well need more colours on these graphs:
// the better of the two is the answer.
TEST(ProperColouring, ColouringFoundBeforeGivingUpIsKept)
{
  for (unsigned seed = 1; seed <= 6; seed++)
    for (double p : {0.2, 0.5}) {
      const edge_list edges = random_graph(30, p, seed);
      colour_graph g = make_graph(30, edges, 1);
      find_proper_colouring(g);
      ASSERT_TRUE(g.used_heuristic);
      ASSERT_GT(g.search_count, 0);
      EXPECT_LE(g.best_count, g.search_count) << "seed " << seed;
      expect_proper(g, edges);
    }
  colour_graph g = make_graph(11, grotzsch(), 1);
  find_proper_colouring(g);
  EXPECT_EQ(g.best_count, 4);
}

// A long path and a long odd cycle: neither n^2 work space nor one call
// level per node is affordable here.
TEST(ProperColouring, LargeSparseGraphs)
{
  const int n = 300001;
  edge_list path;
  for (int i = 0; i + 1 < n; i++)
    path.push_back({i, i + 1});
  colour_graph p = make_graph(n, path);
  find_proper_colouring(p);
  EXPECT_EQ(p.best_count, 2);
  expect_proper(p, path);

  const edge_list ring = cycle(20001);
  colour_graph r = make_graph(20001, ring);
  find_proper_colouring(r);
  EXPECT_EQ(r.best_count, 3);
  expect_proper(r, ring);
}

} // namespace
