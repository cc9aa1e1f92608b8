/*
 * Checks the measurements that a geom_summary derives from a geometry: areas, volume, angles,
 * lengths, topology, symmetry and distances. A summary holds a pointer to its geometry, so the
 * geometry has to outlive it. Its find_ methods compute a measure and leave the results in public
 * fields, which the tests then read. After the geometry changes, reset() must be called before new
 * results are asked for. Platonic solids supply closed forms to compare with, while small
 * hand-made surfaces cover open, twisted, reversed and degenerate faces.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/geom_summary.h"
#include "platonic_fixtures.h"
#include "symmetry/symmetry.h"

namespace {

using platonic::solid;

// Takes the second entry, so it depends on the order of the fixture list. The tests below rely on
// a cube of side 2 centred on the origin.
geom_v cube_solid() { return platonic::all_solids()[1].geom; }

TEST(CompareWithEps, ValuesAndLists)
{
  EXPECT_EQ(compare_with_eps(1.0, 1.0000005, 1e-6), 0);
  EXPECT_EQ(compare_with_eps(1.0, 1.000002, 1e-6), -1);
  EXPECT_EQ(compare_with_eps(1.000002, 1.0, 1e-6), 1);
  // Lists are compared over their common length only, so {1, 2} equals {1, 2, 3} here. An ordering
  // that must tell such lists apart has to look at the lengths itself.
  EXPECT_EQ(compare_lists_with_eps({1, 2}, {1, 2, 3}, 1e-6), 0);
  EXPECT_EQ(compare_lists_with_eps({1, 2}, {1, 3}, 1e-6), -1);
  EXPECT_EQ(compare_lists_with_eps({1, 2}, {1, 2.0000001}, 1e-6), 0);

  // Keys closer than the tolerance fall into one bucket, and the first key inserted stays as its
  // label: 0.5000005 is counted under 0.5.
  std::map<double, int, measure_less> counts;
  counts[0.5]++;
  counts[0.5000005]++;
  ASSERT_EQ(counts.size(), 1u);
  EXPECT_EQ(counts.begin()->first, 0.5);
  EXPECT_EQ(counts.begin()->second, 2);

  std::map<std::vector<double>, int, measure_list_less> shapes;
  // By value 5 would sort before 9, so this pair shows that length is decided before contents.
  shapes[{5, 5, 5}]++;
  shapes[{9}]++;
  EXPECT_EQ(shapes.begin()->first.size(), 1u); // shorter list first
}

TEST(GeomSummary, ConstructedState)
{
  geom_v g = cube_solid();
  // Building a summary measures nothing. For oriented and orientable, -1 means not yet determined;
  // an index of -1 means that no element has been recorded, and 1e100 is the starting value that a
  // real angle will replace.
  geom_summary s = get_summary(&g);
  EXPECT_FALSE(s.closed);
  EXPECT_FALSE(s.polyhedron);
  EXPECT_EQ(s.oriented, -1);
  EXPECT_EQ(s.orientable, -1);
  EXPECT_EQ(s.num_parts, 0);
  EXPECT_EQ(s.volume, 0);
  EXPECT_EQ(s.face_area_lims.min_idx[0], -1);
  EXPECT_EQ(s.dihedral_lims.near, 1e100);
  EXPECT_TRUE(s.edge_faces.empty());
  EXPECT_TRUE(s.dual.view_vertices().empty());
  EXPECT_FALSE(s.free_vertices_found);
  EXPECT_EQ(s.geom, &g);
  EXPECT_EQ(s.f_dists.geom, &g);
  EXPECT_EQ(s.v_dists.centre.len(), 0);
}

TEST(GeomSummary, NoFaces)
{
  geom_v g;
  g.edit_vertices() = {coord3(0, 0, 0), coord3(1, 0, 0)};
  // With no faces there is nothing to contradict a property, so all three questions are answered
  // with yes while the angle list stays empty.
  geom_summary s(&g);
  EXPECT_TRUE(s.is_oriented());
  EXPECT_TRUE(s.is_closed());
  EXPECT_TRUE(s.is_polyhedron());
  s.find_dihedral_angles();
  EXPECT_TRUE(s.dihedral_angles.empty());
  EXPECT_EQ(s.dihedral_lims.min_idx[0], -1);
}

// Areas, volume, dihedral angles, edge lengths and the Euler
// characteristic of the Platonic solids against their closed forms.
TEST(GeomSummary, PlatonicSolidMeasures)
{
  for (auto &sol : platonic::all_solids()) {
    SCOPED_TRACE(sol.name);
    geom_summary s(&sol.geom);
    EXPECT_TRUE(s.is_oriented());
    EXPECT_TRUE(s.is_closed());
    EXPECT_TRUE(s.is_polyhedron());
    EXPECT_TRUE(s.is_orientable());
    EXPECT_EQ(s.num_parts, 1);

    s.find_face_areas();
    ASSERT_EQ((int)s.face_areas.size(), sol.F);
    for (double a : s.face_areas)
      EXPECT_NEAR(a, sol.face_area, 1e-12);
    EXPECT_NEAR(s.face_area_lims.sum, sol.F * sol.face_area, 1e-10);
    // Equal faces tie, and a tie goes to the first index. That can be checked only where the areas
    // come out exactly equal; elsewhere rounding could make a later face the smallest.
    if (sol.exact()) {
      EXPECT_EQ(s.face_area_lims.min_idx[0], 0);
      EXPECT_EQ(s.face_area_lims.max_idx[0], 0);
    }
    // The volume is read after find_face_areas() and has no call of its own.
    EXPECT_NEAR(s.volume, sol.volume, 1e-10);

    s.find_dihedral_angles();
    ASSERT_EQ((int)s.dihedral_angles.size(), sol.E);
    for (double d : s.dihedral_angles)
      EXPECT_NEAR(d, sol.dihedral, 1e-12);
    ASSERT_EQ(s.dihedral_counts.size(), 1u);
    EXPECT_EQ(s.dihedral_counts.begin()->second, sol.E);
    if (sol.exact()) {
      // The limits name an edge by its two vertices. With equal angles the first key of the edge
      // map is expected to win.
      const auto first_side = s.edge_faces.begin()->first;
      EXPECT_EQ(s.dihedral_lims.near_idx[0], first_side[0]);
      EXPECT_EQ(s.dihedral_lims.near_idx[1], first_side[1]);
    }

    // Each side is listed once although two faces share it, which is what makes Euler's formula
    // come out as 2.
    const auto &sides = s.get_face_sides();
    EXPECT_EQ((int)sides.size(), sol.E);
    EXPECT_EQ(sol.V - (int)sides.size() + sol.F, 2);

    std::map<double, int, measure_less> lens;
    elem_lims lims;
    s.find_edge_lengths(lens, sides, lims);
    ASSERT_EQ(lens.size(), 1u);
    EXPECT_NEAR(lens.begin()->first, sol.edge, 1e-12);
    EXPECT_EQ(lens.begin()->second, sol.E);
    EXPECT_NEAR(lims.sum, sol.E * sol.edge, 1e-10);
    if (sol.exact()) {
      EXPECT_EQ(lims.min_idx[0], sides[0][0]);
      EXPECT_EQ(lims.max_idx[1], sides[0][1]);
    }

    s.find_plane_angles();
    // The interior angle of a regular n-gon is (n - 2) pi / n, for example pi / 2 for a square.
    // The cube has 6 * 4 = 24 such corners, all in one bucket.
    const double corner = M_PI * (sol.face_sides - 2) / sol.face_sides;
    EXPECT_EQ(s.plane_angle_count, sol.F * sol.face_sides);
    ASSERT_EQ(s.plane_angle_counts.size(), 1u);
    EXPECT_NEAR(s.plane_angle_counts.begin()->first, corner, 1e-12);
    EXPECT_NEAR(s.plane_angle_lims.sum, s.plane_angle_count * corner, 1e-9);
    ASSERT_EQ(s.face_shape_counts.size(), 1u);
    EXPECT_EQ(s.face_shape_counts.begin()->second, sol.F);
    EXPECT_EQ((int)s.corner_angles.size(), sol.F * sol.face_sides);

    s.find_face_perimeters();
    for (double p : s.face_perimeters)
      EXPECT_NEAR(p, sol.face_sides * sol.edge, 1e-12);
    s.find_face_nonplanarity();
    for (double np : s.face_nonplanarity)
      EXPECT_NEAR(np, 0, 1e-12);
  }
}

TEST(GeomSummary, ReversedFacesGiveNegativeVolumeAndReflexAngles)
{
  for (auto &sol : platonic::all_solids()) {
    SCOPED_TRACE(sol.name);
    // Turning the faces round changes the sign of the volume and measures each dihedral angle from
    // the other side: a cube's pi / 2 becomes 3 pi / 2.
    platonic::reverse_faces(sol.geom);
    geom_summary s(&sol.geom);
    s.find_face_areas();
    EXPECT_NEAR(s.volume, -sol.volume, 1e-10);
    s.find_dihedral_angles();
    for (double d : s.dihedral_angles)
      EXPECT_NEAR(d, 2 * M_PI - sol.dihedral, 1e-12);
  }
}

TEST(GeomSummary, UnorientedCubeStillGetsInteriorDihedrals)
{
  geom_v g = cube_solid();
  // One face is wound against its neighbours. The surface is no longer oriented but can be made
  // so, and the angles must come out as pi / 2 rather than 3 pi / 2 along the four sides of that
  // face.
  std::reverse(g.edit_faces()[2].begin(), g.edit_faces()[2].end());
  geom_summary s(&g);
  EXPECT_FALSE(s.is_oriented());
  EXPECT_TRUE(s.is_closed());
  EXPECT_TRUE(s.is_orientable());
  s.find_dihedral_angles();
  ASSERT_EQ(s.dihedral_angles.size(), 12u);
  for (double d : s.dihedral_angles)
    EXPECT_NEAR(d, M_PI / 2, 1e-12);
}

TEST(GeomSummary, OpenAndNonManifoldSurfaces)
{
  geom_v open = cube_solid();
  // Without its last face the cube has four sides with one face each. No angle exists there, so 0
  // is recorded in its place.
  open.edit_faces().pop_back();
  geom_summary so(&open);
  EXPECT_FALSE(so.is_closed());
  EXPECT_FALSE(so.is_polyhedron());
  so.find_dihedral_angles();
  int zeros = 0;
  for (double d : so.dihedral_angles)
    zeros += (d == 0);
  EXPECT_EQ(zeros, 4); // the sides of the hole

  // Three triangles on one side, closed but no polyhedron.
  geom_v fan;
  fan.edit_vertices() = {coord3(0, 0, 0), coord3(0, 0, 1), coord3(1, 0, 0),
                         coord3(0, 1, 0), coord3(-1, -1, 0)};
  // Side 0-1 is shared by three faces that all run along it in the same direction, which rules out
  // both a consistent orientation and a polyhedron.
  fan.edit_faces() = {{0, 1, 2}, {0, 1, 3}, {0, 1, 4}};
  geom_summary sf(&fan);
  EXPECT_FALSE(sf.is_oriented());
  EXPECT_FALSE(sf.is_polyhedron());
}

TEST(GeomSummary, MoebiusStripIsNotOrientable)
{
  // A band of four quadrilaterals whose ends join with a half twist.
  geom_v g;
  const int n = 4;
  // Rung i has its two ends at indices 2i and 2i + 1. After a full round the rung has turned by pi
  // and its ends have changed places, so the closing face {6, 1, 0, 7} joins end 6 to 1 and end 7
  // to 0.
  for (int i = 0; i < n; i++) {
    const double a = M_PI * i / n; // the strip turns by pi over the band
    const double t = 2 * M_PI * i / n;
    const coord3 c(3 * std::cos(t), 3 * std::sin(t), 0);
    const coord3 r(std::cos(a) * std::cos(t), std::cos(a) * std::sin(t),
                   std::sin(a));
    g.edit_vertices().push_back(c + r);
    g.edit_vertices().push_back(c - r);
  }
  for (int i = 0; i < n; i++) {
    const int j = (i + 1) % n;
    if (j)
      g.edit_faces().push_back({2 * i, 2 * j, 2 * j + 1, 2 * i + 1});
    else // the twist: the two edges of the band swap places
      g.edit_faces().push_back({2 * i, 1, 0, 2 * i + 1});
  }
  // Testing orientability involves trying to turn faces round; the copy shows that the geometry's
  // own faces stay as they were.
  const auto faces_before = g.view_faces();
  geom_summary s(&g);
  EXPECT_FALSE(s.is_orientable());
  EXPECT_EQ(s.num_parts, 1);
  EXPECT_EQ(g.view_faces(), faces_before);

  geom_v c = cube_solid();
  // The counterpart to the strip: a single reversed face spoils the orientation but not the
  // ability to orient the surface.
  std::reverse(c.edit_faces()[0].begin(), c.edit_faces()[0].end());
  geom_summary sc(&c);
  EXPECT_TRUE(sc.is_orientable());
  EXPECT_FALSE(sc.is_oriented());
}

// angles_of() turns a list of points into a geometry with one face that visits them in order, and
// returns the angle at each corner. The geometry is cleared first, so one test can call it
// repeatedly, and the summary is local, so no result carries over. Side lengths are filled in when
// a list is supplied.
class FacePlaneAngles : public ::testing::Test {
protected:
  std::vector<double> angles_of(const std::vector<coord3> &pts,
                                std::vector<double> *lens = nullptr)
  {
    g.clear_geometry();
    g.edit_vertices() = pts;
    std::vector<int> f;
    for (int i = 0; i < (int)pts.size(); i++)
      f.push_back(i);
    g.edit_faces().push_back(f);
    geom_summary s(&g);
    std::vector<double> angles;
    s.face_plane_angles(0, angles, lens);
    return angles;
  }
  geom_v g;
};

TEST_F(FacePlaneAngles, SquareAndDegenerateFaces)
{
  std::vector<double> lens;
  auto a = angles_of({coord3(0, 0, 0), coord3(2, 0, 0), coord3(2, 1, 0),
                      coord3(0, 1, 0)},
                     &lens);
  ASSERT_EQ(a.size(), 4u);
  for (double x : a)
    EXPECT_NEAR(x, M_PI / 2, 1e-12);
  // Entry k is the side from corner k to the next one, and the last entry closes the polygon.
  EXPECT_EQ(lens, (std::vector<double>{2, 1, 2, 1}));

  a = angles_of({coord3(0, 0, 0), coord3(1, 0, 0)});
  // With two points the way out and the way back coincide, which gives an angle of 0 at both ends.
  // A single point has no direction at all and counts as pi.
  EXPECT_EQ(a, (std::vector<double>{0, 0}));
  a = angles_of({coord3(1, 2, 3)});
  ASSERT_EQ(a.size(), 1u);
  EXPECT_NEAR(a[0], M_PI, 1e-12);
  // A corner next to a zero-length side counts as pi.
  a = angles_of({coord3(0, 0, 0), coord3(0, 0, 0), coord3(1, 0, 0),
                 coord3(0, 1, 0)});
  EXPECT_NEAR(a[0], M_PI, 1e-12);
  EXPECT_NEAR(a[1], M_PI, 1e-12);
}

TEST_F(FacePlaneAngles, LShapeInEitherOrderAndStart)
{
  const std::vector<coord3> l = {coord3(0, 0, 0), coord3(2, 0, 0),
                                 coord3(2, 1, 0), coord3(1, 1, 0),
                                 coord3(1, 2, 0), coord3(0, 2, 0)};
  for (int rev = 0; rev < 2; rev++)
    for (int start = 0; start < 6; start++) {
      std::vector<coord3> pts;
      // The order is walked forwards or backwards from each start. Adding 6 - k instead of
      // subtracting k keeps the remainder from going negative: start 0 with k = 5 gives position
      // 1.
      for (int k = 0; k < 6; k++)
        pts.push_back(l[(start + (rev ? 6 - k : k)) % 6]);
      const auto a = angles_of(pts);
      int reflex = 0, right = 0;
      double sum = 0;
      // The notch at (1, 1) must measure 3 pi / 2 and the other five corners pi / 2, whichever way
      // the outline runs. A result that took the winding as the sign of the angle would swap the
      // two values.
      for (int k = 0; k < 6; k++) {
        reflex += std::fabs(a[k] - 3 * M_PI / 2) < 1e-12;
        right += std::fabs(a[k] - M_PI / 2) < 1e-12;
        sum += a[k];
        if (pts[k].x == 1 && pts[k].y == 1) {
          EXPECT_NEAR(a[k], 3 * M_PI / 2, 1e-12);
        }
      }
      EXPECT_EQ(reflex, 1);
      EXPECT_EQ(right, 5);
      EXPECT_NEAR(sum, 4 * M_PI, 1e-12); // (n - 2) pi
    }
}

TEST(GeomSummary, FaceShapesUnderRotationAndReflection)
{
  // A rectangle and a square are one shape; a scalene triangle and its
  // rotated and reflected listings are one shape; the equilateral another.
  geom_v g;
  g.edit_vertices() = {coord3(0, 0, 0), coord3(2, 0, 0), coord3(2, 1, 0),
                       coord3(0, 1, 0), coord3(5, 0, 0), coord3(6, 0, 0),
                       coord3(6, 1, 0), coord3(5, 1, 0), coord3(0, 0, 1),
                       coord3(4, 0, 1), coord3(1, 2, 1)};
  // Shape is judged by corner angles and not by side lengths. The two quadrilaterals therefore
  // fall together, and so do the four listings of one triangle. Shorter lists sort first, which
  // puts the triangles at the beginning of the map.
  g.edit_faces() = {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10}, {9, 10, 8},
                    {10, 9, 8}, {8, 10, 9}};
  geom_summary s(&g);
  s.find_plane_angles();
  ASSERT_EQ(s.face_shape_counts.size(), 2u);
  EXPECT_EQ(s.face_shape_counts.begin()->second, 4); // the triangles
  EXPECT_EQ(s.face_shape_counts.rbegin()->second, 2);
  // Two faces with four corners and four with three: 8 + 12 = 20.
  EXPECT_EQ(s.plane_angle_count, 20);
  // The second number of the key is the face. Face 0 has a right angle here, while face 2 is a
  // triangle without one.
  EXPECT_NEAR(s.corner_angles[std::make_pair(2, 0)], M_PI / 2, 1e-12);
}

TEST(GeomSummary, NonPlanarFace)
{
  // A skew quadrilateral whose corners alternate h above and below the
  // plane z = 0 through its centroid; the triangle is planar by definition.
  const double h = 0.25;
  geom_v g;
  g.edit_vertices() = {coord3(1, 0, h), coord3(0, 1, -h), coord3(-1, 0, h),
                       coord3(0, -1, -h)};
  g.edit_faces() = {{0, 1, 2, 3}, {0, 1, 2}};
  geom_summary s(&g);
  // All four corners lie exactly h = 0.25 from the fitted plane z = 0, two on either side, so the
  // expected value can be read off directly.
  s.find_face_nonplanarity();
  ASSERT_EQ(s.face_nonplanarity.size(), 2u);
  EXPECT_NEAR(s.face_nonplanarity[0], h, 1e-12);
  EXPECT_EQ(s.face_nonplanarity[1], 0);
}

// A second computation, or one after reset, counts every value once.
TEST(GeomSummary, MeasuresAreNotCountedTwice)
{
  geom_v g = cube_solid();
  geom_summary s(&g);
  // The first pass computes, the second asks again without a reset, and the third starts afresh.
  // If values were added to old buckets, the second pass would find 48 corners instead of 24.
  for (int pass = 0; pass < 3; pass++) {
    if (pass == 2)
      s.reset();
    s.find_plane_angles();
    s.find_dihedral_angles();
    s.find_vertex_excess();
    EXPECT_EQ(s.plane_angle_counts.begin()->second, 24);
    EXPECT_EQ(s.face_shape_counts.begin()->second, 6);
    EXPECT_EQ(s.dihedral_counts.begin()->second, 12);
    EXPECT_EQ(s.vertex_excess_counts.begin()->second, 8);
    EXPECT_EQ(s.plane_angle_count, 24);
    s.find_edge_face_flags();
    EXPECT_EQ(s.edge_faces.size(), 12u);
    for (const auto &e : s.edge_faces)
      EXPECT_EQ(e.second.size(), 2u);
  }
  // Asked after the unoriented map was built, the lists stay of two faces.
  std::reverse(g.edit_faces()[0].begin(), g.edit_faces()[0].end());
  s.reset();
  s.find_edge_face_flags();
  s.find_edge_face_flags();
  for (const auto &e : s.edge_faces)
    EXPECT_EQ(e.second.size(), 2u);
  EXPECT_TRUE(s.is_polyhedron());
}

TEST(GeomSummary, ResetFollowsAChangedGeometry)
{
  geom_v g = cube_solid();
  geom_summary s(&g);
  EXPECT_TRUE(s.is_closed());
  s.find_face_areas();
  EXPECT_NEAR(s.volume, 8, 1e-12);
  // The figures are copied, so the later reset cannot change what is compared here.
  const auto figs_before = s.get_vertex_figures();
  EXPECT_EQ(figs_before[0].size(), 3u);

  // Stretch the cube to 2 x 2 x 4 and open it.
  for (auto &v : g.edit_vertices())
    v.z *= 2;
  g.edit_faces().pop_back();
  // The summary has no way to notice the edit, so earlier answers must be dropped before anything
  // is asked again.
  s.reset();
  EXPECT_FALSE(s.is_closed());
  s.find_face_areas();
  double total = 0;
  for (double a : s.face_areas)
    total += a;
  EXPECT_NEAR(total, 4 * 8 + 4, 1e-10); // four sides of 8, one end of 4
  EXPECT_EQ(s.get_vertex_figures().size(), 8u);
}

TEST(GeomSummary, SymmetryOfPlatonicSolids)
{
  // The symbols follow the order of the fixture list. Dual solids share a symmetry group, hence
  // the repeated Oh and Ih.
  const char *expect[] = {"Td", "Oh", "Oh", "Ih", "Ih"};
  auto sols = platonic::all_solids();
  for (size_t i = 0; i < sols.size(); i++) {
    SCOPED_TRACE(sols[i].name);
    geom_summary s(&sols[i].geom);
    ASSERT_TRUE(s.sym);
    // The symbol stays "Unknown" until find_symmetry() has run, and reset() returns it to that
    // state.
    EXPECT_EQ(s.sym->get_symbol(), "Unknown");
    EXPECT_TRUE(s.find_symmetry());
    EXPECT_EQ(s.sym->get_symbol(), expect[i]);
    s.reset();
    EXPECT_EQ(s.sym->get_symbol(), "Unknown");
  }
}

TEST(GeomSummary, SetCentreMarksDistancesStale)
{
  geom_v g = cube_solid();
  geom_summary s(&g);
  s.get_v_distances().calc_limits();
  // All eight corners are equally far from the origin, so the first one is recorded.
  EXPECT_EQ(s.v_dists.min_idx[0], 0);
  // Moving the centre invalidates the limits but does not compute new ones, which is why
  // calc_limits() is called again before they are read.
  s.set_centre(coord3(1, 1, 1));
  EXPECT_EQ(s.v_dists.min_idx[0], -1);
  EXPECT_EQ(s.f_dists.centre.x, 1);
  s.get_v_distances().calc_limits();
  EXPECT_NEAR(s.v_dists.min, 0, 1e-12);
  // The new centre is a corner of the cube. The opposite corner is one space diagonal away, 2 *
  // sqrt(3).
  EXPECT_NEAR(s.v_dists.max, 2 * std::sqrt(3.0), 1e-12);
  s.get_f_distances().calc_limits();
  // Distances go to the planes of the faces, not to their middle points: three planes pass through
  // this corner, and the opposite three are 2 away.
  EXPECT_NEAR(s.f_dists.min, 0, 1e-12);
  EXPECT_NEAR(s.f_dists.max, 2, 1e-12);
}

} // namespace
