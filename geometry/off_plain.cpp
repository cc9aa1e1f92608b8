#include "geometry/off_plain.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "geometry/off_scan.h"

namespace {

// Bytes a thread is given at least: below this, starting one costs more
// than it saves.
const size_t min_chunk = size_t(1) << 18;
// Longer lines are left to the serial reader.
const size_t max_line = 255;

// The data: its first bytes held in memory, the rest (if any) in a file
// from file_off.
struct data_source {
  const char *held;
  size_t held_size;
  int fd;
  off_t file_off;

  // Bytes [from, to) of the data into dst; with grown, one byte more is
  // asked for past to, and its arrival (the file grew) is a failure.
  bool fetch(size_t from, size_t to, char *dst, bool grown) const
  {
    if (from < held_size) {
      const size_t n = std::min(to, held_size) - from;
      std::memcpy(dst, held + from, n);
      dst += n;
      from += n;
    }
    if (from >= to && (!grown || fd < 0))
      return true;
    const size_t want = to - from + grown;
    size_t got = 0;
    while (got < want) {
      const ssize_t r =
          pread(fd, dst + got, want - got,
                file_off + static_cast<off_t>(from - held_size + got));
      if (r < 0 && errno == EINTR)
        continue;
      if (r <= 0)
        break;
      got += static_cast<size_t>(r);
    }
    return got == to - from;
  }
};

// Bytes read at a time by each thread, into a buffer it keeps. The data is
// read twice, once to count the lines and once to scan them, rather than
// held: fresh memory costs far more to touch than a second copy out of the
// page cache.
const size_t block = size_t(1) << 16;

// The lines of the data walked a block at a time, each zero-ended in place
// (at its newline, or the byte after the data).
struct line_walk {
  const data_source &src;
  size_t size;
  char *buf; // block + max_line + 2 bytes

  // Calls line(text, pos) for each line that starts at a pos in [from,
  // until), from the start of a line, and sets end to the start of the
  // first line not walked (size at the end of the data). With skip_first,
  // what comes first is the end of an earlier line, not walked. false for a
  // read failure, a line too long or line giving false.
  template <typename Line>
  bool walk(size_t from, size_t until, bool skip_first, size_t &end,
            Line &&line) const
  {
    size_t base = from; // where buf[0] is in the data
    size_t have = 0, at = 0, scan = 0;
    while (true) {
      char *const nl =
          static_cast<char *>(std::memchr(buf + scan, '\n', have - scan));
      const bool last = !nl && base + have == size && at < have;
      if (nl || last) {
        const size_t line_end = nl ? static_cast<size_t>(nl - buf) : have;
        if (line_end - at > max_line)
          return false;
        if (skip_first)
          skip_first = false;
        else {
          if (base + at >= until)
            break;
          buf[line_end] = '\0';
          if (!line(buf + at, base + at))
            return false;
        }
        at = scan = line_end + 1;
        if (last)
          break;
        continue;
      }
      if (base + have == size) // every line walked
        break;
      if (have - at > max_line)
        return false;
      // keep the unfinished line, at the front, and read more after it
      std::memmove(buf, buf + at, have - at);
      base += at;
      have -= at;
      at = 0;
      scan = have;
      const size_t n =
          std::min(block + max_line + 1 - have, size - base - have);
      if (!src.fetch(base + have, base + have + n, buf + have,
                     base + have + n == size))
        return false;
      have += n;
    }
    end = std::min(base + at, size);
    return true;
  }
};

// A share of the lines: those that start in [lo, hi) of the data, found
// from first to stop.
struct part {
  size_t lo = 0, hi = 0;
  size_t first = 0, stop = 0;
  long long lines = 0;
};

// The thread's heap grown in a few large steps before the faces are made:
// else it grows a page at a time, each step a call that holds up the page
// faults of every other thread.
void grow_heap_by(size_t bytes)
{
  const size_t step = (size_t(1) << 17) - 4096; // below malloc's mmap size
  void *steps[64];
  size_t n = 0;
  for (; n < 64 && n * step < bytes; n++)
    if (!(steps[n] = std::malloc(step)))
      break;
  for (size_t i = 0; i < n; i++)
    std::free(steps[i]);
}

struct plain_job {
  long long v_count;
  std::vector<coord3> &verts;
  std::vector<std::vector<int>> &faces;
  std::atomic<bool> &ok;

  bool count(const line_walk &w, part &pt) const
  {
    pt.first = pt.hi;
    bool at_first = true;
    const bool skip = pt.lo > 0;
    return w.walk(skip ? pt.lo - 1 : 0, pt.hi, skip, pt.stop,
                  [&](const char *, size_t pos) {
                    if (at_first)
                      pt.first = pos;
                    at_first = false;
                    pt.lines++;
                    return true;
                  });
  }

