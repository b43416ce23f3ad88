#!/usr/bin/env bash
# The play and install commands as a shell and a maintainer meet them, with
# cmake, apt-get, dpkg-query, dpkg, sudo and id of the test's own first on
# PATH, which record how they are called: the play command answers --help
# and refuses an argument without building anything; the install command
# installs only what is missing, never at the cost of a package (apt-get's
# --no-remove, also in the command it advises when it cannot install), and
# refuses a name that apt-get would take for a removal.
#   check_scripts.sh SOURCE
set -euo pipefail
source=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir "$work/bin"
# shellcheck disable=SC2016 # the stand-ins expand their own variables
for tool in cmake apt-get dpkg sudo; do
    printf '#!/bin/sh\necho "%s $*" >> "$TOOLS_LOG"\nexit "${FAKE_STATUS:-0}"\n' "$tool" > "$work/bin/$tool"
done
# Installed: the packages FAKE_INSTALLED names.
cat > "$work/bin/dpkg-query" << 'EOF'
#!/bin/sh
for name; do :; done
case " $FAKE_INSTALLED " in
    *" $name "*) printf 'install ok installed' ;;
    *) exit 1 ;;
esac
EOF
printf '#!/bin/sh\necho 0\n' > "$work/bin/id"
chmod +x "$work/bin"/*
export PATH="$work/bin:$PATH" TOOLS_LOG="$work/log" FAKE_INSTALLED="cmake make"

# case | command | status | a line its output holds ("" none) | the calls it makes ("" none)
cases=(
    "play --help|tools/play.sh --help|0|Usage: tools/play.sh|"
    "play -h|tools/play.sh -h|0|Usage: tools/play.sh|"
    "play with an argument|tools/play.sh --play|2|play.sh: takes no arguments|"
    "nothing missing|tools/install-missing.sh cmake make|0||"
    "a missing package|tools/install-missing.sh cmake hello|0|Installing hello|apt-get update -qq;apt-get install -y -qq --no-install-recommends --no-remove hello"
    "a name with a trailing -|tools/install-missing.sh hello-|2|install-missing.sh: hello-: no package is removed|"
    "an installed name with a trailing -|tools/install-missing.sh cmake-|2|install-missing.sh: cmake-: no package is removed|"
    "the install fails|FAKE_STATUS=100 tools/install-missing.sh hello|1|  apt-get update && apt-get install -y --no-install-recommends --no-remove hello|apt-get update -qq"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name command expected line calls <<< "$entry"
    rm -f "$work/log"
    touch "$work/log"
    status=0
    (cd "$source" && eval "$command") < /dev/null > "$work/out" 2>&1 || status=$?
    [ "$status" -eq "$expected" ] || fail "$name: status $status, not $expected: $(cat "$work/out")"
    if [ -n "$line" ]; then
        grep -qxF -- "$line" "$work/out" || fail "$name: no line '$line' in: $(cat "$work/out")"
    fi
    [ "$(paste -sd ';' "$work/log")" = "$calls" ] || fail "$name: calls '$(paste -sd ';' "$work/log")', not '$calls'"
    echo "$name: status $status${calls:+, calls $calls}"
done
