/*
 * Builds geodesic models from names made of "geo_", a base letter and one or two integers joined
 * by '_'. The base is made first, then the division is parsed and its face count checked, and only
 * then is the subdivision written into geom and coloured. A result of -1 leaves the name to other
 * families, while 1 claims it and reports why it cannot be built.
 */
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "base/msg_buf.h"
#include "base/parse_utils.h"
#include "colour/color_map.h"
#include "colour/coloring.h"
#include "geometry/col_geom.h"
#include "models/families.h"
#include "models/geodesic.h"

namespace {

void make_base_triangle(geom_if &base)
{
  // An equilateral triangle of side 0.5, centred on the z axis; its plane stays clear of the
  // origin, which is the centre passed to subdivide_geodesic.
  base.append_vertex(coord3(-0.25, -0.14433756729740643, 0.8));
  base.append_vertex(coord3(0.25, -0.14433756729740643, 0.8));
  base.append_vertex(coord3(0, 0.28867513459481287, 0.8));
  base.append_face({0, 1, 2});
}

} // namespace

int make_geodesic_model(geom_if &geom, std::string name, char *errmsg)
{
  if (name.size() <= 4 || name.compare(0, 4, "geo_") != 0 ||
      name.find('.') != std::string::npos)
    return -1;

  col_geom_v base;
  const char letter = name[4];
  const bool digit = std::isdigit((unsigned char)letter);
  if (letter == 't')
    make_uniform_model(base, "u_tet", nullptr);
  else if (letter == 'o')
    make_uniform_model(base, "u_oct", nullptr);
  else if (letter == 'i' || digit)
    make_uniform_model(base, "u_ico", nullptr);
  else if (letter == 'T')
    make_base_triangle(base);
  else {
    set_msg(errmsg, "geodesic base polyhedron not i, o, t or T");
    return 1;
  }

  // A digit straight after the prefix is already part of the division, so "geo_3_1" divides the
  // icosahedron by "3_1" just as "geo_i3_1" does.
  std::string div = name.substr(digit ? 4 : 5, 255);
  std::vector<char> buf(div.begin(), div.end());
  buf.push_back('\0');
  std::vector<char *> parts;
  split_text(buf.data(), parts, "_");

  // With no division parts the base is divided by (1, 0); a single part sets m and leaves n at 0.
  int m = 1, n = 0;
  if (parts.size() > 2) {
    set_msg(errmsg, "geodesic division: must be given by 1 or 2 integers");
    return 1;
  }
  if (parts.size() > 0 && !parse_int(parts[0], &m)) {
    set_msg(errmsg, "geodesic division:%s division number not an integer",
            parts.size() == 2 ? " first" : "");
    return 1;
  }
  if (parts.size() == 2 && !parse_int(parts[1], &n)) {
    set_msg(errmsg,
            "geodesic division: second division number not an integer");
    return 1;
  }
  // An invalid division counts as -1 faces, which passes this limit and is refused by
  // subdivide_geodesic below.
  if (too_many_faces(geodesic_face_count(base, m, n), "geodesic division: ",
                     errmsg))
    return 1;
  if (!subdivide_geodesic(&geom, base, m, n, coord3(0, 0, 0))) {
    set_msg(errmsg, "geodesic division: invalid division");
    return 1;
  }
  if (colours_of(geom)) {
    res_coloring clrng(&geom);
    clrng.add_map(make_color_map(
        "rng256_R1:0.7:1:0.5:1G1:0.4:1:0.3:1B1:0.2:1:0.7:1%", nullptr));
    clrng.colour_faces_by_ranked_angles(true);
  }
  return 0;
}
