/*
 * Finds a Johnson solid by number or words and builds it at unit edge. A request enters through
 * make_johnson_model, which turns the name into a row index, runs that row's maker and colours the
 * result. A few makers build a solid directly; the others are bonds that run a base maker and a
 * cap maker and join the two at one face each. Since either maker may itself be a table row, one
 * request can unwind through several solids. Face numbers in the rows depend on the exact face
 * order each maker leaves, so changing a maker can break the rows built on it.
 */
#include "solids/johnson.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "base/mat_utils.h"
#include "base/msg_buf.h"
#include "base/parse_utils.h"
#include "base/vec_utils.h"
#include "geometry/geom_if.h"
#include "geometry/orient.h"
#include "models/abbrevs.h"
#include "models/families.h"
#include "models/services.h"
#include "solids/bond.h"
#include "solids/johnson_coords.h"
#include "solids/polygon.h"

namespace {

// Also the declared size of the table: with fewer rows the rest would be zero-filled, leaving
// entries without a maker, so the number and the rows must change together.
const int johnson_count = 92;

// The long forms must be spelled as in the table's names, because the lookup compares the expanded
// text with them letter by letter.
const abbrev_entry johnson_abbrevs[] = {
    {"tri", "triangular"}, {"sq", "square"},        {"squ", "square"},
    {"pe", "pentagonal"},  {"pen", "pentagonal"},   {"el", "elongated"},
    {"ge", "gyroelongated"}, {"tr", "truncated"},   {"au", "augmented"},
    {"ba", "biaugmented"}, {"ta", "triaugmented"}};

// Unit-edge building blocks: {N/1} polygon solids of subtype 0.
template <class S, int N> void unit_block(geom_if &geom)
{
  S solid(N, 1);
  make_unit_edge_poly(geom, solid);
}
// Each instance is an ordinary function taking only the geometry, so its address can serve as a
// maker in a row or as a template argument of bond.
template <int N> void pyramid_n(geom_if &g) { unit_block<pyramid, N>(g); }
template <int N> void prism_n(geom_if &g) { unit_block<prism, N>(g); }
template <int N> void antiprism_n(geom_if &g) { unit_block<antiprism, N>(g); }
template <int N> void cupola_n(geom_if &g) { unit_block<cupola, N>(g); }

// A catalogue model at unit edge.
void load_model(geom_if &geom, const char *name, bool reverse = false)
{
  geom.make_model(name);
  if (reverse)
    reverse_all_faces(geom);
  // Pieces meet edge to edge on a shared face, so catalogue models are brought to the same edge
  // length as the polygon solids.
  scale_to_unit_edge(geom);
}
void model_tr_tet(geom_if &g) { load_model(g, "tr_tet"); }
void model_tr_cube(geom_if &g) { load_model(g, "tr_cube"); }
void model_tr_dod(geom_if &g) { load_model(g, "tr_dod"); }
void model_std_dod(geom_if &g) { load_model(g, "std_dod"); }
// The standard icosahedron's faces point inward.
void model_std_ico(geom_if &g) { load_model(g, "std_ico", true); }

// Declared ahead of its definition because jn reads the table while the table's rows name jn. The
// read happens when a maker runs, so a row may refer to a later one: J75 runs J79, then J82, then
// J83. The references must not form a loop, or the build would never end.
extern const johnson_entry johnson_table[johnson_count];

// The maker of solid J.
template <int J> void jn(geom_if &g) { johnson_table[J - 1].maker(g); }

template <johnson_maker B, johnson_maker C, int BF, int CF, int OFF>
void bond(geom_if &g)
{
  // Successive bonds on one base work down the face numbers, because dropping a face shifts only
  // those above it. J49 covers square 4 of the triangular prism, J50 then square 3 and J51 square
  // 2, each still under its first number.
  attach_solid(g, B, C, BF, CF, OFF);
}

// J6: the half of an icosidodecahedron above a decagon through its centre.
void pentagonal_rotunda(geom_if &geom)
{
  load_model(geom, "std_icosid");
  if (geom.view_faces().empty())
    return; // the model failed to build
  // Face 0 has to be a pentagon: only a cut through the centre at right angles to a five-fold axis
  // gives the decagon.
  const mat4 r =
      make_rotation_onto(centroid(geom.view_vertices(), geom.face_at(0)),
                         unit_y);
  for (auto &v : geom.vertex_store())
    v = r * v;
  std::vector<int> below;
  // The ten vertices on the cutting plane can come out a rounding error below zero. The tolerance
  // keeps them, as they are the corners of the decagon.
  for (int i = 0; i < (int)geom.view_vertices().size(); i++)
    if (geom.vertex_at(i).y < -1e-12)
      below.push_back(i);
  // The numbers are gathered first and removed in one call, so the loop never runs over a list
  // that is being renumbered. Of 30 vertices 20 stay, and of 32 faces 16.
  geom.remove_vertices(below);
  // The decagon (appended as face 16) becomes face 0, the base that the
  // recipes bond onto.
  if (close_holes(geom) && geom.view_faces().size() == 17)
    std::swap(geom.edit_faces()[0], geom.edit_faces()[16]);
}

// J63: three vertices cut off the icosahedron, each hole closed in turn.
void tridiminished_icosahedron(geom_if &geom)
{
  model_std_ico(geom);
  // Each cut replaces five triangles with a pentagon, so 20 faces become 20 - 15 + 3 = 8.
  // Neighbouring pentagons share an edge that would lose both its triangles if all three cuts came
  // first, and the holes would run together. Going from the highest number down, no removal can
  // shift a vertex still to be cut.
  for (int v : {9, 8, 1}) {
    geom.remove_vertex(v);
    close_holes(geom);
  }
}

void diminished_rhombicosid(geom_if &geom, const std::vector<int> &cut)
{
  load_model(geom, "rhombicosid");
  // Each group of five vertices takes 11 of the 62 faces with it, and closing the hole adds a
  // decagon at the end. J80 thus has 62 - 22 + 2 = 42 faces with decagons 40 and 41, and J83 has
  // 62 - 33 + 3 = 32 with decagons 29 to 31. Rows that put cupolae back rely on this: J77 fills
  // face 41 of J80, and J72 then fills face 40.
  geom.remove_vertices(cut);
  close_holes(geom);
}

// J80: two opposite pentagonal cupolae cut off (the vertices of two
// opposite pentagons).
void parabidiminished_rhombicosid(geom_if &geom)
{
  diminished_rhombicosid(geom, {0, 1, 4, 7, 11, 51, 52, 55, 58, 59});
}

// J83: three pentagonal cupolae cut off, their pentagons pairwise
// separated by one pentagon.
void tridiminished_rhombicosid(geom_if &geom)
{
  diminished_rhombicosid(
      geom, {0, 1, 4, 7, 11, 24, 29, 36, 41, 47, 31, 32, 43, 44, 53});
}

void snub_antiprism_2(geom_if &g) { make_polygon_model(g, "snu2", nullptr); }
void snub_antiprism_4(geom_if &g) { make_polygon_model(g, "snu4", nullptr); }

// Row J builds solid J. A bond row names the base, the cap, the base face,
// the cap face and the turn of the cap in vertex steps; a base's faces are
// counted as its maker leaves them (a bond drops the base face and appends
// the cap's faces after the rest). Faces and vertices of catalogue models
// are numbered as this program builds those models.
// clang-format off
const johnson_entry johnson_table[johnson_count] = {
  {pyramid_n<4>, "square pyramid"},
  {pyramid_n<5>, "pentagonal pyramid"},
  {cupola_n<3>, "triangular cupola"},
  {cupola_n<4>, "square cupola"},
  {cupola_n<5>, "pentagonal cupola"},
  {pentagonal_rotunda, "pentagonal rotunda"},
  {bond<prism_n<3>, pyramid_n<3>, 0, 0, 0>, "elongated triangular pyramid"},
  {bond<prism_n<4>, jn<1>, 0, 0, 0>, "elongated square pyramid"},
  {bond<prism_n<5>, jn<2>, 0, 0, 0>, "elongated pentagonal pyramid"},
  {bond<antiprism_n<4>, jn<1>, 0, 0, 0>, "gyroelongated square pyramid"},
  {bond<antiprism_n<5>, jn<2>, 0, 0, 0>, "gyroelongated pentagonal pyramid"},
  {bond<pyramid_n<3>, pyramid_n<3>, 0, 0, 0>, "triangular dipyramid"},
  {bond<jn<2>, jn<2>, 0, 0, 0>, "pentagonal dipyramid"},
  {bond<jn<7>, pyramid_n<3>, 0, 0, 0>, "elongated triangular dipyramid"},
  {bond<jn<8>, jn<1>, 0, 0, 0>, "elongated square dipyramid"},
  {bond<jn<9>, jn<2>, 0, 0, 0>, "elongated pentagonal dipyramid"},
  {bond<jn<10>, jn<1>, 0, 0, 0>, "gyroelongated square dipyramid"},
  {bond<prism_n<6>, jn<3>, 0, 0, 0>, "elongated triangular cupola"},
  {bond<prism_n<8>, jn<4>, 0, 0, 0>, "elongated square cupola"},
  {bond<prism_n<10>, jn<5>, 0, 0, 0>, "elongated pentagonal cupola"},
  {bond<prism_n<10>, jn<6>, 0, 0, 0>, "elongated pentagonal rotunda"},
  {bond<antiprism_n<6>, jn<3>, 0, 0, 0>, "gyroelongated triangular cupola"},
  {bond<antiprism_n<8>, jn<4>, 0, 0, 0>, "gyroelongated square cupola"},
  {bond<antiprism_n<10>, jn<5>, 0, 0, 0>, "gyroelongated pentagonal cupola"},
  {bond<antiprism_n<10>, jn<6>, 0, 0, 0>, "gyroelongated pentagonal rotunda"},
  {bond<prism_n<3>, prism_n<3>, 4, 4, 0>, "gyrobifastigium"},
  {bond<jn<3>, jn<3>, 0, 0, 1>, "triangular orthobicupola"},
  {bond<jn<4>, jn<4>, 0, 0, 1>, "square orthobicupola"},
  {bond<jn<4>, jn<4>, 0, 0, 0>, "square gyrobicupola"},
  {bond<jn<5>, jn<5>, 0, 0, 1>, "pentagonal orthobicupola"},
  {bond<jn<5>, jn<5>, 0, 0, 0>, "pentagonal gyrobicupola"},
  {bond<jn<6>, jn<5>, 0, 0, 0>, "pentagonal orthocupolarotunda"},
  {bond<jn<6>, jn<5>, 0, 0, 1>, "pentagonal gyrocupolarotunda"},
  {bond<jn<6>, jn<6>, 0, 0, 1>, "pentagonal orthobirotunda"},
  {bond<jn<18>, jn<3>, 0, 0, 0>, "elongated triangular orthobicupola"},
  {bond<jn<18>, jn<3>, 0, 0, 1>, "elongated triangular gyrobicupola"},
  {bond<jn<19>, jn<4>, 0, 0, 1>, "elongated square gyrobicupola"},
  {bond<jn<20>, jn<5>, 0, 0, 0>, "elongated pentagonal orthobicupola"},
  {bond<jn<20>, jn<5>, 0, 0, 1>, "elongated pentagonal gyrobicupola"},
  {bond<jn<21>, jn<5>, 0, 0, 1>, "elongated pentagonal orthocupolarotunda"},
  {bond<jn<21>, jn<5>, 0, 0, 0>, "elongated pentagonal gyrocupolarotunda"},
  {bond<jn<21>, jn<6>, 0, 0, 0>, "elongated pentagonal orthobirotunda"},
  {bond<jn<21>, jn<6>, 0, 0, 1>, "elongated pentagonal gyrobirotunda"},
  {bond<jn<22>, jn<3>, 0, 0, 0>, "gyroelongated triangular bicupola"},
  {bond<jn<23>, jn<4>, 0, 0, 0>, "gyroelongated square bicupola"},
  {bond<jn<24>, jn<5>, 0, 0, 0>, "gyroelongated pentagonal bicupola"},
  {bond<jn<25>, jn<5>, 0, 0, 0>, "gyroelongated pentagonal cupolarotunda"},
  {bond<jn<25>, jn<6>, 0, 0, 0>, "gyroelongated pentagonal birotunda"},
  {bond<prism_n<3>, jn<1>, 4, 0, 0>, "augmented triangular prism"},
  {bond<jn<49>, jn<1>, 3, 0, 0>, "biaugmented triangular prism"},
  {bond<jn<50>, jn<1>, 2, 0, 0>, "triaugmented triangular prism"},
  {bond<prism_n<5>, jn<1>, 4, 0, 0>, "augmented pentagonal prism"},
  {bond<jn<52>, jn<1>, 2, 0, 0>, "biaugmented pentagonal prism"},
  {bond<prism_n<6>, jn<1>, 7, 0, 0>, "augmented hexagonal prism"},
  {bond<jn<54>, jn<1>, 4, 0, 0>, "parabiaugmented hexagonal prism"},
  {bond<jn<54>, jn<1>, 5, 0, 0>, "metabiaugmented hexagonal prism"},
  {bond<jn<56>, jn<1>, 3, 0, 0>, "triaugmented hexagonal prism"},
  {bond<model_std_dod, jn<2>, 9, 0, 0>, "augmented dodecahedron"},
  {bond<jn<58>, jn<2>, 0, 0, 0>, "parabiaugmented dodecahedron"},
  {bond<jn<58>, jn<2>, 3, 0, 0>, "metabiaugmented dodecahedron"},
  {bond<jn<60>, jn<2>, 2, 0, 0>, "triaugmented dodecahedron"},
  {bond<jn<63>, jn<2>, 5, 0, 0>, "metabidiminished icosahedron"},
  {tridiminished_icosahedron, "tridiminished icosahedron"},
  {bond<jn<63>, pyramid_n<3>, 0, 0, 0>, "augmented tridiminished icosahedron"},
  {bond<model_tr_tet, jn<3>, 0, 0, 1>, "augmented truncated tetrahedron"},
  {bond<model_tr_cube, jn<4>, 0, 0, 1>, "augmented truncated cube"},
  {bond<jn<66>, jn<4>, 10, 0, 0>, "biaugmented truncated cube"},
  {bond<model_tr_dod, jn<5>, 0, 0, 1>, "augmented truncated dodecahedron"},
  {bond<jn<68>, jn<5>, 28, 0, 0>, "parabiaugmented truncated dodecahedron"},
  {bond<jn<68>, jn<5>, 10, 0, 0>, "metabiaugmented truncated dodecahedron"},
  {bond<jn<70>, jn<5>, 21, 0, 1>, "triaugmented truncated dodecahedron"},
  {bond<jn<77>, jn<5>, 40, 0, 0>, "gyrate rhombicosidodecahedron"},
  {bond<jn<77>, jn<5>, 40, 0, 1>, "parabigyrate rhombicosidodecahedron"},
  {bond<jn<79>, jn<5>, 29, 0, 1>, "metabigyrate rhombicosidodecahedron"},
  {bond<jn<79>, jn<5>, 29, 0, 0>, "trigyrate rhombicosidodecahedron"},
  {bond<jn<80>, jn<5>, 41, 0, 0>, "diminished rhombicosidodecahedron"},
  {bond<jn<80>, jn<5>, 41, 0, 1>, "paragyrate diminished rhombicosidodecahedron"},
  {bond<jn<82>, jn<5>, 29, 0, 0>, "metagyrate diminished rhombicosidodecahedron"},
  {bond<jn<82>, jn<5>, 29, 0, 1>, "bigyrate diminished rhombicosidodecahedron"},
  {parabidiminished_rhombicosid, "parabidiminished rhombicosidodecahedron"},
  {bond<jn<83>, jn<5>, 30, 0, 0>, "metabidiminished rhombicosidodecahedron"},
  {bond<jn<83>, jn<5>, 30, 0, 1>, "gyrate bidiminished rhombicosidodecahedron"},
  {tridiminished_rhombicosid, "tridiminished rhombicosidodecahedron"},
  {snub_antiprism_2, "snub disphenoid"},
  {snub_antiprism_4, "snub square antiprism"},
  {make_sphenocorona, "sphenocorona"},
  {bond<jn<86>, jn<1>, 8, 0, 0>, "augmented sphenocorona"},
  {make_sphenomegacorona, "sphenomegacorona"},
  {make_hebesphenomegacorona, "hebesphenomegacorona"},
  {make_disphenocingulum, "disphenocingulum"},
  {make_bilunabirotunda, "bilunabirotunda"},
  {make_tri_hebesphenorotunda, "triangular hebesphenorotunda"},
};
// clang-format on

// Spaces collapsed to one, none leading, one trailing dropped.
std::string collapse_spaces(const std::string &name)
{
  std::string out;
  // A space is kept only after a character that is not a space, so "  square   cupola " becomes
  // "square cupola". Other white space passes through unchanged.
  for (char c : name)
    if (c != ' ' || (!out.empty() && out.back() != ' '))
      out += c;
  if (!out.empty() && out.back() == ' ')
    out.pop_back();
  return out;
}

} // namespace

