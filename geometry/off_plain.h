#ifndef QUORLEN_GEOMETRY_OFF_PLAIN_H
#define QUORLEN_GEOMETRY_OFF_PLAIN_H

// The data section of a plain OFF file read on threads: the lines are
// found first, so that each thread knows which of its lines are vertices
// and where they go, then scanned straight into the stores.

#include <cstddef>
#include <cstdio>

#include "base/line_reader.h"
#include "geometry/geom_if.h"

// data (size bytes, the rest of the stream after the counts) must be
// exactly v_count vertex lines that scan_vertex_line reads and f_count
// face lines of plain integers, each a face of three or more indices in
// range and nothing more; no blank or comment line, nothing after. Then
// geom (which must hold no elements) is given them, as the serial reader
// would, and true is returned. Anything else leaves geom as it was and
// returns false, for the serial reader, which has every other form and the
// messages.
bool read_plain_off_data(const char *data, size_t size, long long v_count,
                         long long f_count, geom_if &geom);

// The same for the data section of a regular file: what reader (reading
// ahead) holds, then the file from its position to its end, each thread
// reading its own share of the file. On success the stream is left at its
// end; on failure neither the stream nor reader has moved, so that the
// serial reader goes on from them.
bool read_plain_off_file(FILE *file, const line_reader &reader,
                         long long v_count, long long f_count, geom_if &geom);

#endif
