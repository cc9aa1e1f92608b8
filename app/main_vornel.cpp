// vornel: reads OFF models (files, standard input or built-in model names),
// merges them, splits every face into triangles and writes one 3DS file.

#include <algorithm>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/build_3ds.h"
#include "app/vornel_opts.h"
#include "base/msg_buf.h"
#include "geometry/col_geom.h"

namespace {

std::string shown_name(const std::string &name)
{
  return name.empty() || name == "-" ? std::string("stdin") : name;
}

// True when geom has faces and none of them encloses any area: each has
// fewer than three entries or a vector area of no more than rounding (its
// vertices on one line, or its sides running back over each other).
bool all_faces_zero_area(const geom_if &geom)
{
  const std::vector<coord3> &verts = geom.view_vertices();
  const std::vector<std::vector<int>> &faces = geom.view_faces();
  for (const std::vector<int> &face : faces) {
    for (int v : face)
      if (v < 0 || size_t(v) >= verts.size())
        return false;
    if (face.size() < 3)
      continue;
    const coord3 &p0 = verts[face[0]];
    coord3 area(0, 0, 0);
    double extent2 = 0;
    for (size_t i = 0; i < face.size(); i++) {
      const coord3 a = verts[face[i]] - p0;
      area += cross(a, verts[face[(i + 1) % face.size()]] - p0);
      extent2 = std::max(extent2, a.len2());
    }
    if (area.len() > 1e-10 * extent2)
      return false;
  }
  return !faces.empty();
}

} // namespace

int main(int argc, char **argv)
{
  vornel_opts opts;
  opts.parse_args(argc, argv);
  if (opts.input_files.empty())
    opts.input_files.push_back("");

  // What the run is doing, to name it when memory runs out.
  std::string stage;
  try {
    char errmsg[MSG_SZ] = {};
    image_3ds_parts image;
    bool zero_area = false;
    {
      col_geom_v merged;
      for (const std::string &name : opts.input_files) {
        stage = "reading '" + shown_name(name) + "'";
        col_geom_v geom;
        if (!geom.read_input(name, errmsg)) {
          if (!*errmsg)
            opts.report_error(stage + ": no vertices found");
          opts.report_error(errmsg);
        }
        // An input of no vertices is refused however it was read.
        if (geom.view_vertices().empty())
          opts.report_error(stage + ": no vertices found");
        if (*errmsg)
          opts.report_warning(errmsg);
        // Appending to the still empty merged geometry is a copy: take the
        // first input over instead.
        if (&name == &opts.input_files.front())
          merged = std::move(geom);
        else
          merged.append_geom(geom);
      }

      stage = "converting to 3ds";
      if (warn_single_precision(merged, errmsg))
        opts.report_warning(errmsg);
      zero_area = all_faces_zero_area(merged);
      // Triangles go straight into the file image, each face freed once
      // used. A face the tessellator fails on loses triangles: say so.
      char warnmsg[MSG_SZ];
      const bool built = build_3ds_parts(merged, image, warnmsg, errmsg);
      if (*warnmsg)
        opts.report_warning(warnmsg);
      if (!built)
        opts.report_error(errmsg);
    } // the geometry is no longer needed: free it before the image is saved

    // Most readers refuse or misdraw a mesh without faces.
    if (image.triangles == 0)
      opts.report_warning(
          std::string("no face gave a triangle: the file holds vertices only") +
          (zero_area ? " (every face has zero area)" : ""));

    stage = opts.output_file.empty() || opts.output_file == "-"
                ? "writing to standard output"
                : "writing '" + opts.output_file + "'";
    if (!save_3ds_parts(image, opts.output_file, errmsg))
      opts.report_error(errmsg);
  }
  // Every object of the run is freed before a handler runs, so the report
  // has memory to work with; nothing has been written by then.
  catch (const std::bad_alloc &) {
    opts.report_error(stage + ": out of memory");
  }
  catch (const std::length_error &) {
    opts.report_error(stage + ": out of memory");
  }
  catch (const std::exception &e) {
    opts.report_error(stage + ": " + e.what());
  }
  return 0;
}
