#ifndef QUORLEN_BASE_UTILS_ULTRAGETOPT_H
#define QUORLEN_BASE_UTILS_ULTRAGETOPT_H

// Command-line option scanner in the getopt style, with its state held in
// the object rather than in globals.

// One row of a long option table; the table ends at a row whose opt_name
// is null.
struct long_option_entry {
  const char *opt_name; // name without leaders
  int arg_kind;         // 0 no argument, 1 required, 2 optional
  int *result_ptr;      // when set, result_value is stored here and 0 returned
  int result_value;     // value returned (or stored) for this option
};

// Scan flags.
enum : int {
  optflag_case_fold = 0x1,
  optflag_long_single_leader = 0x2,
  optflag_permute = 0x4,
  optflag_operands_in_order = 0x8,
  optflag_silent = 0x10,
  optflag_optional_arg = 0x20,
  optflag_colon_for_missing = 0x40,
  optflag_separate_optional = 0x80,
  optflag_short_assign = 0x100,
  optflag_keep_dashdash = 0x200,
  optflag_long_prefix = 0x400,
  optflag_dash_argument = 0x800,
  optflag_long_single_leader_only = 0x1000,
};

class ultra_getopt {
public:
  char *ultraoptarg; // argument of the option just returned, or null
  int ultraoptind;   // next argv element; after the scan, the first operand
  int ultraopterr;   // non-zero lets the engine print its own messages
  int ultraoptreset; // non-zero makes the next call start afresh
  int ultraoptopt;   // option character of the last '?' or ':' result

  ultra_getopt();

  // Short options only; flags permute, optional_arg, dash_argument.
  int get_option(int argc, char **argv, const char *optstring);
  // With a long option table; long_index (may be null) gets the row index.
  int get_long_option(int argc, char **argv, const char *optstring,
                      const long_option_entry *long_opts, int *long_index);
  // As get_long_option, long options may also start with a single leader.
  int get_long_only_option(int argc, char **argv, const char *optstring,
                           const long_option_entry *long_opts,
                           int *long_index);

  // The engine behind the entry points above.
  int scan_options(int argc, char **argv, const char *optstring,
                   const long_option_entry *long_opts, int *long_index,
                   const char *assigners, const char *leaders, int flags);

private:
  // Where a long option lookup found its name and value.
  struct long_match {
    int row = -1;              // matched row, or -1
    const char *value = nullptr; // attached value, or null
    int name_end = -1;         // index in the element where the name ends
    int cut = -1;              // index of the assigner that cut the element
  };

  int permute_next_option(int argc, char **argv, const char *letters,
                          const long_option_entry *long_opts,
                          const char *assigners, const char *leaders,
                          int flags);
  bool option_takes_next(int argc, char **argv, int pos, const char *letters,
                         const long_option_entry *long_opts,
                         const char *assigners, const char *leaders,
                         int flags);
  long_match find_long_option(const char *elem,
                              const long_option_entry *long_opts,
                              const char *assigners, const char *leaders,
                              int flags);
  int handle_long_option(int argc, char **argv,
                         const long_option_entry *long_opts,
                         const long_match &m, int *long_index,
                         const char *leaders, int flags, bool moved_alone);
  void print_scan_error(int flags, const char *fmt, ...)
      __attribute__((format(printf, 3, 4)));
};

#endif
