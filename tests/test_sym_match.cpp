// The lookup congruence test of the symmetry search, held to the merge of a
// geometry with its image and to the symmetries the solids have.

#include "symmetry/sym_match.h"
#include "symmetry/symmetry.h"

#include "geometry/col_geom.h"
#include "geometry/merge.h"
#include "platonic_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

col_geom_v solid_geom(const std::string &name)
{
  col_geom_v g;
  g.append_geom(platonic::named(name));
  return g;
}

// The nine values are the rotation part in reading order. Entry (r, k) goes to m[4 * r + k], so i
// lands in m[10]; the last column and row keep the identity values of a new mat4, which leaves no
// shift.
mat4 linear(double a, double b, double c, double d, double e, double f,
            double g, double h, double i)
{
  mat4 m;
  const double v[9] = {a, b, c, d, e, f, g, h, i};
  for (int r = 0; r < 3; r++)
    for (int k = 0; k < 3; k++)
      m[4 * r + k] = v[3 * r + k];
  return m;
}

// The reference answer: a copy of g is transformed and the two are compared by merging, at the
// 1e-5 the tester is also given. g itself stays as it was.
bool merge_says_congruent(const geom_if &g, const mat4 &m)
{
  col_geom_v image(g);
  transform_vertices(image, m);
  return check_congruence(g, image, nullptr, 1e-5);
}

} // namespace

// Each case is put to the tester and to the merge, and both must give the answer written in the
// table, so an error shared by the two would still show.
TEST(CongruenceTester, AcceptsExactlyTheSymmetries)
{
  col_geom_v diagonal = solid_geom("cube");
  // A quarter turn about z permutes the cube's corners and faces, so this edge alone can rule it
  // out. The inversion swaps the ends of the edge, which must still count as the same edge.
  diagonal.append_edge_between(0, 7); // (-1,-1,-1) to (1,1,1)
  col_geom_v inner = solid_geom("cube");
  inner.append_vertex(coord3(0.3, 0.3, 0.3)); // on that diagonal, off centre
  col_geom_v open = solid_geom("cube");
  // Without this face a quarter turn about z still fits, but mirror_z would carry the gap to z =
  // 1, where there is a face.
  open.edit_faces().pop_back(); // the face at z = -1

  const mat4 id;
  const mat4 rot90z = make_rotation(coord3(0, 0, 1), M_PI / 2);
  const mat4 rot45z = make_rotation(coord3(0, 0, 1), M_PI / 4);
  const mat4 rot180z = make_rotation(coord3(0, 0, 1), M_PI);
  const mat4 rot120 = make_rotation(coord3(1, 1, 1), 2 * M_PI / 3);
  const mat4 mirror_x = linear(-1, 0, 0, 0, 1, 0, 0, 0, 1);
  const mat4 mirror_z = linear(1, 0, 0, 0, 1, 0, 0, 0, -1);
  const mat4 swap_xy = linear(0, 1, 0, 1, 0, 0, 0, 0, 1);
  const mat4 inversion = linear(-1, 0, 0, 0, -1, 0, 0, 0, -1);
  // The shifts stand on either side of the tolerance of 1e-5: every vertex is 0.6e-5 from its
  // partner in the first and 1.5e-5 in the second.
  const mat4 near_shift = make_translation(coord3(0.6e-5, 0, 0));
  const mat4 far_shift = make_translation(coord3(1.5e-5, 0, 0));
  struct {
    const char *name;
    col_geom_v geom;
    mat4 m;
    bool symmetry;
  } cases[] = {
      {"cube, identity", solid_geom("cube"), id, true},
      {"cube, quarter turn", solid_geom("cube"), rot90z, true},
      {"cube, eighth turn", solid_geom("cube"), rot45z, false},
      {"cube, mirror", solid_geom("cube"), mirror_x, true},
      {"cube, inversion", solid_geom("cube"), inversion, true},
      {"cube, shift within tolerance", solid_geom("cube"), near_shift, true},
      {"cube, shift beyond tolerance", solid_geom("cube"), far_shift, false},
      {"tetrahedron, quarter turn", solid_geom("tetrahedron"), rot90z, false},
      {"tetrahedron, half turn", solid_geom("tetrahedron"), rot180z, true},
      {"tetrahedron, mirror x = y", solid_geom("tetrahedron"), swap_xy, true},
      {"tetrahedron, inversion", solid_geom("tetrahedron"), inversion, false},
      {"diagonal edge, quarter turn", diagonal, rot90z, false},
      {"diagonal edge, inversion", diagonal, inversion, true},
      {"diagonal edge, third turn", diagonal, rot120, true},
      {"inner vertex, third turn", inner, rot120, true},
      {"inner vertex, inversion", inner, inversion, false},
      {"open cube, quarter turn", open, rot90z, true},
      {"open cube, mirror z", open, mirror_z, false},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.name);
    congruence_tester tester(c.geom, 1e-5);
    ASSERT_TRUE(tester.usable());
    EXPECT_EQ(tester.test(c.m, nullptr), c.symmetry);
    EXPECT_EQ(merge_says_congruent(c.geom, c.m), c.symmetry);
    // a hint that points every vertex at vertex 0 is mostly wrong, and
    // must not change the answer
    const std::vector<int> hint(c.geom.view_vertices().size(), 0);
    EXPECT_EQ(tester.test(c.m, nullptr, &hint), c.symmetry);
  }
}

