#include <gtest/gtest.h>

#include <cmath>

#include "geometry/elem_distances.h"
#include "geometry/geom_if.h"
#include "platonic_fixtures.h"

namespace {

void expect_empty(const elem_lims &l)
{
  EXPECT_EQ(l.min_idx[0], -1);
  EXPECT_EQ(l.max, -1e100);
  EXPECT_EQ(l.min, 1e100);
  EXPECT_EQ(l.sum, 0);
}

TEST(ElemLims, InitialValues)
{
  elem_lims l;
  expect_empty(l);
  EXPECT_EQ(l.near, 1e100);
  EXPECT_EQ(l.max_idx[0], -1);
  EXPECT_EQ(l.near_idx[1], -1);
}

TEST(ElemDistances, NoElementsLeavesSentinels)
{
  geom_v g;
  v_distances v(&g);
  e_distances e(&g);
  ie_distances ie(&g);
  f_distances f(&g);
  elem_distances *recs[] = {&v, &e, &ie, &f};
  for (elem_distances *r : recs) {
    EXPECT_EQ(r->centre.x, 0);
    r->calc_limits();
    expect_empty(*r);
  }
}

// Distances from the centre of every Platonic solid: vertices at the
// circumradius, edges and face sides at the midradius, faces at the
// inradius, all equal, so the first element holds both extremes.
TEST(ElemDistances, PlatonicSolidsFromCentre)
{
  for (auto &s : platonic::all_solids()) {
    SCOPED_TRACE(s.name);
    geom_v g = s.geom;
    g.add_face_edges();
    v_distances v(&g);
    e_distances e(&g);
    ie_distances ie(&g);
    f_distances f(&g);
    v.calc_limits();
    e.calc_limits();
    ie.calc_limits();
    f.calc_limits();

    EXPECT_NEAR(v.min, s.circumradius, 1e-12);
    EXPECT_NEAR(v.max, s.circumradius, 1e-12);
    EXPECT_NEAR(v.sum, s.V * s.circumradius, 1e-10);
    if (s.exact()) {
      EXPECT_EQ(v.min_idx[0], 0);
      EXPECT_EQ(v.max_idx[0], 0);
      EXPECT_EQ(e.min_idx[0], g.edge_at(0)[0]);
      EXPECT_EQ(e.min_idx[1], g.edge_at(0)[1]);
      EXPECT_EQ(f.min_idx[0], 0);
    }

    EXPECT_NEAR(e.min, s.midradius, 1e-12);
    EXPECT_NEAR(e.max, s.midradius, 1e-12);
    EXPECT_NEAR(e.sum, s.E * s.midradius, 1e-10);

    EXPECT_NEAR(ie.min, s.midradius, 1e-12);
    EXPECT_NEAR(ie.max, s.midradius, 1e-12);
    EXPECT_NEAR(ie.sum, s.E * s.midradius, 1e-10);

    EXPECT_NEAR(f.min, s.inradius, 1e-12);
    EXPECT_NEAR(f.max, s.inradius, 1e-12);
    EXPECT_NEAR(f.sum, s.F * s.inradius, 1e-10);
  }
}

TEST(ElemDistances, FaceSidesOnceWhetherOrNotEdges)
{
  // The cube without explicit edges: each of its 12 sides is measured once,
  // though two faces share it, and the edge list stays empty.
  geom_v g = platonic::all_solids()[1].geom;
  ie_distances ie(&g);
  ie.calc_limits();
  EXPECT_NEAR(ie.sum, 12 * std::sqrt(2.0), 1e-12);
  EXPECT_TRUE(g.view_edges().empty());
  e_distances e(&g);
  e.calc_limits();
  expect_empty(e);
}

TEST(ElemDistances, LinesAndPlanesNotSegments)
{
  // An edge from (1,0,0) to (2,0,0): its line runs through the origin; a
  // face far off in the plane z = 3 is at distance 3 from the origin.
  geom_v g;
  g.edit_vertices() = {coord3(1, 0, 0), coord3(2, 0, 0), coord3(10, 10, 3),
                       coord3(11, 10, 3), coord3(10, 11, 3)};
  g.edit_edges() = {{0, 1}};
  g.edit_faces() = {{2, 3, 4}};
  e_distances e(&g);
  e.calc_limits();
  EXPECT_NEAR(e.min, 0, 1e-12);
  f_distances f(&g);
  f.calc_limits();
  EXPECT_NEAR(f.min, 3, 1e-12);
}

TEST(ElemDistances, CentreAndRepeatedCalls)
{
  geom_v g;
  g.edit_vertices() = {coord3(0, 0, 0), coord3(3, 4, 0)};
  v_distances v(&g);
  v.calc_limits();
  EXPECT_DOUBLE_EQ(v.max, 5);
  EXPECT_EQ(v.max_idx[0], 1);
  EXPECT_DOUBLE_EQ(v.sum, 5);
  v.calc_limits(); // nothing accumulates
  EXPECT_DOUBLE_EQ(v.sum, 5);
  EXPECT_DOUBLE_EQ(v.min, 0);

  v.centre = coord3(3, 4, 0);
  EXPECT_DOUBLE_EQ(v.max, 5); // not recomputed yet
  v.calc_limits();
  EXPECT_DOUBLE_EQ(v.max, 5);
  EXPECT_EQ(v.max_idx[0], 0);
  EXPECT_EQ(v.min_idx[0], 1);
  EXPECT_DOUBLE_EQ(v.min, 0);
}

} // namespace
