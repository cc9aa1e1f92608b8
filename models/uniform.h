#ifndef QUORLEN_MODELS_UNIFORM_H
#define QUORLEN_MODELS_UNIFORM_H

// The catalogue of the 80 uniform polyhedra (the 75 and five prisms and
// antiprisms) with their Wythoff symbols, names and dual names.

#include <cstdint>
#include <memory>
#include <string>

#include "models/abbrevs.h"

class geom_if;
struct wythoff_poly;

struct uniform_entry {
  const char *wythoff;   // three or four entries, at most one bar '|'
  const char *name;      // lower case, single blanks
  const char *dual_name; // same form
  uint16_t catalogue_num_1; // two catalogue numbers, 0 for prisms and
  uint16_t catalogue_num_2; // antiprisms; carried, not read
};

// Sets table to the 80 rows (entry number N is row N - 1); returns 80.
int get_uniform_table(const uniform_entry **table);

class uniform_list {
public:
  int count = 0;
  const uniform_entry *entries = nullptr;
  // The construction of the last build_solid (null before, or after a
  // failure); owned here.
  std::unique_ptr<wythoff_poly> poly;

  uniform_list();
  ~uniform_list();

  // Row index 0..79 of an entry number ("5", "u5"), of a symbol (without
  // dual), or of a name or dual name, exact or, failing that, the first
  // that begins with the text; -1 for none.
  int find_by_name(std::string text, bool dual) const;

  // Builds row index (0..count - 1, not tested) into the empty geom: the
  // polyhedron on the unit sphere, faces consistently oriented, in the
  // standard position of its symmetry. False, with geom untouched, when the
  // construction fails.
  bool build_solid(geom_if &geom, int index);
};

// The abbreviations of uniform model names, and of their dual names.
extern const abbrev_entry uniform_abbrevs[];
extern const int uniform_abbrevs_count;
extern const abbrev_entry uniform_dual_abbrevs[];
extern const int uniform_dual_abbrevs_count;

#endif
