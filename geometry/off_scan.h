#ifndef QUORLEN_GEOMETRY_OFF_SCAN_H
#define QUORLEN_GEOMETRY_OFF_SCAN_H

// The common forms of OFF data lines, read in place without splitting the
// line or allocating. Every other form is left to the word-by-word readers
// (which give the messages), so what is accepted, and how, does not
// change.

#include <cstddef>
#include <vector>

// A vertex line of three plain decimal numbers (more words may follow):
// 1 with the numbers in xyz; 0 when the line holds no word before a
// comment; -1 for anything else. text is zero-ended, len bytes before the
// end (zero bytes inside end the words too).
int scan_vertex_line(const char *text, size_t len, double xyz[3]);

// A line of plain decimal integers: 1 with them in ints; 0 when the line
// holds no word before a comment; -1 for anything else.
int scan_int_line(const char *text, std::vector<int> &ints);

#endif
