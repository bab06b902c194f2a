#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that every installed file is where a
# Linux desktop looks for it.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null
for f in bin/shelvista share/shelvista/Language/English.lng \
         share/applications/shelvista.desktop share/icons/hicolor/scalable/apps/shelvista.svg; do
  [ -e "$prefix/$f" ] || { echo "missing after install: $f"; exit 1; }
done
for d in plugins skins; do
  [ -d "$prefix/share/shelvista/$d" ] || { echo "missing after install: share/shelvista/$d/"; exit 1; }
done
[ -x "$prefix/bin/shelvista" ] || { echo "bin/shelvista is not executable"; exit 1; }
grep -q '^Exec=shelvista$' "$prefix/share/applications/shelvista.desktop"
echo "installed files in place"
