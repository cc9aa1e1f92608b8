// End-to-end tests of the converter: the built program is run as a user
// would run it, and its 3DS output is decoded with the tests' own reader.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/build_3ds.h"
#include "app/lib3ds_adapter.h"
#include "base/msg_buf.h"
#include "geometry/geom_if.h"
#include "geometry/triangulate.h"
#include "tests/johnson_facts.h"
#include "tests/scratch_files.h"
#include "tests/std_poly_rows.h"
#include "tests/threeds_reader.h"
#include "tests/uniform_facts.h"

namespace {

const std::string vornel_bin = TEST_BIN_DIR "/vornel";
const std::string examples = TEST_SOURCE_DIR "/examples";

struct run_result {
  std::string out, err;
  int status = -1; // exit status, or -1 when killed by a signal
};

std::vector<unsigned char> bytes_of(const std::string &s)
{
  return std::vector<unsigned char>(s.begin(), s.end());
}

// Each test works in a fresh directory of its own, so that files the
// program leaves behind can be seen.
class vornel_run : public scratch_dir_test {
protected:
  // Runs the program in the test directory with the given arguments and
  // standard input (from a file, or empty). file_limit (bytes, when
  // positive) caps the size of files it may write.
  run_result run(const std::vector<std::string> &args,
                 const std::string &stdin_file = "", long file_limit = 0,
                 const std::string &stdout_file = "")
  {
    const std::string out_path = stdout_file.empty() ? path(".out") : stdout_file;
    const std::string err_path = path(".err");
    pid_t pid = fork();
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0)
        _exit(126);
      int in = open(stdin_file.empty() ? "/dev/null" : stdin_file.c_str(),
                    O_RDONLY);
      int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0 || err < 0)
        _exit(126);
      dup2(in, 0);
      dup2(out, 1);
      dup2(err, 2);
      if (file_limit > 0) {
        rlimit rl{rlim_t(file_limit), rlim_t(file_limit)};
        setrlimit(RLIMIT_FSIZE, &rl);
        signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails
      }
      unsetenv("POSIXLY_CORRECT");
      std::vector<char *> argv;
      argv.push_back(const_cast<char *>("vornel"));
      for (const auto &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
      argv.push_back(nullptr);
      execv(vornel_bin.c_str(), argv.data());
      _exit(127);
    }
    run_result r;
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    if (stdout_file.empty()) {
      r.out = slurp(out_path);
      unlink(out_path.c_str());
    }
    r.err = slurp(err_path);
    unlink(err_path.c_str());
    return r;
  }

  // The directory's entries apart from the ones the test made itself.
  std::set<std::string> left_over(const std::set<std::string> &before)
  {
    std::set<std::string> now = dir_entries(dir), extra;
    for (const auto &n : now)
      if (!before.count(n))
        extra.insert(n);
    return extra;
  }
};

const char *help_text =
    "\n"
    "Usage: vornel [options] input_files\n"
    "\n"
    "Read one or more files in OFF format, combine them into a single file "
    "and\n"
    "output in 3ds format. input_files is the list of files to process, or "
    "if\n"
    "not given read from standard input\n"
    "\n"
    "Options\n"
    "  -h,--help this help message (run 'kovrit -H help' for general help)\n"
    "  --version version information\n"
    "  -o <file> write output to file (default: write to standard output)\n"
    "\n"
    "\n";

const char *version_start = "vornel: Quorlen 0.20.pre17 - ";

// Command lines that end before any output, with what they print.
struct cli_case {
  std::vector<std::string> args;
  std::string out; // expected stdout; "@version" for the version line
  std::string err; // expected stderr
  int status;
};

TEST_F(vornel_run, command_lines_without_conversion)
{
  const std::string cube = examples + "/cube.off";
  const std::vector<cli_case> cases = {
      {{"--help"}, help_text, "", 0},
      {{"-h"}, help_text, "", 0},
      {{cube, "--help", "-x"}, help_text, "", 0},
      {{"-o", "--help"}, help_text, "", 0},
      {{"--", "--help"}, help_text, "", 0},
      {{"--version"}, "@version", "", 0},
      {{"-h", "--version"}, "@version", "", 0},
      {{"-x"}, "", "vornel: error: -x: unknown option\n", 1},
      {{"-hx"}, help_text, "", 0},
      {{"-xh"}, "", "vornel: error: -x: unknown option\n", 1},
      {{"--verbose", "-h"}, "", "vornel: error: --verbose: unknown option\n", 1},
      {{cube, "--out=x.3ds"}, "", "vornel: error: --out=x.3ds: unknown option\n",
       1},
      {{cube, "-o"}, "", "vornel: error: -o: missing argument\n", 1},
  };
  for (const auto &c : cases) {
    std::string line;
    for (const auto &a : c.args)
      line += " " + a;
    SCOPED_TRACE("vornel" + line);
    run_result r = run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    if (c.out == "@version") {
      EXPECT_EQ(r.out.rfind(version_start, 0), 0u) << r.out;
      EXPECT_TRUE(!r.out.empty() && r.out.back() == '\n');
    }
    else
      EXPECT_EQ(r.out, c.out);
  }
  EXPECT_TRUE(left_over({}).empty());
}

// Inputs that fail: the message goes to standard error, nothing to standard
// output, and an existing output file is kept as it was.
TEST_F(vornel_run, bad_inputs_write_nothing)
{
  spit(path("bad_index.off"), "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n");
  spit(path("no_verts.off"), "OFF\n0 0 0\n");
  spit(path("empty.off"), "");
  spit(path("old.3ds"), "OLD DATA");
  const std::set<std::string> before = dir_entries(dir);

  struct bad_case {
    std::vector<std::string> args;
    std::string stdin_file;
    std::string err_start; // stderr must begin with this
  };
  const std::string cube = examples + "/cube.off";
  const std::vector<bad_case> cases = {
      {{"bad_index.off"}, "",
       "vornel: error: reading 'bad_index.off': line 6: face index: '3' is "
       "not in range 0 to 2\n"},
      // a later input fails after an earlier one was read
      {{cube, "bad_index.off", "-o", "old.3ds"}, "",
       "vornel: error: reading 'bad_index.off': line 6: "},
      {{"-o", "new.3ds", "bad_index.off"}, "",
       "vornel: error: reading 'bad_index.off': line 6: "},
      {{"-o", "old.3ds"}, path("empty.off"),
       "vornel: error: reading 'stdin': assuming file is list of coordinates: "
       "no coordinates found\n"},
      {{"-", "-o", "old.3ds"}, path("empty.off"),
       "vornel: error: reading 'stdin': "},
      {{"no_verts.off", "-o", "old.3ds"}, "",
       "vornel: error: reading 'no_verts.off': no vertices found\n"},
      {{"no_such_file_or_model", "-o", "old.3ds"}, "",
       "vornel: error: could not open inputfile 'no_such_file_or_model': "},
      {{"u81", "-o", "old.3ds"}, "",
       "vornel: error: could not open inputfile 'u81': uniform polyhedron "
       "number out of range\n"},
  };
  for (const auto &c : cases) {
    std::string line;
    for (const auto &a : c.args)
      line += " " + a;
    SCOPED_TRACE("vornel" + line);
    run_result r = run(c.args, c.stdin_file);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind(c.err_start, 0), 0u) << r.err;
    // one line, and a real message after the error prefix
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_GT(r.err.size(), std::string("vornel: error: \n").size());
    EXPECT_EQ(slurp(path("old.3ds")), "OLD DATA");
    EXPECT_TRUE(left_over(before).empty());
  }
}

