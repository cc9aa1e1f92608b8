/*
 * Turns a geometry into a 3DS file object in memory, warns of coordinates that single precision
 * cannot hold, and writes a finished image out span by span. The builder checks the indices of all
 * usable faces before it allocates the file, so a bad index fails before any mesh exists. A
 * geometry within the limits becomes one mesh with its vertex numbering kept; a larger one goes
 * triangle by triangle through a splitter, whose meshes are attached to the same file. The
 * functions share no state and report through errmsg.
 */
#include "app/build_3ds.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <lib3ds/mesh.h>

#include "app/lib3ds_adapter.h"
#include "app/mesh_split.h"
#include "base/msg_buf.h"
#include "base/out_file.h"
#include "geometry/geom_if.h"

l3ds_file_ptr build_3ds_file(const geom_if &geom, char *errmsg)
{
  clear_msg(errmsg);
  const int nverts = static_cast<int>(geom.view_vertices().size());
  const int ngeom_faces = static_cast<int>(geom.view_faces().size());

  // A 3DS face is a triangle: faces of fewer than three entries have none
  // to give. Every index written must name a vertex.
  std::vector<int> face_ids;
  face_ids.reserve(ngeom_faces);
  for (int i = 0; i < ngeom_faces; i++) {
    const std::vector<int> &face = geom.face_at(i);
    if (face.size() < 3)
      continue;
    // Entries after the third are not checked, because they are never written.
    for (int j = 0; j < 3; j++)
      if (face[j] < 0 || face[j] >= nverts) {
        fail_msg(errmsg, "face %d: vertex index %d is not in range 0 to %d",
                 i, face[j], nverts - 1);
        return nullptr;
      }
    face_ids.push_back(i);
  }
  const int nfaces = static_cast<int>(face_ids.size());

  l3ds_file_ptr file(lib3ds_file_new());
  if (!file) {
    fail_msg(errmsg, "out of memory");
    return nullptr;
  }
  file->frames = 360;

  const auto vertex = [&](int i) -> const coord3 & {
    return geom.vertex_at(i);
  };
  bool ok;
  if (nverts <= max_3ds_mesh_elems && nfaces <= max_3ds_mesh_elems) {
    l3ds_mesh_ptr mesh = make_mesh(
        0, nverts, vertex, nfaces,
        [&](int i, Lib3dsWord *pts) {
          // The cast cannot cut an index: each was checked to be below nverts, so it is at most
          // 65534 here.
          for (int j = 0; j < 3; j++)
            pts[j] = static_cast<Lib3dsWord>(geom.face_vertex(face_ids[i], j));
        },
        errmsg);
    ok = mesh && attach_mesh(file.get(), std::move(mesh), errmsg);
  }
  else {
    mesh_splitter split(
        geom.view_vertices(),
        [&](l3ds_mesh_ptr mesh) {
          return attach_mesh(file.get(), std::move(mesh), errmsg);
        },
        errmsg);
    ok = true;
    for (int f : face_ids) {
      ok = split.add(geom.face_vertex(f, 0), geom.face_vertex(f, 1),
                     geom.face_vertex(f, 2));
      if (!ok)
        break;
    }
    // After a failed add, finish is skipped and the whole file is dropped below.
    ok = ok && split.finish(nverts);
  }
  if (!ok)
    file.reset();
  return file;
}

bool warn_single_precision(const geom_if &geom, char *errmsg)
{
  const std::vector<coord3> &verts = geom.view_vertices();
  std::vector<bool> in_polygon(verts.size(), false);
  for (const std::vector<int> &face : geom.view_faces())
    if (face.size() > 3)
      for (int v : face)
        if (v >= 0 && size_t(v) < verts.size())
          in_polygon[v] = true;

  int count = 0, first = -1;
  for (size_t i = 0; i < verts.size(); i++) {
    if (in_polygon[i])
      continue;
    // The break below counts a vertex once, even when several of its coordinates overflow.
    for (int k = 0; k < 3; k++) {
      // A double of 1e39 is finite but exceeds the float maximum of about 3.4e38, so it counts; a
      // coordinate already infinite or NaN does not.
      if (std::isfinite(verts[i][k]) &&
          std::isinf(static_cast<float>(verts[i][k]))) {
        if (!count++)
          first = static_cast<int>(i);
        break;
      }
    }
  }
  clear_msg(errmsg);
  if (count == 1)
    set_msg(errmsg, "vertex %d: a coordinate is too large for single "
                    "precision, written as infinite",
            first);
  else if (count)
    set_msg(errmsg, "%d vertices have a coordinate too large for single "
                    "precision, written as infinite, the first, vertex %d",
            count, first);
  return count > 0;
}

bool save_3ds_parts(const image_3ds_parts &parts,
                    const std::string &output_file, char *errmsg)
{
  clear_msg(errmsg);
  if (output_file.empty() || output_file == "-") {
    // POSIX streams make no text/binary distinction: the bytes pass as
    // they are.
    bool ok = true;
    for (const byte_span &span : parts.spans)
      ok = ok && fwrite(span.data, 1, span.size, stdout) == span.size;
    // Output may still sit in the stdio buffer, so a full disk can show up only at the flush.
    // After a short write the flush is skipped, which leaves errno as fwrite set it.
    if (!ok || fflush(stdout) != 0)
      return fail_msg(errmsg,
                      "could not write 3ds data to standard output: %s",
                      strerror(errno));
    return true;
  }
  return save_spans_named(output_file, parts.spans, "3ds file", errmsg);
}
