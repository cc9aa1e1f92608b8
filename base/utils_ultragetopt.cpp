/*
 * Scans a command line one option per call, moving options ahead of operands when permuting is on.
 * The public entry points only choose flags for scan_options, which sorts each element into
 * operand, long option or cluster of short options. For an operand it may call
 * permute_next_option, which asks option_takes_next whether an argument must travel with the
 * option; matched long options go to handle_long_option. Progress lives in ultraoptind and the
 * file-wide cluster_pos, so a caller repeats the call with the same argv until it gets -1, and the
 * operands then start at ultraoptind.
 */
#include "base/utils_ultragetopt.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Position inside a cluster of short options (-abc): shared by every
// scanner, so two scans must not be interleaved.
int cluster_pos = 0;

// An empty element counts as starting with a leader.
bool starts_with_leader(const char *s, const char *leaders)
{
  return s[0] == '\0' || std::strchr(leaders, s[0]) != nullptr;
}

bool is_option_element(const char *s, const char *leaders)
{
  // A lone "-" fails the second test and is an operand. The first test is needed because strchr
  // finds the terminator when asked for '\0'.
  return s[0] != '\0' && s[1] != '\0' && std::strchr(leaders, s[0]);
}

int swap_case(int c)
{
  if (std::isupper((unsigned char)c))
    return std::tolower((unsigned char)c);
  if (std::islower((unsigned char)c))
    return std::toupper((unsigned char)c);
  return c;
}

// Position of c among the option letters, or null. ':' is never a letter.
const char *find_letter(const char *letters, int c, int flags)
{
  if (c == '\0' || c == ':')
    return nullptr;
  const char *p = std::strchr(letters, c);
  // The exact case is tried first, so with letters "aA" both stay distinct; with "a" alone, 'A'
  // falls back to 'a'.
  if (!p && (flags & optflag_case_fold)) {
    int sc = swap_case(c);
    if (sc != c)
      p = std::strchr(letters, sc);
  }
  return p;
}

// Compares just the first len characters, so callers must check the lengths themselves.
bool names_equal(const char *a, const char *b, size_t len, int flags)
{
  return (flags & optflag_case_fold) ? strncasecmp(a, b, len) == 0
                                     : std::strncmp(a, b, len) == 0;
}

} // namespace

ultra_getopt::ultra_getopt()
    : ultraoptarg(nullptr), ultraoptind(1), ultraopterr(1), ultraoptreset(0),
      ultraoptopt(0)
{
}

int ultra_getopt::get_option(int argc, char **argv, const char *optstring)
{
  // With no long table, "--" still ends the scan, but "--word" is reported as unrecognized.
  return scan_options(argc, argv, optstring, nullptr, nullptr, "=", "-",
                      optflag_permute | optflag_optional_arg |
                          optflag_dash_argument);
}

int ultra_getopt::get_long_option(int argc, char **argv, const char *optstring,
                                  const long_option_entry *long_opts,
                                  int *long_index)
{
  return scan_options(argc, argv, optstring, long_opts, long_index, "=", "-",
                      optflag_permute | optflag_optional_arg |
                          optflag_dash_argument);
}

int ultra_getopt::get_long_only_option(int argc, char **argv,
                                       const char *optstring,
                                       const long_option_entry *long_opts,
                                       int *long_index)
{
  return scan_options(argc, argv, optstring, long_opts, long_index, "=", "-",
                      optflag_permute | optflag_optional_arg |
                          optflag_dash_argument | optflag_long_single_leader);
}

void ultra_getopt::print_scan_error(int flags, const char *fmt, ...)
{
  // Two switches can mute messages: the caller's ultraopterr, and optflag_silent, which a ':' at
  // the start of optstring turns on.
  if (!ultraopterr || (flags & optflag_silent))
    return;
  va_list ap;
  va_start(ap, fmt);
  std::vfprintf(stderr, fmt, ap);
  va_end(ap);
}

