#!/usr/bin/env bash
# Makes the installer from scripts/windows with a stand-in bundle and a small preset tree, then
# installs and uninstalls it silently under Wine in a prefix of its own. Checks that every file
# lands where it belongs and is removed again, that the uninstaller is listed and unlisted, and
# that the uninstall leaves a user's presets in Documents and files that others put beside ours.
# Skipped (77) where makensis or wine64 is not installed.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
wine=/usr/lib/wine/wine64
command -v makensis >/dev/null && [ -x "$wine" ] || { echo "no makensis or wine64"; exit 77; }
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache"
# No desktop menu entries, and no offer to install Mono or Gecko.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME"
cleanup() {
  wineserver -k >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# What the build would stage: a bundle and, under Movara, presets (one name with a "$", which
# NSIS must take literally) and a manual.
bundle="$work/PondrelTX5148.vst3"
stage="$work/stage/Movara"
mkdir -p "$bundle/Contents/x86_64-win" "$stage/Default Presets/PondrelTX5148/Ver.1.0.0/Bass" "$stage/User Manuals"
echo "stand-in DLL" >"$bundle/Contents/x86_64-win/PondrelTX5148.vst3"
echo "<growl/>" >"$stage/Default Presets/PondrelTX5148/Ver.1.0.0/Bass/Growl.mtxp"
echo '<cash/>' >"$stage/Default Presets/PondrelTX5148/Ver.1.0.0/Cash \$APPDATA.mtxp"
echo "%PDF-" >"$stage/User Manuals/PondrelTX5148 Manual.pdf"

"$root/scripts/windows/installer-files" "$bundle" '$COMMONFILES64\VST3\PondrelTX5148.vst3' \
  "$stage" '$APPDATA\Movara' >"$work/files.nsh" || { echo "FAIL installer-files"; exit 1; }
setup="$work/PondrelTX5148-1.1.0-win64-setup.exe"
makensis -V1 -DVERSION=1.1.0 -DFILES_NSH="$work/files.nsh" -DOUTFILE="$setup" \
  "$root/scripts/windows/installer.nsi" || { echo "FAIL makensis"; exit 1; }

"$wine" wineboot -i >/dev/null 2>&1
wineserver -w
drive="$WINEPREFIX/drive_c"
user_dir=$(ls -d "$drive/users/"* | grep -v /Public | head -n 1)
# A new prefix links Documents to the home folder: make it a real folder of the prefix.
rm -f "$user_dir/Documents"
mkdir -p "$user_dir/Documents/Movara/Presets/PondrelTX5148" "$user_dir/Documents/Movara/Settings"
echo "<mine/>" >"$user_dir/Documents/Movara/Presets/PondrelTX5148/Mine.mtxp"
echo "settings" >"$user_dir/Documents/Movara/Settings/PondrelTX5148.setting"

installed_files=(
  "Program Files/Common Files/VST3/PondrelTX5148.vst3/Contents/x86_64-win/PondrelTX5148.vst3"
  "ProgramData/Movara/Default Presets/PondrelTX5148/Ver.1.0.0/Bass/Growl.mtxp"
  "ProgramData/Movara/Default Presets/PondrelTX5148/Ver.1.0.0/Cash \$APPDATA.mtxp"
  "ProgramData/Movara/User Manuals/PondrelTX5148 Manual.pdf")
staged_files=(
  "$bundle/Contents/x86_64-win/PondrelTX5148.vst3"
  "$stage/Default Presets/PondrelTX5148/Ver.1.0.0/Bass/Growl.mtxp"
  "$stage/Default Presets/PondrelTX5148/Ver.1.0.0/Cash \$APPDATA.mtxp"
  "$stage/User Manuals/PondrelTX5148 Manual.pdf")
uninstaller="Program Files/Movara/PondrelTX5148/Uninstall PondrelTX5148.exe"
uninstall_key='[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\PondrelTX5148]'

"$wine" "$setup" /S || fail "the silent install exited with $?"
wineserver -w
for i in "${!installed_files[@]}"; do
  cmp -s "${staged_files[i]}" "$drive/${installed_files[i]}" || fail "not installed: ${installed_files[i]}"
done
[ -f "$drive/$uninstaller" ] || fail "no uninstaller"
grep -qF "$uninstall_key" "$WINEPREFIX/system.reg" || fail "the uninstaller is not listed"
grep -qF '"QuietUninstallString"="\"C:\\Program Files\\Movara\\PondrelTX5148\\Uninstall PondrelTX5148.exe\" /S"' \
  "$WINEPREFIX/system.reg" || fail "no quiet uninstall command is listed"

# Files that the installer did not put there, in folders it did make.
others=("ProgramData/Movara/Default Presets/PondrelTX5148/Ver.1.0.0/Bass/Added By Hand.mtxp"
        "ProgramData/Movara/User Manuals/Other Product Manual.pdf")
for f in "${others[@]}"; do echo "other" >"$drive/$f"; done

"$wine" "C:\\Program Files\\Movara\\PondrelTX5148\\Uninstall PondrelTX5148.exe" /S ||
  fail "the silent uninstall exited with $?"
# The uninstaller runs on from a copy of itself: wait for it.
wineserver -w
for f in "${installed_files[@]}" "$uninstaller"; do
  [ ! -e "$drive/$f" ] || fail "left behind: $f"
done
for gone in "Program Files/Common Files/VST3/PondrelTX5148.vst3" "Program Files/Movara"; do
  [ ! -e "$drive/$gone" ] || fail "left behind: $gone"
done
[ -d "$drive/Program Files/Common Files/VST3" ] || fail "the shared VST3 folder was removed"
for f in "${others[@]}"; do
  [ -f "$drive/$f" ] || fail "removed a file it did not install: $f"
done
[ -f "$user_dir/Documents/Movara/Presets/PondrelTX5148/Mine.mtxp" ] || fail "removed the user's preset"
[ -f "$user_dir/Documents/Movara/Settings/PondrelTX5148.setting" ] || fail "removed the user's settings"
! grep -qF "$uninstall_key" "$WINEPREFIX/system.reg" || fail "the uninstaller is still listed"

[ "$failures" -eq 0 ] && echo "installer: installed, listed, uninstalled; kept the user's and others' files"
exit $((failures > 0))
