/*
 * Checks command-line scanning at three levels: the ultra_getopt engine in process, the message
 * printers of prog_opts, and a demo program started as a separate process. Most tests walk a table
 * whose rows pair arguments with the results they must give. For the scanner, run_scan collects
 * results up to -1 and show turns both the expected and the actual steps into text for one
 * comparison. Scan state lives in the ultra_getopt object and the scanner reorders argv, so each
 * row gets a new pair of both. The POSIXLY_CORRECT variable and flag_store outlive a test and are
 * reset where they matter.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "base/prog_opts.h"
#include "base/utils_ultragetopt.h"

namespace {

// ---------------------------------------------------------------------------
// The scanner in process.

// A mutable argv that the scanner may permute.
struct arg_list {
  std::vector<std::string> store;
  std::vector<char *> ptrs;
  // Puts "prog" in front as argv[0] and takes the pointers only once store has stopped growing,
  // since an insertion may move the strings. The closing null is what argv conventionally ends
  // with. A copy of an arg_list would still point into the strings of the original, so pass it by
  // reference.
  explicit arg_list(std::vector<std::string> args) : store(std::move(args))
  {
    store.insert(store.begin(), "prog");
    for (auto &s : store)
      ptrs.push_back(&s[0]);
    ptrs.push_back(nullptr);
  }
  // Counted from store, because ptrs holds one element more, the closing null.
  int argc() const { return (int)store.size(); }
  char **argv() { return ptrs.data(); }
  // Reads through ptrs, which the scanner permutes, while store keeps the order given at the
  // start. The program name and the closing null are left out.
  std::vector<std::string> now() const
  {
    return std::vector<std::string>(ptrs.begin() + 1, ptrs.end() - 1);
  }
};

// One expected or recorded return of the scanner. Rows end with a step of result -1, since
// run_scan records the end of the scan too.
struct scan_step {
  int result;
  const char *arg; // expected ultraoptarg, null for none
  int optopt;      // expected ultraoptopt, -1 when not checked
};

// Writes result codes as numbers: {'o', "out", -1} becomes "111[out]" and {'?', nullptr, 'x'}
// becomes "63[-]/120". An optopt of -1 is left out, while 0 is shown, because 0 is what unknown
// long names must report.
std::string show(const std::vector<scan_step> &steps)
{
  std::string s;
  for (const auto &st : steps) {
    s += std::to_string(st.result);
    s += st.arg ? std::string("[") + st.arg + "]" : "[-]";
    if (st.optopt >= 0)
      s += "/" + std::to_string(st.optopt);
    s += " ";
  }
  return s;
}

// Runs a whole scan, recording each result until -1 (bounded, so a scanner
// that never ends fails instead of hanging).
template <typename Scan>
std::vector<scan_step> run_scan(ultra_getopt &g, Scan scan,
                                const std::vector<scan_step> &expected)
{
  std::vector<scan_step> got;
  for (int i = 0; i < 50; i++) {
    int r = scan();
    int optopt = -1;
    // Copies ultraoptopt only where the expected step asks for it, so steps that do not check it
    // stay at -1 on both sides. The size test comes first because a faulty scan may run past the
    // expected steps.
    if (i < (int)expected.size() && expected[i].optopt >= 0)
      optopt = g.ultraoptopt;
    got.push_back({r, g.ultraoptarg, optopt});
    if (r == -1)
      break;
  }
  return got;
}

// final_argv is the order after permuting, without the program name, but final_ind counts that
// name as 0. In the first row final_ind 3 therefore points at "a.off", the first operand.
struct short_case {
  const char *optstring;
  std::vector<std::string> args;
  std::vector<scan_step> steps;
  std::vector<std::string> final_argv;
  int final_ind;
};

// Clears POSIXLY_CORRECT on both sides of each test: a value inherited from the shell would stop
// permuting and break the table, and one set by a test must not reach the next.
class UltraGetoptShort : public ::testing::Test {
protected:
  void SetUp() override { unsetenv("POSIXLY_CORRECT"); }
  void TearDown() override { unsetenv("POSIXLY_CORRECT"); }
};

TEST_F(UltraGetoptShort, ScanTable)
{
  const int Q = '?';
  // Two rows are worth tracing. With ":x" on a -- -x b, the "--" moves in front of "a", so the
  // operands start at index 2 and "-x" stays an operand. With ":o::x" on -ofoo -o foo -x, the
  // detached "foo" is not taken by "-o" and ends up last, at index 4.
  const std::vector<short_case> cases = {
      // Permutation moves the option and its argument before the operands.
      {":ho:", {"a.off", "-o", "out", "b.off"}, {{'o', "out", -1}, {-1, nullptr, -1}},
       {"-o", "out", "a.off", "b.off"}, 3},
      // '+' stops at the first operand.
      {"+:ho:", {"a.off", "-o", "out", "b.off"}, {{-1, nullptr, -1}},
       {"a.off", "-o", "out", "b.off"}, 1},
      // "-" and the empty element are taken as arguments.
      {":o:", {"-o", "-", "-o", ""}, {{'o', "-", -1}, {'o', "", -1}, {-1, nullptr, -1}},
       {"-o", "-", "-o", ""}, 5},
      {":o:", {"-o", "-x"}, {{'o', "-x", -1}, {-1, nullptr, -1}}, {"-o", "-x"}, 3},
      // Missing argument: ':' under a leading ':', else '?'.
      {":o:", {"-o"}, {{':', nullptr, 'o'}, {-1, nullptr, -1}}, {"-o"}, 2},
      {"o:", {"-o"}, {{Q, nullptr, 'o'}, {-1, nullptr, -1}}, {"-o"}, 2},
      // Clusters, attached arguments, unknown letters inside a cluster.
      {":hx", {"-hx"}, {{'h', nullptr, -1}, {'x', nullptr, -1}, {-1, nullptr, -1}}, {"-hx"}, 2},
      {":h", {"-hx"}, {{'h', nullptr, -1}, {Q, nullptr, 'x'}, {-1, nullptr, -1}}, {"-hx"}, 2},
      {":h", {"-xh", "a"}, {{Q, nullptr, 'x'}, {'h', nullptr, -1}, {-1, nullptr, -1}},
       {"-xh", "a"}, 2},
      {":xo:", {"-xoval", "-xo", "v2"},
       {{'x', nullptr, -1}, {'o', "val", -1}, {'x', nullptr, -1}, {'o', "v2", -1}, {-1, nullptr, -1}},
       {"-xoval", "-xo", "v2"}, 4},
      // ':' is never an option letter.
      {":o:", {"-:"}, {{Q, nullptr, ':'}, {-1, nullptr, -1}}, {"-:"}, 2},
      // "--" ends the options; an operand before it stays before the rest.
      {":x", {"a", "--", "-x", "b"}, {{-1, nullptr, -1}}, {"--", "a", "-x", "b"}, 2},
      {":x", {"--"}, {{-1, nullptr, -1}}, {"--"}, 2},
      // A long word without a table is unknown, with optopt 0.
      {":x", {"--verbose=3", "-x"}, {{Q, nullptr, 0}, {'x', nullptr, -1}, {-1, nullptr, -1}},
       {"--verbose=3", "-x"}, 3},
      // A lone "-" is an operand.
      {":x", {"-", "-x"}, {{'x', nullptr, -1}, {-1, nullptr, -1}}, {"-x", "-"}, 2},
      // Operands in order ('-' leading the optstring).
      {"-:o:", {"a", "-o", "x", "b"},
       {{1, "a", -1}, {'o', "x", -1}, {1, "b", -1}, {-1, nullptr, -1}},
       {"a", "-o", "x", "b"}, 5},
      // Optional argument: attached only.
      {":o::x", {"-ofoo", "-o", "foo", "-x"},
       {{'o', "foo", -1}, {'o', nullptr, -1}, {'x', nullptr, -1}, {-1, nullptr, -1}},
       {"-ofoo", "-o", "-x", "foo"}, 4},
      // Several operands passed over keep their order.
      {":xo:", {"a", "b", "-x", "c", "-o", "v", "d"},
       {{'x', nullptr, -1}, {'o', "v", -1}, {-1, nullptr, -1}},
       {"-x", "-o", "v", "a", "b", "c", "d"}, 4},
  };
  for (const auto &tc : cases) {
    arg_list al(tc.args);
    ultra_getopt g;
    // Keeps the engine quiet, because the row with optstring "o:" has no leading ':' and would
    // otherwise print to stderr.
    g.ultraopterr = 0;
    auto got = run_scan(
        g, [&] { return g.get_option(al.argc(), al.argv(), tc.optstring); },
        tc.steps);
    std::string where = std::string(tc.optstring) + " on " +
                        ::testing::PrintToString(tc.args);
    EXPECT_EQ(show(got), show(tc.steps)) << where;
    EXPECT_EQ(al.now(), tc.final_argv) << where;
    EXPECT_EQ(g.ultraoptind, tc.final_ind) << where;
  }
}

TEST_F(UltraGetoptShort, PosixlyCorrectStopsAtFirstOperand)
{
  // The value is empty on purpose: the variable only has to exist to take effect.
  setenv("POSIXLY_CORRECT", "", 1);
  arg_list al({"a.off", "-o", "out", "b.off"});
  ultra_getopt g;
  EXPECT_EQ(g.get_option(al.argc(), al.argv(), ":ho:"), -1);
  EXPECT_EQ(g.ultraoptind, 1);
  EXPECT_EQ(al.now()[0], "a.off");
}

TEST_F(UltraGetoptShort, ResetScansAgain)
{
  arg_list al({"-x", "a"});
  ultra_getopt g;
  g.ultraopterr = 0;
  EXPECT_EQ(g.get_option(al.argc(), al.argv(), ":x"), 'x');
  EXPECT_EQ(g.get_option(al.argc(), al.argv(), ":x"), -1);
  // Asks for a new scan of the same argv. The next call starts over and finds "-x" again, clears
  // the request itself and puts ultraopterr back to 1, so a caller who wants silence has to set it
  // to 0 again after a reset.
  g.ultraoptreset = 1;
  EXPECT_EQ(g.get_option(al.argc(), al.argv(), ":x"), 'x');
  EXPECT_EQ(g.ultraopterr, 1);
  EXPECT_EQ(g.ultraoptreset, 0);
}

// Flags other than those of the entry points, through the engine itself.
TEST_F(UltraGetoptShort, EngineFlags)
{
  // Leaves out optflag_dash_argument, so "-o -x" reports a missing argument and then reads "-x" as
  // an option, where the entry point in the table above takes "-x" as the argument.
  const int base = optflag_permute | optflag_optional_arg;
  struct flag_case {
    int flags;
    const char *optstring;
    std::vector<std::string> args;
    std::vector<scan_step> steps;
  };
  // In the short-assigner row, "-o=v" drops the '=' and yields "v", while "-x=1" is an error with
  // optopt 'x', since x takes no argument.
  const std::vector<flag_case> cases = {
      // Without dash_argument a leader element is no argument...
      {base, ":o:", {"-o", "-x"}, {{':', nullptr, 'o'}, {'?', nullptr, 'x'}, {-1, nullptr, -1}}},
      // ...and an option moved without its argument does not take the
      // operand passed over.
      {base, ":o:x", {"a", "-o", "-x"},
       {{':', nullptr, 'o'}, {'x', nullptr, -1}, {-1, nullptr, -1}}},
      // Case folding returns the letter of the optstring.
      {base | optflag_case_fold, ":o:", {"-O", "v"}, {{'o', "v", -1}, {-1, nullptr, -1}}},
      // Short assigners.
      {base | optflag_short_assign, ":o:x", {"-o=v", "-x=1"},
       {{'o', "v", -1}, {'?', nullptr, 'x'}, {-1, nullptr, -1}}},
      {base | optflag_short_assign, ":x", {"-x"}, {{'x', nullptr, -1}, {-1, nullptr, -1}}},
      // A separate optional argument is taken unless it looks like an option.
      {base | optflag_separate_optional, ":o::x", {"-o", "v", "-o", "-x"},
       {{'o', "v", -1}, {'o', nullptr, -1}, {'x', nullptr, -1}, {-1, nullptr, -1}}},
      // An optional argument moved alone stays without one.
      {base | optflag_separate_optional, ":o::", {"a", "-o"},
       {{'o', nullptr, -1}, {-1, nullptr, -1}}},
      // Keep "--".
      {base | optflag_keep_dashdash, ":x", {"--", "a"}, {{-1, nullptr, -1}}},
  };
  for (const auto &tc : cases) {
    arg_list al(tc.args);
    // ultraopterr can keep its default here, as the optstrings all begin with ':' and that already
    // silences the engine.
    ultra_getopt g;
    auto got = run_scan(
        g,
        [&] {
          return g.scan_options(al.argc(), al.argv(), tc.optstring, nullptr,
                                nullptr, "=", "-", tc.flags);
        },
        tc.steps);
    EXPECT_EQ(show(got), show(tc.steps))
        << tc.optstring << " flags " << tc.flags << " on "
        << ::testing::PrintToString(tc.args);
  }
  arg_list al({"--", "a"});
  ultra_getopt g;
  g.scan_options(al.argc(), al.argv(), ":x", nullptr, nullptr, "=", "-",
                 base | optflag_keep_dashdash);
  // With optflag_keep_dashdash the index stays on "--" itself. In the short-option table, where
  // the flag is not given, a lone "--" is passed and the index is 2.
  EXPECT_EQ(g.ultraoptind, 1);
}

// ---------------------------------------------------------------------------
// Long options.

int flag_store = 0;
// The second field is 0 for no argument, 1 for a required one and 2 for an optional one, and the
// null name ends the table. "out" stands before "output" and is a prefix of it, so a lookup that
// stopped at the first match would fail the prefix row.
const long_option_entry long_table[] = {
    {"out", 1, nullptr, 'O'},    {"output", 1, nullptr, 'P'},
    {"opt", 2, nullptr, 'T'},    {"flag", 0, nullptr, 'F'},
    {"store", 0, &flag_store, 7}, {nullptr, 0, nullptr, 0},
};

struct long_case {
  int flags;
  std::vector<std::string> args;
  std::vector<scan_step> steps;
};

TEST(UltraGetoptLong, ScanTable)
{
  const int Q = '?';
  const int std_flags =
      optflag_permute | optflag_optional_arg | optflag_dash_argument;
  // With optflag_long_prefix, "--outputy" starts with both "out" and "output"; the longer name
  // wins, giving 'P' with the argument "y" instead of 'O' with "puty". An argument given to --flag
  // reports its table value 'F' in optopt, while an unknown name reports 0.
  const std::vector<long_case> cases = {
      {std_flags, {"--out=x", "--out", "y", "--out", "-"},
       {{'O', "x", -1}, {'O', "y", -1}, {'O', "-", -1}, {-1, nullptr, -1}}},
      // Names are never abbreviated.
      {std_flags, {"--ou", "x"}, {{Q, nullptr, 0}, {-1, nullptr, -1}}},
      {std_flags, {"--out"}, {{':', nullptr, -1}, {-1, nullptr, -1}}},
      {std_flags, {"--flag=1", "--flag"}, {{Q, nullptr, 'F'}, {'F', nullptr, -1}, {-1, nullptr, -1}}},
      // Optional: attached only, unless separate_optional.
      {std_flags, {"--opt", "v", "--opt=w"}, {{'T', nullptr, -1}, {'T', "w", -1}, {-1, nullptr, -1}}},
      {std_flags | optflag_separate_optional, {"--opt", "v", "--opt", "-x"},
       {{'T', "v", -1}, {'T', nullptr, -1}, {'x', nullptr, -1}, {-1, nullptr, -1}}},
      // Longest whole-name prefix, value directly after the name.
      {std_flags | optflag_long_prefix, {"--outx", "--outputy", "--out=z"},
       {{'O', "x", -1}, {'P', "y", -1}, {'O', "z", -1}, {-1, nullptr, -1}}},
      {std_flags | optflag_case_fold, {"--OUT=x"}, {{'O', "x", -1}, {-1, nullptr, -1}}},
      // A long option is permuted with its argument.
      {std_flags, {"a", "--out", "v", "b"}, {{'O', "v", -1}, {-1, nullptr, -1}}},
      // Single leader.
      {std_flags | optflag_long_single_leader, {"-out", "v", "-x"},
       {{'O', "v", -1}, {'x', nullptr, -1}, {-1, nullptr, -1}}},
      {std_flags | optflag_long_single_leader_only, {"-out=v", "--out=v"},
       {{'O', "v", -1}, {Q, nullptr, 0}, {-1, nullptr, -1}}},
  };
  for (const auto &tc : cases) {
    arg_list al(tc.args);
    ultra_getopt g;
    auto got = run_scan(
        g,
        [&] {
          return g.scan_options(al.argc(), al.argv(), ":x", long_table,
                                nullptr, "=", "-", tc.flags);
        },
        tc.steps);
    EXPECT_EQ(show(got), show(tc.steps))
        << "flags " << tc.flags << " on " << ::testing::PrintToString(tc.args);
  }
}

TEST(UltraGetoptLong, EntryPointsIndexAndStore)
{
  arg_list al({"a", "--store", "--out", "v"});
  ultra_getopt g;
  int idx = -1;
  // Set to 0 so that the 7 read below can only come from this scan.
  flag_store = 0;
  // An entry with a store pointer returns 0 and writes its value there instead of returning it.
  // The index of the matched row comes back through idx: 4 for "store" and later 0 for "out".
  EXPECT_EQ(g.get_long_option(al.argc(), al.argv(), ":", long_table, &idx), 0);
  EXPECT_EQ(flag_store, 7);
  EXPECT_EQ(idx, 4);
  EXPECT_EQ(g.get_long_option(al.argc(), al.argv(), ":", long_table, &idx), 'O');
  EXPECT_STREQ(g.ultraoptarg, "v");
  EXPECT_EQ(idx, 0);
  EXPECT_EQ(g.get_long_option(al.argc(), al.argv(), ":", long_table, &idx), -1);
  EXPECT_EQ(al.now(), (std::vector<std::string>{"--store", "--out", "v", "a"}));

  arg_list al2({"-out", "v"});
  ultra_getopt g2;
  // This entry point takes a long name after a single dash, and the index pointer may be null.
  EXPECT_EQ(g2.get_long_only_option(al2.argc(), al2.argv(), ":", long_table,
                                    nullptr),
            'O');
  EXPECT_STREQ(g2.ultraoptarg, "v");
}

// The engine's own messages, printed when ultraopterr is set and the
// optstring has no leading ':'.
TEST(UltraGetoptMessages, ExactTexts)
{
  const int std_flags =
      optflag_permute | optflag_optional_arg | optflag_dash_argument;
  struct msg_case {
    int flags;
    std::vector<std::string> args;
    const char *expected;
  };
  // A row expects the complete stderr text. The name is cut at '=' before it is shown, so
  // "--nope=2" is reported as `--nope'. The last row repeats "-q" with optflag_silent and must
  // print nothing.
  const std::vector<msg_case> cases = {
      {std_flags, {"-q"}, "prog: invalid option -- q\n"},
      {std_flags, {"-o"}, "prog: option requires an argument -- `-o'\n"},
      {std_flags | optflag_short_assign, {"-x=2"},
       "prog: option `-x' does not take an argument\n"},
      {std_flags, {"--nope=2"}, "prog: unrecognized option `--nope'\n"},
      {std_flags, {"--flag=1"}, "prog: option `--flag' doesn't allow an argument\n"},
      {std_flags, {"--out"}, "prog: option requires an argument -- `--out'\n"},
      {std_flags | optflag_silent, {"-q"}, ""},
  };
  for (const auto &tc : cases) {
    arg_list al(tc.args);
    ultra_getopt g;
    ::testing::internal::CaptureStderr();
    // Runs the scan to its end for its output alone, so the results are dropped. The optstring
    // "o:x" lacks the leading ':' that would keep the engine silent.
    while (g.scan_options(al.argc(), al.argv(), "o:x", long_table, nullptr,
                          "=", "-", tc.flags) != -1) {
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), tc.expected)
        << ::testing::PrintToString(tc.args);
  }
  // Without a table the lookup cuts nothing: the whole element is shown.
  arg_list al({"--verbose=3"});
  ultra_getopt g;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(g.get_option(al.argc(), al.argv(), "x"), '?');
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "prog: unrecognized option `--verbose=3'\n");
  // ultraopterr 0 silences the engine.
  arg_list al2({"-q"});
  ultra_getopt g2;
  // Same input kind as the printing rows, but with the switch off the result is still '?', so only
  // the message disappears.
  g2.ultraopterr = 0;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(g2.get_option(al2.argc(), al2.argv(), "x"), '?');
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// ---------------------------------------------------------------------------
// prog_opts printers in process.

TEST(ProgOpts, WriteMessageContexts)
{
  prog_opts po("tool");
  EXPECT_STREQ(po.get_program_name(), "tool");
  struct msg_case {
    const char *type;
    std::string opt;
    const char *expected;
  };
  // A single character is written as "option -o", longer text is shown as it stands, and an empty
  // string drops that part. A null type drops the word before it in the same way.
  const std::vector<msg_case> cases = {
      {"error", "o", "tool: error: option -o: bad\n"},
      {"error", "-o", "tool: error: -o: bad\n"},
      {"warning", "", "tool: warning: bad\n"},
      {nullptr, "", "tool: bad\n"},
      {nullptr, "file.off", "tool: file.off: bad\n"},
  };
  for (const auto &tc : cases) {
    ::testing::internal::CaptureStderr();
    po.write_message("bad", tc.type, tc.opt);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), tc.expected);
  }
  ::testing::internal::CaptureStderr();
  po.report_warning("careful", "w");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "tool: warning: option -w: careful\n");
  ::testing::internal::CaptureStdout();
  po.print_version();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "tool: Quorlen 0.20.pre17 - http://www.quorlen.org\n");
  // False tells the caller that the letter is not one of the common options and is left for the
  // program to handle.
  EXPECT_FALSE(po.handle_common_option('o', 0));
}

TEST(ProgOptsDeath, ReportErrorEndsWithStatus)
{
  prog_opts po("tool");
  // report_error ends the process, so the call runs in a child. Both the exit status and the text
  // on stderr have to match.
  EXPECT_EXIT(po.report_error("failed", "-o", 4), ::testing::ExitedWithCode(4),
              "tool: error: -o: failed\n");
}

// ---------------------------------------------------------------------------
// The demo program, run as a user runs it.

struct run_result {
  std::string out, err;
  // The exit status, or -1 if the temporary files could not be made or the program did not exit
  // normally. No row expects -1, so either case fails the test.
  int status;
};

std::string slurp(int fd)
{
  std::string s;
  // The child wrote through descriptors that share their file offset with this one, so the offset
  // stands at the end of the output and has to go back first.
  lseek(fd, 0, SEEK_SET);
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0)
    s.append(buf, n);
  return s;
}

// Sends the child's output to two temporary files and reads them after it has ended. With pipes, a
// child that filled one would block while the parent sat in waitpid.
run_result run_demo(const std::vector<std::string> &args, bool posixly)
{
  std::string prog = std::string(TEST_BIN_DIR) + "/tests/prog_optdemo";
  char out_name[] = "/tmp/optdemo_outXXXXXX";
  char err_name[] = "/tmp/optdemo_errXXXXXX";
  int out_fd = mkstemp(out_name);
  int err_fd = mkstemp(err_name);
  // Removing the names at once leaves nothing behind in /tmp; the data stays reachable through the
  // open descriptors until they are closed.
  unlink(out_name);
  unlink(err_name);
  run_result res{"", "", -1};
  if (out_fd < 0 || err_fd < 0)
    return res;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    // Changed in the child only, so the test process keeps its own environment. The unsetenv
    // branch removes a value inherited from the shell.
    if (posixly)
      setenv("POSIXLY_CORRECT", "1", 1);
    else
      unsetenv("POSIXLY_CORRECT");
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(prog.c_str()));
    for (const auto &a : args)
      argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execv(prog.c_str(), argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and buffered output copied from
    // the test process, and 127 matches no expected status.
    _exit(127);
  }
  int wstatus = 0;
  // Waiting comes before reading, so both files are complete when slurp sees them.
  waitpid(pid, &wstatus, 0);
  res.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  res.out = slurp(out_fd);
  res.err = slurp(err_fd);
  close(out_fd);
  close(err_fd);
  return res;
}

const char *const demo_help =
    "\nUsage: optdemo [options] operands\n\nOptions\n"
    "  -h,--help this help message (run 'kovrit -H help' for general help)\n"
    "  --version version information\n"
    "  -o <arg>  option with an argument\n"
    "  -x        flag\n"
    "  -n <int>  integer\n"
    "  -w <text> give text as a warning\n"
    "  -e <int>  stop with this exit status\n\n";

const char *const demo_version =
    "optdemo: Quorlen 0.20.pre17 - http://www.quorlen.org\n";

struct demo_case {
  std::vector<std::string> args;
  bool posixly;
  std::string out, err;
  int status;
};

TEST(ProgOptDemo, CommandLines)
{
  // The long-option pre-scan runs before any output: "-x -- --help" prints only the help, while
  // "-xh" prints "x" first because -h is met during the ordinary scan. The pre-scan stops at the
  // first long word it can decide, so "--verbose=3 --help" ends in an error. With POSIXLY_CORRECT,
  // everything from "a.off" on is an operand, "-o" included.
  const std::vector<demo_case> cases = {
      {{}, false, "", "", 0},
      {{"a.off", "-o", "out", "b.off"}, false,
       "o 'out'\noperand 'a.off'\noperand 'b.off'\n", "", 0},
      {{"a.off", "-o", "out", "b.off"}, true,
       "operand 'a.off'\noperand '-o'\noperand 'out'\noperand 'b.off'\n", "", 0},
      {{"-o", "-", "-o", "", "-o", "-x"}, false, "o '-'\no ''\no '-x'\n", "", 0},
      {{"-xoval", "-"}, false, "x\no 'val'\noperand '-'\n", "", 0},
      {{"a", "--", "-x", "b"}, false, "operand 'a'\noperand '-x'\noperand 'b'\n", "", 0},
      {{"--"}, false, "", "", 0},
      // Errors of the scanner, reported by the option base class.
      {{"-o"}, false, "", "optdemo: error: -o: missing argument\n", 1},
      {{"-q", "-x"}, false, "", "optdemo: error: -q: unknown option\n", 1},
      {{"-xq"}, false, "x\n", "optdemo: error: -q: unknown option\n", 1},
      {{"-:"}, false, "", "optdemo: error: -:: unknown option\n", 1},
      // Help and version.
      {{"-h", "-q"}, false, demo_help, "", 0},
      {{"-xh"}, false, std::string("x\n") + demo_help, "", 0},
      {{"--help"}, false, demo_help, "", 0},
      {{"--version", "--help"}, false, demo_version, "", 0},
      // The pre-scan sees every argument, also after "--" and as an option
      // argument, before any short option is read.
      {{"-x", "--", "--help"}, false, demo_help, "", 0},
      {{"-o", "--version"}, false, demo_version, "", 0},
      {{"-q", "--version"}, false, demo_version, "", 0},
      {{"--verbose=3", "--help"}, false, "", "optdemo: error: --verbose=3: unknown option\n", 1},
      {{"-x", "a", "--", "--x"}, false, "", "optdemo: error: --x: unknown option\n", 1},
      // The program's own messages.
      {{"-n", "12"}, false, "n 12\n", "", 0},
      {{"-n", "2147483647"}, false, "",
       "optdemo: error: option -n: invalid number '2147483647': integer too large\n\n", 1},
      {{"-n", "1x"}, false, "",
       "optdemo: error: option -n: invalid number '1x': not an integer\n", 1},
      {{"-w", "careful", "a"}, false, "operand 'a'\n",
       "optdemo: warning: option -w: careful\n", 0},
      {{"-e", "3"}, false, "", "optdemo: error: -e: stopped on request\n", 3},
  };
  for (const auto &tc : cases) {
    run_result r = run_demo(tc.args, tc.posixly);
    // Names the arguments and the mode in each failure, since two rows share their arguments and
    // differ only in posixly.
    std::string where = ::testing::PrintToString(tc.args) +
                        (tc.posixly ? " (POSIXLY_CORRECT)" : "");
    EXPECT_EQ(r.out, tc.out) << where;
    EXPECT_EQ(r.err, tc.err) << where;
    EXPECT_EQ(r.status, tc.status) << where;
  }
}

} // namespace
