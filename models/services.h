#ifndef QUORLEN_MODELS_SERVICES_H
#define QUORLEN_MODELS_SERVICES_H

// Services that models/ calls and solids/ defines, so that includes stay
// one-way. The families follow the protocol of models/families.h.

#include <string>

class geom_if;

int make_polygon_model(geom_if &geom, std::string name, char *errmsg);  // solids/
int make_johnson_model(geom_if &geom, std::string name, char *errmsg);  // solids/
int make_compound_model(geom_if &geom, std::string name, char *errmsg); // solids/

// A unit-edge prism (anti false) or antiprism {n/1} of subtype 0 into geom.
// False when the solid cannot take unit edges. Defined in solids/.
bool make_unit_edge_prism(geom_if &geom, int n, bool anti);

#endif
