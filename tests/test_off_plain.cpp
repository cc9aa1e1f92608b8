#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/line_reader.h"
#include "base/msg_buf.h"
#include "geometry/col_geom.h"
#include "geometry/off_file.h"
#include "geometry/off_plain.h"
#include "thread_settings.h"

namespace {

struct reading {
  bool ok;
  std::string msg;
  std::vector<coord3> verts;
  std::vector<std::vector<int>> faces;
  size_t edges;
  bool at_end; // nothing left in the stream
};

// A regular file of skipped then text, positioned at the start of text.
FILE *file_of(const std::string &skipped, const std::string &text)
{
  FILE *f = std::tmpfile();
  std::fwrite(skipped.data(), 1, skipped.size(), f);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fseek(f, static_cast<long>(skipped.size()), SEEK_SET);
  return f;
}

// Through a regular file (whose data lines may be read on threads) when
// on_disk, from just after skipped bytes, else through a memory stream
// (read line by line).
reading read_via(const std::string &text, bool on_disk,
                 const std::string &skipped = "")
{
  FILE *f = on_disk ? file_of(skipped, text)
                    : fmemopen(const_cast<char *>(text.data()), text.size(),
                               "r");
  col_geom_v geom;
  char msg[MSG_SZ];
  reading r;
  r.ok = read_off(f, geom, msg);
  r.at_end = std::fgetc(f) == EOF;
  std::fclose(f);
  r.msg = msg;
  r.verts = geom.view_vertices();
  r.faces = geom.view_faces();
  r.edges = geom.view_edges().size();
  return r;
}

// A strip of n quads split into triangles, big enough for many threads.
std::vector<std::string> strip_lines(int n)
{
  std::vector<std::string> lines = {"OFF", std::to_string(2 * n + 2) + " " +
                                               std::to_string(2 * n) + " 0"};
  for (int i = 0; i <= n; i++)
    for (int j = 0; j < 2; j++)
      lines.push_back(std::to_string(i) + ".125 " + std::to_string(j) +
                      " -0.5e-3");
  for (int i = 0; i < n; i++) {
    const int a = 2 * i;
    lines.push_back("3 " + std::to_string(a) + " " + std::to_string(a + 2) +
                    " " + std::to_string(a + 3));
    lines.push_back("3 " + std::to_string(a) + " " + std::to_string(a + 3) +
                    " " + std::to_string(a + 1));
  }
  return lines;
}

bool same_verts(const std::vector<coord3> &a, const std::vector<coord3> &b)
{
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); i++)
    for (int k = 0; k < 3; k++)
      if (a[i][k] != b[i][k])
        return false;
  return true;
}

std::string joined(const std::vector<std::string> &lines, const char *end)
{
  std::string text;
  for (size_t i = 0; i < lines.size(); i++)
    text += lines[i] + (i + 1 < lines.size() ? "\n" : end);
  return text;
}

} // namespace

