# Sourced: private_home DIR gives this shell and everything it starts a home,
# XDG folders and a runtime folder inside DIR, and no way to the tester's own
# session bus. A tester's clipboard history, window-manager log and settings
# are theirs: a test must neither read them nor change them.
private_home() {
    local dir=$1
    export HOME=$dir/home
    export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache
    export XDG_DATA_HOME=$HOME/.local/share XDG_STATE_HOME=$HOME/.local/state
    export XDG_RUNTIME_DIR=$dir/runtime
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    unset DBUS_SESSION_BUS_ADDRESS XAUTHORITY SESSION_MANAGER
}
