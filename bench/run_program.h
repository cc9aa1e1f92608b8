#ifndef QUORLEN_BENCH_RUN_PROGRAM_H
#define QUORLEN_BENCH_RUN_PROGRAM_H

// Running a program as a user would, for the end-to-end benchmarks: its
// wall time and its peak resident memory.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// The folder above this benchmark's own (build/bench -> build).
inline std::string program_dir()
{
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0)
    return ".";
  std::string p(buf, size_t(n));
  p = p.substr(0, p.rfind('/')); // build/bench
  return p.substr(0, p.rfind('/'));
}

// Runs args with its output discarded; false when it fails. rss_kb gets
// the child's peak resident size, seconds (when given) its wall time. With
// one_cpu the child may run on one CPU only, the first this process may.
inline bool run(const std::vector<std::string> &args, long &rss_kb,
                double *seconds = nullptr, bool one_cpu = false)
{
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    cpu_set_t set;
    if (one_cpu && sched_getaffinity(0, sizeof(set), &set) == 0) {
      int first = 0;
      while (first < CPU_SETSIZE && !CPU_ISSET(first, &set))
        first++;
      CPU_ZERO(&set);
      CPU_SET(first, &set);
      if (sched_setaffinity(0, sizeof(set), &set) != 0)
        _exit(125);
    }
    if (!freopen("/dev/null", "w", stdout) ||
        !freopen("/dev/null", "w", stderr))
      _exit(126);
    std::vector<char *> argv;
    for (const auto &a : args)
      argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int st = 0;
  rusage ru{};
  if (wait4(pid, &st, 0, &ru) != pid)
    return false;
  if (seconds)
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                             t0)
                   .count();
  rss_kb = ru.ru_maxrss;
  return WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

#endif
