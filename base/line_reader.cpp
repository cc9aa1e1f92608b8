/*
 * Finds the lines of a byte stream in a reused buffer and cuts a line into words in place.
 * line_reader::next takes lines from getline or, with read-ahead, from a line_walker, whose fill
 * function supplies blocks; both ways meet at the line count and the byte-order mark. Either way
 * the text points into a buffer that the next call may overwrite, so words split from it last no
 * longer than the line.
 */
#include "base/line_reader.h"

#include "base/parse_utils.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <sys/types.h>

char line_reader::empty[1] = "";

line_reader::line_reader(FILE *file, bool skip_bom, bool read_ahead)
    : file(file), skip_bom(skip_bom)
{
  if (read_ahead)
    ahead = new line_walker([file](char *dst, size_t room) -> long {
      const size_t got = std::fread(dst, 1, room, file);
      // Bytes read before an error are handed over first; -1 waits for a call that gets none.
      return got == 0 && std::ferror(file) ? -1 : static_cast<long>(got);
    });
}

line_reader::~line_reader()
{
  delete ahead;
  std::free(buf);
}

int line_reader::next()
{
  if (ahead) {
    size_t at;
    const int r = ahead->next(line, len, at);
    if (r != 0) {
      line = nullptr;
      len = 0;
      error = r < 0;
      return r;
    }
  }
  else {
    const ssize_t got = getline(&buf, &cap, file);
    if (got < 0) {
      len = 0;
      line = nullptr;
      error = std::ferror(file) != 0;
      return error ? -1 : 1;
    }
    line = buf;
    len = static_cast<size_t>(got);
    if (len > 0 && buf[len - 1] == '\n')
      buf[--len] = '\0';
  }
  if (count++ == 0 && skip_bom && len >= 3 &&
      std::memcmp(line, "\xEF\xBB\xBF", 3) == 0) {
    // line moves, not buf, which getline and free need as allocated.
    line += 3;
    len -= 3;
  }
  return 0;
}

bool line_reader::held(const char *&data, size_t &size) const
{
  if (!ahead)
    return false;
  data = ahead->held_data();
  size = ahead->held_size();
  return true;
}

line_walker::~line_walker() { std::free(buf); }

int line_walker::next(char *&text, size_t &len, size_t &at)
{
  // Bytes asked for at least at a time.
  const size_t block = size_t(1) << 16;
  size_t scan = start;
  char *nl = nullptr;
  while (!(nl = end > scan ? static_cast<char *>(
                                 std::memchr(buf + scan, '\n', end - scan))
                           : nullptr) &&
         !at_end) {
    // keep the unfinished line, at the front, and read more after it
    if (start > 0) {
      std::memmove(buf, buf + start, end - start);
      base += start;
      end -= start;
      start = 0;
    }
    // The bytes kept hold no newline, so the search resumes at the new ones.
    scan = end;
    // The extra byte is for the closing zero: from empty, cap becomes 65537, and a line still open
    // after 65536 bytes raises it to max(131074, 131073).
    if (cap - end < block + 1) {
      const size_t new_cap = std::max(2 * cap, end + block + 1);
      char *nb = static_cast<char *>(std::realloc(buf, new_cap));
      if (!nb)
        return -1;
      buf = nb;
      cap = new_cap;
    }
    const long got = fill(buf + end, cap - 1 - end);
    if (got < 0)
      return -1;
    at_end = got == 0;
    end += static_cast<size_t>(got);
  }
  // Bytes left at the end form a last line: "a\nb" gives "a" at 0, "b" at 2, then 1.
  if (!nl && start == end)
    return 1;
  const size_t line_end = nl ? static_cast<size_t>(nl - buf) : end;
  buf[line_end] = '\0'; // the newline, or the room kept after the bytes
  text = buf + start;
  len = line_end - start;
  at = base + start;
  start = nl ? line_end + 1 : end;
  return 0;
}

char *cut_comment(char *text, char mark)
{
  if (char *at = std::strchr(text, mark))
    *at = '\0';
  return text;
}

int split_words(char *text, std::vector<char *> &words, char mark)
{
  const bool *const ws = whitespace_set.ws;
  words.clear();
  unsigned char *p = reinterpret_cast<unsigned char *>(text);
  while (true) {
    while (ws[*p])
      p++;
    if (!*p || *p == static_cast<unsigned char>(mark))
      break;
    words.push_back(reinterpret_cast<char *>(p));
    while (*p && !ws[*p] && *p != static_cast<unsigned char>(mark))
      p++;
    if (!*p)
      break;
    // Noted before the zero overwrites it: "ab#c d" gives just "ab".
    const bool comment = (*p == static_cast<unsigned char>(mark));
    *p++ = '\0';
    if (comment)
      break;
  }
  return static_cast<int>(words.size());
}
