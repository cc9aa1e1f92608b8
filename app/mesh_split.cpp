/*
 * Lays triangles out over numbered meshes and makes those meshes from recipes. add() gives each
 * geometry vertex an index within the current mesh through take(), and flush() hands the collected
 * recipe, or a mesh made from it, to the taker and starts the next. finish() must come last, as it
 * places unused vertices and sends off what is still held. attach_mesh() puts a made mesh into a
 * file object.
 */
#include "app/mesh_split.h"

#include <cstdio>

#include <lib3ds/mesh.h>

#include "app/build_3ds.h"
#include "base/msg_buf.h"

// The number shown is one higher than mesh_no: 0 gives "vornel", 1 gives "vornel0002".
std::string mesh_name(int mesh_no)
{
  char name[24];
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

l3ds_mesh_ptr make_mesh(const mesh_recipe &recipe,
                        const std::vector<coord3> &verts, char *errmsg)
{
  return make_mesh(
      recipe.mesh_no, static_cast<int>(recipe.used.size()),
      [&](int i) -> const coord3 & { return verts[recipe.used[i]]; },
      static_cast<int>(recipe.tris.size() / 3),
      [&](int i, Lib3dsWord *pts) {
        for (int j = 0; j < 3; j++)
          pts[j] = recipe.tris[3 * i + j];
      },
      errmsg);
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
  if (mesh_no >= max_3ds_meshes)
    return fail_msg(errmsg,
                    "geometry too large for a 3ds file: more than %d meshes "
                    "needed",
                    max_3ds_meshes);
  // Resets only the entries this mesh used, which spares a pass over the whole table; it has to
  // come before used is swapped away. placed keeps its marks across meshes.
  for (int v : used)
    local[v] = -1;
  mesh_recipe recipe;
  recipe.mesh_no = mesh_no++;
  recipe.used.swap(used);
  recipe.tris.swap(tris);
  // the next mesh is likely to be as large: no growing by doubling
  used.reserve(recipe.used.size());
  tris.reserve(recipe.tris.size());
  if (take_recipe)
    return take_recipe(std::move(recipe));
  l3ds_mesh_ptr mesh = make_mesh(recipe, verts, errmsg);
  return mesh && take_mesh(std::move(mesh));
}

Lib3dsWord mesh_splitter::take(int v)
{
  if (size_t(v) >= local.size()) {
    local.resize(v + 1, -1);
    placed.resize(v + 1, false);
  }
  if (local[v] < 0) {
    local[v] = static_cast<int>(used.size());
    used.push_back(v);
    placed[v] = true;
  }
  return static_cast<Lib3dsWord>(local[v]);
}

bool mesh_splitter::add(int a, int b, int c)
{
  // Counts distinct vertices new to this mesh: with 5 and 7 both new, add(5, 5, 7) needs 2. The
  // check comes before any take(), so a triangle is never split between meshes.
  const size_t need =
      is_new(a) + (b != a && is_new(b)) + (c != a && c != b && is_new(c));
  if (used.size() + need > size_t(max_3ds_mesh_elems) ||
      tris.size() / 3 >= size_t(max_3ds_mesh_elems)) {
    if (!flush())
      return false;
  }
  const Lib3dsWord la = take(a), lb = take(b), lc = take(c);
  tris.push_back(la);
  tris.push_back(lb);
  tris.push_back(lc);
  return true;
}

bool mesh_splitter::finish(int nverts)
{
  for (int v = 0; v < nverts; v++) {
    if (size_t(v) < placed.size() && placed[v])
      continue;
    if (used.size() >= size_t(max_3ds_mesh_elems) && !flush())
      return false;
    take(v);
  }
  // Geometry with no vertices or triangles still yields one empty mesh.
  if (!used.empty() || !tris.empty() || mesh_no == 0)
    return flush();
  return true;
}
