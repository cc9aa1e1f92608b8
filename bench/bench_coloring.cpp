#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "colour/coloring.h"
#include "geometry/col_geom.h"

namespace {

// An icosahedron with every face cut into freq^2 triangles and the points
// carried onto the unit sphere: 20 freq^2 faces.
col_geom_v geodesic_like(int freq)
{
  const double p = (1 + std::sqrt(5.0)) / 2;
  const std::vector<coord3> ico = {
      {-1, p, 0}, {1, p, 0},   {-1, -p, 0}, {1, -p, 0},
      {0, -1, p}, {0, 1, p},   {0, -1, -p}, {0, 1, -p},
      {p, 0, -1}, {p, 0, 1},   {-p, 0, -1}, {-p, 0, 1}};
  const int tris[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10},
                           {0, 10, 11}, {1, 5, 9},  {5, 11, 4},  {11, 10, 2},
                           {10, 7, 6}, {7, 1, 8},  {3, 9, 4},   {3, 4, 2},
                           {3, 2, 6},  {3, 6, 8},  {3, 8, 9},   {4, 9, 5},
                           {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  col_geom_v g;
  std::map<std::tuple<long, long, long>, int> index;
  auto vertex = [&](coord3 v) {
    v.to_unit();
    const auto key = std::make_tuple(std::lround(v.x * 1e9),
                                     std::lround(v.y * 1e9),
                                     std::lround(v.z * 1e9));
    auto it = index.find(key);
    if (it != index.end())
      return it->second;
    return index[key] = g.append_vertex(v);
  };
  for (const auto &t : tris) {
    const coord3 a = ico[t[0]], b = ico[t[1]], c = ico[t[2]];
    auto pt = [&](int i, int j) {
      return vertex(a + (b - a) * (double(i) / freq) +
                    (c - a) * (double(j) / freq));
    };
    for (int i = 0; i < freq; i++)
      for (int j = 0; i + j < freq; j++) {
        g.append_face({pt(i, j), pt(i + 1, j), pt(i, j + 1)});
        if (i + j + 1 < freq)
          g.append_face({pt(i + 1, j), pt(i + 1, j + 1), pt(i, j + 1)});
      }
  }
  return g;
}

// Goal: under 0.5 s for 20,480 faces, with at most 4 colours.
void BM_ProperFaceColouring(benchmark::State &state)
{
  col_geom_v g = geodesic_like((int)state.range(0));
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
