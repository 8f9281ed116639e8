#!/bin/bash
# End-to-end test of the Debian package: an installed copy, run by an ordinary user, keeps its
# program folder untouched and writes only to the user's own folders.
#
#   e2e_package.sh [build-folder]
#
#   1. cpack builds the package from the build folder; its control data names perl, a terminal
#      and the libraries, and it has no maintainer scripts; dpkg-deb unpacks it into a temporary
#      root (owned by root, so read-only to the user), with the menu entry, icon, metainfo and a
#      machine-readable copyright file in place.
#   2. As nobody, under Xvfb with openbox, the editor starts through the /usr/bin link and runs
#      a script in xterm through the launcher (with a programs.map of the user's own, found in
#      the data folder, that keeps xterm's log), then saves the script.
#   3. The Sub Library opens (a copy of the starter library in the data folder) and a routine
#      is added and stored.
#   4. A code wizard is created (in the data folder) and the chooser runs it.
#   5. associate makes the installed menu entry the opener of Perl scripts: the menu still holds
#      one entry, and gio names it as the default.
#   6. After File > Exit nothing under the unpacked root changed, and the files are in the
#      user's XDG folders.
#   7. Once the package is gone (the root removed), nothing the user's folders hold shows in the
#      menu or opens Perl scripts.
# Needs root (to act as nobody through setpriv; skipped otherwise), cpack, dpkg-deb, Xvfb,
# openbox, xdotool, xprop, xterm, perl, desktop-file-validate, appstreamcli and gio.
# Logs are kept on failure (or with E2E_KEEP=1).
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2elib.sh"
build=$(cd "${1:-$here/../../build}" && pwd)
stage_timeout=${E2E_STAGE_TIMEOUT:-20}

if [ "$(id -u)" != 0 ]; then
    echo "e2e: skipped: running the installed copy as another user (nobody) needs root"
    exit 77
fi
e2e_begin ondrel-package-e2e "associate_pid ondrel_pid openbox_pid xvfb_pid"

e2e_show_logs() {
    [ -n "${DISPLAY:-}" ] && import -window root "$work/screen.png" 2>/dev/null && echo "e2e: screen in $work/screen.png" >&2
    for log in "$work/cpack.log" "$work/ondrel.err" "$work/listing.diff" "$work/home/run.log"; do
        [ -s "$log" ] && { echo "--- $log:" >&2; tail -n 40 "$log" >&2; }
    done
}

for tool in cpack dpkg-deb setpriv Xvfb openbox xdotool xprop xterm perl desktop-file-validate appstreamcli gio; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -f "$build/CPackConfig.cmake" ] || fail "no CPackConfig.cmake in $build (configure the build first)"

# 1. Build and unpack the package.
chmod 755 "$work"
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg") >"$work/cpack.log" 2>&1 ||
    fail "cpack failed"
deb=$(ls "$work"/pkg/velmora_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "cpack made no velmora_*.deb"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in perl "xterm | x-terminal-emulator" libqt6widgets6 libqt6webenginewidgets6 libqscintilla2-qt6; do
    case $depends in *"$needed"*) ;; *) fail "the package does not depend on $needed: $depends" ;; esac
done
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E '/(pre|post)(inst|rm)$')
[ -z "$scripts" ] || fail "the package has maintainer scripts it does not need: $scripts"
root=$work/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb could not unpack $deb"
lib=$root/usr/lib/velmora
for file in usr/bin/ondrel usr/bin/quillet usr/bin/draxil; do
    [ -L "$root/$file" ] && [ -x "$root/$file" ] || fail "$file is not a link to a program"
done
for file in ondrel ondrel-browser quillet draxil associate Perl TIPOFDAY.TXT programs.map run.bat companion.sh \
    vmr.html "File Loop.cw" "File Loop.cw.tpl" ; do
    [ -f "$lib/$file" ] || fail "the program folder lacks $file"
