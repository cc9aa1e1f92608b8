// Finding the symmetries of a geometry from the combinatorial symmetries of
// its convex hull.

#include "symmetry/symmetry.h"

#include "base/parse_utils.h"
#include "geometry/col_geom.h"
#include "geometry/geom_if.h"
#include "geometry/geom_summary.h"
#include "geometry/hull.h"
#include "geometry/merge.h"
#include "geometry/orient.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

namespace {

// Walks over the directed edges of the hull's vertex graph, turning by the
// vertex figures. Scratch arrays are reset lazily so that the many walks
// that fail after a few steps cost little.
class figure_walker {
public:
  explicit figure_walker(const std::vector<std::vector<int>> &figs)
      : figs(figs), num(figs.size(), -1), marks(figs.size()),
        rev(figs.size())
  {
    const int nv = int(figs.size());
    for (int v = 0; v < nv; v++) {
      marks[v].assign(figs[v].size(), 0);
      for (size_t j = 0; j < figs[v].size(); j++)
        pos[key(v, figs[v][j])] = int(j);
    }
    // rev[v][j]: the position of v in the figure of its j-th neighbour
    for (int v = 0; v < nv; v++) {
      rev[v].assign(figs[v].size(), -1);
      for (size_t j = 0; j < figs[v].size(); j++) {
        const int u = figs[v][j];
        if (u >= 0 && u < nv)
          rev[v][j] = index(u, v);
      }
    }
  }

  // Position of u in the figure of v, or -1.
  int index(int v, int u) const
  {
    if (v < 0 || v >= int(figs.size()))
      return -1;
    auto it = pos.find(key(v, u));
    return it == pos.end() ? -1 : it->second;
  }

  // Vertex classes that every symmetry keeps (a walk that pairs vertices
  // of different classes cannot give a symmetry, so it stops early).
  void set_classes(const std::vector<int> &classes) { vclass = classes; }

