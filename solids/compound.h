#ifndef QUORLEN_SOLIDS_COMPOUND_H
#define QUORLEN_SOLIDS_COMPOUND_H

#include <string>

class geom_if;

// One uniform compound: how its parts are placed (a placement kind), the
// model of one part, the symmetry of a part and of the whole, a fixed angle
// in radians (-1 when it has none), "UC<n>" and its words.
struct compound_entry {
  int kind;
  const char *base_model;
  const char *part_sym;
  const char *sym;
  double angle;
  const char *uc_name;
  const char *description;
};

extern const compound_entry compound_table[];
extern const int compound_table_size;

class compound_list {
public:
  int count;
  const compound_entry *entries;

  compound_list() : count(compound_table_size), entries(compound_table) {}

  // The first row whose "UC" name or description starts with words
  // (ignoring case), or -1.
  int find_by_name(const std::string &words) const;

  // Builds compound row idx (0-based) into geom; angle in radians (+inf
  // when not given); n, d, k for the prism families. Returns 1.
  int build_solid(geom_if &geom, int idx, double angle, int n, int d,
                  int k) const;
};

// Reads the option group after the last '_' or ' ' of name ("a" angle in
// degrees, "n", "/" d, "k"). True on failure, with one message; on success
// name loses the group and the angle is in radians.
bool parse_compound_options(std::string &name, double &angle, int &n, int &d,
                            int &k, char *errmsg);

// Stores one option value for operator letter op.
void set_compound_option(char op, const char *value, double &angle, int &n,
                         int &d, int &k);

// Completes the options of compound c (1-based) with random values where
// they are missing and checks them: 0 when complete and valid, 1 with a
// message. seed 0 seeds the generator from the time.
int check_compound_options(int c, double &angle, int &n, int &d, int &k,
                           char *errmsg, unsigned seed = 0);

// The seed that make_compound_model passes to check_compound_options (0,
// the default, means the time); for repeatable runs.
void set_compound_seed(unsigned seed);

#endif
