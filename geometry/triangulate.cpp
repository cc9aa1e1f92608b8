#include "geometry/triangulate.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <numeric>
#include <thread>

#include "base/msg_buf.h"

namespace {

void GLAPIENTRY on_edge_flag(GLboolean)
{
  // Registered only so that the tessellator emits separate triangles.
}

template <typename F> _GLUfuncptr glu_callback(F *f)
{
  return reinterpret_cast<_GLUfuncptr>(f);
}

} // namespace

face_tessellator::face_tessellator() : tess(gluNewTess())
{
  if (!tess)
    return;
  set_winding_rule(GLU_TESS_WINDING_NONZERO);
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
    idx = -static_cast<int>(data->pending_points->size());
  }
  else {
    idx = data->geometry->append_vertex(*data->new_points.back());
    if (data->colours)
      data->colours->set_vertex_colour(idx, data->new_colour);
  }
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

// Our own code beside the tessellator's error numbers.
const int nan_error = -1;

const char *tess_error_text(int error)
{
  if (error == nan_error)
    return "a coordinate is not a number, face dropped";
  const GLubyte *txt = gluErrorString(static_cast<GLenum>(error));
  return txt ? reinterpret_cast<const char *>(txt) : "unknown error";
}

} // namespace

namespace {

// The triangles of the faces begin to end, made on one thread. Indices
// below zero stand for the block's new points, -1 for the first.
struct face_block {
  size_t begin = 0, end = 0;
  std::vector<int> tris;
  std::vector<coord3> points;
  // for each face of the block: where its triangles and points end, and
  // its error (0 for none)
  std::vector<int> tri_end, point_end, error;
  bool done = false; // guarded by the scheduler's mutex

  void release()
  {
    for (std::vector<int> *v : {&tris, &tri_end, &point_end, &error})
      std::vector<int>().swap(*v);
    std::vector<coord3>().swap(points);
  }
};

// Tessellates the faces of a block, reading only the vertex coordinates.
void tessellate_block(face_tessellator &ftess,
                      const std::vector<coord3> &verts,
                      const std::vector<std::vector<int>> &faces,
                      face_block &blk, std::vector<GLdouble> &coords)
{
  GLUtesselator *tess = ftess.get_tess();
  for (size_t i = blk.begin; i < blk.end; i++) {
    const std::vector<int> &face = faces[i];
    int error = 0;
    if (face.size() > 3) {
      tess_polygon_data data;
      data.pending_points = &blk.points;
      // The tessellator cannot cope with a coordinate that is not a number.
      coords.resize(3 * face.size());
      bool nan_coord = false;
      for (size_t j = 0; j < face.size(); j++) {
        const coord3 &v = verts[face[j]];
        for (int k = 0; k < 3; k++) {
          coords[3 * j + k] = static_cast<double>(static_cast<float>(v[k]));
          nan_coord = nan_coord || std::isnan(coords[3 * j + k]);
        }
      }
      if (nan_coord)
        error = nan_error;
      else if (!tess)
        error = GLU_OUT_OF_MEMORY;
      else {
        // The tessellator would open and close the contour itself, but
        // reports that as an error, which would hide the real ones. The
        // vertex data (entries of the old face list) stay in place until
        // the polygon ends.
        gluTessBeginPolygon(tess, &data);
        gluTessBeginContour(tess);
        for (size_t j = 0; j < face.size(); j++) {
          void *idx = const_cast<void *>(static_cast<const void *>(&face[j]));
          gluTessVertex(tess, &coords[3 * j], idx);
        }
        gluTessEndContour(tess);
        gluTessEndPolygon(tess);
        const std::vector<int> &t = data.triangle_indices;
        blk.tris.insert(blk.tris.end(), t.begin(), t.end() - t.size() % 3);
        error = data.error;
      }
    }
    blk.tri_end.push_back(static_cast<int>(blk.tris.size()));
    blk.point_end.push_back(static_cast<int>(blk.points.size()));
    blk.error.push_back(error);
  }
}

// Hands out blocks to tessellator threads and to the joining thread.
class block_scheduler {
public:
  block_scheduler(std::vector<face_block> &blocks,
                  const std::vector<coord3> &verts,
                  const std::vector<std::vector<int>> &faces, int winding)
      : blocks(blocks), verts(verts), faces(faces), winding(winding)
  {
  }

