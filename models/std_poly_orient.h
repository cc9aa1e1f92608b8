#ifndef QUORLEN_MODELS_STD_POLY_ORIENT_H
#define QUORLEN_MODELS_STD_POLY_ORIENT_H

class geom_if;

// For a closed solid about the origin: orients the faces consistently and
// outward (judged by face 0 against the origin) and sorts the face list
// lexicographically by vertex indices, each face keeping its cyclic order.
// A geometry without faces is left as it is.
void orient_and_sort_faces(geom_if &geom);

#endif
