// Downward includes and includes of other kinds are allowed.
#include <vector>
#include "base/msg_buf.h"
#include "geometry/services.h"
#include "symmetry/symmetry.h"
#include "colour/blend.h"
#include "models/families.h"
