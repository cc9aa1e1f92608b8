/*
 * Feeds vertex lists to qhull and turns its facets into hull faces, counts of Delaunay edges and
 * bounded Voronoi cells. The replacing and appending entry points share compute_hull_with_retry,
 * which calls compute_hull up to three times, with helper points added when the input has no
 * volume. qhull keeps its state in globals that the qh macros and FORALL loops read, so results
 * are taken while a qhull_run object is alive, and two such objects must not overlap. Appending
 * keeps the input's vertex indices; replacing renumbers them in the order of qhull's vertex list.
 */
#include "geometry/hull.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/bound_shapes.h"
#include "base/msg_buf.h"
#include "geometry/merge.h"

extern "C" {
#include <libqhull/qhull_a.h>
}

using std::map;
using std::pair;
using std::string;
using std::vector;

namespace {

// qhull has no defence against NaN or infinite coordinates (it crashes or
// builds nonsense), so such input never reaches it.
bool all_finite(const vector<coord3> &verts)
{
  for (const coord3 &v : verts)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
      return false;
  return true;
}

// One qhull run over the vertices. qhull keeps its state in globals, so a
// run's results must be read before the object goes, which releases all
// of qhull's memory whether the run succeeded or not.
class qhull_run {
  // qhull's vertices may point into this array, so it has to live as long as the run.
  vector<double> coords;
  // qhull takes a writable char pointer, hence a vector with its own terminating zero.
  vector<char> command;
  FILE *err_file = nullptr;
  // Set when err_file was opened here; stderr must stay open.
  bool close_err = false;
  bool ran = false;

public:
  // Zero after a successful run. The initial -1 makes input that never reached qhull count as
  // failed.
  int exit_code = -1;

  qhull_run(const vector<coord3> &verts, const string &prefix,
            const string &options, bool errors_to_null)
  {
    // Never hand qhull a null array, even for no points.
    coords.resize(std::max<size_t>(3, 3 * verts.size()));
    for (size_t i = 0; i < verts.size(); i++) {
      coords[3 * i] = verts[i].x;
      coords[3 * i + 1] = verts[i].y;
      coords[3 * i + 2] = verts[i].z;
    }
    const string cmd = prefix + options;
    command.assign(cmd.begin(), cmd.end());
    command.push_back('\0');
    if (!all_finite(verts))
      return; // a failed run that never reached qhull
    ran = true;
    if (errors_to_null) {
      err_file = fopen("/dev/null", "w");
      close_err = err_file != nullptr;
    }
    if (!err_file)
      err_file = stderr;
    // False tells qhull that it does not own the array and must not free it. With a null output
    // file nothing is printed despite the o option; callers read qhull's structures instead.
    exit_code = qh_new_qhull(3, (int)verts.size(), coords.data(), False,
                             command.data(), nullptr, err_file);
  }

  ~qhull_run()
  {
    // qhull holds err_file, so its memory goes before the file is closed.
    if (ran)
      free_qhull_memory();
    if (close_err)
      fclose(err_file);
  }

