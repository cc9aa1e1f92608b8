// The in-place scanners of common OFF data lines: what they take, and that
// they leave every other form to the word readers.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "geometry/off_scan.h"

TEST(OffScan, VertexLines)
{
  const struct {
    const char *text;
    int result;
    double x, y, z;
  } cases[] = {
      {"1 2 3", 1, 1, 2, 3},
      {"  -0.5\t2.5e3 1E-2   ", 1, -0.5, 2500, 0.01},
      {"1 2 3 4 extra words", 1, 1, 2, 3},
      {"1 2 3#comment", 1, 1, 2, 3},
      {".5 5. 0", 1, 0.5, 5, 0},
      {"", 0, 0, 0, 0},
      {"  \t ", 0, 0, 0, 0},
      {"# 1 2 3", 0, 0, 0, 0},
      {"1 2", -1, 0, 0, 0},
      {"1 2 # 3", -1, 0, 0, 0},
      {"+1 2 3", -1, 0, 0, 0},    // strtod takes a '+'
      {"sqrt2 1 1", -1, 0, 0, 0}, // a root
      {"0x10 1 1", -1, 0, 0, 0},  // hexadecimal
      {"1 nan 1", -1, 0, 0, 0},   // refused with a message
      {"1 1 1e999", -1, 0, 0, 0}, // too large
      {"1,2,3", -1, 0, 0, 0},
      {"1 2 3x", -1, 0, 0, 0},
  };
  for (const auto &c : cases) {
    double xyz[3];
    ASSERT_EQ(scan_vertex_line(c.text, strlen(c.text), xyz), c.result) << c.text;
    if (c.result == 1) {
      EXPECT_EQ(xyz[0], c.x) << c.text;
      EXPECT_EQ(xyz[1], c.y) << c.text;
      EXPECT_EQ(xyz[2], c.z) << c.text;
    }
  }
}

TEST(OffScan, IntegerLines)
{
  const struct {
    const char *text;
    int result;
    std::vector<int> ints;
  } cases[] = {
      {"3 0 1 2", 1, {3, 0, 1, 2}},
      {" 4  7 -1 007 2147483646 # c", 1, {4, 7, -1, 7, 2147483646}},
      {"-2147483647", 1, {-2147483647}},
      {"", 0, {}},
      {"#3 0 1 2", 0, {}},
      {"3 0 1 2.0", -1, {}},
      {"3 0 1 +2", -1, {}},
      {"3 0 1 2147483647", -1, {}}, // refused with its own message
      {"3 0 1 99999999999", -1, {}},
      {"3 0 1 -", -1, {}},
      {"3 0 1 2x", -1, {}},
      {"3 0 1 0.5 0.5 0.5", -1, {}},
  };
  std::vector<int> ints;
  for (const auto &c : cases) {
    ASSERT_EQ(scan_int_line(c.text, ints), c.result) << c.text;
    if (c.result == 1) {
      EXPECT_EQ(ints, c.ints) << c.text;
    }
  }
}
