#include "app/build_3ds.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/lib3ds_adapter.h"
#include "app/mesh_split.h"
#include "base/msg_buf.h"
#include "base/parallel.h"
#include "geometry/geom_if.h"
#include "geometry/triangulate.h"

bool build_3ds_image(geom_if &geom, std::vector<unsigned char> &bytes,
                     char *warnmsg, char *errmsg)
{
  bytes.clear();
  image_3ds_parts parts;
  if (!build_3ds_parts(geom, parts, warnmsg, errmsg))
    return false;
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

  // The triangles, then the meshes they are spread over.
  mesh_splitter split(errmsg);
  std::vector<std::vector<int>> faces;
  faces.swap(geom.face_store());
  geom.clear_face_list();
  // A geometry of triangles gives its triangle count now.
  long ntris = 0;
  for (size_t i = 0; i < faces.size() && ntris >= 0; i++)
    ntris = faces[i].size() > 3 ? -1 : ntris + (faces[i].size() == 3);
  split.expect(static_cast<int>(geom.view_vertices().size()), ntris);
  tess_errors errs;
  const bool streamed = split_faces(
      geom, faces, GLU_TESS_WINDING_NONZERO, colour_value(), errs,
      [&](size_t i, size_t size, const std::vector<int> &tris,
          const int *bad) {
        if (size < 3)
          return true;
        if (bad)
          return bad_face_index(i, *bad, geom, errmsg);
        parts.triangles += tris.size() / 3;
        for (size_t j = 0; j + 2 < tris.size(); j += 3)
          if (!split.add(tris[j], tris[j + 1], tris[j + 2]))
            return false;
        return true;
      });
  errs.warning(warnmsg);
  const std::vector<coord3> &verts = geom.view_vertices();
  std::vector<mesh_recipe> meshes;
  if (!streamed || !split.finish(static_cast<int>(verts.size()), meshes))
    return false;

  // Each mesh made and written by lib3ds on a thread, its recipe and the
  // mesh itself freed as soon as it is written, while a thread frees the
  // faces the split left (triangles) and then joins in. A mesh in the
  // making holds some 100 bytes a triangle: three threads at the most keep
  // the memory low, and more gain little.
  std::vector<std::vector<unsigned char>> &objects = parts.objects;
  objects.resize(meshes.size());
  std::vector<std::string> msgs(meshes.size()); // of failures
  // On one thread, one mesh's lists serve the next; on several, each
  // mesh's go once it is written, so that no thread holds one it does not
  // need.
  const unsigned mesh_threads = std::min(2u, work_threads());
  const bool reuse = mesh_threads == 1 && meshes.size() > 1;
  l3ds_mesh_ptr held;
  parallel_blocks(1 + meshes.size(), [&](size_t b, unsigned) {
    if (b == 0) {
      std::vector<std::vector<int>>().swap(faces);
      return;
    }
    const size_t k = b - 1;
    l3ds_mesh_ptr fresh;
    l3ds_mesh_ptr &mesh = reuse ? held : fresh;
    std::string why;
    if (reuse ? !remake_mesh(mesh, meshes[k], verts, nullptr)
              : !(fresh = make_mesh(meshes[k], verts, nullptr)))
      msgs[k] = "out of memory";
    else if (!l3ds_object_write_memory(mesh.get(), objects[k], why))
      msgs[k] = "could not save 3ds file: " + why;
    meshes[k] = mesh_recipe();
  }, mesh_threads + 1);
  held.reset();
  for (const std::string &m : msgs)
    if (!m.empty())
      return fail_msg(errmsg, "%s", m.c_str());

  // The file around them: the frame count and a node for each mesh.
  l3ds_file_ptr file(lib3ds_file_new());
  if (!file)
    return fail_msg(errmsg, "out of memory");
  file->frames = 360;
  for (size_t k = 0; k < objects.size(); k++) {
    l3ds_mesh_ptr named = new_mesh(static_cast<int>(k), 0, 0, errmsg);
    Lib3dsNode *node =
        named ? l3ds_node_new_mesh_instance(named.get(), "01", nullptr,
                                            nullptr, nullptr)
              : nullptr;
    if (!node)
      return fail_msg(errmsg, "out of memory");
    l3ds_file_append_node(file.get(), node, nullptr);
  }
  std::string w;
  if (!l3ds_file_write_objects(file.get(), objects, parts.frame, parts.spans,
                               w))
    return fail_msg(errmsg, "could not save 3ds file: %s", w.c_str());
  return true;
}
