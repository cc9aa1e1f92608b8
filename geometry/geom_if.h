#ifndef QUORLEN_GEOMETRY_GEOM_IF_H
#define QUORLEN_GEOMETRY_GEOM_IF_H

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/mat_utils.h"
#include "base/vec_utils.h"

// The geometry interface: vertices, explicit edges and faces. Every editing
// and file operation is written once here on top of the element accessors,
// so a derived class that keeps per-element data (colours) overrides only
// the operations that must keep that data in step.
//
// Element indices are plain ints and are trusted: nothing checks that a face
// or edge names an existing vertex, nor that an accessor's index is in range.
class geom_if {
public:
  virtual ~geom_if() = default;

  // Element accessors, given by the implementation.
  virtual std::vector<coord3> &edit_vertices() = 0;
  virtual std::vector<std::vector<int>> &edit_edges() = 0;
  virtual std::vector<std::vector<int>> &edit_faces() = 0;
  virtual const std::vector<coord3> &view_vertices() const = 0;
  virtual std::vector<coord3> &vertex_store() = 0;
  virtual const coord3 &vertex_at(int i) const = 0;
  virtual const std::vector<std::vector<int>> &view_edges() const = 0;
  virtual std::vector<std::vector<int>> &edge_store() = 0;
  virtual const std::vector<int> &edge_at(int i) const = 0;
  virtual int edge_vertex(int i, int j) const = 0;
  virtual const std::vector<std::vector<int>> &view_faces() const = 0;
  virtual std::vector<std::vector<int>> &face_store() = 0;
  virtual const std::vector<int> &face_at(int i) const = 0;
  virtual int face_vertex(int i, int j) const = 0;

  // Entry j of face i with j taken modulo the face size (-1 is the last).
  virtual int face_vertex_mod(int i, int j) const;

  // The appends return the index of the element added (count - 1), or for
  // the list forms the count - 1 after the last addition.
  virtual int append_vertex(coord3 p);
  virtual int append_vertices(const std::vector<coord3> &verts);
  virtual int append_face(const std::vector<int> &face);
  // The indices up to (not including) the first -1 form one face.
  virtual int append_face_indices(int first, ...);
  virtual int append_faces(const std::vector<std::vector<int>> &faces);
  // Sorts e's first two entries in place, then adds it unless an equal
  // edge is already stored; returns the index of the new or equal edge.
  virtual int append_edge(std::vector<int> &e);
  virtual int append_edge_between(int a, int b);
  virtual int append_edges(const std::vector<std::vector<int>> &edges);
  // Stored as given: no sorting and no duplicate test.
  virtual int append_edge_unchecked(const std::vector<int> &e);
  virtual int append_edges_unchecked(const std::vector<std::vector<int>> &edges);

  // Removals renumber the remaining elements; old_to_new (when given)
  // receives every old index mapped to its new index or -1. Repeated and
  // out-of-range list entries are ignored. Removing vertices also drops
  // the edges that used them and every face left with fewer than three
  // entries.
  virtual void remove_vertex(int v, std::map<int, int> *old_to_new = nullptr);
  virtual void remove_vertices(const std::vector<int> &list,
                               std::map<int, int> *old_to_new = nullptr);
  virtual void remove_edges(const std::vector<int> &list,
                            std::map<int, int> *old_to_new = nullptr);
  virtual void remove_faces(const std::vector<int> &list,
                            std::map<int, int> *old_to_new = nullptr);

  virtual void clear_vertex_list();
  virtual void clear_edge_list();
  virtual void clear_face_list();
  virtual void clear_geometry();

  // Appends g's elements with its indices shifted past this geometry's
  // vertices; g may be this geometry itself.
  virtual void append_geom(const geom_if &g);
  // Every face side becomes an edge (sorted, unique), old edges are kept.
  virtual void add_face_edges();

  // File operations; errmsg is a MSG_SZ buffer or null.
  virtual bool read_input(std::string name, char *errmsg = nullptr);
  virtual bool read_off_stream(FILE *file, char *errmsg = nullptr);
  virtual bool make_model(std::string name, char *errmsg = nullptr);
  virtual bool write_off_file(std::string name, char *errmsg,
                              int sig_digits) const;
  virtual void write_off_stream(FILE *file, int sig_digits) const;
  virtual bool write_coords_file(std::string name, char *errmsg,
                                 const char *separator, int sig_digits) const;
  virtual void write_coords_stream(FILE *file, const char *separator,
                                   int sig_digits) const;

  // Clears this geometry and appends g, both through the virtual table.
  // Assigning a geometry to itself does nothing.
  geom_if &operator=(const geom_if &g);

protected:
  geom_if() = default;
  geom_if(const geom_if &) = default;
};

// The geometry over three vectors.
class geom_v : public geom_if {
  std::vector<coord3> vertices;
  std::vector<std::vector<int>> faces;
  std::vector<std::vector<int>> edges;

public:
  geom_v() = default;
  geom_v(const geom_v &g) = default;
  geom_v(geom_v &&g) = default;
  geom_v &operator=(const geom_v &g);
  geom_v &operator=(geom_v &&g);
  using geom_if::operator=;
  ~geom_v() override = default;

  std::vector<coord3> &edit_vertices() override { return vertices; }
  std::vector<std::vector<int>> &edit_edges() override { return edges; }
  std::vector<std::vector<int>> &edit_faces() override { return faces; }
  const std::vector<coord3> &view_vertices() const override { return vertices; }
  std::vector<coord3> &vertex_store() override { return vertices; }
  const coord3 &vertex_at(int i) const override { return vertices[i]; }
  const std::vector<std::vector<int>> &view_edges() const override
  {
    return edges;
  }
  std::vector<std::vector<int>> &edge_store() override { return edges; }
  const std::vector<int> &edge_at(int i) const override { return edges[i]; }
  int edge_vertex(int i, int j) const override { return edges[i][j]; }
  const std::vector<std::vector<int>> &view_faces() const override
  {
    return faces;
  }
  std::vector<std::vector<int>> &face_store() override { return faces; }
  const std::vector<int> &face_at(int i) const override { return faces[i]; }
  int face_vertex(int i, int j) const override { return faces[i][j]; }
};

// The edge key of the whole system: {smaller index, larger index}.
std::vector<int> make_sorted_edge(int a, int b);

// Adds every face side of geom to out, then sorts out and removes repeats.
void collect_face_edges(const geom_if &geom,
                        std::vector<std::vector<int>> &out);

void shift_indices(std::vector<std::vector<int>> &lists, int offset);

// Applies m to every vertex; returns the vertex count.
int transform_vertices(geom_if &geom, const mat4 &m);

// The first of the vertex indices [from, to) that names no vertex of a
// geometry of nverts vertices (below 0 or nverts and above), or to.
inline const int *bad_vertex_index(const int *from, const int *to, long nverts)
{
  for (; from != to; ++from)
    if (*from < 0 || *from >= nverts)
      return from;
  return to;
}

#endif
