#ifndef QUORLEN_APP_MESH_SPLIT_H
#define QUORLEN_APP_MESH_SPLIT_H

// The meshes of a 3DS file as the converter lays them out, shared by the
// builder of file objects and the builder of file images.

#include <string>
#include <vector>

#include <lib3ds/mesh.h>

#include "app/lib3ds_adapter.h"
#include "base/vec_utils.h"

class geom_if;

// False, with "face %d: vertex index %d is not in range 0 to %d", when one
// of the entries [from, to) of face i names no vertex of geom.
bool check_face_indices(const int *from, const int *to, size_t i,
                        const geom_if &geom, char *errmsg);
// That message for entry bad of face i, and false.
bool bad_face_index(size_t i, int bad, const geom_if &geom, char *errmsg);

// Meshes after the first are named "vornel" and a four-digit number, which
// keeps every name within the format's 10 characters: 9999 at the most.
constexpr int max_3ds_meshes = 9999;
std::string mesh_name(int mesh_no);

// A new mesh of nverts vertices and nfaces triangles, every list zeroed (a
// zero texture coordinate for each vertex). Null, with "out of memory",
// when memory runs out.
l3ds_mesh_ptr new_mesh(int mesh_no, int nverts, int nfaces, char *errmsg);

// The makings of one mesh: the geometry index of each of its vertices and
// its triangles as indices into those.
struct mesh_recipe {
  int mesh_no = 0;
  std::vector<int> used;
  std::vector<Lib3dsWord> tris;
};

// The mesh of recipe, its vertices taken from verts (single precision, a
// zero texture coordinate each). Null, with "out of memory", when memory
// runs out.
l3ds_mesh_ptr make_mesh(const mesh_recipe &recipe,
                        const std::vector<coord3> &verts, char *errmsg);

// The same in held, a mesh made here earlier whose lists are used again
// (one is made when held is null): for a thread that makes one mesh after
// another. False, with "out of memory", when memory runs out.
bool remake_mesh(l3ds_mesh_ptr &held, const mesh_recipe &recipe,
                 const std::vector<coord3> &verts, char *errmsg);

// Puts mesh into file, with its mesh-instance node "01".
bool attach_mesh(Lib3dsFile *file, l3ds_mesh_ptr mesh, char *errmsg);

// Spreads triangles, given one at a time in face order, over meshes of at
// most max_3ds_mesh_elems vertices and triangles. A geometry that fits one
// mesh is one mesh of all its vertices in order; otherwise each mesh takes
// the vertices its triangles use (a vertex shared across a mesh boundary is
// repeated), and the vertices that no triangle used go into the last mesh
// and, when needed, further ones.
class mesh_splitter {
public:
  explicit mesh_splitter(char *errmsg) : errmsg(errmsg) {}
  // What is known beforehand, before any triangle: the vertex count of the
  // geometry and, where known, the triangle count (else -1). A geometry
  // that fits no single mesh is then split from the start.
  void expect(int nverts, long ntris);
  // Vertex indices must be 0 or more. False, with a message, when more
  // meshes are needed than names allow.
  bool add(int a, int b, int c)
  {
    return split ? place(a, b, c) : add_whole(a, b, c);
  }
  // The meshes, once every triangle is in; nverts is the vertex count of
  // the geometry. False as add.
  bool finish(int nverts, std::vector<mesh_recipe> &meshes);

private:
  char *errmsg;
  // Triangles while they may still fit one mesh; split marks that they no
  // longer do.
  std::vector<int> whole;
  bool split = false;
  std::vector<mesh_recipe> done;
  std::vector<int> local;   // index in the current mesh, or -1
  std::vector<bool> placed; // used by some mesh
  std::vector<int> used;    // geometry index of each mesh vertex
  std::vector<Lib3dsWord> tris;

  bool start_splitting();
  bool add_whole(int a, int b, int c);
  bool place(int a, int b, int c);
  bool flush();
  // local and placed hold vertices [0, n) at least
  void make_room(size_t n)
  {
    if (n > local.size())
      grow(n);
  }
  void grow(size_t n);
  Lib3dsWord take(int v);
};

#endif
