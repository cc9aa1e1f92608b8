// End-to-end conversion of a large OFF file by the built program, beside a
// general model converter (when installed) on the same file. Besides the
// wall time, each run reports the peak resident memory of the converting
// process (peak_rss_kb).

#include <benchmark/benchmark.h>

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

// A torus of nu by nv vertices, each grid cell split into two triangles:
// nu * nv vertices and 2 * nu * nv triangles (65,000 and 130,000 here).
const int nu = 250, nv = 260;

std::string input_file()
{
  static const std::string path = torus_file("torus.off", nu, nv, false);
  return path;
}

// Compact inputs, for the memory figures: 1,000,000 copies of one quad
// (10 MB), and one face of 100,000 vertices (about 3 MB).
std::string quads_file()
{
  static std::string path = [] {
    std::string p = work_file("quads.off");
    FILE *f = fopen(p.c_str(), "w");
    if (!f)
      return std::string();
    fprintf(f, "OFF\n4 1000000 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n");
    for (int i = 0; i < 1000000; i++)
      fputs("4 0 1 2 3\n", f);
    fclose(f);
    return p;
  }();
  return path;
}

std::string big_face_file()
{
  static std::string path = [] {
    const int n = 100000;
    std::string p = work_file("big_face.off");
    FILE *f = fopen(p.c_str(), "w");
    if (!f)
      return std::string();
    fprintf(f, "OFF\n%d 1 0\n", n);
    for (int i = 0; i < n; i++)
      fprintf(f, "%.8f %.8f 0\n", cos(2 * M_PI * i / n), sin(2 * M_PI * i / n));
    fprintf(f, "%d", n);
    for (int i = 0; i < n; i++)
      fprintf(f, " %d", i);
    fputc('\n', f);
    fclose(f);
    return p;
  }();
  return path;
}

std::string vornel_out()
{
  static const std::string path = work_file("vornel.3ds");
  return path;
}

std::string assimp_out()
{
  static const std::string path = work_file("assimp.3ds");
  return path;
}

// Besides the peak, input_kb and peak_per_input (the peak over the input
// file's size) for the compact inputs.
void convert(benchmark::State &state, const std::vector<std::string> &args,
             const std::string &input = input_file(), bool one_cpu = false)
{
  if (input.empty()) {
    state.SkipWithError("cannot write the input file");
    return;
  }
  long rss = 0, peak = 0;
  for (auto _ : state) {
    if (!run(args, rss, nullptr, one_cpu)) {
      state.SkipWithError(("failed: " + args[0]).c_str());
      return;
    }
    peak = std::max(peak, rss);
  }
  state.counters["peak_rss_kb"] = double(peak);
  struct stat st;
  if (stat(input.c_str(), &st) == 0 && st.st_size > 0) {
    state.counters["input_kb"] = double(st.st_size) / 1024;
    state.counters["peak_per_input"] = double(peak) * 1024 / double(st.st_size);
  }
}

void convert_with_vornel(benchmark::State &state, const std::string &input,
                         bool one_cpu = false)
{
  convert(state, {program_dir() + "/vornel", input, "-o", vornel_out()},
          input, one_cpu);
}

void BM_vornel_torus(benchmark::State &state)
{
  convert_with_vornel(state, input_file());
}
BENCHMARK(BM_vornel_torus)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_vornel_identical_quads(benchmark::State &state)
{
  convert_with_vornel(state, quads_file());
}
BENCHMARK(BM_vornel_identical_quads)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peak must stay within 10 times the input on any number of CPUs.
void BM_vornel_identical_quads_one_cpu(benchmark::State &state)
{
  convert_with_vornel(state, quads_file(), true);
}
BENCHMARK(BM_vornel_identical_quads_one_cpu)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_vornel_one_large_face(benchmark::State &state)
{
  convert_with_vornel(state, big_face_file());
}
BENCHMARK(BM_vornel_one_large_face)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_assimp_export_torus(benchmark::State &state)
{
  if (system("command -v assimp >/dev/null 2>&1") != 0) {
    state.SkipWithError("assimp is not installed");
    return;
  }
  convert(state, {"assimp", "export", input_file(),
                  assimp_out()});
}
BENCHMARK(BM_assimp_export_torus)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
