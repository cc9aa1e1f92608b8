/*
 * Writes one colour over a whole element list, turns stored index colours into mapped ones, and
 * parses the option text that sets up the vertex, edge and face colorings. The member operations
 * start from colours(), whose null result makes them do nothing, and hand the matching element map
 * to a shared helper. The free colour_all functions need only a temporary coloring without maps,
 * because the colour is written as given. read_colorings builds one chain and copies it to its
 * targets after the whole option has been read.
 */
#include "colour/coloring.h"

#include <cstring>
#include <memory>
#include <string>

#include "base/msg_buf.h"
#include "base/parse_utils.h"
#include "geometry/services.h"

col_geom *coloring::colours() const { return geom ? colours_of(*geom) : nullptr; }

colour_value coloring::number_colour(int k, bool apply_map) const
{
  return apply_map ? get_colour(k) : colour_value(k);
}

namespace {

void colour_indices(elem_colour_map &map, size_t count, colour_value col)
{
  for (size_t i = 0; i < count; i++)
    set_elem_colour(map, static_cast<int>(i), col);
}

void apply_map_to(elem_colour_map &cols, const color_map &cmap)
{
  for (auto it = cols.begin(); it != cols.end();) {
    if (it->second.is_index()) {
      const colour_value c = cmap.get_colour(it->second.index);
      if (!c.is_set()) {
        // erase returns the iterator to the next entry, so the ++it below must be skipped;
        // advancing the erased iterator would be invalid.
        it = cols.erase(it);
        continue;
      }
      it->second = c;
    }
    ++it;
  }
}

} // namespace

void coloring::colour_all_vertices(colour_value col)
{
  if (col_geom *cg = colours())
    colour_indices(cg->vertex_colours(), geom->view_vertices().size(), col);
}

void coloring::colour_all_edges(colour_value col)
{
  if (col_geom *cg = colours())
    colour_indices(cg->edge_colours(), geom->view_edges().size(), col);
}

void coloring::colour_all_faces(colour_value col)
{
  if (col_geom *cg = colours())
    colour_indices(cg->face_colours(), geom->view_faces().size(), col);
}

void coloring::apply_map_to_vertices()
{
  if (col_geom *cg = colours())
    apply_map_to(cg->vertex_colours(), *this);
}

void coloring::apply_map_to_edges()
{
  if (col_geom *cg = colours())
    apply_map_to(cg->edge_colours(), *this);
}

void coloring::apply_map_to_faces()
{
  if (col_geom *cg = colours())
    apply_map_to(cg->face_colours(), *this);
}

void colour_all_vertices(geom_if &geom, colour_value col)
{
  coloring(&geom).colour_all_vertices(col);
}

void colour_all_edges(geom_if &geom, colour_value col)
{
  coloring(&geom).colour_all_edges(col);
}

void colour_all_faces(geom_if &geom, colour_value col)
{
  coloring(&geom).colour_all_faces(col);
}

namespace {

// "<number>hz" with a number of 0 or more.
bool is_cycle_rate(const char *part)
{
  const size_t len = strlen(part);
  // At least one character must stand before the suffix, so "hz" alone is rejected; "2.5hz" leaves
  // "2.5" to parse and passes.
  if (len < 3 || strcmp(part + len - 2, "hz") != 0)
    return false;
  const std::string num(part, len - 2);
  double rate;
  return parse_double(num.c_str(), &rate) && rate >= 0;
}

} // namespace

bool read_colorings(coloring clrngs[3], const char *option, char *errmsg)
{
  clear_msg(errmsg);
  char text[errmsg_size];
  snprintf(text, sizeof(text), "%s", option ? option : "");
  std::vector<char *> parts;
  split_text(text, parts, ",");

  coloring work;
  int mask = 0;
  for (size_t i = 0; i < parts.size(); i++) {
    const char *part = parts[i];
    char map_msg[errmsg_size] = "";
    // The map is made before the kind of the part is known, so that a rate or a group of letters
    // that also names a map can be reported; the map is then dropped with cmap.
    std::unique_ptr<color_map> cmap(make_color_map(part, map_msg));
    if (is_cycle_rate(part)) {
      if (cmap)
        set_msg(errmsg, "cycle_rate '%s' is also a valid colour map name",
                part);
    }
    else if (strspn(part, "vef") == strlen(part)) {
      if (strchr(part, 'v'))
        mask |= 1;
      if (strchr(part, 'e'))
        mask |= 2;
      if (strchr(part, 'f'))
        mask |= 4;
      if (cmap)
        set_msg(errmsg,
                "conversion elements '%s' is also a valid colour map name",
                part);
    }
    else if (!cmap)
      return fail_msg(errmsg, "%s", map_msg);
    else {
      work.add_map(cmap.release());
      if (*map_msg)
        set_msg(errmsg, "map %d: %s", (int)i + 1, map_msg);
    }
  }
  if (mask == 0)
    mask = 7;
  // Bit k stands for clrngs[k]: "ve" gives 1 | 2 = 3, so entries 0 and 1 are set and entry 2 keeps
  // its former chain.
  for (int k = 0; k < 3; k++)
    if (mask & (1 << k))
      clrngs[k] = work;
  return true;
}
