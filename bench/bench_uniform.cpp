// Building the uniform polyhedra of the catalogue: the construction alone,
// and all 80 models as the uniform family makes them.

#include <benchmark/benchmark.h>

#include <string>

#include "geometry/geom_if.h"
#include "models/families.h"
#include "models/uniform.h"
#include "models/wythoff.h"

namespace {

void bm_construct_all_80(benchmark::State &state)
{
  const uniform_entry *table;
  const int count = get_uniform_table(&table);
  for (auto _ : state)
    for (int i = 1; i <= count; i++) {
      auto poly = wythoff_construct(("#" + std::to_string(i)).c_str(), table,
                                    count);
      benchmark::DoNotOptimize(poly);
    }
}
BENCHMARK(bm_construct_all_80)->Unit(benchmark::kMillisecond);

// Goal: under 0.3 s for the 80.
void bm_make_all_80_models(benchmark::State &state)
{
  for (auto _ : state)
    for (int i = 1; i <= 80; i++) {
      geom_v geom;
      make_uniform_model(geom, "u" + std::to_string(i), nullptr);
      benchmark::DoNotOptimize(geom);
    }
}
BENCHMARK(bm_make_all_80_models)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
