// The tessellator on several threads: each thread has its own tessellator
// and takes ranges of faces in turn; the calling thread hands the results
// on in face order, so they are those of one tessellator going through the
// faces in order.

#include "geometry/triangulate.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// The results for the faces begin to end.
struct face_block {
  size_t begin = 0, end = 0;
  std::vector<int> tris;
  std::vector<coord3> points;
  // for each face of the block: where its triangles and points end, its
  // error, and whether it was tried
  std::vector<size_t> tri_end, point_end;
  std::vector<int> error;
  std::vector<char> done;
  bool ready = false; // guarded by the scheduler's mutex

  void release()
  {
    std::vector<int>().swap(tris);
    std::vector<coord3>().swap(points);
    std::vector<size_t>().swap(tri_end);
    std::vector<size_t>().swap(point_end);
    std::vector<int>().swap(error);
    std::vector<char>().swap(done);
  }
};

class block_scheduler {
public:
  block_scheduler(std::vector<face_block> &blocks,
                  const std::vector<float> &fverts,
                  const std::vector<std::vector<int>> &faces, int winding)
      : blocks(blocks), fverts(fverts), faces(faces), winding(winding)
  {
  }

  // Tessellates blocks until none is left (a thread's whole work).
  void work()
  {
    face_tessellator ftess;
    ftess.set_winding_rule(static_cast<unsigned>(winding));
    std::vector<GLdouble> coords;
    while (run_next(ftess, coords)) {
    }
  }

  // Waits for block b, tessellating others meanwhile.
  void wait_for(size_t b, face_tessellator &ftess,
                std::vector<GLdouble> &coords)
  {
    while (true) {
      {
        std::unique_lock<std::mutex> lock(mutex);
        if (blocks[b].ready)
          return;
        if (next >= blocks.size()) {
          cond.wait(lock, [&] { return blocks[b].ready; });
          return;
        }
      }
      run_next(ftess, coords);
    }
  }

  // No block is handed out any more.
  void stop()
  {
    std::lock_guard<std::mutex> lock(mutex);
    next = blocks.size();
  }

private:
  bool run_next(face_tessellator &ftess, std::vector<GLdouble> &coords)
  {
    size_t b;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (next >= blocks.size())
        return false;
      b = next++;
    }
    face_block &blk = blocks[b];
    for (size_t i = blk.begin; i < blk.end; i++)
      tessellate(ftess, faces[i], blk, coords);
    {
      std::lock_guard<std::mutex> lock(mutex);
      blk.ready = true;
    }
    cond.notify_all();
    return true;
  }

  void tessellate(face_tessellator &ftess, const std::vector<int> &face,
                  face_block &blk, std::vector<GLdouble> &coords)
  {
    const long nverts = static_cast<long>(fverts.size() / 3);
    bool tried = face.size() > 3;
    for (size_t j = 0; tried && j < face.size(); j++)
      tried = face[j] >= 0 && face[j] < nverts;
    int error = 0;
    if (tried) {
      coords.resize(3 * face.size());
      for (size_t j = 0; j < face.size(); j++)
        for (int k = 0; k < 3; k++)
          coords[3 * j + k] = fverts[3 * size_t(face[j]) + k];
      tess_polygon_data data;
      data.pending_points = &blk.points;
      const int first_point = static_cast<int>(blk.points.size());
      run_tessellator(ftess.get_tess(), face, coords, data);
      // points counted from the face's first
      const std::vector<int> &t = data.triangle_indices;
      for (size_t j = 0; j < t.size() - t.size() % 3; j++)
        blk.tris.push_back(t[j] < 0 ? t[j] + first_point : t[j]);
      error = data.error;
    }
    blk.tri_end.push_back(blk.tris.size());
    blk.point_end.push_back(blk.points.size());
    blk.error.push_back(error);
    blk.done.push_back(tried);
  }

  std::vector<face_block> &blocks;
  const std::vector<float> &fverts;
  const std::vector<std::vector<int>> &faces;
  int winding;
  std::mutex mutex;
  std::condition_variable cond;
  size_t next = 0;
};

} // namespace

bool tessellate_faces(const std::vector<coord3> &verts,
                      std::vector<std::vector<int>> &faces, int winding,
                      int threads, const face_split_fn &join)
{
  const size_t n_faces = faces.size();
  const bool any = std::any_of(
      faces.begin(), faces.end(),
      [](const std::vector<int> &f) { return f.size() > 3; });
  if (!any) {
    for (size_t i = 0; i < n_faces; i++)
      if (!join(i, face_split()))
        return false;
    return true;
  }

  // The tessellator is given each coordinate rounded to single precision.
  std::vector<float> fverts(3 * verts.size());
  for (size_t v = 0; v < verts.size(); v++)
    for (int k = 0; k < 3; k++)
      fverts[3 * v + k] = static_cast<float>(verts[v][k]);

  if (threads <= 0)
    threads = std::max(1, int(std::thread::hardware_concurrency()));
  // Blocks small enough to share out and to keep little waiting to be
  // joined, large enough that handing them out costs nothing.
  const size_t max_block = 4096;
  const size_t per_block =
      threads == 1 ? max_block
                   : std::max<size_t>(
                         256, std::min(max_block,
                                       n_faces / (8 * size_t(threads))));
  std::vector<face_block> blocks((n_faces + per_block - 1) / per_block);
  for (size_t b = 0; b < blocks.size(); b++) {
    blocks[b].begin = b * per_block;
    blocks[b].end = std::min(n_faces, (b + 1) * per_block);
  }

  block_scheduler sched(blocks, fverts, faces, winding);
  std::vector<std::thread> pool;
  for (int t = 1; t < threads && size_t(t) < blocks.size(); t++)
    pool.emplace_back([&sched] { sched.work(); });

  face_tessellator ftess;
  ftess.set_winding_rule(static_cast<unsigned>(winding));
  std::vector<GLdouble> coords;
  bool ok = true;
  for (size_t b = 0; ok && b < blocks.size(); b++) {
    sched.wait_for(b, ftess, coords);
    face_block &blk = blocks[b];
    for (size_t i = blk.begin; ok && i < blk.end; i++) {
      const size_t k = i - blk.begin;
      face_split split;
      split.done = blk.done[k];
      const size_t t0 = k ? blk.tri_end[k - 1] : 0;
      const size_t p0 = k ? blk.point_end[k - 1] : 0;
      split.tris = blk.tris.data() + t0;
      split.tri_count = blk.tri_end[k] - t0;
      split.points = blk.points.data() + p0;
      split.point_count = blk.point_end[k] - p0;
      split.error = blk.error[k];
      ok = join(i, split);
    }
    blk.release();
  }
  if (!ok)
    sched.stop();
  for (std::thread &t : pool)
    t.join();
  return ok;
}
