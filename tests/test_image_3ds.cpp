#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/build_3ds.h"
#include "base/msg_buf.h"
#include "geometry/geom_if.h"
#include "thread_settings.h"

namespace {

// A grid of quads and pentagrams (whose sides cross, so the tessellator
// adds points), more than one mesh holds.
geom_v quads_and_stars(int cells)
{
  geom_v g;
  for (int i = 0; i < cells; i++) {
    const double x = 3.0 * (i % 300), y = 3.0 * (i / 300);
    const int q = static_cast<int>(g.view_vertices().size());
    for (int j = 0; j < 4; j++)
      g.append_vertex(coord3(x + j % 2, y + j / 2, 0));
    g.append_face({q, q + 1, q + 3, q + 2});
    const int s = static_cast<int>(g.view_vertices().size());
    for (int j = 0; j < 5; j++)
      g.append_vertex(coord3(x + std::cos(2.513 * j), y + std::sin(2.513 * j),
                             1));
    g.append_face({s, s + 1, s + 2, s + 3, s + 4});
  }
  return g;
}

} // namespace

// The file image does not depend on the threads that made it: any number,
// or threads that fail to start, give the bytes of one thread.
TEST(image_3ds, threads_give_the_bytes_of_one)
{
  const int cells = 12000; // 168,000 vertices: three meshes at least
  std::vector<unsigned char> one;
  char warn[MSG_SZ], msg[MSG_SZ];
  {
    const use_threads single(1);
    geom_v g = quads_and_stars(cells);
    ASSERT_TRUE(build_3ds_image(g, one, warn, msg)) << msg;
    // each pentagram adds the five points where its sides cross
    EXPECT_EQ(g.view_vertices().size(), size_t(cells) * (4 + 5 + 5));
  }
  ASSERT_GT(one.size(), 0u);
  for (const thread_setting &setting : thread_settings()) {
    SCOPED_TRACE(setting.name());
    const use_threads with(setting);
    geom_v g = quads_and_stars(cells);
    std::vector<unsigned char> many;
    ASSERT_TRUE(build_3ds_image(g, many, warn, msg)) << msg;
    EXPECT_TRUE(many == one);
  }
}
