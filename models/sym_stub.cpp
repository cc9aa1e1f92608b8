// Placeholder until this family is built: no name is its own.
#include <string>

#include "geometry/geom_if.h"
#include "models/families.h"
#include "models/services.h"

int make_sym_model(geom_if &, std::string, char *) { return -1; }