  // A copy would release the same global state a second time.
  qhull_run(const qhull_run &) = delete;
  qhull_run &operator=(const qhull_run &) = delete;
};

// The face of a facet with four or more vertices, chained from the two
// ends of its ridges.
vector<int> chain_ridges(facetT *facet, char *errmsg)
{
  vector<pair<int, int>> pairs;
  bool bad_ridge = false;
  ridgeT *ridge, **ridgep;
  vertexT *vertex, **vertexp;
  FOREACHridge_(facet->ridges)
  {
    vector<int> ends;
    FOREACHvertex_(ridge->vertices) ends.push_back(qh_pointid(vertex->point));
    // In three dimensions a ridge is the edge between two facets and has two ends. One with more
    // gives its first two, one with fewer is skipped; the message is left, but the hull still
    // counts as made.
    if (ends.size() != 2)
      bad_ridge = true;
    if (ends.size() >= 2)
      pairs.push_back({ends[0], ends[1]});
  }
  if (bad_ridge)
    set_msg(errmsg, "ridge included more than two points");

  vector<int> face;
  if (pairs.empty()) {
    // No ridges to chain: take the facet's vertices as they come.
    FOREACHvertex_(facet->vertices) face.push_back(qh_pointid(vertex->point));
    return face;
  }
  face.push_back(pairs[0].first);
  int cur = pairs[0].second;
  // Each round stores the current end and moves a ridge touching it to slot l. Ridges (1,2) (3,4)
  // (2,3) (4,1) start with face 1 and cur 2; the rounds add 2, 3 and 4, and cur comes back to 1,
  // which is not stored again. When no ridge touches cur, the one already in slot l is taken.
  for (size_t l = 1; l < pairs.size(); l++) {
    face.push_back(cur);
    size_t found = l;
    for (size_t m = l; m < pairs.size(); m++)
      if (pairs[m].first == cur || pairs[m].second == cur) {
        found = m;
        break;
      }
    std::swap(pairs[l], pairs[found]);
    cur = (pairs[l].first == cur) ? pairs[l].second : pairs[l].first;
  }
  return face;
}

// Looks the helper point up by its coordinates because a replacing hull renumbers the vertices.
// The comparison is strict, so an eps of 0 would match nothing; this tiny positive one asks for
// practically equal values.
void remove_aux_vertex(geom_if &geom, const coord3 &p)
{
  const int idx = find_vertex_by_coords(geom, p, 2.2250738585072014e-308);
  if (idx >= 0)
    geom.remove_vertex(idx);
}

} // namespace

// The first call frees qhull's long memory blocks and still walks structures kept in short ones,
// so the short memory has to be freed second.
void free_qhull_memory()
{
  qh_freeqhull(!qh_ALL);
  int curlong, totlong;
  qh_memfreeshort(&curlong, &totlong);
}

bool compute_hull(geom_if &geom, bool append, string qhull_options,
                  char *errmsg)
{
  // This copy and that of the colours are taken before clear_geometry, since both are read by old
  // index afterwards.
  const vector<coord3> verts = geom.view_vertices();
  col_geom *cg = colours_of(geom);
  elem_colour_map cols;
  if (cg)
    cols = cg->vertex_colours();

  qhull_run run(verts, "qhull o ", qhull_options, true);
  // geom is still unchanged here, and the retry relies on that: after a failed attempt the
  // vertices, helper points included, are all in place.
  if (run.exit_code) {
    set_msg(errmsg, "error calculating convex hull");
    return false;
  }

  // Point id to new index, -1 for a point that is no hull vertex.
  vector<int> new_idx;
  if (!append) {
    new_idx.assign(verts.size(), -1);
    geom.clear_geometry();
    vertexT *vertex;
    // New indices follow qhull's list. If it gives the ids 4, 0, 1, 3 of five points, new_idx
    // becomes 1, 2, -1, 3, 0, and point 2 is dropped.
    FORALLvertices
    {
      const int id = qh_pointid(vertex->point);
      if (id < 0 || id >= (int)verts.size())
        continue; // not an input point
      const int idx = geom.append_vertex(verts[id]);
      new_idx[id] = idx;
      if (cg)
        cg->set_vertex_colour(idx, get_elem_colour(cols, id));
    }
  }
  // When appending, qhull's ids are already the geometry's own indices.
  auto final_idx = [&](int id) {
    if (append)
      return id;
    return (id >= 0 && id < (int)new_idx.size()) ? new_idx[id] : -1;
  };

  facetT *facet;
  // Three vertices form the same triangle in whatever order they come. From four on the vertex set
  // need not follow the boundary, so the ridges give the order.
  FORALLfacets
  {
    vector<int> face;
    if (qh_setsize(facet->vertices) < 4) {
      vertexT *vertex, **vertexp;
      FOREACHvertex_(facet->vertices)
        face.push_back(qh_pointid(vertex->point));
    }
    else
      face = chain_ridges(facet, errmsg);
    for (int &idx : face)
      idx = final_idx(idx);
    geom.append_face(face);
  }
  return true;
}

