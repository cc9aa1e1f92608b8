/*
 * Turns one mesh into the bytes of its 3DS chunk, held as a list of spans over owned buffers. For
 * a recipe, the vertex and triangle ranges are cut up, each slice_job makes and writes a small
 * mesh, and join_slices() reads the results back through slice_layout. It adds new headers with
 * summed counts and lists the slices' arrays between them without copying the arrays. Started
 * threads are joined before the results are read. If the slices cannot be joined, the mesh is made
 * and written whole.
 */
#include "app/mesh_chunk.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>

#include "base/msg_buf.h"

namespace {

void put_header(std::vector<unsigned char> &b, unsigned id, size_t len)
{
  b.push_back(static_cast<unsigned char>(id));
  b.push_back(static_cast<unsigned char>(id >> 8));
  b.resize(b.size() + 4);
  put_chunk_u32(&b[b.size() - 4], len);
}

void put_count(std::vector<unsigned char> &b, size_t n)
{
  b.push_back(static_cast<unsigned char>(n));
  b.push_back(static_cast<unsigned char>(n >> 8));
}

// Where a slice's arrays lie in its chunk. The writer gives the lists in one
// order, each only when it has entries (the matrix always); anything else
// in a slice, or lengths that disagree, and the slices are not joined.
struct slice_layout {
  // Four of the spans hold bare entries, without header or count, so that they can be put end to
  // end; matrix keeps its header, as one copy goes out unchanged. They point into the vector given
  // to read() and last as long as its storage.
  byte_span points{nullptr, 0}, texels{nullptr, 0}, matrix{nullptr, 0},
      faces{nullptr, 0}, smooth{nullptr, 0};
  size_t n_points = 0, n_texels = 0, n_faces = 0;

  bool read(const std::vector<unsigned char> &b)
  {
    if (b.size() < 6 || chunk_u16(&b[0]) != chunk_trimesh ||
        chunk_u32(&b[2]) != b.size())
      return false;
    const unsigned order[] = {chunk_points, chunk_texels, chunk_matrix,
                              chunk_faces};
    size_t next = 0;
    for (size_t p = 6; p < b.size();) {
      if (b.size() - p < 6)
        return false;
      const unsigned id = chunk_u16(&b[p]);
      const size_t len = chunk_u32(&b[p + 2]);
      // A length under 6 could leave p standing still, and one past the end would read outside the
      // buffer.
      if (len < 6 || len > b.size() - p)
        return false;
      // Skips kinds the slice left out: with points but no texels, next goes from 1 past texels to
      // the matrix at 2. A repeated or misplaced list runs next up to 4.
      while (next < 4 && order[next] != id)
        next++;
      if (next == 4)
        return false;
      next++;
      const unsigned char *body = &b[p + 6];
      const size_t body_len = len - 6;
      if (id == chunk_matrix)
        matrix = {&b[p], len};
      else if (!read_list(id, body, body_len))
        return false;
      p += len;
    }
    return true;
  }

private:
  bool read_list(unsigned id, const unsigned char *body, size_t body_len)
  {
    if (body_len < 2)
      return false;
    const size_t n = chunk_u16(body);
    const size_t entry = id == chunk_points ? 12 : 8;
    if (id == chunk_points || id == chunk_texels) {
      if (body_len != 2 + entry * n)
        return false;
      (id == chunk_points ? points : texels) = {body + 2, entry * n};
      (id == chunk_points ? n_points : n_texels) = n;
      return true;
    }
    // The face list and, within it, the smoothing groups alone.
    const size_t list = 2 + 8 * n, smooth_len = 6 + 4 * n;
    // For two triangles the list takes 2 + 16 = 18 bytes and the smoothing chunk 6 + 8 = 14, so
    // the body must be exactly 32; further subchunks make it longer and are refused.
    if (body_len != list + smooth_len ||
        chunk_u16(body + list) != chunk_smooth ||
        chunk_u32(body + list + 2) != smooth_len)
      return false;
    faces = {body + 2, 8 * n};
    smooth = {body + list + 6, 4 * n};
    n_faces = n;
    return true;
  }
};

// One slice: vertices [v_from, v_to) and triangles [f_from, f_to) of the
// recipe, as a mesh of their own, written.
struct slice_job {
  int v_from = 0, v_to = 0, f_from = 0, f_to = 0;
  std::vector<unsigned char> bytes;
  std::string why;
  char msg[MSG_SZ] = {};
  bool ok = false;

