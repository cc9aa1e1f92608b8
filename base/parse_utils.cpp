/*
 * Turns text from users and files into numbers, index lists, word parts and option ids, and holds
 * the small string helpers this needs. The list and index readers all rest on parse_int and
 * parse_double, which demand that a number fill its whole token, and they replace the general
 * message of those two with one that quotes the token. Splitting is done in place: separators in
 * the caller's buffer are overwritten with zeros, so the text must be writable and cannot be read
 * again as a whole. The readers report failure by their return value, with the reason in errmsg.
 */
#include "base/parse_utils.h"

#include "base/line_reader.h"
#include "base/msg_buf.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

const char *skip_ws(const char *p)
{
  while (is_whitespace(*p))
    p++;
  return p;
}

// One number that fills the rest of text but for trailing whitespace.
bool read_whole_double(const char *text, double *value)
{
  char *end;
  double v = std::strtod(text, &end);
  // strtod leaves end at text when it found no number, so blank text fails here; "1.5 " passes and
  // "1.5x" does not.
  if (end == text || *skip_ws(end) != '\0')
    return false;
  *value = v;
  return true;
}

void to_lower(std::string &s)
{
  for (char &c : s)
    c = (char)std::tolower((unsigned char)c);
}

} // namespace

const char *const whitespace_chars = " \t\r\n\f\v";

// Reads an optional minus and decimal digits at p and returns the place after the last digit,
// leaving it to the caller to judge what follows. Leading blanks and a plus sign are refused. On
// nullptr v is unchanged.
const char *scan_plain_int(const char *p, int &v)
{
  const bool neg = (*p == '-');
  if (neg)
    p++;
  if (*p < '0' || *p > '9')
    return nullptr;
  long long n = 0;
  // The bound lets the magnitude reach 2147483648, so that INT_MIN can still be read, and stops a
  // long run of digits before n itself could overflow.
  for (; *p >= '0' && *p <= '9'; p++)
    if ((n = n * 10 + (*p - '0')) > 1LL + INT_MAX)
      return nullptr;
  if (neg)
    n = -n;
  // INT_MAX is refused here just as parse_int refuses it, so both readers accept the same range.
  if (n < INT_MIN || n >= INT_MAX)
    return nullptr;
  v = static_cast<int>(n);
  return p;
}

// Takes a plain number or "sqrt" directly before one: "sqrt2" gives 1.41421..., while "sqrt(2)"
// fails because strtod cannot start at the bracket. value is written only on success.
bool parse_double(const char *text, double *value, char *errmsg)
{
  clear_msg(errmsg);
  if (!text)
    text = "";
  double v;
  bool root = false;
  const char *p = skip_ws(text);
  if (std::strncmp(p, "sqrt", 4) == 0 && read_whole_double(p + 4, &v))
    root = true;
  else if (!read_whole_double(text, &v)) {
    set_msg(errmsg, "not a number");
    return false;
  }
  // strtod gives an infinity for a number beyond the range of double, and also for the word "inf";
  // both end here.
  if (std::isinf(v)) {
    set_msg(errmsg, "number too large\n");
    return false;
  }
  if (root)
    v = std::sqrt(v);
  // Also catches the root of a negative number.
  if (std::isnan(v)) {
    set_msg(errmsg, "not a number\n");
    return false;
  }
  *value = v;
  return true;
}

bool parse_int(const char *text, int *value, char *errmsg)
{
  clear_msg(errmsg);
  if (!text)
    text = "";
  char *end;
  // strtoll saturates at the ends of long long instead of wrapping, so even a huge number reaches
  // the range checks below with the right sign.
  long long v = std::strtoll(text, &end, 10);
  if (end == text || *skip_ws(end) != '\0') {
    set_msg(errmsg, "not an integer");
    return false;
  }
  // INT_MAX itself is refused too: it is what an overflowing read gave.
  if (v >= INT_MAX) {
    set_msg(errmsg, "integer too large\n");
    return false;
  }
  if (v < INT_MIN) {
    set_msg(errmsg, "not an integer");
    return false;
  }
  *value = (int)v;
  return true;
}

