/*
 * Reads OFF text from a stream into a geometry, or Qhull's layout or a bare coordinate list when
 * the header line lacks OFF. read_off finds the two counts, then offers the data section to the
 * threaded reader; if that refuses, a serial loop tries the in-place line scanners and splits into
 * words the lines they turn down, for read_off_vertex or off_elem_reader. Vertices must come
 * before elements, because element indices are checked against the vertices already stored.
 * Integer colours are kept in two readings until off_elem_reader::finish settles which one holds,
 * so it has to run after the last element.
 */
#include "geometry/off_file.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include "base/line_reader.h"
#include "base/msg_buf.h"
#include "base/parse_utils.h"
#include "geometry/off_plain.h"
#include "geometry/off_scan.h"

namespace {

// The readers' own results, reached quickly for ordinary numbers; anything
// unusual goes to the readers themselves for their exact messages.
bool read_double(const char *tok, double *val, char *errmsg)
{
  const char *end = tok + strlen(tok);
  double v;
  const std::from_chars_result res = std::from_chars(tok, end, v);
  // from_chars accepts "inf" and "nan" and stops early on text like "1.5x", so the finite and
  // whole-token tests are both needed before its value counts.
  if (res.ec == std::errc() && res.ptr == end && std::isfinite(v)) {
    *val = v;
    return true;
  }
  return parse_double(tok, val, errmsg);
}

// A plain decimal int that fills the token.
bool fast_int(const char *tok, int *val)
{
  int v;
  const char *end = scan_plain_int(tok, v);
  // A null end means no plain int was found, a nonzero *end that something follows it. Either way
  // val stays untouched and read_int goes on to parse_int.
  if (!end || *end)
    return false;
  *val = v;
  return true;
}

bool read_int(const char *tok, int *val, char *errmsg)
{
  return fast_int(tok, val) || parse_int(tok, val, errmsg);
}

enum class count_scan { ok, missing, negative, too_large };

// Two integers at the start of text, as " %d %d" would find them, but
// without overflow.
count_scan scan_counts(const char *text, long long *v_count,
                       long long *f_count)
{
  long long vals[2];
  const char *p = text;
  // strtoll skips leading whitespace itself and the second number starts where the first ended: "8
  // 6 12" gives 8 and 6, and the 12 is not looked at.
  for (long long &val : vals) {
    char *end;
    // strtoll sets errno on overflow but does not clear it, so an ERANGE left from earlier would
    // make a good count look too large.
    errno = 0;
    const long long v = strtoll(p, &end, 10);
    if (end == p)
      return count_scan::missing;
    if (errno == ERANGE || v > INT_MAX || v < INT_MIN)
      return count_scan::too_large;
    val = v;
    p = end;
  }
  // Signs are tested only after both numbers are read, so "-1 x" is missing, not negative. The
  // outputs are written for ok alone, and as both values fit an int, their long long sum cannot
  // overflow.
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
  if (kind != colour_kind_int_rgb && kind != colour_kind_int_rgba)
    return col;
  const unsigned char comps[4] = {col.red, col.green, col.blue, col.alpha};
  bool zero_one = true;
  // kind doubles as the number of components to test. The alpha of an rgb colour is thus left out;
  // read_colour fills it with 255, which would otherwise set saw_big for every such colour.
  for (int i = 0; i < kind; i++) {
    if (comps[i] > 1) {
      zero_one = false;
      saw_big = true;
    }
  }
  if (!zero_one)
    return col;
  colour_value c2;
  // "1 0 0" was first read as red 1 of 255; here the components are taken as fractions, so red
  // becomes 255. Without a written alpha the colour is opaque.
  c2.set_from_rgba(comps[0], comps[1], comps[2],
                  kind == colour_kind_int_rgba ? comps[3] : 1.0);
  return c2;
}

// The colour tokens of an element line, as colour_value::read_numbers reads
// them; ordinary colours are read here without building part lists, and
// anything else goes to read_numbers for its exact result and message.
bool read_colour(char *const *toks, size_t n, colour_value &col, int &kind,
                 char *errmsg)
{
  col = colour_value();
  kind = colour_kind_none;
  if (n == 0)
    return true;
  if (n == 1) {
    int v;
    // A negative number is no index here; it falls through to read_numbers at the end.
    if (fast_int(toks[0], &v) && v >= 0) {
      col = colour_value(v);
      kind = colour_kind_index;
      return true;
    }
  }
  else if (n == 3 || n == 4) {
    // Integers are tried before decimals, so "1 0 0" is an integer colour and gets a second
    // reading, while "1.0 0 0" is a decimal one and does not. The fourth value is the alpha when
    // only three are given.
    int ints[4] = {0, 0, 0, 255};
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
      kind = (n == 3) ? colour_kind_int_rgb : colour_kind_int_rgba;
      return true;
    }
    // Reached when some token is not an integer from 0 to 255. Mixed forms such as "1 0.5 0" pass
    // here, as read_double takes whole numbers too; "300 0 0" fails both loops and goes to
    // read_numbers.
    double decs[4] = {0, 0, 0, 1.0};
    bool all_dec = true;
    for (size_t i = 0; i < n && all_dec; i++) {
      all_dec = read_double(toks[i], &decs[i], nullptr) && decs[i] >= 0.0 &&
                decs[i] <= 1.0;
    }
    if (all_dec) {
      col.set_from_rgba(decs[0], decs[1], decs[2], decs[3]);
      kind = (n == 3) ? colour_kind_dec_rgb : colour_kind_dec_rgba;
      return true;
    }
  }
  const std::vector<char *> parts(toks, toks + n);
  return col.read_numbers(parts, errmsg, &kind);
}

