// Building all 75 uniform compounds, options fixed so that every run
// builds the same models.

#include <benchmark/benchmark.h>

#include <string>

#include "geometry/col_geom.h"
#include "models/services.h"

namespace {

// Compound 1 becomes uc1_a20 and compound 20 becomes uc20_n5/2k3a20, while a number without a case
// of its own, such as 3, gives the plain name uc3.
std::string fixed_name(int c)
{
  const std::string uc = "uc" + std::to_string(c);
  switch (c) {
  case 1: case 2: case 7: case 10: case 11: case 13: case 26: case 28:
    return uc + "_a20";
  case 20: return uc + "_n5/2k3a20";
  case 21: return uc + "_n5/2k3";
  case 22: return uc + "_n5k3a20";
  case 23: return uc + "_n7/3k2";
  case 24: return uc + "_n5/2k2a20";
  case 25: return uc + "_n7/4k3";
  default: return uc;
  }
}

void BM_all_compounds(benchmark::State &state)
{
  size_t verts = 0;
  for (auto _ : state) {
    // Start again on each pass, so that the counter reports the vertices of one set of 75 and does
    // not grow with the number of iterations.
    verts = 0;
    for (int c = 1; c <= 75; c++) {
      col_geom_v geom;
      make_compound_model(geom, fixed_name(c), nullptr);
      verts += geom.view_vertices().size();
    }
    benchmark::DoNotOptimize(verts);
  }
  state.counters["vertices"] = verts;
}
BENCHMARK(BM_all_compounds)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
