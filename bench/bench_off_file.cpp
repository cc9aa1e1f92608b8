// Reading, triangulating and writing a large OFF model: a torus grid of
// 65,000 vertices with 130,000 faces, as triangles or as quadrilaterals.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "base/msg_buf.h"
#include "base/parallel.h"
#include "geometry/col_geom.h"
#include "geometry/off_file.h"
#include "geometry/triangulate.h"

namespace {

// With one set, the library's loops run on one thread while it lives.
struct one_thread_if {
  explicit one_thread_if(bool one) { set_work_threads(one ? 1 : 0); }
  ~one_thread_if() { set_work_threads(0); }
};

const int rings = 250;
const int ring_verts = 260; // 65,000 vertices

// n_rings rings of ring_size vertices, two faces per vertex; with coloured
// the second face of each vertex has a colour.
col_geom_v make_torus(bool quads, int n_rings = rings,
                      int ring_size = ring_verts, bool coloured = true)
{
  const auto vert = [&](int i, int j) {
    return ((i + n_rings) % n_rings) * ring_size + (j + ring_size) % ring_size;
  };
  col_geom_v g;
  const double pi = 3.14159265358979323846;
  for (int i = 0; i < n_rings; i++)
    for (int j = 0; j < ring_size; j++) {
      const double u = 2 * pi * i / n_rings, v = 2 * pi * j / ring_size;
      const double r = 3 + std::cos(v);
      g.append_vertex(coord3(r * std::cos(u), r * std::sin(u), std::sin(v)));
    }
  colour_value col;
  col.set_from_rgba(0.8, 0.4, 0.2, 1.0);
  for (int i = 0; i < n_rings; i++)
    for (int j = 0; j < ring_size; j++) {
      if (quads) {
        // The grid quad and a skewed one: two quads per vertex.
        g.append_face({vert(i, j), vert(i + 1, j), vert(i + 1, j + 1),
                       vert(i, j + 1)});
        g.append_face({vert(i, j), vert(i + 1, j + 1), vert(i + 1, j + 2),
                       vert(i, j + 1)});
      }
      else {
        g.append_face({vert(i, j), vert(i + 1, j), vert(i + 1, j + 1)});
        g.append_face({vert(i, j), vert(i + 1, j + 1), vert(i, j + 1)});
      }
      if (coloured)
        g.set_face_colour(static_cast<int>(g.view_faces().size()) - 1, col);
    }
  return g;
}

std::string off_text(const geom_if &g)
{
  char *buf = nullptr;
  size_t sz = 0;
  FILE *f = open_memstream(&buf, &sz);
  g.write_off_stream(f, 10);
  fclose(f);
  std::string out(buf, sz);
  free(buf);
  return out;
}

const std::string &text_for(bool quads)
{
  static const std::string tri_text = off_text(make_torus(false));
  static const std::string quad_text = off_text(make_torus(true));
  return quads ? quad_text : tri_text;
}

bool read_from_text(const std::string &text, col_geom_v &g)
{
  FILE *f = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
  char msg[MSG_SZ];
  const bool ok = read_off(f, g, msg);
  fclose(f);
  return ok;
}

void BM_read_off(benchmark::State &state)
{
  const std::string &text = text_for(state.range(0));
  for (auto _ : state) {
    col_geom_v g;
    if (!read_from_text(text, g))
      state.SkipWithError("read failed");
    benchmark::DoNotOptimize(g.view_faces().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
  state.counters["MB"] = text.size() / 1e6;
}
BENCHMARK(BM_read_off)->Arg(0)->Arg(1)->ArgName("quads")->Unit(
    benchmark::kMillisecond);

// The reading rate on a plain triangle mesh read from a file, as the
// converter reads it: 60,000 vertices and 120,000 triangles (about 4 MB),
// no colours. The goal is 300 MB/s.
void BM_read_off_file(benchmark::State &state)
{
  const one_thread_if threads(state.range(0));
  static const std::string path = [] {
    const col_geom_v g = make_torus(false, 240, 250, false);
    char tmpl[] = "/tmp/off_read_bench_XXXXXX";
    const int fd = mkstemp(tmpl);
    if (fd < 0)
      return std::string();
    FILE *f = fdopen(fd, "w");
    g.write_off_stream(f, 10);
    fclose(f);
    static std::string name = tmpl;
    atexit([] { unlink(name.c_str()); });
    return name;
  }();
  FILE *probe = path.empty() ? nullptr : fopen(path.c_str(), "r");
  if (!probe) {
    state.SkipWithError("cannot write the input file");
    return;
  }
  fseek(probe, 0, SEEK_END);
  const long size = ftell(probe);
  fclose(probe);
  for (auto _ : state) {
    col_geom_v g;
    FILE *f = fopen(path.c_str(), "r");
    char msg[MSG_SZ];
    if (!f || !read_off(f, g, msg) || g.view_faces().size() != 120000)
      state.SkipWithError("read failed");
    if (f)
      fclose(f);
    benchmark::DoNotOptimize(g.view_faces().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
  state.counters["MB"] = size / 1e6;
}
// wall time: the data is read on several threads (one_thread 0), or on one
BENCHMARK(BM_read_off_file)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("one_thread")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The triangle torus with each of its 195,000 sides as an explicit edge
// line, every one repeated once with its ends swapped: a reader that
// scanned the edges for each line would take minutes here.
const std::string &edges_text()
{
  static const std::string text = [] {
    col_geom_v g = make_torus(false);
    g.add_face_edges();
    std::string t = off_text(g);
    std::string extra;
    for (const std::vector<int> &e : g.view_edges())
      extra += "2 " + std::to_string(e[1]) + " " + std::to_string(e[0]) + "\n";
    // One header count more per added line: the element count is the
    // second number of the counts line.
    const size_t line_end = t.find('\n', 4);
    const std::string counts = t.substr(4, line_end - 4);
    const long nv = std::stol(counts);
    const long ne = std::stol(counts.substr(counts.find(' ') + 1));
    return "OFF\n" + std::to_string(nv) + " " +
           std::to_string(ne + long(g.view_edges().size())) + " 0" +
           t.substr(line_end) + extra;
  }();
  return text;
}

void BM_read_off_edges(benchmark::State &state)
{
  const std::string &text = edges_text();
  for (auto _ : state) {
    col_geom_v g;
    if (!read_from_text(text, g) || g.view_edges().size() != 195000)
      state.SkipWithError("read failed");
    benchmark::DoNotOptimize(g.view_edges().data());
  }
  state.counters["MB"] = text.size() / 1e6;
}
BENCHMARK(BM_read_off_edges)->Unit(benchmark::kMillisecond);

void BM_triangulate(benchmark::State &state)
{
  const one_thread_if threads(state.range(1));
  const col_geom_v src = make_torus(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    col_geom_v g = src;
    state.ResumeTiming();
    triangulate_faces(g, colour_value(), GLU_TESS_WINDING_NONZERO, nullptr);
    benchmark::DoNotOptimize(g.view_faces().data());
  }
  state.counters["faces"] = static_cast<double>(src.view_faces().size());
}
BENCHMARK(BM_triangulate)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"quads", "one_thread"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_read_and_triangulate(benchmark::State &state)
{
  const std::string &text = text_for(state.range(0));
  for (auto _ : state) {
    col_geom_v g;
    if (!read_from_text(text, g))
      state.SkipWithError("read failed");
    triangulate_faces(g, colour_value(), GLU_TESS_WINDING_NONZERO, nullptr);
    benchmark::DoNotOptimize(g.view_faces().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_read_and_triangulate)->Arg(0)->Arg(1)->ArgName("quads")->Unit(
    benchmark::kMillisecond);

void BM_write_off(benchmark::State &state)
{
  const col_geom_v g = make_torus(state.range(0));
  for (auto _ : state) {
    FILE *f = fopen("/dev/null", "w");
    g.write_off_stream(f, 10);
    fclose(f);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text_for(state.range(0)).size()));
}
BENCHMARK(BM_write_off)->Arg(0)->Arg(1)->ArgName("quads")->Unit(
    benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
