#ifndef QUORLEN_APP_LIB3DS_ADAPTER_H
#define QUORLEN_APP_LIB3DS_ADAPTER_H

// The converter is written against a newer interface of the 3DS library than
// the one the platform ships (1.3). These few calls give that interface's
// behaviour on top of the 1.3 functions and structures.

#include <lib3ds/file.h>
#include <lib3ds/io.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>

#include <memory>
#include <string>
#include <vector>

#include "base/out_file.h"

// Owns a file object: frees it, and every mesh and node it holds, with
// lib3ds_file_free.
struct l3ds_file_deleter {
  void operator()(Lib3dsFile *file) const { lib3ds_file_free(file); }
};
using l3ds_file_ptr = std::unique_ptr<Lib3dsFile, l3ds_file_deleter>;

// Sizes the vertex list to nverts zeroed points; with use_texcos also a
// zeroed texture-coordinate list of the same length, with use_flags a
// zeroed per-vertex flag list. False when memory runs out.
bool l3ds_mesh_resize_vertices(Lib3dsMesh *mesh, int nverts, bool use_texcos,
                               bool use_flags);

// Sizes the face list to nfaces zeroed faces with no material.
bool l3ds_mesh_resize_faces(Lib3dsMesh *mesh, int nfaces);

// Makes the vertex count nverts (with as many texture coordinates) and the
// face count nfaces, within lists already made at least that long by the
// two calls above, so that one mesh's lists serve the next: a mesh's lists
// take some 100 bytes a triangle, and fresh memory costs more to touch
// than the writing. Entries keep what they held.
void l3ds_mesh_set_counts(Lib3dsMesh *mesh, int nverts, int nfaces);

// Inserts mesh into the file's mesh list at position index; -1 (or any
// position past the end) appends. The list keeps the order given, unlike
// 1.3's own insert, which sorts by name.
void l3ds_file_insert_mesh(Lib3dsFile *file, Lib3dsMesh *mesh, int index);

// A mesh-instance node of mesh: the node takes the mesh's name and the
// instance name, and one key at frame 0 on each of its position, scale and
// rotation tracks (null gives position 0, scale 1 and no rotation; rot is an
// angle-axis quadruple: axis x, y, z, then the angle). No parent.
Lib3dsNode *l3ds_node_new_mesh_instance(Lib3dsMesh *mesh,
                                        const char *instance_name,
                                        const float pos[3], const float scl[3],
                                        const float rot[4]);

// Appends node at the top level (parent null) or as the last child of
// parent. Node ids follow the order of appending, starting at 0.
void l3ds_file_append_node(Lib3dsFile *file, Lib3dsNode *node,
                           Lib3dsNode *parent);

// Writes the whole file into out (replacing its content). The writer seeks
// back to fill in chunk sizes, so the bytes are built in memory first; they
// can then go to a pipe as well as to a file. False on failure, with a
// reason in err.
bool l3ds_file_write_memory(Lib3dsFile *file, std::vector<unsigned char> &out,
                            std::string &err);

// A mesh's object chunk, as the file writer puts it in the file: its name,
// then its triangle-mesh chunk. False on failure, with a reason in err.
bool l3ds_object_write_memory(Lib3dsMesh *mesh,
                              std::vector<unsigned char> &out,
                              std::string &err);

// The bytes l3ds_file_write_memory gives for file with its meshes, where
// file holds only a frame count and nodes (every other field as
// lib3ds_file_new leaves it, no mesh) and the meshes come as their object
// chunks (l3ds_object_write_memory), in order, so that no more than a few
// need be held whole at a time. lib3ds writes every chunk around them into
// frame; spans gets the file in order, frame bytes and objects, which stay
// where they are. False on failure, with a reason in err.
bool l3ds_file_write_objects(
    Lib3dsFile *file, const std::vector<std::vector<unsigned char>> &objects,
    std::vector<unsigned char> &frame, std::vector<byte_span> &spans,
    std::string &err);

// Owns a mesh that belongs to no file.
struct l3ds_mesh_deleter {
  void operator()(Lib3dsMesh *mesh) const { lib3ds_mesh_free(mesh); }
};
using l3ds_mesh_ptr = std::unique_ptr<Lib3dsMesh, l3ds_mesh_deleter>;

#endif
