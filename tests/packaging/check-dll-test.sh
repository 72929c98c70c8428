#!/usr/bin/env bash
# Builds small Windows DLLs, one shaped as the plug-in ships and others each with one fault, and
# checks that scripts/windows/check-dll passes the first and names the fault in each of the others.
# Skipped (77) where the MinGW-w64 cross compiler is not installed.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check="$root/scripts/windows/check-dll"
cxx=x86_64-w64-mingw32-g++-posix
windres=x86_64-w64-mingw32-windres
command -v "$cxx" >/dev/null && command -v "$windres" >/dev/null || { echo "no MinGW-w64"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The plug-in's own version resource template, filled in as CMake fills it.
sed -e 's/@pondrel_version_commas@/1,1,0/g' -e 's/@PROJECT_VERSION@/1.1.0/g' \
  "$root/scripts/windows/version.rc.in" >"$work/good.rc"
sed -e '/^PRODUCTVERSION/d' "$work/good.rc" >"$work/no-product-number.rc"
sed -e 's/"Movara\\0"/"Someone\\0"/' "$work/good.rc" >"$work/wrong-company.rc"

cat >"$work/exports.cpp" <<'CPP'
#include <string>
extern "C" __declspec (dllexport) void* GetPluginFactory() { return new std::string ("x"); }
extern "C" __declspec (dllexport) bool InitDll() { return true; }
extern "C" __declspec (dllexport) bool ExitDll() { return true; }
#ifdef EXTRA_EXPORT
extern "C" __declspec (dllexport) int Extra() { return 1; }
#endif
CPP
sed -e 's/__declspec (dllexport) bool ExitDll/bool ExitDllHidden/' "$work/exports.cpp" >"$work/missing-export.cpp"

# build <name> <source> <rc> <link flags...>
build() {
  local name=$1 source=$2 rc=$3
  shift 3
  "$windres" "$work/$rc" -O coff -o "$work/$name.res.o" &&
    "$cxx" -shared -o "$work/$name.dll" "$work/$source" "$work/$name.res.o" "$@"
}
static_flags=(-static -static-libgcc -static-libstdc++ -s)

failures=0
# expect <name> <expected exit> <message the checker must print, or "">
expect() {
  local name=$1 status=$2 message=$3 output actual
  output=$("$check" "$work/$name.dll" 1.1.0 2>&1)
  actual=$?
  if [ "$actual" -ne "$status" ] || { [ -n "$message" ] && ! grep -qF -- "$message" <<<"$output"; }; then
    echo "FAIL $name: exit $actual (expected $status), output:"
    echo "$output"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

set -e
build good exports.cpp good.rc "${static_flags[@]}"
build extra-export exports.cpp good.rc -DEXTRA_EXPORT "${static_flags[@]}"
build missing-export missing-export.cpp good.rc "${static_flags[@]}"
build shared-runtime exports.cpp good.rc -s
build no-product-number exports.cpp no-product-number.rc "${static_flags[@]}"
build wrong-company exports.cpp wrong-company.rc "${static_flags[@]}"
set +e

expect good 0 ""
expect extra-export 1 "exports are 'ExitDll Extra GetPluginFactory InitDll'"
expect missing-export 1 "exports are 'GetPluginFactory InitDll'"
expect shared-runtime 1 "imports libstdc++-6.dll"
expect no-product-number 1 "numeric PRODUCTVERSION is not 1, 1, 0, 0"
expect wrong-company 1 'version string CompanyName is not "Movara"'

# A file that is no DLL at all is refused, not passed.
echo "not a DLL" >"$work/text.dll"
expect text 1 "not a PE file"

exit $((failures > 0))
