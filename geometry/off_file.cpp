/*
 * Reads and writes geometries as OFF text or plain coordinate lists. Input goes from
 * open_and_read_input to read_off, which finds the header and counts, then passes each data line
 * through tokenize to read_off_vertex or read_off_element; a file without a usable header falls
 * back to read_coord_list. Vertices have to be read before elements, whose indices are checked
 * against them. Integer colours are kept in two readings until the whole file is known, as one
 * large component settles the choice for all. Output runs through write_named, which opens, writes
 * and closes, so that write errors are found at the end.
 */
#include "geometry/off_file.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "base/msg_buf.h"
#include "base/parse_utils.h"
#include "base/support_files.h"
#include "geometry/services.h"

namespace {

// Takes a plain char, negative values included, and does not depend on the locale as isspace does.
inline bool is_space(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' ||
         c == '\v';
}

// Splits at whitespace in place, as the non-strict split_text does, and
// stops at a '#' that starts a comment.
void tokenize(char *text, std::vector<char *> &parts)
{
  // The parts point into text, so they last no longer than it does. "3 0 1 2#c" gives 3, 0, 1 and
  // 2.
  parts.clear();
  char *p = text;
  for (;;) {
    while (is_space(*p))
      p++;
    if (!*p || *p == '#')
      return;
    parts.push_back(p);
    while (*p && *p != '#' && !is_space(*p))
      p++;
    if (!*p)
      return;
    // A '#' directly after a token ends both the token and the line, so it is overwritten with the
    // terminator.
    if (*p == '#') {
      *p = '\0';
      return;
    }
    *p++ = '\0';
  }
}

bool is_blank(const char *text)
{
  for (; *text; text++)
    if (!is_space(*text))
      return false;
  return true;
}

// The readers' own results, reached quickly for ordinary numbers; anything
// unusual goes to the readers themselves for their exact messages.
bool read_double(const char *tok, double *val, char *errmsg)
{
  const char *end = tok + strlen(tok);
  double v;
  const std::from_chars_result res = std::from_chars(tok, end, v);
  // The token must be used up completely and be finite. A leading '+', which from_chars does not
  // take, and "inf" both go on to parse_double.
  if (res.ec == std::errc() && res.ptr == end && std::isfinite(v)) {
    *val = v;
    return true;
  }
  return parse_double(tok, val, errmsg);
}

// A plain decimal int (optional '-', digits) that is not INT_MAX or beyond.
bool fast_int(const char *tok, long *val)
{
  const char *p = tok;
  const bool neg = (*p == '-');
  if (neg)
    p++;
  if (*p < '0' || *p > '9')
    return false;
  long v = 0;
  for (; *p >= '0' && *p <= '9'; p++) {
    v = v * 10 + (*p - '0');
    // The bound lets 2147483648 through, since that is INT_MIN once negated, and stops long digit
    // strings early.
    if (v > 1L + INT_MAX)
      return false;
  }
  if (*p)
    return false;
  v = neg ? -v : v;
  if (v < INT_MIN || v >= INT_MAX)
    return false;
  *val = v;
  return true;
}

bool read_int(const char *tok, int *val, char *errmsg)
{
  long v;
  if (fast_int(tok, &v)) {
    *val = static_cast<int>(v);
    return true;
  }
  // INT_MAX itself also arrives here, because fast_int refuses it; parse_int then decides.
  return parse_int(tok, val, errmsg);
}

// Whole lines of any length from a stream, into one reused buffer.
class line_reader {
  FILE *file;
  char *buf = nullptr;
  size_t cap = 0;

public:
  // The stream stays the caller's: the destructor frees the buffer but does not close the file.
  // Copying is barred because two readers would free the same buffer.
  explicit line_reader(FILE *f) : file(f) {}
  ~line_reader() { free(buf); }
  line_reader(const line_reader &) = delete;
  line_reader &operator=(const line_reader &) = delete;

