#include "geometry/off_scan.h"

#include <charconv>
#include <cmath>

#include "base/parse_utils.h"

namespace {

// 0 for a character inside a word, 1 for whitespace, 2 for the end of the
// words (the end of the text or a comment).
inline int cls_of(const char *p)
{
  return is_whitespace(*p) ? 1 : (*p == '\0' || *p == '#') ? 2 : 0;
}

// Moves p to the next word; false at the end of the words.
inline bool next_word(const char *&p)
{
  int c;
  while ((c = cls_of(p)) == 1)
    p++;
  return c == 0;
}

inline const char *word_end(const char *p)
{
  while (cls_of(p) == 0)
    p++;
  return p;
}

} // namespace

int scan_vertex_line(const char *text, size_t len, double xyz[3])
{
  const char *p = text;
  const char *const last = text + len;
  for (int i = 0; i < 3; i++) {
    if (!next_word(p))
      return i == 0 ? 0 : -1;
    // The number reader stops where the word does, or before: it must
    // have taken the whole word.
    const std::from_chars_result res = std::from_chars(p, last, xyz[i]);
    if (res.ec != std::errc() || cls_of(res.ptr) == 0 ||
        !std::isfinite(xyz[i]))
      return -1;
    p = res.ptr;
  }
  return 1;
}

int scan_int_line(const char *text, std::vector<int> &ints)
{
  ints.clear();
  const char *p = text;
  while (next_word(p)) {
    int v;
    if (!(p = scan_plain_int(p, v)) || cls_of(p) == 0)
      return -1;
    ints.push_back(v);
  }
  return ints.empty() ? 0 : 1;
}
