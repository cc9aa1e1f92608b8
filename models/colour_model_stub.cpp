// Placeholder until this family is built: no name is its own.
#include <string>

#include "geometry/geom_if.h"
#include "models/families.h"
#include "models/services.h"

void colour_model(geom_if &) {}
void replace_with_dual(geom_if &) {}