  // 0 a line was read, cut at its first '#' unless keep_comment; 1 end of
  // stream; -1 error.
  int next(char **line, bool keep_comment = false)
  {
    // getline may move the buffer as it grows, so a line handed out earlier is void after the next
    // call.
    const ssize_t len = getline(&buf, &cap, file);
    // getline returns -1 for end of stream and for failure alike; the stream's error flag tells
    // them apart.
    if (len < 0)
      return ferror(file) ? -1 : 1;
    // The last line of a file may have no newline. A '\r' before it stays, and is_space later
    // treats it as a blank.
    if (len > 0 && buf[len - 1] == '\n')
      buf[len - 1] = '\0';
    if (!keep_comment) {
      if (char *hash = strchr(buf, '#'))
        *hash = '\0';
    }
    *line = buf;
    return 0;
  }
};

enum class count_scan { ok, missing, negative, too_large };

// Two integers at the start of text, as " %d %d" would find them, but
// without overflow.
count_scan scan_counts(const char *text, long long *v_count,
                       long long *f_count)
{
  long long vals[2];
  const char *p = text;
  for (long long &val : vals) {
    char *end;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would be
    // mistaken for a new one.
    errno = 0;
    const long long v = strtoll(p, &end, 10);
    if (end == p)
      return count_scan::missing;
    if (errno == ERANGE || v > INT_MAX || v < INT_MIN)
      return count_scan::too_large;
    val = v;
    p = end;
  }
  // Signs are checked after both numbers are read, so "-1 x" counts as missing, not negative. Text
  // after the second number is ignored: "8 6 12" gives 8 and 6.
  if (vals[0] < 0 || vals[1] < 0)
    return count_scan::negative;
  *v_count = vals[0];
  *f_count = vals[1];
  return count_scan::ok;
}

void counts_message(char *errmsg, count_scan scan, long long line_no)
{
  if (scan == count_scan::negative)
    set_msg(errmsg, "line %lld: negative vertex or face count", line_no);
  else if (scan == count_scan::too_large)
    set_msg(errmsg, "line %lld: vertex or face count too large", line_no);
  else
    set_msg(errmsg, "line %lld: didn't find face and vertex counts", line_no);
}

// The 0/1 rule: integer colours written with 0 and 1 only are read again
// with 1 as 255.
colour_value second_reading(const colour_value &col, int kind, bool &saw_big)
{
  // Kinds 3 and 4 are colours written as three or four integers. Index and decimal colours have
  // one reading and come back unchanged.
  if (kind != 3 && kind != 4)
    return col;
  const unsigned char comps[4] = {col.red, col.green, col.blue, col.alpha};
  bool zero_one = true;
  for (int i = 0; i < kind; i++) {
    if (comps[i] > 1) {
      zero_one = false;
      saw_big = true;
    }
  }
  if (!zero_one)
    return col;
  colour_value c2;
  // "1 0 0" was first read as red 1 of 255; here 1 means full red. A fourth component follows the
  // same rule, and without one the colour is opaque.
  c2.set_from_rgba(comps[0], comps[1], comps[2], kind == 4 ? comps[3] : 1.0);
  return c2;
}

// The colour tokens of an element line, as colour_value::read_numbers reads
// them; ordinary colours are read here without building part lists, and
// anything else goes to read_numbers for its exact result and message.
bool read_colour(char *const *toks, size_t n, colour_value &col, int &kind,
                 char *errmsg)
{
  col = colour_value();
  // 0 stands for no colour, 1 for an index, 3 or 4 for that many integers, 5 or 6 for three or
  // four decimals. second_reading depends on these values.
  kind = 0;
  if (n == 0)
    return true;
  if (n == 1) {
    long v;
    if (fast_int(toks[0], &v) && v >= 0) {
      col = colour_value(static_cast<int>(v));
      kind = 1;
      return true;
    }
  }
  else if (n == 3 || n == 4) {
    // Integers are tried before decimals, so "1 0 0" is an integer colour, while "1 0 0.5" fails
    // at the third token and is read again as decimals. The preset 255 makes three components
    // opaque.
    long ints[4] = {0, 0, 0, 255};
    bool all_int = true;
    for (size_t i = 0; i < n && all_int; i++) {
      all_int = fast_int(toks[i], &ints[i]) && ints[i] >= 0 && ints[i] <= 255;
    }
    if (all_int) {
      col.index = -1;
      col.red = static_cast<unsigned char>(ints[0]);
      col.green = static_cast<unsigned char>(ints[1]);
      col.blue = static_cast<unsigned char>(ints[2]);
      col.alpha = static_cast<unsigned char>(ints[3]);
      kind = static_cast<int>(n);
      return true;
    }
    double decs[4] = {0, 0, 0, 1.0};
    bool all_dec = true;
    for (size_t i = 0; i < n && all_dec; i++) {
      all_dec = read_double(toks[i], &decs[i], nullptr) && decs[i] >= 0.0 &&
                decs[i] <= 1.0;
    }
    if (all_dec) {
      col.set_from_rgba(decs[0], decs[1], decs[2], decs[3]);
      kind = static_cast<int>(n) + 2;
      return true;
    }
  }
  // Two tokens, more than four, or values out of range end here. The list holds pointers to the
  // tokens, not copies of their text.
  const std::vector<char *> parts(toks, toks + n);
  return col.read_numbers(parts, errmsg, &kind);
}

// The second store holds only the readings that differ from the first.
void store_second(elem_colour_map &map, int idx, const colour_value &col,
                  const colour_value &col2)
{
  // An element can be coloured twice. If vertex 0 gets "1 0 0" and later "0.5 0.5 0.5", the entry
  // from the first line must go, or it would replace the later colour at the end.
  if (col2 == col) {
    if (!map.empty())
      map.erase(idx);
  }
  else
    set_elem_colour(map, idx, col2);
}

void apply_second_readings(elem_colour_map &to, const elem_colour_map &from)
{
  for (const auto &kv : from)
    to[kv.first] = kv.second;
}

} // namespace

