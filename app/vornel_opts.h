#ifndef QUORLEN_APP_VORNEL_OPTS_H
#define QUORLEN_APP_VORNEL_OPTS_H

#include <string>
#include <vector>

#include "base/prog_opts.h"

// Command line of the converter.
class vornel_opts : public prog_opts {
public:
  // Input names in command-line order; an empty name is standard input.
  std::vector<std::string> input_files;
  // Argument of -o; empty or "-" is standard output.
  std::string output_file;

  vornel_opts();
  ~vornel_opts() override;
  void parse_args(int argc, char **argv) override;
  void print_help() override;
};

#endif
