/*
 * Builds prisms, antiprisms, pyramids and their relatives on a polygon {n/d}, either from a name
 * such as "pri7/2" or from a solid object. The base class holds the sizes and drives the work:
 * build_solid calls the subclass's build_part for one part, orients it and appends turned copies.
 * make_polygon_model picks the subclass by prefix and uses polygon_solid_faces to refuse a huge
 * solid before building it. Unit-edge solids follow a fixed order: polygon radius, slanting edge,
 * build.
 */
#include "solids/polygon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>

#include "base/math_utils.h"
#include "base/msg_buf.h"
#include "base/parse_utils.h"
#include "geometry/geom_if.h"
#include "geometry/orient.h"
#include "models/families.h"
#include "models/services.h"

using std::string;
using std::vector;

polygon::polygon(int n, int d)
    : num_parts(gcd(n, d)), radius(1.0), radius2(NAN), height(NAN),
      height2(NAN), twist_angle(NAN), subtype(0), max_subtype(0)
{
  // Set in the body because both members are declared before num_parts, so in the initialiser list
  // they would read it too early. For 6/2 the gcd is 2, which gives two parts {3/1}.
  num_sides = n / num_parts;
  step = d / num_parts;
}

bool polygon::set_radius2(double value)
{
  radius2 = value;
  return true;
}

bool polygon::set_height(double value, char *)
{
  height = value;
  return true;
}

bool polygon::set_height2(double value)
{
  height2 = value;
  return true;
}

bool polygon::set_edge(double, char *errmsg)
{
  set_msg(errmsg, "cannot set slanting edge for this polyhedron");
  return false;
}

bool polygon::set_subtype(int type, char *errmsg)
{
  if (type >= 0 && type <= max_subtype) {
    subtype = type;
    return true;
  }
  if (max_subtype == 0)
    set_msg(errmsg, "this type of polyhedron has no subtypes");
  else
    set_msg(errmsg, "polyhedron subtype outside of range 0 - %d", max_subtype);
  return false;
}

bool polygon::set_twist_angle(double, char *errmsg)
{
  set_msg(errmsg, "twist angle cannot be set for this type of polyhedron");
  return false;
}

// The receiver keeps its own max_subtype, and the copied subtype is not checked against it.
void polygon::copy_sizes(const polygon &other)
{
  num_sides = other.num_sides;
  step = other.step;
  num_parts = other.num_parts;
  radius = other.radius;
  radius2 = other.radius2;
  height = other.height;
  height2 = other.height2;
  twist_angle = other.twist_angle;
  subtype = other.subtype;
}

double polygon::or_default(double value, double def)
{
  // NaN compares unequal even to itself, so an unset size has to be found with isnan.
  return std::isnan(value) ? def : value;
}

void polygon::add_polygon(geom_if &geom, double z) const
{
  const int c = geom.view_vertices().size();
  vector<int> face;
  for (int i = 0; i < num_sides; i++) {
    // step is applied to the angle, so star vertices are stored in the order the sides join them
    // and the face is a plain run of indices. {5/2} puts them at 0, 144, 288, 72 and 216 degrees,
    // clockwise.
    const double t = 2 * M_PI * step * (double)i / num_sides;
    geom.append_vertex(coord3(radius * cos(t), -radius * sin(t), z));
    face.push_back(c + i);
  }
  geom.append_face(face);
}

bool polygon::build_part(geom_if &geom, char *)
{
  add_polygon(geom, 0);
  return true;
}

bool dihedron::build_part(geom_if &geom, char *)
{
  add_polygon(geom, 0);
  if (subtype == 0) {
    // Face 0 is the polygon just added only because a part starts from empty geometry. Both faces
    // share the same vertices.
    vector<int> back = geom.face_at(0);
    std::reverse(back.begin(), back.end());
    geom.append_face(back);
  }
  return true;
}

void turn_about_z(geom_if &geom, double angle)
{
  transform_vertices(geom, make_rotation(unit_z, angle));
}

