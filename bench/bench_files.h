#ifndef QUORLEN_BENCH_BENCH_FILES_H
#define QUORLEN_BENCH_BENCH_FILES_H

// Generated inputs of the end-to-end benchmarks, in a work folder of their
// own: they are some megabytes, so all is removed at exit.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace bench_files {

struct made_files {
  std::string dir;
  std::vector<std::string> files;
};

// Made before the clean-up is registered, so that it is destroyed after it.
inline made_files &made()
{
  static made_files m;
  return m;
}

inline void remove_all()
{
  for (const std::string &f : made().files)
    unlink(f.c_str());
  rmdir(made().dir.c_str());
}

} // namespace bench_files

// A new file of the work folder, removed at exit.
inline std::string work_file(const std::string &name)
{
  bench_files::made_files &m = bench_files::made();
  if (m.dir.empty()) {
    char tmpl[] = "/tmp/vornel_bench_XXXXXX";
    m.dir = mkdtemp(tmpl) ? tmpl : "/tmp";
    atexit(bench_files::remove_all);
  }
  m.files.push_back(m.dir + "/" + name);
  return m.files.back();
}

// A torus grid of nu by nv vertices, each cell a quadrilateral or two
// triangles; empty when the file cannot be written.
inline std::string torus_file(const std::string &name, int nu, int nv,
                              bool quads)
{
  const std::string path = work_file(name);
  FILE *f = fopen(path.c_str(), "w");
  if (!f)
    return std::string();
  fprintf(f, "OFF\n%d %d 0\n", nu * nv, (quads ? 1 : 2) * nu * nv);
  for (int i = 0; i < nu; i++)
    for (int j = 0; j < nv; j++) {
      const double a = 2 * M_PI * i / nu, b = 2 * M_PI * j / nv;
      fprintf(f, "%.9g %.9g %.9g\n", (3 + cos(b)) * cos(a),
              (3 + cos(b)) * sin(a), sin(b));
    }
  for (int i = 0; i < nu; i++)
    for (int j = 0; j < nv; j++) {
      const int p00 = i * nv + j, p01 = i * nv + (j + 1) % nv,
                p10 = ((i + 1) % nu) * nv + j,
                p11 = ((i + 1) % nu) * nv + (j + 1) % nv;
      if (quads)
        fprintf(f, "4 %d %d %d %d\n", p00, p10, p11, p01);
      else
        fprintf(f, "3 %d %d %d\n3 %d %d %d\n", p00, p10, p11, p00, p11, p01);
    }
  fclose(f);
  return path;
}

#endif