// ---- geometry checks of a decoded file ----

using vec3 = std::array<double, 3>;

vec3 to_vec(const std::array<float, 3> &p) { return {p[0], p[1], p[2]}; }
vec3 sub(vec3 a, vec3 b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
vec3 cross(vec3 a, vec3 b)
{
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
          a[0] * b[1] - a[1] * b[0]};
}
double dot(vec3 a, vec3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double len(vec3 a) { return std::sqrt(dot(a, a)); }

struct measures {
  double area = 0, volume = 0;
  int euler = 0; // V - E + F
};

measures measure(const threeds::mesh &m)
{
  measures r;
  std::set<std::pair<int, int>> edges;
  for (const auto &f : m.faces) {
    vec3 a = to_vec(m.verts[f[0]]), b = to_vec(m.verts[f[1]]),
         c = to_vec(m.verts[f[2]]);
    vec3 n = cross(sub(b, a), sub(c, a));
    r.area += len(n) / 2;
    r.volume += dot(a, cross(b, c)) / 6;
    for (int j = 0; j < 3; j++) {
      int u = f[j], v = f[(j + 1) % 3];
      edges.insert({std::min(u, v), std::max(u, v)});
    }
  }
  r.euler = int(m.verts.size()) - int(edges.size()) + int(m.faces.size());
  return r;
}

// The layout every converted file shares: frame count 360, one node per
// mesh, named after it, instance "01", no parent, one key per track with
// scale 1.
void expect_nodes_match_meshes(const threeds::file &f)
{
  ASSERT_TRUE(f.ok) << f.err;
  EXPECT_EQ(f.frames, 360);
  ASSERT_EQ(f.nodes.size(), f.meshes.size());
  for (size_t i = 0; i < f.meshes.size(); i++) {
    EXPECT_EQ(f.nodes[i].name, f.meshes[i].name);
    EXPECT_EQ(f.nodes[i].instance, "01");
    EXPECT_EQ(f.nodes[i].parent, 65535);
    EXPECT_EQ(f.nodes[i].id, int(i));
    EXPECT_EQ(f.nodes[i].pos_keys, 1);
    EXPECT_EQ(f.nodes[i].rot_keys, 1);
    EXPECT_EQ(f.nodes[i].scl_keys, 1);
    EXPECT_EQ(f.nodes[i].scl, (std::array<float, 3>{1, 1, 1}));
    EXPECT_EQ(f.nodes[i].pos, (std::array<float, 3>{0, 0, 0}));
    const auto &m = f.meshes[i];
    EXPECT_EQ(std::max(m.texels, 0), int(m.verts.size()));
    for (const auto &t : m.texcos)
      EXPECT_EQ(t, (std::array<float, 2>{0, 0}));
    for (const auto &fc : m.faces)
      for (int j = 0; j < 3; j++)
        ASSERT_LT(fc[j], m.verts.size());
  }
}

TEST_F(vornel_run, platonic_examples_convert_to_closed_surfaces)
{
  struct solid {
    std::string file;
    size_t verts, faces;
    double area, volume; // edge 2
  };
  const double phi = (1 + std::sqrt(5.0)) / 2;
  const std::vector<solid> solids = {
      {"cube.off", 8, 12, 24, 8},
      {"icosahedron.off", 12, 20, 20 * std::sqrt(3.0),
       5.0 / 12 * (3 + std::sqrt(5.0)) * 8},
  };
  for (const auto &s : solids) {
    SCOPED_TRACE(s.file);
    run_result r = run({"-o", "out.3ds", examples + "/" + s.file});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    threeds::file f = threeds::read(bytes_of(slurp(path("out.3ds"))));
    expect_nodes_match_meshes(f);
    ASSERT_EQ(f.meshes.size(), 1u);
    const auto &m = f.meshes[0];
    EXPECT_EQ(m.name, "vornel");
    EXPECT_EQ(m.verts.size(), s.verts);
    EXPECT_EQ(m.faces.size(), s.faces);
    measures ms = measure(m);
    EXPECT_NEAR(ms.area, s.area, 1e-5);
    // outward faces stay outward: a positive volume
    EXPECT_NEAR(ms.volume, s.volume, 1e-5);
    EXPECT_EQ(ms.euler, 2);
    // every vertex lies on the circumsphere
    const double rad = s.verts == 8 ? std::sqrt(3.0) : std::sqrt(1 + phi * phi);
    for (const auto &v : m.verts)
      EXPECT_NEAR(len(to_vec(v)), rad, 1e-6);
    unlink(path("out.3ds").c_str());
  }
}

// Built-in uniform polyhedra by number. A convex n-gon gives n - 2
// triangles; a star {n/d} (d > 1) filled by the nonzero rule gains a vertex
// at each of its n (d - 1) crossings, 2n of them on its outline, and so
// 2 n (d - 1) - 2 triangles.
TEST_F(vornel_run, uniform_models_convert_to_their_triangles)
{
  const auto &facts = uniform_facts::entries();
  for (int i = 0; i < 80; i++) {
    const std::string name = "u" + std::to_string(i + 1);
    SCOPED_TRACE(name);
    size_t tris = 0, verts = facts[i].verts;
    for (const auto &k : facts[i].faces) {
      tris += k.count * (k.d == 1 ? k.n - 2 : 2 * k.n * (k.d - 1) - 2);
      verts += k.count * k.n * (k.d - 1);
    }
    run_result r = run({"-o", "out.3ds", name});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    threeds::file f = threeds::read(bytes_of(slurp(path("out.3ds"))));
    ASSERT_EQ(f.meshes.size(), 1u);
    EXPECT_EQ(f.meshes[0].faces.size(), tris);
    EXPECT_EQ(f.meshes[0].verts.size(), verts);
  }
  // a name and a symbol give the same file as the number
  const std::string snub_cube = run({"u12"}).out;
  for (const std::string name : {"u_snub_cube", "u_|2_3_4", "U_SNUB_CUBE"})
    EXPECT_EQ(run({name}).out, snub_cube) << name;
}

// Standard output, "-o -", "-o FILE" and standard input all carry the same
// bytes, and no other file appears.
TEST_F(vornel_run, every_destination_gets_the_same_bytes)
{
  const std::string cube = examples + "/cube.off";
  run_result to_file = run({cube, "-o", "a.3ds"});
  ASSERT_EQ(to_file.status, 0) << to_file.err;
  const std::string want = slurp(path("a.3ds"));
  ASSERT_FALSE(want.empty());
  EXPECT_TRUE(threeds::read(bytes_of(want)).ok);

  const std::vector<std::pair<std::vector<std::string>, std::string>> runs = {
      {{cube}, ""},
      {{"-o", "-", cube}, ""},
      {{}, cube},
      {{"-"}, cube},
      {{"-o", "-"}, cube},
  };
  for (const auto &rc : runs) {
    std::string line;
    for (const auto &a : rc.first)
      line += " " + a;
    SCOPED_TRACE("vornel" + line + (rc.second.empty() ? "" : " < cube.off"));
    run_result r = run(rc.first, rc.second);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.out == want) << "standard output differs from the file";
  }
  EXPECT_EQ(dir_entries(dir), std::set<std::string>{"a.3ds"});

  // A pipe cannot seek: the data must still arrive whole.
  const std::string cmd = "cd '" + dir + "' && '" + vornel_bin + "' '" + cube +
                          "' 2>piped.err | cat > piped.3ds";
  ASSERT_EQ(system(cmd.c_str()), 0);
  EXPECT_EQ(slurp(path("piped.err")), "");
  EXPECT_TRUE(slurp(path("piped.3ds")) == want) << "piped data differs";
}

