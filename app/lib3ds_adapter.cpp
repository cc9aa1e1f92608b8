#include "app/lib3ds_adapter.h"

#include <lib3ds/chunk.h>
#include <lib3ds/tracks.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

bool l3ds_mesh_resize_vertices(Lib3dsMesh *mesh, int nverts, bool use_texcos,
                               bool use_flags)
{
  lib3ds_mesh_free_point_list(mesh);
  lib3ds_mesh_free_texel_list(mesh);
  lib3ds_mesh_free_flag_list(mesh);
  if (nverts <= 0)
    return true;
  const Lib3dsDword n = static_cast<Lib3dsDword>(nverts);
  if (!lib3ds_mesh_new_point_list(mesh, n))
    return false;
  if (use_texcos && !lib3ds_mesh_new_texel_list(mesh, n))
    return false;
  if (use_flags && !lib3ds_mesh_new_flag_list(mesh, n))
    return false;
  return true;
}

bool l3ds_mesh_resize_faces(Lib3dsMesh *mesh, int nfaces)
{
  lib3ds_mesh_free_face_list(mesh);
  if (nfaces <= 0)
    return true;
  // The 1.3 list is zeroed, so every face starts with an empty material
  // name, which is that version's "no material".
  return lib3ds_mesh_new_face_list(mesh, static_cast<Lib3dsDword>(nfaces));
}

void l3ds_mesh_set_counts(Lib3dsMesh *mesh, int nverts, int nfaces)
{
  mesh->points = static_cast<Lib3dsDword>(nverts);
  mesh->texels = static_cast<Lib3dsDword>(nverts);
  mesh->faces = static_cast<Lib3dsDword>(nfaces);
}

void l3ds_file_insert_mesh(Lib3dsFile *file, Lib3dsMesh *mesh, int index)
{
  Lib3dsMesh **link = &file->meshes;
  for (int i = 0; *link && (index < 0 || i < index); i++)
    link = &(*link)->next;
  mesh->next = *link;
  *link = mesh;
}

Lib3dsNode *l3ds_node_new_mesh_instance(Lib3dsMesh *mesh,
                                        const char *instance_name,
                                        const float pos[3], const float scl[3],
                                        const float rot[4])
{
  Lib3dsNode *node = lib3ds_node_new_object();
  if (!node)
    return nullptr;
  Lib3dsObjectData &obj = node->data.object;
  // Both names are fixed-size arrays in 1.3; cut rather than overrun.
  snprintf(node->name, sizeof(node->name), "%s",
           mesh ? mesh->name : "$$$DUMMY");
  if (instance_name)
    snprintf(obj.instance, sizeof(obj.instance), "%s", instance_name);
  node->parent_id = LIB3DS_NO_PARENT;

  Lib3dsLin3Key *pk = lib3ds_lin3_key_new();
  Lib3dsLin3Key *sk = lib3ds_lin3_key_new();
  Lib3dsQuatKey *rk = lib3ds_quat_key_new();
  if (!pk || !sk || !rk) {
    if (pk)
      lib3ds_lin3_key_free(pk);
    if (sk)
      lib3ds_lin3_key_free(sk);
    if (rk)
      lib3ds_quat_key_free(rk);
    lib3ds_node_free(node);
    return nullptr;
  }
  for (int i = 0; i < 3; i++) {
    pk->value[i] = pos ? pos[i] : 0.0f;
    sk->value[i] = scl ? scl[i] : 1.0f;
    rk->axis[i] = rot ? rot[i] : 0.0f;
  }
  rk->angle = rot ? rot[3] : 0.0f;
  // Identity quaternion for the evaluated value; the file keeps angle-axis.
  rk->q[0] = rk->q[1] = rk->q[2] = 0.0f;
  rk->q[3] = 1.0f;
  lib3ds_lin3_track_insert(&obj.pos_track, pk);
  lib3ds_lin3_track_insert(&obj.scl_track, sk);
  lib3ds_quat_track_insert(&obj.rot_track, rk);
  for (int i = 0; i < 3; i++) {
    obj.pos[i] = pk->value[i];
    obj.scl[i] = sk->value[i];
  }
  return node;
}