// Splits an element into leaders, name and attached value and looks the name up. It changes
// neither argv nor the scan position, so it serves both the look-ahead in option_takes_next and
// the real scan.
ultra_getopt::long_match
ultra_getopt::find_long_option(const char *elem,
                               const long_option_entry *long_opts,
                               const char *assigners, const char *leaders,
                               int flags)
{
  long_match m;
  if (!long_opts || !elem || elem[0] == '\0' || elem[1] == '\0' ||
      !std::strchr(leaders, elem[0]))
    return m;

  // Number of leader characters before the name: 2 for "--width", 1 for "-width" when a
  // single-leader flag allows it.
  int start;
  if (flags & optflag_long_single_leader_only)
    start = 1;
  else if (std::strchr(leaders, elem[1]))
    start = 2;
  else if (flags & optflag_long_single_leader)
    start = 1;
  else
    return m;
  const char *text = elem + start;

  // Prefix mode: a table name need only begin the text, and the longest such name wins, the
  // earlier row on a tie. With rows "in" and "input", "--input5" matches "input" with value "5";
  // "--input=5" gives the same value and a cut at index 7.
  if (flags & optflag_long_prefix) {
    size_t best_len = 0;
    for (int i = 0; long_opts[i].opt_name; i++) {
      size_t len = std::strlen(long_opts[i].opt_name);
      if ((m.row < 0 || len > best_len) && std::strlen(text) >= len &&
          names_equal(text, long_opts[i].opt_name, len, flags)) {
        m.row = i;
        best_len = len;
      }
    }
    if (m.row >= 0) {
      m.name_end = start + (int)best_len;
      const char *rest = text + best_len;
      if (*rest == '\0')
        m.value = nullptr;
      else if (std::strchr(assigners, *rest)) {
        m.cut = m.name_end;
        m.value = rest + 1;
      }
      else
        m.value = rest;
    }
    return m;
  }

  // Cut at the first assigner character (in the assigners' order) found.
  size_t text_len = std::strlen(text);
  // With assigners "=:" the text "a:b=c" is cut at '=', giving name "a:b" and value "c".
  for (const char *a = assigners; *a; a++) {
    const char *p = std::strchr(text, *a);
    if (p) {
      text_len = p - text;
      m.cut = start + (int)text_len;
      // For "--name=" this is an empty string, not null, so the option counts as having an
      // attached argument.
      m.value = p + 1;
      break;
    }
  }
  // Both length and text must agree, so "--wid" does not match a row named "width".
  for (int i = 0; long_opts[i].opt_name; i++) {
    if (std::strlen(long_opts[i].opt_name) == text_len &&
        names_equal(text, long_opts[i].opt_name, text_len, flags)) {
      m.row = i;
      m.name_end = start + (int)text_len;
      return m;
    }
  }
  // The value is dropped for an unknown name but cut is kept, which lets scan_options print the
  // name without its value.
  m.value = nullptr;
  return m;
}

// Looks ahead to tell whether the option at pos uses the following element as its argument.
// permute_next_option relies on the answer: a wrong "no" would leave the argument behind among the
// operands.
bool ultra_getopt::option_takes_next(int argc, char **argv, int pos,
                                     const char *letters,
                                     const long_option_entry *long_opts,
                                     const char *assigners,
                                     const char *leaders, int flags)
{
  const char *elem = argv[pos];
  const char *next = (pos + 1 < argc) ? argv[pos + 1] : nullptr;
  const bool dash_arg = flags & optflag_dash_argument;

  long_match m = find_long_option(elem, long_opts, assigners, leaders, flags);
  if (m.row >= 0) {
    int kind = long_opts[m.row].arg_kind;
    return kind != 0 && !m.value &&
           (kind == 1 || (flags & optflag_separate_optional)) && next &&
           (next[0] == '\0' || (dash_arg && kind == 1) ||
            !starts_with_leader(next, leaders));
  }

  // A second leader means a "--" or an unknown long name, and neither has a separate argument.
  if (std::strchr(leaders, elem[1]))
    return false;
  const char *p = find_letter(letters, elem[1], flags);
  if (!p || p[1] != ':')
    return false;
  // Without optflag_optional_arg a letter marked "::" is treated as one that requires an argument.
  bool optional = (flags & optflag_optional_arg) && p[2] == ':';
  bool required = !optional;
  // Text after the letter, as in "-ofile", is already the argument, so the next element stays an
  // operand.
  return (required || (flags & optflag_separate_optional)) &&
         elem[2] == '\0' && next &&
         (next[0] == '\0' || (dash_arg && required) ||
          !starts_with_leader(next, leaders));
}

// Brings the next option, with its separate argument if it has one, to ultraoptind and shifts the
// skipped operands right in their old order. Returns how many elements moved, or 0 with argv
// unchanged. For {prog, f1, f2, -o, out} with "o:" and ultraoptind 1, the result is {prog, -o,
// out, f1, f2} and 2.
int ultra_getopt::permute_next_option(int argc, char **argv,
                                      const char *letters,
                                      const long_option_entry *long_opts,
                                      const char *assigners,
                                      const char *leaders, int flags)
{
  int pos = ultraoptind;
  // "--" counts as an option element too, so it is moved forward and ends the scan ahead of the
  // operands it passed.
  while (pos < argc && argv[pos] && !is_option_element(argv[pos], leaders))
    pos++;
  if (pos >= argc || !argv[pos])
    return 0;

  int n = option_takes_next(argc, argv, pos, letters, long_opts, assigners,
                            leaders, flags)
              ? 2
              : 1;
  // Saved first because the shift overwrites these slots; the shift runs from the right so that no
  // operand is lost before it is copied.
  char *moved[2] = {argv[pos], n == 2 ? argv[pos + 1] : nullptr};
  for (int i = pos - 1; i >= ultraoptind; i--)
    argv[i + n] = argv[i];
  for (int i = 0; i < n; i++)
    argv[ultraoptind + i] = moved[i];
  return n;
}