// Every change of a plain file, early or late in its data, reads from a
// regular file exactly as line by line: result, message (line number
// included), vertices, faces and edges.
TEST(OffPlain, RegularFileReadsAsLineByLine)
{
  const int n = 40000; // some 1.4 MB of data lines: several threads
  const std::vector<std::string> plain = strip_lines(n);
  const int v0 = 2, f0 = 2 + 2 * n + 2, end = static_cast<int>(plain.size());
  struct change {
    int line; // -1: none; past the end: appended
    std::string text;
  };
  const change changes[] = {
      {-1, ""},
      {v0 + 2 * n, "1 2 x"},
      {v0 + 7, "1 2"},
      {v0 + n, "nan 1 2"},
      {v0 + 5, "1 2 3 4"},
      {v0 + 5, "1 2 3 # note"},
      {v0 + 5, "0x1 2 3"},
      {f0 + 2 * n - 3, "3 1 2 80002"},
      {f0 + n, "3 1 -2 3"},
      {f0 + n, "3 1 2 3 255 0 0"},
      {f0 + n, "3 1 2 3 1 0 0"},
      {f0 + n, "2 1 2"},
      {f0 + n, "1 5"},
      {f0 + n, "4 1 2 3 4"},
      {f0 + n, "4 1 2 3"},
      {f0 + n, "0"},
      {f0 + 9, "3 1 2 99999999999"},
      {f0 + 9, "3 1 2 3\t\r"},
      {f0 + 9, "3 1 2 3" + std::string(300, ' ')},
      {f0 + n, ""},
      {f0 + n, "# a comment"},
      {end, ""},
      {end, "1 2 3"},
      {1, "OFF 80002 80001 0"},
      {1, "80002 80000 0 extra"},
  };
  for (const change &c : changes) {
    for (const char *last_end : {"\n", ""}) {
      if (!*last_end && c.line >= 0 && c.line < end)
        continue; // a last line without its newline: for the plain file
      std::vector<std::string> lines = plain;
      if (c.line >= end)
        lines.push_back(c.text);
      else if (c.line >= 0)
        lines[c.line] = c.text;
      const std::string text = joined(lines, last_end);
      SCOPED_TRACE(std::to_string(c.line) + ": " + c.text.substr(0, 40) + last_end);
      const reading disk = read_via(text, true);
      const reading mem = read_via(text, false);
      EXPECT_EQ(disk.ok, mem.ok);
      EXPECT_EQ(disk.msg, mem.msg);
      EXPECT_TRUE(same_verts(disk.verts, mem.verts));
      EXPECT_TRUE(disk.faces == mem.faces);
      EXPECT_EQ(disk.edges, mem.edges);
      if (c.line == -1) {
        EXPECT_TRUE(disk.ok);
        EXPECT_EQ(disk.verts.size(), size_t(2 * n + 2));
        EXPECT_EQ(disk.faces.size(), size_t(2 * n));
      }
    }
  }
}

// What the threads refuse leaves the geometry as it was.
TEST(OffPlain, RefusedDataLeavesGeometryEmpty)
{
  const std::vector<std::string> lines = strip_lines(30000);
  const std::string data =
      joined(std::vector<std::string>(lines.begin() + 2, lines.end()), "\n");
  const long long v = 60002, f = 60000;
  const struct {
    std::string data;
    long long v_count, f_count;
  } refused[] = {
      {data, v, f - 1},
      {data, v + 1, f},
      {data + "\n", v, f},
      {data.substr(0, data.size() - 9), v, f},
      {data + "3 0 1 60002\n", v, f + 1},
      {data, 2000000000, 2000000000}, // far more than the data holds
  };
  for (const auto &r : refused) {
    geom_v geom;
    EXPECT_FALSE(read_plain_off_data(r.data.data(), r.data.size(), r.v_count,
                                     r.f_count, geom));
    EXPECT_TRUE(geom.view_vertices().empty());
    EXPECT_TRUE(geom.view_faces().empty());
  }
  geom_v geom;
  ASSERT_TRUE(read_plain_off_data(data.data(), data.size(), v, f, geom));
  EXPECT_EQ(geom.view_faces()[f - 1], (std::vector<int>{59998, 60001, 59999}));
  EXPECT_EQ(geom.view_vertices()[v - 1][0], 30000.125);
}

// Any number of threads, and threads that fail to start, read a file as
// one thread does.
TEST(OffPlain, ThreadsReadAsOne)
{
  const std::string text = joined(strip_lines(40000), "\n");
  reading one;
  {
    const use_threads single(1);
    one = read_via(text, true);
  }
  ASSERT_TRUE(one.ok);
  ASSERT_EQ(one.faces.size(), 80000u);
  for (const thread_setting &setting : thread_settings()) {
    SCOPED_TRACE(setting.name());
    const use_threads with(setting);
    const reading many = read_via(text, true);
    EXPECT_TRUE(many.ok);
    EXPECT_TRUE(same_verts(many.verts, one.verts));
    EXPECT_TRUE(many.faces == one.faces);
    EXPECT_TRUE(many.at_end);
  }
}

