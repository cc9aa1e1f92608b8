#ifndef QUORLEN_BASE_PARALLEL_H
#define QUORLEN_BASE_PARALLEL_H

// The one place where threads start: once, when a loop first wants them,
// and then they serve every loop. Work is cut into blocks; threads take the
// next block in turn, the calling thread among them, so a thread that
// cannot start only leaves its blocks to the others. Callers keep each
// block's result apart and use them in block order, so results never depend
// on how many threads ran. A loop inside a loop, or one run while another
// thread runs one, runs on its calling thread alone.

#include <cstddef>
#include <functional>

// The threads the loops below may use: the CPUs this process may run on
// (its affinity mask, and the cgroup CPU quota where one is set), at most
// 16; at least 1. set_work_threads(n) makes it n, 0 gives the CPUs back.
unsigned work_threads();
void set_work_threads(unsigned n);

// For tests: the k-th thread of a loop (the caller being the 0th) and every
// later one fail to start, as when the process may start no more; 0 lets
// all start.
void fail_thread_starts_from(unsigned k);

// Grows the calling thread's heap by some bytes in a few large steps, for a
// thread about to make many small blocks: the allocator would grow it a page
// at a time, each step a call that holds up the page faults of every other
// thread. Reading the faces of a 600,000-triangle torus on 15 threads, the
// whole conversion took 71 ms without this and 56 ms with it.
void grow_thread_heap(size_t bytes);

// A block's work: the block, and which of the loop's threads runs it (0 to
// the thread count less one), for state a thread keeps between blocks.
using block_fn = std::function<void(size_t block, unsigned thread)>;

// Runs work(b, t) once for each block b in [0, count), on at most
// max_threads threads (0: work_threads()). The first exception thrown is
// thrown here once every thread has stopped; no block starts after it.
void parallel_blocks(size_t count, const block_fn &work,
                     unsigned max_threads = 0);

// Blocks made on threads and taken in order: make(b, t) for each block b
// as in parallel_blocks, and take(b) on the calling thread for b = 0, 1,
// ... as soon as block b is made; while it waits, the caller makes blocks
// itself. At most ahead blocks (0: two per thread) are made and not yet
// taken, which bounds the memory they hold. take returning false stops
// the run (no block starts after it) and gives false; true otherwise.
// Exceptions as in parallel_blocks, from make and take alike.
bool ordered_blocks(size_t count, const block_fn &make,
                    const std::function<bool(size_t block)> &take,
                    size_t ahead = 0, unsigned max_threads = 0);

#endif
