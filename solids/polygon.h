#ifndef QUORLEN_SOLIDS_POLYGON_H
#define QUORLEN_SOLIDS_POLYGON_H

// Solids built around one regular polygon or star polygon {N/D}: prisms,
// antiprisms, snub antiprisms, pyramids, dipyramids, cupolae and bicupolae.
//
// Vertex i of the polygon of circumradius r at height z is placed at
// (r cos t, -r sin t, z) with t = 2 pi D i / N: the vertices run clockwise
// seen from +z, and every part builder's face patterns count on it.
// Optional sizes (second radius, heights, twist) are NaN while unset and
// each builder puts its own default in their place.

#include <string>

class geom_if;

class polygon {
public:
  // n >= 2, d >= 1; both are reduced by their greatest common divisor, which
  // becomes the number of turned copies of one part in the solid.
  polygon(int n, int d);
  virtual ~polygon() = default;

  virtual bool set_radius2(double value);
  // Appends the whole solid to geom (nothing is cleared or merged). False,
  // with nothing appended and a message in errmsg (may be null), when the
  // settings give no shape.
  virtual bool build_solid(geom_if &geom, char *errmsg = nullptr);
  virtual bool set_height(double value, char *errmsg = nullptr);
  virtual bool set_height2(double value);
  // Sets the length of the slanting edges by deriving the height.
  virtual bool set_edge(double value, char *errmsg = nullptr);
  virtual bool set_subtype(int type, char *errmsg = nullptr);
  virtual bool set_twist_angle(double value, char *errmsg = nullptr);
  // One part into the empty geom; false (message in errmsg, may be null)
  // when the settings give no shape.
  virtual bool build_part(geom_if &geom, char *errmsg);

  void set_radius(double value) { radius = value; }
  int get_num_sides() const { return num_sides; }
  int get_step() const { return step; }
  int get_num_parts() const { return num_parts; }
  double get_radius() const { return radius; }
  double get_radius2() const { return radius2; }
  double get_height() const { return height; }
  double get_height2() const { return height2; }
  double get_twist_angle() const { return twist_angle; }
  int get_subtype() const { return subtype; }
  int get_max_subtype() const { return max_subtype; }

  // Every field but the highest subtype, so that one kind of solid can
  // borrow another as a band or a cap.
  void copy_sizes(const polygon &other);

  // The polygon's vertices at height z, and its face, appended to geom.
  void add_polygon(geom_if &geom, double z) const;

  void dump() const;

protected:
  // An optional size, or def while it is unset.
  static double or_default(double value, double def);

  int num_sides;
  int step;
  int num_parts;
  double radius;
  double radius2;
  double height;
  double height2;
  double twist_angle;
  int subtype;
  int max_subtype;
};

// Subtypes: 0 prism; 1 side squares split into triangles (can be twisted);
// 2 the triangles of 1 turned into kites meeting at an apex at each end
// (needs a twist that keeps the apexes at a finite distance).
class prism : public polygon {
public:
  prism(int n, int d) : polygon(n, d) { max_subtype = 2; }
  bool set_edge(double value, char *errmsg = nullptr) override;
  bool set_twist_angle(double value, char *errmsg = nullptr) override;
  bool build_part(geom_if &geom, char *errmsg) override;
};

// Subtypes: 0 antiprism; 1 kites meeting at an apex at each end; 2 kites at
// one end, the polygon at the other; 3 zig-zag ring joined to two apexes;
// 4 ring with rhombic ends, each rhombus raised into a pyramid.
class antiprism : public polygon {
public:
  antiprism(int n, int d) : polygon(n, d) { max_subtype = 4; }
  bool set_height(double value, char *errmsg = nullptr) override;
  bool set_edge(double value, char *errmsg = nullptr) override;
  bool set_twist_angle(double value, char *errmsg = nullptr) override;
  bool build_part(geom_if &geom, char *errmsg) override;

private:
  void build_zigzag_dipyramid(geom_if &geom);
  void build_rhombus_pyramids(geom_if &geom);
};

