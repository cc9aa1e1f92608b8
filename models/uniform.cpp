/*
 * Holds the fixed table of uniform polyhedra, turns a number, symbol or name into a row of it, and
 * builds the solid of a row. The usual path is find_by_name for an index, then build_solid with
 * that index; both rely on the table and count that the constructor sets. build_solid hands the
 * row number to wythoff_construct, reads vertices, neighbours and face incidences from the result,
 * and has make_face_cycle put the corners of each face in order. The geometry is filled only after
 * every face has closed, then oriented and aligned.
 */
#include "models/uniform.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "geometry/geom_if.h"
#include "geometry/orient.h"
#include "models/abbrevs.h"
#include "models/wythoff.h"

namespace {

// Row order matters: entry number N is row N - 1, build_solid passes that number on as "#N", and a
// partial name goes to the first row that fits, so moving a row changes what numbers and short
// names select. Names are compared with lower-cased text, so one written here with capitals could
// not be found.
const uniform_entry uniform_table[] = {
    {"3|2 3", "tetrahedron",
     "tetrahedron", 15, 1}, // 1
    {"2 3|3", "truncated tetrahedron",
     "triakistetrahedron", 16, 6}, // 2
    {"3/2 3|3", "octahemioctahedron",
     "octahemioctacron", 37, 68}, // 3
    {"3/2 3|2", "tetrahemihexahedron",
     "tetrahemihexacron", 36, 67}, // 4
    {"4|2 3", "octahedron",
     "cube", 17, 2}, // 5
    {"3|2 4", "cube",
     "octahedron", 18, 3}, // 6
    {"2|3 4", "cuboctahedron",
     "rhombic dodecahedron", 19, 11}, // 7
    {"2 4|3", "truncated octahedron",
     "tetrakishexahedron", 20, 7}, // 8
    {"2 3|4", "truncated cube",
     "triakisoctahedron", 21, 8}, // 9
    {"3 4|2", "rhombicuboctahedron",
     "deltoidal icositetrahedron", 22, 13}, // 10
    {"2 3 4|", "truncated cuboctahedron",
     "disdyakisdodecahedron", 23, 15}, // 11
    {"|2 3 4", "snub cube",
     "pentagonal icositetrahedron", 24, 17}, // 12
    {"3/2 4|4", "small cubicuboctahedron",
     "small hexacronic icositetrahedron", 38, 69}, // 13
    {"3 4|4/3", "great cubicuboctahedron",
     "great hexacronic icositetrahedron", 50, 77}, // 14
    {"4/3 4|3", "cubohemioctahedron",
     "hexahemioctacron", 51, 78}, // 15
    {"4/3 3 4|", "cubitruncated cuboctahedron",
     "tetradyakishexahedron", 52, 79}, // 16
    {"3/2 4|2", "great rhombicuboctahedron",
     "great deltoidal icositetrahedron", 59, 85}, // 17
    {"3/2 2 4|", "small rhombihexahedron",
     "small rhombihexacron", 60, 86}, // 18
    {"2 3|4/3", "stellated truncated hexahedron",
     "great triakisoctahedron", 66, 92}, // 19
    {"4/3 2 3|", "great truncated cuboctahedron",
     "great disdyakisdodecahedron", 67, 93}, // 20
    {"4/3 3/2 2|", "great rhombihexahedron",
     "great rhombihexacron", 82, 103}, // 21
    {"5|2 3", "icosahedron",
     "dodecahedron", 25, 4}, // 22
    {"3|2 5", "dodecahedron",
     "icosahedron", 26, 5}, // 23
    {"2|3 5", "icosidodecahedron",
     "rhombic triacontahedron", 28, 12}, // 24
    {"2 5|3", "truncated icosahedron",
     "pentakisdodecahedron", 27, 9}, // 25
    {"2 3|5", "truncated dodecahedron",
     "triakisicosahedron", 29, 10}, // 26
    {"3 5|2", "rhombicosidodecahedron",
     "deltoidal hexecontahedron", 30, 14}, // 27
    {"2 3 5|", "truncated icosidodecahedron",
     "disdyakistriacontahedron", 31, 16}, // 28
    {"|2 3 5", "snub dodecahedron",
     "pentagonal hexecontahedron", 32, 18}, // 29
    {"3|5/2 3", "small ditrigonal icosidodecahedron",
     "small triambic icosahedron", 39, 70}, // 30
    {"5/2 3|3", "small icosicosidodecahedron",
     "small icosacronic hexecontahedron", 40, 71}, // 31
    {"|5/2 3 3", "small snub icosicosidodecahedron",
     "small hexagonal hexecontahedron", 41, 110}, // 32
    {"3/2 5|5", "small dodecicosidodecahedron",
     "small dodecacronic hexecontahedron", 42, 72}, // 33
    {"5|2 5/2", "small stellated dodecahedron",
     "great dodecahedron", 43, 20}, // 34
    {"5/2|2 5", "great dodecahedron",
     "small stellated dodecahedron", 44, 21}, // 35
    {"2|5/2 5", "great dodecadodecahedron",
     "medial rhombic triacontahedron", 45, 73}, // 36
    {"2 5/2|5", "truncated great dodecahedron",
     "small stellapentakisdodecahedron", 47, 75}, // 37
    {"5/2 5|2", "rhombidodecadodecahedron",
     "medial deltoidal hexecontahedron", 48, 76}, // 38
    {"2 5/2 5|", "small rhombidodecahedron",
     "small rhombidodecacron", 46, 74}, // 39
    {"|2 5/2 5", "snub dodecadodecahedron",
     "medial pentagonal hexecontahedron", 49, 111}, // 40
    {"3|5/3 5", "ditrigonal dodecadodecahedron",
     "medial triambic icosahedron", 53, 80}, // 41
    {"3 5|5/3", "great ditrigonal dodecicosidodecahedron",
     "great ditrigonal dodecacronic hexecontahedron", 54, 81}, // 42
    {"5/3 3|5", "small ditrigonal dodecicosidodecahedron",
     "small ditrigonal dodecacronic hexecontahedron", 55, 82}, // 43
    {"5/3 5|3", "icosidodecadodecahedron",
     "medial icosacronic hexecontahedron", 56, 83}, // 44
    {"5/3 3 5|", "icositruncated dodecadodecahedron",
     "tridyakisicosahedron", 57, 84}, // 45
    {"|5/3 3 5", "snub icosidodecadodecahedron",
     "medial hexagonal hexecontahedron", 58, 112}, // 46
    {"3/2|3 5", "great ditrigonal icosidodecahedron",
     "great triambic icosahedron", 61, 87}, // 47
    {"3/2 5|3", "great icosicosidodecahedron",
     "great icosacronic hexecontahedron", 62, 88}, // 48
    {"3/2 3|5", "small icosihemidodecahedron",
     "small icosihemidodecacron", 63, 89}, // 49
    {"3/2 3 5|", "small dodecicosahedron",
     "small dodecicosacron", 64, 90}, // 50
    {"5/4 5|5", "small dodecahemidodecahedron",
     "small dodecahemidodecacron", 65, 91}, // 51
    {"3|2 5/2", "great stellated dodecahedron",
     "great icosahedron", 68, 22}, // 52
    {"5/2|2 3", "great icosahedron",
     "great stellated dodecahedron", 69, 41}, // 53
    {"2|5/2 3", "great icosidodecahedron",
     "great rhombic triacontahedron", 70, 94}, // 54
    {"2 5/2|3", "great truncated icosahedron",
     "great stellapentakisdodecahedron", 71, 95}, // 55
    {"2 5/2 3|", "rhombicosahedron",
     "rhombicosacron", 72, 96}, // 56
    {"|2 5/2 3", "great snub icosidodecahedron",
     "great pentagonal hexecontahedron", 73, 113}, // 57
    {"2 5|5/3", "small stellated truncated dodecahedron",
     "great pentakisdodekahedron", 74, 97}, // 58
    {"5/3 2 5|", "truncated dodecadodecahedron",
     "medial disdyakistriacontahedron", 75, 98}, // 59
    {"|5/3 2 5", "inverted snub dodecadodecahedron",
     "medial inverted pentagonal hexecontahedron", 76, 114}, // 60
    {"5/2 3|5/3", "great dodecicosidodecahedron",
     "great dodecacronic hexecontahedron", 77, 99}, // 61
    {"5/3 5/2|3", "small dodecahemicosahedron",
     "small dodecahemicosacron", 78, 100}, // 62
    {"5/3 5/2 3|", "great dodecicosahedron",
     "great dodecicosacron", 79, 101}, // 63
    {"|5/3 5/2 3", "great snub dodecicosidodecahedron",
     "great hexagonal hexecontahedron", 80, 115}, // 64
    {"5/4 5|3", "great dodecahemicosahedron",
     "great dodecahemicosacron", 81, 102}, // 65
    {"2 3|5/3", "great stellated truncated dodecahedron",
     "great triakisicosahedron", 83, 104}, // 66
    {"5/3 3|2", "great rhombicosidodecahedron",
     "great deltoidal hexecontahedron", 84, 105}, // 67
    {"5/3 2 3|", "great truncated icosidodecahedron",
     "great disdyakistriacontahedron", 87, 108}, // 68
    {"|5/3 2 3", "great inverted snub icosidodecahedron",
     "great inverted pentagonal hexecontahedron", 88, 116}, // 69
    {"5/3 5/2|5/3", "great dodecahemidodecahedron",
     "great dodecahemidodecacron", 86, 107}, // 70
    {"3/2 3|5/3", "great icosihemidodecahedron",
     "great icosihemidodecacron", 85, 106}, // 71
    {"|3/2 3/2 5/2", "small retrosnub icosicosidodecahedron",
     "small hexagrammic hexecontahedron", 91, 118}, // 72
    {"3/2 5/3 2|", "great rhombidodecahedron",
     "great rhombidodecacron", 89, 109}, // 73
    {"|3/2 5/3 2", "great retrosnub icosidodecahedron",
     "great pentagrammic hexecontahedron", 90, 117}, // 74
    {"3/2 5/3 3 5/2", "great dirhombicosidodecahedron",
     "great dirhombicosidodecacron", 92, 119}, // 75
    {"2 5|2", "pentagonal prism",
     "pentagonal dipyramid", 0, 0}, // 76
    {"|2 2 5", "pentagonal antiprism",
     "pentagonal deltohedron", 0, 0}, // 77
    {"2 5/2|2", "pentagrammic prism",
     "pentagrammic dipyramid", 0, 0}, // 78
    {"|2 2 5/2", "pentagrammic antiprism",
     "pentagrammic deltohedron", 0, 0}, // 79
    {"|2 2 5/3", "pentagrammic crossed antiprism",
     "pentagrammic concave deltohedron", 0, 0}, // 80
};
const int uniform_table_count = sizeof(uniform_table) / sizeof(uniform_table[0]);

// Orders the vertices of a face round its sides. edges holds every edge
// once; the sides of the face are the edges with both ends in it.
bool make_face_cycle(std::vector<int> &face,
                     const std::vector<std::pair<int, int>> &edges,
                     std::vector<char> &in_face)
{
  // in_face is scratch space lent by the caller, indexed by vertex and all zero on entry. With the
  // corners marked, each edge is tested by two look-ups instead of a search through the face.
  for (int v : face)
    in_face[v] = 1;
  std::vector<std::pair<int, int>> sides;
  for (const auto &e : edges)
    if (in_face[e.first] && in_face[e.second])
      sides.push_back(e);
  // Clears just the marks set above, before any return, so the same vector serves the next face; a
  // mark left behind would let edges of other faces pass as sides.
  for (int v : face)
    in_face[v] = 0;
  const size_t n = face.size();
  // A closed ring of n corners needs at least n sides. Passing this test also means that sides[0]
  // exists.
  if (n < 3 || sides.size() < n)
    return false;

  std::vector<int> cycle = {sides[0].first};
  int current = sides[0].second;
  // Sides 0 to k - 1 are used up and the search starts at k, so none is walked twice. With sides
  // (0,1) (0,3) (1,2) (2,3) the walk starts at 0 with current 1; (1,2) is found at m = 2 and
  // swapped to place 1, (2,3) goes to place 2, and the remaining (0,3) leads back to 0, giving 0 1
  // 2 3.
  for (size_t k = 1; k < n; k++) {
    cycle.push_back(current);
    size_t m = k;
    while (m < sides.size() && sides[m].first != current &&
           sides[m].second != current)
      m++;
    if (m == sides.size())
      return false;
    current = sides[m].first == current ? sides[m].second : sides[m].first;
    std::swap(sides[m], sides[k]);
  }
  // The last side has to lead back to the first corner, or the path is open. face is overwritten
  // only past this point.
  if (current != cycle[0])
    return false;
  face = cycle;
  return true;
}

} // namespace

