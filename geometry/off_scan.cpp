#include "geometry/off_scan.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace {

// 0 for a character inside a word, 1 for whitespace (as split_text takes
// it), 2 for the end of the words (the end of the text or a comment).
struct char_classes {
  unsigned char cls[256] = {};
  char_classes()
  {
    for (unsigned char c : {' ', '\t', '\r', '\n', '\f', '\v'})
      cls[c] = 1;
    cls[0] = 2;
    cls[static_cast<unsigned char>('#')] = 2;
  }
};
const char_classes classes;

inline int cls_of(const char *p)
{
  return classes.cls[static_cast<unsigned char>(*p)];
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

int scan_vertex_line(const char *text, double xyz[3])
{
  const char *p = text;
  for (int i = 0; i < 3; i++) {
    if (!next_word(p))
      return i == 0 ? 0 : -1;
    const char *end = word_end(p);
    const std::from_chars_result res = std::from_chars(p, end, xyz[i]);
    if (res.ec != std::errc() || res.ptr != end || !std::isfinite(xyz[i]))
      return -1;
    p = end;
  }
  return 1;
}

int scan_int_line(const char *text, std::vector<int> &ints)
{
  ints.clear();
  const char *p = text;
  while (next_word(p)) {
    // optional '-', digits; INT_MAX and beyond are left to the readers
    const bool neg = (*p == '-');
    if (neg)
      p++;
    if (*p < '0' || *p > '9')
      return -1;
    long long v = 0;
    for (; *p >= '0' && *p <= '9'; p++)
      if ((v = v * 10 + (*p - '0')) > INT_MAX)
        return -1;
    if (cls_of(p) == 0)
      return -1;
    if (neg)
      v = -v;
    if (v >= INT_MAX)
      return -1;
    ints.push_back(static_cast<int>(v));
  }
  return ints.empty() ? 0 : 1;
}
