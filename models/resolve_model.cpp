/*
 * Turns a model name into geometry. A trailing "_d" is taken off and remembered as a request for
 * the dual, a well-known name is swapped for its short form, and the families are then tried in
 * turn until one builds the model or fails on a name it claims. The dual is made last, from the
 * finished model. Messages from the families and the dual step gather in one local buffer and are
 * copied to the caller only on failure.
 */
#include "models/resolve_model.h"

#include <cctype>
#include <cstring>
#include <string>

#include "base/msg_buf.h"
#include "base/parse_utils.h"
#include "geometry/geom_if.h"
#include "geometry/services.h"
#include "models/families.h"
#include "models/services.h"

// Names are compared after blanks have become '_', so an entry spelt with a blank would never
// match. A target may end in "_d", which resolve_model strips again to ask for the dual.
const alias_entry model_aliases[] = {
    {"tet", "u1"},
    {"tetrahedron", "u1"},
    {"truncated_tetrahedron", "u2"},
    {"tr_tetrahedron", "u2"},
    {"tr_tet", "u2"},
    {"octahedron", "u5"},
    {"oct", "u5"},
    {"cube", "u6"},
    {"cuboctahedron", "u7"},
    {"cubo", "u7"},
    {"truncated_octahedron", "u8"},
    {"tr_octahedron", "u8"},
    {"tr_oct", "u8"},
    {"truncated_cube", "u9"},
    {"tr_cube", "u9"},
    {"rhombicuboctahedron", "u10"},
    {"rhombicubo", "u10"},
    {"rh_cubo", "u10"},
    {"truncated_cuboctahedron", "u11"},
    {"tr_cuboctahedron", "u11"},
    {"tr_cubo", "u11"},
    {"snub_cube", "u12"},
    {"sn_cube", "u12"},
    {"icosahedron", "u22"},
    {"ico", "u22"},
    {"icosa", "u22"},
    {"dodecahedron", "u23"},
    {"dod", "u23"},
    {"icosidodecahedron", "u24"},
    {"icosid", "u24"},
    {"truncated_icosahedron", "u25"},
    {"tr_icosahedron", "u25"},
    {"tr_icosa", "u25"},
    {"tr_ico", "u25"},
    {"truncated_dodecahedron", "u26"},
    {"tr_dodecahedron", "u26"},
    {"tr_dod", "u26"},
    {"rhombicosidodecahedron", "u27"},
    {"rhombicosid", "u27"},
    {"rh_icosid", "u27"},
    {"truncated_icosidodecahedron", "u28"},
    {"tr_icosidodecahedron", "u28"},
    {"tr_icosid", "u28"},
    {"snub_dodecahedron", "u29"},
    {"snub_dod", "u29"},
    {"sn_dod", "u29"},
    {"small_stellated_dodecahedron", "u34"},
    {"sm_st_dodecahedron", "u34"},
    {"sm_st_dod", "u34"},
    {"great_dodecahedron", "u35"},
    {"gr_dodecahedron", "u35"},
    {"gr_dod", "u35"},
    {"great_stellated_dodecahedron", "u52"},
    {"gr_st_dodecahedron", "u52"},
    {"gr_st_dod", "u52"},
    {"great_icosahedron", "u53"},
    {"gr_icosahedron", "u53"},
    {"gr_ico", "u53"},
    {"triakistetrahedron", "u2_d"},
    {"triakis_tetrahedron", "u2_d"},
    {"tri_tet", "u2_d"},
    {"rhombic_dodecahedron", "u7_d"},
    {"rh_dodecahedron", "u7_d"},
    {"rh_dod", "u7_d"},
    {"rd", "u7_d"},
    {"triakisoctahedron", "u9_d"},
    {"triakis_octahedron", "u9_d"},
    {"tri_oct", "u9_d"},
    {"tetrakishexahedron", "u8_d"},
    {"tetrakis_hexahedron", "u8_d"},
    {"tetr_hex", "u8_d"},
    {"disdyakishexahedron", "u8_d"},
    {"disdyakis_hexahedron", "u8_d"},
    {"disd_hex", "u8_d"},
    {"deltoidal_icositetrahedron", "u10_d"},
    {"delt_icosit", "u10_d"},
    {"trapezoidal_icositetrahedron", "u10_d"},
    {"trap_icosit", "u10_d"},
    {"hexakisoctahedron", "u11_d"},
    {"hexakis_octahedron", "u11_d"},
    {"hex_oct", "u11_d"},
    {"disdyakisdodecahedron", "u11_d"},
    {"disdyakis_dodecahedron", "u11_d"},
    {"disd_dod", "u11_d"},
    {"pentagonal_icositetrahedron", "u12_d"},
    {"pen_icosit", "u12_d"},
    {"rhombic_triacontahedron", "u24_d"},
    {"rh_triacontahedron", "u24_d"},
    {"rh_tri", "u24_d"},
    {"rt", "u24_d"},
    {"triakisicosahedron", "u26_d"},
    {"triakis_icosahedron", "u26_d"},
    {"tri_ico", "u26_d"},
    {"pentakisdodecahedron", "u25_d"},
    {"pentakis_dodecahedron", "u25_d"},
    {"pent_dod", "u25_d"},
    {"deltoidal_hexacontahedron", "u27_d"},
    {"delt_hexac", "u27_d"},
    {"trapezoidal_hexacontahedron", "u27_d"},
    {"trap_hexac", "u27_d"},
    {"hexakisicosahedron", "u28_d"},
    {"hexakis_icosahedron", "u28_d"},
    {"hex_ico", "u28_d"},
    {"disdyakistriacontahedron", "u28_d"},
    {"disdyakis_triacontahedron", "u28_d"},
    {"disd_tri", "u28_d"},
    {"pentagonal_hexacontahedron", "u29_d"},
    {"pen_hexac", "u29_d"},
};

