/*
 * Writes geometry as OFF text or as bare coordinate lines, to an open FILE or, in the _named
 * functions, through write_output_named. write_off_list joins several geometries into one OFF
 * body: a header with summed counts, the coordinates of every geometry, then the elements of each
 * with their indices shifted. The element count in the header has to match the lines that
 * write_off_elements puts out, so a change to one needs the same change in the other.
 */
#include "geometry/off_file.h"

#include <string>

#include "base/msg_buf.h"
#include "base/out_file.h"

// buf must have room for MSG_SZ bytes. Full red is written as "1.00000 0.00000 0.00000"; the
// decimal point keeps read_off from taking it for an integer colour under the 0/1 rule. Alpha is
// left out at 255, and a colour that is neither index nor value gives an empty text.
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
  if (static_cast<size_t>(len) < sizeof(buf)) {
    out.append(buf, len);
    return;
  }
  // 1e300 with five decimals needs 307 characters, more than buf holds. The extra byte is for the
  // terminator, which snprintf writes but does not count.
  std::string big(len + 1, '\0');
  snprintf(&big[0], big.size(), fmt, prec, val);
  out.append(big.c_str(), len);
}

} // namespace

void write_coords_lines(FILE *file, const geom_if &geom, const char *separator,
                        int sig_digits)
{
  // The sign of sig_digits picks the format: 17 gives 17 significant digits, -5 gives five
  // decimals and 0 gives whole numbers.
  const char *fmt = (sig_digits > 0) ? "%.*g" : "%.*f";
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

void write_off_elements(FILE *file, const geom_if &geom, int vertex_offset)
{
  const col_geom *cols = colours_of(geom);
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
    // Edges and vertex colours are element lines as well: 6 faces, 12 edges and 2 vertex colours
    // add 20 to the count.
    e_total += g->view_faces().size() + g->view_edges().size();
    if (const col_geom *cg = colours_of(*g))
      e_total += cg->vertex_colours().size();
  }
  fprintf(file, "OFF\n%lld %lld 0\n", v_total, e_total);
  for (const geom_if *g : list)
    write_coords_lines(file, *g, " ", sig_digits);
  int offset = 0;
  int prev_offset = 0;
  for (const geom_if *g : list) {
    const int n = static_cast<int>(g->view_vertices().size());
    // A geometry without vertices keeps the offset of the one before it, so its elements index
    // that one's vertices: vertex counts of 8, 0 and 5 give the offsets 0, 0 and 8.
    const int this_offset = n ? offset : prev_offset;
    write_off_elements(file, *g, this_offset);
    prev_offset = this_offset;
    offset += n;
  }
}

bool write_off_list_named(std::string name,
                          const std::vector<const geom_if *> &list,
                          char *errmsg, int sig_digits)
{
  return write_output_named(name, errmsg, [&](FILE *file) {
    write_off_list(file, list, sig_digits);
  });
}

bool write_off_named(std::string name, const geom_if &geom, char *errmsg,
                     int sig_digits)
{
  return write_off_list_named(name, std::vector<const geom_if *>(1, &geom),
                              errmsg, sig_digits);
}

bool write_coords_named(std::string name, const geom_if &geom, char *errmsg,
                        const char *separator, int sig_digits)
{
  return write_output_named(name, errmsg, [&](FILE *file) {
    write_coords_lines(file, geom, separator, sig_digits);
  });
}
