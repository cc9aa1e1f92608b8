#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "models/abbrevs.h"

namespace {

const abbrev_entry abbrevs[] = {
    {"tr", "truncated"}, {"tet", "tetrahedron"}, {"tr", "second row"},
    {"x", ""},
};
const int abbrevs_count = sizeof(abbrevs) / sizeof(abbrevs[0]);

TEST(expand_abbrevs, words_after_the_prefix)
{
  struct expand_case {
    std::string name, words;
  };
  const expand_case cases[] = {
      {"u_tr_tet", "truncated tetrahedron"},
      {"u tr  tet", "truncated tetrahedron"},      // blank, and a run of them
      {"u__tr__tet_", "truncated tetrahedron"},    // runs of '_', one at the end
      {"u_Tr_tetr", "Tr tetr"},                    // exact, case-kept match only
      {"u_2_3_4", "2 3 4"},                        // unknown words stay
      {"ud_x_tet", " tetrahedron"},                // an empty word still joins
      {"u", ""}, {"u_", ""}, {"", ""},
      {"_tr_tet", "tetrahedron"},                  // the first word is dropped
  };
  for (const auto &c : cases)
    EXPECT_EQ(expand_abbrevs(c.name, abbrevs, abbrevs_count), c.words)
        << c.name;
}

TEST(expand_abbrevs, reads_only_the_first_256_characters)
{
  const std::string name = "u_" + std::string(252, 'a') + "_tr_tet";
  // "_tr" ends at character 257: its 't' is kept, its 'r' is cut
  EXPECT_EQ(expand_abbrevs(name, abbrevs, abbrevs_count),
            std::string(252, 'a') + " t");
}

TEST(pack_name_words, blanks_fold_and_go_beside_punctuation)
{
  const std::pair<std::string, std::string> cases[] = {
      {"  small   cubicuboctahedron  ", "small cubicuboctahedron"},
      {"10 octahedra , 1", "10 octahedra,1"},
      {"pentagonal ( rotated )", "pentagonal(rotated)"},
      {"great -stellated", "great-stellated"},
      {"a\tb", "a\tb"}, // only blanks fold
      {"   ", ""},
      {"", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(pack_name_words(c.first), c.second) << c.first;
}

} // namespace