// The lists in images are for vertices, edges and faces in that order; entry i is the index of the
// element that element i is carried onto.
TEST(CongruenceTester, ImagesFollowTheIsometry)
{
  const col_geom_v cube = solid_geom("cube");
  const mat4 m = make_rotation(coord3(0, 0, 1), M_PI / 2);
  congruence_tester tester(cube, 1e-5);
  element_images images;
  ASSERT_TRUE(tester.test(m, &images));
  ASSERT_EQ(images.size(), 3u);
  const auto &verts = cube.view_vertices();
  ASSERT_EQ(images[0].size(), verts.size());
  for (size_t i = 0; i < verts.size(); i++)
    EXPECT_LT((m * verts[i] - verts[images[0][i]]).len(), 1e-12) << i;
  // The cube has no edge elements of its own, so the list is there but has no entries.
  EXPECT_TRUE(images[1].empty());
  const auto &faces = cube.view_faces();
  ASSERT_EQ(images[2].size(), faces.size());
  // A face may arrive at its image starting from another vertex, so the mapped indexes and those
  // of the target are sorted and compared as sets.
  for (size_t f = 0; f < faces.size(); f++) {
    std::vector<int> mapped;
    for (int v : faces[f])
      mapped.push_back(images[0][v]);
    std::vector<int> target = faces[images[2][f]];
    std::sort(mapped.begin(), mapped.end());
    std::sort(target.begin(), target.end());
    EXPECT_EQ(mapped, target) << f;
  }
}

// usable() must be false where matching by position could be ambiguous or meaningless. At a
// tolerance of 1e-5 vertices 3.9e-5 apart are refused and vertices 4.1e-5 apart are accepted,
// which puts the limit near four tolerances.
TEST(CongruenceTester, LeavesCloseOrOddGeometriesToTheMerge)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto with_vertex = [](coord3 p) {
    col_geom_v g = solid_geom("cube");
    g.append_vertex(p);
    return g;
  };
  col_geom_v bad_index = solid_geom("cube");
  // The cube's vertices are 0 to 7, so 8 is the first index out of range.
  bad_index.append_face({0, 1, 8});
  col_geom_v repeated = solid_geom("cube");
  std::vector<int> back = repeated.view_faces()[0];
  std::reverse(back.begin(), back.end());
  // The copy runs the other way round but has the same vertices, which is enough to make it a
  // repeat.
  repeated.append_face(back);
  struct {
    const char *name;
    col_geom_v geom;
  } cases[] = {
      {"vertex 2e-5 from a corner", with_vertex(coord3(1 + 2e-5, 1, 1))},
      {"vertex 3.9e-5 from a corner", with_vertex(coord3(1, 1 - 3.9e-5, 1))},
      {"unset vertex", with_vertex(coord3(nan, 0, 0))},
      {"infinite coordinate", with_vertex(coord3(0, HUGE_VAL, 0))},
      {"coordinate beyond the grid", with_vertex(coord3(0, 0, 1e13))},
      {"face index out of range", bad_index},
      {"a face twice", repeated},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(congruence_tester(c.geom, 1e-5).usable());
  }
  EXPECT_TRUE(
      congruence_tester(with_vertex(coord3(1, 1, 1 + 4.1e-5)), 1e-5).usable());

  // Such a geometry still gets its symmetries: a vertex just beyond a
  // corner, along the body diagonal, leaves the six that keep the diagonal.
  transform_set ts;
  // The extra vertex is 2e-5 out on each axis, about 3.5e-5 in all, so it falls under the limit
  // above. The six are the identity, two third turns and three mirrors through the diagonal.
  ASSERT_TRUE(find_sym_transforms(
      with_vertex(coord3(1 + 2e-5, 1 + 2e-5, 1 + 2e-5)), ts));
  EXPECT_EQ(ts.size(), 6u);
}
