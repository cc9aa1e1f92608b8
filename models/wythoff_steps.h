#ifndef QUORLEN_MODELS_WYTHOFF_STEPS_H
#define QUORLEN_MODELS_WYTHOFF_STEPS_H

// The steps of the Wythoff construction, shared by its two source files:
// reading the symbol into a vertex configuration (wythoff_symbol.cpp), and
// solving it into vertices and faces (wythoff.cpp).

#include <string>

#include "models/wythoff.h"

// Records why a step failed; the line tells the checks apart.
#define WYTHOFF_FAIL(msg)                                                      \
  do {                                                                         \
    wythoff_error.message = (msg);                                             \
    wythoff_error.line = __LINE__;                                             \
    wythoff_error.file = __FILE__;                                             \
    return false;                                                              \
  } while (0)

namespace wythoff_steps {

long numerator(double v);
long denominator(double v);
// The polygon n/(n-d) that runs the other way round the same vertices.
double conjugate(double v);

class construction {
  wythoff_poly &P;
  const uniform_entry *table;
  int count;
  std::string row_text;
  int bar = -1; // the position of the bar among the four entries

  bool is_grand() const { return P.table_index == 74; }
  bool parse(const char *symbol);
  bool group_and_density();
  bool configuration();
  void sort_types();
  void merge_types_drop_digons();
  bool solve_angles();
  void special_cases();
  void counts();
  bool vertices();
  bool faces();

public:
  construction(wythoff_poly &poly, const uniform_entry *tbl, int n)
      : P(poly), table(tbl), count(n)
  {
  }
  bool run(const char *symbol)
  {
    if (!parse(symbol) || !group_and_density() || !configuration() ||
        !solve_angles())
      return false;
    special_cases();
    counts();
    return vertices() && faces();
  }
};

} // namespace wythoff_steps

#endif
