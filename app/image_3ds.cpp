#include "app/build_3ds.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "app/lib3ds_adapter.h"
#include "app/mesh_chunk.h"
#include "app/mesh_split.h"
#include "base/msg_buf.h"
#include "geometry/geom_if.h"
#include "geometry/triangulate.h"

namespace {

unsigned get_u16(const std::vector<unsigned char> &b, size_t at)
{
  return chunk_u16(&b[at]);
}

size_t get_u32(const std::vector<unsigned char> &b, size_t at)
{
  return chunk_u32(&b[at]);
}

void put_u32(std::vector<unsigned char> &b, size_t at, size_t v)
{
  put_chunk_u32(&b[at], v);
}

// The chunk of the given id among the children of [from, to), or npos.
size_t find_child(const std::vector<unsigned char> &b, size_t from, size_t to,
                  unsigned id)
{
  for (size_t p = from; p + 6 <= to;) {
    const size_t len = get_u32(b, p + 2);
    if (len < 6 || p + len > to)
      return std::string::npos;
    if (get_u16(b, p) == id)
      return p;
    p += len;
  }
  return std::string::npos;
}

// The file image: the skeleton (every mesh without vertices or faces, and
// the nodes) as the file writer gives it, with each mesh's own chunk, made
// and written one mesh at a time, in place of its empty one. The lengths of
// skel are set for the whole, and spans lists the parts in file order.
bool lay_out_meshes(std::vector<unsigned char> &skel,
                    const std::vector<mesh_chunk> &meshes,
                    std::vector<byte_span> &spans, char *errmsg)
{
  const auto bad = [&]() {
    return fail_msg(errmsg, "could not save 3ds file: unexpected layout");
  };
  if (skel.size() < 6 || get_u16(skel, 0) != chunk_main)
    return bad();
  const size_t ed = find_child(skel, 6, skel.size(), chunk_editor);
  if (ed == std::string::npos)
    return bad();
  const size_t ed_end = ed + get_u32(skel, ed + 2);

  struct place {
    size_t object, trimesh, trimesh_end;
  };
  std::vector<place> places;
  for (size_t p = ed + 6; p + 6 <= ed_end;) {
    const size_t len = get_u32(skel, p + 2);
    if (len < 6 || p + len > ed_end)
      return bad();
    if (get_u16(skel, p) == chunk_object) {
      const void *nul = std::memchr(&skel[p + 6], 0, len - 6);
      if (!nul)
        return bad();
      const size_t kids = static_cast<const unsigned char *>(nul) - &skel[0] + 1;
      const size_t tri = find_child(skel, kids, p + len, chunk_trimesh);
      if (tri == std::string::npos)
        return bad();
      places.push_back({p, tri, tri + get_u32(skel, tri + 2)});
    }
    p += len;
  }
  if (places.size() != meshes.size())
    return bad();

  size_t total = skel.size();
  for (size_t k = 0; k < places.size(); k++)
    total += meshes[k].size - (places[k].trimesh_end - places[k].trimesh);
  if (total > UINT32_MAX)
    return fail_msg(errmsg,
                    "could not save 3ds file: 3ds data larger than 4 GiB");
  spans.clear();
  size_t from = 0;
  for (size_t k = 0; k < places.size(); k++) {
    const place &pl = places[k];
    const size_t grow = meshes[k].size - (pl.trimesh_end - pl.trimesh);
    put_u32(skel, pl.object + 2, get_u32(skel, pl.object + 2) + grow);
    spans.push_back({skel.data() + from, pl.trimesh - from});
    spans.insert(spans.end(), meshes[k].spans.begin(), meshes[k].spans.end());
    from = pl.trimesh_end;
  }
  spans.push_back({skel.data() + from, skel.size() - from});
  put_u32(skel, ed + 2, get_u32(skel, ed + 2) + (total - skel.size()));
  put_u32(skel, 2, total);
  return true;
}

// False, with a message, when face i holds an index that is not below
// nverts.
bool check_indices(const std::vector<int> &face, size_t i, int nverts,
                   char *errmsg)
{
  for (int v : face)
    if (v < 0 || v >= nverts)
      return fail_msg(errmsg,
                      "face %d: vertex index %d is not in range 0 to %d",
                      static_cast<int>(i), v, nverts - 1);
  return true;
}

// Triangles of the faces of geom in face order, split on threads, each
// face released once used.
class face_stream {
  geom_if &geom;
  face_tessellator ftess;
  std::vector<GLdouble> coords;
  int err_faces = 0, first_err_face = -1, first_err = 0;

public:
  explicit face_stream(geom_if &geom) : geom(geom) {}