johnson_list::johnson_list() : count(johnson_count), entries(johnson_table) {}

// The index is 0-based and is not checked here; it must lie in 0 to count - 1, as the results of a
// successful lookup do.
bool johnson_list::build_solid(geom_if &geom, int index) const
{
  entries[index].maker(geom);
  return true;
}

// Returns a 0-based row index or -1. A text that is wholly a number, with or without a leading j,
// is decided by its value alone: "J27" gives 26, while "0" and "93" give -1 without a search by
// name.
int johnson_list::find_by_name(const std::string &name) const
{
  std::string text = collapse_spaces(name);
  // Empty text would count as a prefix of the first row and select J1.
  if (text.empty())
    return -1;

  // The j is skipped only for the number test; text keeps it for the comparison with names.
  const char *num = text.c_str();
  if (*num == 'j' || *num == 'J')
    num++;
  char *end;
  // strtol sets errno on overflow but does not clear it on success, so an old value would make a
  // good number look out of range.
  errno = 0;
  const long n = strtol(num, &end, 10);
  if (end != num && *end == '\0')
    return (n >= 1 && n <= count && errno == 0) ? int(n - 1) : -1;

  // The names in the table are all lower case, so folding the input is enough. The cast matters
  // because tolower is undefined for negative char values.
  for (auto &c : text)
    c = std::tolower((unsigned char)c);
  // An exact match returns at once, while a prefix match is only remembered until all rows have
  // been tried. For "gyroelongated square" no row is equal, so the result is 9, the pyramid J10,
  // ahead of J17, J23 and J45.
  int first_prefix = -1;
  for (int i = 0; i < count; i++) {
    const std::string row = entries[i].name;
    if (row == text)
      return i;
    if (first_prefix < 0 && row.compare(0, text.size(), text) == 0)
      first_prefix = i;
  }
  return first_prefix;
}

