// Reads arbitrary bytes as an OFF stream, then triangulates and writes what
// was read, so that every accepted input also goes through the tessellator.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/msg_buf.h"
#include "geometry/col_geom.h"
#include "geometry/off_file.h"
#include "geometry/triangulate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  FILE *f = size ? fmemopen(const_cast<uint8_t *>(data), size, "r")
                 : fopen("/dev/null", "r");
  if (!f)
    return 0;
  col_geom_v geom;
  char msg[MSG_SZ];
  const bool ok = read_off(f, geom, msg);
  fclose(f);
  if (!ok)
    return 0;

  char *buf = nullptr;
  size_t len = 0;
  if (FILE *out = open_memstream(&buf, &len)) {
    geom.write_off_stream(out, 6);
    fclose(out);
  }
  free(buf);

  col_geom_v fan = geom;
  fan_triangulate(fan, true, colour_value(1), nullptr);
  std::vector<int> face_map;
  triangulate_faces(geom, colour_value(2), GLU_TESS_WINDING_NONZERO, &face_map,
                    msg);
  return 0;
}
