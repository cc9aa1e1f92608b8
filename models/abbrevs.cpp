/*
 * Readies the words of a model name for look-up, one function replacing abbreviations and the
 * other squeezing out blanks, both returning new strings.
 */
#include "models/abbrevs.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "base/parse_utils.h"

std::string expand_abbrevs(const std::string &name, const abbrev_entry *abbrevs,
                           int count)
{
  std::string work = name.substr(0, 256);
  std::vector<char *> words;
  split_text(&work[0], words, "_ ");

  std::string expanded;
  for (size_t i = 1; i < words.size(); i++) {
    const char *word = words[i];
    // The break gives the first matching row priority; with no match the word goes through
    // unchanged.
    for (int j = 0; j < count; j++)
      if (std::strcmp(word, abbrevs[j].abbrev) == 0) {
        word = abbrevs[j].word;
        break;
      }
    if (i > 1)
      expanded += ' ';
    expanded += word;
  }
  return expanded;
}

std::string pack_name_words(const std::string &words)
{
  std::string text;
  for (char c : words)
    if (c != ' ' || (!text.empty() && text.back() != ' '))
      text += c;
  if (!text.empty() && text.back() == ' ')
    text.pop_back();
  std::string packed;
  for (size_t i = 0; i < text.size(); i++) {
    // Neighbours are read from text, not from packed, so in "a , b" both blanks still see the
    // comma.
    const bool by_punct =
        (i > 0 && std::ispunct((unsigned char)text[i - 1])) ||
        (i + 1 < text.size() && std::ispunct((unsigned char)text[i + 1]));
    if (text[i] != ' ' || !by_punct)
      packed += text[i];
  }
  return packed;
}
