#ifndef QUORLEN_BASE_SUPPORT_FILES_H
#define QUORLEN_BASE_SUPPORT_FILES_H

#include <cstdio>
#include <string>

// Search for support files (models, colour maps) as given, in the current
// directory, under $QUORLEN_DATA and under the compiled-in data directory,
// each directory with its "alt_names.txt" list of alternative names.

// Every backslash becomes '/', in place.
void to_forward_slashes(std::string &path);
// Opens path (its backslashes turned to '/') for reading; a directory
// counts as not found.
FILE *open_plain_file(std::string &path);
// Value of the first "key = value" line of an alternative-names file whose
// key matches name (whitespace collapsed, case ignored), collapsed and lower
// case; "" when none matches. The caller closes file.
std::string find_alt_name(FILE *file, const char *name);
// One directory step: the lower-cased name as a file in dir, else through
// dir's alt_names.txt. A null result with a non-empty *alt_name means the
// name stands for that built-in item.
FILE *open_in_dir(const std::string &dir, const std::string &name,
                  std::string *alt_name);
// The whole search; subdir is a folder string such as "/models/". where
// gets 0 (as given / current directory), 1 ($QUORLEN_DATA) or 2
// (compiled-in directory); name_out the name as first tried.
FILE *find_data_file(const char *name, const char *subdir,
                     std::string *alt_name = nullptr, int *where = nullptr,
                     std::string *name_out = nullptr);
// find_alt_name of name in the first "alt_names.txt" that the search finds.
std::string lookup_alt_name(const char *name, const char *subdir);

#endif
