#ifndef QUORLEN_TESTS_THREAD_SETTINGS_H
#define QUORLEN_TESTS_THREAD_SETTINGS_H

// The ways a threaded step may run, each of which must give the result of
// one thread: several threads, more threads than blocks of work, and a
// process that may start no second thread, or no third.

#include <string>
#include <vector>

#include "base/parallel.h"

struct thread_setting {
  unsigned threads;
  unsigned fail_from; // the first thread that fails to start, 0 for none
  std::string name() const
  {
    return std::to_string(threads) + " threads" +
           (fail_from ? ", thread " + std::to_string(fail_from) +
                            " fails to start"
                      : "");
  }
};

inline const std::vector<thread_setting> &thread_settings()
{
  static const std::vector<thread_setting> s = {
      {2, 0}, {3, 0}, {16, 0}, {8, 1}, {8, 2}};
  return s;
}

// Runs with a setting while it lives, then with the CPUs again.
struct use_threads {
  explicit use_threads(const thread_setting &s)
  {
    set_work_threads(s.threads);
    fail_thread_starts_from(s.fail_from);
  }
  explicit use_threads(unsigned threads)
  {
    set_work_threads(threads);
    fail_thread_starts_from(0);
  }
  ~use_threads()
  {
    set_work_threads(0);
    fail_thread_starts_from(0);
  }
  use_threads(const use_threads &) = delete;
  use_threads &operator=(const use_threads &) = delete;
};

#endif
