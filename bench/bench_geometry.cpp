/*
 * Times the hull of random points on a sphere and the merging of coincident vertices. Both
 * operations change their geometry in place, so every pass gets a new copy, made with the timer
 * paused, and constant seeds repeat the same input.
 */
#include <benchmark/benchmark.h>

#include <random>

#include "geometry/col_geom.h"
#include "geometry/hull.h"
#include "geometry/merge.h"

namespace {

// Three independent normal deviates scaled to unit length give directions spread evenly over the
// sphere, with no crowding at the poles.
std::vector<coord3> sphere_points(int n, unsigned seed)
{
  std::mt19937 rng(seed);
  std::normal_distribution<double> nd;
  std::vector<coord3> pts;
  pts.reserve(n);
  for (int i = 0; i < n; i++)
    pts.push_back(coord3(nd(rng), nd(rng), nd(rng)).unit());
  return pts;
}

void BM_HullOfSpherePoints(benchmark::State &state)
{
  const std::vector<coord3> pts = sphere_points((int)state.range(0), 1);
  for (auto _ : state) {
    state.PauseTiming();
    geom_v g;
    g.append_vertices(pts);
    state.ResumeTiming();
    const int dim = replace_by_hull(g, "");
    benchmark::DoNotOptimize(dim);
    if (dim != 3)
      state.SkipWithError("hull failed");
  }
}
BENCHMARK(BM_HullOfSpherePoints)->Arg(100000)->Unit(benchmark::kMillisecond);

// A triangulated grid of points, each vertex given twice (coloured), its
// faces referring to both copies: merging leaves one of each.
void BM_MergeCoincidentVertices(benchmark::State &state)
{
  const int n = (int)state.range(0) / 2; // distinct points
  const int side = 316;                  // about sqrt(n)
  col_geom_v base;
  std::mt19937 rng(2);
  std::uniform_int_distribution<int> pick(0, 1);
  for (int i = 0; i < n; i++)
    base.append_vertex(coord3(i % side, i / side, 0.001 * (i % 7)));
  // The copy of vertex i is vertex i + n. Its shift of 1e-14 is under the merge tolerance of
  // 1e-12, while distinct grid points are at least 1 apart.
  for (int i = 0; i < n; i++)
    base.append_vertex(base.view_vertices()[i] + coord3(1e-14, 0, 0));
  for (int i = 0; i < 2 * n; i += 3) {
    colour_value c;
    c.set_from_rgba(1, 0, 0, 1);
    base.set_vertex_colour(i, c);
  }
  // For n = 100000 there are 316 full rows; the last 144 points form a partial row and get no
  // face.
  for (int r = 0; r + 1 < n / side; r++)
    for (int c = 0; c + 1 < side; c++) {
      auto v = [&](int x, int y) { return y * side + x + n * pick(rng); };
      base.append_face({v(c, r), v(c + 1, r), v(c + 1, r + 1)});
    }
  for (auto _ : state) {
    state.PauseTiming();
    col_geom_v g = base;
    state.ResumeTiming();
    merge_coincident(g, "vef", nullptr, false, 3, 1e-12);
    if ((int)g.view_vertices().size() != n)
      state.SkipWithError("wrong vertex count");
  }
}
BENCHMARK(BM_MergeCoincidentVertices)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
