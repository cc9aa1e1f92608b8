/*
 * Holds the constant data from which compounds are looked up and built; the only computed value is
 * the row count, taken from the array's own size so that it follows the rows. Position carries
 * meaning: the row at index i is UC(i+1), so UC6 sits at index 5, and place_compound_parts tests
 * those 1-based numbers directly. Moving a row would therefore pair it with another compound's
 * special steps. The kind decides whether the angle matters: kind 0 never reads it, so -1 there
 * asks for nothing, while a -1 in a kind that turns its parts has to be replaced before placement.
 */
#include "solids/compound.h"

// The 75 uniform compounds, in catalogue order.

namespace {

// Used by UC3 and UC8, which are kind 1 and spin the part about z. UC2 shares the kind, model and
// symmetries of UC3 and differs from it by having no fixed angle.
const double deg45 = 0.7853981633974483;
// For kind 3 rows this spin about z is applied before the part is tilted onto (1, 1, 1). UC12 uses
// the 15 degrees unchanged, since it is not among the numbers from which placement subtracts 45
// degrees.
const double deg15 = 0.2617993877991494;
// Separates UC16 from UC15, whose rows otherwise agree in kind, model and symmetries. An
// octahedron repeats every 120 degrees about a three-fold axis, so 60 degrees is the half step
// that gives a different setting from 0.
const double deg60 = 1.0471975511965976;
// Half of the 72 degree step of a five-fold axis, applied before the part is tilted onto that
// axis. UC27 and UC29 are both kind 7 but take 0 and 36 degrees.
const double deg36 = 0.6283185307179586;
// Used by the kind 8 prisms, on three-fold axes. UC32 and UC33 share it; the second has twice as
// many prisms because placement doubles the part under D6h first.
const double deg30 = 0.5235987755982988;
// Kind 9 turns about x, not z. A quarter turn maps the Th symmetry onto itself but not the full
// icosahedral one, so it brings the part to its second orientation about the same axes.
const double deg90 = 1.5707963267948966;

} // namespace

