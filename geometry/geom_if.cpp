/*
 * Implements the editing operations of a geometry on the element vectors that a derived class
 * hands out, and passes reading and writing on to the file helpers. Appends push onto a vector and
 * return an index; removals compact it and record where each old index went. Vertex removal uses
 * that record to renumber faces and edges, then drops the broken ones through the virtual
 * removers, so an override sees those nested removals too. Free functions at the end build edge
 * keys, collect face sides and transform vertices.
 */
#include "geometry/geom_if.h"

#include <algorithm>
#include <cstdarg>

#include "geometry/off_file.h"
#include "geometry/services.h"

int geom_if::face_vertex_mod(int i, int j) const
{
  const int sz = static_cast<int>(face_at(i).size());
  if (sz == 0)
    return -1; // an empty face has no entry to give
  // The remainder takes the sign of j, so a negative one is lifted by sz: with five entries, j =
  // -7 gives -2 and then 3.
  int k = j % sz;
  if (k < 0)
    k += sz;
  return face_vertex(i, k);
}

int geom_if::append_vertex(coord3 p)
{
  std::vector<coord3> &verts = vertex_store();
  verts.push_back(p);
  return static_cast<int>(verts.size()) - 1;
}

int geom_if::append_vertices(const std::vector<coord3> &verts)
{
  // A copy first, so the list may be this geometry's own vertices.
  const std::vector<coord3> vs = verts;
  for (const coord3 &v : vs)
    append_vertex(v);
  return static_cast<int>(view_vertices().size()) - 1;
}

int geom_if::append_face(const std::vector<int> &face)
{
  std::vector<std::vector<int>> &faces = face_store();
  faces.push_back(face);
  return static_cast<int>(faces.size()) - 1;
}

int geom_if::append_face_indices(int first, ...)
{
  std::vector<int> face;
  va_list args;
  va_start(args, first);
  // The caller must end the arguments with -1, or va_arg reads beyond them. Passing 0, 1, 2, -1
  // appends the face {0, 1, 2}; a first argument of -1 appends an empty face.
  for (int idx = first; idx != -1; idx = va_arg(args, int))
    face.push_back(idx);
  va_end(args);
  return append_face(face);
}

int geom_if::append_faces(const std::vector<std::vector<int>> &faces)
{
  // Copied because append_face grows the stored list, which would upset the loop if faces were
  // that very list.
  const std::vector<std::vector<int>> fs = faces;
  for (const std::vector<int> &f : fs)
    append_face(f);
  return static_cast<int>(view_faces().size()) - 1;
}

int geom_if::append_edge(std::vector<int> &e)
{
  // Sorting first gives 5-2 and 2-5 the same key {2, 5}, so the search below finds either. An edge
  // stored unsorted by append_edge_unchecked is not matched. The search is linear, so each append
  // costs time in proportion to the edges stored.
  if (e.size() >= 2 && e[1] < e[0])
    std::swap(e[0], e[1]);
  std::vector<std::vector<int>> &edges = edge_store();
  for (size_t i = 0; i < edges.size(); i++)
    if (edges[i] == e)
      return static_cast<int>(i);
  edges.push_back(e);
  return static_cast<int>(edges.size()) - 1;
}

int geom_if::append_edge_between(int a, int b)
{
  std::vector<int> e = make_sorted_edge(a, b);
  return append_edge(e);
}

int geom_if::append_edges(const std::vector<std::vector<int>> &edges)
{
  // A copy first, so the list may be this geometry's own edges; append_edge
  // sorts the copied entries.
  std::vector<std::vector<int>> es = edges;
  for (std::vector<int> &e : es)
    append_edge(e);
  return static_cast<int>(view_edges().size()) - 1;
}

int geom_if::append_edge_unchecked(const std::vector<int> &e)
{
  std::vector<std::vector<int>> &edges = edge_store();
  edges.push_back(e);
  return static_cast<int>(edges.size()) - 1;
}

int geom_if::append_edges_unchecked(const std::vector<std::vector<int>> &edges)
{
  const std::vector<std::vector<int>> es = edges;
  for (const std::vector<int> &e : es)
    append_edge_unchecked(e);
  return static_cast<int>(view_edges().size()) - 1;
}