  // Calls tri(a, b, c) for every triangle in face order; false, with a
  // message, at a face with an index that names no vertex or when tri
  // fails.
  template <typename Tri> bool run(Tri tri, char *errmsg)
  {
    std::vector<std::vector<int>> &faces = geom.face_store();
    const auto join = [&](size_t i, const face_split &split) {
      std::vector<int> face;
      face.swap(faces[i]);
      if (face.size() < 3)
        return true;
      const int nverts = static_cast<int>(geom.view_vertices().size());
      if (!check_indices(face, i, nverts, errmsg))
        return false;
      if (face.size() == 3)
        return tri(face[0], face[1], face[2]);
      tess_polygon_data data;
      data.geometry = &geom;
      if (split.done)
        take_face_split(split, data);
      else // an index of a point that an earlier face made
        tessellate_face(ftess.get_tess(), face, coords, data);
      if (data.error && !err_faces++) {
        first_err_face = static_cast<int>(i);
        first_err = data.error;
      }
      const std::vector<int> &t = data.triangle_indices;
      for (size_t j = 0; j + 2 < t.size(); j += 3)
        if (!tri(t[j], t[j + 1], t[j + 2]))
          return false;
      return true;
    };
    if (!tessellate_faces(geom.view_vertices(), faces,
                          GLU_TESS_WINDING_NONZERO, 0, join))
      return false;
    geom.clear_face_list();
    std::vector<std::vector<int>>().swap(faces);
    return true;
  }

  // The number of faces of three entries, or -1 when a face has more:
  // without those there is nothing for the tessellator.
  static long count_triangles(const std::vector<std::vector<int>> &faces)
  {
    long count = 0;
    for (const std::vector<int> &f : faces) {
      if (f.size() > 3)
        return -1;
      count += f.size() == 3;
    }
    return count;
  }

  // run() for a geometry of triangles only (see count_triangles), without
  // the tessellator's per-face hand-over. The faces are left for the caller
  // to free.
  template <typename Tri> bool run_triangles(Tri tri, char *errmsg)
  {
    std::vector<std::vector<int>> &faces = geom.face_store();
    const int nverts = static_cast<int>(geom.view_vertices().size());
    for (size_t i = 0; i < faces.size(); i++) {
      const std::vector<int> &face = faces[i];
      if (face.size() < 3)
        continue;
      if (!check_indices(face, i, nverts, errmsg))
        return false;
      if (!tri(face[0], face[1], face[2]))
        return false;
    }
    return true;
  }

  void warning(char *warnmsg) const
  {
    clear_msg(warnmsg);
    triangulation_warning(warnmsg, err_faces, first_err_face, first_err);
  }
};

// Writes each mesh to its chunk on a thread of its own, so that meshes are
// written while the next are made; at most max_waiting wait (one unless
// more are asked for), and each is freed as soon as it is written. A mesh
// given by its recipe is made on its thread as well, in slices of at least
// min_slice triangles or vertices on threads of their own.
class mesh_writer {
  struct job {
    l3ds_mesh_ptr mesh;
    mesh_recipe recipe;
    const std::vector<coord3> *verts = nullptr; // set: make from recipe
    int slices = 1;
    mesh_chunk chunk;
    char msg[MSG_SZ] = {};
    bool ok = false;
    std::thread worker;

