#include "base/parallel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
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

using team_fn = std::function<void(unsigned)>;

// Threads started once, when a loop first wants them, and kept for every
// loop after: starting and joining them for each loop costs more than
// many of the loops themselves.
class thread_pool {
public:
  // Runs fn(t) for t = 0 to n - 1, 0 on the calling thread, and returns
  // when every call has. Fewer threads run (down to the caller alone) when
  // threads cannot start, when another caller is using the pool, and for a
  // loop inside a loop. fn must not throw.
  void run(unsigned n, const team_fn &fn)
  {
    std::unique_lock<std::mutex> user(use, std::try_to_lock);
    if (!user.owns_lock() || in_team)
      n = 1;
    if (n > 1)
      n = std::min(n, 1 + grow(n - 1));
    const bool was_in = in_team;
    in_team = true;
    if (n > 1) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        job = &fn;
        job_threads = n;
        busy = n - 1;
        generation++;
      }
      wake.notify_all();
    }
    fn(0);
    in_team = was_in;
    if (n > 1) {
      std::unique_lock<std::mutex> lock(mutex);
      done.wait(lock, [&] { return busy == 0; });
      job = nullptr;
    }
  }

private:
  std::mutex use; // held by the caller of a loop
  std::mutex mutex;
  std::condition_variable wake, done;
  std::vector<std::thread> threads;
  bool start_failed = false;
  const team_fn *job = nullptr;
  unsigned job_threads = 0, busy = 0;
  size_t generation = 0;
  static thread_local bool in_team;

  // Starts threads until there are n, or none will start; the number
  // there are, less any that tests make unavailable.
  unsigned grow(unsigned n)
  {
    const unsigned fail = failing_start.load();
    while (threads.size() < n && !start_failed) {
      const unsigned t = static_cast<unsigned>(threads.size()) + 1;
      const bool refused = fail && t >= fail;
      try {
        if (refused)
          throw std::system_error(
              std::make_error_code(std::errc::resource_unavailable_try_again));
        threads.emplace_back([this, t] { serve(t); });
      }
      catch (...) {
        // the threads already there, and the caller, do the work; a
        // process that may start no more is not asked again
        start_failed = !refused;
        break;
      }
    }
    const unsigned have = static_cast<unsigned>(threads.size());
    return fail ? std::min(have, fail - 1) : have;
  }

  void serve(unsigned t)
  {
    in_team = true;
    size_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex);
    while (true) {
      wake.wait(lock, [&] { return generation != seen; });
      seen = generation;
      if (t >= job_threads)
        continue;
      const team_fn &fn = *job;
      lock.unlock();
      fn(t);
      lock.lock();
      if (--busy == 0)
        done.notify_one();
    }
  }
};

thread_local bool thread_pool::in_team = false;

// Never destroyed: its threads wait until the process ends, and a loop run
// while the process exits still finds it.
thread_pool &pool()
{
  static thread_pool *const p = new thread_pool;
  return *p;
}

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
  pool().run(n, run);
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

  // The caller takes the blocks in order, making blocks itself while it
  // waits; whatever way it leaves, the workers stop.
  bool result = true;
  std::exception_ptr caller_error;
  const auto take_all = [&] {
    for (size_t b = 0; b < count && result; b++) {
      {
        std::unique_lock<std::mutex> lock(st.mutex);
        while (!st.made[b] && !st.error)
          if (!make_next(lock, 0))
            st.cond.wait(lock);
        if (st.error)
          return;
      }
      const bool go = take(b);
      std::lock_guard<std::mutex> lock(st.mutex);
      st.taken = b + 1;
      st.stop = !go;
      st.cond.notify_all();
      result = go;
    }
  };
  pool().run(n, [&](unsigned t) {
    if (t) {
      work(t);
      return;
    }
    try {
      take_all();
    }
    catch (...) {
      caller_error = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(st.mutex);
    st.stop = true;
    st.cond.notify_all();
  });
  if (caller_error)
    std::rethrow_exception(caller_error);
  if (st.error)
    std::rethrow_exception(st.error);
  return result;
}
