/*
 * Decides whether an isometry carries a geometry onto itself by looking up a partner for each
 * element. A congruence_tester builds a point_grid over the vertices and an index_list_table each
 * for the edges and the faces, and its tests reuse them. Within a test the vertices come first,
 * because they fill vimg, through which the edge and face lists are renumbered before they are
 * looked up. The ok flag settled during construction governs all of this: when it is false, test
 * returns false whatever the matrix, so usable has to be asked first.
 */
#include "symmetry/sym_match.h"

#include "geometry/geom_if.h"
#include "geometry/merge.h"

#include <algorithm>
#include <numeric>

namespace {

// Points further out than this do not go into the grid (their cell
// numbers would lose precision); keys are made up to twice as far.
constexpr double grid_limit = 1e12;

// A power of two at least twice n, as a mask.
uint64_t table_mask(size_t n)
{
  // At least half the slots stay empty, so a probe for a missing key comes to an end. For n = 9
  // the size grows from 16 to 32 and the mask is 31.
  uint64_t size = 16;
  while (size < 2 * n)
    size *= 2;
  return size - 1;
}

} // namespace

// Points are sorted by cell key so that each cell is one run of order, and the cells are then
// hashed. The points are held by reference, so the vector must outlive the grid.
point_grid::point_grid(const std::vector<coord3> &pts, double cell)
    : pts(pts), cell(cell)
{
  const int n = int(pts.size());
  std::vector<cell_key> pkeys(n);
  for (int i = 0; i < n; i++) {
    const coord3 &p = pts[i];
    // The negated comparison makes NaN fail as well.
    for (int k = 0; k < 3; k++)
      if (!(std::fabs(p[k]) < grid_limit))
        ok = false;
    if (!ok || !key_of(p, pkeys[i])) {
      ok = false;
      return;
    }
  }
  order.resize(n);
  std::iota(order.begin(), order.end(), 0);
  auto key_less = [&](int a, int b) {
    const cell_key &ka = pkeys[a], &kb = pkeys[b];
    return std::lexicographical_compare(ka.c, ka.c + 3, kb.c, kb.c + 3);
  };
  std::sort(order.begin(), order.end(), key_less);
  // A new cell starts where the key changes. With points 0 and 2 in the first cell and 1 in the
  // next, starts is 0, 2, 3, the last entry closing the final cell.
  for (int j = 0; j < n; j++)
    if (j == 0 || !(pkeys[order[j]] == keys.back())) {
      keys.push_back(pkeys[order[j]]);
      starts.push_back(j);
    }
  starts.push_back(n);

  mask = table_mask(keys.size());
  slots.assign(mask + 1, -1);
  for (int ci = 0; ci < int(keys.size()); ci++) {
    uint64_t h = hash_key(keys[ci]) & mask;
    while (slots[h] >= 0)
      h = (h + 1) & mask;
    slots[h] = ci;
  }
}

uint64_t point_grid::hash_key(const cell_key &k)
{
  uint64_t h = mix_bits(uint64_t(k.c[0]));
  h = mix_bits(h ^ uint64_t(k.c[1]));
  return mix_bits(h ^ uint64_t(k.c[2]));
}

bool point_grid::key_of(const coord3 &p, cell_key &k) const
{
  for (int i = 0; i < 3; i++) {
    // Rounding down keeps the cells equally wide across zero: with cell 1, -0.5 goes to cell -1
    // and 0.5 to cell 0.
    const double c = std::floor(p[i] / cell);
    // This comes before the cast because converting NaN or a value beyond int64_t is undefined.
    if (!(std::fabs(p[i]) < 2 * grid_limit))
      return false;
    k.c[i] = int64_t(c);
  }
  return true;
}

int point_grid::find_cell(const cell_key &k) const
{
  // The table is empty when the constructor gave up early, and masking into it would read out of
  // bounds.
  if (slots.empty())
    return -1;
  uint64_t h = hash_key(k) & mask;
  while (slots[h] >= 0) {
    if (keys[slots[h]] == k)
      return slots[h];
    h = (h + 1) & mask;
  }
  return -1;
}