int ultra_getopt::handle_long_option(int argc, char **argv,
                                     const long_option_entry *long_opts,
                                     const long_match &m, int *long_index,
                                     const char *leaders, int flags,
                                     bool moved_alone)
{
  const long_option_entry &row = long_opts[m.row];
  const char *elem = argv[ultraoptind];
  // When the option was moved alone, the element behind it is a displaced operand and must not be
  // taken as its argument.
  const char *next = (!moved_alone && ultraoptind + 1 < argc)
                         ? argv[ultraoptind + 1]
                         : nullptr;
  const bool dash_arg = flags & optflag_dash_argument;

  if (m.value) {
    if (row.arg_kind == 0) {
      // Limits the message to the option name; in prefix mode a value can follow with no assigner,
      // and then name_end marks the limit.
      int len = (m.cut >= 0) ? m.cut : m.name_end;
      print_scan_error(flags, "%s: option `%.*s' doesn't allow an argument\n",
                       argv[0] ? argv[0] : "", len, elem);
      ultraoptind++;
      ultraoptopt = row.result_value;
      return '?';
    }
    ultraoptind++;
    // Points into the argv element itself; nothing is copied.
    ultraoptarg = const_cast<char *>(m.value);
  }
  else if (row.arg_kind == 1 &&
           (!next || (!dash_arg && starts_with_leader(next, leaders)))) {
    print_scan_error(flags, "%s: option requires an argument -- `%.*s'\n",
                     argv[0] ? argv[0] : "", (int)std::strlen(elem), elem);
    // Steps over this element alone, so an option-like element after it is scanned by the next
    // call.
    ultraoptind++;
    return (flags & optflag_colon_for_missing) ? ':' : '?';
  }
  else if (row.arg_kind == 1 ||
           (row.arg_kind == 2 && (flags & optflag_separate_optional))) {
    // An optional argument is left out when the next element is missing or starts with a leader,
    // while an empty element is accepted as the argument.
    if (!next || (next[0] != '\0' && starts_with_leader(next, leaders) &&
                  (!dash_arg || row.arg_kind == 2)))
      ultraoptind++;
    else {
      ultraoptarg = const_cast<char *>(next);
      ultraoptind += 2;
    }
  }
  else
    ultraoptind++;

  if (long_index)
    *long_index = m.row;
  // The 0 returned here means the option was stored, not that the scan ended.
  if (row.result_ptr) {
    *row.result_ptr = row.result_value;
    return 0;
  }
  return row.result_value;
}

