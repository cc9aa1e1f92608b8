#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "geometry/geom_if.h"
#include "models/families.h"
#include "models/vector_star.h"

namespace {

// The largest standard model, through its name.
void BM_StdTruncatedIcosidodecahedron(benchmark::State &state)
{
  for (auto _ : state) {
    geom_v g;
    benchmark::DoNotOptimize(make_std_model(g, "std_tr_icosid", nullptr));
  }
}
BENCHMARK(BM_StdTruncatedIcosidodecahedron)->Unit(benchmark::kMicrosecond);

// A zonohedron of n random directions: n (n - 1) / 2 zone planes looked up
// among as many keys.
void BM_ZonohedronOfRandomStar(benchmark::State &state)
{
  std::mt19937 rng(1);
  std::normal_distribution<double> nd;
  std::vector<coord3> star;
  for (int i = 0; i < state.range(0); i++)
    star.push_back(coord3(nd(rng), nd(rng), nd(rng)).unit());
  for (auto _ : state) {
    geom_v g;
    if (!make_vector_sum_hull(g, star))
      state.SkipWithError("hull failed");
    benchmark::DoNotOptimize(g.view_faces().size());
  }
}
BENCHMARK(BM_ZonohedronOfRandomStar)->Arg(20)->Arg(60)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
