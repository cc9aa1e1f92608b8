// Pyramids, dipyramids, cupolae and bicupolae. The elongated forms stand
// on a prism or antiprism band and are bonded onto its upper polygon.

#include <cmath>
#include <vector>

#include "base/msg_buf.h"
#include "geometry/geom_if.h"
#include "solids/bond.h"
#include "solids/polygon.h"

using std::vector;

namespace {

// The digon cases cannot be bonded: the band loses face 0 and gets an apex
// at height z joined to vertices k and k + 1 from both sides.
void cap_digon(geom_if &geom, int k, double z)
{
  geom.remove_faces({0});
  const int apex = geom.append_vertex(coord3(0, 0, z));
  geom.append_face({k, k + 1, apex});
  geom.append_face({k + 1, k, apex});
}

// A cupola's base {2N/D} for even D is an {N/(D/2)} run round twice, so
// the band below it needs its polygon faces run round, and its side faces
// repeated, count times.
void repeat_band_faces(geom_if &geom, int count)
{
  const int num_faces = geom.view_faces().size();
  for (int i = 0; i < num_faces; i++) {
    const vector<int> face = geom.face_at(i);
    for (int c = 1; c < count; c++) {
      if (i <= 1) {
        vector<int> &f = geom.face_store()[i];
        f.insert(f.end(), face.begin(), face.end());
      }
      else
        geom.append_face(face);
    }
  }
}

} // namespace

bool pyramid::set_edge(double value, char *errmsg)
{
  // A negative radius (a star polygon stepped past a half turn) places the
  // vertices point-reflected; the apex is as far from them as from |r|.
  const double r = fabs(radius);
  height = (value > r) ? sqrt(value * value - r * r) : 0;
  if (value - r > -1e-12)
    return true;
  set_msg(errmsg, "too short to reach apex");
  return false;
}

bool pyramid::set_twist_angle(double value, char *)
{
  twist_angle = value;
  return true;
}

bool pyramid::is_kite_form() const
{
  return subtype == 1 || (subtype == 0 && !std::isnan(twist_angle));
}

double pyramid::build_kite_band(geom_if &geom, int band_subtype) const
{
  const int n = num_sides;
  const double h = or_default(height, radius);
  const double psi =
      std::isnan(twist_angle) ? 0 : twist_angle - M_PI * step / n;
  // The band height that makes the kites planar.
  const double o = (cos(psi) / cos(M_PI * step / n) - 1) * h;
  antiprism band(n, step);
  band.copy_sizes(*this);
  band.set_subtype(band_subtype);
  band.set_twist_angle(psi);
  band.set_height(o);
  band.build_part(geom, nullptr);
  return o;
}

bool pyramid::build_part(geom_if &geom, char *)
{
  const int n = num_sides;
  const double h = or_default(height, radius);
  const double edge = 2 * radius * sin(M_PI * step / n);
  if (is_kite_form()) {
    const double o = build_kite_band(geom, 2);
    geom.vertex_store().back() = coord3(0, 0, -(o / 2 + h));
    return true;
  }

  geom_v cap;
  add_polygon(cap, 0);
  for (int i = 0; i < n; i++)
    cap.append_face({i, (i + 1) % n, n});
  cap.append_vertex(coord3(0, 0, h));
  if (subtype == 0) {
    geom.append_geom(cap);
    return true;
  }

  double band_height;
  if (subtype == 2) {
    prism band(n, step);
    band.copy_sizes(*this);
    band.set_subtype(0);
    band.set_height(or_default(height2, edge));
    band.build_part(geom, nullptr);
    band_height = band.get_height();
  }
  else {
    antiprism band(n, step);
    band.copy_sizes(*this);
    band.set_subtype(0);
    if (std::isnan(height2)) {
      if (!band.set_edge(edge))
        band.set_height(h);
    }
    else
      band.set_height(height2);
    band.build_part(geom, nullptr);
    band_height = band.get_height();
  }
  if (n >= 3)
    bond_faces(geom, cap, 0, 0, 0, true);
  else
    cap_digon(geom, 0, band_height / 2 + h);
  return true;
}

bool dipyramid::build_part(geom_if &geom, char *errmsg)
{
  const int n = num_sides;
  const double h = or_default(height, radius);
  if (is_kite_form()) {
    const double o = build_kite_band(geom, 1);
    vector<coord3> &verts = geom.vertex_store();
    verts[verts.size() - 1] = coord3(0, 0, h + o / 2);
    verts[verts.size() - 2] = coord3(0, 0, -(h + o / 2));
    return true;
  }
  if (subtype == 4) {
    build_midpoint_dipyramid(geom);
    return true;
  }

  pyramid::build_part(geom, errmsg);
  pyramid cap(n, step);
  cap.copy_sizes(*this);
  cap.set_subtype(0);
  cap.set_twist_angle(NAN);
  geom_v second;
  cap.build_part(second, nullptr);
  if (n > 2)
    bond_faces(geom, second, 0, 0, 0, true);
  else {
    const int k = (subtype == 0) ? 0 : 2;
    cap_digon(geom, k, geom.vertex_at(k).z - h);
  }
  return true;
}