done
[ -x "$lib/run.bat" ] || fail "run.bat is not executable"
for file in usr/share/applications/velmora.desktop usr/share/icons/hicolor/scalable/apps/velmora.svg \
    usr/share/metainfo/example.velmora.Velmora.metainfo.xml; do
    [ -f "$root/$file" ] || fail "the package lacks /$file"
done
desktop-file-validate "$root/usr/share/applications/velmora.desktop" | grep -v ': hint: ' >"$work/validate.log"
[ -s "$work/validate.log" ] && fail "desktop-file-validate: $(cat "$work/validate.log")"
appstreamcli validate --no-net "$root/usr/share/metainfo/example.velmora.Velmora.metainfo.xml" >"$work/validate.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/validate.log")"
grep -q '^[EW]:' "$work/validate.log" && fail "appstreamcli validate: $(cat "$work/validate.log")"
# The copyright file in the machine-readable format: its header, then paragraphs whose Files
# have a Copyright and a License, each license with its text here or in a paragraph of its own.
copyright=$root/usr/share/doc/velmora/copyright
[ -f "$copyright" ] || fail "the package lacks /usr/share/doc/velmora/copyright"
perl -e '
    local $/ = ""; my @p = <>; my (%text, @used);
    $p[0] =~ m{^Format: https://www\.debian\.org/doc/packaging-manuals/copyright-format/1\.0/$}m or die "no Format line\n";
    for my $p (@p[1 .. $#p]) {
        my ($license, $body) = $p =~ /^License: *(\S+)\n?((?:^ .*\n?)*)/m or die "a paragraph without License\n";
        if ($p =~ /^Files: *\S/m) { $p =~ /^Copyright: *\S/m or die "Files without Copyright\n"; push @used, $license }
        $text{$license} ||= $body =~ /\S/;
    }
    @used or die "no Files paragraph\n";
    $text{$_} or die "license $_ has no text\n" for @used;
' "$copyright" 2>"$work/copyright.log" || fail "the copyright file: $(cat "$work/copyright.log")"
pass "the package holds the program folder, the links, a valid menu entry, the icon, valid metainfo and a copyright file, and no maintainer scripts"

listing() { (cd "$root" && find . -printf '%p %y %u %m %s %T@\n' | sort); }
listing >"$work/before.txt"

# 2. Start the installed editor as nobody, in a home of its own.
home=$work/home runtime=$work/runtime
data=$home/.local/share/velmora
mkdir -p "$data" "$runtime"
e2e_later_start_settings "$home/.config"
# The user's own programs.map: the delivered one with xterm's log kept in the home folder.
cp "$lib/programs.map" "$data/programs.map"
echo "run.bat = xterm -l -lf $home/run.log -e %D/run.bat %*" >>"$data/programs.map"
script=$home/hello.pl
marker=$home/marker
printf 'open(my $f, ">", "%s") or die; print $f "ran"; close $f; print "hello from the package\\n";\n' "$marker" >"$script"
chown -R nobody:nogroup "$home" "$runtime"
chmod 700 "$home" "$runtime"

e2e_start_xvfb 1280x1024x24
as_nobody() {
    setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env -i HOME="$home" XDG_RUNTIME_DIR="$runtime" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin LANG=C.UTF-8 \
        QT_QPA_PLATFORM=xcb "$@"
}
as_nobody openbox >"$work/openbox.log" 2>&1 &
openbox_pid=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
await "openbox to manage the screen" wm_running

as_nobody "$root/usr/bin/ondrel" "$script" >"$work/ondrel.out" 2>"$work/ondrel.err" &
ondrel_pid=$!

found=
# find_window NAME-PATTERN: the newest visible window whose title matches, into $found.
find_window() { found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1); [ -n "$found" ]; }
press_in() { local w=$1; shift; timeout 10 xdotool windowactivate --sync "$w" key --delay 120 "$@" || fail "could not press $* in $w"; }
typed() { timeout 10 xdotool windowactivate --sync "$1" type --delay 20 "$2" || fail "could not type $2"; }
file_is() { [ -f "$1" ] && [ "$(cat "$1")" = "$2" ]; }
log_has() { grep -qF -- "$2" "$1" 2>/dev/null; }

wait_until "$stage_timeout" find_window "^KOR Velmora: " || fail "no main window within ${stage_timeout}s"
editor=$found

press_in "$editor" alt+p u Return # Program > R&un
wait_until "$stage_timeout" file_is "$marker" ran || fail "R&un: perl did not run the script"
wait_until "$stage_timeout" log_has "$home/run.log" "Press Enter to close this window." ||
    fail "R&un: the terminal of the user's programs.map does not show run.bat"
# The terminal, waiting for Enter, still names the run file; perl has ended and removed it.
terminal_args=$(for cmdline in /proc/[0-9]*/cmdline; do
    tr '\0' ' ' 2>/dev/null <"$cmdline" | grep -F -- "$home/run.log" && break
done)
case $terminal_args in
    *" $runtime/velmora/VMR."*".TMP "*) ;;
    *) fail "the run file was not in the runtime folder: $terminal_args" ;;
