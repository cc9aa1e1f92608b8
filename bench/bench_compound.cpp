// Building all 75 uniform compounds, options fixed so that every run
// builds the same models; and the growth of the dihedral compounds with
// their number of sides.
//
// Goal: converting uc20_n16000k1a30 takes at most 5 times as long as
// uc20_n4000k1a30 (growth_ratio of BM_dihedral_compound_growth).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench_files.h"
#include "geometry/col_geom.h"
#include "models/services.h"
#include "run_program.h"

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

std::string dihedral_name(int n)
{
  return "uc20_n" + std::to_string(n) + "k1a30";
}

// Two n-gonal prisms in one dihedral group of order 4n.
void BM_dihedral_compound(benchmark::State &state)
{
  const std::string name = dihedral_name(int(state.range(0)));
  size_t verts = 0;
  for (auto _ : state) {
    col_geom_v geom;
    make_compound_model(geom, name, nullptr);
    verts = geom.view_vertices().size();
    benchmark::DoNotOptimize(verts);
  }
  state.counters["vertices"] = verts;
}
BENCHMARK(BM_dihedral_compound)
    ->Arg(4000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond);

// The converter run as a user would on both sizes, five runs each, in
// turn; the counters are the medians and their ratio.
void BM_dihedral_compound_growth(benchmark::State &state)
{
  const std::string out = work_file("compound.3ds");
  std::vector<double> small_s, large_s;
  for (auto _ : state) {
    for (int i = 0; i < 5; i++) {
      long rss = 0;
      double t = 0;
      if (!run({program_dir() + "/vornel", dihedral_name(4000), "-o", out},
               rss, &t)) {
        state.SkipWithError("vornel failed");
        return;
      }
      small_s.push_back(t);
      if (!run({program_dir() + "/vornel", dihedral_name(16000), "-o", out},
               rss, &t)) {
        state.SkipWithError("vornel failed");
        return;
      }
      large_s.push_back(t);
    }
  }
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  state.counters["n4000_ms"] = 1e3 * median(small_s);
  state.counters["n16000_ms"] = 1e3 * median(large_s);
  state.counters["growth_ratio"] = median(large_s) / median(small_s);
}
BENCHMARK(BM_dihedral_compound_growth)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
