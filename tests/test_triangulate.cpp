#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "base/msg_buf.h"
#include "geometry/col_geom.h"
#include "geometry/triangulate.h"
#include "thread_settings.h"

namespace {

// One face in the XY plane from 2-D points.
col_geom_v planar_face(const std::vector<std::pair<double, double>> &pts)
{
  col_geom_v g;
  std::vector<int> face;
  for (const auto &p : pts) {
    face.push_back(g.append_vertex(coord3(p.first, p.second, 0)));
  }
  g.append_face(face);
  return g;
}

// Signed area (z of the area vector) of triangle i.
double tri_area_z(const geom_if &g, int i)
{
  const std::vector<int> &f = g.face_at(i);
  const coord3 a = g.vertex_at(f[0]), b = g.vertex_at(f[1]),
               c = g.vertex_at(f[2]);
  return 0.5 * cross(b - a, c - a).z;
}

colour_value rgba(int r, int g, int b, int a = 255)
{
  colour_value c;
  c.set_from_rgba(r / 255.0, g / 255.0, b / 255.0, a / 255.0);
  return c;
}

const double pi = 3.14159265358979323846;

std::vector<std::pair<double, double>> regular_polygon(int n, int step)
{
  std::vector<std::pair<double, double>> pts;
  for (int i = 0; i < n; i++) {
    const double a = 2 * pi * ((i * step) % n) / n;
    pts.push_back({std::cos(a), std::sin(a)});
  }
  return pts;
}

} // namespace

TEST(Triangulate, FaceShapes)
{
  // Area of a regular pentagon of circumradius 1, and of the pentagram over
  // it; the inner pentagon has circumradius cos(72)/cos(36).
  const double pent = 2.5 * std::sin(2 * pi / 5);
  const double inner_r = std::cos(2 * pi / 5) / std::cos(pi / 5);
  const double inner = pent * inner_r * inner_r;
  // The star's outline is a 10-gon alternating radius 1 and inner_r.
  const double star = 5 * inner_r * std::sin(pi / 5);
  const double star_points = star - inner;
  const struct {
    const char *name;
    std::vector<std::pair<double, double>> pts;
    int winding;
    int triangles;
    double area;
    int new_vertices;
    int diagonals;
  } cases[] = {
      {"convex pentagon", regular_polygon(5, 1), GLU_TESS_WINDING_NONZERO, 3,
       pent, 0, 2},
      {"concave arrow", {{0, 0}, {4, 0}, {4, 3}, {2, 1}, {0, 3}},
       GLU_TESS_WINDING_NONZERO, 3, 8, 0, 2},
      {"L shape", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}, {0, 2}},
       GLU_TESS_WINDING_NONZERO, 4, 4, 0, 3},
      {"bow-tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, GLU_TESS_WINDING_NONZERO,
       2, 2, 1, 0},
      {"pentagram nonzero", regular_polygon(5, 2), GLU_TESS_WINDING_NONZERO, 8,
       star_points + inner, 5, 7},
      {"pentagram odd", regular_polygon(5, 2), GLU_TESS_WINDING_ODD, 5,
       star_points, 5, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    col_geom_v g = planar_face(c.pts);
    const colour_value face_col = rgba(0, 0, 255);
    g.set_face_colour(0, face_col);
    const int v0 = static_cast<int>(g.view_vertices().size());
    const colour_value new_col(7);
    char msg[MSG_SZ];
    triangulate_faces(g, new_col, c.winding, nullptr, msg);
    EXPECT_STREQ(msg, "");

    ASSERT_EQ(static_cast<int>(g.view_faces().size()), c.triangles);
    double area = 0;
    for (int i = 0; i < c.triangles; i++) {
      ASSERT_EQ(g.face_at(i).size(), 3u);
      const double a = tri_area_z(g, i);
      // Every triangle faces the same way, counter-clockwise like the face
      // for the simple faces.
      EXPECT_GT(a * tri_area_z(g, 0), 0);
      if (c.new_vertices == 0) {
        EXPECT_GT(a, 0);
      }
      area += std::fabs(a);
      EXPECT_EQ(g.get_face_colour(i), face_col);
    }
    EXPECT_NEAR(area, c.area, 1e-5);

    ASSERT_EQ(static_cast<int>(g.view_vertices().size()), v0 + c.new_vertices);
    for (int i = v0; i < v0 + c.new_vertices; i++)
      EXPECT_EQ(g.get_vertex_colour(i), new_col);
    // Diagonals inside the face become edges with the new colour; the
    // outline does not.
    EXPECT_EQ(static_cast<int>(g.view_edges().size()), c.diagonals);
    for (int i = 0; i < static_cast<int>(g.view_edges().size()); i++)
      EXPECT_EQ(g.get_edge_colour(i), new_col);
  }
}