// Performs one step of the scan. The result is an option letter, a long option's value, 0 for a
// stored one, 1 for an operand returned in order, '?' or ':' for an error, or -1 at the end.
int ultra_getopt::scan_options(int argc, char **argv, const char *optstring,
                               const long_option_entry *long_opts,
                               int *long_index, const char *assigners,
                               const char *leaders, int flags)
{
  // A reset also turns ultraopterr back on, overriding a 0 set before this call.
  if (ultraoptreset) {
    ultraoptind = 1;
    ultraopterr = 1;
    cluster_pos = 0;
    ultraoptreset = 0;
  }

  ultraoptarg = nullptr;
  if (ultraoptind < 0 || ultraoptind >= argc || !argv[ultraoptind])
    return -1;

  // The variable's mere presence counts, whatever its value: the scan then stops at the first
  // operand unless operands are returned in order.
  if (std::getenv("POSIXLY_CORRECT"))
    flags &= ~optflag_permute;

  if (!optstring)
    optstring = "";
  if (!assigners)
    assigners = "";
  if (!leaders)
    leaders = "";
  const char *letters = optstring;
  // The mode characters may come in any order before the letters: "+:ab" stops permuting, reports
  // a missing argument as a silent ':' and leaves "ab".
  for (;; letters++) {
    if (*letters == '+')
      flags &= ~optflag_permute;
    else if (*letters == '-')
      flags |= optflag_operands_in_order;
    else if (*letters == ':')
      flags |= optflag_colon_for_missing | optflag_silent;
    else
      break;
  }

  const char *prog = argv[0] ? argv[0] : "";
  bool moved_alone = false;
  if (!is_option_element(argv[ultraoptind], leaders)) {
    // Tested before permuting, so returning operands in order wins when both flags are set.
    if (flags & optflag_operands_in_order) {
      ultraoptarg = argv[ultraoptind++];
      return 1;
    }
    if (!(flags & optflag_permute))
      return -1;
    int moved = permute_next_option(argc, argv, letters, long_opts, assigners,
                                    leaders, flags);
    if (moved == 0)
      return -1;
    // The option came without an argument of its own, so what now follows it is an operand.
    moved_alone = (moved == 1);
    cluster_pos = 0;
  }

  char *elem = argv[ultraoptind];
  // A cluster position left over from a different argv must not run past
  // the end of this element.
  if (cluster_pos < 0 || (size_t)cluster_pos + 1 >= std::strlen(elem))
    cluster_pos = 0;

  // A doubled leader is special only at the start of an element, not in the middle of a cluster.
  if (cluster_pos == 0 && elem[1] == elem[0]) {
    if (elem[2] == '\0') {
      if (!(flags & optflag_keep_dashdash))
        ultraoptind++;
      return -1;
    }
    long_match m =
        find_long_option(elem, long_opts, assigners, leaders, flags);
    if (m.row >= 0)
      return handle_long_option(argc, argv, long_opts, m, long_index, leaders,
                                flags, moved_alone);
    int len = (m.cut >= 0) ? m.cut : (int)std::strlen(elem);
    print_scan_error(flags, "%s: unrecognized option `%.*s'\n", prog, len,
                     elem);
    ultraoptind++;
    // Zero tells the caller that the bad option was a long name, not a letter.
    ultraoptopt = 0;
    return '?';
  }

  // Long names are tried before clusters: "-width" is the long option if the table has it,
  // otherwise the short options -w, -i and so on.
  if (long_opts && cluster_pos == 0 &&
      (flags & (optflag_long_single_leader | optflag_long_single_leader_only))) {
    long_match m =
        find_long_option(elem, long_opts, assigners, leaders, flags);
    if (m.row >= 0)
      return handle_long_option(argc, argv, long_opts, m, long_index, leaders,
                                flags, moved_alone);
  }

  const int c = (unsigned char)elem[cluster_pos + 1];
  const char *after = elem + cluster_pos + 2; // characters following c
  const char *p = find_letter(letters, c, flags);

  if (!p) {
    print_scan_error(flags, "%s: invalid option -- %c\n", prog, c);
    ultraoptopt = c;
    // An unknown letter does not discard its cluster; the next call goes on with the letter after
    // it.
    if (*after)
      cluster_pos++;
    else {
      cluster_pos = 0;
      ultraoptind++;
    }
    return '?';
  }

  // The letter as spelled in optstring, so under case folding "-A" with "a" returns 'a', while
  // error results keep the typed character in ultraoptopt.
  const int letter = (unsigned char)*p;
  if (p[1] == ':') {
    cluster_pos = 0;
    // The rest of the element is the argument: "-ofile" gives "file". With optflag_short_assign
    // "-o=file" gives "file" as well; without it, "=file".
    if (*after) {
      if ((flags & optflag_short_assign) && std::strchr(assigners, *after))
        after++;
      ultraoptarg = const_cast<char *>(after);
      ultraoptind++;
      return letter;
    }
    const char *next = (!moved_alone && ultraoptind + 1 < argc)
                           ? argv[ultraoptind + 1]
                           : nullptr;
    if ((flags & optflag_optional_arg) && p[2] == ':') {
      // Returns with ultraoptarg null unless a separate value is both allowed and present; in that
      // case the code below takes it.
      if (!(next && (flags & optflag_separate_optional) &&
            !starts_with_leader(next, leaders))) {
        ultraoptind++;
        return letter;
      }
    }
    if (!next ||
        (!(flags & optflag_dash_argument) && starts_with_leader(next, leaders))) {
      ultraoptind++;
      print_scan_error(flags, "%s: option requires an argument -- `-%c'\n",
                       prog, c);
      ultraoptopt = c;
      return (flags & optflag_colon_for_missing) ? ':' : '?';
    }
    ultraoptarg = argv[ultraoptind + 1];
    ultraoptind += 2;
    return letter;
  }

  if ((flags & optflag_short_assign) && *after &&
      std::strchr(assigners, *after)) {
    print_scan_error(flags, "%s: option `-%c' does not take an argument\n",
                     prog, c);
    cluster_pos = 0;
    ultraoptind++;
    ultraoptopt = c;
    return '?';
  }
  // For "-ab" the first call returns 'a' and leaves ultraoptind alone with cluster_pos 1; the
  // second returns 'b' and moves to the next element.
  if (*after)
    cluster_pos++;
  else {
    cluster_pos = 0;
    ultraoptind++;
  }
  return letter;
}
