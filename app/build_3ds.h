#ifndef QUORLEN_APP_BUILD_3DS_H
#define QUORLEN_APP_BUILD_3DS_H

#include <string>
#include <vector>

#include "app/lib3ds_adapter.h"
#include "base/out_file.h"

class geom_if;

// Largest vertex and face count of one 3DS mesh: both, and the face
// indices, are 16-bit fields.
constexpr int max_3ds_mesh_elems = 65535;

// Builds a 3DS file object from geom: frame count 360, one mesh "vornel"
// holding every vertex (single precision, a zero texture coordinate each)
// and the first three indices of every face of three or more entries, and
// one mesh-instance node "01" of it. A geometry with more vertices or faces
// than one mesh holds is spread over several meshes "vornel", "vornel0002",
// "vornel0003", ..., each with its own node, so that every face is written
// once with its own vertices. Null, with a message in errmsg, when a face
// holds an index that is not a vertex, the geometry needs more meshes than
// names allow, or memory runs out. errmsg is a MSG_SZ buffer or null.
l3ds_file_ptr build_3ds_file(const geom_if &geom, char *errmsg);

// A coordinate that is finite as a double but beyond single precision is
// written as an infinity. True, with a warning in errmsg naming the first
// such vertex and their number, when geom holds one outside every face of
// more than three vertices (triangulating such a face already reports the
// coordinate as too large).
bool warn_single_precision(const geom_if &geom, char *errmsg);

// The converter's last steps: each face of geom is split into triangles as
// triangulate_faces splits it (nonzero winding, faces of one or two entries
// dropped), the faces taken out of geom and freed as they are done; the
// triangles are spread over meshes as build_3ds_file spreads them, lib3ds
// writes each mesh, on threads, and then the file around them. The file
// image comes into bytes, the same bytes that build_3ds_file of the
// triangulated geometry and l3ds_file_write_memory would give, without the
// triangulated geometry or all the meshes ever being held whole at once.
// geom is left with its vertices (and those made where sides cross) and no
// faces. warnmsg receives the triangulation's warning, if any. False, with
// a message in errmsg, when a face holds an index that is not a vertex,
// more meshes are needed than names allow, or memory runs out. warnmsg and
// errmsg are MSG_SZ buffers or null.
bool build_3ds_image(geom_if &geom, std::vector<unsigned char> &bytes,
                     char *warnmsg, char *errmsg);

// The file image of build_3ds_image in parts, never joined: the chunks
// around the meshes, and each mesh's object chunk; spans lists them in file
// order.
struct image_3ds_parts {
  std::vector<unsigned char> frame;
  std::vector<std::vector<unsigned char>> objects;
  std::vector<byte_span> spans;
  size_t triangles = 0; // written in all the meshes
};
bool build_3ds_parts(geom_if &geom, image_3ds_parts &parts, char *warnmsg,
                     char *errmsg);

// Writes the image in parts to output_file, or to standard output when
// output_file is empty or "-". A named regular file is replaced only by a
// complete file (written beside it under a unique name, then renamed into
// place); on failure the old file is untouched and nothing is left behind.
// False, with a message in errmsg, on any failure. errmsg is a MSG_SZ buffer
// or null.
bool save_3ds_parts(const image_3ds_parts &parts,
                    const std::string &output_file, char *errmsg);

#endif