// Accepts 0 to count - 1. *index is already overwritten when a range check fails, so it means
// something only after true.
bool read_index(const char *text, int *index, int count, char *errmsg)
{
  if (!parse_int(text, index, errmsg)) {
    set_msg(errmsg, "'%s' is not an integer", text ? text : "");
    return false;
  }
  if (*index < 0) {
    set_msg(errmsg, "'%s' is not a positive integer", text);
    return false;
  }
  if (*index >= count) {
    if (count > 0)
      set_msg(errmsg, "'%s' is out of range (too large)", text);
    else
      set_msg(errmsg, "'%s' is out of range (no elements of this type)",
              text);
    return false;
  }
  return true;
}

namespace {

bool read_int_item(const char *tok, std::vector<int> &values, char *errmsg,
                   bool non_negative)
{
  int v;
  if (!parse_int(tok, &v)) {
    set_msg(errmsg, "'%s' is not an integer", tok);
    return false;
  }
  if (non_negative && v < 0) {
    set_msg(errmsg, "'%s' is not a positive integer", tok);
    return false;
  }
  values.push_back(v);
  return true;
}

bool read_double_item(const char *tok, std::vector<double> &values,
                      char *errmsg)
{
  double v;
  if (!parse_double(tok, &v)) {
    set_msg(errmsg, "'%s' is not a number", tok);
    return false;
  }
  values.push_back(v);
  return true;
}

// The strtok walk shared by the list readers: read_item appends one value
// or sets the message; what names the values in the count message.
template <typename T, typename ReadItem>
bool read_list(char *text, std::vector<T> &values, char *errmsg,
               int max_count, const char *delims, const char *what,
               ReadItem read_item)
{
  values.clear();
  clear_msg(errmsg);
  if (!text)
    return true;
  for (char *tok = std::strtok(text, delims); tok;
       tok = std::strtok(nullptr, delims)) {
    // Tested before the token is read, so the limit is exceeded only when a further token exists;
    // 0 or less means no limit. The values read so far stay in the vector on failure.
    if (max_count > 0 && values.size() >= (size_t)max_count) {
      set_msg(errmsg, "more than %d %s given", max_count, what);
      return false;
    }
    if (!read_item(tok))
      return false;
  }
  return true;
}

} // namespace

bool parse_int_list(char *text, std::vector<int> &values, char *errmsg,
                    bool non_negative, int max_count, const char *delims)
{
  return read_list(text, values, errmsg, max_count, delims, "integers",
                   [&](const char *tok) {
                     return read_int_item(tok, values, errmsg, non_negative);
                   });
}

// For text already split into parts. A null part reads as empty text and so fails as a
// non-integer.
bool parse_int_parts(const std::vector<char *> &parts,
                     std::vector<int> &values, char *errmsg,
                     bool non_negative)
{
  values.clear();
  clear_msg(errmsg);
  for (const char *part : parts)
    if (!read_int_item(part ? part : "", values, errmsg, non_negative))
      return false;
  return true;
}

bool parse_double_list(char *text, std::vector<double> &values, char *errmsg,
                       int max_count, const char *delims)
{
  return read_list(text, values, errmsg, max_count, delims, "numbers",
                   [&](const char *tok) {
                     return read_double_item(tok, values, errmsg);
                   });
}

bool parse_double_parts(const std::vector<char *> &parts,
                        std::vector<double> &values, char *errmsg)
{
  values.clear();
  clear_msg(errmsg);
  for (const char *part : parts)
    if (!read_double_item(part ? part : "", values, errmsg))
      return false;
  return true;
}

