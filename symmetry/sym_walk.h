#ifndef QUORLEN_SYMMETRY_SYM_WALK_H
#define QUORLEN_SYMMETRY_SYM_WALK_H

// Walks over the directed edges of a hull's vertex graph, and the vertex
// classes that let walks which cannot give a symmetry stop early.

#include <vector>

class geom_if;

// Walks that turn by the vertex figures. The figures are held in flat
// arrays and the scratch state is reset lazily, so that the many walks
// that fail after a few steps cost little.
class figure_walker {
public:
  explicit figure_walker(const std::vector<std::vector<int>> &figs);

  // Vertex classes that every symmetry keeps: a walk that pairs vertices of
  // different classes stops.
  void set_classes(const std::vector<int> &classes) { vclass = classes; }

  // Walks from the directed edge a -> b. With a reference walk (its
  // sequence and numbering), stops with false at the first step whose
  // vertex number or class differs from the reference's.
  bool walk(int a, int b, const std::vector<int> *ref_seq = nullptr,
            const std::vector<int> *ref_num = nullptr);

  // The vertices in the order the last walk stood on them.
  const std::vector<int> &sequence() const { return seq; }
  // Numbering of the last walk, one entry per vertex (-1: not visited).
  const std::vector<int> &numbering() const { return num; }

private:
  int figure_index(int v, int u) const;
  bool same_class(int v, int w) const
  {
    return vclass.empty() || vclass[v] == vclass[w];
  }
  void reset();

  std::vector<int> off;  // figure of v: nbr[off[v]..off[v+1])
  std::vector<int> nbr;
  std::vector<int> back; // directed edge v->u (flat) to u->v, or -1
  std::vector<char> marks;
  std::vector<int> num;
  std::vector<int> seq;
  std::vector<int> vclass;
  std::vector<int> touched_v;
  std::vector<int> touched_e;
};

// Classes of hull vertices that every symmetry of the hull within the
// congruence tolerance keeps: first by degree and the lengths of their
// edges, then refined by the classes of their neighbours in the figures
// until no class splits further.
std::vector<int> vertex_classes(const geom_if &hull,
                                const std::vector<std::vector<int>> &edges,
                                const std::vector<std::vector<int>> &figs);

#endif
