#!/usr/bin/env bash
# Installs the build into a folder of its own (DESTDIR) and checks the tree,
# then makes the Debian package and checks its control fields and contents,
# and that lintian finds no error in it. Nothing is installed into the system.
# Usage: check-package.sh BUILD_DIR VERSION
set -euo pipefail
build="$1"
version="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/quorvel-package.XXXXXX")"
trap 'rm -rf "$work"' EXIT

fail() { echo "$*"; exit 1; }

# What an install puts under its prefix, and nothing else.
expected="bin/quorvel
bin/quorvel-report
share/applications/quorvel.desktop
share/doc/quorvel/LICENSE
share/doc/quorvel/README.md
share/doc/quorvel/changelog.gz
share/doc/quorvel/copyright
share/icons/hicolor/scalable/apps/quorvel.svg
share/man/man1/quorvel-report.1.gz
share/man/man1/quorvel.1.gz"

# The install, into a folder of its own.
root="$work/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }
installed="$(cd "$root/usr" && find . -type f | sed 's|^\./||' | sort)"
[ "$installed" = "$expected" ] || fail "installed files differ from the expected:
$(diff <(echo "$expected") <(echo "$installed"))"
for program in quorvel quorvel-report; do
  [ -x "$root/usr/bin/$program" ] || fail "usr/bin/$program is not executable"
done
"$root/usr/bin/quorvel-report" --version | grep -qF "$version" || fail "quorvel-report --version does not say $version"
entry="$root/usr/share/applications/quorvel.desktop"
grep -qx 'Exec=quorvel %f' "$entry" || fail "the desktop entry does not start quorvel from the path with the file"
grep -qx 'Comment=Quorvel '"$version" "$entry" || fail "the desktop entry does not carry version $version"
grep -qx 'Icon=quorvel' "$entry" || fail "the desktop entry does not name the icon quorvel"
# "Open with" offers the program for each container it reads.
mime="$(sed -n 's/^MimeType=//p' "$entry")"
for type in video/x-msvideo video/avi video/msvideo video/mp4 video/quicktime video/x-matroska video/webm \
            video/x-flv video/mp2t video/3gpp video/x-m4v; do
  grep -qxF "$type" <<<"$(tr ';' '\n' <<<"$mime")" || fail "the desktop entry's MimeType lacks $type: $mime"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate finds fault with the desktop entry"
fi
icon="$root/usr/share/icons/hicolor/scalable/apps/quorvel.svg"
xmllint --noout "$icon" || fail "the icon is not well-formed XML"
[ "$(xmllint --xpath 'local-name(/*)' "$icon")" = svg ] || fail "the icon is not an SVG drawing"
"$root/usr/bin/quorvel" --version | grep -qxF "quorvel $version" || fail "quorvel --version does not say $version"
for page in quorvel quorvel-report; do
  gzip -t "$root/usr/share/man/man1/$page.1.gz" || fail "$page.1.gz is not gzip"
done

# The package, made where the build keeps nothing of it.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
arch="$(dpkg --print-architecture)"
deb="$work/deb/quorvel_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $(basename "$deb") made: $(ls "$work/deb")"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = quorvel ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture), not $arch"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer is not 'name <address>': $(field Maintainer)"
[ -n "$(field Description)" ] || fail "no Description"
depends="$(field Depends)"
depended="$(sed 's/, /\n/g' <<<"$depends" | awk '{ print $1 }')"
# The packages no link shows, and the libraries found from the binaries.
for package in fonts-ipafont-gothic adwaita-icon-theme librsvg2-common libc6 libstdc++6 libwxgtk3.2-1; do
  grep -qxF "$package" <<<"$depended" || fail "Depends lacks $package: $depends"
done
dpkg-deb --info "$deb" >/dev/null || fail "dpkg-deb --info failed"
contents="$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $NF }' | sed 's|^\./usr/||' | sort)"
[ "$contents" = "$expected" ] || fail "the package's files differ from the expected:
$(diff <(echo "$expected") <(echo "$contents"))"
dpkg-deb --contents "$deb" | awk '$2 != "root/root" { bad = 1; print } END { exit bad }' ||
  fail "files not owned by root in the package"

lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 ||
  fail "lintian finds errors in the package: $(grep -v 'root privileges' "$work/lintian.log")"
echo "install tree, package fields and contents as expected; lintian: no error"
