/*
 * Runs parallel_blocks and ordered_blocks under a range of thread settings and checks what the
 * callbacks record. Callbacks may run on several threads at once, so their shared tallies are
 * atomics or sit behind a mutex, and are compared after the loop returns. A use_threads object in
 * scope applies each setting, so it must be built before the loop under test starts.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <vector>

#include <sched.h>

#include "base/parallel.h"
#include "thread_settings.h"

TEST(parallel, thread_count_follows_the_cpus_this_process_may_use)
{
  const use_threads cpus(0u);
  cpu_set_t set;
  CPU_ZERO(&set);
  ASSERT_EQ(sched_getaffinity(0, sizeof(set), &set), 0);
  EXPECT_GE(work_threads(), 1u);
  EXPECT_LE(work_threads(), unsigned(CPU_COUNT(&set)));
  EXPECT_LE(work_threads(), 16u);
  // A count set explicitly is taken as it is, even on a machine with fewer than 5 CPUs.
  set_work_threads(5);
  EXPECT_EQ(work_threads(), 5u);
}

// Every block runs once, on a thread of the loop, however many start.
TEST(parallel, every_block_runs_once)
{
  std::vector<thread_setting> settings = thread_settings();
  // One thread with no failing start: the check on t below then allows index 0 alone.
  settings.push_back({1, 0});
  for (const thread_setting &s : settings) {
    SCOPED_TRACE(s.name());
    const use_threads with(s);
    // Zero blocks must return without a call.
    for (size_t count : {0, 1, 7, 1000}) {
      // Sized once here, since atomics can be neither copied nor moved by a growing vector.
      std::vector<std::atomic<int>> runs(count);
      std::mutex m;
      std::set<unsigned> threads;
      parallel_blocks(count, [&](size_t b, unsigned t) {
        runs[b]++;
        std::lock_guard<std::mutex> lock(m);
        threads.insert(t);
      });
      for (size_t b = 0; b < count; b++)
        EXPECT_EQ(runs[b], 1) << b;
      // A nonzero fail_from caps the thread indices in place of threads; zero means no such cap.
      for (unsigned t : threads)
        EXPECT_LT(t, s.fail_from ? s.fail_from : s.threads);
    }
  }
}

// Blocks are taken in order, each after it is made, with no more made
// ahead than asked; a take that gives false stops the run.
TEST(parallel, ordered_blocks_are_taken_in_order)
{
  for (const thread_setting &s : thread_settings()) {
    SCOPED_TRACE(s.name());
    const use_threads with(s);
    const size_t count = 500, ahead = 3;
    std::vector<std::atomic<int>> made(count);
    std::atomic<size_t> taken(0), most_ahead(0);
    std::vector<size_t> order;
    const bool done = ordered_blocks(
        count,
        [&](size_t b, unsigned) {
          made[b]++;
          // Counts the blocks from the first untaken one up to b: with 4 taken, block 6 gives a
          // lead of 3, the limit, and block 7 would give 4.
          const size_t lead = b + 1 - taken.load();
          if (lead > most_ahead)
            most_ahead = lead;
        },
        [&](size_t b) {
          EXPECT_EQ(made[b], 1);
          // No lock here, unlike the set of threads above: the takes must run one at a time.
          order.push_back(b);
          taken = b + 1;
          return true;
        },
        ahead);
    EXPECT_TRUE(done);
    ASSERT_EQ(order.size(), count);
    for (size_t b = 0; b < count; b++)
      EXPECT_EQ(order[b], b);
    EXPECT_LE(most_ahead.load(), ahead);

    std::atomic<size_t> made_after(0);
    std::atomic<bool> stopped(false);
    EXPECT_FALSE(ordered_blocks(
        count,
        [&](size_t, unsigned) {
          if (stopped)
            made_after++;
        },
        [&](size_t b) {
          // Raised before the false return, so a block whose making starts later is counted in
          // made_after.
          if (b == 10)
            stopped = true;
          return b < 10;
        },
        ahead));
    // at most the blocks already under way when the take said stop
    EXPECT_LE(made_after.load(), ahead);
  }
}

// An exception on any thread reaches the caller once every thread has
// stopped; the process goes on.
TEST(parallel, exceptions_reach_the_caller)
{
  for (const thread_setting &s : thread_settings()) {
    SCOPED_TRACE(s.name());
    const use_threads with(s);
    EXPECT_THROW(parallel_blocks(100,
                                 [](size_t b, unsigned) {
                                   if (b == 42)
                                     throw std::runtime_error("block 42");
                                 }),
                 std::runtime_error);
    EXPECT_THROW(ordered_blocks(
                     100,
                     [](size_t b, unsigned) {
                       if (b == 42)
                         throw std::bad_alloc();
                     },
                     [](size_t) { return true; }),
                 std::bad_alloc);
    // Here the take throws, not the making of a block.
    EXPECT_THROW(ordered_blocks(
                     100, [](size_t, unsigned) {},
                     [](size_t b) -> bool {
                       if (b == 7)
                         throw std::runtime_error("take 7");
                       return true;
                     }),
                 std::runtime_error);
  }
}
