// The converter beside a general model converter ("assimp export", when
// installed) on generated inputs, measured as a user would: each input is
// converted by both programs in turn, seven pairs, and the counters give
// the medians. time_ratio is the median over the pairs of vornel's time
// over the other's, mem_ratio the same for the peak resident memory.
//
// The table is run twice: with all the CPUs this process may use, and with
// both programs on one CPU (the one_cpu rows).
//
// Goals (time_ratio), all CPUs: triangle torus of 60,000 vertices <= 0.20,
// quad torus of 60,000 quads <= 0.40, 22,000 convex 9-gons and 5,000 convex
// 40-gons <= 0.40, 20,000 star polygons <= 0.80, triangle torus of 300,000
// vertices <= 0.20; mem_ratio <= 0.5 on each. One CPU: 0.28, 0.70, 0.38,
// 0.32, 0.95 and 0.23.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "bench_files.h"
#include "run_program.h"

namespace {

// count polygons side by side, each of its own vertices, their sizes and
// steps taken in turn from shapes ({n, 1} convex, {n, 2} a star).
std::string polygons_file(const std::string &name, int count,
                          const std::vector<std::pair<int, int>> &shapes)
{
  const std::string path = work_file(name);
  FILE *f = fopen(path.c_str(), "w");
  if (!f)
    return std::string();
  long nverts = 0;
  for (int k = 0; k < count; k++)
    nverts += shapes[k % shapes.size()].first;
  fprintf(f, "OFF\n%ld %d 0\n", nverts, count);
  for (int k = 0; k < count; k++) {
    const int n = shapes[k % shapes.size()].first;
    const int step = shapes[k % shapes.size()].second;
    const double cx = 3.0 * (k % 200), cy = 3.0 * (k / 200);
    for (int i = 0; i < n; i++) {
      const double a = 2 * M_PI * ((i * step) % n) / n + 0.1 * k;
      fprintf(f, "%.9g %.9g %.9g\n", cx + cos(a), cy + sin(a), 0.01 * k);
    }
  }
  long first = 0;
  for (int k = 0; k < count; k++) {
    const int n = shapes[k % shapes.size()].first;
    fprintf(f, "%d", n);
    for (int i = 0; i < n; i++)
      fprintf(f, " %ld", first + i);
    fputc('\n', f);
    first += n;
  }
  fclose(f);
  return path;
}

double median(std::vector<double> v)
{
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void paired_runs(benchmark::State &state, const std::string &input,
                 bool one_cpu)
{
  if (input.empty()) {
    state.SkipWithError("cannot write the input file");
    return;
  }
  const bool peer = system("command -v assimp >/dev/null 2>&1") == 0;
  const std::string ours_out = work_file("vornel.3ds");
  const std::string peer_out = work_file("assimp.3ds");
  std::vector<double> ours_s, peer_s, time_ratio, ours_kb, peer_kb, mem_ratio;
  for (auto _ : state) {
    for (int pair = 0; pair < 7; pair++) {
      long rss = 0;
      double t = 0;
      if (!run({program_dir() + "/vornel", input, "-o", ours_out}, rss, &t,
               one_cpu)) {
        state.SkipWithError("vornel failed");
        return;
      }
      ours_s.push_back(t);
      ours_kb.push_back(double(rss));
      if (!peer)
        continue;
      if (!run({"assimp", "export", input, peer_out}, rss, &t, one_cpu)) {
        // its OFF reader drops faces of more than nine vertices, and
        // fails when no face is left
        state.SetLabel("assimp export fails on this input");
        peer_s.clear();
        break;
      }
      peer_s.push_back(t);
      peer_kb.push_back(double(rss));
      time_ratio.push_back(ours_s.back() / t);
      mem_ratio.push_back(ours_kb.back() / double(rss));
    }
  }
  struct stat st;
  if (stat(input.c_str(), &st) == 0)
    state.counters["input_MB"] = double(st.st_size) / 1e6;
  state.counters["vornel_ms"] = 1e3 * median(ours_s);
  state.counters["vornel_kb"] = median(ours_kb);
  if (!peer)
    state.SetLabel("assimp is not installed");
  if (peer_s.empty())
    return;
  state.counters["assimp_ms"] = 1e3 * median(peer_s);
  state.counters["assimp_kb"] = median(peer_kb);
  state.counters["time_ratio"] = median(time_ratio);
  state.counters["mem_ratio"] = median(mem_ratio);
}

const std::string &input_of(int k)
{
  static const std::string in[] = {
      torus_file("tri60k.off", 240, 250, false),
      torus_file("quad60k.off", 240, 250, true),
      polygons_file("nine.off", 22000, {{9, 1}}),
      polygons_file("forty.off", 5000, {{40, 1}}),
      polygons_file("stars.off", 20000, {{5, 2}, {7, 2}}),
      torus_file("tri300k.off", 600, 500, false),
  };
  return in[k];
}

// One pass over each input, its seven pairs inside: every input with all
// the CPUs, then every input on one CPU.
const struct table_rows {
  table_rows()
  {
    const char *names[] = {"triangle_torus_60k", "quad_torus_60k",
                           "convex_9gons_22k",   "convex_40gons_5k",
                           "star_polygons_20k",  "triangle_torus_300k"};
    for (const bool one_cpu : {false, true})
      for (int k = 0; k < 6; k++)
        benchmark::RegisterBenchmark(
            (std::string("BM_pair_") + names[k] + (one_cpu ? "/one_cpu" : ""))
                .c_str(),
            [k, one_cpu](benchmark::State &state) {
              paired_runs(state, input_of(k), one_cpu);
            })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
  }
} rows;

} // namespace

BENCHMARK_MAIN();
