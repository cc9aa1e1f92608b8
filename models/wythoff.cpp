#include "models/wythoff.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <new>
#include <stdexcept>

#include "models/uniform.h"

wythoff_error_record wythoff_error;

namespace {

const double pi = M_PI;

// Records why a step failed; the line tells the checks apart.
#define WYTHOFF_FAIL(msg)                                                      \
  do {                                                                         \
    wythoff_error.message = (msg);                                             \
    wythoff_error.line = __LINE__;                                             \
    wythoff_error.file = __FILE__;                                             \
    return false;                                                              \
  } while (0)

int positive_mod(int a, int m)
{
  const int r = a % m;
  return r < 0 ? r + m : r;
}

bool points_close(const coord3 &a, const coord3 &b)
{
  const double tol = 0.03;
  return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol &&
         std::fabs(a.z - b.z) < tol;
}

coord3 rotate_about_axis(const coord3 &p, const coord3 &axis, double angle)
{
  const coord3 along = dot(axis, p) * axis;
  return along + std::cos(angle) * (p - along) +
         std::sin(angle) * cross(axis, p);
}

coord3 face_pole(double r, const coord3 &a, const coord3 &b, const coord3 &c)
{
  const coord3 n = cross(b - a, c - a);
  const double t = dot(n, a);
  if (std::fabs(t) < 1e-6)
    return n.unit();
  return (r / t) * n;
}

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

// The polygon n/(n-d) that runs the other way round the same vertices.
double conjugate(double v)
{
  long num, den;
  rational_approx(v, &num, &den);
  return double(num) / double(num - den);
}

void skip_space(const char *&s)
{
  while (std::isspace((unsigned char)*s))
    s++;
}

// Digits to a number, held at INT_MAX so that long runs cannot overflow.
long long read_digits(const char *&s)
{
  long long v = 0;
  for (; std::isdigit((unsigned char)*s); s++)
    v = std::min<long long>(v * 10 + (*s - '0'), INT_MAX);
  return v;
}

class construction {
  wythoff_poly &P;
  const uniform_entry *table;
  int count;
  std::string row_text;
  int bar = -1; // the position of the bar among the four entries

  bool is_grand() const { return P.table_index == 74; }
  bool parse(const char *symbol);
  bool group_and_density();
  bool configuration();
  void sort_types();
  void merge_types();
  void drop_digons();
  bool solve_angles();
  void special_cases();
  void counts();
  bool vertices();
  bool faces();

public:
  construction(wythoff_poly &poly, const uniform_entry *tbl, int n)
      : P(poly), table(tbl), count(n)
  {
  }
  bool run(const char *symbol)
  {
    if (!parse(symbol) || !group_and_density() || !configuration() ||
        !solve_angles())
      return false;
    special_cases();
    counts();
    return vertices() && faces();
  }
};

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
    // A prism-like symbol: the group order must still fit the int counts.
    if (P.max_numerator > INT_MAX / 64)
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
  merge_types();
  drop_digons();
  // Symbols of only digons (such as 2|2 2) leave no face to build.
  if (P.num_types == 0)
    WYTHOFF_FAIL("no faces");
  if (P.num_verts < 2)
    WYTHOFF_FAIL("too few vertices");
  return true;
}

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