static int count_nodes(const Lib3dsNode *n)
{
  int cnt = 0;
  for (; n; n = n->next)
    cnt += 1 + count_nodes(n->childs);
  return cnt;
}

void l3ds_file_append_node(Lib3dsFile *file, Lib3dsNode *node,
                           Lib3dsNode *parent)
{
  node->node_id = static_cast<Lib3dsWord>(count_nodes(file->nodes));
  node->next = nullptr;
  node->parent = parent;
  node->parent_id = parent ? parent->node_id : LIB3DS_NO_PARENT;
  Lib3dsNode **link = parent ? &parent->childs : &file->nodes;
  while (*link)
    link = &(*link)->next;
  *link = node;
}

namespace {

// A growable byte buffer with a write position, behind the io callbacks.
// The vector's size is the room allocated; len is the end of the data.
// Bytes that stand elsewhere may be passed over, as one gap at the end of
// the data: positions past it are those of the whole, gap included.
//
// While the position is at the end of the data, [tail, room_end) is the
// room left and tail stands for both: the many small appends then touch
// two fields only. sync() brings pos and len up to date first.
struct mem_sink {
  std::vector<unsigned char> *data;
  size_t len = 0;
  long pos = 0; // in data
  bool failed = false;
  size_t gap_at = SIZE_MAX, gap_len = 0;
  unsigned char *tail = nullptr, *room_end = nullptr;

