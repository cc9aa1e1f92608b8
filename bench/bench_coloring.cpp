/*
 * Times the proper colouring of a model's faces: the model is built once, outside the timed loop,
 * and every pass colours it again.
 */
#include <benchmark/benchmark.h>

#include <set>
#include <string>

#include "colour/coloring.h"
#include "geometry/col_geom.h"
#include "models/families.h"

namespace {

// Goal: under 0.5 s for 20,480 faces, with at most 4 colours.
void BM_ProperFaceColouring(benchmark::State &state)
{
  col_geom_v g;
  char msg[256] = "";
  // An argument of 32 gives geo_i_32, with 20 * 32 * 32 = 20,480 faces.
  const std::string name = "geo_i_" + std::to_string(state.range(0));
  if (make_geodesic_model(g, name, msg) != 0) {
    state.SkipWithError(msg);
    return;
  }
  coloring clrng(&g);
  for (auto _ : state)
    clrng.colour_faces_proper(false);
  std::set<int> used;
  for (const auto &e : g.face_colours())
    used.insert(e.second.index);
  state.counters["faces"] = (double)g.view_faces().size();
  state.counters["colours"] = (double)used.size();
}
BENCHMARK(BM_ProperFaceColouring)->Arg(32)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