index_list_table::index_list_table(const std::vector<std::vector<int>> &lists,
                                   int nv)
{
  const int n = int(lists.size());
  std::vector<int> l;
  std::vector<int> firsts(n);
  starts.reserve(n + 1);
  group.assign(nv + 2, 0);
  for (int i = 0; i < n; i++) {
    starts.push_back(int(flat.size()));
    l = lists[i];
    normalise_index_cycle(l);
    firsts[i] = l.empty() ? -1 : l[0];
    group[firsts[i] + 2]++;
    flat.insert(flat.end(), l.begin(), l.end());
  }
  starts.push_back(int(flat.size()));
  // Counts were stored two places up, so after the running sum group[v + 1] is where the lists
  // beginning with v start. For nv = 3 and first indices 0, 0, 2 the counts 0, 0, 2, 0, 1 become
  // 0, 0, 2, 2, 3.
  for (int g = 1; g < nv + 2; g++)
    group[g] += group[g - 1];

  ids.resize(n);
  // These positions advance as ids are placed, while group keeps the starts for find.
  std::vector<int> fill(group.begin(), group.end() - 1);
  for (int i = 0; i < n; i++)
    ids[fill[firsts[i] + 1]++] = i;
  for (int g = 0; g + 1 < nv + 2; g++) {
    auto b = ids.begin() + group[g], e = ids.begin() + group[g + 1];
    std::sort(b, e, [&](int x, int y) {
      return compare(x, flat.data() + starts[y], starts[y + 1] - starts[y]) <
             0;
    });
    // Equal lists are neighbours once sorted, so adjacent pairs are enough.
    for (auto it = b; it + 1 < e && all_distinct; ++it)
      if (compare(*it, flat.data() + starts[it[1]],
                  starts[it[1] + 1] - starts[it[1]]) == 0)
        all_distinct = false;
  }
}

int index_list_table::compare(int i, const int *l, int n) const
{
  const int *li = flat.data() + starts[i];
  const int ni = starts[i + 1] - starts[i];
  // Length decides before content; the sort and the binary search in find must share this order.
  if (ni != n)
    return ni < n ? -1 : 1;
  for (int k = 0; k < n; k++)
    if (li[k] != l[k])
      return li[k] < l[k] ? -1 : 1;
  return 0;
}

int index_list_table::find(const std::vector<int> &l) const
{
  const int g = l.empty() ? 0 : l[0] + 1;
  // Rejects a first index that has no group: for nv = 3, l[0] = 3 gives g = 4, and group[5] does
  // not exist.
  if (g < 0 || g + 1 >= int(group.size()))
    return -1;
  int lo = group[g], hi = group[g + 1];
  const int n = int(l.size());
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    const int c = compare(ids[mid], l.data(), n);
    if (c == 0)
      return ids[mid];
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return -1;
}

namespace {

// Passed to the tables when ok is false, because index_list_table uses first indices as positions
// without a range check.
const std::vector<std::vector<int>> no_lists;

bool indices_in_range(const geom_if &geom)
{
  const int nv = int(geom.view_vertices().size());
  for (const auto *lists : {&geom.view_edges(), &geom.view_faces()})
    for (const auto &l : *lists)
      for (int v : l)
        if (v < 0 || v >= nv)
          return false;
  return true;
}

} // namespace

