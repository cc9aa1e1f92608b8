#include "geometry/geom_if.h"
// #include "app/build_3ds.h" is named in a comment only
