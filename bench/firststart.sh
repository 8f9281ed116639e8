# Sourced by the bench scripts. first_start_settings CONFIG: writes CONFIG/ondrel/ondrel.ini as a
# user has it after the editor's first start (the factory reset of that start: no clipboard
# program started, neither palette shown), with the tip of the day and the welcome window off so
# that the start goes straight to the main window.
first_start_settings() {
    mkdir -p "$1/ondrel"
    printf '%s\n' '[Options]' 'First%20Run=0' 'Enhanced%20Clipboard=0' 'Show%20Program%20Toolbox=0' \
        'Show%20File%20Toolbox=0' 'Show%20Tips%20at%20Startup=0' 'Startup%20Dialog=0' >"$1/ondrel/ondrel.ini"
}