// The number of helper points needed to get a solid gives the dimension: none means 3, one 2, two
// 1. Input with no extent along two axes is settled from its box without another run. If both
// helper points do not help either, they are removed again before -1 is returned.
int compute_hull_with_retry(geom_if &geom, bool append, string qhull_options,
                            char *errmsg)
{
  clear_msg(errmsg);
  if (geom.view_vertices().empty()) {
    set_msg(errmsg, "convex hull could not be created. no vertices");
    return -1;
  }

  if (compute_hull(geom, append, qhull_options, errmsg))
    return 3;
  if (!all_finite(geom.view_vertices()))
    return -1; // no extent to retry with

  // The hull failed: look at the extent of the points.
  const bound_box box(geom.view_vertices());
  const coord3 &lo = box.min;
  const coord3 &hi = box.max;
  pair<double, int> ext[3];
  for (int k = 0; k < 3; k++)
    ext[k] = {hi[k] - lo[k], k};
  // Ascending, so the helper points go out along the thinnest directions first. Extents x 4, y 3,
  // z 0 sort to z, y, x with diag 5: aux[0] lies 5 from the centre in z and aux[1] 5 from it in y,
  // both outside the box.
  std::sort(ext, ext + 3);
  const double diag = (hi - lo).len();

  int dim;
  // Two zero extents mean a line along an axis, or a single point when the third is zero too. A
  // slanted line goes to the other branch and shows up there by needing both helper points.
  if (ext[0].first == 0.0 && ext[1].first == 0.0) {
    dim = (ext[2].first != 0.0) ? 1 : 0;
    // A sound lower-dimensional result, not a failure.
    clear_msg(errmsg);
  }
  else {
    // Flat input (or precision trouble): hull again with points off the
    // plane, then take them away.
    dim = 2;
    const coord3 centre = box.get_centre();
    coord3 aux[2];
    for (int i = 0; i < 2; i++) {
      aux[i] = centre;
      aux[i][ext[i].second] += diag;
    }
    geom.append_vertex(aux[0]);
    clear_msg(errmsg);
    // On failure aux[0] is still in geom, so the next attempt runs with both points.
    if (!compute_hull(geom, append, qhull_options, errmsg)) {
      dim = 1;
      geom.append_vertex(aux[1]);
      clear_msg(errmsg);
      if (!compute_hull(geom, append, qhull_options, errmsg)) {
        set_msg(errmsg, "convex hull failed even after checking for a line");
        remove_aux_vertex(geom, aux[1]);
        remove_aux_vertex(geom, aux[0]);
        return -1;
      }
      remove_aux_vertex(geom, aux[1]);
    }
    remove_aux_vertex(geom, aux[0]);
  }

  // Faces and edges present here come from the input or from the hull around the helper points;
  // neither belongs to a point or line result.
  if (dim <= 1 && !append) {
    geom.clear_face_list();
    geom.clear_edge_list();
  }
  if (dim == 0) {
    if (!append)
      merge_coincident_simple(geom, "v", 1e-12);
  }
  else if (dim == 1) {
    // Without a v in the letters this sorts the vertices and merges none, so the first and last
    // can be taken as the two ends. It reorders them in append mode too, with edges and faces
    // renumbered to match.
    merge_coincident_simple(geom, "s", 1e-12);
    if (!append) {
      const int n_last = (int)geom.view_vertices().size() - 1;
      const coord3 first = geom.view_vertices().front();
      const coord3 last = geom.view_vertices().back();
      // The two ends keep their colours, as hull vertices do otherwise.
      col_geom *cg = colours_of(geom);
      // Read after the sort, which moves colours with their vertices, and before clear_geometry.
      const colour_value first_col =
          cg ? cg->get_vertex_colour(0) : colour_value();
      const colour_value last_col =
          cg ? cg->get_vertex_colour(n_last) : colour_value();
      geom.clear_geometry();
      geom.append_vertex(first);
      geom.append_vertex(last);
      if (cg) {
        cg->set_vertex_colour(0, first_col);
        cg->set_vertex_colour(1, last_col);
      }
    }
    geom.append_edge_between(0, (int)geom.view_vertices().size() - 1);
  }
  return dim;
}

int run_hull_replace(geom_if &geom, string qhull_options, char *errmsg)
{
  const int dim = compute_hull_with_retry(geom, false, qhull_options, errmsg);
  if (dim < 0)
    geom.clear_geometry();
  return dim;
}

int run_hull_append(geom_if &geom, string qhull_options, char *errmsg)
{
  return compute_hull_with_retry(geom, true, qhull_options, errmsg);
}

