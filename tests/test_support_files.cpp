#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "base/support_files.h"

namespace {

void write_file(const std::string &path, const std::string &text)
{
  FILE *f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr) << path;
  std::fputs(text.c_str(), f);
  std::fclose(f);
}

std::string first_line(FILE *f)
{
  char buf[256] = "";
  if (f && std::fgets(buf, sizeof buf, f)) {
    std::string s = buf;
    if (!s.empty() && s.back() == '\n')
      s.pop_back();
    return s;
  }
  return "";
}

// A scratch tree: work/ is the current directory of each test, data/ stands
// for $QUORLEN_DATA. Every file holds its own name, so a test can tell which
// one opened.
class SupportFiles : public ::testing::Test {
protected:
  std::string root, work, data, old_cwd;

  void SetUp() override
  {
    char tmpl[] = "/tmp/quorlen_sf_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    work = root + "/work";
    data = root + "/data";
    for (const std::string &d :
         {work, work + "/sub", work + "/adir", data, data + "/models",
          data + "/models/sub", data + "/models/lost.off"})
      ASSERT_EQ(mkdir(d.c_str(), 0755), 0) << d;

    for (const char *f : {"local.off", "sub/x.off"})
      write_file(work + "/" + f, "work/" + std::string(f) + "\n");
    write_file(work + "/alt_names.txt",
               "# names for this directory\n"
               "Alias   One = local.off   # a comment\n"
               "builtin = Std_Cube\n"
               "slashy = sub/x.off\n"
               "nofile = missing.off\n"
               "blank =    \n"
               "no equals sign here\n"
               "novalue =\n"
               "==lead = v=w\n");
    for (const char *f : {"datafile.off", "dfile.off", "sub/y.off"})
      write_file(data + "/models/" + f, "data/" + std::string(f) + "\n");
    write_file(data + "/models/alt_names.txt",
               "builtin = from_data\n"
               "dalias = dfile.off\n"
               "onlydata = U12\n"
               "lost = lost.off\n");

    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    old_cwd = buf;
    ASSERT_EQ(chdir(work.c_str()), 0);
    unsetenv("QUORLEN_DATA");
  }

