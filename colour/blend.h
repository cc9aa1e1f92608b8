#ifndef QUORLEN_COLOUR_BLEND_H
#define QUORLEN_COLOUR_BLEND_H

#include <vector>

#include "base/colour_value.h"

// One colour from a list. An empty list gives the unset colour and a list
// of one that colour unchanged. Otherwise red, green and blue are the mean
// of the RGBA colours, leaving out index, unset and invisible colours (with
// ryb, hues are averaged on the red-yellow-blue wheel); alpha is their
// smallest (alpha_mode 2), largest (above 2) or mean alpha. When no colour
// is left the result is unset if an index or unset colour was seen, else
// the invisible colour.
colour_value blend_colours(const std::vector<colour_value> &cols,
                           int alpha_mode, bool ryb);

#endif