  // Tessellates blocks until none is left.
  void work()
  {
    face_tessellator ftess;
    ftess.set_winding_rule(static_cast<unsigned>(winding));
    std::vector<GLdouble> coords;
    while (run_next(ftess, coords)) {
    }
  }

  // Waits for block b, tessellating others meanwhile.
  void wait_for(size_t b, face_tessellator &ftess,
                std::vector<GLdouble> &coords)
  {
    while (true) {
      {
        std::unique_lock<std::mutex> lock(mutex);
        if (blocks[b].done)
          return;
        if (next >= blocks.size()) {
          ready.wait(lock, [&] { return blocks[b].done; });
          return;
        }
      }
      run_next(ftess, coords);
    }
  }

private:
  bool run_next(face_tessellator &ftess, std::vector<GLdouble> &coords)
  {
    size_t b;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (next >= blocks.size())
        return false;
      b = next++;
    }
    tessellate_block(ftess, verts, faces, blocks[b], coords);
    {
      std::lock_guard<std::mutex> lock(mutex);
      blocks[b].done = true;
    }
    ready.notify_all();
    return true;
  }

  std::vector<face_block> &blocks;
  const std::vector<coord3> &verts;
  const std::vector<std::vector<int>> &faces;
  int winding;
  std::mutex mutex;
  std::condition_variable ready;
  size_t next = 0;
};

} // namespace

