/*
 * Turns the faces of a geometry into triangles, either through the GLU tessellator or by plain
 * diagonals and centroid fans. On the GLU route the faces are taken out of the geometry and split
 * by split_faces, whose tessellators report through the static callbacks here into one
 * tess_polygon_data per run; add_triangles then puts each face's triangles back with colours and
 * diagonals. That record is the only state the callbacks share, so it must outlive the GLU
 * polygon. The fan route uses no tessellator: it appends triangles behind the old faces and
 * removes the split ones at the end.
 */
#include "geometry/triangulate.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "base/msg_buf.h"

namespace {

void GLAPIENTRY on_edge_flag(GLboolean)
{
  // Registered only so that the tessellator emits separate triangles.
}

// GLU registers callbacks of differing signatures through one generic pointer type, so the
// compiler checks nothing here: F must have the signature that GLU calls for the callback code it
// is registered under.
template <typename F> _GLUfuncptr glu_callback(F *f)
{
  return reinterpret_cast<_GLUfuncptr>(f);
}

} // namespace

face_tessellator::face_tessellator() : tess(gluNewTess())
{
  // gluNewTess gives null when memory runs out. The object stays usable, and run_tessellator turns
  // the null into GLU_OUT_OF_MEMORY.
  if (!tess)
    return;
  set_winding_rule(GLU_TESS_WINDING_NONZERO);
  // Without an edge flag callback GLU may emit fans and strips, and triangle_indices could no
  // longer be read in threes.
  gluTessCallback(tess, GLU_TESS_EDGE_FLAG, glu_callback(on_edge_flag));
  gluTessCallback(tess, GLU_TESS_VERTEX_DATA, glu_callback(on_vertex_data));
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, glu_callback(on_combine_data));
  gluTessCallback(tess, GLU_TESS_ERROR_DATA, glu_callback(on_error_data));
}

face_tessellator::~face_tessellator()
{
  if (tess)
    gluDeleteTess(tess);
}

bool face_tessellator::set_winding_rule(unsigned int rule)
{
  // The GLU winding constants are consecutive, so a range test is enough.
  if (rule < GLU_TESS_WINDING_ODD || rule > GLU_TESS_WINDING_ABS_GEQ_TWO)
    return false;
  if (tess)
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, static_cast<GLdouble>(rule));
  return true;
}

void GLAPIENTRY face_tessellator::on_vertex_data(void *vertex_data,
                                                 void *polygon_data)
{
  tess_polygon_data *data = static_cast<tess_polygon_data *>(polygon_data);
  // vertex_data points either at an entry of the face or at a cell made by on_combine_data. The
  // index is negative for a pending point.
  data->triangle_indices.push_back(*static_cast<int *>(vertex_data));
}

void GLAPIENTRY face_tessellator::on_combine_data(GLdouble coords[3],
                                                  void * /*neighbour_data*/[4],
                                                  GLfloat /*weights*/[4],
                                                  void **out,
                                                  void *polygon_data)
{
  tess_polygon_data *data = static_cast<tess_polygon_data *>(polygon_data);
  data->new_points.emplace_back(new coord3(coords[0], coords[1], coords[2]));
  int idx;
  if (data->pending_points) {
    data->pending_points->push_back(*data->new_points.back());
    // Taken after the push, so the first point gives -1 and the second -2, which keeps them apart
    // from real vertex indices.
    idx = -static_cast<int>(data->pending_points->size());
  }
  else {
    idx = data->geometry->append_vertex(*data->new_points.back());
    if (data->colours)
      data->colours->set_vertex_colour(idx, data->new_colour);
  }
  // GLU keeps this pointer and hands it to on_vertex_data later. The int has its own allocation
  // because growth of the vector would move ints stored directly in it; the cells may be cleared
  // only once the polygon has ended.
  data->new_index_cells.emplace_back(new int(idx));
  *out = data->new_index_cells.back().get();
}

void GLAPIENTRY face_tessellator::on_error_data(GLenum error,
                                                void *polygon_data)
{
  tess_polygon_data *data = static_cast<tess_polygon_data *>(polygon_data);
  if (data && !data->error)
    data->error = static_cast<int>(error);
}

