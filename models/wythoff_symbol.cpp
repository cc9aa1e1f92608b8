// The Wythoff construction up to the vertex configuration: the symbol read,
// its group, density and Euler characteristic, and the face types round a
// vertex with their multiplicities, sorted and merged.

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

#include "base/parse_utils.h"
#include "models/uniform.h"
#include "models/wythoff_steps.h"

namespace wythoff_steps {

long numerator(double v)
{
  long num, den;
  rational_approx(v, &num, &den);
  return num;
}

long denominator(double v)
{
  long num, den;
  rational_approx(v, &num, &den);
  return den;
}

double conjugate(double v)
{
  long num, den;
  rational_approx(v, &num, &den);
  return double(num) / double(num - den);
}

namespace {

const double pi = M_PI;

// Digits to a number, held at INT_MAX so that long runs cannot overflow.
long long read_digits(const char *&s)
{
  long long v = 0;
  for (; std::isdigit((unsigned char)*s); s++)
    v = std::min<long long>(v * 10 + (*s - '0'), INT_MAX);
  return v;
}

} // namespace

bool construction::parse(const char *symbol)
{
  const char *s = symbol ? symbol : "";
  skip_space(s);
  if (!*s)
    WYTHOFF_FAIL("no data");
  if (*s == '#') {
    s++;
    skip_space(s);
    if (!*s)
      WYTHOFF_FAIL("no digit after #");
    if (!std::isdigit((unsigned char)*s))
      WYTHOFF_FAIL("not a digit");
    const long long row = read_digits(s);
    if (row == 0)
      WYTHOFF_FAIL("zero index");
    if (row > count)
      WYTHOFF_FAIL("index too big");
    skip_space(s);
    if (*s)
      WYTHOFF_FAIL("data exceeded");
    P.table_index = int(row - 1);
    row_text = std::string(table[row - 1].wythoff).substr(0, 256);
    s = row_text.c_str();
  }

  int entries = 0, bars = 0;
  for (;;) {
    skip_space(s);
    if (!*s)
      break;
    if (entries == 4)
      WYTHOFF_FAIL("data exceeded");
    if (*s == '|') {
      if (bars++)
        WYTHOFF_FAIL("too many bars");
      bar = entries;
      P.symbol_entries[entries++] = 0;
      s++;
      continue;
    }
    if (!std::isdigit((unsigned char)*s))
      WYTHOFF_FAIL("not a digit");
    double value = double(read_digits(s));
    const char *t = s;
    skip_space(t);
    if (*t == '/') {
      t++;
      skip_space(t);
      if (!std::isdigit((unsigned char)*t))
        WYTHOFF_FAIL("no digit after /");
      const double den = double(read_digits(t));
      if (den == 0)
        WYTHOFF_FAIL("zero denominator");
      value /= den;
      s = t;
    }
    if (value <= 1)
      WYTHOFF_FAIL("fraction<=1");
    P.symbol_entries[entries++] = value;
  }

  if (entries == 4 && (bars == 1 || is_grand()))
    return true;
  if (bars && entries < 4)
    WYTHOFF_FAIL("not enough fractions");
  WYTHOFF_FAIL("no bars");
}

bool construction::group_and_density()
{
  const double *e = P.symbol_entries;
  P.max_numerator = 2;
  P.symbol_text = is_grand() ? "|" : "";
  int twos = 0;
  bool has_4 = false, has_5 = false;
  for (int i = 0; i < 4; i++) {
    if (e[i] != 0) {
      if (i > 0 && e[i - 1] != 0)
        P.symbol_text += ' ';
      P.symbol_text += fraction_text(e[i]);
    }
    else
      P.symbol_text += '|';
    if (e[i] == 2)
      twos++;
    else if (e[i] != 0) {
      const long k = numerator(e[i]);
      has_4 |= (k == 4);
      has_5 |= (k == 5);
      P.max_numerator = int(std::max<long>(P.max_numerator, k));
    }
  }

  if (twos >= 2) {
    // A prism-like symbol. Its vertices could not be told apart long
    // before this, and the arrays must stay within memory.
    if (P.max_numerator > 10000)
      WYTHOFF_FAIL("numerator too large");
    P.group_order = 4 * P.max_numerator;
    P.max_numerator = 2;
  }
  else {
    if (P.max_numerator > 5)
      WYTHOFF_FAIL("numerator too large");
    // No reflection group holds both a 4-fold and a 5-fold rotation.
    if (has_4 && has_5)
      WYTHOFF_FAIL("numerators 4 and 5 mixed");
    const int k = P.max_numerator;
    P.group_order = 24 * k / (6 - k);
  }
  if (is_grand())
    return true;

  const int g = P.group_order;
  int sum_g = 0, density_sum = 0;
  for (int i = 0; i < 4; i++)
    if (e[i] != 0) {
      long num, den;
      rational_approx(e[i], &num, &den);
      sum_g += int(g / num);
      density_sum += int(g / num * den);
    }
  P.euler_char = (sum_g - g) / 2;
  density_sum -= g;
  if (density_sum < 4)
    WYTHOFF_FAIL("nonpositive density");
  P.density = density_sum / 4;
  return true;
}

bool construction::configuration()
{
  const double *e = P.symbol_entries;
  // The three entries other than the bar; the symbol without a bar is
  // built from its last three.
  double pqr[3];
  for (int i = is_grand() ? 1 : 0, j = 0; i < 4; i++)
    if (e[i] != 0 && j < 3)
      pqr[j++] = e[i];
  const double p = pqr[0], q = pqr[1], r = pqr[2];
  const int g = P.group_order;
  const int where = is_grand() ? 0 : bar;

  if (where == 1) {
    P.num_types = 2;
    P.valence = int(2 * numerator(p));
    P.num_verts = g / P.valence;
    P.polygons = {q, r};
    P.multiplicities = {p, p};
    P.type_at.resize(P.valence);
    for (int i = 0; i < P.valence; i++)
      P.type_at[i] = i % 2;
  }
  else if (where == 2) {
    P.num_types = 3;
    P.valence = 4;
    P.num_verts = g / 2;
    P.polygons = {2 * r, p, q};
    P.multiplicities = {2, 1, 1};
    P.type_at = {0, 1, 0, 2};
  }
  else if (where == 3) {
    P.num_types = 3;
    P.valence = 3;
    P.num_verts = g;
    P.polygons = {2 * p, 2 * q, 2 * r};
    P.multiplicities = {1, 1, 1};
    P.type_at = {0, 1, 2};
  }
  else {
    P.num_types = 4;
    P.valence = 6;
    P.num_verts = g / 2;
    P.polygons = {3, p, q, r};
    P.multiplicities = {3, 1, 1, 1};
    P.type_at = {0, 1, 0, 2, 0, 3};
    P.snub_flags = {1, 0, 1, 0, 1, 0};
  }

  if (where == 2) {
    const double conj_q = conjugate(q);
    if (std::fabs(p - conj_q) < 2.220446049250313e-16) {
      P.hemi = 1;
      P.density = 0;
      if (p != 2 && !(r == 3 && (p == 3 || q == 3))) {
        P.one_sided = 1;
        P.num_verts /= 2;
        P.euler_char /= 2;
      }
    }
  }
  else if (where == 3) {
    for (int i = 0; i < 3; i++) {
      if (denominator(pqr[i]) % 2 != 0)
        continue;
      const double other1 = pqr[(i + 1) % 3], other2 = pqr[(i + 2) % 3];
      if (other1 != other2) {
        // The construction turns one such entry into extra face types;
        // with two it would take types that are not there.
        if (P.even_entry != -1)
          WYTHOFF_FAIL("more than one even denominator");
        P.even_entry = i;
        P.one_sided = 1;
        P.density = 0;
        P.euler_char -= int(g / numerator(pqr[i])) / 2;
      }
      else
        P.density /= 2;
      P.num_verts /= 2;
    }
  }

  sort_types();
  merge_types_drop_digons();
  // Symbols of only digons (such as 2|2 2) leave no face to build.
  if (P.num_types == 0)
    WYTHOFF_FAIL("no faces");
  return true;
}

namespace {

// Applies an old-to-new type numbering (-1 drops a type) to the position
// list and the even entry; the type lists are renumbered by the caller.
void renumber_types(wythoff_poly &P, const std::vector<int> &new_of)
{
  std::vector<int> type_at;
  std::vector<int> flags;
  for (size_t j = 0; j < P.type_at.size(); j++) {
    const int t = new_of[P.type_at[j]];
    if (t < 0)
      continue;
    type_at.push_back(t);
    if (!P.snub_flags.empty())
      flags.push_back(P.snub_flags[j]);
  }
  P.type_at = type_at;
  P.snub_flags = flags;
  P.valence = int(type_at.size());
  if (P.even_entry != -1)
    P.even_entry = new_of[P.even_entry];
}

} // namespace

// Largest polygon first, digons last; equal polygons keep their order.
void construction::sort_types()
{
  std::vector<int> order(P.num_types);
  for (int i = 0; i < P.num_types; i++)
    order[i] = i;
  const std::vector<double> &poly = P.polygons;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return poly[a] != 2 && (poly[b] == 2 || poly[a] > poly[b]);
  });
  std::vector<int> new_of(P.num_types);
  std::vector<double> polygons(P.num_types), mults(P.num_types);
  for (int i = 0; i < P.num_types; i++) {
    new_of[order[i]] = i;
    polygons[i] = P.polygons[order[i]];
    mults[i] = P.multiplicities[order[i]];
  }
  P.polygons = polygons;
  P.multiplicities = mults;
  renumber_types(P, new_of);
}