void dipyramid::build_midpoint_dipyramid(geom_if &geom)
{
  const int n = num_sides;
  const double b = or_default(height, radius);
  const double apothem = radius * cos(M_PI * step / n);
  const double e = or_default(radius2, apothem);
  polygon base(n, step);
  base.set_radius(radius);
  geom_v poly;
  base.add_polygon(poly, 0);
  for (int i = 0; i < n; i++) {
    const coord3 p = poly.vertex_at(i), q = poly.vertex_at((i + 1) % n);
    geom.append_vertex(p);
    geom.append_vertex((p + q) * (e / apothem) / 2.0);
  }
  geom.append_vertex(coord3(0, 0, b));
  geom.append_vertex(coord3(0, 0, -b));
  for (int j = 0; j < 2 * n; j++) {
    const int j1 = (j + 1) % (2 * n);
    geom.append_face({j, j1, 2 * n});
    geom.append_face({j1, j, 2 * n + 1});
  }
}

bool cupola::set_edge(double value, char *errmsg)
{
  // d: the horizontal distance between a top edge and the base edge below.
  const double a = 2 * M_PI * step / num_sides;
  const double d = radius * (sin(a / 2) / tan(a / 4) - cos(a / 2));
  const double diff = value * value - d * d;
  height = (diff > 0) ? sqrt(diff) : 0;
  if (diff > -1e-12)
    return true;
  set_msg(errmsg, "too short to reach between polygons");
  return false;
}

bool cupola::set_twist_angle(double value, char *)
{
  twist_angle = value;
  return true;
}

bool cupola::build_part(geom_if &geom, char *)
{
  const int n = num_sides;
  const bool even = (step % 2 == 0);
  const int nb = even ? n : 2 * n; // base vertex count
  const int db = even ? step / 2 : step;
  polygon base(nb, db);
  base.set_radius(radius * sin(M_PI * step / n) / sin(M_PI * db / nb));

  geom_v cap;
  base.add_polygon(cap, 0);
  if (even) {
    vector<int> &f = cap.face_store()[0];
    for (int i = 0; i < nb; i++)
      f.push_back(i);
  }
  if (subtype == 3)
    cap.clear_face_list();
  turn_about_z(cap, -M_PI * step / (2 * n));
  add_polygon(cap, or_default(height, radius));
  // Even j gives the squares, odd j the triangles.
  for (int j = 0; j < 2 * n; j++) {
    vector<int> face = {j % nb, nb + ((j + 1) / 2) % n};
    if (j % 2 == 0)
      face.push_back(nb + (j / 2 + 1) % n);
    face.push_back((j % nb + 1) % nb);
    cap.append_face(face);
  }
  if (subtype == 0 || subtype == 3) {
    geom.append_geom(cap);
    return true;
  }

  const double edge = 2 * radius * sin(M_PI * step / n);
  if (subtype == 1) {
    prism band(nb, db);
    band.copy_sizes(base);
    band.set_twist_angle(twist_angle);
    band.set_height(or_default(height2, edge));
    band.build_part(geom, nullptr);
  }
  else {
    antiprism band(nb, db);
    band.copy_sizes(base);
    band.set_twist_angle(twist_angle);
    if (std::isnan(height2))
      band.set_edge(edge);
    else
      band.set_height(height2);
    band.build_part(geom, nullptr);
  }
  if (even)
    repeat_band_faces(geom, 2);
  bond_faces(geom, cap, 0, 0, 0, true);
  return true;
}

namespace {

// A cupola of subtype 0 bonded below solid's own cupola (or band).
void bond_second_cupola(geom_if &geom, const cupola &solid, bool keep_twist,
                        int offset)
{
  cupola second(solid.get_num_sides(), solid.get_step());
  second.copy_sizes(solid);
  second.set_subtype(0);
  if (!keep_twist)
    second.set_twist_angle(NAN);
  geom_v part;
  second.build_part(part, nullptr);
  bond_faces(geom, part, 0, 0, offset, true);
}

} // namespace

bool orthobicupola::build_part(geom_if &geom, char *errmsg)
{
  cupola::build_part(geom, errmsg);
  bond_second_cupola(geom, *this, false, subtype == 0 ? 1 : 0);
  return true;
}

bool gyrobicupola::build_part(geom_if &geom, char *errmsg)
{
  cupola::build_part(geom, errmsg);
  bond_second_cupola(geom, *this, true, subtype == 0 ? 0 : 1);
  return true;
}