  void TearDown() override
  {
    unsetenv("QUORLEN_DATA");
    if (!old_cwd.empty()) {
      EXPECT_EQ(chdir(old_cwd.c_str()), 0);
    }
    std::string cmd = "rm -rf '" + root + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
};

TEST_F(SupportFiles, PlainFiles)
{
  std::string p = "a\\b\\\\c";
  to_forward_slashes(p);
  EXPECT_EQ(p, "a/b//c");

  std::string name = "sub\\x.off";
  FILE *f = open_plain_file(name);
  EXPECT_EQ(name, "sub/x.off");
  EXPECT_EQ(first_line(f), "work/sub/x.off");
  if (f)
    std::fclose(f);

  std::string dir = "adir";
  EXPECT_EQ(open_plain_file(dir), nullptr);
  std::string none = "none.off";
  EXPECT_EQ(open_plain_file(none), nullptr);
}

TEST_F(SupportFiles, AltNameLines)
{
  struct acase {
    const char *name;
    const char *value;
  };
  const std::vector<acase> cases = {
      {"alias one", "local.off"},
      {"  ALIAS\tone ", "local.off"},
      {"builtin", "std_cube"},
      {"blank", ""},
      {"no equals sign here", ""},
      {"novalue", ""},
      {"lead", "v=w"},
      {"names for this directory", ""},
      {"unknown", ""},
  };
  for (const auto &tc : cases) {
    FILE *f = std::fopen("alt_names.txt", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(find_alt_name(f, tc.name), tc.value) << tc.name;
    std::fclose(f);
  }
}

TEST_F(SupportFiles, AltNameLongLinesReadWhole)
{
  // Split into pieces, the tail of this comment line would read as an entry.
  const std::string long_comment =
      "#" + std::string(1100, ' ') + "cube = wrong_piece\n";
  const std::string long_value(3000, 'b');
  write_file("long.txt", long_comment + "cube = right\nlong = " + long_value +
                             "\n" + std::string(1500, 'k') + " = kk\n");
  FILE *f = std::fopen("long.txt", "r");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(find_alt_name(f, "cube"), "right");
  std::rewind(f);
  EXPECT_EQ(find_alt_name(f, "long"), long_value);
  std::rewind(f);
  // Names are cut at 1023 characters before they are compared.
  EXPECT_EQ(find_alt_name(f, std::string(1023, 'k').c_str()), "");
  std::fclose(f);
}

struct search_case {
  const char *name;
  bool with_data;   // set QUORLEN_DATA to the scratch data directory
  const char *file; // first line of the file that opens, "" for none
  const char *alt;
  int where;
  const char *name_out;
};

TEST_F(SupportFiles, SearchOrder)
{
  const std::vector<search_case> cases = {
      // As given, case kept.
      {"local.off", true, "work/local.off", "", 0, "local.off"},
      {"sub\\x.off", true, "work/sub/x.off", "", 0, "sub/x.off"},
      // Missing as given: lower case in the current directory.
      {"LOCAL.OFF", true, "work/local.off", "", 0, "LOCAL.OFF"},
      // Through the current directory's list.
      {"Alias One", true, "work/local.off", "", 0, "Alias One"},
      // An alternative name ends the search; later lists are not read.
      {"builtin", true, "", "std_cube", 0, "builtin"},
      {"slashy", true, "", "sub/x.off", 0, "slashy"},
      {"nofile", true, "", "missing.off", 0, "nofile"},
      // The data directory, its list and its alternative names.
      {"DataFile.off", true, "data/datafile.off", "", 1, "DataFile.off"},
      {"dalias", true, "data/dfile.off", "", 1, "dalias"},
      {"onlydata", true, "", "u12", 1, "onlydata"},
      // A name with a slash is never joined to a directory.
      {"sub/y.off", true, "", "", 2, "sub/y.off"},
      // A directory is no file, also when a list names it.
      {"adir", true, "", "", 2, "adir"},
      {"lost", true, "", "lost.off", 1, "lost"},
      // Without QUORLEN_DATA the search goes on to the compiled-in place.
      {"datafile.off", false, "", "", 2, "datafile.off"},
      {"zz_no_such_model_anywhere", false, "", "", 2, "zz_no_such_model_anywhere"},
  };
  for (const auto &tc : cases) {
    if (tc.with_data)
      setenv("QUORLEN_DATA", data.c_str(), 1);
    else
      unsetenv("QUORLEN_DATA");
    std::string alt = "stale", name_out;
    int where = -1;
    FILE *f = find_data_file(tc.name, "/models/", &alt, &where, &name_out);
    EXPECT_EQ(first_line(f), tc.file) << tc.name;
    EXPECT_EQ(alt, tc.alt) << tc.name;
    EXPECT_EQ(where, tc.where) << tc.name;
    EXPECT_EQ(name_out, tc.name_out) << tc.name;
    if (f)
      std::fclose(f);
  }
  // The outputs are optional.
  FILE *f = find_data_file("local.off", "/models/");
  EXPECT_EQ(first_line(f), "work/local.off");
  if (f)
    std::fclose(f);
}

TEST_F(SupportFiles, DirectoryStepAndLookup)
{
  std::string alt = "stale";
  FILE *f = open_in_dir(data + "/models/", "DALIAS", &alt);
  EXPECT_EQ(first_line(f), "data/dfile.off");
  EXPECT_EQ(alt, "");
  if (f)
    std::fclose(f);
  EXPECT_EQ(open_in_dir(data + "/models/", "onlydata", &alt), nullptr);
  EXPECT_EQ(alt, "u12");
  EXPECT_EQ(open_in_dir(data + "/models/", "onlydata", nullptr), nullptr);
  // No list in the directory: nothing found.
  EXPECT_EQ(open_in_dir(work + "/sub/", "onlydata", &alt), nullptr);
  EXPECT_EQ(alt, "");

  // The current directory's list serves every folder.
  EXPECT_EQ(lookup_alt_name("builtin", "/models/"), "std_cube");
  EXPECT_EQ(lookup_alt_name("builtin", "/col_maps/"), "std_cube");
  ASSERT_EQ(unlink("alt_names.txt"), 0);
  setenv("QUORLEN_DATA", data.c_str(), 1);
  EXPECT_EQ(lookup_alt_name("builtin", "/models/"), "from_data");
  EXPECT_EQ(lookup_alt_name("builtin", "/col_maps/"), "");
}

} // namespace