int replace_by_hull(geom_if &geom, string qhull_options, char *errmsg)
{
  return run_hull_replace(geom, qhull_options, errmsg);
}

int append_hull_faces(geom_if &geom, string qhull_options, char *errmsg)
{
  return run_hull_append(geom, qhull_options, errmsg);
}

bool find_delaunay_edges(const geom_if &geom, map<pair<int, int>, int> &edges,
                         string qhull_options, char *errmsg)
{
  const vector<coord3> &verts = geom.view_vertices();
  // QJ joggles the input, so cospherical points give tetrahedra instead of one larger cell.
  qhull_run run(verts, "qhull d Qbb QJ o ", qhull_options, true);
  if (run.exit_code) {
    set_msg(errmsg, "error calculating delaunay triangulation");
    return false;
  }
  edges.clear();
  facetT *facet;
  // Cells with a point outside the input or without volume are passed over. The indices are sorted
  // first so that each pair has the lower one first; a tetrahedron adds one to each of its six
  // pairs.
  FORALLfacets
  {
    if (!facet->good || facet->upperdelaunay)
      continue;
    vector<int> cell;
    vertexT *vertex, **vertexp;
    FOREACHvertex_(facet->vertices) cell.push_back(qh_pointid(vertex->point));
    if (cell.size() < 4)
      continue;
    bool inputs_only = true; // not qhull's point at infinity
    for (int id : cell)
      inputs_only = inputs_only && id >= 0 && id < (int)verts.size();
    if (!inputs_only)
      continue;
    const coord3 &p0 = verts[cell[0]];
    const coord3 a = verts[cell[1]] - p0;
    const coord3 b = verts[cell[2]] - p0;
    const coord3 ab = cross(a, b);
    bool flat = true;
    for (size_t j = 3; j < cell.size() && flat; j++)
      if (std::fabs(dot(ab, verts[cell[j]] - p0)) > 1e-12)
        flat = false;
    if (flat)
      continue;
    std::sort(cell.begin(), cell.end());
    for (size_t i = 0; i < cell.size(); i++)
      for (size_t j = i + 1; j < cell.size(); j++)
        edges[{cell[i], cell[j]}]++;
  }
  return true;
}

double find_min_vertex_distance(const geom_if &geom, double min_allowed,
                                char *errmsg)
{
  const vector<coord3> &verts = geom.view_vertices();
  const int n = (int)verts.size();
  if (n == 0)
    return 0.0;
  // Squares are compared, so one root at the end is enough. With min_allowed 0.5 the bound is
  // 0.25, and a pair 0.4 apart (0.16) is passed over.
  const double min2 = min_allowed * min_allowed;
  double best = 1e100;
  auto consider = [&](int i, int j) {
    const double d2 = (verts[i] - verts[j]).len2();
    if (d2 >= min2 && d2 < best)
      best = d2;
  };
  map<pair<int, int>, int> edges;
  // Up to 19 vertices have at most 171 pairs, which are compared directly without a qhull run.
  if (n > 19) {
    if (!find_delaunay_edges(geom, edges, "", errmsg))
      return -1.0;
    for (const auto &kv : edges)
      consider(kv.first.first, kv.first.second);
  }
  // Flat and collinear sets have no cell with volume, hence no Delaunay
  // edges: compare every pair instead.
  if (n <= 19 || edges.empty())
    for (int i = 0; i < n; i++)
      for (int j = i + 1; j < n; j++)
        consider(i, j);
  return best < 1e99 ? std::sqrt(best) : min_allowed;
}

