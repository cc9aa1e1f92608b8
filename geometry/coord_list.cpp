#include "geometry/off_file.h"

#include <cctype>
#include <cstdlib>

#include "base/line_reader.h"

namespace {

// Up to four numbers at the start of a line, separated by blanks, as a
// formatted scan finds them; the line counts when there are exactly three.
bool coord_line(char *text, coord3 *pt)
{
  for (char *p = text; *p; p++)
    if (*p == ',' || std::isspace(static_cast<unsigned char>(*p)))
      *p = ' ';
  double vals[4];
  int found = 0;
  const char *p = text;
  while (found < 4) {
    char *end;
    const double v = strtod(p, &end);
    if (end == p)
      break;
    vals[found++] = v;
    p = end;
  }
  if (found != 3)
    return false;
  *pt = coord3(vals[0], vals[1], vals[2]);
  return true;
}

} // namespace

void read_coord_list(line_reader &reader, geom_if &geom, char *first_line)
{
  coord3 pt;
  if (first_line && coord_line(cut_comment(first_line), &pt))
    geom.append_vertex(pt);
  while (reader.next() == 0)
    if (coord_line(cut_comment(reader.text()), &pt))
      geom.append_vertex(pt);
}