    void write()
    {
      if (verts) {
        ok = write_mesh_chunk(recipe, *verts, slices, chunk, msg);
        mesh_recipe().tris.swap(recipe.tris);
        std::vector<int>().swap(recipe.used);
        return;
      }
      ok = write_mesh_chunk(mesh.get(), chunk, msg);
      mesh.reset();
    }
  };
  static constexpr size_t min_slice = 8192;
  std::deque<job> jobs; // a deque: a job stays in place while others come
  size_t joined = 0;
  size_t max_waiting = 1;
  size_t max_slices = 1;

  void join_next()
  {
    job &j = jobs[joined++];
    if (j.worker.joinable())
      j.worker.join();
  }

  job &new_job()
  {
    while (jobs.size() - joined >= max_waiting)
      join_next();
    jobs.emplace_back();
    return jobs.back();
  }

  void start(job &j)
  {
    try {
      j.worker = std::thread([&j] { j.write(); });
    }
    catch (const std::system_error &) {
      j.write(); // no thread to be had: here, then
    }
  }

public:
  mesh_writer() = default;
  mesh_writer(const mesh_writer &) = delete;
  mesh_writer &operator=(const mesh_writer &) = delete;
  ~mesh_writer()
  {
    while (joined < jobs.size())
      join_next();
  }

  void set_max_waiting(size_t n) { max_waiting = std::max<size_t>(1, n); }
  void set_max_slices(size_t n) { max_slices = std::max<size_t>(1, n); }

  void add(l3ds_mesh_ptr mesh)
  {
    job &j = new_job();
    j.mesh = std::move(mesh);
    start(j);
  }

  // verts must stay unchanged until finish().
  void add(mesh_recipe &&recipe, const std::vector<coord3> &verts)
  {
    job &j = new_job();
    j.recipe = std::move(recipe);
    j.verts = &verts;
    const size_t elems =
        std::max(j.recipe.used.size(), j.recipe.tris.size() / 3);
    j.slices = static_cast<int>(
        std::min(max_slices, std::max<size_t>(1, elems / min_slice)));
    start(j);
  }

  // The chunks in order, once all are written; false with the first
  // failure's message.
  bool finish(std::vector<mesh_chunk> &chunks, char *errmsg)
  {
    while (joined < jobs.size())
      join_next();
    for (job &j : jobs) {
      if (!j.ok)
        return fail_msg(errmsg, "%s", j.msg);
      chunks.push_back(std::move(j.chunk));
    }
    jobs.clear();
    joined = 0;
    return true;
  }
};

} // namespace

bool build_3ds_image(geom_if &geom, std::vector<unsigned char> &bytes,
                     char *warnmsg, char *errmsg)
{
  bytes.clear();
  image_3ds_parts parts;
  if (!build_3ds_parts(geom, parts, warnmsg, errmsg))
    return false;
  size_t total = 0;
  for (const byte_span &span : parts.spans)
    total += span.size;
  bytes.reserve(total);
  for (const byte_span &span : parts.spans)
    bytes.insert(bytes.end(), span.data, span.data + span.size);
  return true;
}

