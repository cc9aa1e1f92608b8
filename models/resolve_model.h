#ifndef QUORLEN_MODELS_RESOLVE_MODEL_H
#define QUORLEN_MODELS_RESOLVE_MODEL_H

// The model resolver's own pieces: the dual suffix and the table of
// well-known names. resolve_model itself is declared in geometry/services.h.

#include <string>

// A well-known name (lower case, words joined by '_') and the uniform model
// it stands for ("u<number>", possibly followed by "_d").
struct alias_entry {
  const char *name;
  const char *target;
};

// The alias table in search order, and its row count.
extern const alias_entry model_aliases[];
extern const int model_aliases_count;

// When name, white space around it aside, is longer than 2 characters and
// ends in "_d", removes the "_d" and inverts dual; otherwise changes nothing.
void strip_dual_suffix(std::string &name, bool &dual);

#endif