  // Needs no locks on a thread, as it writes only to its own job and just reads recipe and verts.
  // A failure leaves ok false with the reason in msg.
  void run(const mesh_recipe &recipe, const std::vector<coord3> &verts)
  {
    l3ds_mesh_ptr mesh = make_mesh(
        recipe.mesh_no, v_to - v_from,
        [&](int i) -> const coord3 & { return verts[recipe.used[v_from + i]]; },
        f_to - f_from,
        [&](int i, Lib3dsWord *pts) {
          // These indices count from the start of the whole mesh, not of the slice, so the joined
          // lists need no renumbering.
          for (int j = 0; j < 3; j++)
            pts[j] = recipe.tris[3 * size_t(f_from + i) + j];
        },
        msg);
    if (!mesh)
      return;
    ok = l3ds_mesh_write_memory(mesh.get(), bytes, why);
    if (!ok)
      set_msg(msg, "could not save 3ds file: %s", why.c_str());
  }
};

// The slices' lists under one set of headers; false when a slice's layout is
// not the one expected.
bool join_slices(std::vector<slice_job> &jobs, mesh_chunk &chunk)
{
  std::vector<slice_layout> lay(jobs.size());
  size_t n_points = 0, n_texels = 0, n_faces = 0;
  byte_span matrix{nullptr, 0};
  for (size_t s = 0; s < jobs.size(); s++) {
    if (!lay[s].read(jobs[s].bytes))
      return false;
    n_points += lay[s].n_points;
    n_texels += lay[s].n_texels;
    n_faces += lay[s].n_faces;
    // Only one matrix goes into the result, so the slices must all carry the same bytes.
    const byte_span &m = lay[s].matrix;
    if (!m.data)
      return false;
    if (!matrix.data)
      matrix = m;
    else if (m.size != matrix.size ||
             std::memcmp(m.data, matrix.data, m.size) != 0)
      return false;
  }
  if (n_points > 0xFFFF || n_texels > 0xFFFF || n_faces > 0xFFFF)
    return false;

  // Each 8 is a header and its count. Three vertices with texels and one triangle give 44 + 32 +
  // 26 bytes, the 26 being 8 + 8 + 10 for smoothing; 6 and the matrix come on top.
  const size_t points_len = n_points ? 8 + 12 * n_points : 0;
  const size_t texels_len = n_texels ? 8 + 8 * n_texels : 0;
  const size_t smooth_len = 6 + 4 * n_faces;
  const size_t faces_len = n_faces ? 8 + 8 * n_faces + smooth_len : 0;
  chunk.size = 6 + points_len + texels_len + matrix.size + faces_len;

  std::vector<unsigned char> heads;
  put_header(heads, chunk_trimesh, chunk.size);
  const size_t at_points = heads.size();
  put_header(heads, chunk_points, points_len);
  put_count(heads, n_points);
  const size_t at_texels = heads.size();
  put_header(heads, chunk_texels, texels_len);
  put_count(heads, n_texels);
  const size_t at_faces = heads.size();
  put_header(heads, chunk_faces, faces_len);
  put_count(heads, n_faces);
  const size_t at_smooth = heads.size();
  put_header(heads, chunk_smooth, smooth_len);
  chunk.bufs.clear();
  chunk.bufs.push_back(std::move(heads));
  // Taken only now that heads is complete, since its growth could have moved the bytes. Later
  // additions to bufs may move the inner vectors but not their storage.
  const unsigned char *h = chunk.bufs[0].data();

  std::vector<byte_span> &spans = chunk.spans;
  spans.clear();
  const auto lists = [&](byte_span slice_layout::*list) {
    for (const slice_layout &l : lay)
      if ((l.*list).size)
        spans.push_back(l.*list);
  };
  spans.push_back({h, 6});
  if (n_points) {
    spans.push_back({h + at_points, 8});
    lists(&slice_layout::points);
  }
  if (n_texels) {
    spans.push_back({h + at_texels, 8});
    lists(&slice_layout::texels);
  }
  spans.push_back(matrix);
  if (n_faces) {
    spans.push_back({h + at_faces, 8});
    lists(&slice_layout::faces);
    spans.push_back({h + at_smooth, 6});
    lists(&slice_layout::smooth);
  }
  for (slice_job &j : jobs)
    chunk.bufs.push_back(std::move(j.bytes)); // spans stay valid: moved whole
  return true;
}

} // namespace

bool write_mesh_chunk(Lib3dsMesh *mesh, mesh_chunk &chunk, char *errmsg)
{
  chunk = mesh_chunk();
  chunk.bufs.emplace_back();
  std::string why;
  if (!l3ds_mesh_write_memory(mesh, chunk.bufs[0], why))
    return fail_msg(errmsg, "could not save 3ds file: %s", why.c_str());
  chunk.size = chunk.bufs[0].size();
  chunk.spans.push_back({chunk.bufs[0].data(), chunk.size});
  return true;
}

bool write_mesh_chunk(const mesh_recipe &recipe,
                      const std::vector<coord3> &verts, int slices,
                      mesh_chunk &chunk, char *errmsg)
{
  const int n_verts = static_cast<int>(recipe.used.size());
  const int n_faces = static_cast<int>(recipe.tris.size() / 3);
  if (slices > 1) {
    // Sized once and never grown, because the threads hold references to its elements.
    std::vector<slice_job> jobs(slices);
    for (int s = 0; s < slices; s++) {
      // Neighbours share a bound, so nothing is lost or doubled: 10 vertices in 3 slices give 0-3,
      // 3-6 and 6-10, ends excluded.
      jobs[s].v_from = int(long(n_verts) * s / slices);
      jobs[s].v_to = int(long(n_verts) * (s + 1) / slices);
      jobs[s].f_from = int(long(n_faces) * s / slices);
      jobs[s].f_to = int(long(n_faces) * (s + 1) / slices);
    }
    std::vector<std::thread> threads;
    for (int s = 1; s < slices; s++) {
      slice_job &j = jobs[s];
      try {
        threads.emplace_back([&j, &recipe, &verts] { j.run(recipe, verts); });
      }
      catch (const std::system_error &) {
        j.run(recipe, verts); // no thread to be had: here, then
      }
    }
    jobs[0].run(recipe, verts);
    for (std::thread &t : threads)
      t.join();
    for (const slice_job &j : jobs)
      if (!j.ok)
        return fail_msg(errmsg, "%s", j.msg);
    chunk = mesh_chunk();
    if (join_slices(jobs, chunk))
      return true;
    // A layout this joining does not know: the whole mesh, then.
  }
  l3ds_mesh_ptr mesh = make_mesh(recipe, verts, errmsg);
  return mesh && write_mesh_chunk(mesh.get(), chunk, errmsg);
}