  explicit mem_sink(std::vector<unsigned char> *data) : data(data)
  {
    open_tail();
  }
  void sync()
  {
    if (tail) {
      len = static_cast<size_t>(tail - data->data());
      pos = static_cast<long>(len);
      tail = room_end = nullptr;
    }
  }
  // At the end of the data: appends may take the short way.
  void open_tail()
  {
    if (!failed && static_cast<size_t>(pos) == len) {
      tail = data->data() + len;
      room_end = data->data() + data->size();
    }
  }
  long whole_pos(size_t at) const
  {
    return static_cast<long>(at >= gap_at ? at + gap_len : at);
  }
  // Passes n bytes over at the end of the data.
  bool skip(size_t n)
  {
    sync();
    const bool ok = static_cast<size_t>(pos) == len &&
                    (gap_at == SIZE_MAX || gap_at == len) &&
                    n <= static_cast<size_t>(LONG_MAX - whole_pos(len));
    if (ok) {
      gap_at = len;
      gap_len += n;
    }
    open_tail();
    return ok;
  }
};

Lib3dsBool sink_error(void *self)
{
  return static_cast<mem_sink *>(self)->failed ? LIB3DS_TRUE : LIB3DS_FALSE;
}

long sink_seek(void *self, long offset, Lib3dsIoSeek origin)
{
  mem_sink *s = static_cast<mem_sink *>(self);
  s->sync();
  long base = 0;
  if (origin == LIB3DS_SEEK_CUR)
    base = s->whole_pos(static_cast<size_t>(s->pos));
  else if (origin == LIB3DS_SEEK_END)
    base = s->whole_pos(s->len);
  if ((offset > 0 && base > LONG_MAX - offset) || base + offset < 0) {
    s->failed = true;
    return -1;
  }
  const size_t to = static_cast<size_t>(base + offset);
  if (to < s->gap_at)
    s->pos = static_cast<long>(to);
  else if (to >= s->gap_at + s->gap_len)
    s->pos = static_cast<long>(to - s->gap_len);
  else { // inside bytes that are not here
    s->failed = true;
    return -1;
  }
  s->open_tail();
  return 0;
}

long sink_tell(void *self)
{
  mem_sink *s = static_cast<mem_sink *>(self);
  s->sync();
  const long at = s->whole_pos(static_cast<size_t>(s->pos));
  s->open_tail();
  return at;
}

size_t sink_read(void *, void *, size_t) { return 0; }

// Any write: at any position, growing the data as needed.
__attribute__((noinline)) size_t sink_write_any(mem_sink *s,
                                                const void *buffer,
                                                size_t size)
{
  s->sync();
  if (s->failed || size == 0)
    return 0;
  const size_t pos = static_cast<size_t>(s->pos);
  if (size > static_cast<size_t>(LONG_MAX) - pos) {
    s->failed = true;
    return 0;
  }
  const size_t end = pos + size;
  if (end > s->data->size()) {
    // The library is C: no exception may cross it, so running out of
    // memory becomes a failed write. The room doubles, so the many small
    // writes cost amortised constant time.
    try {
      s->data->resize(std::max(end, 2 * s->data->size()));
    }
    catch (const std::bad_alloc &) {
      s->failed = true;
      return 0;
    }
  }
  if (pos > s->len) // a seek past the end leaves a zeroed gap
    std::memset(s->data->data() + s->len, 0, pos - s->len);
  std::memcpy(s->data->data() + pos, buffer, size);
  s->pos = static_cast<long>(end);
  s->len = std::max(s->len, end);
  s->open_tail();
  return size;
}

size_t sink_write(void *self, const void *buffer, size_t size)
{
  mem_sink *s = static_cast<mem_sink *>(self);
  // Nearly every write is one 2- or 4-byte value at the end of the data,
  // with room left: copy it without the general checks or a library call,
  // and without the register saves that the general path needs.
  if (s->room_end - s->tail >= 4) {
    if (size == 4) {
      std::memcpy(s->tail, buffer, 4);
      s->tail += 4;
      return 4;
    }
    if (size == 2) {
      std::memcpy(s->tail, buffer, 2);
      s->tail += 2;
      return 2;
    }
  }
  return sink_write_any(s, buffer, size);
}

// Room for the whole file at once: the mesh lists dominate its size.
size_t mesh_size_estimate(const Lib3dsMesh *m)
{
  return 256 + 12 * size_t(m->points) + 8 * size_t(m->texels) +
         2 * size_t(m->flags) + 12 * size_t(m->faces);
}

size_t size_estimate(const Lib3dsFile *file)
{
  size_t n = 4096;
  for (const Lib3dsMesh *m = file->meshes; m; m = m->next)
    n += mesh_size_estimate(m);
  for (const Lib3dsNode *nd = file->nodes; nd; nd = nd->next)
    n += 256;
  return n;
}

// Runs write on an io over out, which starts with room for estimate bytes.
template <typename Write>
bool write_memory(size_t estimate, std::vector<unsigned char> &out,
                  std::string &err, Write write)
{
  out.clear();
  try {
    out.resize(estimate);
  }
  catch (const std::bad_alloc &) {
    err = "out of memory";
    return false;
  }
  mem_sink sink(&out);
  Lib3dsIo *io = lib3ds_io_new(&sink, sink_error, sink_seek, sink_tell,
                               sink_read, sink_write);
  if (!io) {
    err = "out of memory";
    out.clear();
    return false;
  }
  const bool wrote = write(io, sink);
  sink.sync();
  const bool ok = wrote && !sink.failed;
  lib3ds_io_free(io);
  out.resize(sink.len);
  if (!ok) {
    err = sink.failed ? "out of memory" : "the 3ds writer failed";
    out.clear();
    return false;
  }
  // Chunk lengths are 32-bit: a larger file would hold cut lengths.
  if (out.size() + sink.gap_len > UINT32_MAX) {
    err = "3ds data larger than 4 GiB";
    out.clear();
    return false;
  }
  return true;
}

} // namespace

bool l3ds_file_write_memory(Lib3dsFile *file, std::vector<unsigned char> &out,
                            std::string &err)
{
  return write_memory(size_estimate(file), out, err,
                      [&](Lib3dsIo *io, mem_sink &) {
                        return lib3ds_file_write(file, io) != 0;
                      });
}

