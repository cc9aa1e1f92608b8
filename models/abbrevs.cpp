#include "models/abbrevs.h"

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
