#ifndef QUORLEN_MODELS_ABBREVS_H
#define QUORLEN_MODELS_ABBREVS_H

#include <string>

// One abbreviation of a model-name word and the word it stands for.
struct abbrev_entry {
  const char *abbrev;
  const char *word;
};

// The words of name after its first (the family prefix), split at '_' and
// ' ' (runs count as one), each replaced by the word of the first row of
// abbrevs whose abbreviation equals it exactly, joined by single blanks.
// Only the first 256 characters of name are read.
std::string expand_abbrevs(const std::string &name, const abbrev_entry *abbrevs,
                           int count);

// Model-name words made ready for a catalogue look-up: runs of blanks become
// one, leading and trailing blanks go, and so does every blank beside a
// punctuation character ("a , b" reads as "a,b").
std::string pack_name_words(const std::string &words);

#endif
