/*
 * Builds the standard polyhedra and selects one by name for models called "std_" plus a word.
 * make_std_model looks the word up in a table and calls the builder found there, which clears geom
 * before filling it. Some builders copy fixed tables through set_solid, some cut a table solid
 * with truncate_platonic, and others gather the vertices of scratch solids and take a hull. The
 * derived solids depend on the size and pose of the tables, so a change to one table reaches every
 * solid built from it. The remaining table rows point to builders in std_poly_hull.cpp.
 */
#include "models/std_poly.h"

#include <cmath>
#include <string>

#include "base/mat_utils.h"
#include "base/msg_buf.h"
#include "geometry/col_geom.h"
#include "geometry/geom_if.h"
#include "geometry/hull.h"
#include "geometry/orient.h"
#include "models/families.h"
#include "models/std_poly_orient.h"
#include "models/truncate.h"
#include "models/vector_star.h"

using std::vector;

namespace {

const double phi = 1.618033988749895;
// 1 / phi, which is also phi - 1.
const double inv_phi = 0.6180339887498948;

void set_solid(geom_if &geom, const vector<coord3> &verts,
               const vector<vector<int>> &faces, bool turn)
{
  geom.clear_geometry();
  for (const auto &v : verts)
    geom.append_vertex(v);
  // The turn moves coordinates only and leaves vertex numbers alone, so the face table holds with
  // or without it.
  if (turn)
    quarter_turn(geom);
  for (const auto &f : faces)
    geom.append_face(f);
}

// A vertex index is its sign pattern read as bits, a minus in x counting 4, in y 2 and in z 1:
// index 5 is (-1, 1, -1). The face tables of the cube and the dodecahedron both rely on this
// order.
const vector<coord3> &cube_verts()
{
  static const vector<coord3> verts = {
      {1, 1, 1},   {1, 1, -1},   {1, -1, 1},   {1, -1, -1},
      {-1, 1, 1},  {-1, 1, -1},  {-1, -1, 1},  {-1, -1, -1}};
  return verts;
}

// Cuts every vertex of the solid that base builds. The scale is applied before the cut and sets
// only the size, while ratio is a fraction of each edge and sets the shape. Above 0.5 the two cuts
// on an edge would pass each other.
void truncate_platonic(geom_if &geom, void (*base)(geom_if &), double scale,
                       double ratio)
{
  base(geom);
  if (scale != 1.0)
    scale_geom(geom, scale);
  truncate_verts(geom, ratio, 0);
  orient_faces(geom);
}

// The vertices of a solid built into a scratch geometry, optionally scaled.
vector<coord3> solid_verts(void (*build)(geom_if &), double scale = 1.0)
{
  // Builders clear their target, so each runs in a geometry of its own and callers can join
  // several vertex lists.
  col_geom_v scratch;
  build(scratch);
  if (scale != 1.0)
    scale_geom(scratch, scale);
  return scratch.view_vertices();
}

// The points must surround the origin, because orient_and_sort_faces judges outward from there.
void hull_of(geom_if &geom, const vector<coord3> &verts)
{
  geom.clear_geometry();
  geom.append_vertices(verts);
  append_hull_faces(geom, "");
  orient_and_sort_faces(geom);
}

} // namespace

void scale_geom(geom_if &geom, double factor)
{
  mat4 m;
  // Entries 0, 5 and 10 are the diagonal, so x, y and z scale alike.
  m[0] = m[5] = m[10] = factor;
  transform_vertices(geom, m);
}

void quarter_turn(geom_if &geom)
{
  transform_vertices(geom, make_rotation_xyz(0, 0, 1.5707963267948966));
}

void make_tetrahedron(geom_if &geom)
{
  // These are the four cube corners whose coordinates multiply to +1, so the edge is a diagonal of
  // the cube's face.
  set_solid(geom, {{-1, 1, -1}, {-1, -1, 1}, {1, 1, 1}, {1, -1, -1}},
            {{0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {2, 1, 3}}, false);
}

void make_cube(geom_if &geom)
{
  set_solid(geom, cube_verts(),
            {{0, 4, 6, 2},
             {1, 3, 7, 5},
             {0, 2, 3, 1},
             {4, 5, 7, 6},
             {0, 1, 5, 4},
             {2, 6, 7, 3}},
            false);
}

void make_octahedron(geom_if &geom)
{
  // Opposite vertices are neighbours in the list (0 and 1, 2 and 3, 4 and 5), and each face takes
  // one from each pair.
  set_solid(geom,
            {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}},
            {{0, 2, 4},
             {0, 4, 3},
             {0, 3, 5},
             {0, 5, 2},
             {1, 4, 2},
             {1, 3, 4},
             {1, 5, 3},
             {1, 2, 5}},
            false);
}

