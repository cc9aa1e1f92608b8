#include "geometry/off_plain.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "geometry/off_scan.h"

namespace {

// Bytes a thread is given at least: below this, starting one costs more
// than it saves.
const size_t min_chunk = size_t(1) << 18;
// Longer lines are left to the serial reader.
const size_t max_line = 255;

size_t count_lines(const char *p, const char *end)
{
  size_t n = 0;
  while (p < end) {
    const char *nl = static_cast<const char *>(std::memchr(p, '\n', end - p));
    if (!nl)
      break;
    n++;
    p = nl + 1;
  }
  return n;
}

struct plain_job {
  const char *data;
  long long v_count;
  std::vector<coord3> &verts;
  std::vector<std::vector<int>> &faces;
  std::atomic<bool> &ok;

  // Lines of [p, end), the first of them data line first_no.
  void scan(const char *p, const char *end, long long first_no) const
  {
    char line[max_line + 1];
    std::vector<int> ints;
    double xyz[3];
    const int n_verts = static_cast<int>(v_count);
    for (long long no = first_no; p < end; no++) {
      if ((no & 1023) == 0 && !ok.load(std::memory_order_relaxed))
        return;
      const char *nl =
          static_cast<const char *>(std::memchr(p, '\n', end - p));
      const char *line_end = nl ? nl : end;
      const size_t len = static_cast<size_t>(line_end - p);
      if (len > max_line)
        return ok.store(false);
      std::memcpy(line, p, len);
      line[len] = '\0';
      p = line_end + 1;
      if (no < v_count) {
        if (scan_vertex_line(line, xyz) != 1)
          return ok.store(false);
        verts[no] = coord3(xyz[0], xyz[1], xyz[2]);
        continue;
      }
      if (scan_int_line(line, ints) != 1 || ints[0] < 3 ||
          ints.size() != size_t(ints[0]) + 1)
        return ok.store(false);
      for (size_t i = 1; i < ints.size(); i++)
        if (ints[i] < 0 || ints[i] >= n_verts)
          return ok.store(false);
      faces[no - v_count].assign(ints.begin() + 1, ints.end());
    }
  }
};

} // namespace

bool read_plain_off_data(const char *data, size_t size, long long v_count,
                         long long f_count, geom_if &geom)
{
  if (v_count + f_count == 0 || size == 0)
    return false;
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t n_parts =
      std::max<size_t>(1, std::min({cores, size_t(8), size / min_chunk}));

  // Parts that begin at the start of a line.
  std::vector<size_t> bounds(n_parts + 1, size);
  bounds[0] = 0;
  for (size_t t = 1; t < n_parts; t++) {
    const size_t from = std::max(bounds[t - 1], t * (size / n_parts));
    const void *nl = std::memchr(data + from, '\n', size - from);
    bounds[t] = nl ? static_cast<size_t>(static_cast<const char *>(nl) -
                                         data) + 1
                   : size;
  }

  const auto run = [n_parts](auto &&part) {
    std::vector<std::thread> threads;
    for (size_t t = 1; t < n_parts; t++)
      threads.emplace_back(part, t);
    part(size_t(0));
    for (std::thread &th : threads)
      th.join();
  };

  std::vector<size_t> lines(n_parts);
  run([&](size_t t) {
    lines[t] = count_lines(data + bounds[t], data + bounds[t + 1]);
  });
  std::vector<long long> first_no(n_parts + 1, 0);
  for (size_t t = 0; t < n_parts; t++)
    first_no[t + 1] = first_no[t] + static_cast<long long>(lines[t]);
  // a last line without a newline is still a line
  const long long total = first_no[n_parts] + (data[size - 1] != '\n');
  if (total != v_count + f_count)
    return false;

  std::vector<coord3> &verts = geom.vertex_store();
  std::vector<std::vector<int>> &faces = geom.face_store();
  verts.resize(static_cast<size_t>(v_count));
  faces.resize(static_cast<size_t>(f_count));
  std::atomic<bool> ok(true);
  const plain_job job{data, v_count, verts, faces, ok};
  run([&](size_t t) {
    job.scan(data + bounds[t], data + bounds[t + 1], first_no[t]);
  });
  if (!ok) {
    std::vector<coord3>().swap(verts);
    std::vector<std::vector<int>>().swap(faces);
  }
  return ok;
}