// The second store holds only the readings that differ from the first.
void store_second(elem_colour_map &map, int idx, const colour_value &col,
                  const colour_value &col2)
{
  // An element can be coloured more than once, as when an edge line is repeated. If the later
  // colour has no differing second reading, the entry left by the earlier one must go, or finish
  // would bring the old colour back.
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

// Room for the vertices and faces the counts announce, but no more than the
// file could hold: a vertex line takes at least 6 bytes ("0 0 0" and its
// end), a face line 8. Nothing is reserved for a stream of unknown size.
void reserve_for_counts(FILE *file, geom_if &geom, long long v_count,
                        long long f_count)
{
  struct stat st;
  const int fd = fileno(file);
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    return;
  const long long size = st.st_size;
  // A 100-byte file announcing 1000 vertices gets room for 100 / 6 = 16, and (100 - 96) / 8 = 0
  // faces. As 6 * v_room never exceeds size, the face room cannot turn negative.
  const long long v_room = std::min(v_count, size / 6);
  const long long f_room = std::min(f_count, (size - 6 * v_room) / 8);
  std::vector<coord3> &verts = geom.vertex_store();
  verts.reserve(verts.size() + static_cast<size_t>(v_room));
  if (f_room > 0) {
    std::vector<std::vector<int>> &faces = geom.face_store();
    faces.reserve(faces.size() + static_cast<size_t>(f_room));
  }
}

// Geometry that holds nothing yet, so that the data lines may be read on
// threads (read_plain_off_file takes regular files only).
bool may_read_plain(const geom_if &geom)
{
  if (!geom.view_vertices().empty() || !geom.view_edges().empty() ||
      !geom.view_faces().empty())
    return false;
  // The threaded reader writes only the vertex and face stores, while apply also sets colours,
  // even unset ones. Colour entries already present therefore send the data to the serial loop.
  const col_geom *cols = colours_of(geom);
  return !cols || (cols->vertex_colours().empty() &&
                   cols->edge_colours().empty() &&
                   cols->face_colours().empty());
}

} // namespace

// Tokens after the third are ignored. The vertex is appended only once all three numbers are read,
// so a failing line adds nothing.
bool read_off_vertex(geom_if &geom, const std::vector<char *> &tokens,
                     char *errmsg)
{
  double coords[3];
  for (size_t i = 0; i < 3; i++) {
    if (i >= tokens.size())
      return fail_msg(errmsg, "vertex coords: less than three coordinates");
    char msg[MSG_SZ];
    if (!read_double(tokens[i], &coords[i], msg))
      return fail_msg(errmsg, "vertex coords: '%s' %s", tokens[i], msg);
  }
  geom.append_vertex(coord3(coords[0], coords[1], coords[2]));
  return true;
}

// cols may be null, for a geometry without colours; apply and finish test it before touching the
// colour maps.
off_elem_reader::off_elem_reader(geom_if &geom)
    : geom(geom), cols(colours_of(geom))
{
}

