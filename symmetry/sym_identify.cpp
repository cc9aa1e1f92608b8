// Recognising the type, order and alignment of a set of transformations.

#include "symmetry/symmetry.h"

#include <cmath>
#include <map>
#include <vector>

// The set is centred on the origin, its elements are gathered by axis, and each axis gets a type
// from the mirrors and two-fold axes around it; classify_axes then chooses the overall type from
// those.
sym_group::sym_group(const transform_set &ts)
{
  set_default();
  n = 1;
  if (ts.empty())
    return;

  // The mean of the translation parts is the mean image of the origin, a point that a finite group
  // leaves fixed. For the identity and the mirror x = 1 the translations are 0 and 2 along x, so
  // the centre is (1, 0, 0).
  coord3 c(0, 0, 0);
  for (const auto &t : ts)
    c += coord3(t[3], t[7], t[11]);
  c /= double(ts.size());
  const mat4 tc = make_translation(-c);
  transform_set work = ts;
  conjugate(work, tc);

  for (const auto &t : work)
    elements.insert(sym_element(t));

  std::vector<coord3> mirror_norms;
  std::vector<coord3> two_folds;
  bool has_ci = false;
  for (const auto &e : elements) {
    if (e.sym_type == sym_Cs)
      mirror_norms.push_back(e.axis);
    else if (e.sym_type == sym_C && e.n == 2)
      two_folds.push_back(e.axis);
    else if (e.sym_type == sym_Ci)
      has_ci = true;
  }

  std::map<coord3, std::vector<sym_element>, axis_less_cmp> by_axis;
  for (const auto &e : elements)
    if (e.axis.is_set())
      by_axis[e.axis].push_back(e);

  mat4 rot;
  if (by_axis.empty()) {
    elements.clear();
    sym_type = has_ci ? sym_Ci : sym_C1;
  }
  else if (by_axis.size() == 1 && by_axis.begin()->second.size() == 1 &&
           by_axis.begin()->second[0].sym_type == sym_Cs) {
    elements.clear();
    rot = make_rotation_onto(by_axis.begin()->second[0].axis, unit_z);
    sym_type = sym_Cs;
  }
  else {
    std::set<sym_element> axes;
    for (const auto &kv : by_axis) {
      const coord3 &a = kv.first;
      bool has_mirror = false;
      int max_n = 0;
      int max_type = sym_C1;
      for (const auto &e : kv.second) {
        if (e.sym_type == sym_Cs)
          has_mirror = true;
        if (e.n > max_n) {
          max_n = e.n;
          max_type = e.sym_type;
        }
      }
      sym_element ax(has_mirror ? sym_Ch : max_type, a, coord3(), max_n);

      for (const auto &m : mirror_norms)
        if (fabs(dot(a, m)) < 1e-5) {
          if (ax.sym_type == sym_C) {
            ax.sym_type = sym_Cv;
            ax.point = make_rotation(a, M_PI / 2) * m;
          }
          else if (ax.sym_type == sym_Ch) {
            ax.sym_type = sym_Dh;
            // an order of 0 (an angle with no fraction) only arises for a
            // set that is not a group
            const double step = max_n ? M_PI / max_n : 0.0;
            ax.point = make_rotation(a, M_PI / 2 + step) * m;
          }
          else {
            ax.sym_type = sym_Dv;
            // An S4 axis has max_n 4 but only two-fold rotations, so n becomes 2. Then half is 45
            // degrees, and the mirror normal turned by the other 45 falls on a two-fold axis.
            ax.n = max_n / 2;
            const double half = ax.n ? (M_PI / 2) / ax.n : 0.0;
            ax.point = make_rotation(a, M_PI / 2 - half) * m;
          }
          // One mirror is enough; a second would find ax already sym_Cv or sym_Dh and turn it into
          // sym_Dv.
          break;
        }

      if (ax.sym_type != sym_Dv && ax.sym_type != sym_Dh)
        for (const auto &d : two_folds)
          if (fabs(dot(a, d)) < 1e-5) {
            if (ax.sym_type == sym_C) {
              ax.sym_type = sym_D;
              ax.point = d;
            }
            break;
          }

      if (max_n > 1)
        axes.insert(ax);
    }
    elements = axes;
    classify_axes(elements);
    rot = alignment;
  }
  // The translation acts first, so the rotation turns about the centre found above.
  alignment = rot * tc;
}

void sym_group::classify_axes(const std::set<sym_element> &axes)
{
  sym_element a, b;
  bool has_dv = false, has_dh = false;
  // Two axes sharing the highest n end up in a and b, since the second does not exceed a.n.
  for (const auto &e : axes) {
    if (e.n > a.n)
      a = e;
    else if (e.n > b.n)
      b = e;
    if (e.sym_type == sym_Dv)
      has_dv = true;
    if (e.sym_type == sym_Dh)
      has_dh = true;
  }
  n = a.n;
  mat4 rot;
  if (a.n == 2) {
    const sym_element *p = &a;
    // A sym_Dv axis made from S4 has n = 2, level with the two-fold axes across it, so a need not
    // be the main axis and it is looked for by type.
    for (const auto &e : axes)
      if (e.sym_type == sym_Dv) {
        p = &e;
        break;
      }
    sym_type = p->sym_type;
    rot = make_pair_alignment(p->axis, p->point, unit_z, unit_x);
  }
  else if (a.n <= 1 || b.n > 2) {
    // Th arrives here with 6, because its three-fold axes are S6 axes. The types of its two-fold
    // axes tell Th and Td from T.
    if (a.n == 3 || a.n == 6) {
      sym_type = has_dh ? sym_Th : has_dv ? sym_Td : sym_T;
      const coord3 v = make_rotation(unit_z, M_PI) * three_fold_axis;
      // Axes may point either way, so the target is flipped to make the same angle, acute or
      // obtuse, as a and b do.
      const coord3 q = (dot(a.axis, b.axis) > 0) ? -v : v;
      rot = make_pair_alignment(a.axis, b.axis, three_fold_axis, q);
    }
    else if (a.n == 4) {
      sym_type = has_dh ? sym_Oh : sym_O;
      rot = make_pair_alignment(a.axis, b.axis, unit_z, unit_x);
    }
    else if (a.n == 5) {
      sym_type = has_dh ? sym_Ih : sym_I;
      const coord3 v =
          make_rotation(three_fold_axis, 2 * M_PI / 3) * five_fold_axis;
      const coord3 q = (dot(a.axis, b.axis) < 0) ? -v : v;
      rot = make_pair_alignment(a.axis, b.axis, five_fold_axis, q);
    }
    else
      sym_type = sym_unknown;
  }
  else {
    // Without a point any turn about the main axis will do; otherwise the point has to land on x.
    sym_type = a.sym_type;
    if (!a.point.is_set())
      rot = make_rotation_onto(a.axis, unit_z);
    else
      rot = make_pair_alignment(a.axis, a.point, unit_z, unit_x);
  }
  alignment = rot;
}
