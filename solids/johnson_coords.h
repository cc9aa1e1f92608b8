#ifndef QUORLEN_SOLIDS_JOHNSON_COORDS_H
#define QUORLEN_SOLIDS_JOHNSON_COORDS_H

// The Johnson solids that are not assembled from other solids: fixed
// vertices, faces from the convex hull, faces put into a fixed order. Each
// builds into an empty geometry at unit edge.

class geom_if;

// Scales geom about the origin so that the side from the first to the
// second vertex of face 0 has length 1. geom must have a face whose first
// two vertices differ.
void scale_to_unit_edge(geom_if &geom);

void make_sphenocorona(geom_if &geom);            // J86
void make_sphenomegacorona(geom_if &geom);        // J88
void make_hebesphenomegacorona(geom_if &geom);    // J89
void make_disphenocingulum(geom_if &geom);        // J90
void make_bilunabirotunda(geom_if &geom);         // J91
void make_tri_hebesphenorotunda(geom_if &geom);   // J92

#endif
