#ifndef QUORLEN_BASE_OUT_FILE_H
#define QUORLEN_BASE_OUT_FILE_H

// Output files shared by the writers of every format. errmsg is a MSG_SZ
// buffer or null.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// "" is standard output; any other name (also "-") is opened for writing.
FILE *open_output(std::string name, char *errmsg);
// Closes file unless it is standard output; false when a write or the
// close failed.
bool close_output(FILE *file);

// Opens name as open_output does, lets write fill the stream and closes it:
// false with a message when the open, a write or the close failed.
bool write_output_named(const std::string &name, char *errmsg,
                        const std::function<void(FILE *)> &write);

// Writes bytes to the file path. A regular file (or a new one) is replaced
// only by a complete file, written beside it under a unique hidden name and
// renamed into place, with the old file's mode and, where allowed, owner;
// a symbolic link keeps pointing at the replaced file. Any other file (a
// device, a pipe) is written in place. On failure the old file is untouched,
// nothing is left behind, and errmsg says "could not save <what> '<path>':
// <reason>".
bool save_bytes_named(const std::string &path,
                      const std::vector<unsigned char> &bytes,
                      const char *what, char *errmsg);

// size bytes from data: one part of a file's bytes.
struct byte_span {
  const unsigned char *data;
  size_t size;
};

// save_bytes_named for bytes held in parts, written in the order given.
bool save_spans_named(const std::string &path,
                      const std::vector<byte_span> &spans, const char *what,
                      char *errmsg);

#endif