// Cuts the line at its first '#'. The pointer is tested rather than the result, so a line is cut
// whatever read_whole_line returned.
int read_off_line(FILE *file, char **line)
{
  const int ret = read_whole_line(file, line);
  if (*line) {
    if (char *hash = strchr(*line, '#'))
      *hash = '\0';
  }
  return ret;
}

// Tokens after the third are ignored. The vertex is appended once all three numbers are read, so a
// bad line adds nothing.
bool read_off_vertex(geom_if &geom, const std::vector<char *> &tokens,
                     char *errmsg)
{
  double coords[3];
  for (size_t i = 0; i < 3; i++) {
    if (i >= tokens.size()) {
      set_msg(errmsg, "vertex coords: less than three coordinates");
      return false;
    }
    char msg[MSG_SZ];
    if (!read_double(tokens[i], &coords[i], msg)) {
      set_msg(errmsg, "vertex coords: '%s' %s", tokens[i], msg);
      return false;
    }
  }
  geom.append_vertex(coord3(coords[0], coords[1], coords[2]));
  return true;
}

// The first token is the size n, the next n are vertex indices and the rest are the colour. Size 1
// colours an existing vertex, 2 adds an edge, and anything larger adds a face.
bool read_off_element(geom_if &geom, col_geom *cols,
                      const std::vector<char *> &tokens, char *errmsg,
                      col_geom &second, bool &saw_big)
{
  char msg[MSG_SZ];
  if (tokens.empty()) {
    set_msg(errmsg, "face: less than %d values", 1);
    return false;
  }
  int n;
  if (!read_int(tokens[0], &n, msg)) {
    set_msg(errmsg, "face size: '%s' %s", tokens[0], msg);
    return false;
  }
  if (n <= 0) {
    set_msg(errmsg, "face size: '%d', must be 1 or more", n);
    return false;
  }

  // The range for the indices is the vertices read so far, which is why read_off takes all vertex
  // lines first.
  const int v_count = static_cast<int>(geom.view_vertices().size());
  const size_t n_idx = static_cast<size_t>(n);
  // Limits the list to the tokens at hand: a line "1000000000 0 1" makes room for 2 indices, not
  // for a billion.
  const size_t present = std::min(n_idx, tokens.size() - 1);
  // Reused between lines: one allocation fewer per element.
  static thread_local std::vector<int> elem;
  elem.resize(present);
  for (size_t i = 0; i < present; i++) {
    const char *tok = tokens[i + 1];
    if (!read_int(tok, &elem[i], msg)) {
      set_msg(errmsg, "face index: '%s' %s", tok, msg);
      return false;
    }
    if (elem[i] < 0 || elem[i] >= v_count) {
      set_msg(errmsg, "face index: '%s' is not in range 0 to %d", tok,
              v_count - 1);
      return false;
    }
  }
  // Checked after the indices, so "3 0 x" reports the bad index 'x' and not the missing values.
  if (present < n_idx) {
    set_msg(errmsg, "face: less than %d values", n);
    return false;
  }

  colour_value col;
  int kind = 0;
  if (tokens.size() > n_idx + 1 &&
      !read_colour(&tokens[n_idx + 1], tokens.size() - n_idx - 1, col, kind,
                   msg)) {
    set_msg(errmsg, "face colour: invalid colour: %s", msg);
    return false;
  }
  // Runs for each element, since a component above 1 anywhere turns off the second readings for
  // the whole file.
  const colour_value col2 = second_reading(col, kind, saw_big);

  // Nothing is added to the geometry here; if it cannot hold colours, the line is merely checked.
  if (n == 1) {
    if (cols) {
      cols->set_vertex_colour(elem[0], col);
      store_second(second.vertex_colours(), elem[0], col, col2);
    }
  }
  else if (n == 2) {
    const int idx = geom.append_edge(elem);
    if (cols) {
      cols->set_edge_colour(idx, col);
      store_second(second.edge_colours(), idx, col, col2);
    }
  }
  else {
    const int idx = geom.append_face(elem);
    if (cols) {
      cols->set_face_colour(idx, col);
      store_second(second.face_colours(), idx, col, col2);
    }
  }
  return true;
}

