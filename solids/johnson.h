#ifndef QUORLEN_SOLIDS_JOHNSON_H
#define QUORLEN_SOLIDS_JOHNSON_H

// The 92 Johnson solids, J1 to J92 by their row in the Johnson table, each
// built at unit edge by a maker of its own. Most makers bond a cap solid
// onto a face of a base solid; a few cut pieces off catalogue models, and
// six place fixed coordinates (solids/johnson_coords.h).

#include <string>

class geom_if;

// Builds one solid into geom, which is expected to be empty.
typedef void (*johnson_maker)(geom_if &geom);

struct johnson_entry {
  johnson_maker maker;
  const char *name; // lower case
};

// A handle on the constant Johnson table; it owns nothing.
class johnson_list {
public:
  int count;
  const johnson_entry *entries;

  johnson_list();

  // Runs the maker of row index (0 to count - 1, not checked) on geom.
  bool build_solid(geom_if &geom, int index) const;

  // A row index, or -1. Spaces are collapsed and trimmed; a number (after
  // an optional 'j' or 'J') is a J number; otherwise the lower-cased text
  // is a name, an exact name winning over the first name it begins.
  int find_by_name(const std::string &name) const;
};

// Builds base into geom and cap into a temporary, and bonds cap face onto
// base face (the cap turned by offset vertex steps), fusing the two.
void attach_solid(geom_if &geom, johnson_maker base, johnson_maker cap,
                  int base_face, int cap_face, int offset);
// attach_solid with offset 1.
void attach_solid_turned(geom_if &geom, johnson_maker base, johnson_maker cap,
                         int base_face, int cap_face);

#endif