esac
[ -z "$(find "$runtime/velmora" -name 'VMR.*.TMP')" ] || fail "the run file was not removed when perl ended"
pass "R&un ran the script in xterm through the user's programs.map, with its run file in the runtime folder"

press_in "$editor" ctrl+Home
typed "$editor" "# saved by nobody"
press_in "$editor" Return alt+f s # File > &Save
wait_until "$stage_timeout" grep -q '^# saved by nobody$' "$script" || fail "File > Save did not write the script"
wait_until "$stage_timeout" test -f "$data/flist.dat" || fail "no flist.dat in $data"
pass "File > Save wrote the script, and the recent list went to the data folder"

# 3. The Sub Library: a new routine goes into the user's copy of the starter library.
press_in "$editor" F4
wait_until "$stage_timeout" find_window "^Perl: Record " || fail "the Sub Library did not open"
sublib=$found
press_in "$sublib" alt+r a # Record > &Add New Record: the name box has the focus
typed "$sublib" "nobodys_routine"
press_in "$sublib" alt+r a # another new record: the named one is stored first
wait_until "$stage_timeout" grep -q nobodys_routine "$data/Perl" || fail "the routine is not in $data/Perl"
cmp -s "$data/Perl" "$lib/Perl" && fail "the user's library is the delivered one unchanged"
pass "the Sub Library stored a routine in the user's copy of the starter library"

# 4. Create a code wizard from a one-line script and run it from the chooser.
press_in "$editor" ctrl+a
typed "$editor" 'my $name = "NAME";'
press_in "$editor" alt+o c # Options > &Create Wizard
wait_until "$stage_timeout" find_window "^Create Code Wizard$" || fail "the wizard creator did not open"
creator=$found
press_in "$editor" ctrl+Home
for _ in $(seq 12); do press_in "$editor" Right; done
press_in "$editor" shift+Right shift+Right shift+Right shift+Right
timeout 10 xdotool windowactivate --sync "$creator" mousemove --window "$creator" 3 3 || fail "cannot reach the creator"
sleep 0.3
press_in "$creator" Tab Tab Tab space # Wizard Question
typed "$creator" "Who?"
press_in "$creator" Return Tab space # Submit Question, Finish
typed "$creator" "Names someone"
press_in "$creator" Return ctrl+a
typed "$creator" "namer"
press_in "$creator" Return # Save Wizard
wait_until "$stage_timeout" find_window "^Velmora Editor$" || fail "no message after saving the wizard"
press_in "$found" Return
[ -f "$data/namer.cw" ] && [ -f "$data/namer.cw.tpl" ] || fail "namer.cw and namer.cw.tpl are not in $data"
wait_until "$stage_timeout" find_window "^VMR Code Wizard$" || fail "the chooser was not offered"
press_in "$found" Tab Tab Tab space # WizFile, Browse, Cancel, Next >>
wait_until "$stage_timeout" find_window "^Code Wizard$" || fail "the chooser did not run the user's wizard"
press_in "$found" Escape
pass "a code wizard was made in the data folder and the chooser runs it"

