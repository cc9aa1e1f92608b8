// Finding the symmetry of a large symmetric geometry, and the group
// operations that it and the model builders lean on.

#include "symmetry/symmetry.h"

#include "geometry/col_geom.h"
#include "geometry/geom_if.h"
#include "geometry/merge.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <vector>

namespace {

// Coordinates that agree to within 1e-9 count as equal, so a map keyed with this order merges the
// copies of one grid point that neighbouring faces work out with different rounding.
struct coord_less {
  bool operator()(const coord3 &a, const coord3 &b) const
  {
    return compare_coords_eps(a, b, 1e-9) < 0;
  }
};

// A geodesic-like sphere: every icosahedron face split into freq^2
// triangles, projected onto the unit sphere (10 freq^2 + 2 vertices).
col_geom_v geodesic_sphere(int freq)
{
  const double p = (1 + sqrt(5.0)) / 2;
  // The cyclic arrangements of (0, ±1, ±p) are the corners of an icosahedron with edge length 2:
  // (0, 1, p) and (0, -1, p), for example, lie 2 apart. The face search below relies on that
  // length.
  const std::vector<coord3> ico = {
      {0, 1, p},  {0, -1, p},  {0, 1, -p}, {0, -1, -p},
      {1, p, 0},  {-1, p, 0},  {1, -p, 0}, {-1, -p, 0},
      {p, 0, 1},  {-p, 0, 1},  {p, 0, -1}, {-p, 0, -1}};
  std::vector<std::vector<int>> tris;
  // Three corners that are pairwise 2 apart form a face, and i < j < k lists each of the 20 faces
  // once. The winding follows index order, so the faces are not consistently oriented.
  for (int i = 0; i < 12; i++)
    for (int j = i + 1; j < 12; j++)
      for (int k = j + 1; k < 12; k++)
        if (fabs((ico[i] - ico[j]).len() - 2) < 1e-9 &&
            fabs((ico[j] - ico[k]).len() - 2) < 1e-9 &&
            fabs((ico[i] - ico[k]).len() - 2) < 1e-9)
          tris.push_back({i, j, k});

  col_geom_v geom;
  std::map<coord3, int, coord_less> index;
  // Gives the index of the vertex at q's projection on the sphere, appending it only when it is
  // new. Points on an edge or corner shared by several faces thereby become one vertex. Without
  // this, freq 8 would not come to 10 * 64 + 2 = 642 vertices and the faces would not join up.
  auto vert = [&](const coord3 &q) {
    const coord3 u = q.unit();
    auto it = index.find(u);
    if (it != index.end())
      return it->second;
    const int v = geom.append_vertex(u);
    index[u] = v;
    return v;
  };
  for (const auto &t : tris) {
    const coord3 a = ico[t[0]], b = ico[t[1]], c = ico[t[2]];
    auto pt = [&](int i, int j) {
      // barycentric grid point i steps towards b and j towards c
      return vert(a + (b - a) * (double(i) / freq) +
                  (c - a) * (double(j) / freq));
    };
    for (int i = 0; i < freq; i++)
      for (int j = 0; i + j < freq; j++) {
        geom.append_face({pt(i, j), pt(i + 1, j), pt(i, j + 1)});
        // The second, inverted triangle of a grid cell exists only where its corner (i + 1, j + 1)
        // is still inside the face. For freq 8 that makes 36 upright and 28 inverted triangles, 64
        // in all.
        if (i + j + 1 < freq)
          geom.append_face({pt(i + 1, j), pt(i + 1, j + 1), pt(i, j + 1)});
      }
  }
  return geom;
}

void BM_find_symmetry_geodesic(benchmark::State &state)
{
  // The sphere is built before the loop, so only the symmetry search is timed.
  const col_geom_v geom = geodesic_sphere(int(state.range(0)));
  for (auto _ : state) {
    sym_group sym(geom);
    benchmark::DoNotOptimize(sym.sym_type);
    if (sym.sym_type != sym_Ih)
      state.SkipWithError("symmetry not found as Ih");
  }
  state.counters["vertices"] = double(geom.view_vertices().size());
}
// freq 32 gives 10242 vertices
BENCHMARK(BM_find_symmetry_geodesic)
    ->Arg(8)
    ->Arg(32)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The yardstick of the symmetry search: a plain congruence test that looks
// every transformed vertex up in a sorted vertex list and every face,
// through the vertex permutation, in a sorted face list.
class sorted_lookup_test {
public:
  explicit sorted_lookup_test(const geom_if &geom) : geom(geom)
  {
    const std::vector<coord3> &verts = geom.view_vertices();
    for (int i = 0; i < int(verts.size()); i++)
      sorted_verts.emplace_back(verts[i], i);
    // The order uses the same eps as the search in congruent(); lower_bound needs the list sorted
    // by the comparison it searches with.
    std::sort(sorted_verts.begin(), sorted_verts.end(),
              [](const std::pair<coord3, int> &a,
                 const std::pair<coord3, int> &b) {
                return compare_coords_eps(a.first, b.first, eps) < 0;
              });
    sorted_faces = geom.view_faces();
    // Both these faces and the permuted ones in congruent() go through the same normalisation, so
    // that the binary search compares like with like.
    for (auto &f : sorted_faces)
      normalise_index_cycle(f);
    std::sort(sorted_faces.begin(), sorted_faces.end(), index_list_less);
    perm.resize(verts.size());
  }

