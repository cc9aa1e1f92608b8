// A lower folder that includes a higher one.
#include "geometry/geom_if.h"
#include "models/families.h"