# 5. associate, as the installed copy's user runs it: the desktop's own folders and links lead to
# the package's files.
as_installed() { as_nobody env XDG_DATA_DIRS="$root/usr/share:/usr/share" PATH="$root/usr/bin:/usr/bin:/bin" "$@"; }
as_installed "$lib/associate" >"$work/associate.out" 2>"$work/associate.err" &
associate_pid=$!
wait_until "$stage_timeout" find_window "^VMR Association Tool$" || fail "associate shows no window"
press_in "$found" Tab Tab Tab Tab Tab Tab space # from the first box to "Associate"
wait_until "$stage_timeout" find_window "^Done$" || fail "associate did not say Done: $(cat "$work/associate.err")"
press_in "$found" Return
wait "$associate_pid" || fail "associate ended with an error"
associate_pid=
# The menu entries that start the editor and show in the menu.
menu_entries() {
    local entry
    for entry in "$home"/.local/share/applications/*.desktop "$root"/usr/share/applications/*.desktop; do
        [ -f "$entry" ] && grep -q '^Exec=.*ondrel' "$entry" && ! grep -qx 'NoDisplay=true' "$entry" && echo "$entry"
    done
}
[ "$(menu_entries)" = "$root/usr/share/applications/velmora.desktop" ] || fail "menu entries after associate: $(menu_entries)"
default=$(as_installed gio mime text/x-perl | head -n 1)
[ "$default" = "Default application for “text/x-perl”: velmora.desktop" ] || fail "gio mime text/x-perl: $default"
pass "associate made the installed menu entry the opener of Perl scripts; the menu holds one entry"

# 6. End the editor; the installed files are as they were.
# The creator left the editor untitled and empty, so nothing asks to be saved.
press_in "$editor" alt+f x # File > E&xit
main_gone() { ! xdotool search --onlyvisible --name "^KOR Velmora: " >/dev/null 2>&1; }
await "the main window to close after File > Exit" main_gone
# The program ends with its main window, the Sub Library still open or not.
ended() { ! kill -0 "$ondrel_pid" 2>/dev/null; }
await "ondrel to end after File > Exit with the Sub Library open" ended
wait "$ondrel_pid" 2>/dev/null
ondrel_pid=
listing >"$work/after.txt"
diff "$work/before.txt" "$work/after.txt" >"$work/listing.diff" || fail "the editor changed files under the installed root"
[ -f "$home/.config/ondrel/ondrel.ini" ] || fail "no settings in $home/.config/ondrel"
strays=$(find "$work" -user nobody ! -path "$home*" ! -path "$runtime*" 2>/dev/null)
[ -z "$strays" ] || fail "files of nobody outside its folders: $strays"
pass "nothing under the installed root changed; the user's files are in its XDG folders"

# 7. The package removed: what the user's folders keep leads nowhere.
rm -rf "$root"
for entry in "$home"/.local/share/applications/*.desktop; do
    [ -f "$entry" ] || continue
    program=$(sed -n 's/^TryExec=//p' "$entry")
    [ -n "$program" ] && [ ! -e "$program" ] || fail "$entry would stay in the menu: TryExec=$program"
done
default=$(as_nobody gio mime text/x-perl 2>&1)
case $default in *velmora*) fail "gio still names a Velmora entry for text/x-perl: $default" ;; esac
pass "with the package gone, the user's folders hold no menu entry or opener of it"

echo "e2e: $passed passed, 0 failed"