  // Fills perm with the vertex on which each image falls, then checks that each face, renumbered
  // through perm, is a face of the geometry. It stops at the first vertex or face without a match.
  bool congruent(const mat4 &m)
  {
    const std::vector<coord3> &verts = geom.view_vertices();
    for (size_t i = 0; i < verts.size(); i++) {
      const coord3 p = m * verts[i];
      auto it = std::lower_bound(
          sorted_verts.begin(), sorted_verts.end(), p,
          [](const std::pair<coord3, int> &a, const coord3 &q) {
            return compare_coords_eps(a.first, q, eps) < 0;
          });
      // lower_bound gives the first entry not below p, which may be a larger one, so equality
      // still has to be tested.
      if (it == sorted_verts.end() || compare_coords_eps(it->first, p, eps))
        return false;
      perm[i] = it->second;
    }
    std::vector<int> f;
    for (const auto &face : geom.view_faces()) {
      f.clear();
      for (int v : face)
        f.push_back(perm[v]);
      normalise_index_cycle(f);
      if (!std::binary_search(sorted_faces.begin(), sorted_faces.end(), f,
                              index_list_less))
        return false;
    }
    return true;
  }

private:
  static constexpr double eps = 1e-5;
  // Held by reference: the geometry must outlive this object and stay unchanged, as the sorted
  // lists are made once in the constructor.
  const geom_if &geom;
  std::vector<std::pair<coord3, int>> sorted_verts;
  std::vector<std::vector<int>> sorted_faces;
  std::vector<int> perm;
};

double seconds_since(std::chrono::steady_clock::time_point t0)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0)
      .count();
}

// The search beside one plain congruence test per isometry found (the
// counter "ratio" is search time over lookup time; the goal is 1.5 or less
// for the 10,242-vertex sphere and its 120 isometries).
void BM_symmetry_vs_lookups(benchmark::State &state)
{
  const col_geom_v geom = geodesic_sphere(int(state.range(0)));
  // These transformations and the sorted lists are prepared outside the loop, so neither adds to
  // the lookup time.
  transform_set ts;
  find_sym_transforms(geom, ts, nullptr);
  sorted_lookup_test plain(geom);
  double search = 0, lookups = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    transform_set found;
    find_sym_transforms(geom, found, nullptr);
    search += seconds_since(t0);
    t0 = std::chrono::steady_clock::now();
    int congruent = 0;
    for (const mat4 &m : ts)
      congruent += plain.congruent(m);
    lookups += seconds_since(t0);
    if (found.size() != 120 || congruent != 120)
      state.SkipWithError("the sphere did not give 120 isometries");
  }
  state.counters["isometries"] = double(ts.size());
  state.counters["search_ms"] = 1e3 * search / double(state.iterations());
  state.counters["lookups_ms"] = 1e3 * lookups / double(state.iterations());
  // Both sums run over all the iterations, so this is a ratio of total times, not a mean of
  // ratios.
  state.counters["ratio"] = search / lookups;
}
BENCHMARK(BM_symmetry_vs_lookups)
    ->Arg(32)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_identify_Ih(benchmark::State &state)
{
  // The group is turned about a skew axis, so identification cannot count on its axes lying along
  // the coordinate axes.
  const transform_set ts =
      sym_group(sym_Ih, 0, make_rotation(coord3(1, 2, 3), 0.7))
          .get_transforms();
  for (auto _ : state) {
    sym_group g(ts);
    benchmark::DoNotOptimize(g.sym_type);
  }
}
BENCHMARK(BM_identify_Ih)->Unit(benchmark::kMicrosecond);

void BM_sub_syms_Ih(benchmark::State &state)
{
  sym_group g(sym_Ih);
  for (auto _ : state)
    benchmark::DoNotOptimize(g.get_sub_syms().size());
}
BENCHMARK(BM_sub_syms_Ih)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
