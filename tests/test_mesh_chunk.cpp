#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/lib3ds_adapter.h"
#include "app/mesh_chunk.h"
#include "base/msg_buf.h"

namespace {

// A strip of n_tris triangles over n_verts vertices (indices wrap), the
// vertices at distinct points.
mesh_recipe strip(int n_verts, int n_tris, std::vector<coord3> &verts)
{
  verts.clear();
  mesh_recipe r;
  r.mesh_no = 3;
  for (int i = 0; i < n_verts; i++) {
    // stored out of order, so that a slice taking the wrong entries shows
    verts.push_back(coord3(std::sin(i), i * 0.25, -i));
    r.used.push_back(n_verts - 1 - i);
  }
  for (int t = 0; t < n_tris; t++)
    for (int j = 0; j < 3; j++)
      r.tris.push_back(static_cast<Lib3dsWord>((t + j) % n_verts));
  return r;
}

std::vector<unsigned char> joined(const mesh_chunk &c)
{
  std::vector<unsigned char> b;
  for (const byte_span &s : c.spans)
    b.insert(b.end(), s.data, s.data + s.size);
  return b;
}

} // namespace

// Slices joined give the bytes of the whole mesh written at once, whatever
// the slices hold: more slices than vertices or triangles (empty ones), no
// triangles at all, the largest mesh a chunk holds.
TEST(mesh_chunk, slices_join_to_the_whole_mesh)
{
  struct row {
    int verts, tris, slices;
  } rows[] = {{3, 1, 1},      {3, 1, 5},        {7, 0, 3},
              {1000, 1999, 4}, {100, 7, 16},     {65535, 65535, 4},
              {65535, 1, 3},   {5, 65535, 7}};
  for (const row &r : rows) {
    SCOPED_TRACE(testing::Message() << r.verts << " vertices, " << r.tris
                                    << " triangles, " << r.slices
                                    << " slices");
    std::vector<coord3> verts;
    const mesh_recipe recipe = strip(r.verts, r.tris, verts);
    char msg[MSG_SZ];
    l3ds_mesh_ptr whole = make_mesh(recipe, verts, msg);
    ASSERT_NE(whole, nullptr) << msg;
    std::vector<unsigned char> expected;
    std::string why;
    ASSERT_TRUE(l3ds_mesh_write_memory(whole.get(), expected, why)) << why;

    mesh_chunk chunk;
    ASSERT_TRUE(write_mesh_chunk(recipe, verts, r.slices, chunk, msg)) << msg;
    const std::vector<unsigned char> got = joined(chunk);
    EXPECT_EQ(chunk.size, got.size());
    EXPECT_TRUE(got == expected);
  }
}
