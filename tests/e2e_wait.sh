# Sourced by the real-window tests: waiting for a state of the window or the
# program by polling with a wall-clock deadline, never by sleeping a fixed time.
#
# wait_for SECONDS COMMAND [ARG...]: runs COMMAND every tenth of a second
# until it succeeds (status 0), or SECONDS have passed (status 1).
wait_for() {
  wait_limit=$1
  shift
  wait_end=$(($(date +%s) + wait_limit))
  while :; do
    "$@" && return 0
    [ "$(date +%s)" -lt "$wait_end" ] || return 1
    sleep 0.1
  done
}
