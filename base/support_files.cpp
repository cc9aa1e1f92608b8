/*
 * Opens support files by walking a fixed series of places, with alternative-name lists as a
 * fallback. find_data_file drives the walk; in each directory open_in_dir tries the lower-cased
 * name, then the name that find_alt_name reads from the list there. The walk ends at the first
 * file opened, or at the first non-empty alternative name that leads to no file. An opened FILE
 * belongs to the caller, while the lists are closed here.
 */
#include "base/support_files.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

#include "base/line_reader.h"
#include "base/parse_utils.h"

#ifndef QUORLEN_DATA_DIR
#error "QUORLEN_DATA_DIR must name the compiled-in data directory"
#endif

namespace {

std::string lower_cut(const std::string &s, size_t max_len)
{
  std::string out = s.substr(0, max_len);
  for (char &c : out)
    c = (char)std::tolower((unsigned char)c);
  return out;
}

bool has_slash(const std::string &s)
{
  return s.find_first_of("/\\") != std::string::npos;
}

// True when the key of this alt_names.txt line matches name; *value then
// holds the line's value.
bool match_alt_line(char *line, const char *name, std::string *value)
{
  char *hash = std::strchr(line, '#');
  if (hash)
    *hash = '\0';
  char *key = line;
  while (*key == '=')
    key++;
  if (!*key)
    return false;
  char *eq = std::strchr(key, '=');
  if (!eq || eq[1] == '\0')
    return false;
  *eq = '\0';
  if (strcasecmp(collapse_whitespace(key), name) != 0)
    return false;
  char *val = collapse_whitespace(eq + 1);
  for (char *p = val; *p; p++)
    *p = (char)std::tolower((unsigned char)*p);
  *value = val;
  return true;
}

} // namespace

void to_forward_slashes(std::string &path)
{
  for (char &c : path)
    if (c == '\\')
      c = '/';
}

FILE *open_plain_file(std::string &path)
{
  to_forward_slashes(path);
  FILE *file = std::fopen(path.c_str(), "r");
  if (!file)
    return nullptr;
  struct stat st;
  // On POSIX systems fopen can succeed on a directory in read mode, and the failure would then
  // show only at the first read.
  if (fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

std::string find_alt_name(FILE *file, const char *name)
{
  if (!file)
    return "";
  std::string cut = std::string(name ? name : "").substr(0, 1023);
  // collapse_whitespace edits its text in place, so it gets a writable, null-terminated copy.
  std::vector<char> wanted(cut.begin(), cut.end());
  wanted.push_back('\0');
  collapse_whitespace(wanted.data());

  std::string value;
  // Whole lines, so a long line is never split into several entries.
  line_reader reader(file);
  while (reader.next() == 0)
    if (match_alt_line(reader.text(), wanted.data(), &value))
      return value;
  return "";
}

FILE *open_in_dir(const std::string &dir, const std::string &name,
                  std::string *alt_name)
{
  if (alt_name)
    alt_name->clear();
  std::string lname = lower_cut(name, 255);
  // A name with a slash is not joined to dir, but it can still match a key in the list.
  if (!has_slash(lname)) {
    std::string path = dir + lname;
    if (FILE *file = open_plain_file(path))
      return file;
  }

  std::string list_path = dir + "alt_names.txt";
  FILE *list = open_plain_file(list_path);
  if (!list)
    return nullptr;
  std::string value = find_alt_name(list, lname.c_str());
  std::fclose(list);

  if (!value.empty() && !has_slash(value)) {
    std::string path = dir + value;
    if (FILE *file = open_plain_file(path))
      return file;
  }
  // Reached only when nothing was opened, so a file and an alternative name are never returned
  // together.
  if (alt_name)
    *alt_name = value;
  return nullptr;
}

FILE *find_data_file(const char *name, const char *subdir,
                     std::string *alt_name, int *where, std::string *name_out)
{
  std::string alt_local, name_local;
  int where_local;
  std::string &alt = alt_name ? *alt_name : alt_local;
  std::string &tried = name_out ? *name_out : name_local;
  int &place = where ? *where : where_local;
  const std::string folder = subdir ? subdir : "";

  alt.clear();
  tried = name ? name : "";
  place = 0;
  // This call also turns the backslashes in tried into '/', which the later steps and name_out
  // then see.
  if (FILE *file = open_plain_file(tried))
    return file;

  FILE *file = open_in_dir("", tried, &alt);
  // An alternative name ends the search here, even if a later directory holds a matching file.
  if (file || !alt.empty())
    return file;

  if (const char *env = std::getenv("QUORLEN_DATA")) {
    place = 1;
    // The parts are simply joined: "/d" and "/models/" give "/d/models/", so folder must bring
    // both slashes.
    file = open_in_dir(env + folder, tried, &alt);
    if (file || !alt.empty())
      return file;
  }

  place = 2;
  return open_in_dir(QUORLEN_DATA_DIR + folder, tried, &alt);
}

// Reads only the first list found; a key absent from it is not looked for in later directories.
std::string lookup_alt_name(const char *name, const char *subdir)
{
  FILE *list = find_data_file("alt_names.txt", subdir);
  if (!list)
    return "";
  std::string value = find_alt_name(list, name);
  std::fclose(list);
  return value;
}
