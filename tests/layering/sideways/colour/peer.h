// Two folders side by side that include each other.
#include "symmetry/symmetry.h"
