/*
 * Splits a graph into colour classes, one per stage, by searching for a heavy independent set
 * among the nodes not yet coloured. Each stage recounts degrees and weights, builds a first set
 * greedily, then lets random swaps walk away from it while a small pool keeps the best sets met.
 * The pool's sets are polished, the best becomes the next colour, and sets sharing no node with it
 * stay for the next stage. Node states describe one working set at a time, so a set must be loaded
 * into them before it can be moved.
 */
#include "colour/proper_heuristic.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Randomised colouring by heavy independent sets, one colour class a
// stage.
class colouring_heuristic {
  // Within a stage a node is free when neither it nor a neighbour is in the working set, blocked
  // when a neighbour is, and selected when it is in the set itself. Coloured nodes are out of play
  // for good.
  enum node_state : unsigned char { coloured, blocked, free_node, selected };
  struct node {
    int colour = -1;
    int degree = 0;
    std::vector<int> nbrs; // decreasing node number
    node_state state = free_node;
    int udeg = 0;
    int sel = 0;
    int col_nbrs = 0;
    float weight = 0;
  };
  struct pool_entry {
    std::vector<int> nodes;
    float value = -1;
    bool filled = false;
  };

  static const int pool_size = 5;
  std::vector<node> nodes;
  int n;
  std::int32_t seed1, seed2;
  std::vector<float> table;
  size_t read_pos = 0;
  std::vector<float> squares, cubes;
  pool_entry pool[pool_size];
  // Smallest value in a full pool, or -1 while a slot is empty, so that a set of any weight gets
  // in.
  float min_value = -1;
  std::vector<int> cand;
  std::vector<int> mark;
  int stamp = 0;

  // Two multiplicative generators combined by subtraction. Splitting each seed into quotient and
  // remainder keeps the products inside 32 bits: 40014 * 53667 is 2147431338, just under the
  // limit.
  float combined_random()
  {
    seed1 = 40014 * (seed1 % 53668) - 12211 * (seed1 / 53668);
    if (seed1 < 0)
      seed1 += 2147483563;
    seed2 = 40692 * (seed2 % 52774) - 3791 * (seed2 / 52774);
    if (seed2 < 0)
      seed2 += 2147483399;
    std::int32_t z = seed1 - seed2;
    if (z <= 0)
      z += 2147483562;
    return (float)(z * 4.656612873077393e-10);
  }

  float draw()
  {
    read_pos = (read_pos + 1) % table.size();
    return table[read_pos];
  }

  // A place in a list of size sz from a draw, which may round up to 1.
  int pick(size_t sz)
  {
    const int m = (int)(sz * (double)draw());
    return std::min(m, (int)sz - 1);
  }

  // The square of the node's uncoloured degree times the summed cubes of its free neighbours'
  // degrees: degree 2 with neighbours of degree 1 and 3 gives 4 * (1 + 27) = 112. All candidates
  // need their state and udeg set beforehand, hence the separate pass in run.
  void node_weight(int v)
  {
    double sum = 0;
    for (int u : nodes[v].nbrs)
      if (nodes[u].state == free_node)
        sum += cubes[nodes[u].udeg];
    nodes[v].weight = (float)(squares[nodes[v].udeg] * sum);
  }

  double set_weight(const std::vector<int> &set) const
  {
    double sum = 0;
    for (int v : set)
      sum += nodes[v].weight;
    return sum;
  }

  // Expects v to be free. A free neighbour is blocked first and then counted, so it ends with sel
  // 1, while coloured neighbours are left alone.
  void add_to_set(int v)
  {
    for (int u : nodes[v].nbrs) {
      node &nu = nodes[u];
      if (nu.state == free_node)
        nu.state = blocked;
      if (nu.state == blocked)
        nu.sel++;
    }
    nodes[v].state = selected;
  }

  void colour_node(int v, int c)
  {
    nodes[v].state = coloured;
    nodes[v].colour = c;
    for (int u : nodes[v].nbrs)
      nodes[u].col_nbrs++;
  }

  void update_min_value()
  {
    min_value = -1;
    bool any_empty = false;
    bool first = true;
    for (auto &e : pool) {
      if (!e.filled)
        any_empty = true;
      else if (first || e.value < min_value) {
        min_value = e.value;
        first = false;
      }
    }
    if (any_empty)
      min_value = -1;
  }

