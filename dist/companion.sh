# Shared by the companion scripts run.bat, debug.bat, syntax.bat and perl2exe.sh, which read it
# with ". companion.sh" from their own folder. Defines functions only.

# find_on_path NAME: prints the path of the program NAME in the PATH's absolute folders. An
# empty, "." or relative PATH entry would find a program in the current folder, which is the
# script's folder and may hold anything, so those entries are skipped. False when not found.
find_on_path() {
    find_saved_ifs=$IFS
    IFS=:
    set -f
    for find_dir in ${PATH-/usr/bin:/bin}; do
        case $find_dir in
            /*)
                if [ -f "$find_dir/$1" ] && [ -x "$find_dir/$1" ]; then
                    IFS=$find_saved_ifs
                    set +f
                    printf '%s\n' "$find_dir/$1"
                    return 0
                fi
                ;;
        esac
    done
    IFS=$find_saved_ifs
    set +f
    return 1
}

# run_perl WHAT [perl options ...] [switches ...] FILE: runs perl with the arguments. WHAT ends
# the sentence shown when perl is missing ("... so WHAT."). FILE, the last argument, is removed
# when perl ends (also when the window is closed first) if it is one of the editor's temporary
# run files, VMR.<six letters or digits>.TMP, each written for one run; any other file is left
# alone. Ctrl+C ends perl but not this script, so the output stays readable. When the editor
# gives a path in VELMORA_MESSAGES, copyerrors.pl beside this file runs perl and copies its
# standard error there as well (see that file); the terminal shows the same either way.
run_perl() {
    run_what=$1
    shift
    run_file=
    for run_last do :; done
    case ${run_last-} in
        VMR.??????.TMP | */VMR.??????.TMP) run_file=$run_last ;;
    esac
    trap 'remove_run_file; exit 129' HUP
    trap 'remove_run_file; exit 143' TERM
    # A handler, not "ignore": perl must still get the default Ctrl+C (or the debugger's own).
    trap ':' INT
    if ! run_perl_path=$(find_on_path perl); then
        echo "perl was not found on the PATH, so $run_what."
        echo "Install Perl (Debian package \"perl\") and try again."
    elif [ -n "${VELMORA_MESSAGES-}" ]; then
        "$run_perl_path" -- "$(dirname -- "$0")/copyerrors.pl" "$VELMORA_MESSAGES" "$run_perl_path" "$@"
    else
        "$run_perl_path" "$@"
    fi
    remove_run_file
}

remove_run_file() {
    if [ -n "$run_file" ]; then
        rm -f -- "$run_file"
        run_file=
    fi
}

# wait_for_enter: keeps the window open until Enter is pressed.
wait_for_enter() {
    echo
    printf 'Press Enter to close this window. '
    read -r answer
}
