#include "base/parallel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <sched.h>

namespace {

// More threads than this gain nothing on the work here and each one holds
// blocks in memory.
const unsigned thread_cap = 16;

std::atomic<unsigned> forced_threads(0);
std::atomic<unsigned> failing_start(0);

unsigned affinity_cpus()
{
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
    return static_cast<unsigned>(CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

// quota / period, rounded up; 0 for no quota or none readable.
unsigned quota_cpus(double quota, double period)
{
  if (!(quota > 0) || !(period > 0))
    return 0;
  return static_cast<unsigned>(std::max(1.0, std::ceil(quota / period)));
}

unsigned cgroup_v2_cpus(std::string dir)
{
  // A quota on any cgroup above this one limits it too.
  unsigned cpus = 0;
  while (true) {
    std::ifstream in("/sys/fs/cgroup" + dir + "/cpu.max");
    std::string quota;
    double period = 0;
    if (in >> quota >> period && quota != "max") {
      const unsigned n = quota_cpus(std::atof(quota.c_str()), period);
      if (n && (!cpus || n < cpus))
        cpus = n;
    }
    if (dir.empty() || dir == "/")
      return cpus;
    dir.erase(dir.rfind('/'));
  }
}

unsigned cgroup_v1_cpus(const std::string &dir)
{
  for (const char *mount : {"/sys/fs/cgroup/cpu", "/sys/fs/cgroup/cpu,cpuacct"}) {
    std::ifstream q(mount + dir + "/cpu.cfs_quota_us");
    std::ifstream p(mount + dir + "/cpu.cfs_period_us");
    double quota = 0, period = 0;
    if (q >> quota && p >> period)
      return quota_cpus(quota, period);
  }
  return 0;
}

// The CPU quota of this process's cgroup, 0 where none is set.
unsigned cgroup_cpus()
{
  std::ifstream in("/proc/self/cgroup");
  std::string line;
  while (std::getline(in, line)) {
    // "hierarchy:controllers:path"; hierarchy 0 with no controllers is v2
    const size_t a = line.find(':'), b = line.find(':', a + 1);
    if (a == std::string::npos || b == std::string::npos)
      continue;
    const std::string ctrls = line.substr(a + 1, b - a - 1);
    const std::string path = line.substr(b + 1);
    if (line.compare(0, a, "0") == 0 && ctrls.empty()) {
      if (const unsigned n = cgroup_v2_cpus(path))
        return n;
    }
    else if (("," + ctrls + ",").find(",cpu,") != std::string::npos) {
      if (const unsigned n = cgroup_v1_cpus(path == "/" ? "" : path))
        return n;
    }
  }
  return 0;
}

unsigned usable_cpus()
{
  static const unsigned cpus = [] {
    unsigned n = affinity_cpus();
    if (const unsigned quota = cgroup_cpus())
      n = std::min(n, quota);
    return std::max(1u, std::min(n, thread_cap));
  }();
  return cpus;
}

unsigned threads_for(size_t count, unsigned max_threads)
{
  unsigned n = work_threads();
  if (max_threads)
    n = std::min(n, max_threads);
  return static_cast<unsigned>(std::max<size_t>(1, std::min<size_t>(n, count)));
}

// Threads 1 to n - 1, each running run(t), joined when the crew goes; as
// many as will start.
class crew {
  std::vector<std::thread> threads;

public:
  template <typename Run> crew(unsigned n, Run &run)
  {
    threads.reserve(n);
    for (unsigned t = 1; t < n; t++) {
      try {
        const unsigned fail = failing_start.load();
        if (fail && t >= fail)
          throw std::system_error(
              std::make_error_code(std::errc::resource_unavailable_try_again));
        threads.emplace_back([&run, t] { run(t); });
      }
      catch (...) {
        break; // the threads already started, and the caller, do the rest
      }
    }
  }
  ~crew()
  {
    for (std::thread &t : threads)
      t.join();
  }
  crew(const crew &) = delete;
  crew &operator=(const crew &) = delete;
};

} // namespace

unsigned work_threads()
{
  const unsigned n = forced_threads.load();
  return n ? n : usable_cpus();
}

void set_work_threads(unsigned n) { forced_threads.store(n); }

void fail_thread_starts_from(unsigned k) { failing_start.store(k); }

void grow_thread_heap(size_t bytes)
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

void parallel_blocks(size_t count, const block_fn &work, unsigned max_threads)
{
  const unsigned n = threads_for(count, max_threads);
  if (n == 1) {
    for (size_t b = 0; b < count; b++)
      work(b, 0);
    return;
  }
  std::atomic<size_t> next(0);
  std::atomic<bool> stop(false);
  std::mutex error_mutex;
  std::exception_ptr error;
  const auto run = [&](unsigned t) {
    for (size_t b; !stop.load(std::memory_order_relaxed) &&
                   (b = next.fetch_add(1)) < count;) {
      try {
        work(b, t);
      }
      catch (...) {
        std::lock_guard<std::mutex> lock(error_mutex);
        if (!error)
          error = std::current_exception();
        stop.store(true);
      }
    }
  };
  {
    crew workers(n, run);
    run(0);
  }
  if (error)
    std::rethrow_exception(error);
}

namespace {

struct order_state {
  std::mutex mutex;
  std::condition_variable cond;
  size_t next = 0;  // the next block to make
  size_t taken = 0; // blocks below this are taken
  std::vector<char> made;
  bool stop = false;
  std::exception_ptr error;
};

// Stops the workers when the caller leaves, by any way, before the crew
// joins them.
struct stopper {
  order_state &st;
  ~stopper()
  {
    std::lock_guard<std::mutex> lock(st.mutex);
    st.stop = true;
    st.cond.notify_all();
  }
};

} // namespace

bool ordered_blocks(size_t count, const block_fn &make,
                    const std::function<bool(size_t block)> &take, size_t ahead,
                    unsigned max_threads)
{
  const unsigned n = threads_for(count, max_threads);
  if (n == 1) {
    for (size_t b = 0; b < count; b++) {
      make(b, 0);
      if (!take(b))
        return false;
    }
    return true;
  }
  if (ahead == 0)
    ahead = 2 * size_t(n);
  order_state st;
  st.made.assign(count, 0);
  // Makes the next block if the window allows one: false when it does not.
  const auto make_next = [&](std::unique_lock<std::mutex> &lock, unsigned t) {
    if (st.stop || st.next >= count || st.next >= st.taken + ahead)
      return false;
    const size_t b = st.next++;
    lock.unlock();
    std::exception_ptr error;
    try {
      make(b, t);
    }
    catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    if (error) {
      if (!st.error)
        st.error = error;
      st.stop = true;
    }
    else
      st.made[b] = 1;
    st.cond.notify_all();
    return true;
  };
  const auto work = [&](unsigned t) {
    std::unique_lock<std::mutex> lock(st.mutex);
    while (!st.stop && st.next < count)
      if (!make_next(lock, t))
        st.cond.wait(lock);
  };

  crew workers(n, work);
  const stopper stop_workers{st};
  for (size_t b = 0; b < count; b++) {
    {
      std::unique_lock<std::mutex> lock(st.mutex);
      while (!st.made[b] && !st.error)
        if (!make_next(lock, 0))
          st.cond.wait(lock);
      if (st.error)
        std::rethrow_exception(st.error);
    }
    const bool go = take(b);
    std::lock_guard<std::mutex> lock(st.mutex);
    st.taken = b + 1;
    st.stop = !go;
    st.cond.notify_all();
    if (!go)
      return false;
  }
  return true;
}