bool l3ds_object_write_memory(Lib3dsMesh *mesh,
                              std::vector<unsigned char> &out,
                              std::string &err)
{
  return write_memory(mesh_size_estimate(mesh), out, err,
                      [&](Lib3dsIo *io, mem_sink &) {
    Lib3dsChunk c;
    c.chunk = LIB3DS_NAMED_OBJECT;
    return lib3ds_chunk_write_start(&c, io) &&
           lib3ds_io_write_string(io, mesh->name) &&
           lib3ds_mesh_write(mesh, io) && lib3ds_chunk_write_end(&c, io);
  });
}

namespace {

// A chunk of fixed size and its values, as the file writer gives it.
template <typename Values>
bool write_fixed_chunk(Lib3dsIo *io, Lib3dsWord id, Lib3dsDword size,
                       Values values)
{
  Lib3dsChunk c;
  c.chunk = id;
  c.size = size;
  return lib3ds_chunk_write(&c, io) && values();
}

bool write_nodes(Lib3dsNode *node, Lib3dsFile *file, Lib3dsIo *io)
{
  for (; node; node = node->next)
    if (!lib3ds_node_write(node, file, io) ||
        !write_nodes(node->childs, file, io))
      return false;
  return true;
}

} // namespace

bool l3ds_file_write_objects(
    Lib3dsFile *file, const std::vector<std::vector<unsigned char>> &objects,
    std::vector<unsigned char> &frame, std::vector<byte_span> &spans,
    std::string &err)
{
  size_t gap_at = 0;
  const bool ok = write_memory(size_estimate(file), frame, err,
                               [&](Lib3dsIo *io, mem_sink &sink) {
    Lib3dsChunk main, mdata, kfdata;
    main.chunk = LIB3DS_M3DMAGIC;
    mdata.chunk = LIB3DS_MDATA;
    kfdata.chunk = LIB3DS_KFDATA;
    if (!lib3ds_chunk_write_start(&main, io) ||
        !write_fixed_chunk(io, LIB3DS_M3D_VERSION, 10, [&] {
          return lib3ds_io_write_dword(io, file->mesh_version);
        }) ||
        !lib3ds_chunk_write_start(&mdata, io) ||
        !write_fixed_chunk(io, LIB3DS_MESH_VERSION, 10, [&] {
          return lib3ds_io_write_dword(io, file->mesh_version);
        }) ||
        !write_fixed_chunk(io, LIB3DS_MASTER_SCALE, 10, [&] {
          return lib3ds_io_write_float(io, file->master_scale);
        }))
      return false;
    sink.sync();
    gap_at = sink.len;
    for (const std::vector<unsigned char> &o : objects)
      if (!sink.skip(o.size()))
        return false;
    const Lib3dsDword name_len = static_cast<Lib3dsDword>(strlen(file->name));
    return lib3ds_chunk_write_end(&mdata, io) &&
           lib3ds_chunk_write_start(&kfdata, io) &&
           write_fixed_chunk(io, LIB3DS_KFHDR, 6 + 2 + name_len + 1 + 4, [&] {
             return lib3ds_io_write_word(io, file->keyf_revision) &&
                    lib3ds_io_write_string(io, file->name) &&
                    lib3ds_io_write_intd(io, file->frames);
           }) &&
           write_fixed_chunk(io, LIB3DS_KFSEG, 14, [&] {
             return lib3ds_io_write_intd(io, file->segment_from) &&
                    lib3ds_io_write_intd(io, file->segment_to);
           }) &&
           write_fixed_chunk(io, LIB3DS_KFCURTIME, 10, [&] {
             return lib3ds_io_write_intd(io, file->current_frame);
           }) &&
           write_nodes(file->nodes, file, io) &&
           lib3ds_chunk_write_end(&kfdata, io) &&
           lib3ds_chunk_write_end(&main, io);
  });
  spans.clear();
  if (!ok)
    return false;
  spans.push_back({frame.data(), gap_at});
  for (const std::vector<unsigned char> &o : objects)
    spans.push_back({o.data(), o.size()});
  spans.push_back({frame.data() + gap_at, frame.size() - gap_at});
  return true;
}
