#include "geometry/off_plain.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "base/parallel.h"
#include "geometry/off_scan.h"

namespace {

// Bytes a thread is given at least: below this, starting one costs more
// than it saves.
const size_t min_chunk = size_t(1) << 18;

// The data: its first bytes held in memory, the rest (if any) in a file
// from file_off.
struct data_source {
  const char *held;
  size_t held_size;
  int fd;
  off_t file_off;
  size_t size; // of the whole

  // Bytes from at, at most room, into dst: their number, 0 at the end of
  // the data, -1 for a read failure or a file that has grown.
  long fetch(size_t at, char *dst, size_t room) const
  {
    if (at >= size) {
      // one more byte arriving means the file grew since it was sized
      char extra;
      return fd >= 0 && at == size &&
                     pread(fd, &extra, 1,
                           file_off + static_cast<off_t>(size - held_size)) > 0
                 ? -1
                 : 0;
    }
    const size_t want = std::min(room, size - at);
    if (at < held_size) {
      const size_t n = std::min(want, held_size - at);
      std::memcpy(dst, held + at, n);
      return static_cast<long>(n);
    }
    while (true) {
      const ssize_t r =
          pread(fd, dst, want, file_off + static_cast<off_t>(at - held_size));
      if (r < 0 && errno == EINTR)
        continue;
      return r > 0 ? static_cast<long>(r) : -1; // the file shrank
    }
  }
};

// The lines of the data from a position.
struct data_lines : line_walker {
  data_lines(const data_source &src, size_t from)
      : line_walker([&src, from](char *dst, size_t room) mutable -> long {
          const long got = src.fetch(from, dst, room);
          if (got > 0)
            from += static_cast<size_t>(got);
          return got;
        }, from)
  {
  }
};

// A share of the data: the lines that start in [lo, hi), the first of them
// at first.
struct part {
  size_t lo = 0, hi = 0;
  size_t first = 0;
  long long lines = 0;
};

// Counts the lines of pt; false for a read failure.
bool count_lines(const data_source &src, part &pt)
{
  // From the byte before lo, so that a line starting at lo is seen as one.
  data_lines lines(src, pt.lo ? pt.lo - 1 : 0);
  char *text;
  size_t len, at;
  int r;
  bool skip = pt.lo > 0; // the end of a line of an earlier share
  pt.first = pt.hi;
  while ((r = lines.next(text, len, at)) == 0) {
    if (skip) {
      skip = false;
      continue;
    }
    if (at >= pt.hi)
      break;
    if (pt.lines++ == 0)
      pt.first = at;
  }
  return r >= 0;
}

// Scans the lines of pt, the first of them data line first_no, into the
// stores: false for a line of any other form than the plain ones, or data
// that changed since the lines were counted.
bool scan_lines(const data_source &src, const part &pt, long long first_no,
                long long v_count, std::vector<coord3> &verts,
                std::vector<std::vector<int>> &faces)
{
  if (pt.lines == 0)
    return true;
  data_lines lines(src, pt.first);
  std::vector<int> ints;
  double xyz[3];
  char *text;
  size_t len, at;
  const long long end_no = first_no + pt.lines;
  for (long long no = first_no; no < end_no; no++) {
    if (lines.next(text, len, at) != 0 || at >= pt.hi)
      return false;
    if (no < v_count) {
      if (scan_vertex_line(text, len, xyz) != 1)
        return false;
      verts[no] = coord3(xyz[0], xyz[1], xyz[2]);
      continue;
    }
    if (scan_int_line(text, ints) != 1 || ints[0] < 3 ||
        ints.size() != size_t(ints[0]) + 1 ||
        bad_vertex_index(&ints[1], ints.data() + ints.size(), v_count) !=
            ints.data() + ints.size())
      return false;
    faces[no - v_count].assign(ints.begin() + 1, ints.end());
  }
  // nothing more starts in the share
  return lines.next(text, len, at) != 0 || at >= pt.hi;
}

bool read_plain(const data_source &src, long long v_count, long long f_count,
                geom_if &geom)
{
  const size_t size = src.size;
  // The stores are sized before the lines are counted, so counts the data
  // cannot hold ("0 0 0" and "3 0 0 0" with their newlines at least) are
  // refused first.
  if (v_count + f_count == 0 || size == 0 ||
      6 * v_count + 8 * f_count - 1 > static_cast<long long>(size))
    return false;
  // Shares handed out in turn, many more than threads, so that a thread
  // given slower lines (faces cost more than vertices) takes fewer.
  const size_t threads =
      std::max<size_t>(1, std::min<size_t>(work_threads(), size / min_chunk));
  const size_t n_parts = threads == 1 ? 1 : 8 * threads;
  std::vector<part> parts(n_parts);
  for (size_t i = 0; i < n_parts; i++) {
    parts[i].lo = i * (size / n_parts);
    parts[i].hi = i + 1 < n_parts ? (i + 1) * (size / n_parts) : size;
  }
  std::vector<coord3> &verts = geom.vertex_store();
  std::vector<std::vector<int>> &faces = geom.face_store();
  std::atomic<bool> ok(true);

  // The lines counted, while the stores are sized. One share needs no
  // count: it must hold every line, which its scan checks.
  if (n_parts == 1) {
    verts.resize(static_cast<size_t>(v_count));
    faces.resize(static_cast<size_t>(f_count));
    parts[0].lines = v_count + f_count;
  }
  else
    parallel_blocks(n_parts + 2, [&](size_t b, unsigned) {
      if (b == 0)
        verts.resize(static_cast<size_t>(v_count));
      else if (b == 1)
        faces.resize(static_cast<size_t>(f_count));
      else if (ok && !count_lines(src, parts[b - 2]))
        ok = false;
    }, static_cast<unsigned>(threads));
  std::vector<long long> first_no(n_parts + 1, 0);
  for (size_t i = 0; i < n_parts; i++)
    first_no[i + 1] = first_no[i] + parts[i].lines;

  if (ok && first_no[n_parts] == v_count + f_count) {
    std::vector<char> grown(threads);
    parallel_blocks(n_parts, [&](size_t i, unsigned t) {
      if (threads > 1 && !grown[t] && first_no[i + 1] > v_count) {
        // room for the faces this thread may make, in its own arena (the
        // one thread's heap grows as it goes)
        grow_thread_heap(2 * (size - parts[i].first) / threads);
        grown[t] = 1;
      }
      if (ok && !scan_lines(src, parts[i], first_no[i], v_count, verts, faces))
        ok = false;
    }, static_cast<unsigned>(threads));
  }
  else
    ok = false;
  if (!ok) {
    std::vector<coord3>().swap(verts);
    std::vector<std::vector<int>>().swap(faces);
  }
  return ok;
}

} // namespace

bool read_plain_off_data(const char *data, size_t size, long long v_count,
                         long long f_count, geom_if &geom)
{
  return read_plain(data_source{data, size, -1, 0, size}, v_count, f_count,
                    geom);
}

bool read_plain_off_file(FILE *file, const line_reader &reader,
                         long long v_count, long long f_count, geom_if &geom)
{
  const char *held;
  size_t held_size;
  struct stat st;
  const int fd = fileno(file);
  if (!reader.held(held, held_size) || fd < 0 || fstat(fd, &st) != 0 ||
      !S_ISREG(st.st_mode))
    return false;
  const off_t pos = ftello(file);
  if (pos < 0 || st.st_size < pos)
    return false;
  const size_t size = held_size + static_cast<size_t>(st.st_size - pos);
  if (!read_plain(data_source{held, held_size, fd, pos, size}, v_count,
                  f_count, geom))
    return false;
  // at the end of the stream, where the serial reader leaves it
  fseeko(file, 0, SEEK_END);
  return true;
}
