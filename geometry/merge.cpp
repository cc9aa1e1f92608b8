/*
 * Sorts a geometry's vertices, joins coincident ones, then joins edges and faces that use the same
 * vertices, moving colours along. The letters in elems choose the work: v, e and f merge that
 * kind, and s stores index lists in normalised form. merge_coincident_vertices has to run first,
 * because its tables renumber the lists handled by merge_coincident_elements.
 * merge_coincident_split drives both and can record which old indices went into each new element;
 * check_congruence uses these classes to see whether two geometries pair up one to one.
 */
#include "geometry/merge.h"

#include <algorithm>

#include "base/colour_value.h"
#include "geometry/col_geom.h"
#include "geometry/services.h"

using std::map;
using std::set;
using std::string;
using std::vector;

namespace {

// col is set in the first record of a run; merged marks the records that give no vertex of their
// own.
struct vertex_merge_rec {
  coord3 coords;
  colour_value col;
  int old_idx;
  bool merged;
};

struct elem_merge_rec {
  vector<int> cmp;     // indices as compared
  vector<int> fin;     // indices to store when vertices were only reordered
  vector<int> members; // old indices merged into this one (classes only)
  colour_value col;
  int old_idx;
  bool merged;
  bool reversed;     // normalising cmp reversed it
  bool fin_reversed; // normalising fin reversed it
};

// Vertex renumbering, indexed by old vertex index.
struct vertex_tables {
  int nv = 0;
  bool has_merge = false; // new index (run number) of each vertex
  // When vertices are merged these are their final indices. When they are only reordered, pos
  // holds the final ones and merge just tells which elements coincide.
  vector<int> merge;
  bool has_pos = false; // position of each vertex in the sorted order
  vector<int> pos;
};

bool has_letter(const string &elems, char c)
{
  return elems.find(c) != string::npos;
}

colour_value pick_run_colour(const vector<colour_value> &cols, int blend_type)
{
  switch (blend_type) {
  case blend_kept:
  case blend_first_rgba:
    return cols.front();
  case blend_last_rgba:
    return cols.back();
  case blend_mean:
    return blend_colours(cols, alpha_largest, false);
  case blend_mean_ryb:
    return blend_colours(cols, alpha_largest, true);
  default:
    return colour_value();
  }
}

// Colour of the run recs[start] to recs[end] (vertex or element records,
// in sorted order), from the old colours of its members.
template <typename Rec>
colour_value run_colour(const elem_colour_map &cols, const vector<Rec> &recs,
                        int start, int end, int blend_type)
{
  // The first record of a run is the one kept, so its colour stands when it is alone or nothing is
  // to be blended.
  if (start == end || blend_type == blend_kept)
    return get_elem_colour(cols, recs[start].old_idx);
  // Invisible members have no say, and colour values win over the rest: red, invisible, blue with
  // blend_last_rgba gives blue. Without a value the result is unset, or invisible when all members
  // are.
  vector<colour_value> rgba;
  bool other_seen = false;
  for (int i = start; i <= end; i++) {
    const colour_value c = get_elem_colour(cols, recs[i].old_idx);
    if (c == invisible_colour)
      continue;
    if (c.is_value())
      rgba.push_back(c);
    else
      other_seen = true;
  }
  if (!rgba.empty())
    return pick_run_colour(rgba, blend_type);
  return other_seen ? colour_value() : invisible_colour;
}

// Every class holds exactly two members, one below split and one at or
// above it, and the classes cover all n elements.
bool classes_pair_up(const map<int, set<int>> &cls, int n, int split)
{
  // With n 8 and split 4 there must be four classes. {0, 5} passes; {1, 2} fails because both
  // members are below the split.
  if ((long)cls.size() * 2 != n)
    return false;
  for (const auto &kv : cls) {
    const set<int> &s = kv.second;
    if (s.size() != 2 || *s.begin() >= split || *s.rbegin() < split)
      return false;
  }
  return true;
}

void renumber_list(vector<int> &list, const vector<int> &table)
{
  const int n = (int)table.size();
  for (int &idx : list)
    if (idx >= 0 && idx < n) // an invalid index is left as it is
      idx = table[idx];
}

void merge_coincident_vertices(geom_if &geom, const string &elems,
                               col_geom *cg, map<int, set<int>> *classes,
                               int blend_type, double eps, vertex_tables &tabs)
{
  vector<coord3> &verts = geom.vertex_store();
  const int n = (int)verts.size();
  tabs.nv = n;
  const bool has_v = has_letter(elems, 'v');

  vector<vertex_merge_rec> recs(n);
  for (int i = 0; i < n; i++)
    recs[i] = {verts[i], colour_value(), i, false};
  // Brings coincident vertices next to each other; those that compare equal keep their old order.
  std::stable_sort(recs.begin(), recs.end(),
                   [eps](const vertex_merge_rec &a, const vertex_merge_rec &b) {
                     return compare_coords_eps(a.coords, b.coords, eps) == -1;
                   });

  if (!has_v) {
    tabs.has_pos = true;
    // If the sorted order is old vertices 2, 0, 1, pos becomes 1, 2, 0.
    tabs.pos.assign(n, 0);
    for (int i = 0; i < n; i++)
      tabs.pos[recs[i].old_idx] = i;
  }

  elem_colour_map old_cols;
  // Empties the geometry's colour map, which is then filled again under the new indices.
  if (cg)
    old_cols.swap(cg->vertex_colours());

  // Runs are numbered without v too, so that elements over coincident but unmerged vertices can be
  // recognised as equal.
  if (!elems.empty()) {
    tabs.has_merge = true;
    tabs.merge.assign(n, 0);
    int run = 0;
    int start = 0;
    for (int i = 0; i < n - 1; i++) {
      tabs.merge[recs[i].old_idx] = run;
      // Compares neighbours, not the run's first record, so a chain of close vertices is one run
      // even if its ends compare as different.
      if (compare_coords_eps(recs[i].coords, recs[i + 1].coords, eps) == 0) {
        if (has_v)
          recs[i + 1].merged = true;
      }
      else {
        run++;
        if (cg)
          recs[start].col = run_colour(old_cols, recs, start, i, blend_type);
        start = i + 1;
      }
    }
    // The loop closes a run when the next one begins, so the last is closed here. This needs n >
    // 0, which merge_coincident_split has checked.
    if (cg)
      recs[start].col = run_colour(old_cols, recs, start, n - 1, blend_type);
    tabs.merge[recs[n - 1].old_idx] = run;
  }

  verts.clear();
  int last = -1;
  for (const vertex_merge_rec &rec : recs) {
    if (!rec.merged) {
      verts.push_back(rec.coords);
      last = (int)verts.size() - 1;
      if (cg) {
        const colour_value c =
            has_v ? rec.col : get_elem_colour(old_cols, rec.old_idx);
        set_elem_colour(cg->vertex_colours(), last, c);
      }
    }
    // A merged record comes after the one it was merged into, so last is the new index of both.
    if (classes)
      (*classes)[last].insert(rec.old_idx);
  }
}

void merge_coincident_elements(vector<vector<int>> &list, char letter,
                               const string &elems, elem_colour_map *cols,
                               map<int, set<int>> *classes, int blend_type,
                               const vertex_tables &tabs)
{
  const int n = (int)list.size();
  const bool has_v = has_letter(elems, 'v');
  const bool merge_kind = has_letter(elems, letter);

  vector<vector<int>> copy;
  // Taken before the lists are overwritten with run numbers: copy has the indices to store, list
  // those to compare.
  if (tabs.has_pos) {
    copy = list;
    for (vector<int> &l : copy)
      renumber_list(l, tabs.pos);
  }
  if (tabs.has_merge)
    for (vector<int> &l : list)
      renumber_list(l, tabs.merge);

  vector<elem_merge_rec> recs(n);
  for (int i = 0; i < n; i++) {
    elem_merge_rec &rec = recs[i];
    rec.cmp = std::move(list[i]);
    rec.reversed = normalise_index_cycle(rec.cmp);
    rec.fin_reversed = false;
    if (tabs.has_pos) {
      rec.fin = std::move(copy[i]);
      rec.fin_reversed = normalise_index_cycle(rec.fin);
    }
    rec.old_idx = i;
    rec.merged = false;
  }

  elem_colour_map old_cols;
  if (cols)
    old_cols.swap(*cols);

  auto by_list = [](const elem_merge_rec &a, const elem_merge_rec &b) {
    return index_list_less(a.cmp, b.cmp);
  };

  if (tabs.has_merge) {
    // Makes equal lists neighbours. The sort is stable, so the member with the lowest old index
    // comes first and is the one kept.
    std::stable_sort(recs.begin(), recs.end(), by_list);
    if (merge_kind && n > 0) {
      int start = 0;
      auto end_run = [&](int end) {
        if (cols)
          recs[start].col = run_colour(old_cols, recs, start, end, blend_type);
        if (classes)
          for (int k = start; k <= end; k++)
            recs[start].members.push_back(recs[k].old_idx);
      };
      for (int j = 0; j < n - 1; j++) {
        // Normalised lists do not depend on start or direction, so faces wound in opposite ways
        // merge too.
        if (recs[j].cmp == recs[j + 1].cmp)
          recs[j + 1].merged = true;
        else {
          end_run(j);
          start = j + 1;
        }
      }
      end_run(n - 1);
    }
  }

  // The run numbers were for comparing; now the true positions take their place, and the order by
  // these can differ, hence the second sort.
  if (!has_v) {
    for (elem_merge_rec &rec : recs) {
      rec.cmp = std::move(rec.fin);
      rec.reversed = rec.fin_reversed; // direction of the list now stored
    }
    std::stable_sort(recs.begin(), recs.end(), by_list);
  }

  const bool keep_normalised = has_letter(elems, 's');
  list.clear();
  for (elem_merge_rec &rec : recs) {
    if (rec.merged)
      continue;
    // Restores the direction, though not the starting index: 5 2 7 normalises to 2 5 7 with
    // reversed set and is stored as 7 5 2, the same cycle as before.
    if (!keep_normalised && rec.reversed)
      std::reverse(rec.cmp.begin(), rec.cmp.end());
    list.push_back(std::move(rec.cmp));
    const int idx = (int)list.size() - 1;
    // members is empty when this kind's letter is not in elems, and so is the class.
    if (classes)
      (*classes)[idx] = set<int>(rec.members.begin(), rec.members.end());
    if (cols) {
      const colour_value c =
          merge_kind ? rec.col : get_elem_colour(old_cols, rec.old_idx);
      set_elem_colour(*cols, idx, c);
    }
  }
}

// splits (three counts, or null): the first geometry's vertex, edge and
// face counts when geom is the union of two geometries to test.
bool merge_coincident_split(geom_if &geom, const string &elems,
                            merge_classes *equivs, const int *splits,
                            int blend_type, double eps)
{
  if (geom.view_vertices().empty())
    return false;

  merge_classes local;
  // The pairing check needs classes even when the caller asks for none.
  merge_classes *target = equivs ? equivs : (splits ? &local : nullptr);
  if (target) {
    target->clear();
    target->resize(3);
  }

  // Counted before merging, since the check compares the classes with the unmerged totals.
  const int nv = (int)geom.view_vertices().size();
  const int ne = (int)geom.view_edges().size();
  const int nf = (int)geom.view_faces().size();

  // Colours are renumbered with their elements also when classes are
  // kept, so that no colour is left on another element; they are not
  // blended then, each merged element keeps its kept member's colour.
  col_geom *cg = colours_of(geom);
  if (target)
    blend_type = blend_kept;

  vertex_tables tabs;
  merge_coincident_vertices(geom, elems, cg, target ? &(*target)[0] : nullptr,
                            blend_type, eps, tabs);
  // Returns before edges and faces are renumbered to the new vertices.
  if (splits && !classes_pair_up((*target)[0], nv, splits[0]))
    return false;

  // Edges (kind 1) or faces (kind 2); false when the check fails.
  auto merge_list = [&](vector<vector<int>> &list, char letter,
                        elem_colour_map *cols, int kind, int count) {
    if (list.empty())
      return true;
    merge_coincident_elements(list, letter, elems, cols,
                              target ? &(*target)[kind] : nullptr, blend_type,
                              tabs);
    return !splits || classes_pair_up((*target)[kind], count, splits[kind]);
  };
  return merge_list(geom.edge_store(), 'e', cg ? &cg->edge_colours() : nullptr,
                    1, ne) &&
         merge_list(geom.face_store(), 'f', cg ? &cg->face_colours() : nullptr,
                    2, nf);
}

} // namespace