bool make_voronoi_cell(const geom_if &geom, vector<col_geom_v> &cells,
                       string qhull_options, char *errmsg)
{
  col_geom_v regions; // Voronoi vertices, one face per bounded region
  {
    // The enclosing braces end this run before append_hull_faces starts runs of its own on the
    // same globals.
    qhull_run run(geom.view_vertices(), "qhull v o ", qhull_options, false);
    if (run.exit_code) {
      set_msg(errmsg, "error calculating voronoi cell");
      return false;
    }
    qh_clearcenters(qh_ASvoronoi);
    qh_vertexneighbors();
    qh_findgood_all(qh facet_list);
    const unsigned int num_facets = (unsigned int)qh num_facets;
    boolT is_lower;
    int num_centres;
    setT *vset =
        qh_markvoronoi(qh facet_list, nullptr, False, &is_lower, &num_centres);
    // After qh_markvoronoi a visitid of 0 stands for the vertex at infinity, and 1 to num_facets -
    // 1 number the finite Voronoi vertices, which are stored at visitid - 1.
    auto finite = [&](facetT *f) {
      return f->visitid != 0 && f->visitid < num_facets;
    };

    facetT *facet, **facetp;
    const int nset = qh_setsize(vset);
    for (int i = 0; i < nset; i++) {
      vertexT *v = SETelemt_(vset, i, vertexT);
      if (!v)
        continue;
      bool at_infinity = false, bounded_part = false;
      FOREACHfacet_(v->neighbors)
      {
        if (facet->visitid == 0)
          at_infinity = true;
        else if (finite(facet))
          bounded_part = true;
      }
      // Sites that touch infinity and also have finite centres stay in the set; the test of
      // face[0] in the last loop turns them away.
      if (at_infinity && !bounded_part)
        SETelem_(vset, i) = nullptr;
    }

    vector<coord3> &centres = regions.vertex_store();
    // Facets come in any order, so the store grows as needed: visitid 5 seen first makes five
    // slots and fills the last.
    FORALLfacets
    {
      if (!finite(facet))
        continue;
      coord3 c;
      if (facet->normal && facet->upperdelaunay && qh ATinfinity)
        c = coord3(1000, 1000, 1000);
      else {
        if (!facet->center)
          facet->center = qh_facetcenter(facet->vertices);
        c = coord3(facet->center[0], facet->center[1], facet->center[2]);
      }
      const size_t idx = facet->visitid - 1;
      if (centres.size() <= idx)
        centres.resize(idx + 1, coord3(0, 0, 0));
      centres[idx] = c;
    }

    for (int i = 0; i < nset; i++) {
      vertexT *v = SETelemt_(vset, i, vertexT);
      if (!v)
        continue;
      vector<facetT *> nbrs;
      FOREACHfacet_(v->neighbors) nbrs.push_back(facet);
      // Sorting puts a neighbour at infinity first, where it becomes index -1, so face[0] shows an
      // unbounded region and face.back() is the largest index. The list does not run around the
      // region; it just groups the corners for the hull below.
      std::stable_sort(nbrs.begin(), nbrs.end(), [](facetT *a, facetT *b) {
        return a->visitid < b->visitid;
      });
      vector<int> face;
      for (facetT *f : nbrs)
        if (f->visitid < num_facets)
          face.push_back((int)f->visitid - 1);
      if (!face.empty() && face[0] >= 0 && face.back() < (int)centres.size())
        regions.append_face(face);
    }
    qh_settempfree(&vset);
  }

  const vector<coord3> &centres = regions.view_vertices();
  for (const vector<int> &face : regions.view_faces()) {
    col_geom_v cell;
    for (int idx : face)
      cell.append_vertex(centres[idx]);
    // The dimension code is not used: the cell is added whatever its hull gave.
    append_hull_faces(cell, "", nullptr);
    cells.push_back(cell);
  }
  return true;
}

// The bounds are strict: with eps 0.5, 1.25 matches 1 but 1.5 does not.
int find_vertex_by_coords(const geom_if &geom, const coord3 &p, double eps)
{
  const vector<coord3> &verts = geom.view_vertices();
  for (size_t i = 0; i < verts.size(); i++) {
    const coord3 &v = verts[i];
    if (!v.is_set() && !p.is_set())
      return (int)i;
    bool match = true;
    for (int k = 0; k < 3 && match; k++) {
      const double d = v[k] - p[k];
      match = d > -eps && d < eps;
    }
    if (match)
      return (int)i;
  }
  return -1;
}

// The iterator points into list, so it is valid only while list exists unchanged.
pair<bool, vector<int>::const_iterator> index_list_find(const vector<int> &list,
                                                        const int &value)
{
  auto it = std::find(list.begin(), list.end(), value);
  return {it != list.end(), it};
}

bool index_list_contains(const vector<int> &list, const int &value)
{
  return index_list_find(list, value).first;
}
