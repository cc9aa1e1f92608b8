#ifndef QUORLEN_MODELS_STD_POLY_H
#define QUORLEN_MODELS_STD_POLY_H

// Builders of the standard polyhedra. Each replaces what geom held by one
// model of vertices and faces only (no edges, no colours).
//
// The Platonic solids come from fixed tables and keep their face order;
// every face looks outward except the icosahedron's, which all look inward
// (the builders that start from it count on that). The icosahedron and the
// dodecahedron are turned a quarter turn about z after their tables. The
// truncations cut a Platonic solid's vertices and orient the result
// consistently; the hull-built solids keep their vertices in the order
// generated and end with orient_and_sort_faces.

class geom_if;

void make_tetrahedron(geom_if &geom);   // edge 2 sqrt 2
void make_cube(geom_if &geom);          // edge 2
void make_octahedron(geom_if &geom);    // edge sqrt 2
void make_dodecahedron(geom_if &geom);  // edge 2 / phi
void make_icosahedron(geom_if &geom);   // edge 2

void make_truncated_tetrahedron(geom_if &geom);
void make_truncated_cube(geom_if &geom);
void make_truncated_octahedron(geom_if &geom);
void make_truncated_dodecahedron(geom_if &geom);
void make_truncated_icosahedron(geom_if &geom);
void make_cuboctahedron(geom_if &geom);
void make_icosidodecahedron(geom_if &geom);

void make_rhombic_dodecahedron(geom_if &geom);
void make_rhombic_triacontahedron(geom_if &geom);
void make_rhombic_enneacontahedron(geom_if &geom);

void make_rhombicuboctahedron(geom_if &geom);        // edge 2
void make_truncated_cuboctahedron(geom_if &geom);    // edge 2
void make_snub_cube(geom_if &geom);
void make_rhombicosidodecahedron(geom_if &geom);     // edge 2
void make_truncated_icosidodecahedron(geom_if &geom); // edge 2 / phi
void make_snub_dodecahedron(geom_if &geom);

// Every vertex scaled by factor about the origin.
void scale_geom(geom_if &geom, double factor);
// (x, y, z) to (-y, x, z), through the rotation matrix.
void quarter_turn(geom_if &geom);

#endif
