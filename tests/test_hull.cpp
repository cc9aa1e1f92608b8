/*
 * Checks convex hulls and the Delaunay and Voronoi structures computed with qhull. The hull
 * functions return the dimension of the result: 3 for a solid, 2 for a polygon, 1 for an edge, 0
 * for a point and -1 for failure. replace_by_hull() leaves nothing but the hull, while
 * append_hull_faces() keeps the geometry and adds to it. Flat and straight inputs get special
 * attention, because they are retried with extra points that must be gone from the result. Random
 * inputs use fixed seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <set>

#include "base/msg_buf.h"
#include "geometry/col_geom.h"
#include "geometry/hull.h"

namespace {

const double phi = (1 + std::sqrt(5.0)) / 2;

// The three bits of i are the coordinates: 1 is (1, 0, 0), 6 is (0, 1, 1) and 7 is (1, 1, 1).
std::vector<coord3> cube_corners()
{
  std::vector<coord3> pts;
  for (int i = 0; i < 8; i++)
    pts.push_back(coord3(i & 1, (i >> 1) & 1, (i >> 2) & 1));
  return pts;
}

// The bits of s choose the signs of 1 and phi, and each round adds the three cyclic arrangements,
// 12 points in all. Neighbours such as (0, 1, phi) and (0, -1, phi) are 2 apart, the length that
// the hull test expects.
std::vector<coord3> icosahedron_vertices()
{
  std::vector<coord3> pts;
  for (int s = 0; s < 4; s++) {
    const double a = (s & 1) ? -1 : 1;
    const double b = (s & 2) ? -phi : phi;
    pts.push_back(coord3(0, a, b));
    pts.push_back(coord3(a, b, 0));
    pts.push_back(coord3(b, 0, a));
  }
  return pts;
}

geom_v from_points(const std::vector<coord3> &pts)
{
  geom_v g;
  g.append_vertices(pts);
  return g;
}

// Edges are collected from the faces, so the geometry needs no edge list. A closed surface gives
// 2, but vertices that no face uses are counted too and raise the result by one each.
int euler_characteristic(const geom_if &g)
{
  std::vector<std::vector<int>> edges;
  collect_face_edges(g, edges);
  return (int)g.view_vertices().size() - (int)edges.size() +
         (int)g.view_faces().size();
}

// The set counts a vertex once however many faces share it. The difference is what
// euler_characteristic() counts too much.
int unused_vertices(const geom_if &g)
{
  std::set<int> used;
  for (const auto &f : g.view_faces())
    used.insert(f.begin(), f.end());
  return (int)(g.view_vertices().size() - used.size());
}

// Every side of every face joins two points at distance len.
bool sides_have_length(const geom_if &g, double len)
{
  const auto &v = g.view_vertices();
  // The remainder closes the polygon from its last vertex to its first. If the corners of a unit
  // square were listed out of order, a diagonal of 1.414 would turn up as a side. A geometry
  // without faces passes, so the face count is checked separately.
  for (const auto &f : g.view_faces())
    for (size_t j = 0; j < f.size(); j++)
      if (std::fabs((v[f[j]] - v[f[(j + 1) % f.size()]]).len() - len) > 1e-9)
        return false;
  return true;
}

} // namespace

TEST(ConvexHull, CubeCornersGiveSixSquares)
{
  geom_v g = from_points(cube_corners());
  g.append_vertex(coord3(0.5, 0.5, 0.5)); // inside, dropped
  g.append_vertex(coord3(0.2, 0.7, 0.4));
  // The buffer starts with text so that a successful call is seen to clear it.
  char msg[MSG_SZ] = "old text";
  EXPECT_EQ(replace_by_hull(g, "", msg), 3);
  EXPECT_STREQ(msg, "");
  EXPECT_EQ(g.view_vertices().size(), 8u);
  ASSERT_EQ(g.view_faces().size(), 6u);
  for (const auto &f : g.view_faces()) {
    EXPECT_EQ(f.size(), 4u);
    // The set drops repeats, so this rules out a square that visits one corner twice.
    EXPECT_EQ(std::set<int>(f.begin(), f.end()).size(), 4u);
  }
  EXPECT_TRUE(sides_have_length(g, 1.0)); // the ridges chain to cycles
  EXPECT_EQ(euler_characteristic(g), 2);
}

TEST(ConvexHull, IcosahedronGivesTwentyTriangles)
{
  geom_v g = from_points(icosahedron_vertices());
  EXPECT_EQ(append_hull_faces(g, ""), 3);
  EXPECT_EQ(g.view_vertices().size(), 12u);
  ASSERT_EQ(g.view_faces().size(), 20u);
  for (const auto &f : g.view_faces())
    EXPECT_EQ(f.size(), 3u);
  EXPECT_TRUE(sides_have_length(g, 2.0));
  EXPECT_EQ(euler_characteristic(g), 2);
}

TEST(ConvexHull, AppendKeepsElementsAndIndices)
{
  geom_v g = from_points(cube_corners());
  g.append_vertex(coord3(0.5, 0.5, 0.5));
  // This face and the edge below use the interior point 8. They stay valid only if appending
  // neither removes nor renumbers vertices.
  g.append_face({0, 1, 8});
  g.append_edge_between(2, 8);
  EXPECT_EQ(append_hull_faces(g, ""), 3);
  EXPECT_EQ(g.view_vertices().size(), 9u);
  EXPECT_EQ(g.view_vertices()[8].x, 0.5);
  // The six hull faces follow the existing one, so the loop below starts at face 1. None of them
  // may touch the interior point.
  EXPECT_EQ(g.view_faces().size(), 7u);
  EXPECT_EQ(g.view_faces()[0], std::vector<int>({0, 1, 8}));
  EXPECT_EQ(g.view_edges().size(), 1u);
  for (size_t i = 1; i < g.view_faces().size(); i++)
    for (int idx : g.view_faces()[i])
      EXPECT_LT(idx, 8);
}

TEST(ConvexHull, ReplaceKeepsVertexColours)
{
  col_geom_v g;
  g.append_vertices(cube_corners());
  g.append_vertex(coord3(0.5, 0.5, 0.5));
  colour_value red;
  red.set_from_rgba(1, 0, 0, 1);
  g.set_vertex_colour(7, red);      // corner (1, 1, 1)
  g.set_vertex_colour(8, red);      // interior, dropped
  g.set_face_colour(0, colour_value(3));
  EXPECT_EQ(replace_by_hull(g, ""), 3);
  ASSERT_EQ(g.vertex_colours().size(), 1u);
  // Replacement may renumber the corners, so the coloured vertex is taken from the colour map and
  // identified by its position.
  const int idx = g.vertex_colours().begin()->first;
  EXPECT_EQ(compare_coords_eps(g.view_vertices()[idx], coord3(1, 1, 1), 1e-12),
            0);
  EXPECT_TRUE(g.face_colours().empty());
}

TEST(ConvexHull, FlatSquareGivesOnePolygonAndNoErrorText)
{
  geom_v g = from_points({coord3(0, 0, 0), coord3(1, 0, 0), coord3(1, 1, 0),
                          coord3(0, 1, 0), coord3(0.5, 0.5, 0)});
  // Left without a value on purpose: the call itself must write the empty string that is read
  // below.
  char msg[MSG_SZ];
  EXPECT_EQ(replace_by_hull(g, "", msg), 2);
  EXPECT_STREQ(msg, ""); // the failed first attempt leaves nothing behind
  EXPECT_EQ(g.view_vertices().size(), 4u);
  ASSERT_EQ(g.view_faces().size(), 1u);
  EXPECT_EQ(g.view_faces()[0].size(), 4u);
  EXPECT_TRUE(sides_have_length(g, 1.0));
  // A flat set becomes solid only with a helper point outside its plane. Any remainder of that
  // point would show as a height other than 0.
  for (const auto &v : g.view_vertices())
    EXPECT_EQ(v.z, 0.0);

  geom_v h = from_points({coord3(0, 0, 0), coord3(1, 0, 0), coord3(1, 1, 0),
                          coord3(0, 1, 0)});
  EXPECT_EQ(append_hull_faces(h, "", msg), 2);
  EXPECT_STREQ(msg, "");
  EXPECT_EQ(h.view_vertices().size(), 4u);
  ASSERT_EQ(h.view_faces().size(), 1u);
  EXPECT_EQ(h.view_faces()[0].size(), 4u);
}

TEST(ConvexHull, CollinearPointsGiveOneEdge)
{
  char msg[MSG_SZ];
  // On an axis: no extra attempt is needed.
  geom_v g = from_points({coord3(2, 0, 0), coord3(-1, 0, 0), coord3(0.5, 0, 0)});
  EXPECT_EQ(replace_by_hull(g, "", msg), 1);
  EXPECT_STREQ(msg, "");
  ASSERT_EQ(g.view_vertices().size(), 2u);
  EXPECT_EQ(g.view_vertices()[0].x, -1);
  EXPECT_EQ(g.view_vertices()[1].x, 2);
  EXPECT_TRUE(g.view_faces().empty());
  ASSERT_EQ(g.view_edges().size(), 1u);
  EXPECT_EQ(g.view_edges()[0], std::vector<int>({0, 1}));

  geom_v h = from_points({coord3(2, 0, 0), coord3(-1, 0, 0), coord3(0.5, 0, 0)});
  EXPECT_EQ(append_hull_faces(h, "", msg), 1);
  // No vertex is lost, but the vertices are reordered along the line as -1, 0.5, 2, so the one
  // edge joins indices 0 and 2 and passes over the middle point.
  ASSERT_EQ(h.view_vertices().size(), 3u);
  EXPECT_EQ(h.view_vertices()[0].x, -1); // sorted along the line
  EXPECT_EQ(h.view_vertices()[1].x, 0.5);
  EXPECT_EQ(h.view_edges(), std::vector<std::vector<int>>({{0, 2}}));

  // The two ends keep their colours.
  col_geom_v c;
  c.append_vertices({coord3(2, 0, 0), coord3(-1, 0, 0), coord3(0.5, 0, 0)});
  // The colours must move with their points. The end at x = 2 goes from index 0 to 1 and takes
  // colour 5 along, the other end had none, and colour 6 goes with the dropped middle point.
  c.set_vertex_colour(0, colour_value(5));
  c.set_vertex_colour(2, colour_value(6));
  EXPECT_EQ(replace_by_hull(c, ""), 1);
  EXPECT_FALSE(c.get_vertex_colour(0).is_set());
  EXPECT_TRUE(c.get_vertex_colour(1) == colour_value(5));
  EXPECT_EQ(c.vertex_colours().size(), 1u);

  // A slanted line needs both extra points.
  geom_v s;
  // The points are multiples 1 to 5 of (1, 2, 3), so the ends are (1, 2, 3) and (5, 10, 15).
  for (int i = 0; i < 5; i++)
    s.append_vertex(coord3(1 + i, 2 + 2 * i, 3 + 3 * i));
  EXPECT_EQ(replace_by_hull(s, "", msg), 1);
  EXPECT_STREQ(msg, "");
  ASSERT_EQ(s.view_vertices().size(), 2u);
  EXPECT_EQ(compare_coords_eps(s.view_vertices()[0], coord3(1, 2, 3), 1e-12), 0);
  EXPECT_EQ(compare_coords_eps(s.view_vertices()[1], coord3(5, 10, 15), 1e-12),
            0);
  EXPECT_EQ(s.view_edges().size(), 1u);
  EXPECT_TRUE(s.view_faces().empty());
}

TEST(ConvexHull, PlaneThroughSmallestAxisEndsAsEdge)
{
  // The first extra point lies in the plane x = y, so only the second one
  // lifts the hull out of it: the result is the edge between the extremes.
  geom_v g = from_points({coord3(0, 0, 0), coord3(2, 2, 0), coord3(0, 0, 1),
                          coord3(2, 2, 1)});
  EXPECT_EQ(replace_by_hull(g, ""), 1);
  EXPECT_EQ(g.view_vertices().size(), 2u);
  EXPECT_EQ(g.view_edges().size(), 1u);
}

TEST(ConvexHull, CoincidentPointsAndNoPoints)
{
  std::vector<coord3> same(5, coord3(1, 2, 3));
  geom_v g = from_points(same);
  g.append_face({0, 1, 2});
  g.append_edge_between(3, 4);
  // Coincident points shrink to one vertex, and faces and edges that referred to the five old ones
  // are dropped with them.
  EXPECT_EQ(replace_by_hull(g, ""), 0);
  EXPECT_EQ(g.view_vertices().size(), 1u);
  EXPECT_TRUE(g.view_faces().empty());
  EXPECT_TRUE(g.view_edges().empty());

  geom_v h = from_points(same);
  h.append_face({0, 1, 2});
  // Appending has nothing to add for a single point and leaves the repeated vertices and the old
  // face as they are.
  EXPECT_EQ(append_hull_faces(h, ""), 0);
  EXPECT_EQ(h.view_vertices().size(), 5u);
  EXPECT_EQ(h.view_faces().size(), 1u);

  geom_v e;
  e.append_face({0, 1, 2});
  char msg[MSG_SZ];
  // A missing vertex list is an error, unlike a single point. The replacing call still clears the
  // leftover face.
  EXPECT_EQ(replace_by_hull(e, "", msg), -1);
  EXPECT_STREQ(msg, "convex hull could not be created. no vertices");
  EXPECT_TRUE(e.view_faces().empty());
}

TEST(ConvexHull, BadOptionsFail)
{
  geom_v g = from_points(cube_corners());
  char msg[MSG_SZ];
  // Appending restores the geometry when it fails, whereas the replacing call further down leaves
  // it empty. Callers that need their points after a failure have to keep a copy or append.
  EXPECT_EQ(append_hull_faces(g, "Qxyz-not-an-option", msg), -1);
  EXPECT_STREQ(msg, "convex hull failed even after checking for a line");
  EXPECT_EQ(g.view_vertices().size(), 8u); // extra points taken away
  EXPECT_TRUE(g.view_faces().empty());

  EXPECT_EQ(replace_by_hull(g, "Qxyz-not-an-option", msg), -1);
  EXPECT_TRUE(g.view_vertices().empty());
  // qhull is usable again after the failures.
  geom_v h = from_points(cube_corners());
  EXPECT_EQ(replace_by_hull(h, ""), 3);
}

TEST(ConvexHull, UnsetOrInfiniteCoordinatesFail)
{
  // Both values are tried: a default-constructed coordinate counts as unset, and the other has an
  // infinite x.
  for (const coord3 &bad : {coord3(), coord3(HUGE_VAL, 0, 0)}) {
    geom_v g = from_points(cube_corners());
    g.append_vertex(bad);
    char msg[MSG_SZ];
    EXPECT_EQ(append_hull_faces(g, "", msg), -1);
    EXPECT_STREQ(msg, "error calculating convex hull");
    // The nine vertices are the eight corners and the bad point itself; it is refused but not
    // removed.
    EXPECT_EQ(g.view_vertices().size(), 9u);
    EXPECT_TRUE(g.view_faces().empty());
    EXPECT_EQ(replace_by_hull(g, "", msg), -1);
    EXPECT_TRUE(g.view_vertices().empty());

    geom_v many;
    // The remainders scatter these points through space, so the added bad coordinate is what makes
    // the following calls fail.
    for (int i = 0; i < 30; i++)
      many.append_vertex(coord3(i, i * i % 11, i * i * i % 13));
    many.append_vertex(bad);
    std::map<std::pair<int, int>, int> edges;
    EXPECT_FALSE(find_delaunay_edges(many, edges, "", msg));
    // A distance cannot be negative, which leaves -1 free to signal failure.
    EXPECT_EQ(find_min_vertex_distance(many, 0, msg), -1);
    std::vector<col_geom_v> cells;
    EXPECT_FALSE(make_voronoi_cell(many, cells, "", msg));
    EXPECT_STREQ(msg, "error calculating voronoi cell");
  }
}

TEST(ConvexHull, RandomSphereHullIsClosed)
{
  std::mt19937 rng(5);
  std::normal_distribution<double> nd;
  geom_v g;
  for (int i = 0; i < 500; i++)
    g.append_vertex(coord3(nd(rng), nd(rng), nd(rng)).unit());
  EXPECT_EQ(replace_by_hull(g, ""), 3);
  EXPECT_EQ(g.view_vertices().size(), 500u);
  EXPECT_EQ(euler_characteristic(g), 2);
}

TEST(DelaunayEdges, TriangularBipyramids)
{
  // A triangle of circumradius 1 in z = 0 with apexes at (0, 0, +-h). Far
  // apexes: two tetrahedra on the triangle. Near apexes: three tetrahedra
  // round the axis between them.
  const double s = std::sqrt(3.0) / 2;
  // For h = 2 the sphere through the triangle and one apex has its centre at height 0.75 and
  // radius 1.25; the other apex is 2.75 away, so the triangle stands. For h = 0.5 the centre is at
  // -0.75, and the other apex, just 0.25 away, lies inside and breaks the triangle up.
  for (double h : {2.0, 0.5}) {
    geom_v g = from_points({coord3(1, 0, 0), coord3(-0.5, s, 0),
                            coord3(-0.5, -s, 0), coord3(0, 0, h),
                            coord3(0, 0, -h)});
    std::map<std::pair<int, int>, int> edges;
    edges[{7, 8}] = 1; // emptied by a successful run
    ASSERT_TRUE(find_delaunay_edges(g, edges, ""));
    std::map<std::pair<int, int>, int> want;
    if (h > 1)
      want = {{{0, 1}, 2}, {{0, 2}, 2}, {{1, 2}, 2}, {{0, 3}, 1}, {{1, 3}, 1},
              {{2, 3}, 1}, {{0, 4}, 1}, {{1, 4}, 1}, {{2, 4}, 1}};
    else
      want = {{{0, 1}, 1}, {{0, 2}, 1}, {{1, 2}, 1}, {{0, 3}, 2}, {{1, 3}, 2},
              {{2, 3}, 2}, {{0, 4}, 2}, {{1, 4}, 2}, {{2, 4}, 2}, {{3, 4}, 3}};
    EXPECT_EQ(edges, want) << "h = " << h;
  }
}

TEST(DelaunayEdges, PointAtInfinityIsNoVertex)
{
  std::mt19937 rng(8);
  std::uniform_real_distribution<double> ud(-1, 1);
  geom_v g;
  for (int i = 0; i < 30; i++)
    g.append_vertex(coord3(ud(rng), ud(rng), ud(rng)));
  std::map<std::pair<int, int>, int> edges;
  // Qz makes qhull add a point at infinity. It would appear as index 30, one past the real
  // vertices, and must not become the end of an edge.
  ASSERT_TRUE(find_delaunay_edges(g, edges, "Qz"));
  EXPECT_FALSE(edges.empty());
  for (const auto &kv : edges)
    EXPECT_LT(kv.first.second, 30);
}

TEST(DelaunayEdges, FailureLeavesMapAlone)
{
  geom_v g = from_points({coord3(0, 0, 0), coord3(1, 0, 0)});
  std::map<std::pair<int, int>, int> edges = {{{0, 1}, 5}};
  char msg[MSG_SZ];
  // Two points cannot form a tetrahedron. The old entry has to survive, in contrast to a
  // successful run, which empties the map first.
  EXPECT_FALSE(find_delaunay_edges(g, edges, "", msg));
  EXPECT_STREQ(msg, "error calculating delaunay triangulation");
  EXPECT_EQ(edges.size(), 1u);
}

TEST(MinVertexDistance, SmallAndLargeSets)
{
  geom_v two = from_points({coord3(0, 0, 0), coord3(1, 0, 0)});
  // The second argument is a lower bound: the smallest distance above it is returned, or the bound
  // itself when there is none. The two points are 1 apart, so a bound of 2 comes back as 2.
  EXPECT_DOUBLE_EQ(find_min_vertex_distance(two, 2), 2);
  EXPECT_DOUBLE_EQ(find_min_vertex_distance(two, 0), 1);
  EXPECT_EQ(find_min_vertex_distance(geom_v(), 0), 0);

  // Enough points for the Delaunay path: compare with every pair.
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> ud(-1, 1);
  geom_v g;
  for (int i = 0; i < 200; i++)
    g.append_vertex(coord3(ud(rng), ud(rng), ud(rng)));
  // The closest pair of a point set is joined by a Delaunay edge, so searching those edges must
  // agree with this comparison of all pairs.
  double best = 1e100;
  const auto &v = g.view_vertices();
  for (size_t i = 0; i < v.size(); i++)
    for (size_t j = i + 1; j < v.size(); j++)
      best = std::min(best, (v[i] - v[j]).len());
  EXPECT_DOUBLE_EQ(find_min_vertex_distance(g, 0), best);

  // A flat grid has no Delaunay cell with volume.
  geom_v grid;
  for (int i = 0; i < 5; i++)
    for (int j = 0; j < 5; j++)
      grid.append_vertex(coord3(0.5 * i, 0.5 * j, 0));
  EXPECT_DOUBLE_EQ(find_min_vertex_distance(grid, 0), 0.5);
  // The spacing of 0.5 is below the bound, so the next distance counts, the diagonal of one grid
  // square: sqrt(0.25 + 0.25).
  EXPECT_DOUBLE_EQ(find_min_vertex_distance(grid, 0.6), std::sqrt(0.5));
}

TEST(VoronoiCells, CentreOfCubicLatticeHasUnitCube)
{
  // 27 lattice points with the origin in the middle. The planes halfway to its six nearest
  // neighbours lie at -0.5 and 0.5 on each axis and enclose a unit cube.
  geom_v g;
  for (int i = -1; i <= 1; i++)
    for (int j = -1; j <= 1; j++)
      for (int k = -1; k <= 1; k++)
        g.append_vertex(coord3(i, j, k));
  std::vector<col_geom_v> cells;
  ASSERT_TRUE(make_voronoi_cell(g, cells, ""));
  ASSERT_EQ(cells.size(), 1u); // only the centre's region is bounded
  const col_geom_v &cell = cells[0];
  ASSERT_EQ(cell.view_faces().size(), 6u);
  // Corners are gathered from the faces because the cell's vertex list may hold points that none
  // of its faces uses.
  std::set<int> used;
  for (const auto &f : cell.view_faces()) {
    EXPECT_EQ(f.size(), 4u);
    used.insert(f.begin(), f.end());
  }
  EXPECT_EQ(used.size(), 8u);
  for (int idx : used)
    for (int k = 0; k < 3; k++)
      EXPECT_NEAR(std::fabs(cell.view_vertices()[idx][k]), 0.5, 1e-9);
  EXPECT_TRUE(sides_have_length(cell, 1.0));
}

TEST(VoronoiCells, BoundedRegionsOfRandomPointsAreClosed)
{
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> ud(-1, 1);
  geom_v g;
  for (int i = 0; i < 60; i++)
    g.append_vertex(coord3(ud(rng), ud(rng), ud(rng)));
  std::vector<col_geom_v> cells;
  ASSERT_TRUE(make_voronoi_cell(g, cells, ""));
  EXPECT_GT(cells.size(), 0u);
  EXPECT_LT(cells.size(), 60u); // the outer regions are unbounded
  // Taking away the unused vertices leaves V - E + F for the cell's own surface, which is 2 when
  // the surface is closed.
  for (const auto &cell : cells)
    EXPECT_EQ(euler_characteristic(cell) - unused_vertices(cell), 2);
}

TEST(HullHelpers, FindVertexByCoordsAndIndexLists)
{
  geom_v g = from_points({coord3(5, 5, 5), coord3(0.5e-12, 0.5e-12, 0.5e-12),
                          coord3()});
  // The search goes by closeness: index 1 differs by 0.5e-12 in each coordinate and is found. The
  // limit itself is excluded, as the point exactly 1e-12 away shows further down.
  EXPECT_EQ(find_vertex_by_coords(g, coord3(0, 0, 0), 1e-12), 1);
  // An unset coordinate matches another unset one, so it can be looked up like an ordinary point.
  EXPECT_EQ(find_vertex_by_coords(g, coord3(), 1e-12), 2);
  geom_v h = from_points({coord3(1e-12, 0, 0)});
  EXPECT_EQ(find_vertex_by_coords(h, coord3(0, 0, 0), 1e-12), -1);
  EXPECT_EQ(find_vertex_by_coords(geom_v(), coord3(0, 0, 0), 1), -1);

  const std::vector<int> list = {4, 7, 9, 7};
  // The result pairs a flag with an iterator. For a repeated value it points to the first
  // occurrence, here position 1 and not 3, and for a missing value to the end of the list.
  auto r = index_list_find(list, 7);
  EXPECT_TRUE(r.first);
  EXPECT_EQ(r.second - list.begin(), 1);
  r = index_list_find(list, 3);
  EXPECT_FALSE(r.first);
  EXPECT_TRUE(r.second == list.end());
  EXPECT_TRUE(index_list_contains(list, 9));
  EXPECT_FALSE(index_list_contains({}, 0));
}