  void pool_insert(const std::vector<int> &set, float x)
  {
    // A value within 1 of a pooled one counts as a repeat: 100.5 is refused beside 100, so
    // near-equal sets don't fill the slots.
    for (auto &e : pool)
      if (e.filled && (e.value - x) * (e.value - x) < 1)
        return;
    pool_entry *target = nullptr;
    for (auto &e : pool)
      if (!e.filled || e.value == min_value) {
        target = &e;
        break;
      }
    if (!target) { // min_value out of step: replace the smallest
      target = &pool[0];
      for (auto &e : pool)
        if (e.value < target->value)
          target = &e;
    }
    target->nodes = set;
    target->value = x;
    target->filled = true;
    update_min_value();
  }

  void pool_revalue()
  {
    bool any_empty = false;
    for (auto &e : pool) {
      if (e.filled)
        e.value = (float)set_weight(e.nodes);
      else
        any_empty = true;
    }
    if (!any_empty) {
      // Taking a class always empties an entry; should that ever fail,
      // start the stage with a fresh pool rather than lose the run.
      fprintf(stderr, "\nError_1!\n");
      for (auto &e : pool)
        e.filled = false;
    }
    min_value = -1;
  }

  std::vector<int> pool_take_best()
  {
    pool_entry *choice = nullptr;
    for (auto &e : pool) {
      if (!e.filled)
        continue;
      // A heavier set wins, but so does one under 0.5% lighter with more nodes: against a choice
      // of 1000, a larger set worth 996 is taken, as 4 is less than 5.
      if (!choice || e.value > choice->value ||
          (choice->value - e.value < choice->value * 0.005f &&
           e.nodes.size() > choice->nodes.size()))
        choice = &e;
    }
    std::vector<int> result;
    if (!choice)
      return result;
    result.swap(choice->nodes);
    choice->filled = false;
    // A new stamp voids earlier marks without clearing the array. Sets sharing a node with the
    // class must go, as that node is about to be coloured; the others still block every remaining
    // node, so they stay maximal.
    stamp++;
    for (int v : result)
      mark[v] = stamp;
    for (auto &e : pool)
      if (e.filled)
        for (int v : e.nodes)
          if (mark[v] == stamp) {
            e.filled = false;
            break;
          }
    min_value = -1;
    return result;
  }

  // Takes nodes out of s at random until one frees a neighbour, then fills
  // it back up from the freed nodes; the value of the new set.
  double move(std::vector<int> &s, double value)
  {
    std::vector<int> removed, freed;
    // A blocked node is freed only when the last of its selected neighbours goes, so one removal
    // may free nothing and more must follow.
    while (freed.empty() && !s.empty()) {
      const int m = pick(s.size());
      const int v = s[m];
      nodes[v].state = free_node;
      nodes[v].sel = 0;
      removed.push_back(v);
      value -= nodes[v].weight;
      for (int u : nodes[v].nbrs) {
        node &nu = nodes[u];
        if (nu.state == blocked && --nu.sel == 0) {
          nu.state = free_node;
          freed.push_back(u);
        }
      }
      s[m] = s.back();
      s.pop_back();
    }
    bool first_pass = true;
    // Each pass adds the free entry with the highest draw and weeds out blocked ones. Removed
    // nodes join only after the first pass, so a newly freed node goes in ahead of them. Running
    // until the list is empty makes the set maximal again.
    do {
      int best = -1;
      float best_draw = -1;
      for (size_t i = 0; i < freed.size();) {
        const int v = freed[i];
        if (nodes[v].state == free_node) {
          const float d = draw();
          if (d > best_draw) {
            best_draw = d;
            best = (int)i;
          }
          i++;
        }
        else {
          freed[i] = freed.back();
          freed.pop_back();
          if (best == (int)freed.size())
            best = (int)i;
          i++; // the entry moved here waits for the next pass
        }
      }
      if (best >= 0) {
        const int v = freed[best];
        add_to_set(v);
        s.push_back(v);
        value += nodes[v].weight;
        freed[best] = freed.back();
        freed.pop_back();
      }
      if (first_pass)
        for (int v : removed)
          if (nodes[v].state == free_node)
            freed.push_back(v);
      first_pass = false;
    } while (!freed.empty());
    return value;
  }

  void reset_candidates()
  {
    for (int v : cand) {
      nodes[v].state = free_node;
      nodes[v].sel = 0;
    }
  }