void tessellate_face(GLUtesselator *tess, const std::vector<int> &face,
                     std::vector<GLdouble> &coords, tess_polygon_data &data)
{
  // The tessellator cannot cope with a coordinate that is not a number.
  const geom_if &geom = *data.geometry;
  coords.resize(3 * face.size());
  bool nan_coord = false;
  for (size_t j = 0; j < face.size(); j++) {
    const coord3 &v = geom.vertex_at(face[j]);
    for (int k = 0; k < 3; k++) {
      coords[3 * j + k] = static_cast<double>(static_cast<float>(v[k]));
      nan_coord = nan_coord || std::isnan(coords[3 * j + k]);
    }
  }
  if (nan_coord) {
    data.error = nan_error;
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
  for (size_t j = 0; j < face.size(); j++)
    gluTessVertex(tess, &coords[3 * j],
                  const_cast<void *>(static_cast<const void *>(&face[j])));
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
                       std::vector<int> *face_map, char *errmsg, int threads)
{
  clear_msg(errmsg);
  // A geometry of triangles comes back as it was (same faces, order and
  // colours), so the rebuild is skipped; only colours that name no face
  // go, as they would in the rebuild.
  const std::vector<std::vector<int>> &cur = geom.view_faces();
  if (std::all_of(cur.begin(), cur.end(),
                  [](const std::vector<int> &f) { return f.size() == 3; })) {
    if (face_map) {
      face_map->resize(cur.size());
      std::iota(face_map->begin(), face_map->end(), 0);
    }
    if (col_geom *cols = colours_of(geom)) {
      elem_colour_map &fc = cols->face_colours();
      fc.erase(fc.begin(), fc.lower_bound(0));
      fc.erase(fc.lower_bound(static_cast<int>(cur.size())), fc.end());
    }
    return;
  }

  // Every thread's tessellator gets the rule (a rule out of range leaves
  // the nonzero rule).
  face_tessellator ftess;
  const int rule = winding_rule >= 0 && ftess.set_winding_rule(
                                            static_cast<unsigned>(winding_rule))
                       ? winding_rule
                       : GLU_TESS_WINDING_NONZERO;

  col_geom *cols = colours_of(geom);
  // The old faces are taken out rather than copied; the clear still runs
  // through the virtual table for classes that keep per-face data.
  std::vector<std::vector<int>> faces;
  faces.swap(geom.face_store());
  elem_colour_map old_cols;
  if (cols)
    old_cols.swap(cols->face_colours());
  geom.clear_face_list();
  if (face_map)
    face_map->clear();

  if (threads <= 0)
    threads = std::max(1, int(std::thread::hardware_concurrency()));
  // Blocks small enough to share out and to keep little waiting to be
  // joined, large enough that handing them out costs nothing.
  const size_t n_faces = faces.size();
  const size_t max_block = 4096;
  const size_t per_block =
      threads == 1 ? max_block
                   : std::max<size_t>(
                         256, std::min(max_block,
                                       n_faces / (8 * size_t(threads))));
  std::vector<face_block> blocks((n_faces + per_block - 1) / per_block);
  for (size_t b = 0; b < blocks.size(); b++) {
    blocks[b].begin = b * per_block;
    blocks[b].end = std::min(n_faces, (b + 1) * per_block);
  }

  // The threads read the vertices while this one adds the triangles, so
  // the points made where sides cross join the vertices only at the end;
  // their indices are known before, as they follow in face order.
  const std::vector<coord3> &verts = geom.view_vertices();
  const int n_verts = static_cast<int>(verts.size());
  std::vector<coord3> new_points;
  block_scheduler sched(blocks, verts, faces, rule);
  std::vector<std::thread> pool;
  for (int t = 1; t < threads && t < static_cast<int>(blocks.size()); t++)
    pool.emplace_back([&sched] { sched.work(); });

  int err_faces = 0;
  int first_err_face = -1;
  int first_err = 0;
  std::vector<GLdouble> coords;
  for (size_t b = 0; b < blocks.size(); b++) {
    sched.wait_for(b, ftess, coords);
    face_block &blk = blocks[b];
    for (size_t i = blk.begin; i < blk.end; i++) {
      const size_t k = i - blk.begin;
      if (face_map)
        face_map->push_back(static_cast<int>(geom.view_faces().size()));
      std::vector<int> face;
      face.swap(faces[i]); // freed at the end of this face
      if (face.size() < 3)
        continue;
      const colour_value fc = get_elem_colour(old_cols, static_cast<int>(i));
      if (face.size() == 3) {
        const int idx = geom.append_face(face);
        if (cols)
          cols->set_face_colour(idx, fc);
        continue;
      }

      const int tri_begin = k ? blk.tri_end[k - 1] : 0;
      const int pt_begin = k ? blk.point_end[k - 1] : 0;
      const int first_new =
          n_verts + static_cast<int>(new_points.size()) - pt_begin;
      new_points.insert(new_points.end(), blk.points.begin() + pt_begin,
                        blk.points.begin() + blk.point_end[k]);
      const int error = blk.error[k];
      if (error != nan_error && error != GLU_OUT_OF_MEMORY) {
        tess_polygon_data data;
        data.geometry = &geom;
        data.colours = cols;
        data.face_colour = fc;
        data.new_colour = new_col;
        data.triangle_indices.assign(blk.tris.begin() + tri_begin,
                                     blk.tris.begin() + blk.tri_end[k]);
        for (int &idx : data.triangle_indices)
          if (idx < 0)
            idx = first_new + (-1 - idx);
        add_triangles(data);
      }
      if (error && !err_faces++) {
        first_err_face = static_cast<int>(i);
        first_err = error;
      }
    }
    blk.release(); // its results are in the geometry now
  }
  for (std::thread &t : pool)
    t.join();
  for (const coord3 &p : new_points) {
    const int idx = geom.append_vertex(p);
    if (cols)
      cols->set_vertex_colour(idx, new_col);
  }

  triangulation_warning(errmsg, err_faces, first_err_face, first_err);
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
      const int idx = geom.append_edge_between(a, b);
      cols->set_edge_colour(idx, new_col);
    }
  };

  std::vector<int> dels;
  for (int i = 0; i < f_count; i++) {
    if (face_map)
      face_map->push_back(static_cast<int>(geom.view_faces().size()) - f_count);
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
      for (size_t j = 0; j < n; j++) {
        add_tri(face[j], face[(j + 1) % n], c, fc);
        add_new_edge(face[j], c);
      }
    }
  }
  geom.remove_faces(dels);
}
