#!/usr/bin/env bash
# Makes installers of two versions from scripts/windows with stand-in bundles (small real DLLs)
# and small preset trees, and runs them silently under Wine in a prefix of their own:
# - the older version installs and registers;
# - the newer one, over it, stops with a non-zero exit and leaves the older installation whole
#   and registered under its own version, both when a folder it must make cannot be made (the
#   files it had already written over are put back) and when a program holds the DLL loaded;
# - once the program has let go it installs, and removes the file and folder the older version
#   had and it no longer ships;
# - the registered quiet uninstall command, run as Windows runs it, exits non-zero and removes
#   nothing while the program holds the DLL, and later exits 0 once it has removed every installed
#   file and folder, leaving a user's presets in Documents and files that others put beside ours.
# Skipped (77) where makensis, Wine (scripts/deps installs wine64) or MinGW-w64 is missing.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# Debian's wine64 package has the 64-bit loader and server under /usr/lib/wine; its wine package
# puts the commands on the PATH.
wine=/usr/lib/wine/wine64 wineserver=/usr/lib/wine/wineserver64
[ -x "$wine" ] || wine=$(command -v wine) || wine=""
[ -x "$wineserver" ] || wineserver=$(command -v wineserver) || wineserver=""
cxx=x86_64-w64-mingw32-g++-posix
for need in makensis "$cxx"; do
  command -v "$need" >/dev/null || { echo "no $need (scripts/deps installs it); skipping"; exit 77; }
done
[ -n "$wine" ] && [ -n "$wineserver" ] || { echo "no Wine (scripts/deps installs it); skipping"; exit 77; }

