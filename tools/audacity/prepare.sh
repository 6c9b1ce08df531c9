# Sourced by the measurement scripts: installs the commands a measurement needs (command:package pairs)
# with apt-get when any is missing, then makes sure no other Audacity of this user runs, whose script pipes
# the measurement would take.
#   prepare_audacity_run audacity:audacity Xvfb:xvfb ...
prepare_audacity_run() {
    local missing=() tool
    for tool in "$@"; do
        command -v "${tool%%:*}" > /dev/null || missing+=("${tool##*:}")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        local sudo=
        [ "$(id -u)" -ne 0 ] && sudo=sudo
        $sudo apt-get update
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
    fi
    if pgrep -x -u "$(id -u)" audacity > /dev/null; then
        echo "$0: another Audacity of this user runs; its script pipes would be taken" >&2
        exit 1
    fi
}
