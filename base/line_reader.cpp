/*
 * Turns a stdio stream into zero-ended lines held in one reused heap buffer, and cuts such lines
 * into words in place. next() either takes a line from getline or, with read ahead, goes to
 * next_ahead(), which searches large blocks for newlines and leaves the unreturned bytes where
 * held() can report them. Both paths share the buffer, the line count and the error flag. The
 * words stored by split_words() point into its text, so they last no longer than that text.
 */
#include "base/line_reader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <sys/types.h>

char line_reader::empty[1] = "";

line_reader::~line_reader() { std::free(buf); }

int line_reader::next()
{
  if (ahead)
    return next_ahead();
  const ssize_t got = getline(&buf, &cap, file);
  if (got < 0) {
    len = 0;
    if (buf)
      buf[0] = '\0';
    error = std::ferror(file) != 0;
    return error ? -1 : 1;
  }
  len = static_cast<size_t>(got);
  if (len > 0 && buf[len - 1] == '\n')
    buf[--len] = '\0';
  // The count goes up first in the test, so lines are counted even when skip_bom is false.
  if (count++ == 0 && skip_bom && len >= 3 &&
      std::memcmp(buf, "\xEF\xBB\xBF", 3) == 0) {
    len -= 3;
    std::memmove(buf, buf + 3, len + 1);
  }
  return 0;
}

char *cut_comment(char *text, char mark)
{
  if (char *at = std::strchr(text, mark))
    *at = '\0';
  return text;
}

int line_reader::next_ahead()
{
  // Bytes of at least this many at a time, and the room to hold them.
  const size_t block = size_t(1) << 16;
  start = next_start;
  size_t scan = start;
  char *nl = nullptr;
  while (true) {
    if (fill > scan)
      nl = static_cast<char *>(std::memchr(buf + scan, '\n', fill - scan));
    if (nl || at_end)
      break;
    // The bytes before fill hold no newline, so the next search covers only new ones.
    scan = fill;
    // Keep the unfinished line, at the front, and read more after it.
    if (start > 0) {
      std::memmove(buf, buf + start, fill - start);
      scan -= start;
      fill -= start;
      start = 0;
    }
    if (cap - fill < block + 1) {
      const size_t new_cap = std::max(2 * cap, fill + block + 1);
      char *nb = static_cast<char *>(std::realloc(buf, new_cap));
      if (!nb) {
        error = true;
        return -1;
      }
      buf = nb;
      cap = new_cap;
    }
    const size_t got = std::fread(buf + fill, 1, cap - 1 - fill, file);
    fill += got;
    if (got == 0) {
      if (std::ferror(file)) {
        error = true;
        len = 0;
        buf[start] = '\0';
        return -1;
      }
      at_end = true;
    }
  }
  if (!nl && start == fill) { // nothing left
    len = 0;
    if (buf)
      buf[start] = '\0';
    next_start = start;
    return 1;
  }
  const size_t end = nl ? size_t(nl - buf) : fill;
  len = end - start;
  buf[end] = '\0'; // the newline, or the room kept after the bytes read
  // For "ab\ncd" the first line has end 2 and next_start 3; the second ends at fill, 5, and the
  // call after it finds nothing left.
  next_start = nl ? end + 1 : fill;
  if (count++ == 0 && skip_bom && len >= 3 &&
      std::memcmp(buf + start, "\xEF\xBB\xBF", 3) == 0) {
    start += 3;
    len -= 3;
  }
  return 0;
}

bool line_reader::held(const char *&data, size_t &size) const
{
  if (!ahead)
    return false;
  data = buf ? buf + next_start : empty;
  size = fill - next_start;
  return true;
}

int split_words(char *text, std::vector<char *> &words, char mark)
{
  // whitespace as split_text takes it
  static const struct table {
    bool ws[256] = {};
    table()
    {
      for (unsigned char c : {' ', '\t', '\r', '\n', '\f', '\v'})
        ws[c] = true;
    }
  } t;
  words.clear();
  // Bytes are read as unsigned because a negative char would index before the table.
  unsigned char *p = reinterpret_cast<unsigned char *>(text);
  while (true) {
    while (t.ws[*p])
      p++;
    if (!*p || *p == static_cast<unsigned char>(mark))
      break;
    words.push_back(reinterpret_cast<char *>(p));
    while (*p && !t.ws[*p] && *p != static_cast<unsigned char>(mark))
      p++;
    if (!*p)
      break;
    // The mark is tested before the zero overwrites it: "a b#c" gives "a" and "b", then stops.
    const bool comment = (*p == static_cast<unsigned char>(mark));
    *p++ = '\0';
    if (comment)
      break;
  }
  return static_cast<int>(words.size());
}