// Reads comma-separated indices and ranges, kept in the order written with duplicates. With count
// 10, "2,7-" gives 2, 7, 8, 9, and with allow_x "x2" gives 12, an index into a second run of count
// elements.
bool parse_index_list(char *text, std::vector<int> &indices, int count,
                      bool allow_x, char *errmsg)
{
  indices.clear();
  clear_msg(errmsg);
  if (!text)
    return true;
  for (char *item = std::strtok(text, ","); item;
       item = std::strtok(nullptr, ",")) {
    // A minus is taken as a range mark, not a sign: "-3" means 0 to 3, and "-" alone means all the
    // elements.
    char *dash = std::strchr(item, '-');
    if (dash) {
      *dash = '\0';
      const char *from_txt = item;
      const char *to_txt = dash + 1;
      int from = 0;
      int to = count - 1;
      if (*from_txt && !read_index(from_txt, &from, count, errmsg))
        return false;
      if (*to_txt && !read_index(to_txt, &to, count, errmsg))
        return false;
      // Only two written ends can be out of order: an open end defaults to 0 or count - 1, which a
      // checked index cannot cross.
      if (*from_txt && *to_txt && from > to) {
        set_msg(errmsg, "index range, %s is greater than %s", from_txt,
                to_txt);
        return false;
      }
      for (int i = from; i <= to; i++)
        indices.push_back(i);
    }
    else {
      int idx;
      if (allow_x && (item[0] == 'x' || item[0] == 'X')) {
        if (!read_index(item + 1, &idx, count, errmsg))
          return false;
        idx += count;
      }
      else if (!read_index(item, &idx, count, errmsg))
        return false;
      indices.push_back(idx);
    }
  }
  return true;
}

// The parts point into text, which must outlive them. For "a,,b" split at commas, strict gives
// "a", "" and "b", the other way only "a" and "b"; empty text gives one empty part when strict,
// otherwise none.
int split_text(char *text, std::vector<char *> &parts, const char *delims,
               bool strict)
{
  parts.clear();
  if (!delims)
    delims = whitespace_chars;
  if (!text)
    return 0;
  if (!strict) {
    // strtok_r: a caller's own strtok loop keeps its place.
    char *save = nullptr;
    for (char *tok = strtok_r(text, delims, &save); tok;
         tok = strtok_r(nullptr, delims, &save))
      parts.push_back(tok);
  }
  else {
    char *start = text;
    for (char *p = text;; p++) {
      // Must come before the strchr test, which would also match the terminating zero and let the
      // loop run past the end.
      if (*p == '\0') {
        parts.push_back(start);
        break;
      }
      if (std::strchr(delims, *p)) {
        *p = '\0';
        parts.push_back(start);
        start = p + 1;
      }
    }
  }
  return (int)parts.size();
}

// The line is a malloc copy that the caller frees. A null copy turns the result into -1, whatever
// the reader returned.
int read_whole_line(FILE *file, char **line)
{
  // One line of a stream that may be anywhere: no mark to drop.
  line_reader reader(file, false);
  const int ret = reader.next();
  *line = copy_str(reader.text());
  return *line ? ret : -1;
}

void skip_space(const char *&p) { p = skip_ws(p); }

char *collapse_whitespace(char *text)
{
  // Starting as if after a blank drops leading whitespace. The write place never overtakes the
  // read place, so the text can shrink in place.
  bool prev_ws = true;
  char *w = text;
  for (const char *r = text; *r; r++) {
    if (is_whitespace(*r)) {
      if (!prev_ws) {
        *w++ = ' ';
        prev_ws = true;
      }
    }
    else {
      *w++ = *r;
      prev_ws = false;
    }
  }
  if (w > text && w[-1] == ' ')
    w--;
  *w = '\0';
  return text;
}