// The table's faces run clockwise seen from outside; they are kept so.
void make_icosahedron(geom_if &geom)
{
  // Each group of four vertices is a rectangle of sides 2 and 2 phi in one coordinate plane: x =
  // 0, then y = 0, then z = 0. The short sides are edges of the solid.
  set_solid(geom,
            {{0, phi, 1},
             {0, -phi, 1},
             {0, -phi, -1},
             {0, phi, -1},
             {1, 0, phi},
             {1, 0, -phi},
             {-1, 0, -phi},
             {-1, 0, phi},
             {phi, 1, 0},
             {-phi, 1, 0},
             {-phi, -1, 0},
             {phi, -1, 0}},
            {{0, 4, 7},   {1, 7, 4},   {2, 5, 6},   {3, 6, 5},   {4, 8, 11},
             {5, 11, 8},  {6, 9, 10},  {7, 10, 9},  {8, 0, 3},   {9, 3, 0},
             {10, 1, 2},  {11, 2, 1},  {0, 8, 4},   {0, 7, 9},   {1, 4, 11},
             {1, 10, 7},  {2, 11, 5},  {2, 6, 10},  {3, 5, 8},   {3, 9, 6}},
            true);
}

void make_dodecahedron(geom_if &geom)
{
  // Vertices 0 to 7 are the cube's and 8 to 19 the twelve added ones. All lie at distance sqrt 3
  // from the origin: for (0, inv_phi, phi) the squares are 0.382 + 2.618 = 3.
  vector<coord3> verts = cube_verts();
  const vector<coord3> rest = {
      {0, inv_phi, phi},  {0, inv_phi, -phi}, {0, -inv_phi, -phi},
      {0, -inv_phi, phi}, {phi, 0, inv_phi},  {-phi, 0, inv_phi},
      {-phi, 0, -inv_phi}, {phi, 0, -inv_phi}, {inv_phi, phi, 0},
      {inv_phi, -phi, 0}, {-inv_phi, -phi, 0}, {-inv_phi, phi, 0}};
  verts.insert(verts.end(), rest.begin(), rest.end());
  set_solid(geom, verts,
            {{12, 15, 1, 16, 0},
             {8, 11, 2, 12, 0},
             {16, 19, 4, 8, 0},
             {15, 12, 2, 17, 3},
             {10, 9, 1, 15, 3},
             {17, 18, 7, 10, 3},
             {19, 16, 1, 9, 5},
             {14, 13, 4, 19, 5},
             {9, 10, 7, 14, 5},
             {13, 14, 7, 18, 6},
             {11, 8, 4, 13, 6},
             {18, 17, 2, 11, 6}},
            true);
}

void make_truncated_tetrahedron(geom_if &geom)
{
  // The tripled edge, 6 sqrt 2, loses a third at each end and keeps 2 sqrt 2, the edge of the
  // plain tetrahedron.
  truncate_platonic(geom, make_tetrahedron, 3, 0.3333333333333333);
}

void make_truncated_cube(geom_if &geom)
{
  // The ratio is 1 - 1 / sqrt 2. An edge of 2 loses 0.586 at each end and keeps 0.828; the cut
  // across the right angle is 0.586 * sqrt 2 = 0.828 too, so the octagons are regular.
  truncate_platonic(geom, make_cube, 1, 0.2928932188134524);
}

void make_truncated_octahedron(geom_if &geom)
{
  truncate_platonic(geom, make_octahedron, 3, 0.3333333333333333);
}

void make_truncated_dodecahedron(geom_if &geom)
{
  // The ratio is 1 / (phi + 2). A unit edge keeps 0.447, and the cut across a pentagon's corner is
  // 0.276 * phi = 0.447 as well.
  truncate_platonic(geom, make_dodecahedron, 1, 0.276393202250021);
}

void make_truncated_icosahedron(geom_if &geom)
{
  truncate_platonic(geom, make_icosahedron, 1, 0.3333333333333333);
  // The icosahedron it is cut from faces inward; a model of its own should
  // face outward like every other.
  reverse_all_faces(geom);
}

void make_cuboctahedron(geom_if &geom)
{
  // Exactly 0.5 selects the merging path of truncate_vertex_list: the cube's 24 cuts become 12
  // edge midpoints.
  truncate_platonic(geom, make_cube, 1, 0.5);
}

void make_icosidodecahedron(geom_if &geom)
{
  truncate_platonic(geom, make_dodecahedron, 1, 0.5);
}

void make_rhombic_dodecahedron(geom_if &geom)
{
  vector<coord3> verts = solid_verts(make_cube);
  // Doubling puts (2, 0, 0) and (0, 2, 0) in the plane x + y = 2 with (1, 1, 1) and (1, 1, -1), so
  // the four make one rhombus. Undoubled, the added points would lie in the cube's own faces.
  const vector<coord3> oct = solid_verts(make_octahedron, 2);
  verts.insert(verts.end(), oct.begin(), oct.end());
  hull_of(geom, verts);
}

void make_rhombic_triacontahedron(geom_if &geom)
{
  // The two tables fit without scaling: before their common quarter turn, the icosahedron's edge
  // (0, phi, 1) to (0, phi, -1) crosses the dodecahedron's edge (inv_phi, phi, 0) to (-inv_phi,
  // phi, 0) at right angles in (0, phi, 0), giving the diagonals of a rhombus.
  vector<coord3> verts = solid_verts(make_icosahedron);
  const vector<coord3> dod = solid_verts(make_dodecahedron);
  verts.insert(verts.end(), dod.begin(), dod.end());
  hull_of(geom, verts);
}

