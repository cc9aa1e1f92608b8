// Building a large geodesic sphere through its model name, colouring
// included.

#include <benchmark/benchmark.h>

#include "geometry/col_geom.h"
#include "models/families.h"

namespace {

void BM_geodesic_sphere(benchmark::State &state)
{
  const std::string name = "geo_i_" + std::to_string(state.range(0));
  size_t faces = 0;
  for (auto _ : state) {
    col_geom_v geom;
    char msg[256];
    make_geodesic_model(geom, name, msg);
    faces = geom.view_faces().size();
    benchmark::DoNotOptimize(faces);
  }
  state.counters["faces"] = faces;
}
BENCHMARK(BM_geodesic_sphere)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