// Neighbouring types of one polygon become one type, and the digons (last
// after sorting) go.
void construction::merge_types_drop_digons()
{
  std::vector<int> new_of(P.num_types);
  std::vector<double> polygons, mults;
  for (int i = 0; i < P.num_types; i++) {
    if (P.polygons[i] == 2) {
      new_of[i] = -1;
      continue;
    }
    if (!polygons.empty() && P.polygons[i] == polygons.back()) {
      mults.back() += P.multiplicities[i];
      new_of[i] = int(polygons.size()) - 1;
      continue;
    }
    new_of[i] = int(polygons.size());
    polygons.push_back(P.polygons[i]);
    mults.push_back(P.multiplicities[i]);
  }
  P.polygons = polygons;
  P.multiplicities = mults;
  P.num_types = int(polygons.size());
  renumber_types(P, new_of);
}

// The even-denominator one-sided polyhedra and the one symbol without a bar
// have face types that the vertex configuration alone does not give.
void construction::special_cases()
{
  if (P.even_entry != -1) {
    P.num_types = 4;
    P.valence = 4;
    P.polygons.resize(4, 0.0);
    P.angles.resize(4, 0.0);
    P.multiplicities.resize(4, 1.0);
    for (int i = P.even_entry; i < 2; i++) {
      P.polygons[i] = P.polygons[i + 1];
      P.angles[i] = P.angles[i + 1];
    }
    P.polygons[2] = conjugate(P.polygons[1]);
    P.angles[2] = -P.angles[1];
    P.polygons[3] = conjugate(P.polygons[0]);
    P.multiplicities[3] = 1;
    P.angles[3] = -P.angles[0];
    P.type_at = {0, 1, 3, 2};
    P.snub_flags.clear();
  }
  if (is_grand()) {
    P.num_types = 5;
    P.valence = 8;
    P.hemi = 1;
    P.density = 0;
    P.polygons.resize(5, 0.0);
    P.angles.resize(5, 0.0);
    P.multiplicities.resize(5, 1.0);
    for (int i = 3; i > 0; i--) {
      P.polygons[i] = P.polygons[i - 1];
      P.angles[i] = P.angles[i - 1];
      P.multiplicities[i] = 1;
    }
    P.polygons[0] = 4;
    P.multiplicities[0] = 4;
    P.angles[0] = pi / 2;
    P.polygons[4] = conjugate(P.polygons[1]);
    P.multiplicities[4] = 1;
    P.angles[4] = -P.angles[1];
    P.type_at.resize(8, 0);
    P.snub_flags.resize(8, 0);
    for (int j = 1; j < 6; j += 2)
      P.type_at[j]++;
    P.type_at[6] = 0;
    P.type_at[7] = 4;
    P.snub_flags[6] = 1;
    P.snub_flags[7] = 0;
  }
}

void construction::counts()
{
  int edge_sum = 0;
  P.num_faces = 0;
  P.faces_per_type.assign(P.num_types, 0);
  for (int i = 0; i < P.num_types; i++) {
    const int a = int(numerator(P.multiplicities[i])) * P.num_verts;
    edge_sum += a;
    P.faces_per_type[i] = int(a / numerator(P.polygons[i]));
    P.num_faces += P.faces_per_type[i];
  }
  P.num_edges = edge_sum / 2;
  if (P.density != 0 && P.angles[0] > pi / 2)
    P.density = P.faces_per_type[0] - P.density;
  if (is_grand())
    P.euler_char = P.num_verts + P.num_faces - P.num_edges;
}

} // namespace wythoff_steps