void attach_solid(geom_if &geom, johnson_maker base, johnson_maker cap,
                  int base_face, int cap_face, int offset)
{
  base(geom);
  geom_v part;
  cap(part);
  // Bonding reads both faces whole: a piece that failed to build is not
  // bonded.
  const int nf = geom.view_faces().size(), np = part.view_faces().size();
  // Two faces can be joined only if they have equally many sides. Otherwise geom keeps the base
  // alone and the caller gets no signal.
  if (base_face >= nf || cap_face >= np ||
      geom.face_at(base_face).size() != part.face_at(cap_face).size())
    return;
  // For a cupola, one step of offset swaps the places of its triangles and squares around the
  // joint. That is the whole difference between J30, with offset 1, and J31, with offset 0.
  bond_faces(geom, part, base_face, cap_face, offset, true);
}

void attach_solid_turned(geom_if &geom, johnson_maker base, johnson_maker cap,
                         int base_face, int cap_face)
{
  attach_solid(geom, base, cap, base_face, cap_face, 1);
}

// Returns -1 when the name does not have the form of a Johnson name, 1 with a message when it has
// the form but fits no solid, and 0 after building. In the first two cases geom is left untouched.
int make_johnson_model(geom_if &geom, std::string name, char *errmsg)
{
  if (name.size() < 2 || (name[0] != 'j' && name[0] != 'J') ||
      name.find('.') != std::string::npos)
    return -1;

  const johnson_list list;
  int index;
  int num;
  if (parse_int(name.c_str() + 1, &num)) {
    // The number in the name is 1-based: "j92" gives index 91, while "j0" and "j93" are errors.
    if (num < 1 || num > list.count) {
      set_msg(errmsg, "Johnson polyhedron number out of range");
      return 1;
    }
    index = num - 1;
  }
  else {
    // Words need a separator after the j, so another name that merely starts with that letter
    // yields -1 instead of an error. Past this point the name is taken as a Johnson name, and a
    // failed lookup gives 1.
    if (name[1] != '_' && name[1] != ' ')
      return -1;
    // Abbreviations are matched without regard to case, like the names
    // they stand for.
    for (auto &c : name)
      c = std::tolower((unsigned char)c);
    index = list.find_by_name(
        expand_abbrevs(name, johnson_abbrevs,
                       sizeof(johnson_abbrevs) / sizeof(johnson_abbrevs[0])));
    if (index < 0) {
      set_msg(errmsg, "invalid Johnson polyhedron name");
      return 1;
    }
  }
  list.build_solid(geom, index);
  // Colouring waits for the finished solid, because bonds drop faces and append others while it is
  // being built.
  colour_model(geom);
  return 0;
}
