/*
 * Builds solids from fixed corner points: the corners go into geom first, the convex hull supplies
 * the faces, and those are then oriented and sorted. Three makers go straight through
 * hull_and_sort; the other three use place_stored_solid, which moves the corners into a standard
 * place and rescales them by a measured edge. The hull takes in whatever vertices geom holds, so
 * leftovers would change the shape: two makers clear geom themselves, the rest count on it being
 * empty.
 */
#include "solids/johnson_coords.h"

#include <vector>

#include "base/mat_utils.h"
#include "base/vec_utils.h"
#include "geometry/geom_if.h"
#include "geometry/hull.h"
#include "geometry/orient.h"
#include "models/std_poly.h"
#include "models/std_poly_orient.h"

namespace {

void hull_and_sort(geom_if &geom)
{
  append_hull_faces(geom, "");
  orient_and_sort_faces(geom);
}

// A solid stored in a general position, brought into its standard place:
// the centre of the origin set to the origin, the centre of the axis set
// onto the positive y axis, the turn vertex into the half plane z = 0, x > 0.
void place_stored_solid(geom_if &geom, const std::vector<coord3> &verts,
                        const std::vector<int> &origin_set,
                        const std::vector<int> &axis_set, int turn_vertex)
{
  geom.append_vertices(verts);
  // Both centres are taken before anything moves. b - a is a direction, which the translation by
  // -a leaves unchanged, so it still serves for the turn onto y.
  const coord3 a = centroid(geom.view_vertices(), origin_set);
  const coord3 b = centroid(geom.view_vertices(), axis_set);
  transform_vertices(geom, make_translation(-a));
  transform_vertices(geom, make_rotation_onto(b - a, unit_y));
  // Read again because the vertex has moved. Without its y the vector is square to the y axis, so
  // the turn onto x runs about y and leaves the axis set in place. A turn vertex on the y axis
  // would give no direction.
  const coord3 e = geom.vertex_at(turn_vertex);
  transform_vertices(geom, make_rotation_onto(coord3(e.x, 0, e.z), unit_x));
  append_hull_faces(geom, "");
  // Scaling measures a side of face 0, so it has to follow the hull; being about the origin, it
  // keeps the placing.
  scale_to_unit_edge(geom);
  orient_and_sort_faces(geom);
}

const double phi = 1.618033988749895;
const double phi2 = 2.618033988749895;

} // namespace

void scale_to_unit_edge(geom_if &geom)
{
  // A model that failed to build has no side to measure.
  if (geom.view_faces().empty() || geom.face_at(0).size() < 2)
    return;
  const std::vector<int> &f0 = geom.face_at(0);
  // One side sets the factor for the whole model: length 2 gives 0.5. The other edges reach 1 just
  // as far as they already equal that side.
  scale_geom(geom,
             1.0 / (geom.vertex_at(f0[1]) - geom.vertex_at(f0[0])).len());
}

void make_sphenocorona(geom_if &geom)
{
  // Stored at edge 2.
  static const double pts[10][3] = {
      {0, 1, 2.626590848527109},
      {0, -1, 2.626590848527109},
      {1.5788552533217435, 0, 1.9143998003817855},
      {-1.5788552533217435, 0, 1.9143998003817855},
      {1, 1.7054538856928336, 1.044713857367279},
      {-1, 1.7054538856928336, 1.044713857367279},
      {-1, -1.7054538856928336, 1.044713857367279},
      {1, -1.7054538856928336, 1.044713857367279},
      {-1, 0, 0},
      {1, 0, 0}};
  for (const auto &p : pts)
    geom.append_vertex(coord3(p[0] * 0.5, p[1] * 0.5, p[2] * 0.5));
  hull_and_sort(geom);
}

void make_sphenomegacorona(geom_if &geom)
{
  // The midpoint of edge 5-9 becomes the origin and that of 2-6, near (0, 1.665, 0), sets the y
  // axis. The stored pose is close to this already, so the moves mostly take out small errors, up
  // to about 0.00005.
  place_stored_solid(
      geom,
      {{-0.4999999903625765, 0.8040140005567051, -0.5946287002486266},
       {-0.8547430399178961, 1.525545959813478, -2.883431921455171e-05},
       {3.240075166363707e-08, 1.664857813358968, -0.5000353220621229},
       {-1.283102317483766, 0.6219374563318609, 1.310563161565824e-05},
       {0.5000000096374226, 0.80401397706789, -0.5946287271334548},
       {-0.4999999932592479, 4.458053838893528e-05, 4.194109447212471e-05},
       {5.928666984876445e-08, 1.664904214464968, 0.4999646768613452},
       {-0.4999999583880501, 0.8040691838455809, 0.5946379697363656},
       {0.8547431250600337, 1.525545919659673, -2.888027845653305e-05},
       {0.500000006740752, 4.455704957388189e-05, 4.191420964382138e-05},
       {0.500000041611949, 0.8040691603567658, 0.5946379428515373},
       {1.283102360178771, 0.6219373960547536, 1.303663964354256e-05}},
      {5, 9}, {2, 6}, 11);
}

