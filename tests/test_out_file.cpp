#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/msg_buf.h"
#include "base/out_file.h"
#include "tests/scratch_files.h"

namespace {

const std::string saver = std::string(TEST_BIN_DIR) + "/tests/prog_save_bytes";

bool is_link(const std::string &path)
{
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

using SaveBytes = scratch_dir_test;

const std::vector<unsigned char> new_bytes = {'n', 'e', 'w'};

} // namespace

// A link is written through, never replaced by a file of its own.
TEST_F(SaveBytes, SymbolicLinksAreFollowed)
{
  ASSERT_EQ(mkdir(path("sub").c_str(), 0755), 0);
  spit(path("real"), "old");
  const struct {
    const char *link, *to, *file; // the file that gets the bytes
  } cases[] = {
      {"a", "real", "real"},        // to a file
      {"b", "a", "real"},           // a chain
      {"d", "sub/made", "sub/made"}, // dangling: the named file is made
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.link);
    spit(path("real"), "old");
    ASSERT_EQ(symlink(c.to, path(c.link).c_str()), 0);
    char msg[MSG_SZ] = "unchanged";
    EXPECT_TRUE(save_bytes_named(path(c.link), new_bytes, "test file", msg))
        << msg;
    EXPECT_STREQ(msg, "");
    EXPECT_TRUE(is_link(path(c.link)));
    EXPECT_EQ(slurp(path(c.file)), "new");
  }
  // Nothing else was made or left behind.
  EXPECT_EQ(dir_entries(dir),
            (std::set<std::string>{"a", "b", "d", "real", "sub"}));
  EXPECT_EQ(dir_entries(path("sub")), (std::set<std::string>{"made"}));
}

// Bytes in parts come out joined in order, replacing a longer old file,
// with nothing more and nothing left behind.
TEST_F(SaveBytes, SpansAreJoinedInOrder)
{
  spit(path("f"), std::string(3 << 20, 'o'));
  const std::string big(1 << 20, 'b');
  const std::string head = "head", tail = "tail";
  const auto span = [](const std::string &t) {
    return byte_span{reinterpret_cast<const unsigned char *>(t.data()),
                     t.size()};
  };
  char msg[MSG_SZ];
  EXPECT_TRUE(save_spans_named(path("f"),
                               {span(head), span(""), span(big), span(tail)},
                               "test file", msg))
      << msg;
  EXPECT_EQ(slurp(path("f")), head + big + tail);
  EXPECT_EQ(dir_entries(dir), (std::set<std::string>{"f"}));
  // No parts: an empty file.
  EXPECT_TRUE(save_spans_named(path("f"), {}, "test file", msg)) << msg;
  EXPECT_EQ(slurp(path("f")), "");
}

TEST_F(SaveBytes, LinkLoopIsRefused)
{
  ASSERT_EQ(symlink("y", path("x").c_str()), 0);
  ASSERT_EQ(symlink("x", path("y").c_str()), 0);
  ASSERT_EQ(symlink("s", path("s").c_str()), 0);
  for (const char *name : {"x", "s"}) {
    char msg[MSG_SZ];
    EXPECT_FALSE(save_bytes_named(path(name), new_bytes, "test file", msg));
    EXPECT_EQ(std::string(msg), "could not save test file '" + path(name) +
                                    "': " + std::strerror(ELOOP));
  }
  EXPECT_TRUE(is_link(path("x")) && is_link(path("y")) && is_link(path("s")));
  EXPECT_EQ(dir_entries(dir), (std::set<std::string>{"s", "x", "y"}));
}

// A signal that ends the run while the new file is being written removes
// the temporary file; the target keeps its old content. The signal is sent
// once the temporary file is seen, with a write large enough to be caught
// under way (a larger one is tried if the save finished first).
TEST_F(SaveBytes, SignalsDuringTheWriteLeaveNothingBehind)
{
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    spit(path("target"), "old");
    bool caught = false;
    for (int megabytes = 64; !caught && megabytes <= 1024; megabytes *= 2) {
      spit(path("target"), "old");
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        execl(saver.c_str(), "prog_save_bytes", path("target").c_str(),
              std::to_string(megabytes).c_str(), static_cast<char *>(nullptr));
        _exit(127);
      }
      int status = 0;
      for (;;) {
        if (dir_entries(dir).size() > 1) {
          kill(pid, sig);
          break;
        }
        if (waitpid(pid, &status, WNOHANG) == pid) {
          status = -1; // ended before it was seen
          break;
        }
        usleep(100);
      }
      if (status == -1)
        continue;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      if (WIFEXITED(status)) {
        ASSERT_EQ(WEXITSTATUS(status), 0); // finished before the signal
        continue;
      }
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), sig);
      caught = true;
      EXPECT_EQ(dir_entries(dir), (std::set<std::string>{"target"}));
      EXPECT_EQ(slurp(path("target")), "old");
    }
    EXPECT_TRUE(caught) << "every save finished before the signal";
  }
}
