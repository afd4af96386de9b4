#!/bin/sh
# The guest's end of the test's command line: each line that arrives on the
# virtio port is "NUMBER<TAB>COMMAND"; the command runs in sh and its output
# (standard error included) goes back, followed by "@@END NUMBER STATUS".
# The number lets the host skip the answers to its earlier, unheard pings.
port=/dev/virtio-ports/mme.agent
tab=$(printf '\t')
while :; do
  # The port reads as ended while no host is connected to it.
  if [ -e "$port" ] && exec 3<>"$port"; then
    while IFS= read -r line <&3; do
      number=${line%%"$tab"*}
      command=${line#*"$tab"}
      output=$(sh -c "$command" 2>&1 </dev/null)
      status=$?
      printf '%s\n@@END %s %d\n' "$output" "$number" "$status" >&3
    done
    exec 3>&-
  fi
  sleep 0.2
done
