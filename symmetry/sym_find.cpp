// Finding the symmetries of a geometry from the combinatorial symmetries of
// its convex hull.

#include "symmetry/symmetry.h"
#include "symmetry/sym_match.h"
#include "symmetry/sym_walk.h"

#include "base/parse_utils.h"
#include "geometry/col_geom.h"
#include "geometry/geom_if.h"
#include "geometry/geom_summary.h"
#include "geometry/hull.h"
#include "geometry/merge.h"
#include "geometry/orient.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Indexed by kind (0 vertices, 1 edges, 2 faces), then by the lowest element of a link, giving the
// elements that some symmetry relates to it.
typedef std::vector<std::map<int, std::set<int>>> orbit_links;

// The isometry that the walk match carries the hull onto itself by.
mat4 candidate_isometry(const geom_if &hull, const std::vector<int> &ref_num,
                        const std::vector<int> &cand_num, bool improper,
                        std::vector<int> &phi, bool &valid)
{
  valid = false;
  const std::vector<coord3> &hv = hull.view_vertices();
  const int nv = int(hv.size());
  if (nv < 3)
    return mat4();
  // by_num inverts the candidate numbering, so phi sends each vertex to the one reached at the
  // same point of the other walk. If vertex 2 has reference number 4 and the candidate walk gave 4
  // to vertex 7, phi[2] is 7.
  std::vector<int> by_num(nv, -1);
  for (int v = 0; v < nv; v++)
    if (cand_num[v] >= 0 && cand_num[v] < nv)
      by_num[cand_num[v]] = v;
  phi.assign(nv, -1);
  for (int v = 0; v < nv; v++) {
    if (ref_num[v] < 0 || ref_num[v] >= nv || by_num[ref_num[v]] < 0)
      return mat4();
    phi[v] = by_num[ref_num[v]];
  }

  int k = 2;
  for (; k < nv; k++) {
    // Three points fix the alignment only if they are not in line, so k moves on until the
    // triangle of images has some area. len2 is a squared length, so the limit is 1e-12 on the
    // cross product itself.
    const coord3 c = cross(hv[phi[1]] - hv[phi[0]], hv[phi[k]] - hv[phi[0]]);
    if (c.len2() > 1e-24)
      break;
  }
  if (k == nv)
    k = nv - 1;

  std::vector<coord3> from = {hv[0], hv[1], hv[k]};
  std::vector<coord3> to = {hv[phi[0]], hv[phi[1]], hv[phi[k]]};
  // Three points fit a rotation and an improper transform equally well. Aligning to the negated
  // targets and then inverting lands on the real targets by the improper one.
  if (improper)
    for (auto &p : to)
      p = -p;
  mat4 trans = make_points_alignment(from, to);
  if (improper)
    trans = inversion_matrix() * trans;
  valid = true;
  return trans;
}

void collect_orbit_links(orbit_links &links, const merge_classes &equivs,
                         const int counts[3])
{
  for (int kind = 0; kind < 3 && kind < int(equivs.size()); kind++) {
    const int cnt = counts[kind];
    for (const auto &cls : equivs[kind]) {
      if (cls.second.empty())
        continue;
      // Indices from cnt upwards belong to the transformed copy and are reduced to the element
      // they were copied from. With 8 vertices, the class {2, 13} links vertex 2 with vertex 5.
      int key = *cls.second.begin();
      if (key >= cnt)
        key -= cnt;
      std::set<int> &dest = links[kind][key];
      for (int m : cls.second)
        dest.insert(m >= cnt ? m - cnt : m);
    }
  }
}

// The same links from the pairs of a lookup test: element i is carried
// onto images[kind][i], their class's smaller member.
void collect_orbit_links(orbit_links &links, const element_images &images)
{
  for (int kind = 0; kind < 3 && kind < int(images.size()); kind++)
    for (int i = 0; i < int(images[kind].size()); i++) {
      const int x = images[kind][i];
      std::set<int> &dest = links[kind][x];
      dest.insert(x);
      dest.insert(i);
    }
}

// Tests candidate isometries against the merged geometry and gathers the
// orbit links of those it accepts.
class candidate_tester {
public:
  candidate_tester(const col_geom_v &merged, const geom_if &hull,
                   bool want_links)
      : merged(merged), lookup(merged, 1e-5), want_links(want_links),
        links(3)
  {
    counts[0] = int(merged.view_vertices().size());
    counts[1] = int(merged.view_edges().size());
    counts[2] = int(merged.view_faces().size());
    // The hull's vertices are vertices of the merged geometry, so the
    // hull map of a candidate tells where most vertices should go.
    if (lookup.usable()) {
      const std::vector<coord3> &hv = hull.view_vertices();
      hull_to_merged.assign(hv.size(), -1);
      merged_to_hull.assign(counts[0], -1);
      for (int h = 0; h < int(hv.size()); h++) {
        const int g = lookup.find_vertex(hv[h]);
        hull_to_merged[h] = g;
        if (g >= 0)
          merged_to_hull[g] = h;
      }
      hint.resize(counts[0]);
    }
  }