// For "3 0 1 2 255 0 0" the size is 3, tokens 1 to 3 are the indices and the remaining 7 - 3 - 1 =
// 3 tokens are the colour. geom is changed only by apply at the end, after the whole line has been
// accepted.
bool off_elem_reader::read(const std::vector<char *> &tokens, char *errmsg)
{
  char msg[MSG_SZ];
  if (tokens.empty())
    return fail_msg(errmsg, "face: less than %d values", 1);
  int n;
  if (!read_int(tokens[0], &n, msg))
    return fail_msg(errmsg, "face size: '%s' %s", tokens[0], msg);
  if (n <= 0)
    return fail_msg(errmsg, "face size: '%d', must be 1 or more", n);

  const int v_count = static_cast<int>(geom.view_vertices().size());
  const size_t n_idx = static_cast<size_t>(n);
  // Limited to the tokens there are, so a huge size on a short line does not allocate a huge elem.
  // A bad index among those present is reported before the shortage is.
  const size_t present = std::min(n_idx, tokens.size() - 1);
  elem.resize(present);
  for (size_t i = 0; i < present; i++) {
    const char *tok = tokens[i + 1];
    if (!read_int(tok, &elem[i], msg))
      return fail_msg(errmsg, "face index: '%s' %s", tok, msg);
    if (elem[i] < 0 || elem[i] >= v_count)
      return fail_msg(errmsg, "face index: '%s' is not in range 0 to %d", tok,
                      v_count - 1);
  }
  if (present < n_idx)
    return fail_msg(errmsg, "face: less than %d values", n);

  colour_value col;
  int kind = colour_kind_none;
  if (tokens.size() > n_idx + 1 &&
      !read_colour(&tokens[n_idx + 1], tokens.size() - n_idx - 1, col, kind,
                   msg))
    return fail_msg(errmsg, "face colour: invalid colour: %s", msg);
  const colour_value col2 = second_reading(col, kind, saw_big);
  apply(n, col, col2);
  return true;
}

bool off_elem_reader::read_plain(const std::vector<int> &ints)
{
  const long v_count = static_cast<long>(geom.view_vertices().size());
  // The order matters: a positive size with a matching count guarantees at least two ints, which
  // &ints[1] relies on. Extra numbers, such as colours, break the match and leave the line to
  // read.
  if (ints.empty() || ints[0] <= 0 || ints.size() != size_t(ints[0]) + 1 ||
      bad_vertex_index(&ints[1], ints.data() + ints.size(), v_count) !=
          ints.data() + ints.size())
    return false;
  elem.assign(ints.begin() + 1, ints.end());
  apply(ints[0], colour_value(), colour_value());
  return true;
}

