#ifndef QUORLEN_TESTS_SCRATCH_FILES_H
#define QUORLEN_TESTS_SCRATCH_FILES_H

// Reading, writing and listing the files a test makes in its own directory.

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <dirent.h>

#include <gtest/gtest.h>

inline std::string slurp(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void spit(const std::string &path, const std::string &text)
{
  std::ofstream(path, std::ios::binary) << text;
}

// The names in dir, without "." and "..".
inline std::set<std::string> dir_entries(const std::string &dir)
{
  std::set<std::string> names;
  if (DIR *d = opendir(dir.c_str())) {
    while (dirent *e = readdir(d))
      if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
        names.insert(e->d_name);
    closedir(d);
  }
  return names;
}

// A fixture with a fresh directory of the test's own, removed with all it
// holds when the test ends.
class scratch_dir_test : public ::testing::Test {
protected:
  std::string dir;
  void SetUp() override
  {
    char tmpl[] = "/tmp/quorlen_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override
  {
    const std::string cmd = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  std::string path(const std::string &name) const { return dir + "/" + name; }
};

#endif
