// The uniform family of model names: "u" (or "ud" for the dual) followed by
// an entry number, or by '_' or a blank and the words of a name or symbol.

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "base/msg_buf.h"
#include "base/parse_utils.h"
#include "geometry/geom_if.h"
#include "models/abbrevs.h"
#include "models/families.h"
#include "models/std_poly.h"
#include "models/uniform.h"

const abbrev_entry uniform_abbrevs[] = {
    {"tr", "truncated"},      {"sm", "small"},
    {"gr", "great"},          {"st", "stellated"},
    {"sn", "snub"},           {"tet", "tetrahedron"},
    {"ico", "icosahedron"},   {"icosa", "icosahedron"},
    {"dod", "dodecahedron"},  {"oct", "octahedron"},
    {"cubo", "cuboctahedron"}, {"icosid", "icosidodecahedron"},
};
// Counted here because the header declares the array without a size, so sizeof works only where
// the initialiser is seen.
const int uniform_abbrevs_count =
    sizeof(uniform_abbrevs) / sizeof(uniform_abbrevs[0]);

// A table apart, since words such as triakis occur in dual names only. "tri" stands for the bare
// word "triakis"; find_by_name drops a blank after "akis" to meet the joined spelling of the
// uniform table.
const abbrev_entry uniform_dual_abbrevs[] = {
    {"sm", "small"},           {"gr", "great"},
    {"st", "stellated"},       {"inv", "inverted"},
    {"delt", "deltoidal"},     {"pen", "pentagonal"},
    {"med", "medial"},         {"triam", "triambic"},
    {"ditrig", "ditrigonal"},  {"tri", "triakis"},
    {"tetr", "tetrakis"},      {"pent", "pentakis"},
    {"hex", "hexakis"},        {"disd", "disdyakis"},
    {"tet", "tetrahedron"},    {"ico", "icosahedron"},
    {"icosa", "icosahedron"},  {"dod", "dodecahedron"},
    {"oct", "octahedron"},     {"cubo", "cuboctahedron"},
    {"hexa", "hexahedron"},    {"hexec", "hexecontahedron"},
    {"icositet", "icositetrahedron"},
};
const int uniform_dual_abbrevs_count =
    sizeof(uniform_dual_abbrevs) / sizeof(uniform_dual_abbrevs[0]);

namespace {

// A signed run of digits with white space around it: a number, even when
// it is too large for an int.
bool is_integer_text(const char *text)
{
  while (std::isspace((unsigned char)*text))
    text++;
  if (*text == '+' || *text == '-')
    text++;
  // At least one digit is required, so an empty text or a bare sign is no number.
  if (!std::isdigit((unsigned char)*text))
    return false;
  while (std::isdigit((unsigned char)*text))
    text++;
  while (std::isspace((unsigned char)*text))
    text++;
  return *text == '\0';
}

} // namespace

// Returns -1, with errmsg untouched, for a name that is not of this family, 1 for a failure and 0
// for success.
int make_uniform_model(geom_if &geom, std::string name, char *errmsg)
{
  if (name.size() < 2 || (name[0] != 'u' && name[0] != 'U') ||
      name.find('.') != std::string::npos)
    return -1;
  const bool dual = name[1] == 'd' || name[1] == 'D';
  const std::string rest = name.substr(dual ? 2 : 1);
  const char *dual_word = dual ? "dual " : "";

  uniform_list list;
  int index;
  // The digit test comes before parse_int so that a number too large for an int gets the range
  // message instead of -1. "u5" and "ud5" both give index 4.
  if (is_integer_text(rest.c_str())) {
    int number;
    if (!parse_int(rest.c_str(), &number) || number < 1 ||
        number > list.count) {
      set_msg(errmsg, "uniform %spolyhedron number out of range", dual_word);
      return 1;
    }
    index = number - 1;
  }
  else {
    // Words need a separator: "u_dod" is looked up, but "udod" reads as a dual with rest "od" and
    // returns -1.
    if (!rest.empty() && rest[0] != '_' && rest[0] != ' ')
      return -1;
    const std::string words =
        dual ? expand_abbrevs(name, uniform_dual_abbrevs,
                              uniform_dual_abbrevs_count)
             : expand_abbrevs(name, uniform_abbrevs, uniform_abbrevs_count);
    index = list.find_by_name(words, dual);
    if (index < 0) {
      set_msg(errmsg, "invalid uniform polyhedron %sname", dual_word);
      return 1;
    }
  }

  if (!list.build_solid(geom, index)) {
    set_msg(errmsg, "uniform polyhedron %d could not be built", index + 1);
    return 1;
  }

  // The edges of a uniform solid are equal, so one side is enough to scale by: a cube on the unit
  // sphere has side 1.155 and is scaled by 0.866. Done before the dual is taken, so the unit edge
  // is that of the uniform solid.
  const std::vector<int> &face = geom.face_at(0);
  const double side =
      (geom.vertex_at(face[1]) - geom.vertex_at(face[0])).len();
  scale_geom(geom, 1 / side);

  colour_model(geom);
  if (dual && !replace_with_dual(geom, errmsg))
    return 1;
  return 0;
}
