#include "geometry/off_file.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/line_reader.h"
#include "base/msg_buf.h"
#include "base/parse_utils.h"

namespace {

// Up to four numbers at the start of a line, separated by blanks, as a
// formatted scan finds them; the line counts when there are exactly three.
// A counted line with a value that is not finite is refused with the
// vertex reader's message for that number.
enum class coord_scan { skipped, vertex, refused };

coord_scan coord_line(char *text, coord3 *pt, char *errmsg)
{
  for (char *p = text; *p; p++)
    if (*p == ',' || std::isspace(static_cast<unsigned char>(*p)))
      *p = ' ';
  double vals[4];
  const char *starts[4];
  const char *ends[4];
  int found = 0;
  const char *p = text;
  while (found < 4) {
    skip_space(p);
    char *end;
    const double v = strtod(p, &end);
    if (end == p)
      break;
    starts[found] = p;
    ends[found] = end;
    vals[found++] = v;
    p = end;
  }
  if (found != 3)
    return coord_scan::skipped;
  for (int i = 0; i < 3; i++) {
    if (!std::isfinite(vals[i])) {
      const std::string tok(starts[i], ends[i]);
      char msg[MSG_SZ] = "";
      double unused;
      parse_double(tok.c_str(), &unused, msg);
      set_msg(errmsg, "vertex coords: '%s' %s", tok.c_str(), msg);
      return coord_scan::refused;
    }
  }
  *pt = coord3(vals[0], vals[1], vals[2]);
  return coord_scan::vertex;
}

} // namespace

bool read_coord_list(line_reader &reader, geom_if &geom, char *first_line,
                     char *errmsg)
{
  char msg[MSG_SZ];
  const auto take = [&](char *text) {
    coord3 pt;
    const coord_scan scan = coord_line(cut_comment(text), &pt, msg);
    if (scan == coord_scan::vertex)
      geom.append_vertex(pt);
    else if (scan == coord_scan::refused) {
      set_msg(errmsg, "line %lld: %s", reader.line_no(), msg);
      geom.clear_geometry();
      return false;
    }
    return true;
  };
  if (first_line && !take(first_line))
    return false;
  while (reader.next() == 0)
    if (!take(reader.text()))
      return false;
  return true;
}
