#ifndef QUORLEN_GEOMETRY_OFF_FILE_H
#define QUORLEN_GEOMETRY_OFF_FILE_H

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/colour_value.h"
#include "base/line_reader.h"
#include "base/out_file.h"
#include "geometry/col_geom.h"
#include "geometry/geom_if.h"

// Every errmsg below is a MSG_SZ buffer or null.

// Reads an input name into geom: "" and "-" read standard input; another
// name is searched as a support file under "/models/", and a name that
// opens no file (or that an alternative-names list maps to a built-in
// name) goes to the model resolver. Read messages are prefixed with
// "reading '<name>': ".
bool open_and_read_input(std::string name, geom_if &geom, char *errmsg);

// Reads OFF, Qhull OFF output or a coordinate list from the stream's
// current position to its end, appending to geom (meant to be empty). True
// when geom holds a vertex at the end; a warning may be left in errmsg.
// After a failure geom is left empty. The stream is not closed.
bool read_off(FILE *file, geom_if &geom, char *errmsg);

// One vertex line: the first three tokens are x, y, z.
bool read_off_vertex(geom_if &geom, const std::vector<char *> &tokens,
                     char *errmsg);

// The element lines of one file, read one at a time into geom. Integer
// colours written with 0 and 1 only are read with 1 as 255, unless some
// integer colour of the file has a component above 1: finish() settles
// that once every line has been read.
class off_elem_reader {
  geom_if &geom;
  col_geom *cols;       // null when geom carries no colours
  col_geom second;      // the 0/1-rule readings that differ
  bool saw_big = false; // an integer colour component above 1
  std::vector<int> elem;
  // Edge (low, high) to its index, so that a repeated edge line finds its
  // edge without a scan of all edges; filled at the first edge line.
  std::unordered_map<unsigned long long, int> edge_index;
  bool edges_indexed = false;

  int add_edge(int a, int b);
  // Adds the element of elem (n entries) with its two colour readings.
  void apply(int n, const colour_value &col, const colour_value &col2);

public:
  explicit off_elem_reader(geom_if &geom);
  bool read(const std::vector<char *> &tokens, char *errmsg);
  // An element line given as integers (its size, then exactly that many
  // indices, no colour): true when it was read; false, with nothing
  // changed, for a line that read() must take (it has the messages).
  bool read_plain(const std::vector<int> &ints);
  void finish();
};

// A coordinate list to the end of the reader's stream: a line of exactly
// three numbers (separated by blanks or commas, before any '#') is a
// vertex, any other line is passed over. first_line, when given, is read
// (and changed) before the stream continues; it may be the reader's own
// current text. A vertex line with a number that is not finite ("nan",
// "inf", 1e999) fails as the OFF vertex reader would, "line %lld: vertex
// coords: '%s' %s", and leaves geom empty.
bool read_coord_list(line_reader &reader, geom_if &geom, char *first_line,
                     char *errmsg);

// A coordinate list from a named file ("" or "-" for standard input);
// false with a message when the file does not open or a line is refused.
bool read_coord_list_file(std::string name, geom_if &geom, char *errmsg);

// OFF text of all geometries of the list as one OFF file.
void write_off_list(FILE *file, const std::vector<const geom_if *> &list,
                    int sig_digits);
// The element lines of one geometry, vertex indices shifted by the offset.
void write_off_elements(FILE *file, const geom_if &geom, int vertex_offset);
// One line per vertex: "%.*g" with sig_digits significant digits when
// sig_digits > 0, otherwise "%.*f" with -sig_digits decimals.
void write_coords_lines(FILE *file, const geom_if &geom, const char *separator,
                        int sig_digits);
// The colour as OFF text: " <index>", "r g b" or "r g b a" as fractions
// with five decimals, or "" when unset. buf holds MSG_SZ bytes.
char *colour_to_off_text(char *buf, colour_value colour);

// The named writers report a failure to open, a failed write or a failed
// close as false with a message.
bool write_off_list_named(std::string name,
                          const std::vector<const geom_if *> &list,
                          char *errmsg, int sig_digits);
bool write_off_named(std::string name, const geom_if &geom, char *errmsg,
                     int sig_digits);
bool write_coords_named(std::string name, const geom_if &geom, char *errmsg,
                        const char *separator, int sig_digits);

#endif
