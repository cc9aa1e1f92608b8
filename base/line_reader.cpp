#include "base/line_reader.h"

#include <cstdlib>
#include <cstring>

#include <sys/types.h>

char line_reader::empty[1] = "";

line_reader::~line_reader() { std::free(buf); }

int line_reader::next()
{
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