// Rotates the lowest index to the front, then turns the rest if needed so that the smaller
// neighbour comes second: 2 1 4 3 becomes 1 4 3 2 and then 1 2 3 4, with true returned. A pair
// ends up lower index first and returns false, so its former direction is not recorded.
bool normalise_index_cycle(vector<int> &list)
{
  if (list.size() < 2)
    return false;
  auto min_it = std::min_element(list.begin(), list.end());
  std::rotate(list.begin(), min_it, list.end());
  if (list[1] > list.back()) {
    std::reverse(list.begin() + 1, list.end());
    return true;
  }
  return false;
}

// Length counts before content: 9 comes before 1 2, which comes before 1 3.
bool index_list_less(const vector<int> &a, const vector<int> &b)
{
  if (a.size() != b.size())
    return a.size() < b.size();
  for (size_t i = 0; i < a.size(); i++)
    if (a[i] != b[i])
      return a[i] < b[i];
  return false;
}

bool merge_coincident(geom_if &geom, const string &elems,
                      merge_classes *equivs, bool congruence_check,
                      int blend_type, double eps)
{
  int splits[3];
  if (congruence_check) {
    // Takes geom as two geometries of equal size, one appended to the other. An odd count cannot
    // pass: 7 vertices never equal twice a number of classes.
    splits[0] = (int)geom.view_vertices().size() / 2;
    splits[1] = (int)geom.view_edges().size() / 2;
    splits[2] = (int)geom.view_faces().size() / 2;
  }
  return merge_coincident_split(geom, elems, equivs,
                                congruence_check ? splits : nullptr,
                                blend_type, eps);
}

