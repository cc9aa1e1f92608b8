// A tiny program on the option base class, run by test_prog_opts to check
// what a user sees: each option read goes to standard output, then the
// operands in their final order.
#include <cstdio>
#include <string>

#include "base/msg_buf.h"
#include "base/parse_utils.h"
#include "base/prog_opts.h"

namespace {

// Echoes each option as it is read and stores nothing, so the output keeps the order in which the
// options were scanned.
class optdemo_opts : public prog_opts {
public:
  optdemo_opts() : prog_opts("optdemo") {}
  void parse_args(int argc, char **argv) override;
  void print_help() override;
};

void optdemo_opts::print_help()
{
  std::printf("\nUsage: %s [options] operands\n\nOptions\n%s"
              "  -o <arg>  option with an argument\n"
              "  -x        flag\n"
              "  -n <int>  integer\n"
              "  -w <text> give text as a warning\n"
              "  -e <int>  stop with this exit status\n\n",
              get_program_name(), shared_help_text);
}

void optdemo_opts::parse_args(int argc, char **argv)
{
  char errmsg[MSG_SZ];
  // As with getopt's opterr, zero silences the scanner's own messages, leaving the reporting to
  // this class.
  ultraopterr = 0;
  scan_long_options(argc, argv);
  int c;
  // The leading colon makes a missing argument come back as ':' and not '?'. A colon after a
  // letter means that the option takes an argument.
  while ((c = get_option(argc, argv, ":ho:xn:w:e:")) != -1) {
    if (handle_common_option(c, ultraoptopt))
      continue;
    switch (c) {
    case 'o':
      std::printf("o '%s'\n", ultraoptarg);
      break;
    case 'x':
      std::printf("x\n");
      break;
    case 'n': {
      int n;
      // Relies on report_error() ending the program, as n has no value after a failed parse. The
      // 'e' case, which has no break, relies on it too.
      if (!parse_int(ultraoptarg, &n, errmsg))
        report_error(format_string("invalid number '%s': %s", ultraoptarg,
                                   errmsg),
                     "n");
      std::printf("n %d\n", n);
      break;
    }
    case 'w':
      report_warning(ultraoptarg, "w");
      break;
    case 'e': {
      int status;
      if (!parse_int(ultraoptarg, &status, errmsg))
        report_error(errmsg, "e");
      report_error("stopped on request", "-e", status);
    }
    default:
      report_error("unknown command line error", "", 1);
    }
  }
  // The index is final once get_option() has returned -1, so the operands are read after the loop.
  for (int i = ultraoptind; i < argc; i++)
    std::printf("operand '%s'\n", argv[i]);
}

} // namespace

int main(int argc, char **argv)
{
  optdemo_opts opts;
  opts.parse_args(argc, argv);
  return 0;
}