  // The lines of a part, the first of them data line first_no.
  bool scan(const line_walk &w, const part &pt, long long first_no) const
  {
    if (pt.lines == 0)
      return true;
    const long long end_no = first_no + pt.lines;
    std::vector<int> ints;
    double xyz[3];
    const int n_verts = static_cast<int>(v_count);
    long long no = first_no;
    size_t stop;
    const bool walked = w.walk(pt.first, pt.stop, false, stop,
                               [&](const char *line, size_t) {
      // the file may have changed since the lines were counted
      if (no == end_no ||
          ((no & 1023) == 0 && !ok.load(std::memory_order_relaxed)))
        return false;
      if (no < v_count) {
        if (scan_vertex_line(line, xyz) != 1)
          return false;
        verts[no++] = coord3(xyz[0], xyz[1], xyz[2]);
        return true;
      }
      if (scan_int_line(line, ints) != 1 || ints[0] < 3 ||
          ints.size() != size_t(ints[0]) + 1)
        return false;
      for (size_t i = 1; i < ints.size(); i++)
        if (ints[i] < 0 || ints[i] >= n_verts)
          return false;
      faces[no++ - v_count].assign(ints.begin() + 1, ints.end());
      return true;
    });
    return walked && no == end_no && stop == pt.stop;
  }
};

bool read_plain(const data_source &src, size_t size, long long v_count,
                long long f_count, geom_if &geom)
{
  // The stores are sized before the lines are counted, so counts the data
  // cannot hold ("0 0 0" and "3 0 0 0" with their newlines at least) are
  // refused first.
  if (v_count + f_count == 0 || size == 0 ||
      6 * v_count + 8 * f_count - 1 > static_cast<long long>(size))
    return false;
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t n_threads =
      std::max<size_t>(1, std::min({cores, size_t(8), size / min_chunk}));
  // Parts handed out in turn, many more than threads, so that a thread
  // given slower lines (faces cost more than vertices) takes fewer.
  const size_t n_parts =
      n_threads == 1 ? 1 : std::min<size_t>(8 * n_threads, size / block);
  std::vector<part> parts(n_parts);
  for (size_t i = 0; i < n_parts; i++) {
    parts[i].lo = i * (size / n_parts);
    parts[i].hi = i + 1 < n_parts ? (i + 1) * (size / n_parts) : size;
  }

  std::vector<coord3> &verts = geom.vertex_store();
  std::vector<std::vector<int>> &faces = geom.face_store();
  std::atomic<bool> ok(true);
  const plain_job job{v_count, verts, faces, ok};
  std::vector<long long> first_no(n_parts + 1, 0);

  // Each thread, started once, waits until all are started (starting one
  // is slow while others fault in memory), then takes in turn the sizing of
  // the vertex store and the parts to count. The last to finish numbers the
  // lines; then each takes the parts to scan, those with faces once the
  // face store is sized, on the first thread meanwhile.
  std::mutex mtx;
  std::condition_variable cv;
  bool started = false, numbered = false, faces_sized = false, go = false;
  std::atomic<size_t> next_task(0), next_scan(0);
  const size_t n_tasks = n_parts + 1;
  size_t tasks_done = 0;
  const auto size_store = [&](auto &store, long long n) {
    try {
      store.resize(static_cast<size_t>(n));
    }
    catch (...) {
      ok.store(false); // emptied below
    }
  };
  const auto run = [&](bool first) {
    std::unique_lock<std::mutex> lock(mtx);
    cv.wait(lock, [&] { return started; });
    lock.unlock();
    const std::unique_ptr<char[]> buf(new (std::nothrow)
                                          char[block + max_line + 2]);
    const line_walk w{src, size, buf.get()};
    if (first) {
      size_store(faces, f_count);
      lock.lock();
      faces_sized = true;
      lock.unlock();
      cv.notify_all();
    }
    size_t done = 0;
    for (size_t i; (i = next_task++) < n_tasks; done++) {
      if (i == 0)
        size_store(verts, v_count);
      else if (!buf || !job.count(w, parts[i - 1]))
        ok.store(false);
    }
    lock.lock();
    tasks_done += done;
    // only the thread that finished the last task numbers: one that found
    // no task left comes after it, maybe while others already scan
    if (done && tasks_done == n_tasks) {
      for (size_t i = 0; i < n_parts; i++)
        first_no[i + 1] = first_no[i] + parts[i].lines;
      go = ok && first_no[n_parts] == v_count + f_count;
      numbered = true;
      cv.notify_all();
    }
    cv.wait(lock, [&] { return numbered; });
    lock.unlock();
    bool faces_ready = false, grown = false;
    for (size_t i; go && (i = next_scan++) < n_parts;) {
      if (first_no[i + 1] > v_count) { // faces
        if (!faces_ready) {
          lock.lock();
          cv.wait(lock, [&] { return faces_sized; });
          lock.unlock();
          faces_ready = true;
        }
        if (!ok)
          break;
        if (!grown) {
          // room for the faces this thread may make
          grow_heap_by(2 * (size - parts[i].first) / n_threads);
          grown = true;
        }
      }
      if (!buf || !job.scan(w, parts[i], first_no[i]))
        ok.store(false);
    }
  };
  std::vector<std::thread> threads;
  try {
    for (size_t t = 1; t < n_threads; t++)
      threads.emplace_back(run, false);
  }
  catch (...) {
    // fewer threads: the others take their parts
  }
  {
    std::lock_guard<std::mutex> lock(mtx);
    started = true;
  }
  cv.notify_all();
  run(true);
  for (std::thread &th : threads)
    th.join();

  if (!go || !ok) {
    std::vector<coord3>().swap(verts);
    std::vector<std::vector<int>>().swap(faces);
    return false;
  }
  return true;
}

} // namespace

bool read_plain_off_data(const char *data, size_t size, long long v_count,
                         long long f_count, geom_if &geom)
{
  return read_plain(data_source{data, size, -1, 0}, size, v_count, f_count,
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
  if (!read_plain(data_source{held, held_size, fd, pos}, size, v_count,
                  f_count, geom))
    return false;
  // at the end of the stream, where the serial reader leaves it
  fseeko(file, 0, SEEK_END);
  return true;
}