TEST(Triangulate, BowTieCrossing)
{
  col_geom_v g = planar_face({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
  triangulate_faces(g, colour_value(), GLU_TESS_WINDING_NONZERO, nullptr);
  ASSERT_EQ(g.view_vertices().size(), 5u);
  const coord3 x = g.vertex_at(4);
  EXPECT_NEAR(x.x, 1, 1e-6);
  EXPECT_NEAR(x.y, 1, 1e-6);
  EXPECT_NEAR(x.z, 0, 1e-6);
  // An unset new colour: no colour on the new vertex and no edges.
  EXPECT_TRUE(g.vertex_colours().empty());
  EXPECT_TRUE(g.view_edges().empty());
  // Each triangle uses the crossing and two of the original corners.
  for (int i = 0; i < 2; i++) {
    const std::vector<int> &f = g.face_at(i);
    EXPECT_EQ(std::set<int>(f.begin(), f.end()).count(4), 1u);
  }
}

TEST(Triangulate, MixedFacesAndFaceMap)
{
  col_geom_v g;
  for (const auto &p : regular_polygon(5, 1))
    g.append_vertex(coord3(p.first, p.second, 0));
  g.append_face_indices(0, 1, 2, -1);
  g.append_face_indices(0, 1, 2, 3, -1);
  g.append_face_indices(3, 4, -1);
  g.append_face_indices(0, 1, 2, 3, 4, -1);
  g.set_face_colour(0, colour_value(1));
  g.set_face_colour(2, colour_value(2));
  g.set_face_colour(3, colour_value(3));
  g.set_vertex_colour(4, colour_value(9));
  g.append_coloured_edge(0, 3, colour_value(8));
  std::vector<int> face_map = {99};
  triangulate_faces(g, colour_value(), GLU_TESS_WINDING_NONZERO, &face_map);
  EXPECT_EQ(face_map, (std::vector<int>{0, 1, 3, 3}));
  ASSERT_EQ(g.view_faces().size(), 6u);
  EXPECT_EQ(g.face_at(0), (std::vector<int>{0, 1, 2}));
  const int want[] = {1, -2, -2, 3, 3, 3};
  for (int i = 0; i < 6; i++)
    EXPECT_EQ(g.get_face_colour(i), colour_value(want[i])) << i;
  // Vertex and edge colours are untouched; no edge was added.
  EXPECT_EQ(g.get_vertex_colour(4), colour_value(9));
  EXPECT_EQ(g.view_edges().size(), 1u);
  EXPECT_EQ(g.get_edge_colour(0), colour_value(8));
}

TEST(Triangulate, PlainGeometryAndTrianglesOnly)
{
  geom_v g;
  for (int i = 0; i < 4; i++)
    g.append_vertex(coord3(i & 1, i >> 1, 0));
  g.append_face_indices(0, 1, 3, -1);
  g.append_face_indices(3, 2, 0, -1);
  const geom_v before = g;
  triangulate_faces(g, colour_value(3), GLU_TESS_WINDING_NONZERO, nullptr);
  EXPECT_EQ(g.view_faces(), before.view_faces());
  g.append_face_indices(0, 1, 3, 2, -1);
  triangulate_faces(g, colour_value(3), GLU_TESS_WINDING_NONZERO, nullptr);
  EXPECT_EQ(g.view_faces().size(), 4u);
  EXPECT_EQ(g.view_edges().size(), 1u); // the quad's diagonal
}

TEST(Triangulate, ColouredTrianglesOnlyKeepFacesAndColours)
{
  col_geom_v g;
  for (int i = 0; i < 4; i++)
    g.append_vertex(coord3(i & 1, i >> 1, 0));
  g.append_face_indices(0, 1, 3, -1);
  g.append_face_indices(3, 2, 0, -1);
  g.set_face_colour(1, rgba(10, 20, 30));
  g.set_face_colour(5, colour_value(7)); // names no face
  const auto faces = g.view_faces();
  std::vector<int> face_map = {99};
  triangulate_faces(g, colour_value(3), GLU_TESS_WINDING_NONZERO, &face_map);
  EXPECT_EQ(g.view_faces(), faces);
  EXPECT_EQ(face_map, (std::vector<int>{0, 1}));
  EXPECT_FALSE(g.get_face_colour(0).is_set());
  EXPECT_EQ(g.get_face_colour(1), rgba(10, 20, 30));
  EXPECT_EQ(g.face_colours().size(), 1u);
  EXPECT_TRUE(g.view_edges().empty());
}

TEST(Triangulate, StoredDiagonalKeepsItsColour)
{
  // Both diagonals of a square stored beforehand: the one the split uses is
  // found, not added again, and neither takes the new colour.
  col_geom_v g = planar_face({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  g.append_coloured_edge(0, 2, colour_value(8));
  g.append_coloured_edge(1, 3, colour_value(9));
  triangulate_faces(g, colour_value(5), GLU_TESS_WINDING_NONZERO, nullptr);
  EXPECT_EQ(g.view_faces().size(), 2u);
  EXPECT_EQ(g.view_edges(), (std::vector<std::vector<int>>{{0, 2}, {1, 3}}));
  EXPECT_EQ(g.edge_colours(),
            (elem_colour_map{{0, colour_value(8)}, {1, colour_value(9)}}));
}

TEST(Triangulate, WindingRuleRange)
{
  face_tessellator t;
  EXPECT_TRUE(t.set_winding_rule(GLU_TESS_WINDING_ODD));
  EXPECT_TRUE(t.set_winding_rule(GLU_TESS_WINDING_ABS_GEQ_TWO));
  EXPECT_FALSE(t.set_winding_rule(GLU_TESS_WINDING_ABS_GEQ_TWO + 1));
  EXPECT_FALSE(t.set_winding_rule(GLU_TESS_WINDING_ODD - 1));

  // An out-of-range rule leaves nonzero: the pentagram keeps its centre.
  col_geom_v g = planar_face(regular_polygon(5, 2));
  triangulate_faces(g, colour_value(), GLU_TESS_WINDING_ABS_GEQ_TWO + 1,
                    nullptr);
  EXPECT_EQ(g.view_faces().size(), 8u);
  // ABS_GEQ_TWO keeps only the centre, which winds twice.
  col_geom_v h = planar_face(regular_polygon(5, 2));
  triangulate_faces(h, colour_value(), GLU_TESS_WINDING_ABS_GEQ_TWO, nullptr);
  EXPECT_EQ(h.view_faces().size(), 3u);
}

TEST(Triangulate, TessellatorErrorsAreReported)
{
  // Coordinates beyond the tessellator's range.
  col_geom_v g = planar_face({{0, 0}, {1e200, 0}, {1e200, 1e200}, {0, 1e200}});
  g.append_face_indices(0, 1, 2, -1);
  char msg[MSG_SZ];
  triangulate_faces(g, colour_value(), GLU_TESS_WINDING_NONZERO, nullptr, msg);
  EXPECT_STREQ(msg, "triangulating face 0: a coordinate is too large");

  // A coordinate that is not a number: the face is dropped with a warning
  // instead of upsetting the tessellator.
  col_geom_v h = planar_face({{0, 0}, {1, 0}, {NAN, 1}, {0, 1}});
  h.append_face_indices(0, 1, 3, 2, -1);
  h.append_face_indices(0, 1, 3, -1);
  triangulate_faces(h, colour_value(), GLU_TESS_WINDING_NONZERO, nullptr, msg);
  EXPECT_STREQ(msg, "triangulating 2 faces gave errors, the first, face 0: a "
                    "coordinate is not a number, face dropped");
  EXPECT_EQ(h.view_faces(), (std::vector<std::vector<int>>{{0, 1, 3}}));

  // A face without area gives no triangle, and that is no error.
  col_geom_v flat = planar_face({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  triangulate_faces(flat, colour_value(), GLU_TESS_WINDING_NONZERO, nullptr,
                    msg);
  EXPECT_STREQ(msg, "");
  EXPECT_TRUE(flat.view_faces().empty());
}

TEST(FanTriangulate, Rectangle)
{
  col_geom_v g = planar_face({{0, 0}, {1, 0}, {1, 2}, {0, 2}});
  g.set_face_colour(0, colour_value(4));
  col_geom_v h = g;
  fan_triangulate(g, true, colour_value(6), nullptr);
  // Equal diagonals: the split runs from the second to the fourth vertex.
  EXPECT_EQ(g.view_faces(),
            (std::vector<std::vector<int>>{{3, 0, 1}, {1, 2, 3}}));
  EXPECT_EQ(g.view_edges(), (std::vector<std::vector<int>>{{1, 3}}));
  EXPECT_EQ(g.get_edge_colour(0), colour_value(6));
  EXPECT_EQ(g.get_face_colour(1), colour_value(4));

  fan_triangulate(h, false, colour_value(6), nullptr);
  ASSERT_EQ(h.view_vertices().size(), 5u);
  EXPECT_DOUBLE_EQ(h.vertex_at(4).x, 0.5);
  EXPECT_DOUBLE_EQ(h.vertex_at(4).y, 1.0);
  EXPECT_EQ(h.get_vertex_colour(4), colour_value(6));
  ASSERT_EQ(h.view_faces().size(), 4u);
  double area = 0;
  for (int i = 0; i < 4; i++)
    area += tri_area_z(h, i);
  EXPECT_DOUBLE_EQ(area, 2.0);
  EXPECT_EQ(h.view_edges().size(), 4u); // the spokes
}

TEST(FanTriangulate, KeptFacesFirstAndFaceMap)
{
  col_geom_v g;
  for (const auto &p : regular_polygon(6, 1))
    g.append_vertex(coord3(p.first, p.second, 0));
  g.append_face_indices(0, 1, 2, 3, 4, 5, -1); // 6 triangles
  g.append_face_indices(0, 1, 2, -1);
  g.append_face_indices(0, 2, 3, 5, -1); // 2 triangles
  g.append_face_indices(3, 4, 5, -1);
  g.set_face_colour(1, colour_value(1));
  g.set_face_colour(2, colour_value(2));
  g.set_face_colour(3, colour_value(3));
  std::vector<int> face_map;
  fan_triangulate(g, true, colour_value(), &face_map);
  EXPECT_EQ(face_map, (std::vector<int>{0, 6, 6, 8}));
  ASSERT_EQ(g.view_faces().size(), 2u + 6 + 2);
  EXPECT_EQ(g.face_at(0), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(g.face_at(1), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(g.get_face_colour(0), colour_value(1));
  EXPECT_EQ(g.get_face_colour(1), colour_value(3));
  EXPECT_EQ(g.get_face_colour(8), colour_value(2));
  EXPECT_TRUE(g.view_edges().empty()); // unset new colour
}

namespace {

// Many faces of every kind the tessellator meets, in several colours: a
// square, a pentagram (its sides cross, so points are added), a concave
// arrow, a skew quadrilateral, a triangle and a two-vertex face per cell,
// and one face with a coordinate that is not a number.
col_geom_v many_faces(int cells)
{
  col_geom_v g;
  auto add = [&](const std::vector<std::pair<double, double>> &pts, double x,
                 double z_skew) {
    std::vector<int> face;
    for (size_t j = 0; j < pts.size(); j++)
      face.push_back(g.append_vertex(
          coord3(x + pts[j].first, pts[j].second, (j % 2) * z_skew)));
    const int f = g.append_face(face);
    if (f % 3 == 0)
      g.set_face_colour(f, colour_value(f % 11));
    else if (f % 3 == 1)
      g.set_face_colour(f, rgba(f % 256, 9, 200));
  };
  for (int i = 0; i < cells; i++) {
    const double x = 3.0 * i;
    add({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, x, 0);
    add(regular_polygon(5, 2), x, 0);
    add({{0, 0}, {4, 0}, {4, 3}, {2, 1}, {0, 3}}, x, 0);
    add({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, x, 0.25);
    add({{0, 0}, {1, 0}, {0, 1}}, x, 0);
    add({{0, 0}, {1, 0}}, x, 0);
  }
  g.append_vertex(coord3(std::nan(""), 0, 0));
  const int n = static_cast<int>(g.view_vertices().size());
  g.append_face({0, 1, n - 1, 2});
  return g;
}

bool same_bits(const std::vector<coord3> &a, const std::vector<coord3> &b)
{
  return a.size() == b.size() &&
         std::memcmp(a.data(), b.data(), a.size() * sizeof(coord3)) == 0;
}

} // namespace

// One thread takes the faces in one block here, more threads in many.
TEST(Triangulate, ThreadsGiveTheSameResultAsOne)
{
  for (const colour_value new_col : {colour_value(), colour_value(4)}) {
    SCOPED_TRACE(new_col.is_set() ? "diagonals added" : "no diagonals");
    col_geom_v one = many_faces(400);
    std::vector<int> map_one;
    char msg_one[MSG_SZ];
    {
      const use_threads single(1);
      triangulate_faces(one, new_col, GLU_TESS_WINDING_NONZERO, &map_one,
                        msg_one);
    }
    // the fixture must reach the tessellator's added points and its errors:
    // per cell the square, arrow and skew quadrilateral give 2, 3 and 2
    // triangles, the pentagram 8 and five points where its sides cross, the
    // triangle stays and the two-vertex face goes
    ASSERT_EQ(one.view_vertices().size(),
              many_faces(400).view_vertices().size() + 400 * 5);
    EXPECT_EQ(one.view_faces().size(), 400u * (2 + 3 + 2 + 8 + 1));
    EXPECT_STREQ(msg_one, "triangulating face 2400: a coordinate is not a "
                          "number, face dropped");
    for (const thread_setting &setting : thread_settings()) {
      SCOPED_TRACE(setting.name());
      const use_threads with(setting);
      col_geom_v many = many_faces(400);
      std::vector<int> map_many;
      char msg_many[MSG_SZ];
      triangulate_faces(many, new_col, GLU_TESS_WINDING_NONZERO, &map_many,
                        msg_many);
      EXPECT_TRUE(same_bits(many.view_vertices(), one.view_vertices()));
      EXPECT_TRUE(many.view_faces() == one.view_faces());
      EXPECT_TRUE(many.view_edges() == one.view_edges());
      EXPECT_TRUE(many.vertex_colours() == one.vertex_colours());
      EXPECT_TRUE(many.edge_colours() == one.edge_colours());
      EXPECT_TRUE(many.face_colours() == one.face_colours());
      EXPECT_EQ(map_many, map_one);
      EXPECT_STREQ(msg_many, msg_one);
    }
  }
}

TEST(Triangulate, FaceNamingNoVertexIsDroppedWithAWarning)
{
  col_geom_v g = planar_face({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  g.append_face({0, 1, 2, 7});
  char msg[MSG_SZ];
  triangulate_faces(g, colour_value(), GLU_TESS_WINDING_NONZERO, nullptr, msg);
  EXPECT_EQ(g.view_faces().size(), 2u); // the square's two triangles
  EXPECT_STREQ(msg, "triangulating face 1: a vertex index is out of range, "
                    "face dropped");
}