namespace {

// The listed indices that name an element, sorted and without repeats, so
// that a bad entry cannot stop the later ones from being removed.
std::vector<int> valid_sorted_list(const std::vector<int> &list, size_t count)
{
  std::vector<int> dels;
  dels.reserve(list.size());
  for (int i : list)
    if (i >= 0 && static_cast<size_t>(i) < count)
      dels.push_back(i);
  // remove_listed walks this list with a single cursor, which works only on ascending indices
  // without repeats.
  std::sort(dels.begin(), dels.end());
  dels.erase(std::unique(dels.begin(), dels.end()), dels.end());
  return dels;
}

// Removes the listed elements, moving the kept ones down in order.
template <typename T>
void remove_listed(std::vector<T> &elems, const std::vector<int> &list,
                   std::map<int, int> &old_to_new)
{
  old_to_new.clear();
  // The map stays empty here instead of becoming an identity map; renumber_elem_colours takes an
  // empty map as no change.
  if (list.empty())
    return;
  const std::vector<int> dels = valid_sorted_list(list, elems.size());
  const int n = static_cast<int>(elems.size());
  size_t d = 0;
  for (int j = 0; j < n; j++) {
    if (d < dels.size() && j == dels[d]) {
      old_to_new[j] = -1;
      d++;
    }
    else {
      // d counts the removals so far and is therefore the shift of each kept element. Removing 1
      // and 3 from five elements moves 2 to 1 and 4 to 2, while 0 stays.
      const int nj = j - static_cast<int>(d);
      // Skipping the unmoved elements avoids a self-move, which may leave a vector in an
      // unspecified state.
      if (nj != j)
        elems[nj] = std::move(elems[j]);
      old_to_new[j] = nj;
    }
  }
  elems.resize(elems.size() - d);
}

} // namespace

void geom_if::remove_vertex(int v, std::map<int, int> *old_to_new)
{
  remove_vertices(std::vector<int>(1, v), old_to_new);
}

void geom_if::remove_vertices(const std::vector<int> &list,
                              std::map<int, int> *old_to_new)
{
  std::map<int, int> local;
  std::map<int, int> &o2n = old_to_new ? *old_to_new : local;
  // A map is filled even when the caller passed none, because the faces and edges below are
  // renumbered from it.
  remove_listed(vertex_store(), list, o2n);
  if (list.empty())
    return;

  // Indices in faces and edges are trusted to name vertices; one that does
  // not is treated as removed rather than read out of range.
  std::vector<int> table(o2n.size(), -1);
  // remove_listed entered every old index from 0 up, so the keys exactly fill a table of the map's
  // size.
  for (const auto &kv : o2n)
    table[kv.first] = kv.second;
  auto new_index = [&table](int old) {
    return (old >= 0 && static_cast<size_t>(old) < table.size()) ? table[old]
                                                                 : -1;
  };

  std::vector<int> short_faces;
  std::vector<std::vector<int>> &faces = face_store();
  for (size_t i = 0; i < faces.size(); i++) {
    std::vector<int> &face = faces[i];
    // The face is compacted in place; k never passes the entry being read, so nothing is
    // overwritten too early. Removing vertex 1 turns {0, 1, 2, 3} into {0, 1, 2}, since 2 and 3
    // move down.
    size_t k = 0;
    for (int idx : face) {
      const int ni = new_index(idx);
      if (ni >= 0)
        face[k++] = ni;
    }
    face.resize(k);
    if (face.size() < 3)
      short_faces.push_back(static_cast<int>(i));
  }
  // One call with the whole list, because the indices were gathered before any face was removed
  // and each removal renumbers the rest.
  remove_faces(short_faces);

  std::vector<int> dead_edges;
  std::vector<std::vector<int>> &edges = edge_store();
  for (size_t i = 0; i < edges.size(); i++) {
    std::vector<int> &edge = edges[i];
    for (size_t j = 0; j < edge.size() && j < 2; j++) {
      const int ni = new_index(edge[j]);
      if (ni < 0) {
        // One removed end is enough to drop the edge. Its first entry may already be renumbered by
        // then, which does not matter as the edge goes.
        dead_edges.push_back(static_cast<int>(i));
        break;
      }
      // Kept vertices stay in their relative order, so a sorted edge is still sorted after
      // renumbering.
      edge[j] = ni;
    }
  }
  remove_edges(dead_edges);
}

void geom_if::remove_edges(const std::vector<int> &list,
                           std::map<int, int> *old_to_new)
{
  std::map<int, int> local;
  remove_listed(edge_store(), list, old_to_new ? *old_to_new : local);
}

void geom_if::remove_faces(const std::vector<int> &list,
                           std::map<int, int> *old_to_new)
{
  std::map<int, int> local;
  remove_listed(face_store(), list, old_to_new ? *old_to_new : local);
}

void geom_if::clear_vertex_list() { vertex_store().clear(); }

void geom_if::clear_edge_list() { edge_store().clear(); }

void geom_if::clear_face_list() { face_store().clear(); }

