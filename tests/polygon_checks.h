#ifndef QUORLEN_TESTS_POLYGON_CHECKS_H
#define QUORLEN_TESTS_POLYGON_CHECKS_H

// The flatness of a whole solid, for the solids whose kites must be planar.

#include <algorithm>

#include "geometry/geom_if.h"
#include "tests/solid_checks.h"

namespace polygon_checks {

inline double worst_nonplanarity(const geom_if &g)
{
  double worst = 0;
  for (const auto &f : g.view_faces())
    worst = std::max(worst, solid_checks::nonplanarity(g, f));
  return worst;
}

} // namespace polygon_checks

#endif
