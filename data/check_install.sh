#!/bin/sh
# Installs the build into a scratch prefix and checks that the program and its desktop
# files land where desktops look for them, under names that match each other.
# Usage: check_install.sh CMAKE BUILD-DIR CONFIG BINARY DATADIR APP-ID APPSTREAMCLI
set -eu
cmake=$1 build=$2 config=$3 binary=$4 datadir=$5 id=$6 appstreamcli=$7

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
# DESTDIR would move the files out of the prefix we look in.
env -u DESTDIR "$cmake" --install "$build" --config "$config" --prefix "$prefix" >/dev/null

status=0
Fail() {
    echo "install_layout: $*" >&2
    status=1
}

if ! [ -f "$prefix/$binary" ] || ! [ -x "$prefix/$binary" ]; then Fail "no program at $binary"; fi
for file in applications/$id.desktop \
            icons/hicolor/scalable/apps/$id.svg \
            metainfo/$id.metainfo.xml; do
    [ -s "$prefix/$datadir/$file" ] || Fail "no $datadir/$file"
done
if [ -f "$prefix/$datadir/applications/$id.desktop" ]; then
    grep -qx "Icon=$id" "$prefix/$datadir/applications/$id.desktop" ||
        Fail "the desktop entry does not name the icon $id"
    # By its full path: a per-user bin folder is on PATH only from the next login.
    grep -qx "Exec=$prefix/$binary" "$prefix/$datadir/applications/$id.desktop" ||
        Fail "the desktop entry does not start $prefix/$binary"
fi
# Finds a metainfo file whose launchable names a desktop entry that is not installed.
"$appstreamcli" validate-tree --no-net "$prefix" >&2 || Fail "appstreamcli validate-tree failed"

[ "$status" -eq 0 ] && echo "install_layout: program, desktop entry, icon and metainfo in place"
exit "$status"
