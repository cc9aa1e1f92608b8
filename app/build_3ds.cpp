/*
 * Turns a geometry into an in-memory lib3ds file object, finds coordinates that single precision
 * cannot hold, and writes a finished image to a file or standard output. Building takes two
 * passes: the splitter first receives the triangles and yields mesh recipes, then each recipe
 * becomes a mesh attached to the file. The functions share no state, and each clears errmsg before
 * it can report.
 */
#include "app/build_3ds.h"

#include <algorithm>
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
  // A 3DS face is a triangle: faces of fewer than three entries have none
  // to give. Every index written must name a vertex.
  mesh_splitter split(errmsg);
  const std::vector<std::vector<int>> &faces = geom.view_faces();
  // The count uses the same size test as the loop below, so it matches the number of add calls.
  split.expect(static_cast<int>(geom.view_vertices().size()),
               std::count_if(faces.begin(), faces.end(),
                             [](const std::vector<int> &f) {
                               return f.size() >= 3;
                             }));
  for (size_t i = 0; i < faces.size(); i++) {
    const std::vector<int> &f = faces[i];
    if (f.size() < 3)
      continue;
    // Only the first three indices are checked, as only they are written.
    if (!check_face_indices(f.data(), f.data() + 3, i, geom, errmsg) ||
        !split.add(f[0], f[1], f[2]))
      return nullptr;
  }
  std::vector<mesh_recipe> meshes;
  if (!split.finish(static_cast<int>(geom.view_vertices().size()), meshes))
    return nullptr;

  l3ds_file_ptr file(lib3ds_file_new());
  if (!file) {
    fail_msg(errmsg, "out of memory");
    return nullptr;
  }
  file->frames = 360;
  for (mesh_recipe &recipe : meshes) {
    l3ds_mesh_ptr mesh = make_mesh(recipe, geom.view_vertices(), errmsg);
    // Drops the recipe's lists once its mesh exists, so they don't pile up beside the meshes.
    recipe = mesh_recipe();
    if (!mesh || !attach_mesh(file.get(), std::move(mesh), errmsg))
      return nullptr;
  }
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
    for (int k = 0; k < 3; k++) {
      // For example, 1e39 is finite as a double but infinite as a float, so it counts; a
      // coordinate already infinite or NaN does not.
      if (std::isfinite(verts[i][k]) &&
          std::isinf(static_cast<float>(verts[i][k]))) {
        if (!count++)
          first = static_cast<int>(i);
        // A vertex counts once, however many of its coordinates overflow.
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
    // After a short write, ok stays false and the remaining spans are skipped.
    for (const byte_span &span : parts.spans)
      ok = ok && fwrite(span.data, 1, span.size, stdout) == span.size;
    // Buffered bytes may fail only when flushed, so success needs the flush too.
    if (!ok || fflush(stdout) != 0)
      return fail_msg(errmsg,
                      "could not write 3ds data to standard output: %s",
                      strerror(errno));
    return true;
  }
  return save_spans_named(output_file, parts.spans, "3ds file", errmsg);
}
