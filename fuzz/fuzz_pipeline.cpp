// The converter's whole pipeline on arbitrary bytes: up to two inputs (the
// bytes before and after the first zero byte) are read as OFF streams,
// merged, split into triangles and built into a 3DS file image in memory;
// the image is decoded again and held to the triangulated geometry: every
// chunk inside its parent, one node per mesh, every face index naming a
// vertex of its mesh, every triangle present.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/build_3ds.h"
#include "base/msg_buf.h"
#include "geometry/col_geom.h"
#include "geometry/off_file.h"
#include "geometry/triangulate.h"
#include "tests/threeds_reader.h"

namespace {

bool read_part(const uint8_t *data, size_t size, col_geom_v &geom)
{
  FILE *f = size ? fmemopen(const_cast<uint8_t *>(data), size, "r")
                 : fopen("/dev/null", "r");
  if (!f)
    return false;
  char msg[MSG_SZ];
  const bool ok = read_off(f, geom, msg);
  fclose(f);
  return ok;
}

void check(bool cond)
{
  if (!cond)
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  const uint8_t *nul =
      static_cast<const uint8_t *>(std::memchr(data, 0, size));
  const size_t first = nul ? size_t(nul - data) : size;

  col_geom_v merged;
  col_geom_v geom;
  if (read_part(data, first, geom))
    merged = std::move(geom);
  if (nul) {
    col_geom_v second;
    if (read_part(nul + 1, size - first - 1, second))
      merged.append_geom(second);
  }
  if (merged.view_vertices().empty())
    return 0;

  char msg[MSG_SZ], warn[MSG_SZ], tri_warn[MSG_SZ];
  warn_single_precision(merged, msg);

  // What the image must hold: the triangles of the usual triangulation.
  col_geom_v tri = merged;
  triangulate_faces(tri, colour_value(), GLU_TESS_WINDING_NONZERO, nullptr,
                    tri_warn);
  size_t want_faces = 0;
  for (const std::vector<int> &f : tri.view_faces())
    want_faces += f.size() >= 3;

  std::vector<unsigned char> bytes;
  if (!build_3ds_image(merged, bytes, warn, msg))
    return 0; // too many meshes, or out of memory
  check(std::strcmp(warn, tri_warn) == 0);

  const threeds::file f = threeds::read(bytes);
  check(f.ok);
  check(f.frames == 360);
  check(!f.meshes.empty() && f.nodes.size() == f.meshes.size());
  size_t faces = 0, verts = 0;
  for (const threeds::mesh &m : f.meshes) {
    check(m.verts.size() <= size_t(max_3ds_mesh_elems));
    check(m.faces.size() <= size_t(max_3ds_mesh_elems));
    for (const auto &t : m.faces)
      for (uint16_t v : t)
        check(v < m.verts.size());
    faces += m.faces.size();
    verts += m.verts.size();
  }
  check(faces == want_faces);
  check(verts >= tri.view_vertices().size());
  if (f.meshes.size() == 1)
    check(verts == tri.view_vertices().size());
  return 0;
}
