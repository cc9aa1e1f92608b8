#ifndef QUORLEN_GEOMETRY_OFF_FILE_H
#define QUORLEN_GEOMETRY_OFF_FILE_H

#include <cstdio>
#include <string>
#include <vector>

#include "base/colour_value.h"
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

// Reads one line (as read_whole_line, 0 when a line was read) and cuts it
// at its first '#'. The caller frees *line.
int read_off_line(FILE *file, char **line);

// One vertex line: the first three tokens are x, y, z.
bool read_off_vertex(geom_if &geom, const std::vector<char *> &tokens,
                     char *errmsg);

// One element line. cols are the target's colour maps (null when the target
// carries no colours); second keeps the 0/1-rule reading of the colour where
// it differs from the colour as read; saw_big is set when an integer colour
// has a component above 1.
bool read_off_element(geom_if &geom, col_geom *cols,
                      const std::vector<char *> &tokens, char *errmsg,
                      col_geom &second, bool &saw_big);

// A coordinate list to the end of the stream, starting with first_line
// (taken over and freed) or, when null, with the next line of the stream.
void read_coord_list(FILE *file, geom_if &geom, char *first_line);

// A coordinate list from a named file ("" or "-" for standard input).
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

// "" is standard output; any other name (also "-") is opened for writing.
FILE *open_output(std::string name, char *errmsg);
// Closes file unless it is standard output; false when a write or the
// close failed.
bool close_output(FILE *file);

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
