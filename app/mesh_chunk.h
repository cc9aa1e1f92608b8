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

// Chunk ids and the little-endian fields of chunk headers (a 16-bit id,
// then a 32-bit length that counts the header).
enum : unsigned {
  chunk_main = 0x4D4D,
  chunk_editor = 0x3D3D,
  chunk_object = 0x4000,
  chunk_trimesh = 0x4100,
  chunk_points = 0x4110,
  chunk_faces = 0x4120,
  chunk_smooth = 0x4150,
  chunk_texels = 0x4140,
  chunk_matrix = 0x4160,
};

inline unsigned chunk_u16(const unsigned char *p)
{
  return p[0] | (p[1] << 8);
}

inline size_t chunk_u32(const unsigned char *p)
{
  return size_t(p[0]) | (size_t(p[1]) << 8) | (size_t(p[2]) << 16) |
         (size_t(p[3]) << 24);
}

inline void put_chunk_u32(unsigned char *p, size_t v)
{
  for (int i = 0; i < 4; i++)
    p[i] = static_cast<unsigned char>(v >> (8 * i));
}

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