TEST_F(vornel_run, inputs_merge_in_command_line_order)
{
  const std::string cube = examples + "/cube.off";
  const std::string ico = examples + "/icosahedron.off";
  spit(path("-dash.off"), slurp(ico));
  struct order_case {
    std::vector<std::string> args;
    std::string out;
  };
  const std::vector<order_case> cases = {
      {{"-o", "1.3ds", cube, ico}, "1.3ds"},
      {{cube, "-o", "2.3ds", ico}, "2.3ds"},
      {{cube, ico, "-o", "3.3ds"}, "3.3ds"},
      {{"-o", "never.3ds", cube, "-o", "4.3ds", ico}, "4.3ds"},
      {{"-o", "5.3ds", cube, "--", "-dash.off"}, "5.3ds"},
  };
  std::string first;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.out);
    run_result r = run(c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string got = slurp(path(c.out));
    if (first.empty())
      first = got;
    else
      EXPECT_TRUE(got == first) << "differs from the first command line";
  }
  EXPECT_EQ(access(path("never.3ds").c_str(), F_OK), -1);

  threeds::file f = threeds::read(bytes_of(first));
  expect_nodes_match_meshes(f);
  ASSERT_EQ(f.meshes.size(), 1u);
  const auto &m = f.meshes[0];
  ASSERT_EQ(m.verts.size(), 20u);
  ASSERT_EQ(m.faces.size(), 32u);
  // cube vertices first, then the icosahedron's, whose indices are shifted
  for (size_t i = 0; i < 8; i++)
    for (int k = 0; k < 3; k++)
      EXPECT_EQ(std::fabs(m.verts[i][k]), 1.0f);
  for (size_t i = 0; i < 12; i++)
    EXPECT_EQ(m.faces[i][0] < 8 && m.faces[i][1] < 8 && m.faces[i][2] < 8, true);
  for (size_t i = 12; i < 32; i++)
    EXPECT_EQ(m.faces[i][0] >= 8 && m.faces[i][1] >= 8 && m.faces[i][2] >= 8,
              true);
  EXPECT_EQ(measure(m).euler, 4); // two spheres
}

