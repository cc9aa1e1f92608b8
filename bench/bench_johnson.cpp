// Building all 92 Johnson solids, coloured, as the converter does for the
// names j1 to j92 (goal: under 0.5 s for the set).

#include <benchmark/benchmark.h>

#include <string>

#include "geometry/col_geom.h"
#include "models/services.h"

namespace {

void all_johnson_solids(benchmark::State &state)
{
  for (auto _ : state) {
    size_t verts = 0;
    for (int j = 1; j <= 92; j++) {
      col_geom_v g;
      make_johnson_model(g, "j" + std::to_string(j), nullptr);
      verts += g.view_vertices().size();
    }
    benchmark::DoNotOptimize(verts);
  }
}
BENCHMARK(all_johnson_solids)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
