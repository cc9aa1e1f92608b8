#!/bin/sh
# Fails when a source file includes a header of a folder above its own.
# Order, lowest first: base <- geometry <- {symmetry, colour} <- models <-
# solids <- app; symmetry and colour, side by side, never include each other.
# A lower folder reaches upward only through the functions its own
# services.h declares. Usage: check_layers.sh [source root]
root=${1:-.}

rank() {
  case $1 in
    base) echo 0 ;;
    geometry) echo 1 ;;
    symmetry|colour) echo 2 ;;
    models) echo 3 ;;
    solids) echo 4 ;;
    app) echo 5 ;;
    *) echo -1 ;;
  esac
}

folders="base geometry symmetry colour models solids app"
bad=0
for dir in $folders; do
  [ -d "$root/$dir" ] || continue
  own=$(rank "$dir")
  for file in "$root/$dir"/*.h "$root/$dir"/*.cpp; do
    [ -f "$file" ] || continue
    # Each quoted include of a folder of ours: "<folder>/<header>".
    includes=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z0-9_]*\)\/[^"]*".*/\1/p' "$file" | sort -u)
    for inc in $includes; do
      theirs=$(rank "$inc")
      [ "$theirs" -ge 0 ] || continue
      if [ "$theirs" -gt "$own" ] ||
         { [ "$theirs" -eq "$own" ] && [ "$inc" != "$dir" ]; }; then
        line=$(grep -n "#[[:space:]]*include[[:space:]]*\"$inc/" "$file" | head -n 1 | cut -d: -f1)
        echo "${file#"$root"/}:$line: $dir/ must not include $inc/"
        bad=1
      fi
    done
  done
done
[ "$bad" -eq 0 ] && echo "folder order kept"
exit "$bad"
