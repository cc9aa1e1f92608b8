#include "app/build_3ds.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>


#include <lib3ds/mesh.h>
#include <lib3ds/node.h>
#include <lib3ds/vector.h>

#include "app/lib3ds_adapter.h"
#include "base/msg_buf.h"
#include "base/out_file.h"
#include "geometry/geom_if.h"

namespace {

const char *const mesh_base_name = "vornel";
// Meshes after the first are named mesh_base_name and a four-digit number,
// which keeps every name within the format's 10 characters.
constexpr int max_meshes = 9999;

// Adds one mesh of nverts vertices and nfaces triangles, and its instance
// node. vert(i) gives the coord3 of vertex i, face(i, out) fills the three
// 16-bit indices of face i.
template <typename VertFn, typename FaceFn>
bool add_mesh(Lib3dsFile *file, int mesh_no, int nverts, VertFn vert,
              int nfaces, FaceFn face, char *errmsg)
{
  char name[24];
  if (mesh_no == 0)
    snprintf(name, sizeof(name), "%s", mesh_base_name);
  else
    snprintf(name, sizeof(name), "%s%04d", mesh_base_name, mesh_no + 1);

  Lib3dsMesh *mesh = lib3ds_mesh_new(name);
  if (!mesh)
    return fail_msg(errmsg, "out of memory");
  l3ds_file_insert_mesh(file, mesh, -1); // the file owns it from here

  if (!l3ds_mesh_resize_vertices(mesh, nverts, true, false))
    return fail_msg(errmsg, "out of memory");
  for (int i = 0; i < nverts; i++) {
    const coord3 &p = vert(i);
    Lib3dsVector v = {static_cast<float>(p[0]), static_cast<float>(p[1]),
                      static_cast<float>(p[2])};
    lib3ds_vector_copy(mesh->pointL[i].pos, v);
  }

  if (!l3ds_mesh_resize_faces(mesh, nfaces))
    return fail_msg(errmsg, "out of memory");
  for (int i = 0; i < nfaces; i++)
    face(i, mesh->faceL[i].points);

  Lib3dsNode *node =
      l3ds_node_new_mesh_instance(mesh, "01", nullptr, nullptr, nullptr);
  if (!node)
    return fail_msg(errmsg, "out of memory");
  l3ds_file_append_node(file, node, nullptr);
  return true;
}

// Spreads the faces over meshes in face order, each mesh taking the
// vertices its faces use (a vertex shared across a mesh boundary is
// repeated); vertices that no face uses fill up the last mesh and, when
// needed, further ones.
bool add_split_meshes(Lib3dsFile *file, const geom_if &geom,
                      const std::vector<int> &face_ids, char *errmsg)
{
  const int nverts = static_cast<int>(geom.view_vertices().size());
  std::vector<int> local(nverts, -1); // index in the current mesh
  std::vector<bool> placed(nverts, false);
  std::vector<int> used;              // geometry index of each mesh vertex
  std::vector<Lib3dsWord> tris;       // three local indices per face
  int mesh_no = 0;

  auto flush = [&]() {
    if (mesh_no >= max_meshes)
      return fail_msg(errmsg, "geometry too large for a 3ds file: more than %d "
                          "meshes needed",
                  max_meshes);
    bool ok = add_mesh(
        file, mesh_no, static_cast<int>(used.size()),
        [&](int i) -> const coord3 & { return geom.vertex_at(used[i]); },
        static_cast<int>(tris.size() / 3),
        [&](int i, Lib3dsWord *pts) {
          for (int j = 0; j < 3; j++)
            pts[j] = tris[3 * i + j];
        },
        errmsg);
    for (int v : used)
      local[v] = -1;
    used.clear();
    tris.clear();
    mesh_no++;
    return ok;
  };
  auto take = [&](int v) {
    if (local[v] < 0) {
      local[v] = static_cast<int>(used.size());
      used.push_back(v);
      placed[v] = true;
    }
    return static_cast<Lib3dsWord>(local[v]);
  };

  for (int f : face_ids) {
    const int a = geom.face_vertex(f, 0);
    const int b = geom.face_vertex(f, 1);
    const int c = geom.face_vertex(f, 2);
    const size_t need = (local[a] < 0) + (b != a && local[b] < 0) +
                        (c != a && c != b && local[c] < 0);
    if (used.size() + need > size_t(max_3ds_mesh_elems) ||
        tris.size() / 3 >= size_t(max_3ds_mesh_elems)) {
      if (!flush())
        return false;
    }
    const Lib3dsWord la = take(a), lb = take(b), lc = take(c);
    tris.push_back(la);
    tris.push_back(lb);
    tris.push_back(lc);
  }
  for (int v = 0; v < nverts; v++) {
    if (placed[v])
      continue;
    if (used.size() >= size_t(max_3ds_mesh_elems) && !flush())
      return false;
    take(v);
  }
  if (!used.empty() || !tris.empty() || mesh_no == 0)
    return flush();
  return true;
}

} // namespace

l3ds_file_ptr build_3ds_file(const geom_if &geom, char *errmsg)
{
  if (errmsg)
    *errmsg = '\0';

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
    for (int j = 0; j < 3; j++)
      if (face[j] < 0 || face[j] >= nverts) {
        fail_msg(errmsg, "face %d: vertex index %d is not in range 0 to %d", i,
             face[j], nverts - 1);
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

  bool ok;
  if (nverts <= max_3ds_mesh_elems && nfaces <= max_3ds_mesh_elems)
    ok = add_mesh(
        file.get(), 0, nverts, [&](int i) -> const coord3 & { return geom.vertex_at(i); },
        nfaces,
        [&](int i, Lib3dsWord *pts) {
          for (int j = 0; j < 3; j++)
            pts[j] = static_cast<Lib3dsWord>(geom.face_vertex(face_ids[i], j));
        },
        errmsg);
  else
    ok = add_split_meshes(file.get(), geom, face_ids, errmsg);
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
    for (int k = 0; k < 3; k++) {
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

bool save_3ds_file(Lib3dsFile *file, const std::string &output_file,
                   char *errmsg)
{
  if (errmsg)
    *errmsg = '\0';
  std::vector<unsigned char> bytes;
  std::string why;
  if (!l3ds_file_write_memory(file, bytes, why))
    return fail_msg(errmsg, "could not save 3ds file: %s", why.c_str());

  if (output_file.empty() || output_file == "-") {
    // POSIX streams make no text/binary distinction: the bytes pass as
    // they are.
    if (fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        fflush(stdout) != 0)
      return fail_msg(errmsg, "could not write 3ds data to standard output: %s",
                  strerror(errno));
    return true;
  }

  return save_bytes_named(output_file, bytes, "3ds file", errmsg);
}
