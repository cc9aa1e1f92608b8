#include <string>

#include "base/msg_buf.h"
#include "geometry/geom_if.h"
#include "geometry/services.h"
#include "models/families.h"

// Only the uniform family is built so far: every name is offered to it.
bool resolve_model(geom_if &geom, std::string name, char *errmsg)
{
  clear_msg(errmsg);
  geom.clear_geometry();
  if (name.empty())
    return false;
  char family_msg[errmsg_size] = "";
  const int ret = make_uniform_model(geom, name, family_msg);
  if (ret > 0 && errmsg)
    set_msg(errmsg, "%s", family_msg);
  return ret == 0;
}
