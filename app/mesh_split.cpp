/*
 * Spreads triangles over meshes that keep within the element limit, and makes lib3ds meshes from
 * the resulting recipes. Triangles gather in whole under their geometry indices until they pass
 * the limit; they are then replayed through place, which numbers vertices within the current mesh.
 * flush closes that mesh as a recipe, and finish adds the vertices no triangle used. While
 * splitting, local[v] is v's position in used, or -1 when the current mesh lacks it, and placed
 * remembers v across meshes.
 */
#include "app/mesh_split.h"

#include <algorithm>
#include <cstdio>

#include <lib3ds/mesh.h>

#include "app/build_3ds.h"
#include "base/msg_buf.h"
#include "geometry/geom_if.h"

bool check_face_indices(const int *from, const int *to, size_t i,
                        const geom_if &geom, char *errmsg)
{
  const int *bad = bad_vertex_index(
      from, to, static_cast<long>(geom.view_vertices().size()));
  return bad == to || bad_face_index(i, *bad, geom, errmsg);
}

bool bad_face_index(size_t i, int bad, const geom_if &geom, char *errmsg)
{
  return fail_msg(errmsg, "face %d: vertex index %d is not in range 0 to %ld",
                  static_cast<int>(i), bad,
                  static_cast<long>(geom.view_vertices().size()) - 1);
}

std::string mesh_name(int mesh_no)
{
  char name[24];
  // Numbers start at 2: mesh 0 has the bare name, mesh 1 is "vornel0002" and mesh 9998 is
  // "vornel9999", 6 + 4 = 10 characters.
  if (mesh_no == 0)
    snprintf(name, sizeof(name), "vornel");
  else
    snprintf(name, sizeof(name), "vornel%04d", mesh_no + 1);
  return name;
}

l3ds_mesh_ptr new_mesh(int mesh_no, int nverts, int nfaces, char *errmsg)
{
  l3ds_mesh_ptr mesh(lib3ds_mesh_new(mesh_name(mesh_no).c_str()));
  if (!mesh || !l3ds_mesh_resize_vertices(mesh.get(), nverts, true, false) ||
      !l3ds_mesh_resize_faces(mesh.get(), nfaces)) {
    fail_msg(errmsg, "out of memory");
    return nullptr;
  }
  return mesh;
}

namespace {

void fill_mesh(Lib3dsMesh *mesh, const mesh_recipe &recipe,
               const std::vector<coord3> &verts)
{
  // used maps mesh vertices to geometry vertices, whereas tris already holds mesh indices: with
  // used {7, 2, 9}, point 1 comes from verts[2] and a face (0, 1, 2) is copied as it stands.
  for (size_t i = 0; i < recipe.used.size(); i++) {
    const coord3 &p = verts[recipe.used[i]];
    for (int k = 0; k < 3; k++)
      mesh->pointL[i].pos[k] = static_cast<float>(p[k]);
  }
  for (size_t i = 0; i < recipe.tris.size() / 3; i++)
    for (int j = 0; j < 3; j++)
      mesh->faceL[i].points[j] = recipe.tris[3 * i + j];
}

} // namespace

l3ds_mesh_ptr make_mesh(const mesh_recipe &recipe,
                        const std::vector<coord3> &verts, char *errmsg)
{
  l3ds_mesh_ptr mesh =
      new_mesh(recipe.mesh_no, static_cast<int>(recipe.used.size()),
               static_cast<int>(recipe.tris.size() / 3), errmsg);
  if (mesh)
    fill_mesh(mesh.get(), recipe, verts);
  return mesh;
}

bool remake_mesh(l3ds_mesh_ptr &held, const mesh_recipe &recipe,
                 const std::vector<coord3> &verts, char *errmsg)
{
  // Made at the full limit, so that later recipes fit by a change of counts alone; a recipe must
  // keep within max_3ds_mesh_elems in both lists.
  if (!held &&
      !(held = new_mesh(0, max_3ds_mesh_elems, max_3ds_mesh_elems, errmsg)))
    return false;
  snprintf(held->name, sizeof(held->name), "%s",
           mesh_name(recipe.mesh_no).c_str());
  l3ds_mesh_set_counts(held.get(), static_cast<int>(recipe.used.size()),
                       static_cast<int>(recipe.tris.size() / 3));
  fill_mesh(held.get(), recipe, verts);
  return true;
}

bool attach_mesh(Lib3dsFile *file, l3ds_mesh_ptr mesh, char *errmsg)
{
  Lib3dsMesh *m = mesh.release();
  l3ds_file_insert_mesh(file, m, -1); // the file owns it from here
  Lib3dsNode *node =
      l3ds_node_new_mesh_instance(m, "01", nullptr, nullptr, nullptr);
  if (!node)
    return fail_msg(errmsg, "out of memory");
  l3ds_file_append_node(file, node, nullptr);
  return true;
}