void geom_if::clear_geometry()
{
  // These calls are virtual, so a derived class can clear its per-element data along with the
  // lists.
  clear_vertex_list();
  clear_edge_list();
  clear_face_list();
}

void geom_if::append_geom(const geom_if &g)
{
  // Copies first, so that g may be this geometry itself.
  const std::vector<coord3> verts = g.view_vertices();
  std::vector<std::vector<int>> faces = g.view_faces();
  std::vector<std::vector<int>> edges = g.view_edges();

  // Must be read before the vertices are inserted: with four vertices present, an incoming face
  // {0, 1, 2} becomes {4, 5, 6}.
  const int offset = static_cast<int>(view_vertices().size());
  shift_indices(faces, offset);
  shift_indices(edges, offset);

  std::vector<coord3> &vs = vertex_store();
  vs.insert(vs.end(), verts.begin(), verts.end());
  std::vector<std::vector<int>> &es = edge_store();
  es.insert(es.end(), edges.begin(), edges.end());
  std::vector<std::vector<int>> &fs = face_store();
  fs.insert(fs.end(), faces.begin(), faces.end());
}

void geom_if::add_face_edges()
{
  // Edge indices change here: the face sides come first in sorted order, followed by the old edges
  // that are not face sides. Data kept by edge index has to be remapped by the override.
  const std::vector<std::vector<int>> old_edges = view_edges();
  clear_edge_list();
  collect_face_edges(*this, edge_store());
  append_edges(old_edges);
}

bool geom_if::read_input(std::string name, char *errmsg)
{
  return open_and_read_input(name, *this, errmsg);
}

bool geom_if::read_off_stream(FILE *file, char *errmsg)
{
  return read_off(file, *this, errmsg);
}

bool geom_if::make_model(std::string name, char *errmsg)
{
  return resolve_model(*this, name, errmsg);
}

bool geom_if::write_off_file(std::string name, char *errmsg,
                             int sig_digits) const
{
  return write_off_named(name, *this, errmsg, sig_digits);
}

void geom_if::write_off_stream(FILE *file, int sig_digits) const
{
  write_off_list(file, std::vector<const geom_if *>(1, this), sig_digits);
}

bool geom_if::write_coords_file(std::string name, char *errmsg,
                                const char *separator, int sig_digits) const
{
  return write_coords_named(name, *this, errmsg, separator, sig_digits);
}

void geom_if::write_coords_stream(FILE *file, const char *separator,
                                  int sig_digits) const
{
  write_coords_lines(file, *this, separator, sig_digits);
}

geom_if &geom_if::operator=(const geom_if &g)
{
  // Without this test, clearing would also empty g when both are the same object.
  if (&g != this) {
    clear_geometry();
    append_geom(g);
  }
  return *this;
}

geom_v &geom_v::operator=(const geom_v &g)
{
  if (&g != this) {
    vertices = g.vertices;
    faces = g.faces;
    edges = g.edges;
  }
  return *this;
}

geom_v &geom_v::operator=(geom_v &&g)
{
  if (&g != this) {
    vertices = std::move(g.vertices);
    faces = std::move(g.faces);
    edges = std::move(g.edges);
  }
  return *this;
}

std::vector<int> make_sorted_edge(int a, int b)
{
  return a < b ? std::vector<int>{a, b} : std::vector<int>{b, a};
}

void collect_face_edges(const geom_if &geom,
                        std::vector<std::vector<int>> &out)
{
  for (const std::vector<int> &face : geom.view_faces()) {
    const size_t sz = face.size();
    // The modulo closes the loop from the last entry to the first. A two-entry face yields its
    // side twice, and the repeat is removed below; a one-entry face yields a side from the vertex
    // to itself.
    for (size_t j = 0; j < sz; j++)
      out.push_back(make_sorted_edge(face[j], face[(j + 1) % sz]));
  }
  // Sorting covers whatever out held on entry, so earlier contents lose their order and their
  // repeats too.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

void shift_indices(std::vector<std::vector<int>> &lists, int offset)
{
  for (std::vector<int> &l : lists)
    for (int &idx : l)
      idx += offset;
}

int transform_vertices(geom_if &geom, const mat4 &m)
{
  std::vector<coord3> &verts = geom.vertex_store();
  // Elements 3, 7 and 11 of m are added as the translation. The fourth row is not read, so there
  // is no division by a fourth coordinate.
  for (coord3 &v : verts) {
    const double x = v.x, y = v.y, z = v.z;
    v = coord3(m[0] * x + m[1] * y + m[2] * z + m[3],
               m[4] * x + m[5] * y + m[6] * z + m[7],
               m[8] * x + m[9] * y + m[10] * z + m[11]);
  }
  return static_cast<int>(verts.size());
}
