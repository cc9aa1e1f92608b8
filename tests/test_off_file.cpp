/*
 * Checks reading and writing of OFF text, mostly against literal input with the exact message and
 * counts expected. read_text feeds a string to read_off and write_text collects what
 * write_off_list produces, so tests built on them need no files on disk; expect_read compares a
 * whole read_case row. The OffFiles fixture covers named files, standard input and write errors
 * from inside a scratch directory. Some tests write a geometry and read it back, so a change of
 * format has to be made on both sides together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "base/msg_buf.h"
#include "geometry/col_geom.h"
#include "geometry/off_file.h"
#include "tests/scratch_files.h"

namespace {

// Reads text through read_off into geom; returns the result.
bool read_text(const std::string &text, geom_if &geom, std::string *msg)
{
  // The stream reads straight from text's own bytes, so text must outlive it; mode "r" does not
  // write through the cast pointer.
  FILE *f = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
  if (text.empty()) // fmemopen refuses a zero-length buffer
    f = fopen("/dev/null", "r");
  // Seeded so that a row expecting an empty message proves read_off cleared the buffer rather than
  // left it alone.
  char errmsg[MSG_SZ] = "unchanged";
  const bool ok = read_off(f, geom, errmsg);
  fclose(f);
  *msg = errmsg;
  return ok;
}

std::string write_text(const std::vector<const geom_if *> &list, int digits)
{
  char *buf = nullptr;
  size_t sz = 0;
  FILE *f = open_memstream(&buf, &sz);
  write_off_list(f, list, digits);
  // buf and sz are only sure to be up to date once the stream is flushed or closed, so the close
  // comes before the copy. The memory then belongs to the caller, hence the free.
  fclose(f);
  std::string out(buf, sz);
  free(buf);
  return out;
}

const char *tri3 = "0 0 0\n1 0 0\n0 1 0\n";

struct read_case {
  const char *name;
  std::string text;
  bool ok;
  std::string msg;
  int verts;
  int faces;
};

// Reads c.text into geom: the result, the message and the counts are c's.
void expect_read(const read_case &c, geom_if &geom)
{
  std::string msg;
  EXPECT_EQ(read_text(c.text, geom, &msg), c.ok);
  EXPECT_EQ(msg, c.msg);
  // On a failing row the counts are 0 even where vertices were read before the bad line, so a
  // failed read must leave no part of its data behind.
  EXPECT_EQ(geom.view_vertices().size(), static_cast<size_t>(c.verts));
  EXPECT_EQ(geom.view_faces().size(), static_cast<size_t>(c.faces));
}

const char *tetra_body = "0 0 0\n1 0 0\n0 1 0\n0 0 1\n"
                         "3 0 1 2\n3 0 1 3\n3 0 2 3\n3 1 2 3\n";

} // namespace

TEST(OffRead, MessagesTable)
{
  const std::string tri_head = std::string("OFF\n3 1\n") + tri3;
  const read_case cases[] = {
      {"plain tetrahedron", std::string("OFF\n4 4 0\n") + tetra_body, true, "",
       4, 4},
      {"comments and blank lines",
       std::string("# made by hand\n\n  OFF # header\n\n4 4 6 # counts\n") +
           "0 0 0\n\n1 0 0 # v1\n0 1 0#glued\n0 0 1\n# faces\n3 0 1 2\n3 0 1 3\n"
           "3 0 2 3\n3 1 2 3 # last\n",
       true, "", 4, 4},
      {"counts on the header line", std::string("OFF 4 4 0\n") + tetra_body,
       true, "", 4, 4},
      {"qhull output", std::string("3\n4 4 6\n") + tetra_body, true,
       "assuming file has Qhull OFF output format", 4, 4},
      {"coordinate line starting with 3", "3.5 1 2\n4 5 6\n", true,
       "assuming file is list of coordinates", 2, 0},
      {"coordinate list", "1,2,3\n1 2\n4 5 6 text\n1 2 3 4\n", true,
       "assuming file is list of coordinates", 2, 0},
      {"empty stream", "", false,
       "assuming file is list of coordinates: no coordinates found", 0, 0},
      {"no counts line", "OFF\n", false,
       "line 1: didn't find face and vertex counts", 0, 0},
      {"counts not numbers", "OFF\n\nx 4\n", false,
       "line 3: didn't find face and vertex counts", 0, 0},
      {"one count", "OFF\n4\n", false,
       "line 2: didn't find face and vertex counts", 0, 0},
      {"negative count", "OFF\n4 -1\n", false,
       "line 2: negative vertex or face count", 0, 0},
      {"negative count on header", "OFF -4 1\n", false,
       "line 1: negative vertex or face count", 0, 0},
      {"count overflow", "OFF\n99999999999 1\n", false,
       "line 2: vertex or face count too large", 0, 0},
      {"no vertices", "OFF\n0 0 0\n", false, "no vertices found", 0, 0},
      {"data at end", tri_head + "3 0 1 2\n\n1 1 1\n", false,
       "line 8: data at end of file", 0, 0},
      {"file ended early", "OFF\n3 1\n0 0 0\n\n1 0 0\n", false,
       "line 5: file ended early, 2 of 4 data lines read", 0, 0},
      {"lying counts", "OFF\n2000000000 2000000000\n0 0 0\n", false,
       "line 3: file ended early, 1 of 4000000000 data lines read", 0, 0},
      {"bad coordinate", "OFF\n1 0\n0 x 0\n", false,
       "line 3: vertex coords: 'x' not a number", 0, 0},
      {"huge coordinate", "OFF\n1 0\n0 1e999 0\n", false,
       "line 3: vertex coords: '1e999' number too large\n", 0, 0},
      {"two coordinates", "OFF\n1 0\n0 0\n", false,
       "line 3: vertex coords: less than three coordinates", 0, 0},
      {"bad face size", tri_head + "x 0 1 2\n", false,
       "line 6: face size: 'x' not an integer", 0, 0},
      {"face size too large", tri_head + "2147483647 0\n", false,
       "line 6: face size: '2147483647' integer too large\n", 0, 0},
      {"zero face size", tri_head + "0 0 1 2\n", false,
       "line 6: face size: '0', must be 1 or more", 0, 0},
      {"bad face index", tri_head + "3 0 1 y\n", false,
       "line 6: face index: 'y' not an integer", 0, 0},
      {"face index equal to V", tri_head + "3 0 1 3\n", false,
       "line 6: face index: '3' is not in range 0 to 2", 0, 0},
      {"negative face index", tri_head + "3 -1 1 2\n", false,
       "line 6: face index: '-1' is not in range 0 to 2", 0, 0},
      {"too few indices", tri_head + "3 0 1\n", false,
       "line 6: face: less than 3 values", 0, 0},
      {"huge face size, few indices", tri_head + "2000000000 0 1\n", false,
       "line 6: face: less than 2000000000 values", 0, 0},
      {"two colour values", tri_head + "3 0 1 2 1 0\n", false,
       "line 6: face colour: invalid colour: incorrect number of colour "
       "values",
       0, 0},
      {"colour out of range", tri_head + "3 0 1 2 300 0 0\n", false,
       "line 6: face colour: invalid colour: decimal format, \"300\" is not "
       "in range 0.0-1.0",
       0, 0},
  };
  for (const read_case &c : cases) {
    SCOPED_TRACE(c.name);
    col_geom_v geom;
    expect_read(c, geom);
    if (!c.ok) {
      // expect_read counts only vertices and faces, so edges and colours need their own check
      // after a failure.
      EXPECT_TRUE(geom.view_edges().empty());
      EXPECT_TRUE(geom.vertex_colours().empty());
      EXPECT_TRUE(geom.face_colours().empty());
    }
  }
}

TEST(OffRead, ElementsAndValues)
{
  col_geom_v geom;
  std::string msg;
  // The second count covers element lines of all three kinds used here. The number at the start
  // tells them apart: 3 indices make a face, 2 an edge, and 1 gives a colour to the vertex named.
  ASSERT_TRUE(read_text("OFF\n3 3\nsqrt2 -1.5 2e-3\n1 0 0\n0 1 0\n"
                        "3 2 0 1\n2 2 1\n1 2 0.5 0.5 0.5\n",
                        geom, &msg))
      << msg;
  ASSERT_EQ(geom.view_vertices().size(), 3u);
  EXPECT_DOUBLE_EQ(geom.vertex_at(0).x, std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(geom.vertex_at(0).y, -1.5);
  EXPECT_DOUBLE_EQ(geom.vertex_at(0).z, 2e-3);
  EXPECT_EQ(geom.view_faces(), (std::vector<std::vector<int>>{{2, 0, 1}}));
  // An edge is stored sorted; a vertex-colour line adds no element.
  EXPECT_EQ(geom.view_edges(), (std::vector<std::vector<int>>{{1, 2}}));
  const colour_value grey = geom.get_vertex_colour(2);
  EXPECT_TRUE(grey.is_value());
  // 0.5 * 255 is 127.5, which rounds up to 128; with no fourth value alpha is 255.
  EXPECT_EQ(grey.red, 128);
  EXPECT_EQ(grey.green, 128);
  EXPECT_EQ(grey.blue, 128);
  EXPECT_EQ(grey.alpha, 255);
  EXPECT_FALSE(geom.get_vertex_colour(0).is_set());
}

TEST(OffRead, ZeroOneIntegerColours)
{
  const std::string head = std::string("OFF\n3 2\n") + tri3;
  struct {
    std::string faces;
    int r0, g0, b0, a0;
  } cases[] = {
      // Only 0 and 1 in the file: read at full intensity.
      {"3 0 1 2 1 0 0\n3 0 1 2 0 0 1 1\n", 255, 0, 0, 255},
      // Another line uses the 0-255 scale, so 1 stays 1.
      {"3 0 1 2 1 0 0\n3 0 1 2 0 128 0\n", 1, 0, 0, 255},
      // Decimals do not mark the file.
      {"3 0 1 2 1 0 0\n3 0 1 2 0.5 0.5 0.5\n", 255, 0, 0, 255},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.faces);
    col_geom_v geom;
    std::string msg;
    ASSERT_TRUE(read_text(head + c.faces, geom, &msg)) << msg;
    // Face 0 has the same text, 1 0 0, in every case, so a different result can only come from the
    // line after it: the scale is settled for the file, not per line.
    const colour_value col = geom.get_face_colour(0);
    ASSERT_TRUE(col.is_value());
    EXPECT_EQ(col.red, c.r0);
    EXPECT_EQ(col.green, c.g0);
    EXPECT_EQ(col.blue, c.b0);
    EXPECT_EQ(col.alpha, c.a0);
  }
  col_geom_v geom;
  std::string msg;
  ASSERT_TRUE(read_text(head + "3 0 1 2 7\n3 0 1 2\n", geom, &msg));
  EXPECT_EQ(geom.get_face_colour(0), colour_value(7));
  EXPECT_FALSE(geom.get_face_colour(1).is_set());
}

TEST(OffRead, ColoursAsTheColourReaderReadsThem)
{
  // No expected colours are written here: whatever colour_value::read_numbers makes of the same
  // words is the expectation, so valid and invalid texts can be mixed. They cover single indices,
  // integer and decimal triples, signs, overflow, underflow and wrong numbers of values.
  const char *texts[] = {"5",         "0",           "-1",
                         "2147483647", "+7",          "x",
                         "255 0 0",   "1 0 0 1",     "0 0 256",
                         "-1 0 0",    "0.5 0.5 0.5", "1.0 0 0",
                         "300 0 0",   "1.5 0 0",     "sqrt0.25 0 0",
                         "nan 0 0",   "1e0 0 0",     "0x10 0 0",
                         "1 2",       "1 2 3 4 5",   "0.5 0.5 0.5 0.5",
                         "1 1e-400 0"};
  for (const char *t : texts) {
    SCOPED_TRACE(t);
    // The second face marks the file as using the 0-255 scale, so the 0/1
    // rule leaves the colours as read.
    const std::string off = std::string("OFF\n3 2\n") + tri3 +
                            "3 0 1 2 0 128 0\n3 0 1 2 " + t + "\n";
    col_geom_v geom;
    std::string msg;
    const bool ok = read_text(off, geom, &msg);

    // strtok writes terminators into the string it splits, and parts points into it, so a copy is
    // used that lives until read_numbers is done.
    std::string copy = t;
    std::vector<char *> parts;
    for (char *p = strtok(&copy[0], " "); p; p = strtok(nullptr, " "))
      parts.push_back(p);
    colour_value want;
    char want_msg[MSG_SZ] = "";
    const bool want_ok = want.read_numbers(parts, want_msg);
    EXPECT_EQ(ok, want_ok);
    if (want_ok) {
      const colour_value got = geom.get_face_colour(1);
      EXPECT_EQ(got, want);
      EXPECT_EQ(got.is_value(), want.is_value());
    }
    else
      EXPECT_EQ(msg, std::string("line 7: face colour: invalid colour: ") +
                         want_msg);
  }
}

TEST(OffRead, PlainGeometryDropsColours)
{
  geom_v geom;
  std::string msg;
  EXPECT_TRUE(read_text(std::string("OFF\n3 1\n") + tri3 + "3 0 1 2 255 0 0\n",
                        geom, &msg));
  EXPECT_EQ(geom.view_faces().size(), 1u);
  // Colours are still checked.
  EXPECT_FALSE(read_text(std::string("OFF\n3 1\n") + tri3 + "3 0 1 2 2 0\n",
                         geom, &msg));
}

TEST(OffRead, ReadingAppendsAndIndicesCountHeldVertices)
{
  col_geom_v geom;
  geom.append_vertex(coord3(5, 5, 5));
  geom.set_vertex_colour(0, colour_value(3));
  std::string msg;
  // Index 3 names the fourth vertex: one held plus three read.
  ASSERT_TRUE(
      read_text(std::string("OFF\n3 1\n") + tri3 + "3 1 2 3 1 0 0\n", geom, &msg))
      << msg;
  EXPECT_EQ(geom.view_vertices().size(), 4u);
  EXPECT_EQ(geom.get_vertex_colour(0), colour_value(3));
  EXPECT_EQ(geom.get_face_colour(0).red, 255);
}

TEST(OffRead, ByteOrderMarkAtStartIsSkipped)
{
  // The UTF-8 byte order mark. Left in place it would hide the OFF or the first number, as the
  // last row shows: there the marked line does not parse as a vertex and is passed over, leaving
  // one.
  const std::string bom = "\xEF\xBB\xBF";
  const read_case cases[] = {
      {"OFF", bom + "OFF\n4 4 0\n" + tetra_body, true, "", 4, 4},
      {"Qhull output", bom + "3\n4 4 6\n" + tetra_body, true,
       "assuming file has Qhull OFF output format", 4, 4},
      {"coordinate list", bom + "1 2 3\n4 5 6\n", true,
       "assuming file is list of coordinates", 2, 0},
      // Only a mark at the very start is dropped.
      {"mark on a later line", "1 2 3\n" + bom + "4 5 6\n", true,
       "assuming file is list of coordinates", 1, 0},
  };
  for (const read_case &c : cases) {
    SCOPED_TRACE(c.name);
    geom_v geom;
    expect_read(c, geom);
    ASSERT_FALSE(geom.view_vertices().empty());
    EXPECT_EQ(geom.vertex_at(0)[0], c.faces ? 0.0 : 1.0);
  }
}

TEST(OffRead, CoordinateListRefusesValuesThatAreNotFinite)
{
  const std::string assumed = "assuming file is list of coordinates";
  const std::string head = assumed + ": line 2: ";
  // A line of three numbers, nan and infinities among them, counts as a vertex line, and a value
  // that is not finite then fails the whole list, the good first line included. A line of two is
  // passed over, so the nan there is no error.
  const read_case cases[] = {
      {"nan", "1 2 3\n0 nan 0\n4 5 6\n", false,
       head + "vertex coords: 'nan' not a number\n", 0, 0},
      {"inf", "1 2 3\ninf,0,0\n", false,
       head + "vertex coords: 'inf' number too large\n", 0, 0},
      {"-inf", "1 2 3\n0 0 -inf # far\n", false,
       head + "vertex coords: '-inf' number too large\n", 0, 0},
      {"overflowing", "1 2 3\n0 0 1e999\n", false,
       head + "vertex coords: '1e999' number too large\n", 0, 0},
      // A line that would not count as a vertex is still passed over.
      {"line of two numbers", "1 2 3\nnan 0\n", true, assumed, 1, 0},
  };
  for (const read_case &c : cases) {
    SCOPED_TRACE(c.name);
    geom_v geom;
    expect_read(c, geom);
  }
}

TEST(OffRead, RepeatedEdgeLinesNameOneEdge)
{
  col_geom_v geom;
  geom.append_vertex(coord3(9, 9, 9));
  geom.append_edge_unchecked({0, 1}); // held before reading
  std::string msg;
  // With one vertex held, the text may use indices 0 to 3. Five lines name three edges: 2-1 and
  // 1-2 are one, 3-1 is another, and 0-1 and 1-0 are the edge held before, so they add nothing.
  ASSERT_TRUE(read_text(std::string("OFF\n3 5\n") + tri3 +
                            "2 2 1 1 0 0\n2 1 2 0 1 0\n2 3 1\n2 0 1\n"
                            "2 1 0 0 0 1\n",
                        geom, &msg))
      << msg;
  EXPECT_EQ(geom.view_edges(),
            (std::vector<std::vector<int>>{{0, 1}, {1, 2}, {1, 3}}));
  // The later line of an edge sets its colour.
  EXPECT_EQ(geom.get_edge_colour(1).green, 255);
  EXPECT_EQ(geom.get_edge_colour(1).red, 0);
  // Edge 0 was held without a colour; the last line, 1 0 with blue, gives it one.
  EXPECT_EQ(geom.get_edge_colour(0).blue, 255);
}

namespace {

// A scratch directory, made the current one for the test's life.
class OffFiles : public scratch_dir_test {
protected:
  std::string old_cwd;
  void SetUp() override
  {
    scratch_dir_test::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so it is checked here
    // before dir is used.
    ASSERT_FALSE(HasFatalFailure());
    char buf[4096];
    ASSERT_TRUE(getcwd(buf, sizeof(buf)));
    old_cwd = buf;
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // Keeps a value inherited from the shell away from the code under test. TearDown does not put
    // it back, so it stays unset for the rest of the process.
    unsetenv("QUORLEN_DATA");
  }
  void TearDown() override
  {
    // EXPECT rather than ASSERT, so a failure here does not skip the base TearDown. Going back
    // first means dir is no longer the current directory when that runs.
    EXPECT_EQ(chdir(old_cwd.c_str()), 0);
    scratch_dir_test::TearDown();
  }
  void put(const std::string &name, const std::string &text)
  {
    FILE *f = fopen(name.c_str(), "w");
    ASSERT_TRUE(f);
    fputs(text.c_str(), f);
    fclose(f);
  }
};

} // namespace

TEST_F(OffFiles, NamedInputs)
{
  put("tet.off", std::string("OFF\n4 4 0\n") + tetra_body);
  put("bad.off", "OFF\n1 0\n0 0\n");
  put("hull.off", std::string("3\n4 4 6\n") + tetra_body);
  // Maps the name shape to some_built_in, which cannot be opened either; the error message gives
  // both names.
  put("alt_names.txt", "shape = some_built_in\n");
  const struct {
    const char *name;
    bool ok;
    const char *msg;
  } cases[] = {
      {"tet.off", true, ""},
      {"TET.OFF", true, ""}, // tried lower-cased in the current directory
      {"bad.off", false,
       "reading 'bad.off': line 3: vertex coords: less than three "
       "coordinates"},
      {"hull.off", true,
       "reading 'hull.off': assuming file has Qhull OFF output format"},
      {"no_such_name_here", false,
       "could not open inputfile 'no_such_name_here': "},
      {"shape", false, "could not open inputfile 'shape=some_built_in': "},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    col_geom_v geom;
    char msg[MSG_SZ] = "unchanged";
    EXPECT_EQ(geom.read_input(c.name, msg), c.ok);
    // hull.off is read and still leaves a message, so text in msg is not a sign of failure; the
    // return value is.
    EXPECT_STREQ(msg, c.msg);
    EXPECT_EQ(geom.view_vertices().size(), c.ok ? 4u : 0u);
  }
}

TEST_F(OffFiles, StandardInput)
{
  put("in.off", "OFF\n1 0\n0 0 0\n0 0 0\n");
  // freopen puts the file on descriptor 0, so the original is duplicated first and copied back at
  // the end for later tests. clearerr then drops the end-of-file mark left on stdin.
  int saved = dup(0);
  ASSERT_TRUE(freopen("in.off", "r", stdin));
  col_geom_v geom;
  char msg[MSG_SZ];
  EXPECT_FALSE(geom.read_input("-", msg));
  EXPECT_STREQ(msg, "reading 'stdin': line 4: data at end of file");
  dup2(saved, 0);
  close(saved);
  clearerr(stdin);
}

TEST_F(OffFiles, CoordListFile)
{
  // Commas and spaces both separate values; 7 8 is too short for a vertex and is passed over, so
  // two are read.
  put("pts.txt", "1 2 3\n4,5,6\n7 8\n");
  geom_v geom;
  char msg[MSG_SZ];
  EXPECT_TRUE(read_coord_list_file("pts.txt", geom, msg));
  EXPECT_EQ(geom.view_vertices().size(), 2u);
  EXPECT_FALSE(read_coord_list_file("none.txt", geom, msg));
  EXPECT_STREQ(msg, "could not open input file 'none.txt'");
}

TEST(OffWrite, ColouredTriangle)
{
  col_geom_v g;
  g.append_vertex(coord3(0, 0, 0));
  g.append_vertex(coord3(1, 0, 0));
  g.append_vertex(coord3(0, 1, 0));
  g.append_face_indices(0, 1, 2, -1);
  const std::string head = "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n";

  g.set_face_colour(0, colour_value(5));
  // A colour index comes after two spaces, RGB values after one. An unset colour leaves a trailing
  // space. Alpha 255 is left out, while 128 is written as 128 / 255 = 0.50196.
  EXPECT_EQ(write_text({&g}, 6), head + "3 0 1 2  5\n");
  g.set_face_colour(0, colour_value());
  EXPECT_EQ(write_text({&g}, 6), head + "3 0 1 2 \n");
  colour_value red;
  red.set_from_rgba(1, 0, 0, 1);
  g.set_face_colour(0, red);
  EXPECT_EQ(write_text({&g}, 6), head + "3 0 1 2 1.00000 0.00000 0.00000\n");
  red.alpha = 128;
  g.set_face_colour(0, red);
  EXPECT_EQ(write_text({&g}, 6),
            head + "3 0 1 2 1.00000 0.00000 0.00000 0.50196\n");

  // Copying to geom_v drops the colours, and with them the trailing space.
  geom_v plain(g);
  EXPECT_EQ(write_text({&plain}, 6), head + "3 0 1 2\n");
}

TEST(OffWrite, ListOffsets)
{
  geom_v a;
  for (int i = 0; i < 4; i++)
    a.append_vertex(coord3(i, 0, 0));
  a.append_face_indices(0, 1, 2, 3, -1);
  col_geom_v b;
  for (int i = 0; i < 3; i++)
    b.append_vertex(coord3(0, i, 0));
  b.append_face_indices(0, 1, 2, -1);
  b.append_coloured_edge(0, 2, colour_value(1));
  b.set_vertex_colour(1, colour_value(2));
  col_geom_v c; // no vertices: refers to b's
  c.append_edge_between(0, 1);

  // b comes after a's four vertices, so 4 is added to its indices: face 0 1 2 becomes 4 5 6 and
  // edge 0 2 becomes 4 6. c has no vertices and keeps b's offset, so 0 1 becomes 4 5. The count of
  // 5 takes in two faces, two edges and the vertex colour line.
  const std::string text = write_text({&a, &b, &c}, 3);
  EXPECT_EQ(text, "OFF\n7 5 0\n"
                  "0 0 0\n1 0 0\n2 0 0\n3 0 0\n0 0 0\n0 1 0\n0 2 0\n"
                  "4 0 1 2 3\n"
                  "3 4 5 6 \n2 4 6  1\n1 5  2\n"
                  "2 4 5 \n");
  // Read back, the whole list is one geometry with every element.
  col_geom_v back;
  std::string msg;
  ASSERT_TRUE(read_text(text, back, &msg)) << msg;
  EXPECT_EQ(back.view_faces().size(), 2u);
  EXPECT_EQ(back.view_edges(), (std::vector<std::vector<int>>{{4, 6}, {4, 5}}));
  EXPECT_EQ(back.get_vertex_colour(5), colour_value(2));
}

TEST(OffWrite, NumberFormats)
{
  geom_v g;
  g.append_vertex(coord3(1.0 / 3, -2.5, 1e300));
  // Positive digits count significant figures; 17 are enough to tell any two doubles apart.
  struct {
    int digits;
    const char *line;
  } cases[] = {
      {6, "0.333333 -2.5 1e+300\n"},
      {17, "0.33333333333333331 -2.5 1.0000000000000001e+300\n"},
  };
  for (const auto &c : cases) {
    char *buf = nullptr;
    size_t sz = 0;
    FILE *f = open_memstream(&buf, &sz);
    g.write_coords_stream(f, " ", c.digits);
    fclose(f);
    EXPECT_EQ(std::string(buf, sz), c.line);
    free(buf);
  }
  geom_v h;
  h.append_vertex(coord3(1.0 / 3, 2.0 / 3, 2));
  char *buf = nullptr;
  size_t sz = 0;
  FILE *f = open_memstream(&buf, &sz);
  // A negative count gives that many decimals, and 0 gives none, so 2/3 is rounded to 1. Both
  // calls append to the one stream.
  h.write_coords_stream(f, ",", -3);
  h.write_coords_stream(f, ", ", 0);
  fclose(f);
  EXPECT_EQ(std::string(buf, sz), "0.333,0.667,2.000\n0, 1, 2\n");
  free(buf);

  // A line longer than any fixed buffer is written whole.
  buf = nullptr;
  f = open_memstream(&buf, &sz);
  g.write_coords_stream(f, " ", -20);
  fclose(f);
  const std::string line(buf, sz);
  free(buf);
  ASSERT_EQ(line.back(), '\n');
  const size_t sp = line.rfind(' ');
  ASSERT_NE(sp, std::string::npos);
  const std::string big = line.substr(sp + 1, line.size() - sp - 2);
  EXPECT_EQ(big.size(), 301u + 1 + 20); // 1e300 has 301 integer digits
  EXPECT_EQ(strtod(big.c_str(), nullptr), 1e300);
}

TEST_F(OffFiles, WriteFailures)
{
  geom_v g;
  g.append_vertex(coord3(1, 2, 3));
  char msg[MSG_SZ];
  EXPECT_TRUE(g.write_off_file("out.off", msg, 6));
  col_geom_v back;
  EXPECT_TRUE(back.read_input("out.off", msg));
  EXPECT_EQ(back.view_vertices().size(), 1u);

  EXPECT_FALSE(g.write_off_file("no_dir/out.off", msg, 6));
  EXPECT_STREQ(msg, "could not output file 'no_dir/out.off'");
  // A full device: the write fails, and so must the call.
  if (FILE *probe = fopen("/dev/full", "w")) {
    // The probe only finds out whether the system has this device; without it the checks are
    // skipped.
    fclose(probe);
    // The device opens but refuses data. Output this short can sit in the stream's buffer until a
    // flush or close, so the error may show only then, and the result of closing counts too.
    EXPECT_FALSE(g.write_off_file("/dev/full", msg, 6));
    EXPECT_STREQ(msg, "could not write output file '/dev/full'");
    EXPECT_FALSE(g.write_coords_file("/dev/full", msg, " ", 6));
  }
}

TEST(OffWrite, RoundTripKeepsColours)
{
  col_geom_v g;
  for (int i = 0; i < 4; i++)
    g.append_vertex(coord3(i * 0.1, i * i * 0.7, -i / 3.0));
  g.append_face_indices(0, 1, 2, 3, -1);
  g.append_face_indices(3, 2, 1, -1);
  colour_value c;
  // Components are whole 255ths, so the bytes survive the five decimals in the file: 10 / 255 is
  // written 0.03922, and times 255 that rounds to 10 again.
  c.set_from_rgba(10 / 255.0, 20 / 255.0, 30 / 255.0, 40 / 255.0);
  g.set_face_colour(0, c);
  g.set_face_colour(1, colour_value(9));
  g.append_coloured_edge(2, 0, c);
  g.set_vertex_colour(3, colour_value(4));
  const std::string text = write_text({&g}, 17);
  col_geom_v back;
  std::string msg;
  ASSERT_TRUE(read_text(text, back, &msg)) << msg;
  ASSERT_EQ(back.view_vertices().size(), g.view_vertices().size());
  for (size_t i = 0; i < g.view_vertices().size(); i++)
    for (int k = 0; k < 3; k++) // 17 digits carry a double exactly
      EXPECT_EQ(back.vertex_at(i)[k], g.vertex_at(i)[k]);
  EXPECT_EQ(back.view_faces(), g.view_faces());
  EXPECT_EQ(back.view_edges(), g.view_edges());
  EXPECT_EQ(back.face_colours(), g.face_colours());
  EXPECT_EQ(back.edge_colours(), g.edge_colours());
  EXPECT_EQ(back.vertex_colours(), g.vertex_colours());
}

TEST(OffRead, CountsReserveNoMoreThanTheFileCanHold)
{
  // Counts of two thousand million elements over a file of a triangle:
  // room for them all would be tens of gigabytes.
  FILE *f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  const std::string text =
      std::string("OFF\n2000000000 2000000000 0\n") + tri3 + "3 0 1 2\n";
  std::fwrite(text.data(), 1, text.size(), f);
  // A stream switched from writing to reading needs repositioning, and this also starts the read
  // at the top.
  std::rewind(f);
  col_geom_v geom;
  char msg[MSG_SZ];
  EXPECT_FALSE(read_off(f, geom, msg));
  std::fclose(f);
  EXPECT_STREQ(msg, "line 6: file ended early, 4 of 4000000000 data lines "
                    "read");
  // a vertex line takes at least 6 bytes
  EXPECT_LE(geom.vertex_store().capacity(), text.size() / 6);
  // The face line here takes 8 bytes. The text is 54 bytes long, so the limits come to 9 vertices
  // and 6 faces.
  EXPECT_LE(geom.face_store().capacity(), text.size() / 8);
}