// One index colours an existing vertex, two give an edge, three or more a face. elem must already
// hold n checked indices.
void off_elem_reader::apply(int n, const colour_value &col,
                            const colour_value &col2)
{
  if (n == 1) {
    if (cols) {
      cols->set_vertex_colour(elem[0], col);
      store_second(second.vertex_colours(), elem[0], col, col2);
    }
  }
  else if (n == 2) {
    const int idx = add_edge(elem[0], elem[1]);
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
}

// Returns the index of the edge between a and b, appending it if new. Once the index is built,
// edges must be added through here alone, or the stored numbers no longer match geom.
int off_elem_reader::add_edge(int a, int b)
{
  // Both ends are packed into one 64-bit key, lo in the upper half. The casts through unsigned
  // keep a sign from spreading into the other half.
  const auto key = [](int lo, int hi) {
    return (static_cast<unsigned long long>(static_cast<unsigned>(lo)) << 32) |
           static_cast<unsigned>(hi);
  };
  if (!edges_indexed) {
    const std::vector<std::vector<int>> &edges = geom.view_edges();
    // Built at the first edge line, from edges geom already has. emplace keeps the first entry for
    // a key, so repeated edges resolve to the lowest index.
    for (size_t i = 0; i < edges.size(); i++)
      if (edges[i].size() >= 2)
        edge_index.emplace(key(edges[i][0], edges[i][1]),
                           static_cast<int>(i));
    edges_indexed = true;
  }
  if (b < a)
    std::swap(a, b);
  // The size before appending is the index a new edge will get. With edges 0-1 and 1-2 stored, the
  // ends 2 and 1 are swapped, found and give 1; 0-2 is new, gets 2 and is appended.
  const auto found = edge_index.emplace(
      key(a, b), static_cast<int>(geom.view_edges().size()));
  if (found.second)
    geom.append_edge_unchecked({a, b});
  return found.first->second;
}

void off_elem_reader::finish()
{
  // One integer component above 1 anywhere in the elements means the colours run to 255, and all
  // first readings stand. Otherwise the second ones replace them.
  if (cols && !saw_big) {
    apply_second_readings(cols->vertex_colours(), second.vertex_colours());
    apply_second_readings(cols->edge_colours(), second.edge_colours());
    apply_second_readings(cols->face_colours(), second.face_colours());
  }
}

bool read_off(FILE *file, geom_if &geom, char *errmsg)
{
  clear_msg(errmsg);
  off_elem_reader elems(geom);
  line_reader reader(file, true, true); // the stream is read to its end
  char *line = nullptr;
  // Clears geom as a whole, including what it held before the call.
  const auto fail = [&](void) {
    geom.clear_geometry();
    return false;
  };
  const auto read_error = [&](void) {
    // line_no() is that of the last line read; the failure came on the one after.
    set_msg(errmsg, "line %lld: error reading file", reader.line_no() + 1);
    return fail();
  };

  // The next line that is not blank, its comment cut: 0 found, 1 end of
  // stream, -1 error.
  const auto next_filled_line = [&](void) {
    int r;
    while ((r = reader.next()) == 0) {
      line = cut_comment(reader.text());
      const char *p = line;
      skip_space(p);
      if (*p)
        break;
    }
    return r;
  };

  // The header: the first line that is not blank.
  static char empty_text[] = "";
  int ret = next_filled_line();
  if (ret < 0)
    return read_error();
  // At the end of the stream line is still null or a blank line; strstr needs a string.
  if (ret == 1)
    line = empty_text;

  long long v_count = 0, f_count = 0;
  bool have_counts = false;
  if (const char *off = strstr(line, "OFF")) {
    // Counts may follow on the header line, as in "OFF 4 4 0".
    const count_scan scan = scan_counts(off + 3, &v_count, &f_count);
    if (scan == count_scan::negative || scan == count_scan::too_large) {
      counts_message(errmsg, scan, reader.line_no());
      return fail();
    }
    // "OFF" alone or "OFF 4" is no error: the counts are then taken from the next filled line.
    have_counts = (scan == count_scan::ok);
  }
  else {
    // A copy is split because line must stay whole for read_coord_list, which takes it as its
    // first line.
    std::string header = line;
    std::vector<char *> toks;
    split_text(&header[0], toks);
    int dim;
    if (toks.size() == 1 && read_int(toks[0], &dim, nullptr) && dim == 3)
      set_msg(errmsg, "assuming file has Qhull OFF output format");
    else {
      const char *const assumed = "assuming file is list of coordinates";
      char list_msg[MSG_SZ];
      if (!read_coord_list(reader, geom, line, list_msg))
        return fail_msg(errmsg, "%s: %s", assumed, list_msg);
      // errmsg carries a notice here although the read succeeds, so a filled message does not by
      // itself mean failure.
      set_msg(errmsg, "%s", assumed);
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
      counts_message(errmsg, scan, reader.line_no());
      return fail();
    }
  }

  // Must come before any data line is taken from reader. A refusal moves neither stream nor
  // reader, so the loop below starts at the same line. Plain lines carry no colours, hence no
  // finish on this path.
  if (may_read_plain(geom) &&
      read_plain_off_file(file, reader, v_count, f_count, geom)) {
    if (geom.view_vertices().empty())
      return fail_msg(errmsg, "no vertices found");
    return true;
  }

  reserve_for_counts(file, geom, v_count, f_count);

  // Data lines.
  const long long data_lines = v_count + f_count;
  long long data_no = 0;
  std::vector<char *> tokens;
  char line_msg[MSG_SZ];
  double xyz[3];
  std::vector<int> ints;
  while ((ret = reader.next()) == 0) {
    // The common lines first, without splitting them.
    const int scan =
        data_no < v_count ? scan_vertex_line(reader.text(), reader.length(), xyz)
        : data_no < data_lines ? scan_int_line(reader.text(), ints)
                               : -1;
    // 0 is a line without words, which does not count as data; -1 goes on to the splitting below,
    // as does a line that elems.read_plain refuses.
    if (scan == 0)
      continue;
    if (scan == 1) {
      if (data_no < v_count) {
        data_no++;
        geom.append_vertex(coord3(xyz[0], xyz[1], xyz[2]));
        continue;
      }
      if (elems.read_plain(ints)) {
        data_no++;
        continue;
      }
    }
    // Splitting comes last since the scanners need the text intact.
    split_words(reader.text(), tokens);
    if (tokens.empty())
      continue;
    // Counted before reading here but after it above, hence <= below and < in the scan: with 8
    // vertices, the last is scanned at data_no 7 and read here at 8.
    data_no++;
    bool ok;
    if (data_no <= v_count)
      ok = read_off_vertex(geom, tokens, line_msg);
    else if (data_no <= data_lines)
      ok = elems.read(tokens, line_msg);
    else {
      set_msg(errmsg, "line %lld: data at end of file", reader.line_no());
      return fail();
    }
    if (!ok) {
      set_msg(errmsg, "line %lld: %s", reader.line_no(), line_msg);
      return fail();
    }
  }
  if (ret < 0)
    return read_error();
  // Too many data lines fail inside the loop, too few only here.
  if (data_no < data_lines) {
    set_msg(errmsg, "line %lld: file ended early, %lld of %lld data lines read",
            reader.line_no(), data_no, data_lines);
    return fail();
  }

  elems.finish();
  if (geom.view_vertices().empty())
    return fail_msg(errmsg, "no vertices found");
  return true;
}