  // phi: the candidate's map of the hull vertices.
  bool accept(const mat4 &trans, const std::vector<int> &phi)
  {
    if (lookup.usable()) {
      // The expected image of a merged vertex is found by going to the hull, through phi and back.
      // Vertices that are not hull corners get -1, meaning no hint.
      for (int g = 0; g < counts[0]; g++) {
        const int h = merged_to_hull[g];
        hint[g] = h < 0 ? -1 : hull_to_merged[phi[h]];
      }
      if (!lookup.test(trans, want_links ? &images : nullptr, &hint))
        return false;
      if (want_links)
        collect_orbit_links(links, images);
      return true;
    }
    // Vertices too close for a lookup to decide: merge with a copy.
    col_geom_v copy(merged);
    transform_vertices(copy, trans);
    // equivs is reused between candidates, so classes left from the last one must go before the
    // links are collected.
    equivs.clear();
    if (!check_congruence(merged, copy, want_links ? &equivs : nullptr, 1e-5))
      return false;
    if (want_links)
      collect_orbit_links(links, equivs, counts);
    return true;
  }

  const orbit_links &get_links() const { return links; }

private:
  // Held by reference, so the geometry must outlive the tester and stay unchanged: the counts and
  // hull maps are worked out once, in the constructor.
  const col_geom_v &merged;
  congruence_tester lookup;
  bool want_links;
  int counts[3];
  orbit_links links;
  element_images images;
  merge_classes equivs;
  std::vector<int> hull_to_merged;
  std::vector<int> merged_to_hull;
  std::vector<int> hint;
};

void make_orbits(orbits_t &orbits, const orbit_links &links,
                 const merge_classes &merge_equivs)
{
  orbits.assign(3, std::vector<std::set<int>>());
  for (int kind = 0; kind < 3; kind++) {
    // representative: the smallest first member of the link sets holding c
    std::map<int, int> rep;
    // A symmetry taking one element to another links the two under the lower index. When the
    // transforms form a group, each element is therefore linked directly to the lowest one in its
    // orbit, and a single pass finds it.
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
          // Links use indices of the merged geometry; merge_equivs expands each into the elements
          // that were merged into it, so the orbits are in terms of the caller's geometry.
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
  // False means the hull has fewer than two dimensions. The later early exits return true, also
  // with out empty and orbits untouched.
  if (dim < 2)
    return false;

  std::vector<std::vector<int>> edges;
  collect_face_edges(hull, edges);
  std::vector<std::vector<int>> figs;
  {
    geom_summary summary(&hull);
    figs = summary.get_vertex_figures();
  }
  // An improper isometry reverses the cyclic order of neighbours around every vertex, so such
  // candidates are walked on reversed figures and compared with the same reference walk.
  std::vector<std::vector<int>> rev_figs = figs;
  for (auto &f : rev_figs)
    std::reverse(f.begin(), f.end());

  if (edges.empty() || edges[0].size() < 2)
    return true;

  figure_walker ref_walker(figs);
  if (!ref_walker.walk(edges[0][0], edges[0][1]))
    return true;
  const std::vector<int> ref_seq = ref_walker.sequence();
  const std::vector<int> ref_num = ref_walker.numbering();

  const std::vector<int> classes = vertex_classes(hull, edges, figs);
  figure_walker fwd(figs);
  figure_walker rev(rev_figs);
  fwd.set_classes(classes);
  rev.set_classes(classes);
  candidate_tester tester(merged, hull, orbits != nullptr);
  std::vector<int> phi;
  // A symmetry must carry the reference edge onto some edge, in one of two directions, with or
  // without reversal. Trying all of these covers every case: the 12 edges of a cube give 48
  // trials, the size of its full symmetry group.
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
        bool valid;
        const mat4 trans = candidate_isometry(hull, ref_num, w.numbering(),
                                              improper != 0, phi, valid);
        // A matching walk only shows that the hull's connections repeat. A box with unequal sides
        // matches in as many ways as a cube, so the isometry must also carry the whole merged
        // geometry onto itself.
        if (valid && tester.accept(trans, phi))
          out.insert(trans);
      }
    }
  }
  if (orbits)
    make_orbits(*orbits, tester.get_links(), merge_equivs);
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
    // Each transform starts from a fresh copy because transform_vertices moves the vertices in
    // place; reusing one would compound the transforms.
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
  // The return value is not used: for a hull of too low a dimension ts stays empty, and the type
  // identified from the set decides the result.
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
  // The geometry itself is moved, by the alignment found for its own symmetry.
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
  // Passing no orbits also spares the candidate tests from gathering links.
  return sym.init_from_geom(geom, nullptr);
}
