// Faces split on threads: each thread has its own tessellator and splits
// blocks of faces, freeing each face it splits; the calling thread takes the
// blocks in face order, so the outcome is that of one tessellator going
// through the faces in order.

#include "geometry/triangulate.h"

#include <algorithm>
#include <memory>

#include "base/parallel.h"
#include "geometry/col_geom.h"

namespace {

// What the threads made of the faces of one block.
struct face_block {
  // Three entries per triangle: vertex indices, or -1 - k for points[k].
  std::vector<int> tris;
  std::vector<coord3> points; // made where sides cross, in order
  // for each face: its entry count, where its triangles and points end,
  // its error, and whether it was split (four or more entries, all naming a
  // vertex) and freed
  std::vector<size_t> size, tri_end, point_end;
  std::vector<int> error;
  std::vector<char> split;
};

// A thread's tessellator and scratch room, kept from block to block.
struct tess_worker {
  face_tessellator ftess;
  std::vector<GLdouble> coords;
  tess_polygon_data data;

  explicit tess_worker(int winding)
  {
    ftess.set_winding_rule(static_cast<unsigned>(winding));
  }

  // Splits face into blk, and frees it, when it has four or more entries
  // that all name a vertex.
  void take(std::vector<int> &face, const std::vector<float> &fverts,
            face_block &blk)
  {
    const long nverts = static_cast<long>(fverts.size() / 3);
    const int *f = face.data();
    const bool split = face.size() > 3 && bad_vertex_index(f, f + face.size(),
                                                           nverts) ==
                                              f + face.size();
    int error = 0;
    if (split) {
      coords.resize(3 * face.size());
      for (size_t j = 0; j < face.size(); j++)
        for (int k = 0; k < 3; k++)
          coords[3 * j + k] = fverts[3 * size_t(face[j]) + k];
      data.triangle_indices.clear();
      data.error = 0;
      data.pending_points = &blk.points;
      const int first_point = static_cast<int>(blk.points.size());
      run_tessellator(ftess.get_tess(), face, coords, data);
      data.new_points.clear();
      data.new_index_cells.clear();
      // points counted from the face's first
      const std::vector<int> &t = data.triangle_indices;
      for (size_t j = 0; j < t.size() - t.size() % 3; j++)
        blk.tris.push_back(t[j] < 0 ? t[j] + first_point : t[j]);
      error = data.error;
    }
    blk.size.push_back(face.size());
    blk.tri_end.push_back(blk.tris.size());
    blk.point_end.push_back(blk.points.size());
    blk.error.push_back(error);
    blk.split.push_back(split);
    if (split)
      std::vector<int>().swap(face);
  }
};

} // namespace

bool split_faces(geom_if &geom, std::vector<std::vector<int>> &faces,
                 int winding, colour_value new_col, tess_errors &errs,
                 const face_tris_fn &face_tris)
{
  const size_t n_faces = faces.size();
  const std::vector<int> none;
  // The first entry naming no vertex of a face still held, or null.
  const auto bad_entry = [&](const std::vector<int> &face) -> const int * {
    const int *f = face.data();
    const int *bad = bad_vertex_index(
        f, f + face.size(), static_cast<long>(geom.view_vertices().size()));
    return bad == f + face.size() ? nullptr : bad;
  };
  if (std::none_of(faces.begin(), faces.end(),
                   [](const std::vector<int> &f) { return f.size() > 3; })) {
    for (size_t i = 0; i < n_faces; i++) {
      const std::vector<int> &face = faces[i];
      if (!face_tris(i, face.size(), face.size() == 3 ? face : none,
                     face.size() == 3 ? bad_entry(face) : nullptr))
        return false;
    }
    return true;
  }

  // The tessellator is given each coordinate rounded to single precision.
  const std::vector<coord3> &verts = geom.view_vertices();
  std::vector<float> fverts(3 * verts.size());
  for (size_t v = 0; v < verts.size(); v++)
    for (int k = 0; k < 3; k++)
      fverts[3 * v + k] = static_cast<float>(verts[v][k]);

  // Blocks small enough to share out and to keep little waiting to be
  // taken, large enough that handing them out costs nothing.
  const size_t threads = work_threads();
  const size_t max_block = 4096;
  const size_t per_block =
      threads == 1 ? max_block
                   : std::max<size_t>(
                         256, std::min(max_block, n_faces / (8 * threads)));
  const size_t n_blocks = (n_faces + per_block - 1) / per_block;
  std::vector<face_block> blocks(n_blocks);
  std::vector<std::unique_ptr<tess_worker>> workers(threads);
  const auto make = [&](size_t b, unsigned t) {
    if (!workers[t])
      workers[t].reset(new tess_worker(winding));
    face_block &blk = blocks[b];
    const size_t end = std::min(n_faces, (b + 1) * per_block);
    for (size_t i = b * per_block; i < end; i++)
      workers[t]->take(faces[i], fverts, blk);
  };

  col_geom *cols = colours_of(geom);
  tess_worker here(winding); // faces naming points that earlier ones made
  here.data.geometry = &geom;
  here.data.colours = cols;
  here.data.new_colour = new_col;
  std::vector<int> tris;
  const auto take = [&](size_t b) {
    face_block &blk = blocks[b];
    const size_t first = b * per_block;
    for (size_t k = 0; k < blk.split.size(); k++) {
      const size_t i = first + k;
      const std::vector<int> &face = faces[i];
      int error = 0;
      const int *bad = nullptr;
      if (blk.split[k]) {
        const int first_new = static_cast<int>(geom.view_vertices().size());
        for (size_t p = k ? blk.point_end[k - 1] : 0; p < blk.point_end[k];
             p++) {
          const int idx = geom.append_vertex(blk.points[p]);
          if (cols)
            cols->set_vertex_colour(idx, new_col);
        }
        tris.assign(blk.tris.begin() + (k ? blk.tri_end[k - 1] : 0),
                    blk.tris.begin() + blk.tri_end[k]);
        for (int &idx : tris)
          if (idx < 0)
            idx = first_new + (-1 - idx);
        error = blk.error[k];
      }
      else if (face.size() > 3) {
        tess_polygon_data &data = here.data;
        data.triangle_indices.clear();
        data.error = tess_index_error;
        if (!(bad = bad_entry(face))) {
          data.error = 0;
          tessellate_face(here.ftess.get_tess(), face, here.coords, data);
          data.new_points.clear();
          data.new_index_cells.clear();
        }
        tris.assign(data.triangle_indices.begin(),
                    data.triangle_indices.end() -
                        data.triangle_indices.size() % 3);
        error = data.error;
      }
      const size_t size = blk.size[k];
      const std::vector<int> &out = size > 3 ? tris : size == 3 ? face : none;
      if (size == 3)
        bad = bad_entry(face);
      if (!face_tris(i, size, out, bad))
        return false;
      errs.note(i, error);
    }
    blk = face_block();
    return true;
  };
  return ordered_blocks(n_blocks, make, take);
}