bool polygon::build_solid(geom_if &geom, char *errmsg)
{
  // The part is built in its own geometry, so a failure leaves geom untouched, and it is oriented
  // once before it is copied.
  geom_v part;
  if (!build_part(part, errmsg))
    return false;
  orient_faces(part);
  geom.append_geom(part);
  for (int i = 1; i < num_parts; i++) {
    geom_v copy = part;
    // For 6/2 the second triangle is turned by 360 / (2 * 3) = 60 degrees, which makes the
    // six-pointed star.
    turn_about_z(copy, 2 * M_PI * i / (num_parts * num_sides));
    geom.append_geom(copy);
  }
  return true;
}

void polygon::dump() const
{
  fprintf(stderr, "\npolygon %d x {%d/%d}\n", num_parts, num_sides, step);
  fprintf(stderr, "subtype %d out of %d\n", subtype, max_subtype);
  fprintf(stderr, "r=%g, r2=%g, h=%g, h2=%g, a=%g\n\n", radius, radius2,
          height, height2, twist_angle);
}

namespace {

// Positive when the faces run counter-clockwise seen from outside.
double signed_volume(const geom_if &geom)
{
  // Each face is fanned into triangles from its first vertex, and each triangle adds the signed
  // volume of its tetrahedron with the origin. On a closed surface the sum does not depend on
  // where the origin lies.
  const auto &v = geom.view_vertices();
  double vol = 0;
  for (const auto &f : geom.view_faces())
    for (size_t i = 1; i + 1 < f.size(); i++)
      vol += dot(v[f[0]], cross(v[f[i]], v[f[i + 1]]));
  return vol / 6;
}

// The circumradius that gives the polygon unit edges.
void set_unit_polygon(polygon &solid)
{
  // Neighbouring vertices are 2r sin(pi step / n) apart, and this solves for a distance of 1: a
  // square gets 0.7071.
  solid.set_radius(0.5 / sin(M_PI * solid.get_step() / solid.get_num_sides()));
}

std::unique_ptr<polygon> make_named_solid(const char *prefix, int n, int d)
{
  if (!strcasecmp(prefix, "pri"))
    return std::make_unique<prism>(n, d);
  if (!strcasecmp(prefix, "ant"))
    return std::make_unique<antiprism>(n, d);
  if (!strcasecmp(prefix, "pyr"))
    return std::make_unique<pyramid>(n, d);
  if (!strcasecmp(prefix, "dip"))
    return std::make_unique<dipyramid>(n, d);
  if (!strcasecmp(prefix, "cup"))
    return std::make_unique<cupola>(n, d);
  if (!strcasecmp(prefix, "ort"))
    return std::make_unique<orthobicupola>(n, d);
  if (!strcasecmp(prefix, "gyr"))
    return std::make_unique<gyrobicupola>(n, d);
  if (!strcasecmp(prefix, "snu"))
    return std::make_unique<snub_antiprism>(n, d);
  return nullptr;
}

// One face {m/e}: a convex face counts once, a star face as its triangles
// (the nonzero winding fills the whole star, and every crossing of its
// sides is a vertex of the split).
double star_face_count(double m, long long e)
{
  // {7/5} is {7/2} run backwards, so e is folded to the smaller of the two. {7/2} then counts 2 *
  // 7 * 1 - 2 = 12 triangles and {5/2} counts 8.
  const long long mi = (long long)m;
  e %= mi;
  e = std::min(e, mi - e);
  return e <= 1 ? 1.0 : 2 * m * (e - 1) - 2;
}

template <class S> bool unit_edge_poly(geom_if &geom, S &solid)
{
  set_unit_polygon(solid);
  // The qualified name calls S's own set_edge without virtual dispatch, while build_solid still
  // reaches the build_part of the object's real class.
  const bool ok = solid.S::set_edge(1.0, nullptr);
  const bool built = solid.build_solid(geom);
  return ok && built;
}

} // namespace