// dst must hold MSG_SZ bytes. The cut to 255 characters comes before the blanks are collapsed, so
// dropped blanks count towards it too.
char *normalise_name(char *dst, const char *src)
{
  std::strncpy(dst, src ? src : "", MSG_SZ - 1);
  dst[MSG_SZ - 1] = '\0';
  collapse_whitespace(dst);
  for (char *p = dst; *p; p++)
    *p = (char)std::tolower((unsigned char)*p);
  return dst;
}

char *copy_str(const char *text)
{
  if (!text)
    return nullptr;
  size_t len = std::strlen(text) + 1;
  char *copy = (char *)std::malloc(len);
  if (copy)
    std::memcpy(copy, text, len);
  return copy;
}

std::string format_string(const char *fmt, ...)
{
  // One byte smaller than a message buffer: longer results are cut to 254 characters.
  char buf[MSG_SZ - 1];
  va_list ap;
  va_start(ap, fmt);
  int n = std::vsnprintf(buf, sizeof(buf), fmt, ap);
  va_end(ap);
  if (n < 0)
    buf[0] = '\0';
  return buf;
}

// Returns a pointer into path, not a copy. Both kinds of slash separate, and a path ending in one
// gives an empty name.
const char *base_name(const char *path)
{
  const char *slash = std::strrchr(path, '/');
  const char *bslash = std::strrchr(path, '\\');
  const char *last = (slash > bslash) ? slash : bslash;
  return last ? last + 1 : path;
}

std::string dots_to_underscores(std::string text)
{
  for (char &c : text)
    if (c == '.')
      c = '_';
  return text;
}

// Looks arg up in a list such as "a|b=7|c", which gives the ids "0", "7" and "2": an entry without
// an id gets its position, counted over all entries. Returns "" with a message when nothing fits.
std::string get_arg_id(const char *arg, const char *arg_ids, int flags,
                       char *errmsg)
{
  clear_msg(errmsg);
  if (!arg)
    arg = "";
  if (!arg_ids)
    arg_ids = "";
  const bool case_sensitive = flags & argmatch_case_sensitive;
  std::string key = arg;
  if (!case_sensitive)
    to_lower(key);

  std::map<std::string, std::string> ids;
  int pos = 0;
  for (const char *entry = arg_ids;; pos++) {
    const char *bar = std::strchr(entry, '|');
    std::string ent = bar ? std::string(entry, bar) : std::string(entry);
    size_t eq = ent.find('=');
    std::string name = ent.substr(0, eq);
    std::string id = (eq == std::string::npos) ? "" : ent.substr(eq + 1);
    if (id.empty())
      id = std::to_string(pos);
    if (!name.empty()) {
      if (!case_sensitive)
        to_lower(name);
      // A name listed twice keeps its last id.
      ids[name] = id;
    }
    if (!bar)
      break;
    entry = bar + 1;
  }

  if (flags & argmatch_ids_as_args) {
    // The ids are gathered first so that the map is not extended while it is being walked.
    std::vector<std::string> all_ids;
    for (const auto &kv : ids)
      all_ids.push_back(kv.second);
    for (const auto &id : all_ids)
      ids.emplace(id, id); // leaves an existing name alone
  }

  // A full match wins before prefixes are tried, so "in" is not ambiguous beside "index".
  auto it = ids.find(key);
  if (it != ids.end())
    return it->second;

  if (!(flags & argmatch_exact)) {
    auto begins = [&](const std::string &name) {
      return name.compare(0, key.size(), key) == 0;
    };
    // The map is sorted, so the names beginning with key sit together from this place on. Several
    // matches are accepted if they share one id: "col" fits "color=1|colour=1".
    it = ids.lower_bound(key);
    if (it != ids.end() && begins(it->first)) {
      const std::string &id = it->second;
      for (auto jt = std::next(it); jt != ids.end() && begins(jt->first); ++jt)
        if (jt->second != id) {
          set_msg(errmsg, "ambiguous argument '%s'", arg);
          return "";
        }
      return id;
    }
  }
  set_msg(errmsg, "invalid argument '%s'", arg);
  return "";
}