namespace {

// Up to four numbers at the start of a line, separated by blanks, as a
// formatted scan finds them; the line counts when there are exactly three.
bool coord_line(char *text, coord3 *pt)
{
  // Commas become blanks because strtod skips leading whitespace but would stop at a comma.
  for (char *p = text; *p; p++)
    if (*p == ',' || is_space(*p))
      *p = ' ';
  double vals[4];
  int found = 0;
  const char *p = text;
  // A fourth number is looked for so that it can rule the line out: "1,2,3" and "1 2 3 abc" are
  // points, "1 2" and "1 2 3 4" are not.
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

// Takes over first_line, which must come from malloc as it is freed here, and may be null. Lines
// that are not points are passed over without a message.
void read_coord_list(FILE *file, geom_if &geom, char *first_line)
{
  coord3 pt;
  if (first_line) {
    if (char *hash = strchr(first_line, '#'))
      *hash = '\0';
    if (coord_line(first_line, &pt))
      geom.append_vertex(pt);
    free(first_line);
  }
  line_reader reader(file);
  char *line;
  while (reader.next(&line) == 0)
    if (coord_line(line, &pt))
      geom.append_vertex(pt);
}

// Fails just when the file cannot be opened; a file without any points still gives true.
bool read_coord_list_file(std::string name, geom_if &geom, char *errmsg)
{
  set_msg(errmsg, "%s", "");
  FILE *file;
  const bool is_stdin = (name == "" || name == "-");
  if (is_stdin) {
    file = stdin;
    name = "stdin";
  }
  else if (!(file = fopen(name.c_str(), "r"))) {
    set_msg(errmsg, "could not open input file '%s'", name.c_str());
    return false;
  }
  read_coord_list(file, geom, nullptr);
  if (!is_stdin)
    fclose(file);
  return true;
}

// A true result can come with text in errmsg, which is then a note on the format assumed.
bool read_off(FILE *file, geom_if &geom, char *errmsg)
{
  set_msg(errmsg, "%s", "");
  // Null when geom cannot hold colours; elements are then read without storing any.
  col_geom *cols = dynamic_cast<col_geom *>(&geom);
  col_geom second;
  bool saw_big = false;

  line_reader reader(file);
  char *line = nullptr;
  long long line_no = 0; // a stream may hold more lines than an int counts
  int ret;
  // Empties the geometry, so that a failed read does not leave part of a file behind.
  const auto fail = [&](void) {
    geom.clear_geometry();
    return false;
  };
  const auto read_error = [&](void) {
    // line_no counts the lines already read, so the one that failed is the next.
    set_msg(errmsg, "line %lld: error reading file", line_no + 1);
    return fail();
  };

  // The next line that is not blank: 0 found, 1 end of stream, -1 error.
  const auto next_filled_line = [&](void) {
    int r;
    while ((r = reader.next(&line)) == 0) {
      line_no++;
      if (!is_blank(line))
        break;
    }
    return r;
  };

  // The header: the first line that is not blank.
  static char empty_text[] = "";
  ret = next_filled_line();
  if (ret < 0)
    return read_error();
  // An empty stream has given no line to search. The empty text leads to the coordinate list
  // branch, which then reports that no coordinates were found.
  if (ret == 1)
    line = empty_text;

  long long v_count = 0, f_count = 0;
  bool have_counts = false;
  // The letters may stand anywhere in the line, so a header such as "COFF" is accepted too.
  if (const char *off = strstr(line, "OFF")) {
    // Counts may follow on the header line, as in "OFF 4 4 0".
    const count_scan scan = scan_counts(off + 3, &v_count, &f_count);
    if (scan == count_scan::negative || scan == count_scan::too_large) {
      counts_message(errmsg, scan, line_no);
      return fail();
    }
    // Missing counts are no error yet, as they may stand on the next filled line.
    have_counts = (scan == count_scan::ok);
  }
  else {
    std::vector<char *> toks;
    // tokenize writes terminators into its text, and the line is still needed whole if it turns
    // out to be a coordinate.
    std::string copy = line;
    tokenize(&copy[0], toks);
    int dim;
    if (toks.size() == 1 && read_int(toks[0], &dim, nullptr) && dim == 3)
      set_msg(errmsg, "assuming file has Qhull OFF output format");
    else {
      set_msg(errmsg, "assuming file is list of coordinates");
      // read_coord_list frees what it is given, while line belongs to the reader, so it gets a
      // copy. Its own reader carries on from the same stream position.
      read_coord_list(file, geom, copy_str(line));
      if (geom.view_vertices().empty()) {
        if (errmsg)
          strncat(errmsg, ": no coordinates found",
                  MSG_SZ - 1 - strlen(errmsg));
        return false;
      }
      return true;
    }
  }

  if (!have_counts) {
    ret = next_filled_line();
    if (ret < 0)
      return read_error();
    const count_scan scan = (ret == 1)
                                ? count_scan::missing
                                : scan_counts(line, &v_count, &f_count);
    if (scan != count_scan::ok) {
      counts_message(errmsg, scan, line_no);
      return fail();
    }
  }

  // Data lines. The counts are not trusted for any allocation.
  const long long data_lines = v_count + f_count;
  long long data_no = 0;
  std::vector<char *> tokens;
  char line_msg[MSG_SZ];
  while ((ret = reader.next(&line, true)) == 0) {
    line_no++;
    tokenize(line, tokens); // cuts the comment
    // Blank and comment lines advance line_no for the messages but not data_no, which is measured
    // against the counts.
    if (tokens.empty())
      continue;
    data_no++;
    bool ok;
    if (data_no <= v_count)
      ok = read_off_vertex(geom, tokens, line_msg);
    else if (data_no <= data_lines)
      ok = read_off_element(geom, cols, tokens, line_msg, second, saw_big);
    else {
      set_msg(errmsg, "line %lld: data at end of file", line_no);
      return fail();
    }
    if (!ok) {
      set_msg(errmsg, "line %lld: %s", line_no, line_msg);
      return fail();
    }
  }
  if (ret < 0)
    return read_error();
  if (data_no < data_lines) {
    set_msg(errmsg, "line %lld: file ended early, %lld of %lld data lines read",
            line_no, data_no, data_lines);
    return fail();
  }

  // Has to wait for the last line, as that may still hold the component that rules the second
  // readings out. With "255 0 0" anywhere in the file, "1 0 0" elsewhere stays nearly black.
  if (cols && !saw_big) {
    apply_second_readings(cols->vertex_colours(), second.vertex_colours());
    apply_second_readings(cols->edge_colours(), second.edge_colours());
    apply_second_readings(cols->face_colours(), second.face_colours());
  }
  if (geom.view_vertices().empty()) {
    set_msg(errmsg, "no vertices found");
    return false;
  }
  return true;
}

// An empty name or "-" means standard input. Otherwise a data file is looked for, and a name that
// leads to none is tried as a model name.
bool open_and_read_input(std::string name, geom_if &geom, char *errmsg)
{
  set_msg(errmsg, "%s", "");
  std::string alt_name;
  FILE *file = nullptr;
  const bool is_stdin = (name == "" || name == "-");
  if (is_stdin) {
    file = stdin;
    name = "stdin";
  }
  else
    file = find_data_file(name.c_str(), "/models/", &alt_name);

  char msg[MSG_SZ] = "";
  // The search gave another name instead of a file to read, so that name is resolved as a model.
  if (!alt_name.empty()) {
    const bool ok = resolve_model(geom, alt_name, msg);
    if (!ok && errmsg)
      snprintf(errmsg, 206, "could not open inputfile '%s=%s': %s",
               name.c_str(), alt_name.c_str(), msg);
    return ok;
  }
  if (!file) {
    const bool ok = resolve_model(geom, name, msg);
    if (!ok && errmsg)
      snprintf(errmsg, 206, "could not open inputfile '%s': %s", name.c_str(),
               msg);
    return ok;
  }

  const bool ok = read_off(file, geom, msg);
  // Tests the text and not the result, so that notes from a successful read reach the caller as
  // well.
  if (*msg)
    set_msg(errmsg, "reading '%s': %s", name.c_str(), msg);
  if (!is_stdin)
    fclose(file);
  return ok;
}

char *colour_to_off_text(char *buf, colour_value colour)
{
  if (colour.is_index())
    snprintf(buf, MSG_SZ, " %d", colour.index);
  else if (colour.is_value()) {
    if (colour.alpha == 255)
      snprintf(buf, MSG_SZ, "%.*f %.*f %.*f", 5, colour.red / 255.0, 5,
               colour.green / 255.0, 5, colour.blue / 255.0);
    else
      snprintf(buf, MSG_SZ, "%.*f %.*f %.*f %.*f", 5, colour.red / 255.0, 5,
               colour.green / 255.0, 5, colour.blue / 255.0, 5,
               colour.alpha / 255.0);
  }
  else
    buf[0] = '\0';
  return buf;
}

namespace {

// A precision beyond any double's digits only pads with zeros, and a huge
// one would make the line itself huge.
int clamp_precision(long prec)
{
  const long max_prec = 1100;
  return static_cast<int>(prec > max_prec ? max_prec : prec);
}

void append_number(std::string &out, const char *fmt, int prec, double val)
{
  char buf[128];
  const int len = snprintf(buf, sizeof(buf), fmt, prec, val);
  if (len < 0)
    return;
  // snprintf returns the length without the terminator, so a length equal to the buffer size did
  // not fit. 1e300 with "%.*f" needs over 300 characters and takes the longer way below.
  if (static_cast<size_t>(len) < sizeof(buf)) {
    out.append(buf, len);
    return;
  }
  std::string big(len + 1, '\0');
  snprintf(&big[0], big.size(), fmt, prec, val);
  out.append(big.c_str(), len);
}

} // namespace

void write_coords_lines(FILE *file, const geom_if &geom, const char *separator,
                        int sig_digits)
{
  // A positive sig_digits counts significant digits, otherwise its negative counts decimals:
  // 3.14159 is written as 3.142 for 4, 3.14 for -2 and 3 for 0.
  const char *fmt = (sig_digits > 0) ? "%.*g" : "%.*f";
  // Widened before the sign is changed, as the negative of INT_MIN does not fit an int.
  const int prec =
      clamp_precision(sig_digits > 0 ? sig_digits : -static_cast<long>(sig_digits));
  std::string line;
  for (const coord3 &v : geom.view_vertices()) {
    line.clear();
    for (int k = 0; k < 3; k++) {
      if (k)
        line += separator;
      append_number(line, fmt, prec, v[k]);
    }
    line += '\n';
    fwrite(line.data(), 1, line.size(), file);
  }
}

// Writes one line for each face, edge and coloured vertex; write_off_list counts the same three
// groups, so a change here needs one there.
void write_off_elements(FILE *file, const geom_if &geom, int vertex_offset)
{
  const col_geom *cols = dynamic_cast<const col_geom *>(&geom);
  char col_txt[MSG_SZ];
  const std::vector<std::vector<int>> &faces = geom.view_faces();
  for (size_t i = 0; i < faces.size(); i++) {
    fprintf(file, "%lu", static_cast<unsigned long>(faces[i].size()));
    for (int idx : faces[i])
      fprintf(file, " %d", idx + vertex_offset);
    if (cols)
      fprintf(file, " %s",
              colour_to_off_text(col_txt,
                                 cols->get_face_colour(static_cast<int>(i))));
    fputc('\n', file);
  }
  const std::vector<std::vector<int>> &edges = geom.view_edges();
  for (size_t i = 0; i < edges.size(); i++) {
    fprintf(file, "2 %d %d", edges[i][0] + vertex_offset,
            edges[i][1] + vertex_offset);
    if (cols)
      fprintf(file, " %s",
              colour_to_off_text(col_txt,
                                 cols->get_edge_colour(static_cast<int>(i))));
    fputc('\n', file);
  }
  if (cols)
    for (const auto &kv : cols->vertex_colours())
      fprintf(file, "1 %d %s\n", kv.first + vertex_offset,
              colour_to_off_text(col_txt, kv.second));
}

void write_off_list(FILE *file, const std::vector<const geom_if *> &list,
                    int sig_digits)
{
  long long v_total = 0, e_total = 0;
  for (const geom_if *g : list) {
    v_total += g->view_vertices().size();
    e_total += g->view_faces().size() + g->view_edges().size();
    if (const col_geom *cg = dynamic_cast<const col_geom *>(g))
      e_total += cg->vertex_colours().size();
  }
  // The counts come first, so the totals are gathered before anything is written. The third number
  // is written as 0, and scan_counts does not read it.
  fprintf(file, "OFF\n%lld %lld 0\n", v_total, e_total);
  // All vertices of all geometries come before the first element, as read_off expects.
  for (const geom_if *g : list)
    write_coords_lines(file, *g, " ", sig_digits);
  int offset = 0;
  int prev_offset = 0;
  for (const geom_if *g : list) {
    const int n = static_cast<int>(g->view_vertices().size());
    // A geometry without vertices refers to those of the geometry before it. Vertex counts 5, 3, 0
    // and 4 give offsets 0, 5, 5 and 8.
    const int this_offset = n ? offset : prev_offset;
    write_off_elements(file, *g, this_offset);
    prev_offset = this_offset;
    offset += n;
  }
}

// An empty name means standard output. "-" has no special meaning here, unlike in
// open_and_read_input.
FILE *open_output(std::string name, char *errmsg)
{
  if (name == "")
    return stdout;
  FILE *file = fopen(name.c_str(), "w");
  if (!file)
    set_msg(errmsg, "could not output file '%s'", name.c_str());
  return file;
}

bool close_output(FILE *file)
{
  // The error flag is read before closing, because the stream may not be used after fclose.
  bool ok = !ferror(file);
  // Standard output is flushed but left open for later use. The call stands before "&& ok" so that
  // it runs even after an earlier error; buffered text may fail as late as this.
  if (file == stdout)
    ok = (fflush(file) == 0) && ok;
  else
    ok = (fclose(file) == 0) && ok;
  return ok;
}

namespace {

// The writers return nothing; their failures stay in the stream's error flag until close_output
// reads it. If opening fails, the message from open_output is kept.
template <typename Writer>
bool write_named(const std::string &name, char *errmsg, Writer write)
{
  set_msg(errmsg, "%s", "");
  FILE *file = open_output(name, errmsg);
  if (!file)
    return false;
  write(file);
  if (!close_output(file)) {
    set_msg(errmsg, "could not write output file '%s'",
            name == "" ? "stdout" : name.c_str());
    return false;
  }
  return true;
}

} // namespace

bool write_off_list_named(std::string name,
                          const std::vector<const geom_if *> &list,
                          char *errmsg, int sig_digits)
{
  return write_named(name, errmsg, [&](FILE *file) {
    write_off_list(file, list, sig_digits);
  });
}

// A list of one geometry, whose indices are written with offset 0.
bool write_off_named(std::string name, const geom_if &geom, char *errmsg,
                     int sig_digits)
{
  return write_off_list_named(name, std::vector<const geom_if *>(1, &geom),
                              errmsg, sig_digits);
}

// Writes no header or counts. With blanks or commas as separator, read_coord_list_file can read
// the result back.
bool write_coords_named(std::string name, const geom_if &geom, char *errmsg,
                        const char *separator, int sig_digits)
{
  return write_named(name, errmsg, [&](FILE *file) {
    write_coords_lines(file, geom, separator, sig_digits);
  });
}