// Names: a three-letter prefix, N, and optionally "/" and D.
int make_polygon_model(geom_if &geom, string name, char *errmsg)
{
  if (name.find('.') != string::npos)
    return -1;
  char buf[errmsg_size];
  strncpy(buf, name.c_str(), sizeof(buf) - 1);
  buf[sizeof(buf) - 1] = '\0';
  if (strlen(buf) < 3)
    return -1;

  int d = 1;
  if (char *slash = strchr(buf + 3, '/')) {
    *slash = '\0';
    if (!parse_int(slash + 1, &d))
      return -1;
  }
  int n;
  if (!parse_int(buf + 3, &n))
    return -1;
  // A d that is a multiple of n would reduce to a one-sided polygon, for which the sine in
  // set_unit_polygon is practically zero.
  if (n <= 1 || d <= 0 || d % n == 0)
    return -1;
  // Cuts the buffer to the bare prefix, which the calls below compare as a whole string. It
  // overwrites the first digit of N, so N must be parsed before this.
  buf[3] = '\0';
  std::unique_ptr<polygon> solid = make_named_solid(buf, n, d);
  if (!solid)
    return -1;
  if (too_many_faces(polygon_solid_faces(buf, n, d), "polyhedron ", errmsg))
    return 1;

  set_unit_polygon(*solid);
  int ret = 0;
  // A snub antiprism without a solution builds nothing: that too means its
  // edges cannot all be 1 long.
  if (!solid->set_edge(1.0, nullptr) || !solid->build_solid(geom)) {
    // A failed set_edge skips build_solid, so geom gains nothing here, whereas unit_edge_poly
    // builds all the same.
    set_msg(errmsg, "polyhedron cannot have unit edges");
    ret = 1;
  }
  solid.reset();
  // Some parts are built facing inward (a reflected half); a model of its
  // own faces outward.
  if (ret == 0 && signed_volume(geom) < 0)
    reverse_all_faces(geom);
  colour_model(geom);
  return ret;
}

double polygon_solid_faces(const char *prefix, int n, int d)
{
  // "pri" with 6/2 is two triangular prisms: each has 2 caps and 3 sides, which makes 10 faces.
  // The sums are done in double, so a huge n or d cannot overflow them.
  const int parts = gcd(n, d);
  const double m = n / parts;
  const long long e = d / parts;
  const double cap = star_face_count(m, e);
  double part;
  if (!strcasecmp(prefix, "pri"))
    part = 2 * cap + m;
  else if (!strcasecmp(prefix, "ant"))
    part = 2 * cap + 2 * m;
  else if (!strcasecmp(prefix, "snu"))
    part = 2 * cap + 6 * m;
  else if (!strcasecmp(prefix, "pyr"))
    part = cap + m;
  else if (!strcasecmp(prefix, "dip"))
    part = 2 * m;
  else if (!strcasecmp(prefix, "cup")) {
    // The base as cupola::build_part makes it.
    const bool even = e % 2 == 0;
    // An odd e gives the base 2m sides, an even one m sides with half the step. A cupola on {3/1}
    // counts 1 + 1 + 6 = 8 faces, one on {5/2} counts 8 + 1 + 10 = 19.
    part = cap + star_face_count(even ? m : 2 * m, even ? e / 2 : e) + 2 * m;
  }
  else if (!strcasecmp(prefix, "ort") || !strcasecmp(prefix, "gyr"))
    part = 2 * cap + 4 * m;
  else
    return -1;
  return parts * part;
}

bool make_unit_edge_poly(geom_if &geom, prism &solid)
{
  return unit_edge_poly(geom, solid);
}

bool make_unit_edge_poly(geom_if &geom, antiprism &solid)
{
  return unit_edge_poly(geom, solid);
}

bool make_unit_edge_poly(geom_if &geom, pyramid &solid)
{
  return unit_edge_poly(geom, solid);
}

bool make_unit_edge_poly(geom_if &geom, cupola &solid)
{
  return unit_edge_poly(geom, solid);
}

bool make_unit_edge_prism(geom_if &geom, int n, bool anti)
{
  // False from here leaves geom alone, while false from make_unit_edge_poly can come with a solid
  // already appended.
  if (n < 2)
    return false;
  if (anti) {
    antiprism solid(n, 1);
    return make_unit_edge_poly(geom, solid);
  }
  prism solid(n, 1);
  return make_unit_edge_poly(geom, solid);
}