// Built-in model names: each gives the vertices of its model and, a face of
// n sides giving n - 2 triangles, its triangle count (a symmetry model's
// arrow: two pentagons, three quadrilaterals, two triangles per copy).
// Polygon-based names give unit-edge solids whose areas are sums of unit
// polygons (triangle t, square 1, pentagon p5, hexagon p6). A pentagram face
// is filled as its star, a 10-gon of 8 triangles with 5 crossing vertices,
// whose split sides are no longer the side faces' edges: each star has 17
// edges, so V - E + F = 20 - (34 + 20) + 26 = -8.
TEST_F(vornel_run, built_in_names_give_their_models)
{
  const double t = std::sqrt(3.0) / 4, p5 = 1.7204774005889669,
               p6 = 3 * std::sqrt(3.0) / 2;
  const double phi = (1 + std::sqrt(5.0)) / 2;
  // The star of a unit pentagram: the inner pentagon and five tips.
  const double inner = 1 / (phi * phi * phi), tip = 1 / (phi * phi);
  const double star =
      p5 * inner * inner + 5 * 0.5 * tip * tip * std::sin(M_PI / 5);
  const struct {
    const char *name;
    size_t verts, tris;
    int euler;
    double area; // NaN: not checked
  } cases[] = {
      {"cube", 8, 12, 2, 6},
      {"snub cube", 24, 32 + 6 * 2, 2, 32 * t + 6},
      {"cube_d", 6, 8, 2, NAN},
      {"ico_d", 20, 12 * 3, 2, NAN},
      {"rd", 14, 12 * 2, 2, NAN},
      {"rt", 32, 30 * 2, 2, NAN},
      {"tri_tet", 8, 12, 2, NAN},
      {"ud_tri_tet", 8, 12, 2, NAN},
      {"sym_C1", 9, 14, 2, NAN},
      {"sym_D5h", 9 * 20, 14 * 20, 2 * 20, NAN},
      {"sym_Oh", 9 * 48, 14 * 48, 2 * 48, NAN},
      {"sym_Ih", 9 * 120, 14 * 120, 2 * 120, NAN},
      {"pri5", 10, 16, 2, 5 + 2 * p5},
      {"pyr4", 5, 6, 2, 1 + 4 * t},
      {"dip4", 6, 8, 2, 8 * t},
      {"cup3", 9, 14, 2, 4 * t + 3 + p6},
      {"ort3", 12, 20, 2, 8 * t + 6},
      {"gyr5", 20, 36, 2, 10 * t + 10 + 2 * p5},
      {"snu2", 8, 12, 2, 12 * t},
      {"snu3", 12, 20, 2, 20 * t},
      {"snu4", 16, 28, 2, 24 * t + 2},
      {"pri6/2", 12, 16, 4, 2 * (3 + 2 * t)},
      {"pri5/2", 20, 26, -8, 5 + 2 * star},
      {"ant5/2", 20, 26, -8, 10 * t + 2 * star},
      {"ant5/3", 20, 26, -8, 10 * t + 2 * star},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    run_result r = run({c.name, "-o", "out.3ds"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    threeds::file f = threeds::read(bytes_of(slurp(path("out.3ds"))));
    expect_nodes_match_meshes(f);
    ASSERT_EQ(f.meshes.size(), 1u);
    EXPECT_EQ(f.meshes[0].verts.size(), c.verts);
    EXPECT_EQ(f.meshes[0].faces.size(), c.tris);
    const measures ms = measure(f.meshes[0]);
    EXPECT_EQ(ms.euler, c.euler);
    if (!std::isnan(c.area)) {
      EXPECT_NEAR(ms.area, c.area, 1e-5);
    }
    unlink(path("out.3ds").c_str());
  }

  const struct {
    const char *name;
    const char *err;
  } failing[] = {
      {"no_such_model", "vornel: error: could not open inputfile "
                        "'no_such_model': \n"},
      {"sym_X", "vornel: error: could not open inputfile 'sym_X': unknown "
                "symmetry type\n"},
      {"pyr7", "vornel: error: could not open inputfile 'pyr7': polyhedron "
               "cannot have unit edges\n"},
      {"pyr7/8", "vornel: error: could not open inputfile 'pyr7/8': "
                 "polyhedron cannot have unit edges\n"},
      {"snu6/5", "vornel: error: could not open inputfile 'snu6/5': "
                 "polyhedron cannot have unit edges\n"},
  };
  for (const auto &c : failing) {
    run_result r = run({c.name, "-o", "out.3ds"});
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(access(path("out.3ds").c_str(), F_OK), -1) << c.name;
  }
}

TEST_F(vornel_run, files_and_built_in_names_merge_in_order)
{
  run_result r = run({"-o", "out.3ds", examples + "/cube.off", "sym_C1",
                      examples + "/icosahedron.off"});
  ASSERT_EQ(r.status, 0) << r.err;
  threeds::file f = threeds::read(bytes_of(slurp(path("out.3ds"))));
  ASSERT_EQ(f.meshes.size(), 1u);
  const auto &m = f.meshes[0];
  ASSERT_EQ(m.verts.size(), 8u + 9u + 12u);
  ASSERT_EQ(m.faces.size(), 12u + 14u + 20u);
  // Each model's triangles use only its own vertices, in input order.
  const size_t v_first[] = {0, 8, 17, 29};
  const size_t f_first[] = {0, 12, 26, 46};
  for (int part = 0; part < 3; part++)
    for (size_t t = f_first[part]; t < f_first[part + 1]; t++)
      for (int k = 0; k < 3; k++) {
        EXPECT_GE(m.faces[t][k], v_first[part]) << t;
        EXPECT_LT(m.faces[t][k], v_first[part + 1]) << t;
      }
  // The arrow's first vertex sits at its offset from the origin.
  EXPECT_EQ(m.verts[8], (std::array<float, 3>{0.1f, 0.2f, 0.4f}));
  EXPECT_EQ(measure(m).euler, 6);
}

// What reaches the file: only triangles of faces, single-precision
// coordinates, no colours.
TEST_F(vornel_run, faces_edges_colours_and_precision)
{
  // A convex pentagon, two edge lines and a vertex that no face uses.
  const std::string verts =
      "1 0 0\n0.30901699437494745 0.95105651629515353 0\n"
      "-0.80901699437494734 0.58778525229247325 0\n"
      "-0.80901699437494756 -0.58778525229247303 0\n"
      "0.30901699437494723 -0.95105651629515364 0\n"
      "0.1 16777217 1e-50\n";
  spit(path("plain.off"),
       "OFF\n6 3 0\n" + verts + "5 0 1 2 3 4\n2 0 2\n2 1 3\n");
  spit(path("coloured.off"), "OFF\n6 4 0\n" + verts +
                                 "5 0 1 2 3 4 255 0 0\n2 0 2 0 0 1\n"
                                 "2 1 3 3\n1 5 0.5 0.5 0.5\n");

  run_result a = run({"plain.off"});
  run_result b = run({"coloured.off"});
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_TRUE(a.out == b.out) << "colours changed the 3DS data";

  threeds::file f = threeds::read(bytes_of(a.out));
  expect_nodes_match_meshes(f);
  ASSERT_EQ(f.meshes.size(), 1u);
  const auto &m = f.meshes[0];
  ASSERT_EQ(m.verts.size(), 6u);
  EXPECT_EQ(m.faces.size(), 3u); // pentagon: n - 2 triangles, nothing else
  EXPECT_NEAR(measure(m).area, 2.5 * std::sin(2 * M_PI / 5), 1e-6);
  for (const auto &fc : m.faces)
    for (int j = 0; j < 3; j++)
      EXPECT_LT(fc[j], 5) << "the lone vertex is in no triangle";
  // round to nearest: 16777217 lies half way and goes to the even float
  EXPECT_EQ(m.verts[5][0], 0.1f);
  EXPECT_EQ(m.verts[5][1], 16777216.0f);
  EXPECT_EQ(m.verts[5][2], 0.0f);
}

// Faces that are not convex: an L-shaped hexagon (area 3) and a bow-tie
// whose sides cross (two lobes of area 1/4, joined at a new vertex).
TEST_F(vornel_run, concave_and_crossing_faces)
{
  spit(path("shapes.off"), "OFF\n10 2 0\n"
                           "0 0 0\n2 0 0\n2 1 0\n1 1 0\n1 2 0\n0 2 0\n"
                           "0 0 1\n1 0 1\n0 1 1\n1 1 1\n"
                           "6 0 1 2 3 4 5\n4 6 7 8 9\n");
  run_result r = run({"shapes.off"});
  ASSERT_EQ(r.status, 0) << r.err;
  threeds::file f = threeds::read(bytes_of(r.out));
  expect_nodes_match_meshes(f);
  ASSERT_EQ(f.meshes.size(), 1u);
  const auto &m = f.meshes[0];
  ASSERT_EQ(m.verts.size(), 11u);
  EXPECT_EQ(m.verts[10], (std::array<float, 3>{0.5f, 0.5f, 1}));
  EXPECT_EQ(m.faces.size(), 6u); // 6 - 2 triangles, then one per lobe
  EXPECT_NEAR(measure(m).area, 3.5, 1e-6);
}

TEST_F(vornel_run, vertices_without_faces_and_qhull_warning)
{
  spit(path("points.off"), "OFF\n3 0 0\n0 0 0\n1 2 3\n-1 0 4\n");
  spit(path("hull.off"), "3\n4 1 0\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n"
                         "3 0 1 2\n");
  spit(path("pts.txt"), "1,2,3\n4 5 6\n");
  struct read_case {
    std::vector<std::string> args;
    std::string err;
    size_t verts, faces;
    size_t at; // a vertex to check, and where it must be
    std::array<float, 3> vert;
  };
  const std::vector<read_case> cases = {
      {{"points.off"},
       "vornel: warning: no face gave a triangle: the file holds vertices "
       "only\n",
       3, 0, 1, {1, 2, 3}},
      // A hull program's output: read with a warning, converted all the
      // same.
      {{"hull.off"},
       "vornel: warning: reading 'hull.off': assuming file has Qhull OFF "
       "output format\n",
       4, 1, 3, {0, 0, 1}},
      // A plain list of coordinates, after an OFF file: one warning, and
      // the points follow the cube's vertices.
      {{examples + "/cube.off", "pts.txt"},
       "vornel: warning: reading 'pts.txt': assuming file is list of "
       "coordinates\n",
       10, 12, 9, {4, 5, 6}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.args.back());
    run_result r = run(c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, c.err);
    threeds::file f = threeds::read(bytes_of(r.out));
    expect_nodes_match_meshes(f);
    ASSERT_EQ(f.meshes.size(), 1u);
    ASSERT_EQ(f.meshes[0].verts.size(), c.verts);
    EXPECT_EQ(f.meshes[0].faces.size(), c.faces);
    EXPECT_EQ(f.meshes[0].verts[c.at], c.vert);
  }

  // A face the tessellator fails on (a corner beyond single precision) is
  // not lost in silence.
  spit(path("huge.off"), "OFF\n4 1 0\n0 0 0\n1e39 0 0\n1 1 0\n0 1 0\n"
                         "4 0 1 2 3\n");
  run_result r = run({"huge.off"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "vornel: warning: triangulating face 0: a coordinate is "
                   "too large\n");
}

// A failed save or write is an error with status 1; the old file stays and
// no partial or temporary file is left.
TEST_F(vornel_run, failed_saves_are_errors)
{
  const std::string cube = examples + "/cube.off";

  run_result r = run({cube, "-o", "no_dir/out.3ds"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vornel: error: could not save 3ds file 'no_dir/out.3ds': "
                   "No such file or directory\n");

  mkdir(path("sub").c_str(), 0755);
  r = run({cube, "-o", "sub"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("vornel: error: could not save 3ds file 'sub': ", 0),
            0u)
      << r.err;
  rmdir(path("sub").c_str());

  // A full disk: the new data does not fit under the file-size limit.
  spit(path("old.3ds"), "OLD DATA");
  r = run({cube, "-o", "old.3ds"}, "", 100);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("vornel: error: could not save 3ds file 'old.3ds': ",
                        0),
            0u)
      << r.err;
  EXPECT_EQ(slurp(path("old.3ds")), "OLD DATA");
  EXPECT_EQ(dir_entries(dir), std::set<std::string>{"old.3ds"});

  // Replacing a file keeps its mode.
  spit(path("ro.3ds"), "OLD");
  chmod(path("ro.3ds").c_str(), 0640);
  r = run({cube, "-o", "ro.3ds"});
  EXPECT_EQ(r.status, 0) << r.err;
  struct stat st;
  ASSERT_EQ(stat(path("ro.3ds").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_TRUE(threeds::read(bytes_of(slurp(path("ro.3ds")))).ok);

  // Through a symbolic link the file it points to is replaced, not the link.
  spit(path("ro.3ds"), "OLD");
  ASSERT_EQ(symlink("ro.3ds", path("link.3ds").c_str()), 0);
  r = run({cube, "-o", "link.3ds"});
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(lstat(path("link.3ds").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_TRUE(threeds::read(bytes_of(slurp(path("ro.3ds")))).ok);
  EXPECT_EQ(dir_entries(dir),
            (std::set<std::string>{"link.3ds", "old.3ds", "ro.3ds"}));

  // A write-protected file is not replaced behind its protection (root
  // may write any file, so only another user sees this).
  if (geteuid() != 0) {
    spit(path("locked.3ds"), "OLD");
    chmod(path("locked.3ds").c_str(), 0444);
    r = run({cube, "-o", "locked.3ds"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vornel: error: could not save 3ds file 'locked.3ds': "
                     "Permission denied\n");
    EXPECT_EQ(slurp(path("locked.3ds")), "OLD");
    EXPECT_EQ(dir_entries(dir).size(), 4u);
  }
}

// A dangling link given to -o gets the file it names; a loop is refused.
TEST_F(vornel_run, links_given_to_o)
{
  const std::string cube = examples + "/cube.off";
  ASSERT_EQ(symlink("made.3ds", path("dangling.3ds").c_str()), 0);
  run_result r = run({cube, "-o", "dangling.3ds"});
  EXPECT_EQ(r.status, 0) << r.err;
  struct stat st;
  ASSERT_EQ(lstat(path("dangling.3ds").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_TRUE(threeds::read(bytes_of(slurp(path("made.3ds")))).ok);

  ASSERT_EQ(symlink("loop.3ds", path("loop.3ds").c_str()), 0);
  r = run({cube, "-o", "loop.3ds"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vornel: error: could not save 3ds file 'loop.3ds': "
                   "Too many levels of symbolic links\n");
  ASSERT_EQ(lstat(path("loop.3ds").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(dir_entries(dir),
            (std::set<std::string>{"dangling.3ds", "loop.3ds", "made.3ds"}));
}

// Devices are written in place, never replaced; a full one is an error.
// The test makes its own device nodes, so a fault cannot harm the system's.
TEST_F(vornel_run, devices_are_written_in_place)
{
  const std::string cube = examples + "/cube.off";
  if (mknod(path("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0 ||
      mknod(path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
    GTEST_SKIP() << "device nodes cannot be made here";

  run_result r = run({cube}, "", 0, path("full"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vornel: error: could not write 3ds data to standard "
                   "output: No space left on device\n");

  r = run({cube, "-o", "full"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vornel: error: could not save 3ds file 'full': No "
                   "space left on device\n");

  r = run({cube, "-o", "null"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  for (const char *dev : {"full", "null"}) {
    struct stat st;
    ASSERT_EQ(stat(path(dev).c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << dev;
  }
  EXPECT_EQ(dir_entries(dir), (std::set<std::string>{"full", "null"}));
}

// ---- geometry beyond one mesh ----

struct plain_mesh {
  std::vector<std::array<float, 3>> verts;
  std::vector<std::array<int, 3>> tris;

  std::string off() const
  {
    std::string s = "OFF\n" + std::to_string(verts.size()) + " " +
                    std::to_string(tris.size()) + " 0\n";
    char buf[96];
    for (const auto &v : verts) {
      snprintf(buf, sizeof buf, "%.9g %.9g %.9g\n", v[0], v[1], v[2]);
      s += buf;
    }
    for (const auto &t : tris) {
      snprintf(buf, sizeof buf, "3 %d %d %d\n", t[0], t[1], t[2]);
      s += buf;
    }
    return s;
  }
};

// A grid of nx by ny unit-spaced vertices split into triangles, with a few
// vertices that no face uses.
plain_mesh grid(int nx, int ny, int lone)
{
  plain_mesh m;
  for (int j = 0; j < ny; j++)
    for (int i = 0; i < nx; i++)
      m.verts.push_back({float(i), float(j), 0});
  for (int k = 0; k < lone; k++)
    m.verts.push_back({float(k), 0, 5});
  for (int j = 0; j + 1 < ny; j++)
    for (int i = 0; i + 1 < nx; i++) {
      int a = j * nx + i, b = a + 1, c = a + nx, d = c + 1;
      m.tris.push_back({a, b, d});
      m.tris.push_back({a, d, c});
    }
  return m;
}

// n triangles that share no vertex, every tenth one degenerate (a corner
// repeated), so meshes fill up by vertices rather than by faces.
plain_mesh soup(int n)
{
  plain_mesh m;
  for (int k = 0; k < n; k++) {
    const int a = int(m.verts.size());
    for (int c = 0; c < 3; c++)
      m.verts.push_back({float(k), float(c), float(c == 2)});
    if (k % 10 == 0)
      m.tris.push_back({a, a, a + 1});
    else
      m.tris.push_back({a, a + 1, a + 2});
  }
  return m;
}

using tri_key = std::array<std::array<float, 3>, 3>;

// A triangle by its corner points, rotated to start at the smallest corner
// (the orientation is kept).
tri_key key_of(std::array<float, 3> a, std::array<float, 3> b,
               std::array<float, 3> c)
{
  tri_key t{a, b, c};
  int m = 0;
  for (int i = 1; i < 3; i++)
    if (t[i] < t[m])
      m = i;
  return {t[m], t[(m + 1) % 3], t[(m + 2) % 3]};
}

TEST_F(vornel_run, large_geometry_is_split_into_meshes)
{
  struct split_case {
    std::string name;
    plain_mesh in;
    size_t min_meshes;
  };
  const std::vector<split_case> cases = {
      {"grid", grid(300, 250, 7), 3}, // more faces than two meshes hold
      {"soup", soup(25000), 2},       // few faces, too many vertices
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(c.in.verts.size(), 65535u);
    spit(path("in.off"), c.in.off());
    run_result r = run({"in.off", "-o", "out.3ds"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    threeds::file f = threeds::read(bytes_of(slurp(path("out.3ds"))));
    expect_nodes_match_meshes(f);
    ASSERT_GE(f.meshes.size(), c.min_meshes);

    // Names: "vornel" first, then numbered, each within 10 characters.
    for (size_t i = 0; i < f.meshes.size(); i++) {
      char want[32];
      snprintf(want, sizeof want, "vornel%04zu", i + 1);
      EXPECT_EQ(f.meshes[i].name, i == 0 ? std::string("vornel") : want);
      EXPECT_LE(f.meshes[i].name.size(), 10u);
    }

    // Every input triangle is written exactly once with the same corners
    // and orientation, and every vertex (unused ones too) is somewhere.
    std::map<tri_key, int> want;
    for (const auto &t : c.in.tris)
      want[key_of(c.in.verts[t[0]], c.in.verts[t[1]], c.in.verts[t[2]])]++;
    std::map<tri_key, int> got;
    std::set<std::array<float, 3>> seen_verts;
    for (const auto &m : f.meshes) {
      EXPECT_LE(m.verts.size(), 65535u);
      EXPECT_LE(m.faces.size(), 65535u);
      for (const auto &v : m.verts)
        seen_verts.insert(v);
      for (const auto &fc : m.faces)
        got[key_of(m.verts[fc[0]], m.verts[fc[1]], m.verts[fc[2]])]++;
    }
    EXPECT_TRUE(got == want) << "triangles lost, repeated or changed";
    const std::set<std::array<float, 3>> all(c.in.verts.begin(),
                                             c.in.verts.end());
    EXPECT_TRUE(seen_verts == all) << "vertices lost";
  }
}

// The output opens in a common 3D tool, which sees the same counts.
TEST_F(vornel_run, output_opens_in_a_3d_tool)
{
  if (system("command -v assimp >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "assimp is not installed";
  const plain_mesh big = grid(300, 250, 0);
  const long nfaces = long(big.tris.size());
  spit(path("grid.off"), big.off());
  struct tool_case {
    std::vector<std::string> args;
    long meshes_min, faces;
  };
  const std::vector<tool_case> cases = {
      {{examples + "/cube.off", "-o", "out.3ds"}, 1, 12},
      {{"grid.off", "-o", "out.3ds"}, 3, nfaces},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.args[0]);
    run_result r = run(c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string cmd = "assimp info '" + path("out.3ds") + "' 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
      text.append(buf, n);
    EXPECT_EQ(pclose(p), 0) << text;
    auto field = [&](const std::string &name) {
      size_t at = text.find("\n" + name + ":");
      if (at == std::string::npos)
        return -1L;
      return std::strtol(text.c_str() + at + name.size() + 2, nullptr, 10);
    };
    threeds::file f = threeds::read(bytes_of(slurp(path("out.3ds"))));
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(field("Meshes"), long(f.meshes.size()));
    EXPECT_GE(long(f.meshes.size()), c.meshes_min);
    EXPECT_EQ(field("Faces"), c.faces);
    long verts = 0;
    for (const auto &m : f.meshes)
      verts += long(m.verts.size());
    EXPECT_EQ(field("Vertices"), verts);
  }
}

// The builder on geometries that the program itself never hands it.
TEST(build_3ds, geometries_outside_the_converters_reach)
{
  auto decode = [](l3ds_file_ptr file) {
    std::vector<unsigned char> bytes;
    std::string why;
    EXPECT_TRUE(l3ds_file_write_memory(file.get(), bytes, why)) << why;
    return threeds::read(bytes);
  };
  char msg[MSG_SZ];

  geom_v empty;
  l3ds_file_ptr file = build_3ds_file(empty, msg);
  ASSERT_NE(file, nullptr);
  EXPECT_STREQ(msg, "");
  threeds::file f = decode(std::move(file));
  expect_nodes_match_meshes(f);
  ASSERT_EQ(f.meshes.size(), 1u);
  EXPECT_EQ(f.meshes[0].name, "vornel");
  EXPECT_TRUE(f.meshes[0].verts.empty());
  EXPECT_TRUE(f.meshes[0].faces.empty());

  // Faces of fewer than three entries have no triangle to give; a longer
  // face gives its first three entries.
  geom_v g;
  for (int i = 0; i < 4; i++)
    g.append_vertex(coord3(i, i * i, 1));
  g.append_face({0, 1});
  g.append_face({3, 2, 1, 0});
  g.append_face({2});
  file = build_3ds_file(g, msg);
  ASSERT_NE(file, nullptr);
  f = decode(std::move(file));
  ASSERT_EQ(f.meshes.size(), 1u);
  ASSERT_EQ(f.meshes[0].faces.size(), 1u);
  EXPECT_EQ(f.meshes[0].faces[0], (std::array<uint16_t, 3>{3, 2, 1}));
  EXPECT_EQ(f.meshes[0].verts[3], (std::array<float, 3>{3, 9, 1}));

  // An index that names no vertex is refused rather than written cut.
  g.append_face({0, 1, 4});
  EXPECT_EQ(build_3ds_file(g, msg), nullptr);
  EXPECT_STREQ(msg, "face 3: vertex index 4 is not in range 0 to 3");
}

// The converter's one-pass image holds the same bytes as triangulating,
// building the file object and writing it, on geometries that take both
// the one-mesh and the split layouts.
TEST(build_3ds, image_in_one_pass_matches_the_file_object)
{
  std::vector<geom_v> geoms(4);
  // Small: a square, a star whose sides cross (new vertices), a triangle,
  // faces of two and one entries, and a face with a coordinate that is not
  // a number (a warning, no triangles).
  geom_v &small = geoms[0];
  for (int i = 0; i < 4; i++)
    small.append_vertex(coord3(i % 2, i / 2, 0));
  for (int i = 0; i < 5; i++)
    small.append_vertex(coord3(std::cos(1.2566 * i), std::sin(1.2566 * i), 1));
  small.append_vertex(coord3(std::nan(""), 0, 0));
  small.append_face({0, 1, 3, 2});
  small.append_face({4, 6, 8, 5, 7});
  small.append_face({0, 1, 2});
  small.append_face({0, 1});
  small.append_face({3});
  small.append_face({0, 1, 9, 2});
  // More triangles than one mesh holds.
  geom_v &many = geoms[1];
  for (int i = 0; i < 70000; i++) {
    many.append_vertex(coord3(i, 0, 0));
    many.append_vertex(coord3(i, 1, 0));
    many.append_face({2 * i, 2 * i + 1, (2 * i + 2) % 140000});
  }
  // More vertices than one mesh holds, and no faces.
  for (int i = 0; i < 66000; i++)
    geoms[2].append_vertex(coord3(i, i, i));
  // Nothing at all.

  for (size_t k = 0; k < geoms.size(); k++) {
    SCOPED_TRACE(k);
    geom_v tri = geoms[k];
    char warn_a[MSG_SZ], warn_b[MSG_SZ], msg[MSG_SZ];
    triangulate_faces(tri, colour_value(), GLU_TESS_WINDING_NONZERO, nullptr,
                      warn_a);
    l3ds_file_ptr file = build_3ds_file(tri, msg);
    ASSERT_NE(file, nullptr) << msg;
    std::vector<unsigned char> expected, got;
    std::string why;
    ASSERT_TRUE(l3ds_file_write_memory(file.get(), expected, why)) << why;

    ASSERT_TRUE(build_3ds_image(geoms[k], got, warn_b, msg)) << msg;
    EXPECT_STREQ(warn_b, warn_a);
    EXPECT_TRUE(got == expected);
    EXPECT_TRUE(geoms[k].view_faces().empty());
    EXPECT_EQ(geoms[k].view_vertices().size(), tri.view_vertices().size());

    // Triangles: 2 of the square, 8 of the star's ten-sided outline (five
    // corners made where its sides cross), 1; then every one of 70000.
    const size_t faces[] = {11, 70000, 0, 0};
    const threeds::file f = threeds::read(got);
    ASSERT_TRUE(f.ok) << f.err;
    size_t n = 0;
    for (const auto &m : f.meshes)
      n += m.faces.size();
    EXPECT_EQ(n, faces[k]);
    if (k == 0) {
      EXPECT_EQ(f.meshes[0].verts.size(), 15u);
    }
  }

  geom_v bad;
  for (int i = 0; i < 4; i++)
    bad.append_vertex(coord3(i, i * i, 0));
  bad.append_face({0, 1, 2});
  bad.append_face({0, 1, 2, 9});
  std::vector<unsigned char> bytes;
  char warn[MSG_SZ], msg[MSG_SZ];
  EXPECT_FALSE(build_3ds_image(bad, bytes, warn, msg));
  EXPECT_STREQ(msg, "face 1: vertex index 9 is not in range 0 to 3");
  // The same where no face needs the tessellator.
  geom_v bad_tris;
  for (int i = 0; i < 4; i++)
    bad_tris.append_vertex(coord3(i, i * i, 0));
  bad_tris.append_face({0, 1, 2});
  bad_tris.append_face({0, 1});
  bad_tris.append_face({3, -1, 2});
  EXPECT_FALSE(build_3ds_image(bad_tris, bytes, warn, msg));
  EXPECT_STREQ(msg, "face 2: vertex index -1 is not in range 0 to 3");
}

// Built-in Johnson solid names become closed, outward triangle meshes: a
// convex solid of V vertices splits into 2V - 4 triangles on its own
// vertices.
TEST_F(vornel_run, johnson_solids_convert_by_number_and_name)
{
  std::vector<std::pair<std::string, int>> names;
  for (int j = 1; j <= 92; j++)
    names.push_back({"j" + std::to_string(j), j});
  names.push_back({"j square pyramid", 1});
  names.push_back({"j_el_tri_pyramid", 7});
  names.push_back({"J_GE_SQ_PYRAMID", 10});
  for (const auto &n : names) {
    SCOPED_TRACE(n.first);
    const size_t v = johnson_facts::solids[n.second - 1].v;
    run_result r = run({"-o", "out.3ds", n.first});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    threeds::file f = threeds::read(bytes_of(slurp(path("out.3ds"))));
    ASSERT_TRUE(f.ok) << f.err;
    ASSERT_EQ(f.meshes.size(), 1u);
    const auto &m = f.meshes[0];
    EXPECT_EQ(m.verts.size(), v);
    EXPECT_EQ(m.faces.size(), 2 * v - 4);
    const measures ms = measure(m);
    EXPECT_EQ(ms.euler, 2);
    EXPECT_GT(ms.volume, 0);
    unlink(path("out.3ds").c_str());
  }
  run_result r = run({"j93"});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("Johnson polyhedron number out of range"),
            std::string::npos)
      << r.err;
}

// Every standard polyhedron name: its vertices, and a face of n sides
// giving n - 2 triangles, 2V - 4 triangles over a closed convex solid.
TEST_F(vornel_run, standard_polyhedron_names_give_their_solids)
{
  for (const auto &row : std_poly_rows::std_rows())
    for (const auto &name : row.names) {
      const std::string model = "std_" + name;
      SCOPED_TRACE(model);
      run_result r = run({model, "-o", "out.3ds"});
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err, "");
      threeds::file f = threeds::read(bytes_of(slurp(path("out.3ds"))));
      ASSERT_EQ(f.meshes.size(), 1u);
      EXPECT_EQ(f.meshes[0].verts.size(), size_t(row.verts));
      EXPECT_EQ(f.meshes[0].faces.size(), size_t(2 * row.verts - 4));
      EXPECT_EQ(measure(f.meshes[0]).euler, 2);
      unlink(path("out.3ds").c_str());
    }

  // The dual of the cube is the octahedron.
  run_result r = run({"std_cube_d", "-o", "out.3ds"});
  ASSERT_EQ(r.status, 0) << r.err;
  threeds::file f = threeds::read(bytes_of(slurp(path("out.3ds"))));
  ASSERT_EQ(f.meshes.size(), 1u);
  EXPECT_EQ(f.meshes[0].verts.size(), 6u);
  EXPECT_EQ(f.meshes[0].faces.size(), 8u);

  r = run({"std_Cube", "-o", "out2.3ds"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vornel: error: could not open inputfile 'std_Cube': "
                   "invalid standard polyhedron name\n");
  EXPECT_EQ(access(path("out2.3ds").c_str(), F_OK), -1);
}

// Doubles beyond single precision become infinities in the file: a
// warning names the vertex, unless the vertex is in a face of more than
// three vertices, whose triangulation reports the coordinate already.
TEST(build_3ds, coordinates_beyond_single_precision_warn)
{
  const struct {
    std::vector<double> ys; // y of vertices 0 to 3
    std::vector<int> face;  // empty: no face
    const char *msg;
  } cases[] = {
      {{0, 0, 3.4e38, 0}, {0, 1, 2}, ""}, // below FLT_MAX (3.40282e38)
      {{0, 0, 1e308, 0}, {0, 1, 2},
       "vertex 2: a coordinate is too large for single precision, written "
       "as infinite"},
      {{0, -3.5e38, 0, 0}, {}, // a vertex of no face is written too
       "vertex 1: a coordinate is too large for single precision, written "
       "as infinite"},
      {{1e39, 0, 0, -1e300}, {0, 1, 2},
       "2 vertices have a coordinate too large for single precision, "
       "written as infinite, the first, vertex 0"},
      {{0, 1e39, 0, 0}, {0, 1, 2, 3}, ""},
  };
  for (const auto &c : cases) {
    geom_v g;
    for (int i = 0; i < 4; i++)
      g.append_vertex(coord3(i, c.ys[i], 0));
    if (!c.face.empty())
      g.append_face(c.face);
    char msg[MSG_SZ] = "unchanged";
    EXPECT_EQ(warn_single_precision(g, msg), *c.msg != '\0');
    EXPECT_STREQ(msg, c.msg);
  }
}

TEST_F(vornel_run, vertex_beyond_single_precision_is_named)
{
  spit(path("far.off"), "OFF\n3 1 0\n0 0 0\n1 0 0\n1 1e308 0\n3 0 1 2\n");
  run_result r = run({"far.off"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "vornel: warning: vertex 2: a coordinate is too large for "
                   "single precision, written as infinite\n");
  threeds::file f = threeds::read(bytes_of(r.out));
  ASSERT_EQ(f.meshes.size(), 1u);
  ASSERT_EQ(f.meshes[0].verts.size(), 3u);
  EXPECT_TRUE(std::isinf(f.meshes[0].verts[2][1]));
}

} // namespace

namespace {

// geo_i_100: 20 * 100^2 triangles on 100,002 vertices, more than one 3DS
// mesh holds. Every triangle must reach the file once, whichever mesh it
// lands in.
TEST_F(vornel_run, large_geodesic_sphere_is_written_as_several_meshes)
{
  run_result r = run({"geo_i_100", "-o", "geo.3ds"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  threeds::file f = threeds::read(bytes_of(slurp(path("geo.3ds"))));
  ASSERT_TRUE(f.ok) << f.err;
  expect_nodes_match_meshes(f);
  ASSERT_GE(f.meshes.size(), 2u);

  std::set<std::array<std::array<float, 3>, 3>> tris;
  size_t total = 0;
  for (const auto &m : f.meshes) {
    for (const auto &v : m.verts) {
      const double len = std::sqrt((double)v[0] * v[0] +
                                   (double)v[1] * v[1] + (double)v[2] * v[2]);
      ASSERT_NEAR(len, 1.0, 1e-6);
    }
    for (const auto &t : m.faces) {
      std::array<std::array<float, 3>, 3> key = {m.verts[t[0]], m.verts[t[1]],
                                                 m.verts[t[2]]};
      std::sort(key.begin(), key.end());
      tris.insert(key);
      total++;
    }
  }
  EXPECT_EQ(total, 200000u);
  EXPECT_EQ(tris.size(), 200000u);
}

} // namespace

namespace {

// Uniform compounds: parts times the vertices of one part, and its
// triangles; options drawn or given are reported on standard error.
TEST_F(vornel_run, uniform_compounds_give_their_parts)
{
  const struct {
    const char *name;
    size_t verts, tris;
    const char *err;
  } cases[] = {
      {"uc4", 8, 8, ""},                   // 2 tetrahedra
      {"uc_5_tetrahedra", 20, 20, ""},     // 5 tetrahedra
      {"uc9", 40, 60, ""},                 // 5 cubes
      {"uc17", 30, 40, ""},                // 5 octahedra
      {"uc69", 120, 2 * (80 + 12 * 3), ""}, // 2 snub dodecahedra
      // 6 pentagrammic prisms, each star filled with 5 crossing vertices
      {"uc20_n5/2k3a30", 6 * 20, 6 * 26, "UC20_a30n5/2k3\n"},
      {"uc27", 6 * 10, 6 * 16, ""},        // 6 pentagonal antiprisms
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    run_result r = run({c.name, "-o", "out.3ds"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, c.err);
    threeds::file f = threeds::read(bytes_of(slurp(path("out.3ds"))));
    expect_nodes_match_meshes(f);
    ASSERT_EQ(f.meshes.size(), 1u);
    EXPECT_EQ(f.meshes[0].verts.size(), c.verts);
    EXPECT_EQ(f.meshes[0].faces.size(), c.tris);
    unlink(path("out.3ds").c_str());
  }

  run_result r = run({"uc76", "-o", "out.3ds"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vornel: error: could not open inputfile 'uc76': "
                   "uniform compound number out of range\n");
  r = run({"uc22_n4/3"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vornel: error: could not open inputfile 'uc22_n4/3': "
                   "for UC22, n/d (4/3) must be greater than 3/2\n");
}

// ---- models at the edges of their sizes ----

// Names past the size limits are refused before anything is built; a model
// whose faces enclose no area is written as its vertices, with a warning.
TEST_F(vornel_run, names_at_their_edges_refuse_or_warn)
{
  // A quadrilateral on one line, and one that runs back over itself.
  spit(path("flat.off"), "OFF\n4 2 0\n0 0 0\n1 0 0\n2 0 0\n0 1 0\n"
                         "4 0 1 2 1\n4 0 3 0 3\n");
  const std::string no_triangle =
      "vornel: warning: no face gave a triangle: the file holds vertices only";
  const std::string refused = "vornel: error: could not open inputfile '";
  const struct {
    std::string name;
    int status;
    std::string err;
  } cases[] = {
      {"pri10000000", 1,
       refused + "pri10000000': polyhedron too large (more than 10000000 "
                 "faces)\n"},
      {"pri3000/1499", 1,
       refused + "pri3000/1499': polyhedron too large (more than 10000000 "
                 "faces)\n"},
      {"sym_S2147483646", 1,
       refused + "sym_S2147483646': symmetry model too large (more than "
                 "10000000 faces)\n"},
      {"uc21_n3/2147483647", 1,
       refused + "uc21_n3/2147483647': for UC21, d is too large\n"},
      {"uc-2147483648", 1,
       refused + "uc-2147483648': uniform compound number out of range\n"},
      {"flat.off", 0, no_triangle + " (every face has zero area)\n"},
      // The dual of a flat pyramid: its faces pass through the centre.
      {"pyr6_d", 0, no_triangle + " (every face has zero area)\n"},
  };
  const std::set<std::string> before = dir_entries(dir);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    run_result r = run({c.name, "-o", "out.3ds"});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    if (c.status != 0) {
      EXPECT_TRUE(left_over(before).empty());
      continue;
    }
    threeds::file f = threeds::read(bytes_of(slurp(path("out.3ds"))));
    expect_nodes_match_meshes(f);
    ASSERT_EQ(f.meshes.size(), 1u);
    EXPECT_FALSE(f.meshes[0].verts.empty());
    EXPECT_TRUE(f.meshes[0].faces.empty());
    unlink(path("out.3ds").c_str());
  }
}

// With too little memory for the model the run says so, and writes nothing.
TEST_F(vornel_run, running_out_of_memory_is_an_error)
{
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the "
                  "limit leaves";
#endif
  spit(path("old.3ds"), "OLD DATA");
  const std::set<std::string> before = dir_entries(dir);
  // The limit is inherited by the program; only the soft limit is lowered,
  // so it can be raised again.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
  rlimit low = old;
  low.rlim_cur = rlim_t(400) << 20;
  if (old.rlim_max != RLIM_INFINITY && old.rlim_max < low.rlim_cur)
    GTEST_SKIP() << "the address space is limited already";
  ASSERT_EQ(setrlimit(RLIMIT_AS, &low), 0);
  // Two million quadrilaterals and two caps of two million vertices.
  run_result r = run({"pri2000000", "-o", "old.3ds"});
  setrlimit(RLIMIT_AS, &old);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vornel: error: reading 'pri2000000': out of memory\n");
  EXPECT_EQ(slurp(path("old.3ds")), "OLD DATA");
  EXPECT_TRUE(left_over(before).empty());
}

} // namespace
