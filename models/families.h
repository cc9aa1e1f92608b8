#ifndef QUORLEN_MODELS_FAMILIES_H
#define QUORLEN_MODELS_FAMILIES_H

// The model-name families that resolve_model tries, and the helpers they
// share. A family takes the geometry, its own copy of the name and a message
// buffer of errmsg_size bytes, and returns 0 when it built the model, a
// positive value when the name is its own but the model cannot be built (a
// message written), or a negative value when the name is not its own.

#include <string>

class geom_if;

int make_uniform_model(geom_if &geom, std::string name, char *errmsg);
int make_geodesic_model(geom_if &geom, std::string name, char *errmsg);
int make_std_model(geom_if &geom, std::string name, char *errmsg);
int make_sym_model(geom_if &geom, std::string name, char *errmsg);

// The most faces a model built from a number in its name may have, a star
// face counting the triangles it will be split into. Past it a model would
// take gigabytes: the family refuses it before anything is allocated.
constexpr double max_model_faces = 1e7;

// False when faces is within max_model_faces; otherwise true, with the
// message what followed by "too large (more than 10000000 faces)" in errmsg
// (may be null).
bool too_many_faces(double faces, const char *what, char *errmsg);

// The standard colouring of a generated model (a col_geom_v only).
void colour_model(geom_if &geom);

// Replaces geom by its dual, coloured by colour_model. False with a
// message (errmsg may be null) and geom unchanged when geom has no face
// sides to take the reciprocation radius from.
bool replace_with_dual(geom_if &geom, char *errmsg = nullptr);

#endif