work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache"
# No desktop menu entries, and no offer to install Mono or Gecko.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME"
holder_pid=""
cleanup() {
  touch "$work/release"
  [ -n "$holder_pid" ] && wait "$holder_pid" 2>/dev/null
  "$wineserver" -k >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# A program that holds a DLL loaded, and a DLL for each version (different contents).
"$cxx" -municode -static -O1 -o "$work/DllHolder.exe" "$root/tests/packaging/DllHolder.cpp" ||
  { echo "FAIL building DllHolder.exe"; exit 1; }
echo 'extern "C" __declspec (dllexport) int pondrelVersion() { return VERSION_NUMBER; }' >"$work/plugin.cpp"

# stage <version> <number>: what the build would stage, as $work/<version>/{bundle,Movara}.
# Both have presets (one name with a "$", which NSIS must take literally) and a manual; only
# 1.0.0 has "Ver.0.9/Retired.mtxp", only 1.1.0 has "Ver.1.1.0/Fresh.mtxp".
stage() {
  local version=$1 number=$2
  local bundle="$work/$version/PondrelTX5148.vst3" data="$work/$version/Movara"
  local presets="$data/Default Presets/PondrelTX5148"
  mkdir -p "$bundle/Contents/x86_64-win" "$presets/Ver.1.0.0/Bass" "$data/User Manuals"
  "$cxx" -shared -static -DVERSION_NUMBER="$number" -o "$bundle/Contents/x86_64-win/PondrelTX5148.vst3" \
    "$work/plugin.cpp" || { echo "FAIL building the $version DLL"; exit 1; }
  echo "<growl version=\"$version\"/>" >"$presets/Ver.1.0.0/Bass/Growl.mtxp"
  echo "<cash version=\"$version\"/>" >"$presets/Ver.1.0.0/Cash \$APPDATA.mtxp"
  echo "%PDF- $version" >"$data/User Manuals/PondrelTX5148 Manual.pdf"
  if [ "$version" = 1.0.0 ]; then
    mkdir -p "$presets/Ver.0.9" && echo "<retired/>" >"$presets/Ver.0.9/Retired.mtxp"
  else
    mkdir -p "$presets/Ver.1.1.0" && echo "<fresh/>" >"$presets/Ver.1.1.0/Fresh.mtxp"
  fi
  "$root/scripts/windows/installer-files" "$bundle" '$COMMONFILES64\VST3\PondrelTX5148.vst3' \
    "$data" '$APPDATA\Movara' >"$work/$version/files.nsh" || { echo "FAIL installer-files"; exit 1; }
  makensis -V1 -DVERSION="$version" -DFILES_NSH="$work/$version/files.nsh" \
    -DOUTFILE="$work/PondrelTX5148-$version-win64-setup.exe" "$root/scripts/windows/installer.nsi" ||
    { echo "FAIL makensis $version"; exit 1; }
}
stage 1.0.0 1
stage 1.1.0 2

"$wine" wineboot -i >/dev/null 2>&1
"$wineserver" -w
drive="$WINEPREFIX/drive_c"
user_dir=$(ls -d "$drive/users/"* | grep -v /Public | head -n 1)
# A new prefix links Documents to the home folder: make it a real folder of the prefix.
rm -f "$user_dir/Documents"
mkdir -p "$user_dir/Documents/Movara/Presets/PondrelTX5148" "$user_dir/Documents/Movara/Settings"
echo "<mine/>" >"$user_dir/Documents/Movara/Presets/PondrelTX5148/Mine.mtxp"
echo "settings" >"$user_dir/Documents/Movara/Settings/PondrelTX5148.setting"

installed_bundle="$drive/Program Files/Common Files/VST3/PondrelTX5148.vst3"
installed_data="$drive/ProgramData/Movara"
installed_presets="$installed_data/Default Presets/PondrelTX5148"
install_dir="$drive/Program Files/Movara/PondrelTX5148"
uninstaller="$install_dir/Uninstall PondrelTX5148.exe"

# run_setup <version>: the silent install (wine waits for it); prints its exit code.
run_setup() {
  "$wine" "$work/PondrelTX5148-$1-win64-setup.exe" /S
  echo "$?"
}

# A value of the uninstall entry, read through Wine (the server writes system.reg only later).
registered() {
  "$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\PondrelTX5148' /v "$1" 2>/dev/null |
    tr -d '\r' | sed -n "s/^ *$1 *REG_SZ *//p"
}
registered_version() { registered DisplayVersion; }

# quiet_uninstall: runs the registered quiet uninstall command line as it stands, as Windows does
# (through cmd, which waits for it: Wine's own loader would quote its "_?=" argument); prints its
# exit code.
quiet_uninstall() {
  printf '@%s\r\n@exit /b %%ERRORLEVEL%%\r\n' "$(registered QuietUninstallString)" >"$drive/quiet-uninstall.cmd"
  "$wine" cmd /c 'C:\quiet-uninstall.cmd' >/dev/null
  echo "$?"
}

# expect_installed <version> <what happened>: every file of that version is in place, it is the
# registered one, and the uninstaller and the list of installed files are there.
expect_installed() {
  local version=$1 when=$2 file
  while IFS= read -r -d '' file; do
    cmp -s "$work/$version/PondrelTX5148.vst3/$file" "$installed_bundle/$file" ||
      fail "$when: $file of $version is not installed"
  done < <(cd "$work/$version/PondrelTX5148.vst3" && find . -type f -print0)
  while IFS= read -r -d '' file; do
    cmp -s "$work/$version/Movara/$file" "$installed_data/$file" || fail "$when: $file of $version is not installed"
  done < <(cd "$work/$version/Movara" && find . -type f -print0)
  [ "$(registered_version)" = "$version" ] || fail "$when: registered as '$(registered_version)', not $version"
  [ -f "$uninstaller" ] || fail "$when: no uninstaller"
  [ -s "$install_dir/Installed files.txt" ] || fail "$when: no list of installed files"
}

status=$(run_setup 1.0.0)
[ "$status" -eq 0 ] || fail "the silent install of 1.0.0 exited with $status"
expect_installed 1.0.0 "1.0.0 installed"
# In place ("_?=", last and unquoted): started without it, the uninstaller runs on from a copy of
# itself and exits 0 at once, whatever then happens.
[ "$(registered QuietUninstallString)" = '"C:\Program Files\Movara\PondrelTX5148\Uninstall PondrelTX5148.exe" /S _?=C:\Program Files\Movara\PondrelTX5148' ] ||
  fail "the quiet uninstall command is '$(registered QuietUninstallString)', not one run in place"

# A folder that 1.1.0 must make is a file: its install fails after writing over the DLL and the
# older presets, and must put them back.
echo "in the way" >"$installed_presets/Ver.1.1.0"
status=$(run_setup 1.1.0)
[ "$status" -ne 0 ] || fail "an install that could not write Ver.1.1.0/Fresh.mtxp exited with 0"
expect_installed 1.0.0 "after an install that could not write a file"
rm "$installed_presets/Ver.1.1.0"

# A program (a host) holds the installed DLL loaded.
"$wine" "$work/DllHolder.exe" \
  'C:\Program Files\Common Files\VST3\PondrelTX5148.vst3\Contents\x86_64-win\PondrelTX5148.vst3' \
  "Z:$work/ready" "Z:$work/release" &
holder_pid=$!
for _ in $(seq 1 600); do
  [ -e "$work/ready" ] || ! kill -0 "$holder_pid" 2>/dev/null && break
  sleep 0.1
done
[ -e "$work/ready" ] || { echo "FAIL DllHolder did not load the installed DLL"; exit 1; }
status=$(run_setup 1.1.0)
[ "$status" -ne 0 ] || fail "an install over a DLL in use exited with 0"
expect_installed 1.0.0 "after an install over a DLL in use"
status=$(quiet_uninstall)
[ "$status" -ne 0 ] || fail "an uninstall over a DLL in use exited with 0"
expect_installed 1.0.0 "after an uninstall over a DLL in use"
touch "$work/release"
wait "$holder_pid" || fail "DllHolder exited with $?"
holder_pid=""

status=$(run_setup 1.1.0)
[ "$status" -eq 0 ] || fail "the silent update to 1.1.0 exited with $status"
expect_installed 1.1.0 "updated to 1.1.0"
[ ! -e "$installed_presets/Ver.0.9" ] || fail "the update left what only 1.0.0 shipped: Ver.0.9"

# Files that the installer did not put there, in folders it did make.
others=("$installed_presets/Ver.1.0.0/Bass/Added By Hand.mtxp" "$installed_data/User Manuals/Other Product Manual.pdf")
for f in "${others[@]}"; do echo "other" >"$f"; done

status=$(quiet_uninstall)
[ "$status" -eq 0 ] || fail "the silent uninstall exited with $status"
# It has removed the plug-in before it exits; its own file goes once it has ended.
[ ! -e "$installed_bundle" ] || fail "the silent uninstall exited before it removed the plug-in"
"$wineserver" -w
for gone in "$installed_bundle" "$drive/Program Files/Movara" "$installed_presets/Ver.1.1.0" \
  "$installed_presets/Ver.1.0.0/Cash \$APPDATA.mtxp" "$installed_presets/Ver.1.0.0/Bass/Growl.mtxp" \
  "$installed_data/User Manuals/PondrelTX5148 Manual.pdf"; do
  [ ! -e "$gone" ] || fail "left behind: ${gone#"$drive/"}"
done
[ -d "$drive/Program Files/Common Files/VST3" ] || fail "the shared VST3 folder was removed"
for f in "${others[@]}"; do
  [ -f "$f" ] || fail "removed a file it did not install: ${f#"$drive/"}"
done
[ -f "$user_dir/Documents/Movara/Presets/PondrelTX5148/Mine.mtxp" ] || fail "removed the user's preset"
[ -f "$user_dir/Documents/Movara/Settings/PondrelTX5148.setting" ] || fail "removed the user's settings"
[ -z "$(registered_version)" ] || fail "the uninstaller is still listed"

[ "$failures" -eq 0 ] && echo "installer: installed, stopped whole over a file it could not write and a DLL in use, kept whole by an uninstall over a DLL in use, updated, uninstalled"
exit $((failures > 0))
