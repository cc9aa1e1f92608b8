#ifndef QUORLEN_BASE_PROG_OPTS_H
#define QUORLEN_BASE_PROG_OPTS_H

#include <string>

#include "base/utils_ultragetopt.h"

// Help lines that every program prints inside its own help text.
extern const char *shared_help_text;

// Base of every program's option class: program name, the long-word
// pre-scan, the options that all programs share, the version line and the
// error and warning printers.
class prog_opts : public ultra_getopt {
public:
  std::string program_name;

  explicit prog_opts(const std::string &program_name);
  virtual ~prog_opts();
  virtual void parse_args(int argc, char **argv);
  virtual void print_help();

  const char *get_program_name() const;
  void print_version() const;
  // "prog: [type: ][option -o: |ctx: ]msg" on standard error.
  void write_message(const std::string &msg, const char *msg_type,
                     const std::string &opt) const;
  [[noreturn]] void report_error(const std::string &msg,
                                 const std::string &opt = "",
                                 int exit_status = 1) const;
  void report_warning(const std::string &msg,
                      const std::string &opt = "") const;
  // Acts on "--help", "--version" and any other "--word" anywhere in argv.
  void scan_long_options(int argc, char **argv);
  // Handles ':', '?' and 'h'; false when the caller must handle c.
  bool handle_common_option(char c, char optopt);
};

#endif
