#ifndef QUORLEN_MODELS_WYTHOFF_H
#define QUORLEN_MODELS_WYTHOFF_H

// Uniform polyhedra from their Wythoff symbols, by spherical trigonometry
// and rotations about the vertices: the vertex configuration, the counts,
// the density, and the vertices on the unit sphere with their neighbours
// and faces in cyclic order. Star, hemi, one-sided and snub polyhedra are
// all handled from the symbol alone.

#include <memory>
#include <string>
#include <vector>

#include "base/vec_utils.h"

struct uniform_entry;

// The construction's record. The vectors are sized as the steps fill them.
struct wythoff_poly {
  int table_index = -1; // the table row of the symbol, -1 for a plain symbol
  int num_types = 0;    // kinds of face polygon around a vertex
  int valence = 0;      // faces (and edges) at each vertex
  int num_verts = 0;
  int num_edges = 0;
  int num_faces = 0;
  int density = 0;
  int euler_char = 0;
  int group_order = 0; // triangles of the spherical tiling of the symbol
  int max_numerator = 2;
  int hemi = 0;        // faces through the centre
  int one_sided = 0;   // not orientable
  int even_entry = -1; // the entry with an even denominator that makes it one-sided

  std::vector<int> faces_per_type;
  std::vector<int> type_at;        // face type at each position around a vertex
  std::vector<int> snub_flags;     // snub symbols only
  std::vector<int> first_position; // per vertex, where its positions start
  std::vector<int> face_type;
  // incidence[j][i]: the face between the edges at positions j and j + 1 of
  // vertex i; adjacency[j][i]: the other end of the edge at position j.
  std::vector<std::vector<int>> incidence;
  std::vector<std::vector<int>> adjacency;

  double symbol_entries[4] = {0, 0, 0, 0}; // 0 where the bar stands
  double pole_scale = 0;
  std::vector<double> polygons;       // n/d for a polygon {n/d}
  std::vector<double> multiplicities; // occurrences around a vertex
  // Twice an angle is the turn about a vertex from one edge to the next
  // across a face of that type.
  std::vector<double> angles;
  std::string symbol_text; // the symbol written back in normal form
  std::vector<coord3> verts;
  std::vector<coord3> face_poles;
};

// Why the last construction failed: message null for exhausted memory and
// for a domain error while solving the angles; line and file name the check.
struct wythoff_error_record {
  const char *message = nullptr;
  int line = 0;
  const char *file = nullptr;
};
extern wythoff_error_record wythoff_error;

// symbol: a Wythoff symbol, or "#N" for row N (from 1) of table. Null after
// a failure, with wythoff_error set.
std::unique_ptr<wythoff_poly> wythoff_construct(const char *symbol,
                                                const uniform_entry *table,
                                                int count);

// Continued-fraction numerator and denominator of v (1/0 for infinity).
void rational_approx(double v, long *num, long *den);
// "infinity", "N" or "N/D".
std::string fraction_text(double v);
// The same text on standard output, with no newline.
void print_fraction(double v);

#endif