// Needs real vertex indices, with pending points already resolved. A quadrilateral split into 0 1
// 2 and 0 2 3 counts side 0-2 twice and the four outer sides once, so only 0-2 becomes an edge.
void add_triangles(tess_polygon_data &data)
{
  geom_if &geom = *data.geometry;
  const bool count_sides = data.new_colour.is_set();
  std::map<std::vector<int>, int> side_counts;
  const std::vector<int> &tris = data.triangle_indices;
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const std::vector<int> tri = {tris[i], tris[i + 1], tris[i + 2]};
    const int f_idx = geom.append_face(tri);
    if (data.colours)
      data.colours->set_face_colour(f_idx, data.face_colour);
    if (count_sides)
      for (int j = 0; j < 3; j++)
        side_counts[make_sorted_edge(tri[j], tri[(j + 1) % 3])]++;
  }

  // A side shared by two triangles is a diagonal inside the face.
  for (const auto &kv : side_counts) {
    if (kv.second != 2)
      continue;
    // append_edge gives an equal stored edge back instead of adding it; that
    // edge keeps its own colour.
    const int e_count = static_cast<int>(geom.view_edges().size());
    std::vector<int> e = kv.first;
    const int e_idx = geom.append_edge(e);
    if (data.colours && e_idx == e_count)
      data.colours->set_edge_colour(e_idx, data.new_colour);
  }
}

namespace {

const char *tess_error_text(int error)
{
  // Both of these codes are negative and have to be caught before the cast to the unsigned GLenum.
  if (error == tess_nan_error)
    return "a coordinate is not a number, face dropped";
  if (error == tess_index_error)
    return "a vertex index is out of range, face dropped";
  const GLubyte *txt = gluErrorString(static_cast<GLenum>(error));
  return txt ? reinterpret_cast<const char *>(txt) : "unknown error";
}

} // namespace

// Entries of face are not checked here; split_faces does that before calling.
void tessellate_face(GLUtesselator *tess, const std::vector<int> &face,
                     std::vector<GLdouble> &coords, tess_polygon_data &data)
{
  const geom_if &geom = *data.geometry;
  coords.resize(3 * face.size());
  for (size_t j = 0; j < face.size(); j++) {
    const coord3 &v = geom.vertex_at(face[j]);
    // Going through float gives the same coordinates as the single precision copy in split_faces,
    // so a face splits alike on either path.
    for (int k = 0; k < 3; k++)
      coords[3 * j + k] = static_cast<double>(static_cast<float>(v[k]));
  }
  run_tessellator(tess, face, coords, data);
}

// Neither data.error nor data.triangle_indices is reset here, so a caller that reuses data clears
// both first.
void run_tessellator(GLUtesselator *tess, const std::vector<int> &face,
                     std::vector<GLdouble> &coords, tess_polygon_data &data)
{
  // The tessellator cannot cope with a coordinate that is not a number.
  if (std::any_of(coords.begin(), coords.end(),
                  [](GLdouble c) { return std::isnan(c); })) {
    data.error = tess_nan_error;
    return;
  }
  if (!tess) {
    data.error = GLU_OUT_OF_MEMORY;
    return;
  }
  // The tessellator would open and close the contour itself, but reports
  // that as an error, which would hide the real ones. The vertex data
  // (entries of face) stay in place until the polygon ends.
  gluTessBeginPolygon(tess, &data);
  gluTessBeginContour(tess);
  for (size_t j = 0; j < face.size(); j++) {
    void *idx = const_cast<void *>(static_cast<const void *>(&face[j]));
    gluTessVertex(tess, &coords[3 * j], idx);
  }
  gluTessEndContour(tess);
  gluTessEndPolygon(tess);
}

void triangulation_warning(char *errmsg, int err_faces, int first_face,
                           int first_error)
{
  if (err_faces == 1)
    set_msg(errmsg, "triangulating face %d: %s", first_face,
            tess_error_text(first_error));
  else if (err_faces)
    set_msg(errmsg,
            "triangulating %d faces gave errors, the first, face %d: %s",
            err_faces, first_face, tess_error_text(first_error));
}