bool build_3ds_parts(geom_if &geom, image_3ds_parts &parts, char *warnmsg,
                     char *errmsg)
{
  clear_msg(warnmsg);
  clear_msg(errmsg);
  parts = image_3ds_parts();
  // Each mesh is written to its own chunk as soon as it is complete.
  mesh_writer writer;
  const auto write_mesh = [&](l3ds_mesh_ptr mesh) {
    if (!mesh)
      return false;
    writer.add(std::move(mesh));
    return true;
  };
  // The first triangles wait: a geometry that fits one mesh keeps its
  // vertices in order, unsplit.
  std::vector<int> first;
  bool splitting = false;
  // Triangles only: the vertex and triangle counts are known now, and a
  // geometry too large for one mesh goes to the splitter from the start.
  // No vertex is added, so the meshes can be made on the writing threads,
  // several at once.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::vector<std::vector<int>> &faces = geom.face_store();
  const long ntris = face_stream::count_triangles(faces);
  const bool tris_only = ntris >= 0;
  if (tris_only) {
    splitting = geom.view_vertices().size() > size_t(max_3ds_mesh_elems) ||
                ntris > long(max_3ds_mesh_elems);
    if (!splitting)
      first.reserve(3 * ntris);
    writer.set_max_waiting(std::min(4u, cores));
  }
  writer.set_max_slices(std::min(4u, std::max(1u, cores / 2)));
  const std::vector<coord3> &verts = geom.view_vertices();
  const auto write_recipe = [&](mesh_recipe &&recipe) {
    writer.add(std::move(recipe), verts);
    return true;
  };
  mesh_splitter split =
      tris_only ? mesh_splitter(verts, write_recipe, errmsg)
                : mesh_splitter(verts, write_mesh, errmsg);
  if (splitting)
    split.expect_vertices(static_cast<int>(verts.size()));
  const auto to_splitter = [&]() {
    splitting = true;
    for (size_t j = 0; j < first.size(); j += 3)
      if (!split.add(first[j], first[j + 1], first[j + 2]))
        return false;
    std::vector<int>().swap(first);
    return true;
  };
  face_stream stream(geom);
  const auto tri = [&](int a, int b, int c) {
    parts.triangles++;
    if (splitting)
      return split.add(a, b, c);
    first.insert(first.end(), {a, b, c});
    return first.size() <= 3 * size_t(max_3ds_mesh_elems) || to_splitter();
  };
  const bool streamed = tris_only ? stream.run_triangles(tri, errmsg)
                                  : stream.run(tri, errmsg);
  stream.warning(warnmsg);
  if (!streamed)
    return false;

  const int nverts = static_cast<int>(geom.view_vertices().size());
  bool ok;
  if (!splitting && nverts <= max_3ds_mesh_elems) {
    // No vertex comes any more: the one mesh is made by the writer.
    mesh_recipe recipe;
    recipe.used.resize(nverts);
    for (int i = 0; i < nverts; i++)
      recipe.used[i] = i;
    recipe.tris.assign(first.begin(), first.end());
    std::vector<int>().swap(first);
    ok = write_recipe(std::move(recipe));
  }
  else
    ok = (splitting || to_splitter()) && split.finish(nverts);
  // Faces still held (of triangles only) are freed on a thread of their
  // own while the last meshes are being made and written.
  std::vector<std::vector<int>> old_faces;
  old_faces.swap(geom.face_store());
  geom.clear_face_list();
  struct joined_thread : std::thread {
    ~joined_thread()
    {
      if (joinable())
        join();
    }
  } freer;
  if (!old_faces.empty()) {
    try {
      static_cast<std::thread &>(freer) = std::thread(
          [](std::vector<std::vector<int>> f) {
            std::vector<std::vector<int>>().swap(f);
          },
          std::move(old_faces));
    }
    catch (const std::system_error &) {
      std::vector<std::vector<int>>().swap(old_faces); // here, then
    }
  }
  std::vector<mesh_chunk> &chunks = parts.chunks;
  const bool written = ok && writer.finish(chunks, errmsg);
  if (freer.joinable())
    freer.join();
  if (!written)
    return false;

  // The skeleton: every mesh by name only, and the nodes.
  l3ds_file_ptr file(lib3ds_file_new());
  if (!file)
    return fail_msg(errmsg, "out of memory");
  file->frames = 360;
  for (size_t k = 0; k < chunks.size(); k++) {
    l3ds_mesh_ptr mesh = new_mesh(static_cast<int>(k), 0, 0, errmsg);
    if (!mesh || !attach_mesh(file.get(), std::move(mesh), errmsg))
      return false;
  }
  std::string why;
  if (!l3ds_file_write_memory(file.get(), parts.skel, why))
    return fail_msg(errmsg, "could not save 3ds file: %s", why.c_str());
  return lay_out_meshes(parts.skel, chunks, parts.spans, errmsg);
}
