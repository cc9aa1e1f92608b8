#ifndef QUORLEN_APP_MESH_SPLIT_H
#define QUORLEN_APP_MESH_SPLIT_H

// The meshes of a 3DS file as the converter lays them out, shared by the
// builder of file objects and the builder of file images.

#include <functional>
#include <string>
#include <vector>

#include <lib3ds/mesh.h>

#include "app/lib3ds_adapter.h"
#include "base/vec_utils.h"

// Meshes after the first are named "vornel" and a four-digit number, which
// keeps every name within the format's 10 characters: 9999 at the most.
constexpr int max_3ds_meshes = 9999;
std::string mesh_name(int mesh_no);

// A new mesh of nverts vertices and nfaces triangles, every list zeroed (a
// zero texture coordinate for each vertex). Null, with "out of memory",
// when memory runs out.
l3ds_mesh_ptr new_mesh(int mesh_no, int nverts, int nfaces, char *errmsg);

// A new mesh of nverts vertices (single precision, a zero texture
// coordinate each) from vert(i), and nfaces triangles whose three 16-bit
// indices face(i, out) fills. Null, with "out of memory", when memory runs
// out.
template <typename Vert, typename Face>
l3ds_mesh_ptr make_mesh(int mesh_no, int nverts, const Vert &vert, int nfaces,
                        const Face &face, char *errmsg)
{
  l3ds_mesh_ptr mesh = new_mesh(mesh_no, nverts, nfaces, errmsg);
  if (!mesh)
    return mesh;
  for (int i = 0; i < nverts; i++) {
    const coord3 &p = vert(i);
    float *to = mesh->pointL[i].pos;
    for (int k = 0; k < 3; k++)
      to[k] = static_cast<float>(p[k]);
  }
  for (int i = 0; i < nfaces; i++)
    face(i, mesh->faceL[i].points);
  return mesh;
}

// The makings of one mesh: the geometry index of each of its vertices and
// its triangles as indices into those.
struct mesh_recipe {
  int mesh_no = 0;
  std::vector<int> used;
  std::vector<Lib3dsWord> tris;
};

// The mesh of recipe, its vertices taken from verts.
l3ds_mesh_ptr make_mesh(const mesh_recipe &recipe,
                        const std::vector<coord3> &verts, char *errmsg);

// Puts mesh into file, with its mesh-instance node "01".
bool attach_mesh(Lib3dsFile *file, l3ds_mesh_ptr mesh, char *errmsg);

// Spreads triangles, given one at a time in face order, over meshes of at
// most max_3ds_mesh_elems vertices and triangles. Each mesh takes the
// vertices its triangles use (a vertex shared across a mesh boundary is
// repeated); finish() puts the vertices that no triangle used into the last
// mesh and, when needed, further ones. Each mesh in turn, made from the
// vertices of verts, goes to take.
class mesh_splitter {
public:
  using take_fn = std::function<bool(l3ds_mesh_ptr mesh)>;

  mesh_splitter(const std::vector<coord3> &verts, take_fn take, char *errmsg)
      : verts(verts), take_mesh(std::move(take)), errmsg(errmsg)
  {
  }
  // Each mesh goes to take as its recipe, to be made by the taker; verts
  // must not change until the last is made.
  using take_recipe_fn = std::function<bool(mesh_recipe &&recipe)>;
  mesh_splitter(const std::vector<coord3> &verts, take_recipe_fn take,
                char *errmsg)
      : verts(verts), take_recipe(std::move(take)), errmsg(errmsg)
  {
  }
  // Room for vertex indices below nverts, when known beforehand.
  void expect_vertices(int nverts)
  {
    if (size_t(nverts) > local.size()) {
      local.resize(nverts, -1);
      placed.resize(nverts, false);
    }
  }
  // Vertex indices must be 0 or more. False when an emit failed.
  bool add(int a, int b, int c);
  // nverts: the vertex count of the geometry.
  bool finish(int nverts);

private:
  const std::vector<coord3> &verts; // may grow while triangles come
  take_fn take_mesh;
  take_recipe_fn take_recipe;
  char *errmsg;
  std::vector<int> local;   // index in the current mesh, or -1
  std::vector<bool> placed; // used by some mesh
  std::vector<int> used;    // geometry index of each mesh vertex
  std::vector<Lib3dsWord> tris;
  int mesh_no = 0;

  bool flush();
  Lib3dsWord take(int v);
  bool is_new(int v) const
  {
    return size_t(v) >= local.size() || local[v] < 0;
  }
};

#endif
