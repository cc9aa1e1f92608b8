/*
 * Lists what each standard solid should measure, as a table that a test can loop over instead of
 * having a case per solid. A row joins the accepted names to the vertex count, the faces by size,
 * the edge length and the way the faces point. The constants declared first feed the edge lengths,
 * and one accessor hands out the finished table.
 */
#ifndef QUORLEN_TESTS_STD_POLY_ROWS_H
#define QUORLEN_TESTS_STD_POLY_ROWS_H

// Every standard polyhedron name with what its solid must be.

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace std_poly_rows {

inline const double phi = (1 + std::sqrt(5.0)) / 2;
inline const double r2 = std::sqrt(2.0), r3 = std::sqrt(3.0);

// The edge count is not stored because the faces give it: half the sum of size times count. For
// the snub cube that is (3 * 32 + 4 * 6) / 2 = 60, and 24 - 60 + 38 = 2, as Euler's formula wants.
struct std_row {
  std::vector<std::string> names; // after "std_", the long name first
  int verts;
  std::map<int, int> faces; // face size -> count
  // Each row sets either this or radius_ratio and leaves the other 0, so a reader must test for 0
  // before comparing lengths.
  double edge;              // 0: taken as circumradius / radius_ratio
  double radius_ratio;      // circumradius over edge, for the snubs
  int facing;               // +1 outward, -1 inward
};

inline const std::vector<std_row> &std_rows()
{
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and later calls cost nothing.
  static const std::vector<std_row> rows = {
      {{"tetrahedron", "tet"}, 4, {{3, 4}}, 2 * r2, 0, 1},
      {{"truncated_tetrahedron", "tr_tetrahedron", "tr_tet"},
       12, {{3, 4}, {6, 4}}, 2 * r2, 0, 1},
      {{"cube"}, 8, {{4, 6}}, 2, 0, 1},
      {{"truncated_cube", "tr_cube"}, 24, {{3, 8}, {8, 6}}, 2 * (r2 - 1), 0, 1},
      {{"snub_cube", "sn_cube"}, 24, {{3, 32}, {4, 6}}, 0, 1.3437133737446, 1},
      {{"octahedron", "oct"}, 6, {{3, 8}}, r2, 0, 1},
      {{"truncated_octahedron", "tr_octahedron", "tr_oct"},
       24, {{4, 6}, {6, 8}}, r2, 0, 1},
      {{"dodecahedron", "dod"}, 20, {{5, 12}}, 2 / phi, 0, 1},
      {{"truncated_dodecahedron", "tr_dodecahedron", "tr_dod"},
       60, {{3, 20}, {10, 12}}, 2 / (2 + phi), 0, 1},
      {{"snub_dodecahedron", "snub_dod", "sn_dodecahedron", "sn_dod"},
       60, {{3, 80}, {5, 12}}, 0, 2.1558373751156, 1},
      {{"icosahedron", "icosa", "ico"}, 12, {{3, 20}}, 2, 0, -1},
      // Outward, although the icosahedron it is cut from faces inward.
      {{"truncated_icosahedron", "tr_icosahedron", "tr_icosa", "tr_ico"},
       60, {{5, 12}, {6, 20}}, 2 / 3.0, 0, 1},
      {{"cuboctahedron", "cubo"}, 12, {{3, 8}, {4, 6}}, r2, 0, 1},
      {{"truncated_cuboctahedron", "tr_cuboctahedron", "tr_cubo"},
       48, {{4, 12}, {6, 8}, {8, 6}}, 2, 0, 1},
      {{"icosidodecahedron", "icosid"}, 30, {{3, 20}, {5, 12}}, 1, 0, 1},
      {{"truncated_icosidodecahedron", "tr_icosidodecahedron", "tr_icosid"},
       120, {{4, 30}, {6, 20}, {10, 12}}, 2 / phi, 0, 1},
      {{"rhombicuboctahedron", "rhombicubo", "rh_cubo"},
       24, {{3, 8}, {4, 18}}, 2, 0, 1},
      {{"rhombicosidodecahedron", "rhombicosid", "rh_icosid"},
       60, {{3, 20}, {4, 30}, {5, 12}}, 2, 0, 1},
      {{"rhombic_dodecahedron", "rh_dodecahedron", "rh_dod", "rd"},
       14, {{4, 12}}, r3, 0, 1},
      {{"rhombic_triacontahedron", "rh_triacontahedron", "rh_tri", "rt"},
       32, {{4, 30}}, std::sqrt(3 - phi), 0, 1},
      // Ten zones of segments twice the scaled dodecahedron's radius.
      {{"rhombic_enneacontahedron", "rh_enneacontahedron", "rh_ennea", "re"},
       92, {{4, 90}}, 2 * r3 / (2 * phi * phi), 0, 1},
  };
  return rows;
}

} // namespace std_poly_rows

#endif
