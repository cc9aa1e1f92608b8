#include "geometry/geom_if.h"
#include "geometry/services.h"

// No model family is built yet, so no name is recognised: the geometry is
// cleared and the message left empty.
bool resolve_model(geom_if &geom, std::string name, char *errmsg)
{
  (void)name;
  if (errmsg)
    *errmsg = '\0';
  geom.clear_geometry();
  return false;
}
