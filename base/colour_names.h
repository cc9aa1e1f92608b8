#ifndef QUORLEN_BASE_COLOUR_NAMES_H
#define QUORLEN_BASE_COLOUR_NAMES_H

// One named colour; components 0 to 255.
struct colour_name_row {
  const char *name;
  int red;
  int green;
  int blue;
};

// Number of named rows in colour_name_table.
constexpr int colour_name_count = 549;

// The named colours (lower case, no blanks, "gray" spellings only) in the
// order of the X11 rgb.txt list; a row's position is its colour number.
// Ended by a row with the empty name and -1 in all three components.
extern const colour_name_row colour_name_table[colour_name_count + 1];

#endif
