#!/usr/bin/env bash
# Builds the Debian package, checks it as Debian's tools do, installs it into a scratch root
# with dpkg, starts the installed game as its menu entry does and plays it headless, reads its
# save with the installed vorlix-save, then removes the package and checks nothing is left.
#
#   install-test.sh CPACK BUILD_DIR VERSION
set -euo pipefail
cpack=$1
build=$2
version=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/vorlix-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "package test: $*" >&2
  exit 1
}
# Runs a command quietly, showing what it printed when it fails.
quiet() {
  local log=$work/step.log
  "$@" >"$log" 2>&1 || { cat "$log" >&2; fail "failed: $*"; }
}

quiet "$cpack" --config "$build/CPackConfig.cmake" -B "$work/out"
deb=$work/out/vorlix_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || fail "cpack made no $deb"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "the package's version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libbullet libgles2 libstdc++6; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; fail "lintian reports errors"; }

# A root of our own: dpkg keeps its database inside it and touches nothing of this system.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
# The libraries the package depends on are this system's, not the scratch root's.
dpkg=(dpkg "--root=$root" --log=/dev/null --force-depends)
[[ $(id -u) -eq 0 ]] || dpkg+=(--force-not-root)
quiet "${dpkg[@]}" --install "$deb"

app=$root/usr/share/applications/org.vorlix.vorlix.desktop
quiet desktop-file-validate "$app"
quiet appstreamcli validate --no-net "$root/usr/share/metainfo/org.vorlix.vorlix.metainfo.xml"
for size in 16 24 32 48 64 128 256 512; do
  [[ -f $root/usr/share/icons/hicolor/${size}x${size}/apps/vorlix.png ]] || fail "no ${size}x${size} icon"
done
[[ $("$root/usr/bin/vorlix" --version) == "vorlix $version" ]] || fail "vorlix --version does not say $version"

# As the menu starts it: the entry's command, found on the PATH, in a window on this display.
command=$(sed -n 's/^Exec=//p' "$app")
unset VORLIX_RESOURCES
PATH=$root/usr/bin:$PATH quiet $command --frames 30 --data-dir "$work/menu-data"
# The menu starts the release: the test adverts are not even set up.
if grep -q "TestAds" "$work/step.log"; then cat "$work/step.log" >&2; fail "the menu entry starts the test adverts"; fi

# A level played headless with the installed resources, then its save read back.
quiet "$root/usr/bin/vorlix" --headless --fixed-dt 0.02 --autoplay-until 2 --frames 600 --data-dir "$work/data"
levels=$(grep -c "AutoPlayer: level [0-9]* over after 2 blocks" "$work/step.log" || true)
[[ $levels -ge 1 ]] || { cat "$work/step.log" >&2; fail "no level was played"; }
if grep -q "TestAds" "$work/step.log"; then cat "$work/step.log" >&2; fail "the installed game shows test adverts"; fi
quiet "$root/usr/bin/vorlix-save" show "$work/data/user-data"
grep -q "\"TotalCount\": $((2 * levels))," "$work/step.log" || { cat "$work/step.log" >&2; fail "the save does not hold the $levels level(s)"; }

quiet "${dpkg[@]}" --purge vorlix
left=$(find "$root" -mindepth 1 -not -path "$root/var" -not -path "$root/var/*")
[[ -z $left ]] || fail "removing the package left: $left"
echo "package test: $(basename "$deb") built, installed, played and removed"