void triangulate_faces(geom_if &geom, colour_value new_col, int winding_rule,
                       std::vector<int> *face_map, char *errmsg)
{
  clear_msg(errmsg);
  // A geometry of triangles comes back as it was (same faces, order and
  // colours), so the rebuild is skipped; only colours that name no face
  // go, as they would in the rebuild.
  const std::vector<std::vector<int>> &cur = geom.view_faces();
  // Also true for an empty face list, which therefore returns here too.
  if (std::all_of(cur.begin(), cur.end(),
                  [](const std::vector<int> &f) { return f.size() == 3; })) {
    if (face_map) {
      face_map->resize(cur.size());
      std::iota(face_map->begin(), face_map->end(), 0);
    }
    if (col_geom *cols = colours_of(geom)) {
      elem_colour_map &fc = cols->face_colours();
      // With three faces, entries at -1 and 5 go while 0 to 2 stay.
      fc.erase(fc.begin(), fc.lower_bound(0));
      fc.erase(fc.lower_bound(static_cast<int>(cur.size())), fc.end());
    }
    return;
  }

  // A rule out of range leaves the nonzero rule.
  face_tessellator ftess;
  // Here ftess only vets the rule; split_faces sets up its own tessellators with the result.
  const int rule =
      winding_rule >= 0 &&
              ftess.set_winding_rule(static_cast<unsigned>(winding_rule))
          ? winding_rule
          : GLU_TESS_WINDING_NONZERO;

  col_geom *cols = colours_of(geom);
  // The old faces are taken out rather than copied; the clear still runs
  // through the virtual table for classes that keep per-face data.
  std::vector<std::vector<int>> faces;
  // Must come before clear_face_list, which would otherwise discard the faces still to be split.
  faces.swap(geom.face_store());
  elem_colour_map old_cols;
  if (cols)
    old_cols.swap(cols->face_colours());
  geom.clear_face_list();
  if (face_map)
    face_map->clear();

  tess_errors errs;
  // A triangle is added back as it is, its indices unchecked.
  split_faces(geom, faces, rule, new_col, errs,
              [&](size_t i, size_t size, const std::vector<int> &tris,
                  const int *) {
                // Recorded before anything is added, and for dropped faces as well: sizes 4, 2 and
                // 3, with two triangles from the first, give 0, 2, 2. A dropped face thus shares
                // the index of whatever comes next.
                if (face_map)
                  face_map->push_back(
                      static_cast<int>(geom.view_faces().size()));
                // Returning true drops the face but lets the split go on.
                if (size < 3 || tris.empty())
                  return true;
                tess_polygon_data data;
                data.geometry = &geom;
                data.colours = cols;
                data.face_colour =
                    get_elem_colour(old_cols, static_cast<int>(i));
                data.new_colour = new_col;
                data.triangle_indices = tris;
                add_triangles(data);
                return true;
              });
  errs.warning(errmsg);
}

void fan_triangulate(geom_if &geom, bool split_quads, colour_value new_col,
                     std::vector<int> *face_map)
{
  col_geom *cols = colours_of(geom);
  const int f_count = static_cast<int>(geom.view_faces().size());
  if (face_map)
    face_map->clear();

  auto add_tri = [&](int a, int b, int c, colour_value fc) {
    const int idx = geom.append_face(std::vector<int>{a, b, c});
    if (cols)
      cols->set_face_colour(idx, fc);
  };
  auto add_new_edge = [&](int a, int b) {
    if (cols && new_col.is_set()) {
      // Unlike in add_triangles, the colour is set without asking whether the edge is new, and no
      // edge is added when the geometry has no colours.
      const int idx = geom.append_edge_between(a, b);
      cols->set_edge_colour(idx, new_col);
    }
  };

  std::vector<int> dels;
  for (int i = 0; i < f_count; i++) {
    // Old faces stay in the list until the end, so subtracting f_count leaves the number added so
    // far: a triangle, a split quadrilateral and a pentagon give 0, 0, 2.
    if (face_map)
      face_map->push_back(static_cast<int>(geom.view_faces().size()) - f_count);
    // A copy, since appending faces can move the stored ones.
    const std::vector<int> face = geom.face_at(i);
    const size_t n = face.size();
    if (n <= 3)
      continue;
    const colour_value fc = cols ? cols->get_face_colour(i) : colour_value();
    dels.push_back(i);
    if (n == 4 && split_quads) {
      const std::vector<coord3> &verts = geom.view_vertices();
      const double d02 = (verts[face[0]] - verts[face[2]]).len2();
      const double d13 = (verts[face[1]] - verts[face[3]]).len2();
      // Values of 9 and 4 cut along 0-2; a tie cuts along 1-3. Both cuts keep the direction in
      // which the face runs.
      if (d02 > d13) {
        add_tri(face[0], face[1], face[2], fc);
        add_tri(face[2], face[3], face[0], fc);
        add_new_edge(face[0], face[2]);
      }
      else {
        add_tri(face[3], face[0], face[1], fc);
        add_tri(face[1], face[2], face[3], fc);
        add_new_edge(face[1], face[3]);
      }
    }
    else {
      const int c = geom.append_vertex(centroid(geom.view_vertices(), face));
      if (cols)
        cols->set_vertex_colour(c, new_col);
      // One triangle per side, the last wrapping round: a pentagon ends with its entries 4 and 0
      // and the centre.
      for (size_t j = 0; j < n; j++) {
        add_tri(face[j], face[(j + 1) % n], c, fc);
        add_new_edge(face[j], c);
      }
    }
  }
  // Left until after the loop so that i and the f_count offset hold throughout.
  geom.remove_faces(dels);
}
