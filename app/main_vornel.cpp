// vornel: reads OFF models (files, standard input or built-in model names),
// merges them, splits every face into triangles and writes one 3DS file.

#include <string>
#include <utility>

#include "app/build_3ds.h"
#include "app/vornel_opts.h"
#include "base/msg_buf.h"
#include "geometry/col_geom.h"

int main(int argc, char **argv)
{
  vornel_opts opts;
  opts.parse_args(argc, argv);
  if (opts.input_files.empty())
    opts.input_files.push_back("");

  char errmsg[MSG_SZ] = {};
  image_3ds_parts image;
  {
    col_geom_v merged;
    for (const std::string &name : opts.input_files) {
      col_geom_v geom;
      if (!geom.read_input(name, errmsg)) {
        if (!*errmsg)
          opts.report_error("reading '" + (name.empty() || name == "-"
                                               ? std::string("stdin")
                                               : name) +
                            "': no vertices found");
        opts.report_error(errmsg);
      }
      if (*errmsg)
        opts.report_warning(errmsg);
      // Appending to the still empty merged geometry is a copy: take the
      // first input over instead.
      if (&name == &opts.input_files.front())
        merged = std::move(geom);
      else
        merged.append_geom(geom);
    }

    if (warn_single_precision(merged, errmsg))
      opts.report_warning(errmsg);
    // Triangles go straight into the file image, each face freed once used.
    // A face the tessellator fails on loses triangles: say so.
    char warnmsg[MSG_SZ];
    const bool built = build_3ds_parts(merged, image, warnmsg, errmsg);
    if (*warnmsg)
      opts.report_warning(warnmsg);
    if (!built)
      opts.report_error(errmsg);
  } // the geometry is no longer needed: free it before the image is saved

  if (!save_3ds_parts(image, opts.output_file, errmsg))
    opts.report_error(errmsg);
  return 0;
}