// The table has static storage, so the pointer stays good for the whole run and the caller frees
// nothing.
int get_uniform_table(const uniform_entry **table)
{
  *table = uniform_table;
  return uniform_table_count;
}

uniform_list::uniform_list() { count = get_uniform_table(&entries); }

// Defined here because deleting through the unique_ptr needs the complete wythoff_poly, which the
// header only declares.
uniform_list::~uniform_list() = default;

int uniform_list::find_by_name(std::string text, bool dual) const
{
  std::string t = pack_name_words(text);
  if (t.empty())
    return -1;

  const char *num = t.c_str();
  if (*num == 'u' || *num == 'U')
    num++;
  char *end;
  errno = 0;
  // Text counts as a number only when strtol uses all of it: "u5" gives 4, while "3|2 5" stops at
  // the bar and goes on to the symbols. A number out of range, or one that overflows long and sets
  // errno, ends the search with -1 instead of being tried as a name.
  const long n = std::strtol(num, &end, 10);
  if (end != num && *end == '\0')
    return (errno == 0 && n >= 1 && n <= count) ? int(n - 1) : -1;

  if (!dual)
    for (int i = 0; i < count; i++)
      if (t == entries[i].wythoff)
        return i;

  for (char &c : t)
    c = char(std::tolower((unsigned char)c));
  // "triakis tetrahedron" is written as one word in the table
  const size_t akis = t.find("akis ");
  // In "triakis tetrahedron" the match is at 3, so the blank at 3 + 4 = 7 goes. This has to
  // precede the respelling below, which compares with the joined form.
  if (dual && akis != std::string::npos)
    t.erase(akis + 4, 1);
  // the table keeps an old spelling of this dual name; the usual one works too
  if (dual && t == "great pentakisdodecahedron")
    t = "great pentakisdodekahedron";

  auto name_of = [&](int i) {
    return std::string(dual ? entries[i].dual_name : entries[i].name);
  };
  for (int i = 0; i < count; i++)
    if (name_of(i) == t)
      return i;
  // A second pass, so that an exact name wins over an earlier row that merely begins with it.
  // Among partial matches the lowest row wins: "octahe" gives index 2, octahemioctahedron,
  // although octahedron at index 4 fits too.
  for (int i = 0; i < count; i++)
    if (name_of(i).compare(0, t.size(), t) == 0)
      return i;
  return -1;
}

