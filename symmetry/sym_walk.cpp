#include "symmetry/sym_walk.h"
#include "symmetry/sym_match.h"

#include "geometry/geom_if.h"

#include <algorithm>
#include <cstdint>
#include <map>

figure_walker::figure_walker(const std::vector<std::vector<int>> &figs)
{
  const int nv = int(figs.size());
  off.reserve(nv + 1);
  off.push_back(0);
  for (const auto &fig : figs) {
    nbr.insert(nbr.end(), fig.begin(), fig.end());
    off.push_back(int(nbr.size()));
  }
  back.assign(nbr.size(), -1);
  for (int v = 0; v < nv; v++)
    for (int e = off[v]; e < off[v + 1]; e++) {
      const int j = figure_index(nbr[e], v);
      if (j >= 0)
        back[e] = off[nbr[e]] + j;
    }
  marks.assign(nbr.size(), 0);
  num.assign(nv, -1);
}

// Position of u in the figure of v (its last place when it stands there
// more than once), or -1.
int figure_walker::figure_index(int v, int u) const
{
  if (v < 0 || v >= int(off.size()) - 1)
    return -1;
  for (int e = off[v + 1] - 1; e >= off[v]; e--)
    if (nbr[e] == u)
      return e - off[v];
  return -1;
}

void figure_walker::reset()
{
  seq.clear();
  for (int v : touched_v)
    num[v] = -1;
  touched_v.clear();
  for (int e : touched_e)
    marks[e] = 0;
  touched_e.clear();
}

bool figure_walker::walk(int a, int b, const std::vector<int> *ref_seq,
                         const std::vector<int> *ref_num)
{
  reset();
  const int nv = int(num.size());
  if (a < 0 || a >= nv || b < 0 || b >= nv)
    return false;
  if (ref_seq && !ref_seq->empty() && !same_class(a, (*ref_seq)[0]))
    return false;
  seq.push_back(a);
  num[a] = 0;
  touched_v.push_back(a);
  int next_num = 1;
  int prev = a;
  int cur = b;
  const int jp = figure_index(prev, cur);
  int ep = jp < 0 ? -1 : off[prev] + jp; // the directed edge prev -> cur
  while (true) {
    if (ep < 0)
      return false;
    const int er = back[ep];
    if (er < 0)
      return false;
    const bool new_edge = !marks[ep] && !marks[er];
    marks[ep] = 1;
    touched_e.push_back(ep);

    const int base = off[cur];
    const int deg = off[cur + 1] - base;
    const int jr = er - base;
    int jn = -1; // position of the next vertex in the figure of cur
    if (num[cur] < 0) {
      num[cur] = next_num++;
      touched_v.push_back(cur);
      jn = jr + 1 == deg ? 0 : jr + 1;
    }
    else if (new_edge)
      jn = jr;
    else {
      for (int k = 1; k < deg; k++) {
        const int j = (jr + k) % deg;
        if (!marks[base + j]) {
          jn = j;
          break;
        }
      }
      if (jn < 0)
        return !ref_seq || seq.size() == ref_seq->size();
    }

    if (ref_seq) {
      const size_t i = seq.size();
      if (i >= ref_seq->size() || num[cur] != (*ref_num)[(*ref_seq)[i]] ||
          !same_class(cur, (*ref_seq)[i]))
        return false;
    }
    seq.push_back(cur);
    prev = cur;
    ep = base + jn;
    cur = nbr[ep];
  }
}

namespace {

// Class numbers 0, 1, ... for the distinct values of keys, in the order of
// the values; returns the number of classes.
int number_classes(const std::vector<uint64_t> &keys, std::vector<int> &cls)
{
  std::vector<uint64_t> vals = keys;
  std::sort(vals.begin(), vals.end());
  vals.erase(std::unique(vals.begin(), vals.end()), vals.end());
  cls.resize(keys.size());
  for (size_t v = 0; v < keys.size(); v++)
    cls[v] = int(std::lower_bound(vals.begin(), vals.end(), keys[v]) -
                 vals.begin());
  return int(vals.size());
}

} // namespace

// Lengths are grouped by chains of neighbours closer than 1e-4, well above
// the 1e-5 of the congruence test, so that a symmetry within that test
// never pairs vertices of different classes. A symmetry is an automorphism
// of the figures that keeps these classes, so it also keeps every
// refinement by neighbour classes; a hash that merges two signatures only
// makes a class coarser, never splits one.
std::vector<int> vertex_classes(const geom_if &hull,
                                const std::vector<std::vector<int>> &edges,
                                const std::vector<std::vector<int>> &figs)
{
  const std::vector<coord3> &verts = hull.view_vertices();
  const int nv = int(verts.size());
  std::vector<std::pair<double, int>> lens;
  for (int i = 0; i < int(edges.size()); i++)
    if (edges[i].size() >= 2 && edges[i][0] >= 0 && edges[i][0] < nv &&
        edges[i][1] >= 0 && edges[i][1] < nv)
      lens.emplace_back((verts[edges[i][0]] - verts[edges[i][1]]).len(), i);
  std::sort(lens.begin(), lens.end());
  std::vector<int> len_class(edges.size(), -1);
  int cls = -1;
  for (size_t k = 0; k < lens.size(); k++) {
    if (k == 0 || !(lens[k].first - lens[k - 1].first < 1e-4))
      cls++;
    len_class[lens[k].second] = cls;
  }
  std::vector<std::vector<int>> sig(nv);
  for (size_t i = 0; i < edges.size(); i++)
    if (len_class[i] >= 0) {
      sig[edges[i][0]].push_back(len_class[i]);
      sig[edges[i][1]].push_back(len_class[i]);
    }
  std::map<std::vector<int>, int> ids;
  std::vector<int> classes(nv);
  for (int v = 0; v < nv; v++) {
    std::sort(sig[v].begin(), sig[v].end());
    classes[v] = ids.emplace(sig[v], int(ids.size())).first->second;
  }

  int count = int(ids.size());
  std::vector<uint64_t> keys(nv);
  std::vector<int> refined;
  const int nfigs = std::min(nv, int(figs.size()));
  while (true) {
    for (int v = 0; v < nv; v++) {
      // neighbours in any order: a sum of mixed values
      uint64_t sum = 0;
      if (v < nfigs)
        for (int u : figs[v])
          if (u >= 0 && u < nv)
            sum += mix_bits(uint64_t(classes[u]) + 1);
      keys[v] = mix_bits(mix_bits(uint64_t(classes[v])) ^ sum);
    }
    const int n = number_classes(keys, refined);
    if (n <= count)
      break;
    classes.swap(refined);
    count = n;
  }
  return classes;
}