const int model_aliases_count =
    (int)(sizeof(model_aliases) / sizeof(model_aliases[0]));

// The limit itself is allowed, and so is the -1 that geodesic_face_count gives for an invalid
// division, which the builder must then reject.
bool too_many_faces(double faces, const char *what, char *errmsg)
{
  if (!(faces > max_model_faces))
    return false;
  set_msg(errmsg, "%stoo large (more than %.0f faces)", what,
          max_model_faces);
  return true;
}

// Takes off one "_d" and flips dual rather than setting it, so two suffixes met in separate calls
// cancel out. The caller must therefore initialise dual.
void strip_dual_suffix(std::string &name, bool &dual)
{
  // Blanks around the name (as in " cube_d ") must neither hide the suffix
  // nor count as the text before it.
  size_t start = 0;
  size_t end = name.size();
  while (end > 0 && std::isspace((unsigned char)name[end - 1]))
    end--;
  while (start < end && std::isspace((unsigned char)name[start]))
    start++;
  // More than two characters are required, so a bare "_d" stays a name. Only the suffix is erased:
  // " cube_d " becomes " cube " with its blanks kept.
  if (end - start > 2 && name[end - 2] == '_' && name[end - 1] == 'd') {
    name.erase(end - 2, 2);
    dual = !dual;
  }
}

namespace {

typedef int (*model_family)(geom_if &, std::string, char *);

// Order matters: the first family that does not return a negative value decides the outcome. Each
// gets the name by value, so changes one makes to it cannot reach the next.
const model_family families[] = {
    make_polygon_model,  make_uniform_model, make_johnson_model,
    make_compound_model, make_geodesic_model, make_std_model,
    make_sym_model,
};

} // namespace

bool resolve_model(geom_if &geom, std::string name, char *errmsg)
{
  clear_msg(errmsg);
  // Cleared before the name is looked at, so the caller's previous geometry is gone even when
  // false is returned.
  geom.clear_geometry();
  if (name.empty())
    return false;

  bool dual = false;
  strip_dual_suffix(name, dual);

  // Words of a well-known name may be joined by blanks as well as by '_'
  // ("snub cube").
  char norm[errmsg_size];
  // The normalised copy serves the alias look-up only; without a match the families receive the
  // name as given, less its dual suffix.
  normalise_name(norm, name.c_str());
  for (char *p = norm; *p; p++)
    if (*p == ' ')
      *p = '_';
  for (int i = 0; i < model_aliases_count; i++) {
    if (std::strcmp(norm, model_aliases[i].name) == 0) {
      name = model_aliases[i].target;
      // The target can carry a suffix of its own. For "rh_dod_d" the first strip sets dual, the
      // alias gives "u7_d", and this strip clears dual again, leaving plain "u7": the dual of a
      // dual is the original model.
      strip_dual_suffix(name, dual);
      break;
    }
  }

  // One buffer for every family: only a failure's message reaches the
  // caller.
  char family_msg[errmsg_size] = "";
  auto fail = [&]() { return fail_msg(errmsg, "%s", family_msg); };
  bool built = false;
  for (model_family family : families) {
    const int ret = family(geom, name, family_msg);
    if (ret == 0) {
      built = true;
      break;
    }
    // The name belongs to this family but cannot be built, so later ones are not tried.
    // "geo_i1_2_3", for example, ends here with the message about 1 or 2 integers.
    if (ret > 0)
      return fail();
  }
  // No family claimed the name: false is returned without passing on a message, unlike the
  // failures around it.
  if (!built)
    return false;
  // A model with nothing in it would pass for a success all the way to an
  // empty output file.
  if (geom.view_vertices().empty())
    return fail_msg(errmsg, "built an empty model");
  // Replacing the model also recolours it through colour_model, so the colours its family gave it
  // do not carry over to the dual.
  if (dual && !replace_with_dual(geom, family_msg))
    return fail();
  return true;
}
