/*
 * Keeps element colours, held in sparse maps from index to colour, in step with geometry whose
 * vertices, edges and faces are added, removed and cleared. Removals renumber the matching map,
 * clears empty it and appends shift the incoming indices. The maps know elements by position
 * alone, so a list changed without its map would leave colours on the wrong elements.
 */
#include "geometry/col_geom.h"

#include "geometry/services.h"

// An unset colour removes the entry instead of being stored, and get_elem_colour then falls back
// to a default value.
void set_elem_colour(elem_colour_map &map, int idx, colour_value c)
{
  if (c.is_set()) {
    // Elements are mostly coloured in index order: append at the end.
    if (map.empty() || map.rbegin()->first < idx)
      map.emplace_hint(map.end(), idx, c);
    else
      map[idx] = c;
  }
  else if (!map.empty())
    map.erase(idx);
}

// Builds a fresh map because old and new numbers overlap. If 0 is removed, 1 becomes 0 and 2
// becomes 1, colours on 0 and 2 end as a single colour on 1. An empty old_to_new leaves the
// colours alone; otherwise an index absent from it loses its colour.
void renumber_elem_colours(elem_colour_map &map,
                           const std::map<int, int> &old_to_new)
{
  if (old_to_new.empty())
    return;
  elem_colour_map renumbered;
  for (const auto &kv : old_to_new) {
    if (kv.second == -1)
      continue;
    auto it = map.find(kv.first);
    if (it != map.end())
      renumbered[kv.second] = it->second;
  }
  map.swap(renumbered);
}

colour_value get_elem_colour(const elem_colour_map &map, int idx)
{
  auto it = map.find(idx);
  return it == map.end() ? colour_value() : it->second;
}

namespace {

void append_shifted(elem_colour_map &to, const elem_colour_map &from,
                    int offset)
{
  for (const auto &kv : from)
    set_elem_colour(to, kv.first + offset, kv.second);
}

} // namespace

colour_value col_geom::get_vertex_colour(int idx) const
{
  return get_elem_colour(v_cols, idx);
}

colour_value col_geom::get_edge_colour(int idx) const
{
  return get_elem_colour(e_cols, idx);
}

colour_value col_geom::get_face_colour(int idx) const
{
  return get_elem_colour(f_cols, idx);
}

void col_geom::append_colours(const col_geom &other, int v_off, int e_off,
                              int f_off)
{
  if (&other == this) {
    // The maps would be read while they grow.
    const col_geom copy = other;
    append_colours(copy, v_off, e_off, f_off);
    return;
  }
  append_shifted(v_cols, other.v_cols, v_off);
  append_shifted(e_cols, other.e_cols, e_off);
  append_shifted(f_cols, other.f_cols, f_off);
}

col_geom_v::col_geom_v(const geom_if &g) { col_geom_v::append_geom(g); }

// The colours are renumbered from the map handed to the base call, so a local one stands in when
// the caller wants none.
void col_geom_v::remove_vertices(const std::vector<int> &list,
                                 std::map<int, int> *old_to_new)
{
  std::map<int, int> local;
  std::map<int, int> &o2n = old_to_new ? *old_to_new : local;
  geom_if::remove_vertices(list, &o2n);
  renumber_elem_colours(vertex_colours(), o2n);
}

void col_geom_v::remove_edges(const std::vector<int> &list,
                              std::map<int, int> *old_to_new)
{
  std::map<int, int> local;
  std::map<int, int> &o2n = old_to_new ? *old_to_new : local;
  geom_if::remove_edges(list, &o2n);
  renumber_elem_colours(edge_colours(), o2n);
}

void col_geom_v::remove_faces(const std::vector<int> &list,
                              std::map<int, int> *old_to_new)
{
  std::map<int, int> local;
  std::map<int, int> &o2n = old_to_new ? *old_to_new : local;
  geom_if::remove_faces(list, &o2n);
  renumber_elem_colours(face_colours(), o2n);
}

void col_geom_v::clear_vertex_list()
{
  geom_if::clear_vertex_list();
  clear_vertex_colours();
}

void col_geom_v::clear_edge_list()
{
  geom_if::clear_edge_list();
  clear_edge_colours();
}

void col_geom_v::clear_face_list()
{
  geom_if::clear_face_list();
  clear_face_colours();
}

void col_geom_v::append_geom(const geom_if &g)
{
  // Colours go first, while the list sizes still count only the old elements: with 3 vertices
  // present, the colour of incoming vertex 2 lands on 5.
  if (const col_geom *cg = colours_of(g))
    append_colours(*cg, static_cast<int>(view_vertices().size()),
                   static_cast<int>(view_edges().size()),
                   static_cast<int>(view_faces().size()));
  geom_if::append_geom(g);
}

void col_geom_v::add_face_edges()
{
  // Both are copied because clearing the edge list wipes them. Face edges are collected first,
  // then each old edge is appended again, its colour going to the index append_edge returns, which
  // may differ from the old one.
  const std::vector<std::vector<int>> old_edges = view_edges();
  const elem_colour_map old_cols = edge_colours();
  clear_edge_list();
  collect_face_edges(*this, edge_store());
  for (size_t i = 0; i < old_edges.size(); i++) {
    const colour_value col = get_elem_colour(old_cols, static_cast<int>(i));
    std::vector<int> ec = old_edges[i];
    const int idx = append_edge(ec);
    set_elem_colour(edge_colours(), idx, col);
  }
}

int col_geom_v::append_coloured_edge(int a, int b, colour_value c)
{
  std::vector<int> e = make_sorted_edge(a, b);
  const int idx = append_edge(e);
  set_edge_colour(idx, c);
  return idx;
}

void col_geom_v::colour_all_elements(colour_value v, colour_value e,
                                     colour_value f)
{
  if (v.is_set())
    colour_all_vertices(*this, v);
  // Edges of the faces are added first so that they get the colour too.
  if (e.is_set()) {
    add_face_edges();
    colour_all_edges(*this, e);
  }
  if (f.is_set())
    colour_all_faces(*this, f);
}