void make_hebesphenomegacorona(geom_if &geom)
{
  // Points 3, 6, 12 and 7 form a unit square, whose centre becomes the origin. The sets are row
  // numbers of this table, so reordering the rows means changing them too.
  place_stored_solid(
      geom,
      {{0.5000006461393307, 0.9762051560610893, 0.7168454225697802},
       {1.101296126395742, 0.623251606965453, -1.239770378138855e-07},
       {0.835659252816722, 1.587324763626395, 8.613065875672421e-07},
       {0.5000003889491627, -7.540163991575852e-07, 0.4999998066820792},
       {5.710508695152547e-07, 1.814643411443224, 0.5000016612500336},
       {-0.4999993538603947, 0.9762052564116076, 0.7168461568590048},
       {-0.4999996110505628, -6.536658809646673e-07, 0.5000005409713038},
       {0.4999996546600204, 6.566138963312109e-08, -0.5000001933173153},
       {0.4999995933966009, 0.9762063312246363, -0.7168442088562653},
       {-1.63238272836512e-07, 1.814644231121013, -0.4999983387493608},
       {-0.8356588906275527, 1.587324931344037, 2.088537491087301e-06},
       {-1.101295957698209, 0.6232518279967101, 1.493362595557812e-06},
       {-0.500000345339705, 1.660119078365313e-07, -0.4999994590280907},
       {-0.5000004066031245, 0.9762064315751545, -0.7168434745670408}},
      {3, 6, 12, 7}, {4, 9}, 1);
}

void make_disphenocingulum(geom_if &geom)
{
  // Here the stored pose is tilted: the midpoints of edges 0-3 and 13-15 differ by about (0.83, 0,
  // 2.05). The turn brings the second midpoint to about 2.21 up the y axis.
  place_stored_solid(
      geom,
      {{-0.08988075343145013, 0.1646625164023697, -1.156160363750983},
       {0.6147369223225779, 0.6076541153196929, -0.6018388196056516},
       {-0.3497846458762159, 0.7071065944343001, -0.3572834089574751},
       {-0.7445868883414066, -0.542444618947715, -0.8890286059080361},
       {0.6547081952585305, -0.3777800876980504, -0.7671316774751452},
       {-1.004490780786172, -5.40915784653116e-07, -0.090151651114528},
       {0.3497855879910546, 0.7071078473504671, 0.3572804355556116},
       {-0.6147358016388015, 0.6076540641487097, 0.6018360201439605},
       {2.060348574008103e-06, -1.084887223048135, -0.4999999196321981},
       {1.004492992517214, 1.420328567327977e-06, 0.09014991441857818},
       {-0.8602939322079874, -0.9854344269826376, 2.691367431744065e-08},
       {0.8602979132942749, -0.9854328823140951, -4.011862595039879e-08},
       {-0.6547053052195081, -0.3777799215430624, 0.7671306015044522},
       {0.0898826695083807, 0.1646646998694574, 1.156158339064705},
       {2.099306650979977e-06, -1.084886348564962, 0.5000000803674188},
       {0.7445900740345398, -0.5424417271524423, 0.8890278179276716}},
      {0, 3}, {13, 15}, 10);
}

void make_bilunabirotunda(geom_if &geom)
{
  geom.clear_geometry();
  const coord3 gen[7] = {{phi, 1, 1},  {-phi, 1, 1},  {phi, 1, -1},
                         {-phi, 1, -1}, {1, phi2, 0}, {-1, phi2, 0},
                         {0, 0, phi}};
  for (const auto &p : gen)
    geom.append_vertex(p);
  for (int i = 0; i < 7; i++) {
    // Halved in place first, so that the opposite point appended next is halved too. The 7 points
    // become 14 at edge 1, such as (phi, 1, 1) / 2 and (phi, 1, -1) / 2.
    geom.vertex_store()[i] = geom.vertex_at(i) * 0.5;
    geom.append_vertex(-geom.vertex_at(i));
  }
  hull_and_sort(geom);
}

void make_tri_hebesphenorotunda(geom_if &geom)
{
  geom.clear_geometry();
  static const double base[6][3] = {
      {0.5773502691896258, 0.5773502691896258, 0},
      {1.2228474935575286, 0, 0.5},
      {1.2228474935575286, 0, -0.5},
      {-1.5115226281523415, -0.35682208977309005, 0},
      {0.8660254037844386, -0.9341723589627157, 0.5},
      {0.8660254037844386, -0.9341723589627157, -0.5}};
  const double s = 1.7320508075688772;
  // Each row gives three corners, 18 in all. For a row with z = 0 the mirrored t is the second
  // third of a turn; rows with z = 0.5 and -0.5 come in pairs, each supplying that turn for the
  // other. Row 0 gives (0.577, 0.577, 0) and (-0.289, 0.577, 0.5 or -0.5), a unit triangle.
  for (const auto &b : base) {
    const coord3 p(b[0], b[1], b[2]);
    // A third of a turn about the y axis.
    const coord3 t(-0.5 * p.x - (s / 2) * p.z, p.y, (s / 2) * p.x - 0.5 * p.z);
    geom.append_vertex(p);
    geom.append_vertex(t);
    geom.append_vertex(coord3(t.x, t.y, -t.z));
  }
  hull_and_sort(geom);
}
