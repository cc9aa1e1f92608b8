// Building models by name: every uniform polyhedron and every uniform dual
// through the resolver, as the converter and the compound family do.
// Goal: all 160 models in under 0.5 s.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "base/msg_buf.h"
#include "geometry/col_geom.h"
#include "geometry/services.h"

namespace {

void BM_resolve_uniform_and_duals(benchmark::State &state)
{
  char msg[errmsg_size];
  for (auto _ : state) {
    long elems = 0;
    for (int i = 1; i <= 80; i++)
      for (const char *suffix : {"", "_d"}) {
        col_geom_v geom;
        const std::string name = "u" + std::to_string(i) + suffix;
        if (!resolve_model(geom, name, msg)) {
          state.SkipWithError(("could not build " + name).c_str());
          return;
        }
        elems += (long)geom.view_faces().size();
      }
    benchmark::DoNotOptimize(elems);
  }
}

} // namespace

BENCHMARK(BM_resolve_uniform_and_duals)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