bool merge_coincident_simple(geom_if &geom, const string &elems, double eps)
{
  return merge_coincident(geom, elems, nullptr, false, 1, eps);
}

bool merge_coincident_blend(geom_if &geom, const string &elems,
                            const int &blend_type, double eps)
{
  return merge_coincident(geom, elems, nullptr, false, blend_type, eps);
}

bool merge_coincident_equivs(geom_if &geom, const string &elems,
                             merge_classes *equivs, double eps)
{
  // When equivs is given the blend type has no effect, as merge_coincident_split then sets
  // blend_kept.
  return merge_coincident(geom, elems, equivs, false, 0, eps);
}

bool check_congruence(const geom_if &a, const geom_if &b,
                      merge_classes *equivs, double eps)
{
  // Merging rewrites its geometry, so it works on a joined copy. No movement is tried: the two
  // must coincide where they stand.
  col_geom_v both;
  both.append_geom(a);
  both.append_geom(b);
  // a was appended first, so indices below the splits are its own. With 4 and 6 vertices five
  // mixed classes would be needed but at most four are possible, so unequal counts fail.
  const int splits[3] = {(int)a.view_vertices().size(),
                         (int)a.view_edges().size(),
                         (int)a.view_faces().size()};
  return merge_coincident_split(both, "vef", equivs, splits, 0, eps);
}