void make_rhombic_enneacontahedron(geom_if &geom)
{
  geom.clear_geometry();
  // The star has ten directions, each with its opposite. The sums of a pair run from -v to v, so
  // the result is centred on the origin, as orient_and_sort_faces needs.
  make_vector_sum_hull(geom,
                       solid_verts(make_dodecahedron, 0.19098300562505258));
  orient_and_sort_faces(geom);
}

namespace {

struct std_entry {
  const char *name;
  void (*build)(geom_if &);
};

// Names after "std_", each builder with its long name first.
const std_entry std_names[] = {
    {"tetrahedron", make_tetrahedron},
    {"tet", make_tetrahedron},
    {"truncated_tetrahedron", make_truncated_tetrahedron},
    {"tr_tetrahedron", make_truncated_tetrahedron},
    {"tr_tet", make_truncated_tetrahedron},
    {"cube", make_cube},
    {"truncated_cube", make_truncated_cube},
    {"tr_cube", make_truncated_cube},
    {"snub_cube", make_snub_cube},
    {"sn_cube", make_snub_cube},
    {"octahedron", make_octahedron},
    {"oct", make_octahedron},
    {"truncated_octahedron", make_truncated_octahedron},
    {"tr_octahedron", make_truncated_octahedron},
    {"tr_oct", make_truncated_octahedron},
    {"dodecahedron", make_dodecahedron},
    {"dod", make_dodecahedron},
    {"truncated_dodecahedron", make_truncated_dodecahedron},
    {"tr_dodecahedron", make_truncated_dodecahedron},
    {"tr_dod", make_truncated_dodecahedron},
    {"snub_dodecahedron", make_snub_dodecahedron},
    {"snub_dod", make_snub_dodecahedron},
    {"sn_dodecahedron", make_snub_dodecahedron},
    {"sn_dod", make_snub_dodecahedron},
    {"icosahedron", make_icosahedron},
    {"icosa", make_icosahedron},
    {"ico", make_icosahedron},
    {"truncated_icosahedron", make_truncated_icosahedron},
    {"tr_icosahedron", make_truncated_icosahedron},
    {"tr_icosa", make_truncated_icosahedron},
    {"tr_ico", make_truncated_icosahedron},
    {"cuboctahedron", make_cuboctahedron},
    {"cubo", make_cuboctahedron},
    {"truncated_cuboctahedron", make_truncated_cuboctahedron},
    {"tr_cuboctahedron", make_truncated_cuboctahedron},
    {"tr_cubo", make_truncated_cuboctahedron},
    {"icosidodecahedron", make_icosidodecahedron},
    {"icosid", make_icosidodecahedron},
    {"truncated_icosidodecahedron", make_truncated_icosidodecahedron},
    {"tr_icosidodecahedron", make_truncated_icosidodecahedron},
    {"tr_icosid", make_truncated_icosidodecahedron},
    {"rhombicuboctahedron", make_rhombicuboctahedron},
    {"rhombicubo", make_rhombicuboctahedron},
    {"rh_cubo", make_rhombicuboctahedron},
    {"rhombicosidodecahedron", make_rhombicosidodecahedron},
    {"rhombicosid", make_rhombicosidodecahedron},
    {"rh_icosid", make_rhombicosidodecahedron},
    {"rhombic_dodecahedron", make_rhombic_dodecahedron},
    {"rh_dodecahedron", make_rhombic_dodecahedron},
    {"rh_dod", make_rhombic_dodecahedron},
    {"rd", make_rhombic_dodecahedron},
    {"rhombic_triacontahedron", make_rhombic_triacontahedron},
    {"rh_triacontahedron", make_rhombic_triacontahedron},
    {"rh_tri", make_rhombic_triacontahedron},
    {"rt", make_rhombic_triacontahedron},
    {"rhombic_enneacontahedron", make_rhombic_enneacontahedron},
    {"rh_enneacontahedron", make_rhombic_enneacontahedron},
    {"rh_ennea", make_rhombic_enneacontahedron},
    {"re", make_rhombic_enneacontahedron},
};

} // namespace

// Returns -1 when the name is not of this family ("std_" alone, or any name with a dot), 1 with a
// message when the word is unknown, and 0 once built. geom is touched only after a match.
int make_std_model(geom_if &geom, std::string name, char *errmsg)
{
  if (name.size() <= 4 || name.compare(0, 4, "std_") != 0 ||
      name.find('.') != std::string::npos)
    return -1;
  const std::string rest = name.substr(4);
  // The match is exact and case sensitive: "std_rd" finds the row "rd", while "std_RD" is an
  // error.
  for (const auto &entry : std_names)
    if (rest == entry.name) {
      entry.build(geom);
      return 0;
    }
  set_msg(errmsg, "invalid standard polyhedron name");
  return 1;
}
