#ifndef QUORLEN_APP_MESH_CHUNK_H
#define QUORLEN_APP_MESH_CHUNK_H

// A mesh's chunk of a 3DS file written in slices on threads. Making a
// large mesh (its face list alone takes close to 100 bytes a triangle) and
// writing it value by value take as long as all the rest of a conversion:
// slices of its vertices and triangles are made and written by lib3ds at
// once, and their arrays joined, in order, under one chunk's headers. The
// bytes are those that writing the whole mesh at once gives.

#include <string>
#include <vector>

#include "app/mesh_split.h"
#include "base/out_file.h"

struct mesh_chunk {
  std::vector<std::vector<unsigned char>> bufs; // what spans point into
  std::vector<byte_span> spans;                 // the chunk, in order
  size_t size = 0;
};

// The chunk of the mesh of recipe (its vertices taken from verts) in at
// most slices parts, each made and written on a thread of its own (the
// first on the calling one). False, with a message in errmsg, when memory
// runs out or the writer fails.
bool write_mesh_chunk(const mesh_recipe &recipe,
                      const std::vector<coord3> &verts, int slices,
                      mesh_chunk &chunk, char *errmsg);

// The chunk of mesh, written whole.
bool write_mesh_chunk(Lib3dsMesh *mesh, mesh_chunk &chunk, char *errmsg);

#endif