  float improve_pool_set(pool_entry &e, int max_steps)
  {
    double baseline = 0;
    bool first = true;
    bool improved;
    do {
      improved = false;
      // Each step reloads the stored set and makes one move from it, so a losing move is
      // forgotten. A gain is stored and restarts the count; the outer loop ends after a whole
      // round without gain.
      for (int steps = 0;;) {
        steps++;
        reset_candidates();
        std::vector<int> t;
        t.reserve(e.nodes.size());
        double value = 0;
        for (int v : e.nodes)
          if (nodes[v].state == free_node) {
            add_to_set(v);
            t.push_back(v);
            value += nodes[v].weight;
          }
        if (first)
          baseline = value;
        first = false;
        value = move(t, value);
        if (value > baseline) {
          e.nodes = t;
          baseline = value;
          improved = true;
          steps = 0;
        }
        else if (steps >= max_steps)
          break;
      }
    } while (improved);
    return (float)baseline;
  }

public:
  colouring_heuristic(const colour_adjacency &adj, int node_count)
      : nodes(node_count), n(node_count), mark(node_count, 0)
  {
    for (int v = 0; v < n; v++) {
      nodes[v].nbrs.assign(adj.nbrs[v].rbegin(), adj.nbrs[v].rend());
      nodes[v].degree = (int)nodes[v].nbrs.size();
    }
    seed1 = (std::rand() | 1) & 0x7fffffff;
    seed2 = (std::rand() | 1) & 0x7fffffff;
    table.resize(std::max(10 * (size_t)n, (size_t)1));
    for (auto &x : table)
      x = combined_random();
    squares.resize(n + 1);
    cubes.resize(n + 1);
    for (int i = 0; i <= n; i++) {
      squares[i] = (float)i * i;
      cubes[i] = (float)i * i * i;
    }
  }

  // Colours every node; colours[v] becomes the colour number (from 1).
  // The number of colours used.
  int run(int p0, int p1, int p2, int p3, std::vector<int> &colours)
  {
    int next_colour = 0;
    int done = 0;
    bool first_stage = true;
    while (done < n) {
      cand.clear();
      for (int v = 0; v < n; v++)
        if (nodes[v].state != coloured) {
          cand.push_back(v);
          nodes[v].state = free_node;
          nodes[v].sel = 0;
          nodes[v].udeg = nodes[v].degree - nodes[v].col_nbrs;
        }
      for (int v : cand)
        node_weight(v);
      pool_revalue();

      std::vector<int> s;
      double value = 0;
      for (int v : cand)
        if (nodes[v].state == free_node) {
          add_to_set(v);
          s.push_back(v);
          value += nodes[v].weight;
        }
      pool_insert(s, (float)value);

      if (s.size() < cand.size()) {
        // Patience shrinks as nodes get coloured: with p0 = 1000 and p1 = 10 it starts at 1010,
        // times p3 in the first stage, and is 760 when half are done, from 10 + 1000 * (1 - 0.25).
        int max_fails =
            (int)(p1 + p0 * (1 - squares[done] / squares[n]));
        if (first_stage)
          max_fails *= p3;
        double best = value;
        for (int fails = 0; fails < max_fails;) {
          value = move(s, value);
          if ((float)value > min_value)
            pool_insert(s, (float)value);
          if (value > best) {
            best = value;
            fails = 0;
          }
          else
            fails++;
        }
        // Polishing overwrites the node states, so s is no longer loaded afterwards and the walk
        // has to be finished first.
        for (auto &e : pool)
          if (e.filled)
            e.value = improve_pool_set(e, p2);
      }

      const std::vector<int> cls = pool_take_best();
      if (cls.empty()) // cannot happen while a candidate is left
        break;
      for (int v : cls)
        colour_node(v, next_colour);
      next_colour++;
      done += (int)cls.size();
      first_stage = false;
    }

    colours.assign(n, 0);
    bool mistake = false;
    for (int v = 0; v < n; v++) {
      colours[v] = nodes[v].colour + 1;
      if (nodes[v].col_nbrs != nodes[v].degree)
        mistake = true;
    }
    if (mistake)
      fprintf(stderr, "\nplessin: warning: mistake in proper colouring!\n");
    return next_colour;
  }
};

} // namespace

int heuristic_colouring(const colour_adjacency &adj, std::vector<int> &colours)
{
  colouring_heuristic h(adj, (int)adj.nbrs.size());
  return h.run(1000, 10, 50, 5, colours);
}