bool mesh_splitter::flush()
{
  if (done.size() >= size_t(max_3ds_meshes))
    return fail_msg(errmsg,
                    "geometry too large for a 3ds file: more than %d meshes "
                    "needed",
                    max_3ds_meshes);
  // Must come before used is swapped away. Resetting just this mesh's vertices ties the cost to
  // the mesh's size, not the geometry's; placed stays, since finish needs it.
  for (int v : used)
    local[v] = -1;
  done.emplace_back();
  mesh_recipe &recipe = done.back();
  recipe.mesh_no = static_cast<int>(done.size()) - 1;
  recipe.used.swap(used);
  recipe.tris.swap(tris);
  // the next mesh is likely to be as large: no growing by doubling
  used.reserve(recipe.used.size());
  tris.reserve(recipe.tris.size());
  return true;
}

void mesh_splitter::expect(int nverts, long ntris)
{
  if (nverts > max_3ds_mesh_elems || ntris > max_3ds_mesh_elems) {
    split = true;
    local.assign(nverts, -1);
    placed.assign(nverts, false);
  }
}

void mesh_splitter::grow(size_t n)
{
  n = std::max(n, 2 * local.size());
  local.resize(n, -1);
  placed.resize(n, false);
}

Lib3dsWord mesh_splitter::take(int v)
{
  make_room(size_t(v) + 1);
  if (local[v] < 0) {
    local[v] = static_cast<int>(used.size());
    used.push_back(v);
    placed[v] = true;
  }
  return static_cast<Lib3dsWord>(local[v]);
}

bool mesh_splitter::place(int a, int b, int c)
{
  make_room(size_t(std::max(a, std::max(b, c))) + 1);
  // Taken after make_room, which may move the array; flush changes entries but not its size, so
  // the pointer holds through the loop.
  int *const loc = local.data();
  // Distinct corners new to this mesh: for (5, 5, 8) with neither present the terms are 1 + 0 + 1
  // = 2.
  const size_t need = (loc[a] < 0) + (b != a && loc[b] < 0) +
                      (c != a && c != b && loc[c] < 0);
  // The mesh is closed before any corner goes in, so a triangle never straddles two. After a flush
  // all three corners are at -1 and get new numbers below.
  if ((used.size() + need > size_t(max_3ds_mesh_elems) ||
       tris.size() >= 3 * size_t(max_3ds_mesh_elems)) &&
      !flush())
    return false;
  // Called for every triangle: the lookups stay inline.
  for (const int v : {a, b, c}) {
    int &at = loc[v];
    if (at < 0) {
      at = static_cast<int>(used.size());
      used.push_back(v);
      placed[v] = true;
    }
    tris.push_back(static_cast<Lib3dsWord>(at));
  }
  return true;
}

bool mesh_splitter::start_splitting()
{
  split = true;
  for (size_t j = 0; j < whole.size(); j += 3)
    if (!place(whole[j], whole[j + 1], whole[j + 2]))
      return false;
  std::vector<int>().swap(whole);
  return true;
}

bool mesh_splitter::add_whole(int a, int b, int c)
{
  whole.insert(whole.end(), {a, b, c});
  // The triangle is stored first, so the one that passes the limit is replayed with the rest.
  return whole.size() <= 3 * size_t(max_3ds_mesh_elems) || start_splitting();
}

bool mesh_splitter::finish(int nverts, std::vector<mesh_recipe> &meshes)
{
  meshes.clear();
  if (!split && nverts <= max_3ds_mesh_elems) {
    mesh_recipe recipe;
    recipe.used.resize(nverts);
    for (int i = 0; i < nverts; i++)
      recipe.used[i] = i;
    recipe.tris.assign(whole.begin(), whole.end());
    std::vector<int>().swap(whole);
    meshes.push_back(std::move(recipe));
    return true;
  }
  if (!split && !start_splitting())
    return false;
  for (int v = 0; v < nverts; v++) {
    // placed reaches only as far as the indices seen, so vertices beyond its end count as unused.
    if (size_t(v) < placed.size() && placed[v])
      continue;
    if (used.size() >= size_t(max_3ds_mesh_elems) && !flush())
      return false;
    take(v);
  }
  // done.empty() yields one empty mesh when nothing was added.
  if ((!used.empty() || !tris.empty() || done.empty()) && !flush())
    return false;
  meshes.swap(done);
  return true;
}