  bool walk(int a, int b, const std::vector<int> *ref_seq = nullptr,
            const std::vector<int> *ref_num = nullptr)
  {
    reset();
    const int nv = int(figs.size());
    if (a < 0 || a >= nv || b < 0 || b >= nv)
      return false;
    if (ref_seq && !ref_seq->empty() && !same_class(a, (*ref_seq)[0]))
      return false;
    seq.push_back(a);
    set_num(a, 0);
    int next_num = 1;
    int prev = a;
    int cur = b;
    int jp = index(prev, cur);
    while (true) {
      if (jp < 0)
        return false;
      const int jr = rev[prev][jp];
      if (jr < 0)
        return false;
      const bool new_edge = !marks[prev][jp] && !marks[cur][jr];
      mark(prev, jp);

      const std::vector<int> &fig = figs[cur];
      const int deg = int(fig.size());
      int jn = -1; // position of the next vertex in the figure of cur
      if (num[cur] < 0) {
        set_num(cur, next_num++);
        jn = (jr + 1) % deg;
      }
      else if (new_edge)
        jn = jr;
      else {
        for (int k = 1; k < deg; k++) {
          const int j = (jr + k) % deg;
          if (!marks[cur][j]) {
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
      cur = fig[jn];
      jp = jn;
    }
  }

  std::vector<int> seq;

  // Numbering of the last walk, one entry per vertex.
  std::vector<int> numbering() const { return num; }

private:
  bool same_class(int v, int w) const
  {
    return vclass.empty() || vclass[v] == vclass[w];
  }

  static long long key(int v, int u) { return (long long)v * 2147483648LL + u; }

  void set_num(int v, int k)
  {
    if (num[v] < 0)
      touched_v.push_back(v);
    num[v] = k;
  }

  void mark(int v, int j)
  {
    marks[v][j] = 1;
    touched_e.emplace_back(v, j);
  }

  void reset()
  {
    seq.clear();
    for (int v : touched_v)
      num[v] = -1;
    touched_v.clear();
    for (const auto &e : touched_e)
      marks[e.first][e.second] = 0;
    touched_e.clear();
  }

  const std::vector<std::vector<int>> &figs;
  std::unordered_map<long long, int> pos;
  std::vector<int> num;
  std::vector<std::vector<char>> marks;
  std::vector<std::vector<int>> rev;
  std::vector<int> vclass;
  std::vector<int> touched_v;
  std::vector<std::pair<int, int>> touched_e;
};

typedef std::vector<std::map<int, std::set<int>>> orbit_links;

// Classes of hull vertices by their degree and the lengths of their edges.
// Lengths are grouped by chains of neighbours closer than 1e-4, well above
// the 1e-5 of the congruence test, so that a symmetry within that test
// never pairs vertices of different classes.
std::vector<int> vertex_classes(const geom_if &hull,
                                const std::vector<std::vector<int>> &edges)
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
  return classes;
}

bool test_symmetry_candidate(const geom_if &hull, const col_geom_v &merged,
                             const std::vector<int> &ref_num,
                             const std::vector<int> &cand_num, bool improper,
                             mat4 &trans, merge_classes *equivs)
{
  const std::vector<coord3> &hv = hull.view_vertices();
  const int nv = int(hv.size());
  if (nv < 3)
    return false;
  std::vector<int> by_num(nv, -1);
  for (int v = 0; v < nv; v++)
    if (cand_num[v] >= 0 && cand_num[v] < nv)
      by_num[cand_num[v]] = v;
  std::vector<int> phi(nv, -1);
  for (int v = 0; v < nv; v++) {
    if (ref_num[v] < 0 || ref_num[v] >= nv || by_num[ref_num[v]] < 0)
      return false;
    phi[v] = by_num[ref_num[v]];
  }

  int k = 2;
  for (; k < nv; k++) {
    const coord3 c = cross(hv[phi[1]] - hv[phi[0]], hv[phi[k]] - hv[phi[0]]);
    if (c.len2() > 1e-24)
      break;
  }
  if (k == nv)
    k = nv - 1;

  std::vector<coord3> from = {hv[0], hv[1], hv[k]};
  std::vector<coord3> to = {hv[phi[0]], hv[phi[1]], hv[phi[k]]};
  if (improper)
    for (auto &p : to)
      p = -p;
  trans = make_points_alignment(from, to);
  if (improper)
    trans = inversion_matrix() * trans;

  col_geom_v copy(merged);
  transform_vertices(copy, trans);
  if (equivs)
    equivs->clear();
  return check_congruence(merged, copy, equivs, 1e-5);
}

void collect_orbit_links(orbit_links &links, const merge_classes &equivs,
                         const int counts[3])
{
  for (int kind = 0; kind < 3 && kind < int(equivs.size()); kind++) {
    const int cnt = counts[kind];
    for (const auto &cls : equivs[kind]) {
      if (cls.second.empty())
        continue;
      int key = *cls.second.begin();
      if (key >= cnt)
        key -= cnt;
      std::set<int> &dest = links[kind][key];
      for (int m : cls.second)
        dest.insert(m >= cnt ? m - cnt : m);
    }
  }
}

void make_orbits(orbits_t &orbits, const orbit_links &links,
                 const merge_classes &merge_equivs)
{
  orbits.assign(3, std::vector<std::set<int>>());
  for (int kind = 0; kind < 3; kind++) {
    // representative: the smallest first member of the link sets holding c
    std::map<int, int> rep;
    for (const auto &ls : links[kind]) {
      if (ls.second.empty())
        continue;
      const int first = *ls.second.begin();
      for (int c : ls.second) {
        auto it = rep.find(c);
        if (it == rep.end() || first < it->second)
          rep[c] = first;
      }
    }
    std::map<int, std::vector<int>> groups;
    for (const auto &kv : rep)
      groups[kv.second].push_back(kv.first);
    for (const auto &grp : groups) {
      orbits[kind].push_back(std::set<int>());
      std::set<int> &orbit = orbits[kind].back();
      for (int m : grp.second) {
        auto ls = links[kind].find(m);
        if (ls == links[kind].end())
          continue;
        for (int e : ls->second) {
          if (kind >= int(merge_equivs.size()))
            continue;
          auto mc = merge_equivs[kind].find(e);
          if (mc != merge_equivs[kind].end())
            orbit.insert(mc->second.begin(), mc->second.end());
        }
      }
    }
  }
}

} // namespace

bool find_sym_transforms(const geom_if &geom, transform_set &out,
                         orbits_t *orbits)
{
  out.clear();
  col_geom_v merged(geom);
  merge_classes merge_equivs;
  merge_coincident_equivs(merged, "vef", &merge_equivs, 1e-12);

  col_geom_v hull(merged);
  const int dim =
      replace_by_hull(hull, format_string("-A%.15f", 0.99999), nullptr);
  if (dim < 2)
    return false;

  std::vector<std::vector<int>> edges;
  collect_face_edges(hull, edges);
  std::vector<std::vector<int>> figs;
  {
    geom_summary summary(&hull);
    figs = summary.get_vertex_figures();
  }
  std::vector<std::vector<int>> rev_figs = figs;
  for (auto &f : rev_figs)
    std::reverse(f.begin(), f.end());

  const int counts[3] = {int(merged.view_vertices().size()),
                         int(merged.view_edges().size()),
                         int(merged.view_faces().size())};
  if (edges.empty() || edges[0].size() < 2)
    return true;

  figure_walker ref_walker(figs);
  if (!ref_walker.walk(edges[0][0], edges[0][1]))
    return true;
  const std::vector<int> ref_seq = ref_walker.seq;
  const std::vector<int> ref_num = ref_walker.numbering();

  const std::vector<int> classes = vertex_classes(hull, edges);
  figure_walker fwd(figs);
  figure_walker rev(rev_figs);
  fwd.set_classes(classes);
  rev.set_classes(classes);
  orbit_links links(3);
  merge_classes equivs;
  for (const auto &e : edges) {
    if (e.size() < 2)
      continue;
    for (int dir = 0; dir < 2; dir++) {
      const int a = dir ? e[1] : e[0];
      const int b = dir ? e[0] : e[1];
      for (int improper = 0; improper < 2; improper++) {
        figure_walker &w = improper ? rev : fwd;
        if (!w.walk(a, b, &ref_seq, &ref_num))
          continue;
        mat4 trans;
        if (test_symmetry_candidate(hull, merged, ref_num, w.numbering(),
                                    improper != 0, trans,
                                    orbits ? &equivs : nullptr)) {
          out.insert(trans);
          if (orbits)
            collect_orbit_links(links, equivs, counts);
        }
      }
    }
  }
  if (orbits)
    make_orbits(*orbits, links, merge_equivs);
  return true;
}

void find_orbits(const geom_if &geom, const transform_set &ts,
                 orbits_t *orbits)
{
  col_geom_v merged(geom);
  merge_classes merge_equivs;
  merge_coincident_equivs(merged, "vef", &merge_equivs, 1e-12);
  const int counts[3] = {int(merged.view_vertices().size()),
                         int(merged.view_edges().size()),
                         int(merged.view_faces().size())};
  orbit_links links(3);
  merge_classes equivs;
  for (const auto &t : ts) {
    col_geom_v copy(merged);
    transform_vertices(copy, t);
    equivs.clear();
    check_congruence(merged, copy, &equivs, 1e-5);
    collect_orbit_links(links, equivs, counts);
  }
  if (orbits)
    make_orbits(*orbits, links, merge_equivs);
}

bool sym_group::init_from_geom(const geom_if &geom, orbits_t *orbits)
{
  sym_type = sym_unknown;
  transform_set ts;
  find_sym_transforms(geom, ts, orbits);
  const sym_group g(ts);
  copy_identified(g);
  return sym_type != sym_unknown;
}

sym_group::sym_group(const geom_if &geom, orbits_t *orbits)
{
  set_default();
  init_from_geom(geom, orbits);
}

void align_to_symmetry(geom_if &geom)
{
  const sym_group sym(geom);
  transform_vertices(geom, sym.alignment);
}

// Hooks through which the geometry information record holds its symmetry.
void sym_group_deleter::operator()(sym_group *sym) const { delete sym; }

sym_group_ptr new_unknown_sym_group()
{
  return sym_group_ptr(new sym_group(sym_unknown, 0, mat4(), nullptr));
}

bool sym_group_init_from_geom(sym_group &sym, const geom_if &geom)
{
  return sym.init_from_geom(geom, nullptr);
}