// Subtypes 0 and 1: the first and second solution of the unit-edge
// equations. Building stores the unit-edge radius.
class snub_antiprism : public polygon {
public:
  snub_antiprism(int n, int d) : polygon(n, d) { max_subtype = 1; }
  bool set_height(double value, char *errmsg = nullptr) override;
  bool set_edge(double value, char *errmsg = nullptr) override;
  bool build_part(geom_if &geom, char *errmsg) override;
};

// Subtypes: 0 pyramid; 1 kite form; 2 elongated; 3 gyroelongated.
class pyramid : public polygon {
public:
  pyramid(int n, int d) : polygon(n, d) { max_subtype = 3; }
  bool set_edge(double value, char *errmsg = nullptr) override;
  bool set_twist_angle(double value, char *errmsg = nullptr) override;
  bool build_part(geom_if &geom, char *errmsg) override;

protected:
  // Subtype 1, or subtype 0 given a twist: an antiprism band with kites.
  bool is_kite_form() const;
  // That band, of the given antiprism subtype, into geom with its kites
  // planar; returns the band height.
  double build_kite_band(geom_if &geom, int band_subtype) const;
};

// Subtypes: 0 dipyramid; 1 trapezohedron form; 2 elongated;
// 3 gyroelongated; 4 with a 2N-vertex equator.
class dipyramid : public pyramid {
public:
  dipyramid(int n, int d) : pyramid(n, d) { max_subtype = 4; }
  bool build_part(geom_if &geom, char *errmsg) override;

private:
  void build_midpoint_dipyramid(geom_if &geom);
};

// Subtypes: 0 cupola; 1 elongated; 2 gyroelongated; 3 without its base.
class cupola : public polygon {
public:
  cupola(int n, int d) : polygon(n, d) { max_subtype = 3; }
  bool set_edge(double value, char *errmsg = nullptr) override;
  bool set_twist_angle(double value, char *errmsg = nullptr) override;
  bool build_part(geom_if &geom, char *errmsg) override;
};

// Subtypes 0, 1, 2: the cupola's with a second cupola bonded below,
// squares against squares.
class orthobicupola : public cupola {
public:
  orthobicupola(int n, int d) : cupola(n, d) { max_subtype = 2; }
  bool build_part(geom_if &geom, char *errmsg) override;
};

// As the orthobicupola, the second cupola turned by one base vertex step.
class gyrobicupola : public cupola {
public:
  gyrobicupola(int n, int d) : cupola(n, d) { max_subtype = 2; }
  bool build_part(geom_if &geom, char *errmsg) override;
};

// The polygon face and the same face reversed.
class dihedron : public polygon {
public:
  dihedron(int n, int d) : polygon(n, d) {}
  bool build_part(geom_if &geom, char *errmsg) override;
};

// Unit-edge solids: the polygon gets unit edges, then the slanting edges are
// set to 1 and the solid is appended to geom. The result is false when the
// edges cannot be 1 long; the solid is built all the same.
bool make_unit_edge_poly(geom_if &geom, prism &solid);
bool make_unit_edge_poly(geom_if &geom, antiprism &solid);
bool make_unit_edge_poly(geom_if &geom, pyramid &solid);
bool make_unit_edge_poly(geom_if &geom, cupola &solid);

// The number of faces of the solid that make_polygon_model builds for the
// family prefix ("pri", "ant", ... in any case) and {n/d}, every star face
// {m/e} counted as the 2m(e - 1) - 2 triangles it splits into; -1 for a
// prefix of no family. Computed from n and d alone, so a size can be
// refused before anything is built.
double polygon_solid_faces(const char *prefix, int n, int d);

// Turns every vertex of geom by angle (radians) about the z axis.
void turn_about_z(geom_if &geom, double angle);

#endif
