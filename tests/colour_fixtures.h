#ifndef QUORLEN_TESTS_COLOUR_FIXTURES_H
#define QUORLEN_TESTS_COLOUR_FIXTURES_H

#include <string>

#include "base/colour_value.h"

// An RGBA colour from bytes.
inline colour_value rgba(int r, int g, int b, int a = 255)
{
  return rgba_colour((unsigned char)r, (unsigned char)g, (unsigned char)b,
                     (unsigned char)a);
}

// A colour as text, so that a failed comparison shows both colours.
inline std::string show(colour_value c)
{
  if (c.is_index())
    return "index " + std::to_string(c.index);
  if (!c.is_value())
    return "unset";
  return "rgba(" + std::to_string(c.red) + "," + std::to_string(c.green) +
         "," + std::to_string(c.blue) + "," + std::to_string(c.alpha) + ")";
}

#endif