// The member ok is declared after grid and before the tables, so it is set when they are
// initialised; reordering the members would break this. With cells 4 eps wide, a search within eps
// spans at most two cells along each axis.
congruence_tester::congruence_tester(const geom_if &geom, double eps)
    : geom(geom), eps(eps), grid(geom.view_vertices(), 4 * eps),
      ok(grid.usable() && indices_in_range(geom)),
      edge_table(ok ? geom.view_edges() : no_lists,
                 int(geom.view_vertices().size())),
      face_table(ok ? geom.view_faces() : no_lists,
                 int(geom.view_vertices().size()))
{
  ok = ok && edge_table.distinct() && face_table.distinct();
  // Pairing by lookup equals a merge of the geometry with its image when
  // no two vertices lie within 3 eps of each other (4 here, for margin):
  // then no image vertex can be near two vertices, and no two image
  // vertices near each other.
  const std::vector<coord3> &verts = geom.view_vertices();
  const int nv = int(verts.size());
  for (int i = 0; ok && i < nv; i++)
    grid.for_near(verts[i], 4 * eps, [&](int j) {
      if (j != i)
        ok = false;
      return ok;
    });
  vimg.assign(verts.size(), -1);
  used.assign(verts.size(), 0);
}

// Needs vimg filled for all vertices by the current test. On failure the entries of img not
// reached stay -1.
bool congruence_tester::map_lists(const std::vector<std::vector<int>> &lists,
                                  const index_list_table &table,
                                  std::vector<int> *img)
{
  if (img)
    img->assign(lists.size(), -1);
  for (size_t i = 0; i < lists.size(); i++) {
    scratch.clear();
    for (int v : lists[i])
      scratch.push_back(vimg[v]);
    normalise_index_cycle(scratch);
    const int j = table.find(scratch);
    if (j < 0)
      return false;
    if (img)
      (*img)[i] = j;
  }
  return true;
}

int congruence_tester::find_vertex(const coord3 &p) const
{
  int found = -1;
  // Returning false ends the search at the first hit; a usable tester has no second one.
  grid.for_near(p, eps, [&](int j) {
    found = j;
    return false;
  });
  return found;
}

bool congruence_tester::test(const mat4 &m, element_images *images,
                             const std::vector<int> *hint)
{
  if (!ok)
    return false;
  // A fresh stamp makes the old entries of used stale at once, so nothing is cleared between
  // tests.
  if (++stamp == 0) { // the stamps wrapped: start again
    std::fill(used.begin(), used.end(), 0);
    stamp = 1;
  }
  const std::vector<coord3> &verts = geom.view_vertices();
  const int nv = int(verts.size());
  for (int i = 0; i < nv; i++) {
    const double x = verts[i].x, y = verts[i].y, z = verts[i].z;
    // as transform_vertices computes it, so that the values compared are
    // those of a transformed copy
    const coord3 p(m[0] * x + m[1] * y + m[2] * z + m[3],
                   m[4] * x + m[5] * y + m[6] * z + m[7],
                   m[8] * x + m[9] * y + m[10] * z + m[11]);
    // No other vertex lies within 4 eps of a vertex, so a vertex near p is
    // the only one.
    int found = hint ? (*hint)[i] : -1;
    // A hint must pass the same tolerance as the grid search, which takes over if it fails. Hints
    // index verts directly, so they must be below nv.
    if (found >= 0) {
      const coord3 &q = verts[found];
      if (!(std::fabs(q.x - p.x) < eps && std::fabs(q.y - p.y) < eps &&
            std::fabs(q.z - p.z) < eps))
        found = -1;
    }
    if (found < 0)
      found = find_vertex(p);
    // A vertex already taken in this test means the map is not one to one.
    if (found < 0 || used[found] == stamp)
      return false;
    used[found] = stamp;
    vimg[i] = found;
  }
  // The vertices map one to one, so distinct lists stay distinct and
  // every list found is found once.
  if (images) {
    images->resize(3);
    (*images)[0] = vimg;
  }
  // Faces are not mapped once an edge finds no partner, so images is complete only when the result
  // is true.
  return map_lists(geom.view_edges(), edge_table,
                   images ? &(*images)[1] : nullptr) &&
         map_lists(geom.view_faces(), face_table,
                   images ? &(*images)[2] : nullptr);
}
