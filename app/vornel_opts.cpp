/*
 * Handles the converter's command line: parse_args() leaves options that handle_common_option()
 * does not take to its own switch, then stores the remaining arguments as input names.
 */
#include "app/vornel_opts.h"

#include <cstdio>

vornel_opts::vornel_opts() : prog_opts("vornel") {}

vornel_opts::~vornel_opts() = default;

void vornel_opts::print_help()
{
  fprintf(stdout,
          "\n"
          "Usage: %s [options] input_files\n"
          "\n"
          "Read one or more files in OFF format, combine them into a single "
          "file and\n"
          "output in 3ds format. input_files is the list of files to process, "
          "or if\n"
          "not given read from standard input\n"
          "\n"
          "Options\n"
          "%s"
          "  -o <file> write output to file (default: write to standard "
          "output)\n"
          "\n"
          "\n",
          get_program_name(), shared_help_text);
}

void vornel_opts::parse_args(int argc, char **argv)
{
  // Keeps the option scanner from printing its own messages; the codes it returns are handled
  // below instead.
  ultraopterr = 0;
  scan_long_options(argc, argv);

  int c;
  while ((c = get_option(argc, argv, ":ho:")) != -1) {
    if (handle_common_option(static_cast<char>(c),
                             static_cast<char>(ultraoptopt)))
      continue;
    switch (c) {
    case 'o':
      // A repeated -o replaces the earlier name.
      output_file = ultraoptarg;
      break;
    default:
      report_error("unknown command line error");
    }
  }

  // Scanning stops at the first argument that is no option; with none left, input_files gains
  // nothing.
  for (int i = ultraoptind; i < argc; i++)
    input_files.push_back(argv[i]);
}