bool uniform_list::build_solid(geom_if &geom, int index)
{
  char symbol[16];
  std::snprintf(symbol, sizeof(symbol), "#%d", index + 1);
  // Assigning to poly frees the construction of an earlier call.
  poly = wythoff_construct(symbol, entries, count);
  if (!poly)
    return false;
  const wythoff_poly &P = *poly;

  std::vector<std::vector<int>> faces(P.num_faces);
  std::vector<std::pair<int, int>> edges;
  // e counts vertices here, not edges, and j the places round a vertex, where adjacency gives the
  // neighbour and incidence the face. As e rises, each face collects its corners in ascending
  // order, not in order round its sides, hence make_face_cycle below.
  for (int e = 0; e < P.num_verts; e++)
    for (int j = 0; j < P.valence; j++) {
      const int f = P.incidence[j][e];
      if (f < 0 || f >= P.num_faces)
        return false;
      faces[f].push_back(e);
      // An edge turns up from both ends and is kept from the lower one: the edge between 2 and 7
      // is stored at e = 2 and passed over at e = 7.
      if (e < P.adjacency[j][e])
        edges.emplace_back(e, P.adjacency[j][e]);
    }
  std::vector<char> in_face(P.num_verts, 0);
  // All faces are put in order before geom is touched, so one that does not close leaves geom as
  // it was.
  for (auto &face : faces)
    if (!make_face_cycle(face, edges, in_face))
      return false;

  // The construction counts vertices from 0, geom from what it already holds, so face indices are
  // shifted by that number (0 for an empty geom).
  const int offset = int(geom.view_vertices().size());
  geom.append_vertices(P.verts);
  for (auto &face : faces) {
    for (int &v : face)
      v += offset;
    geom.append_face(face);
  }
  // Each cycle runs in whichever direction its first side happened to give, so neighbouring faces
  // may disagree until this call.
  orient_faces(geom);
  align_to_symmetry(geom);
  return true;
}
