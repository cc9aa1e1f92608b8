#ifndef QUORLEN_GEOMETRY_COL_GEOM_H
#define QUORLEN_GEOMETRY_COL_GEOM_H

#include <map>
#include <vector>

#include "base/colour_value.h"
#include "geometry/geom_if.h"

// Element index to colour. Only set colours are stored: storing an unset
// colour erases the element's entry.
typedef std::map<int, colour_value> elem_colour_map;

// Sets map[idx] = c when c is set, otherwise erases the entry for idx.
void set_elem_colour(elem_colour_map &map, int idx, colour_value c);

// The colour stored for idx, or the unset colour.
colour_value get_elem_colour(const elem_colour_map &map, int idx);

// Moves every entry to its new index; entries whose key is missing from
// old_to_new or maps to -1 are dropped. An empty old_to_new changes nothing.
void renumber_elem_colours(elem_colour_map &map,
                           const std::map<int, int> &old_to_new);

// The colours of a geometry's vertices, edges and faces. A geometry carries
// colours when its dynamic type has this base (see colours_of).
class col_geom {
  elem_colour_map v_cols;
  elem_colour_map e_cols;
  elem_colour_map f_cols;

public:
  // The entry, or the unset colour when there is none.
  colour_value get_vertex_colour(int idx) const;
  colour_value get_edge_colour(int idx) const;
  colour_value get_face_colour(int idx) const;

  void set_vertex_colour(int idx, colour_value c)
  {
    set_elem_colour(v_cols, idx, c);
  }
  void set_edge_colour(int idx, colour_value c)
  {
    set_elem_colour(e_cols, idx, c);
  }
  void set_face_colour(int idx, colour_value c)
  {
    set_elem_colour(f_cols, idx, c);
  }

  elem_colour_map &vertex_colours() { return v_cols; }
  elem_colour_map &edge_colours() { return e_cols; }
  elem_colour_map &face_colours() { return f_cols; }
  const elem_colour_map &vertex_colours() const { return v_cols; }
  const elem_colour_map &edge_colours() const { return e_cols; }
  const elem_colour_map &face_colours() const { return f_cols; }

  void clear_vertex_colours() { v_cols.clear(); }
  void clear_edge_colours() { e_cols.clear(); }
  void clear_face_colours() { f_cols.clear(); }

  // Copies other's colours in with their keys shifted by the offsets,
  // replacing entries already there. other may be this object.
  void append_colours(const col_geom &other, int v_off, int e_off, int f_off);
};

// The colours geom carries, or null when its type carries none.
inline col_geom *colours_of(geom_if &geom)
{
  return dynamic_cast<col_geom *>(&geom);
}
inline const col_geom *colours_of(const geom_if &geom)
{
  return dynamic_cast<const col_geom *>(&geom);
}

// The coloured geometry: element lists with colours that follow their
// elements through removal, clearing and appending.
class col_geom_v : public col_geom, public geom_v {
public:
  col_geom_v() = default;
  // A copy of g's elements, with g's colours when g carries colours.
  col_geom_v(const geom_if &g);
  col_geom_v(const col_geom_v &g) = default;
  col_geom_v(col_geom_v &&g) = default;
  col_geom_v &operator=(const col_geom_v &g) = default;
  col_geom_v &operator=(col_geom_v &&g) = default;
  using geom_if::operator=;
  ~col_geom_v() override = default;

  void remove_vertices(const std::vector<int> &list,
                       std::map<int, int> *old_to_new = nullptr) override;
  void remove_edges(const std::vector<int> &list,
                    std::map<int, int> *old_to_new = nullptr) override;
  void remove_faces(const std::vector<int> &list,
                    std::map<int, int> *old_to_new = nullptr) override;
  void clear_vertex_list() override;
  void clear_edge_list() override;
  void clear_face_list() override;
  void append_geom(const geom_if &g) override;
  void add_face_edges() override;

  // Adds the edge a-b (sorted, no duplicate) and sets its colour to c,
  // replacing or erasing the colour of an equal edge already there.
  virtual int append_coloured_edge(int a, int b, colour_value c);
  // Gives every element of a kind the colour for that kind; an unset
  // argument leaves that kind alone. A set edge colour first makes every
  // face side an edge.
  virtual void colour_all_elements(colour_value v, colour_value e,
                                   colour_value f);
};

#endif
