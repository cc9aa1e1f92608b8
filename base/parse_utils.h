#ifndef QUORLEN_BASE_PARSE_UTILS_H
#define QUORLEN_BASE_PARSE_UTILS_H

#include <cstdio>
#include <string>
#include <vector>

#include "base/msg_buf.h"

// Whitespace, as every reader here takes it: " \t\r\n\f\v".
extern const char *const whitespace_chars;
struct whitespace_table {
  bool ws[256];
  constexpr whitespace_table() : ws()
  {
    for (const char *c = " \t\r\n\f\v"; *c; c++)
      ws[static_cast<unsigned char>(*c)] = true;
  }
};
inline constexpr whitespace_table whitespace_set{};
inline bool is_whitespace(char c)
{
  return whitespace_set.ws[static_cast<unsigned char>(c)];
}

// A plain decimal int at p: an optional '-', then digits, below INT_MAX
// (which parse_int refuses) and not below INT_MIN. The end of the digits,
// or null with v unset.
const char *scan_plain_int(const char *p, int &v);

// Text and number readers. Messages go into a caller's buffer of MSG_SZ
// bytes; where a buffer "may be null", a null one gets no message.

// One number; "sqrt N" stands for the square root of N.
bool parse_double(const char *text, double *value, char *errmsg = nullptr);
// One decimal int; INT_MAX itself is refused.
bool parse_int(const char *text, int *value, char *errmsg = nullptr);
// parse_int, then 0 <= index < count. errmsg is required.
bool read_index(const char *text, int *index, int count, char *errmsg);

// List readers: the output is cleared first and keeps the values read before
// a bad one. They tokenize with strtok, so must not run inside a caller's own
// strtok loop.
bool parse_int_list(char *text, std::vector<int> &values,
                    char *errmsg = nullptr, bool non_negative = false,
                    int max_count = 0, const char *delims = ",");
bool parse_int_parts(const std::vector<char *> &parts,
                     std::vector<int> &values, char *errmsg = nullptr,
                     bool non_negative = false);
bool parse_double_list(char *text, std::vector<double> &values,
                       char *errmsg = nullptr, int max_count = 0,
                       const char *delims = ",");
bool parse_double_parts(const std::vector<char *> &parts,
                        std::vector<double> &values, char *errmsg = nullptr);
// Comma-separated indices and ranges ("0-2,5", "-", "4-"); with allow_x an
// item "xN" stands for count + N. errmsg is required.
bool parse_index_list(char *text, std::vector<int> &indices, int count,
                      bool allow_x, char *errmsg);

// Splits text in place; delims null means " \t\r\n\f\v". Strict keeps the
// empty parts between single delimiters. Returns the number of parts.
int split_text(char *text, std::vector<char *> &parts,
               const char *delims = nullptr, bool strict = false);

// Reads one line of any length without its newline into an allocated
// *line (free() it in every case). 0 line read, 1 end of file, -1 failure.
// Readers of whole files use line_reader (base/line_reader.h) instead.
int read_whole_line(FILE *file, char **line);

// Moves p past any whitespace.
void skip_space(const char *&p);

// In place: runs of whitespace become one blank, none at either end.
char *collapse_whitespace(char *text);
// dst (MSG_SZ bytes) gets src cut at 255 characters, collapsed, lower case.
char *normalise_name(char *dst, const char *src);
// Allocated copy (free() it), or null.
char *copy_str(const char *text);
// printf into a string of at most 254 characters.
std::string format_string(const char *fmt, ...)
    __attribute__((format(printf, 1, 2)));
// The part of path after its last '/' or '\\'.
const char *base_name(const char *path);
std::string dots_to_underscores(std::string text);

// Flags of get_arg_id.
enum : int {
  argmatch_case_sensitive = 1,
  argmatch_exact = 2,
  argmatch_ids_as_args = 4,
};
// Matches arg against "name=id|name=id|..." (an entry without an id gets
// its position); prefixes match unless argmatch_exact. "" on failure.
std::string get_arg_id(const char *arg, const char *arg_ids, int flags = 0,
                       char *errmsg = nullptr);

#endif
