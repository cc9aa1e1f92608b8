#ifndef QUORLEN_COLOUR_BLEND_H
#define QUORLEN_COLOUR_BLEND_H

#include <vector>

#include "base/colour_value.h"
// blend_colours (and its alpha modes): declared with the services that the
// geometry folder calls upward.
#include "geometry/services.h"

// The hue wheel of the RGB model and the painter's red-yellow-blue wheel,
// in degrees: RGB yellow (60) sits at 120, green (120) at 180; hues of 0 or
// less or above 240 stay. Inverse to each other above 0 up to 240.
double rgb_hue_to_ryb(double hue);
double ryb_hue_to_rgb(double hue);

// (h, s, v or l, a), each 0 to 1: HSV for kind 1, HSL otherwise.
coord4 get_hsx(colour_value col, int kind);
// From HSV (kind 1 or less) or HSL (kind 2); unset for any other kind.
colour_value make_hsx_colour(double h, double s, double x, double a,
                             int kind);

// A blend that averages hues as vectors weighted by saturation^sat_power,
// in HSV (kind 1) or HSL (kind 2). A saturation above sat_threshold becomes
// the mean saturation. With three colours or more and value_power > 0 the
// value follows the hue alone: (|60 - fmod(hue + value_offset, 120)| /
// 60)^value_power. Alpha and the left-out colours as in blend_colours.
colour_value blend_colours_hsx(const std::vector<colour_value> &cols,
                               int kind, double sat_power,
                               double sat_threshold, double value_power,
                               double value_offset, int alpha_mode, bool ryb);

// The opposite hue of an RGBA colour (on the red-yellow-blue wheel with
// ryb); index, unset and invisible colours come back unchanged.
colour_value complement_colour(colour_value col, bool ryb);

#endif
