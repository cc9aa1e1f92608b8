/*
 * Gives command-line programs their shared messages, version text and handling of common options.
 * scan_long_options looks through argv itself, while handle_common_option takes one result letter
 * in the getopt convention, where ':' is a missing argument and '?' an unknown option. Both end
 * the process on a match, with status 0 for help or version and 1 for an error. Messages go to
 * stderr, the version to stdout.
 */
#include "base/prog_opts.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

const char *shared_help_text =
    "  -h,--help this help message (run 'kovrit -H help' for general help)\n"
    "  --version version information\n";

namespace {
const char *const toolkit_version = "0.20.pre17";
const char *const toolkit_address = "http://www.quorlen.org";
} // namespace

prog_opts::prog_opts(const std::string &program_name)
    : program_name(program_name)
{
}

prog_opts::~prog_opts() = default;

void prog_opts::parse_args(int, char **) {}

void prog_opts::print_help() {}

const char *prog_opts::get_program_name() const
{
  return program_name.c_str();
}

void prog_opts::print_version() const
{
  std::printf("%s: Quorlen %s - %s\n", program_name.c_str(), toolkit_version,
              toolkit_address);
}

void prog_opts::write_message(const std::string &msg, const char *msg_type,
                              const std::string &opt) const
{
  std::fprintf(stderr, "%s: ", program_name.c_str());
  if (msg_type)
    std::fprintf(stderr, "%s: ", msg_type);
  if (!opt.empty()) {
    // A bare letter "x" is shown as "option -x: "; longer text, such as "-x" or "--name" from the
    // functions below, is printed as it stands.
    if (opt.size() == 1)
      std::fprintf(stderr, "option -%s: ", opt.c_str());
    else
      std::fprintf(stderr, "%s: ", opt.c_str());
  }
  std::fprintf(stderr, "%s\n", msg.c_str());
}

void prog_opts::report_error(const std::string &msg, const std::string &opt,
                             int exit_status) const
{
  write_message(msg, "error", opt);
  // Does not return, and std::exit does not run the destructors of the callers' local objects.
  std::exit(exit_status);
}

void prog_opts::report_warning(const std::string &msg,
                               const std::string &opt) const
{
  write_message(msg, "warning", opt);
}

void prog_opts::scan_long_options(int argc, char **argv)
{
  // Every argument is examined, also option arguments and those after "--".
  for (int i = 1; i < argc && argv[i]; i++) {
    const char *arg = argv[i];
    if (std::strcmp(arg, "--help") == 0) {
      print_help();
      std::exit(0);
    }
    if (std::strcmp(arg, "--version") == 0) {
      print_version();
      std::exit(0);
    }
    // A lone "--" and short options pass through; any other argument starting with "--" ends the
    // program here.
    if (std::strncmp(arg, "--", 2) == 0 && arg[2] != '\0') {
      write_message("unknown option", "error", arg);
      std::exit(1);
    }
  }
}

bool prog_opts::handle_common_option(char c, char optopt)
{
  // "-" then the letter; a zero letter leaves just "-", as a C string would.
  std::string opt = "-";
  if (optopt)
    opt += optopt;
  switch (c) {
  case ':':
    write_message("missing argument", "error", opt);
    std::exit(1);
  case '?':
    write_message("unknown option", "error", opt);
    std::exit(1);
  case 'h':
    print_help();
    std::exit(0);
  default:
    // The letter is left for the caller to handle; the other cases exit, so true is never
    // returned.
    return false;
  }
}