// The threaded reading of a file itself, after the header's lines: taken,
// it gives what the serial reader gave; refused, it leaves the geometry
// empty and the reader where it stood.
void expect_plain_file(const std::string &skipped, const std::string &text,
                       int header_lines, bool taken, const reading &serial)
{
  FILE *f = file_of(skipped, text);
  line_reader reader(f, true, true);
  for (int i = 0; i < header_lines; i++)
    ASSERT_EQ(reader.next(), 0);
  long long v_count = 0, f_count = 0;
  ASSERT_EQ(std::sscanf(reader.text(), "%lld %lld", &v_count, &f_count), 2);
  const size_t first_data = text.find('\n', text.find(reader.text())) + 1;
  geom_v geom;
  EXPECT_EQ(read_plain_off_file(f, reader, v_count, f_count, geom), taken);
  if (taken) {
    EXPECT_TRUE(same_verts(geom.view_vertices(), serial.verts));
    EXPECT_TRUE(geom.view_faces() == serial.faces);
  }
  else {
    EXPECT_TRUE(geom.view_vertices().empty());
    EXPECT_TRUE(geom.view_faces().empty());
    ASSERT_EQ(reader.next(), 0);
    EXPECT_EQ(std::string(reader.text()),
              text.substr(first_data, text.find('\n', first_data) - first_data));
  }
  std::fclose(f);
}

// A file is read in shares, each thread's share by itself, after what the
// header's reader holds: however the shares fall on the lines, and wherever
// in the file the data starts, the file reads as the serial reader reads
// it, and is left at its end.
TEST(OffPlain, FileSharesReadAsTheSerialReader)
{
  const int n = 20000; // some 0.7 MB: many shares
  const std::vector<std::string> plain = strip_lines(n);
  const int v0 = 2, f0 = v0 + 2 * n + 2;
  struct shape {
    const char *name;
    int line; // changed to text, or -1
    std::string text;
    const char *last_end;
    std::string skipped; // in the file before the text read
    bool ok, threaded;
  };
  const std::string long_face = "3 1 2 3" + std::string(300, ' ');
  const std::string longer_face = "3 1 2 3" + std::string(200000, ' ');
  const shape shapes[] = {
      {"plain", -1, "", "\n", "", true, true},
      {"no last newline", -1, "", "", "", true, true},
      {"after other bytes", -1, "", "\n", std::string(70000, 'j') + "\n",
       true, true},
      {"long header", 0, "# " + std::string(70000, 'c') + "\nOFF", "\n", "",
       true, true},
      {"long line", f0 + n, long_face, "\n", "", true, true},
      {"long last line", f0 + 2 * n - 1, long_face, "", "", true, true},
      {"line longer than a read", f0 + 3, longer_face, "\n", "", true, true},
      {"more lines than counted", 1, "40002 39999 0", "\n", "", false, false},
      {"fewer lines than counted", 1, "40002 40001 0", "", "", false, false},
      {"vertices short", 1, "40003 40000 0", "\n", "", false, false},
  };
  for (const shape &sh : shapes) {
    // each shift moves every share's bounds a byte along the lines
    for (int shift = 0; shift < 24; shift += 5) {
      std::vector<std::string> lines = plain;
      if (sh.line >= 0)
        lines[sh.line] = sh.text;
      lines[v0] += std::string(shift, ' ');
      const std::string text = joined(lines, sh.last_end);
      SCOPED_TRACE(std::string(sh.name) + ", shift " + std::to_string(shift));
      const reading disk = read_via(text, true, sh.skipped);
      const reading mem = read_via(text, false);
      EXPECT_EQ(disk.ok, sh.ok);
      EXPECT_EQ(disk.ok, mem.ok);
      EXPECT_EQ(disk.msg, mem.msg);
      EXPECT_TRUE(same_verts(disk.verts, mem.verts));
      EXPECT_TRUE(disk.faces == mem.faces);
      if (sh.ok) {
        EXPECT_EQ(disk.faces.size(), size_t(2 * n));
        EXPECT_TRUE(disk.at_end);
      }
      expect_plain_file(sh.skipped, text, sh.line == 0 ? 3 : 2, sh.threaded,
                        mem);
    }
  }
}