// clang-format off
const compound_entry compound_table[] = {
  {1, "u1", "Td", "T", -1.0, "UC1", "6 tetrahedra rotational"},
  {1, "u1", "Td", "T", -1.0, "UC2", "12 tetrahedra rotational"},
  {1, "u1", "Td", "T", deg45, "UC3", "6 tetrahedra"},
  {0, "u1", "Td", "Oh", -1.0, "UC4", "2 tetrahedra"},
  {0, "u1", "Td", "I", -1.0, "UC5", "5 tetrahedra"},
  {0, "u1", "Td", "I", -1.0, "UC6", "10 tetrahedra"},
  {2, "u6", "S4", "T", -1.0, "UC7", "6 cubes rotational"},
  {1, "u6", "Oh", "T", deg45, "UC8", "3 cubes"},
  {0, "u6", "Oh", "I", -1.0, "UC9", "5 cubes"},
  {3, "ant3", "D3v", "T", -1.0, "UC10", "4 octahedra rotational"},
  {3, "ant3", "D3v", "O", -1.0, "UC11", "8 octahedra rotational"},
  {3, "ant3", "D3v", "T", deg15, "UC12", "4 octahedra"},
  {3, "ant3", "D3v", "I", -1.0, "UC13", "20 octahedra rotational"},
  {3, "ant3", "D3v", "I", -1.0, "UC14", "20 octahedra"},
  {4, "ant3", "D3v", "I", 0.0, "UC15", "10 octahedra 1"},
  {4, "ant3", "D3v", "I", deg60, "UC16", "10 octahedra 2"},
  {0, "u5", "Oh", "I", -1.0, "UC17", "5 octahedra"},
  {0, "u4", "Oh", "I", -1.0, "UC18", "5 tetrahemihexahedra"},
  {4, "u4", "D3v", "I", -1.0, "UC19", "20 tetrahemihexahedra"},
  {5, "pri", "D", "D", -1.0, "UC20", "2k n d gonal prisms rotational"},
  {5, "pri", "D", "D", -1.0, "UC21", "k n d gonal prisms"},
  {5, "ant", "D", "D", -1.0, "UC22", "2k n odd d gonal antiprisms rotational"},
  {5, "ant", "D", "D", -1.0, "UC23", "k n odd d gonal antiprisms"},
  {5, "ant", "D", "D", -1.0, "UC24", "2k n even d gonal antiprisms rotational"},
  {5, "ant", "D", "D", -1.0, "UC25", "k n even d gonal antiprisms"},
  {6, "ant5", "D5h", "I", -1.0, "UC26", "12 pentagonal antiprisms rotational"},
  {7, "ant5", "D5h", "I", 0.0, "UC27", "6 pentagonal antiprisms"},
  {6, "ant5/3", "D5h", "I", -1.0, "UC28", "12 pentagrammic crossed antiprisms rotational"},
  {7, "ant5/3", "D5h", "I", deg36, "UC29", "6 pentagrammic crossed antiprisms"},
  {3, "pri3", "D3h", "O", deg15, "UC30", "4 triangular prisms"},
  {3, "pri3", "D3h", "O", deg15, "UC31", "8 triangular prisms"},
  {8, "pri3", "D3h", "I", deg30, "UC32", "10 triangular prisms"},
  {8, "pri3", "D3h", "I", deg30, "UC33", "20 triangular prisms"},
  {7, "pri5", "D5h", "I", deg36, "UC34", "6 pentagonal prisms"},
  {7, "pri5", "D5h", "I", deg36, "UC35", "12 pentagonal prisms"},
  {7, "pri5/2", "D5h", "I", deg36, "UC36", "6 pentagrammic prisms"},
  {7, "pri5/2", "D5h", "I", deg36, "UC37", "12 pentagrammic prisms"},
  {3, "pri6", "D6h", "O", deg15, "UC38", "4 hexagonal prisms"},
  {8, "pri6", "D6h", "I", deg30, "UC39", "10 hexagonal prisms"},
  {7, "pri10", "D10h", "I", deg36, "UC40", "6 decagonal prisms"},
  {7, "pri10/3", "D10h", "I", deg36, "UC41", "6 decagrammic prisms"},
  {0, "ant4", "D4h", "T", -1.0, "UC42", "3 square antiprisms"},
  {0, "ant4", "D4h", "T", -1.0, "UC43", "6 square antiprisms"},
  {7, "ant5/2", "D5h", "I", deg36, "UC44", "6 pentagrammic antiprisms"},
  {7, "ant5/2", "D5h", "I", deg36, "UC45", "12 pentagrammic antiprisms"},
  {0, "u22", "Ih", "O", -1.0, "UC46", "2 icosahedra"},
  {9, "u22", "Th", "I", deg90, "UC47", "5 icosahedra"},
  {0, "u35", "Ih", "O", -1.0, "UC48", "2 great dodecahedra"},
  {9, "u35", "Th", "I", deg90, "UC49", "5 great dodecahedra"},
  {0, "u34", "Ih", "O", -1.0, "UC50", "2 small stellated dodecahedra"},
  {9, "u34", "Th", "I", deg90, "UC51", "5 small stellated dodecahedra"},
  {0, "u53", "Ih", "O", -1.0, "UC52", "2 great icosahedra"},
  {9, "u53", "Th", "I", deg90, "UC53", "5 great icosahedra"},
  {0, "u2", "Td", "Oh", -1.0, "UC54", "2 truncated tetrahedra"},
  {0, "u2", "Td", "I", -1.0, "UC55", "5 truncated tetrahedra"},
  {0, "u2", "Td", "I", -1.0, "UC56", "10 truncated tetrahedra"},
  {0, "u9", "Td", "I", -1.0, "UC57", "5 truncated cubes"},
  {0, "u19", "Td", "I", -1.0, "UC58", "5 stellated truncated hexahedra"},
  {0, "u7", "Td", "I", -1.0, "UC59", "5 cuboctahedra"},
  {0, "u15", "Td", "I", -1.0, "UC60", "5 cubohemioctahedra"},
  {0, "u3", "Td", "I", -1.0, "UC61", "5 octahemioctahedra"},
  {0, "u10", "Td", "I", -1.0, "UC62", "5 rhombicuboctahedra"},
  {0, "u18", "Td", "I", -1.0, "UC63", "5 small rhombihexahedra"},
  {0, "u13", "Td", "I", -1.0, "UC64", "5 small cubicuboctahedra"},
  {0, "u14", "Td", "I", -1.0, "UC65", "5 great cubicuboctahedra"},
  {0, "u21", "Td", "I", -1.0, "UC66", "5 great rhombihexahedra"},
  {0, "u17", "Td", "I", -1.0, "UC67", "5 great rhombicuboctahedra"},
  {0, "u12", "I", "Ih", -1.0, "UC68", "2 snub cubes"},
  {0, "u29", "I", "Ih", -1.0, "UC69", "2 snub dodecahedra"},
  {0, "u57", "I", "Ih", -1.0, "UC70", "2 great snub icosidodecahedra"},
  {0, "u69", "I", "Ih", -1.0, "UC71", "2 great inverted snub icosidodecahedra"},
  {0, "u74", "I", "Ih", -1.0, "UC72", "2 great retrosnub icosidodecahedra"},
  {0, "u40", "I", "Ih", -1.0, "UC73", "2 snub dodecadodecahedra"},
  {0, "u60", "I", "Ih", -1.0, "UC74", "2 inverted snub dodecadodecahedra"},
  {0, "u46", "I", "Ih", -1.0, "UC75", "2 snub icosidodecadodecahedra"},
};
// clang-format on

const int compound_table_size = sizeof(compound_table) / sizeof(compound_table[0]);