// Neighbouring types of one polygon (digons excepted) become one type.
void construction::merge_types()
{
  std::vector<int> new_of(P.num_types);
  std::vector<double> polygons, mults;
  bool digons = false;
  for (int i = 0; i < P.num_types; i++) {
    digons |= (P.polygons[i] == 2);
    if (i > 0 && !digons && P.polygons[i] == polygons.back()) {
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

void construction::drop_digons()
{
  std::vector<int> new_of(P.num_types);
  std::vector<double> polygons, mults;
  for (int i = 0; i < P.num_types; i++) {
    if (P.polygons[i] == 2) {
      new_of[i] = -1;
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

// Solves sum m_i angle_i = pi with cos(pi/n_i)/sin(angle_i) the same for
// every type, by Newton steps on angle_0.
bool construction::solve_angles()
{
  const int n = P.num_types;
  const std::vector<double> &poly = P.polygons, &mult = P.multiplicities;
  std::vector<double> &ang = P.angles;
  ang.assign(n, 0.0);
  if (n == 1) {
    ang[0] = pi / mult[0];
    return true;
  }
  for (int i = 0; i < n; i++)
    ang[i] = pi / 2 - pi / poly[i];
  errno = 0;
  for (int iter = 0;; iter++) {
    double rest = pi;
    for (int i = 0; i < n; i++)
      rest -= mult[i] * ang[i];
    if (std::fabs(rest) < 2.4424906541753444e-15)
      return true;
    if (iter == 1000)
      WYTHOFF_FAIL("angles do not converge");
    double tan_sum = 0;
    for (int i = 0; i < n; i++)
      tan_sum += mult[i] * std::tan(ang[i]);
    ang[0] += rest * std::tan(ang[0]) / tan_sum;
    if (ang[0] < 0 || ang[0] > pi)
      WYTHOFF_FAIL("gamma out of bounds");
    for (int i = 1; i < n; i++)
      ang[i] = std::asin(std::cos(pi / poly[i]) * std::sin(ang[0]) /
                         std::cos(pi / poly[0]));
    bool domain = errno != 0;
    for (int i = 0; i < n; i++)
      domain |= std::isnan(ang[i]);
    if (domain)
      WYTHOFF_FAIL(nullptr);
  }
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

// From two vertices, every other by turning an edge about a known vertex
// across the faces around it.
bool construction::vertices()
{
  const int nv = P.num_verts, val = P.valence;
  const bool snub = !P.snub_flags.empty();
  P.verts.assign(nv, coord3());
  P.first_position.assign(nv, 0);
  P.adjacency.assign(val, std::vector<int>(nv, -1));
  std::vector<std::vector<int>> &adj = P.adjacency;

  const double t0 = std::cos(pi / P.polygons[0]) / std::sin(P.angles[0]);
  P.verts[0] = coord3(0, 0, 1);
  adj[0][0] = 1;
  P.verts[1] = coord3(2 * t0 * std::sqrt(1 - t0 * t0), 0, 2 * t0 * t0 - 1);
  if (snub) {
    P.first_position[1] = P.snub_flags[val - 1] ? 0 : val - 1;
    adj[0][1] = 0;
  }
  else {
    adj[0][1] = -1; // vertex 1 is gone round the other way
    adj[val - 1][1] = 0;
  }

  int known = 2;
  for (int j = 0; j < known; j++) {
    const int s = adj[0][j] == -1 ? -1 : 1;
    int u = P.first_position[j];
    for (int step = 1; step < val; step++) {
      const int t = s == 1 ? step : val - 1 - step;
      const coord3 &from = P.verts[adj[t - s][j]];
      const coord3 w = rotate_about_axis(from, P.verts[j],
                                         2 * s * P.angles[P.type_at[u]]);
      int k = 0;
      while (k < known && !points_close(P.verts[k], w))
        k++;
      adj[t][j] = k;
      const int u1 = (u + 1) % val;
      if (k == known) {
        if (known == nv)
          WYTHOFF_FAIL("too many vertices");
        P.verts[known++] = w;
        if (snub) {
          P.first_position[k] =
              P.snub_flags[u] ? (P.snub_flags[u1] ? u1 : (u1 + 1) % val) : u;
          adj[0][k] = j;
        }
        else {
          P.first_position[k] = u1;
          if (s == -1)
            adj[0][k] = j;
          else {
            adj[0][k] = -1;
            adj[val - 1][k] = j;
          }
        }
      }
      u = u1;
    }
  }
  // Vertices never reached would leave neighbours unset for the faces.
  if (known < nv)
    WYTHOFF_FAIL("too few vertices");
  return true;
}

// Walks round each face from a vertex position that has none yet.
bool construction::faces()
{
  const int nv = P.num_verts, val = P.valence;
  const std::vector<std::vector<int>> &adj = P.adjacency;
  std::vector<std::vector<int>> &inc = P.incidence;
  const int h = P.hemi < P.num_types ? P.hemi : 0;
  P.pole_scale =
      1 / std::fabs(std::tan(pi / P.polygons[h]) * std::tan(P.angles[h]));
  inc.assign(val, std::vector<int>(nv, -1));
  P.face_poles.assign(P.num_faces, coord3());
  P.face_type.assign(P.num_faces, 0);

  int f = 0;
  for (int k = 0; k < nv; k++)
    for (int g = 0; g < val; g++) {
      if (inc[g][k] != -1)
        continue;
      if (f == P.num_faces)
        WYTHOFF_FAIL("too many faces");
      inc[g][k] = f;
      P.face_poles[f] =
          face_pole(P.pole_scale, P.verts[k], P.verts[adj[g][k]],
                    P.verts[adj[(g + 1) % val][k]]);
      const int off = adj[0][k] < adj[val - 1][k] ? g : -g - 2;
      P.face_type[f] =
          P.type_at[positive_mod(P.first_position[k] + off, val)];
      const int parity = P.one_sided ? (g + P.first_position[k]) % 2 : 0;
      int prev = k, pos = g;
      for (int steps = 0;; steps++) {
        const int x = adj[pos][prev];
        if (x == k)
          break;
        int l = 0;
        while (l < val && adj[l][x] != prev)
          l++;
        // A walk that finds no way back, or never closes, is no face.
        if (l == val || steps > nv * val)
          WYTHOFF_FAIL("too many faces");
        if (!P.one_sided || parity != (l + P.first_position[x]) % 2) {
          pos = positive_mod(l - 1, val);
          inc[pos][x] = f;
        }
        else {
          inc[l][x] = f;
          pos = (l + 1) % val;
        }
        prev = x;
      }
      f++;
    }
  P.first_position = std::vector<int>();
  P.type_at = std::vector<int>();
  P.snub_flags = std::vector<int>();
  return true;
}

} // namespace

void rational_approx(double v, long *num, long *den)
{
  long n = 1, d = 0, prev_n = 0, prev_d = 1;
  double x = v;
  while (std::fabs(x) <= 2147483647.0) {
    const double s = std::floor(x);
    const double next_n = s * n + prev_n, next_d = s * d + prev_d;
    // Past this the terms no longer fit, and v is as near as doubles go.
    if (std::fabs(next_n) > 9e15 || std::fabs(next_d) > 9e15)
      break;
    prev_n = n;
    prev_d = d;
    n = long(next_n);
    d = long(next_d);
    if (double(n) / double(d) == v)
      break;
    x = 1 / (x - s);
  }
  *num = n;
  *den = d;
}

std::string fraction_text(double v)
{
  long num, den;
  rational_approx(v, &num, &den);
  if (den == 0)
    return "infinity";
  std::string text = std::to_string(num);
  if (den != 1)
    text += "/" + std::to_string(den);
  return text;
}

std::unique_ptr<wythoff_poly> wythoff_construct(const char *symbol,
                                                const uniform_entry *table,
                                                int count)
{
  try {
    auto poly = std::make_unique<wythoff_poly>();
    if (!construction(*poly, table, count).run(symbol))
      return nullptr;
    return poly;
  } catch (const std::bad_alloc &) {
  } catch (const std::length_error &) {
  }
  wythoff_error.message = nullptr;
  wythoff_error.line = __LINE__;
  wythoff_error.file = __FILE__;
  return nullptr;
}
