// The converter given built-in model names: each becomes a 3DS file with
// the vertex and triangle counts of the model it names.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/threeds_reader.h"

namespace {

const std::string vornel_bin = TEST_BIN_DIR "/vornel";
const std::string examples = TEST_SOURCE_DIR "/examples";

std::string slurp(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class vornel_models : public ::testing::Test {
protected:
  std::string dir;

  void SetUp() override
  {
    char tmpl[] = "/tmp/vornel_models_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override
  {
    if (system(("rm -rf '" + dir + "'").c_str()) != 0) {
    }
  }

  // Runs vornel on the inputs into out.3ds; the exit status and stderr.
  int run(const std::vector<std::string> &inputs, std::string &err)
  {
    std::string cmd = "'" + vornel_bin + "' -o '" + dir + "/out.3ds'";
    for (const auto &in : inputs)
      cmd += " '" + in + "'";
    cmd += " 2>'" + dir + "/err'";
    const int st = system(cmd.c_str());
    err = slurp(dir + "/err");
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }

  threeds::file output()
  {
    const std::string s = slurp(dir + "/out.3ds");
    return threeds::read(std::vector<unsigned char>(s.begin(), s.end()));
  }
};

} // namespace

TEST_F(vornel_models, names_give_their_models)
{
  // Vertices, and triangles: a face of n sides gives n - 2 (sym_ motif:
  // two pentagons, three quadrilaterals, two triangles = 14 per copy).
  const struct {
    const char *name;
    size_t verts, tris;
  } cases[] = {
      {"sym_C1", 9, 14},
      {"sym_D5h", 9 * 20, 14 * 20},
      {"sym_Oh", 9 * 48, 14 * 48},
      {"sym_Ih", 9 * 120, 14 * 120},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::string err;
    ASSERT_EQ(run({c.name}, err), 0) << err;
    EXPECT_EQ(err, "");
    const threeds::file f = output();
    ASSERT_TRUE(f.ok) << f.err;
    ASSERT_EQ(f.meshes.size(), 1u);
    EXPECT_EQ(f.meshes[0].verts.size(), c.verts);
    EXPECT_EQ(f.meshes[0].faces.size(), c.tris);
    unlink((dir + "/out.3ds").c_str());
  }
}

TEST_F(vornel_models, files_and_names_merge_in_order)
{
  std::string err;
  ASSERT_EQ(run({examples + "/cube.off", "sym_C1",
                 examples + "/icosahedron.off"},
                err),
            0)
      << err;
  const threeds::file f = output();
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
  // The motif's first vertex sits at its offset from the origin.
  EXPECT_FLOAT_EQ(m.verts[8][0], 0.1f);
  EXPECT_FLOAT_EQ(m.verts[8][1], 0.2f);
  EXPECT_FLOAT_EQ(m.verts[8][2], 0.4f);
}

TEST_F(vornel_models, names_that_fail)
{
  const struct {
    const char *name;
    const char *err;
  } cases[] = {
      {"no_such_model", "vornel: error: could not open inputfile "
                        "'no_such_model': \n"},
      {"sym_X", "vornel: error: could not open inputfile 'sym_X': unknown "
                "symmetry type\n"},
  };
  for (const auto &c : cases) {
    std::string err;
    EXPECT_EQ(run({c.name}, err), 1) << c.name;
    EXPECT_EQ(err, c.err);
    EXPECT_NE(access((dir + "/out.3ds").c_str(), F_OK), 0) << c.name;
  }
}
