#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are missing.
# Used by the play and test commands, so that they work on a fresh machine.
# A package of another architecture (name:architecture) adds that architecture first.
# No package is ever removed: an install that would remove one fails, and
# the command it advises cannot remove one either.
# As a user who is not root it uses sudo, when sudo is there and a terminal
# can ask for the password; otherwise, or when the install fails, it says
# which command would install them, and ends with status 1.
set -uo pipefail
installed() {
    dpkg-query -W -f='${Status}' "$1" 2> /dev/null | grep -q 'install ok installed'
}
missing=()
for package in "$@"; do
    # apt takes a name with a trailing - as one to remove.
    if [ "${package%-}" != "$package" ]; then
        echo "install-missing.sh: $package: no package is removed" >&2
        exit 2
    fi
    if ! installed "$package"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

add_architectures=()
for package in "${missing[@]}"; do
    architecture=${package#*:}
    if [ "$architecture" != "$package" ] &&
        ! dpkg --print-foreign-architectures | grep -qx "$architecture"; then
        add_architectures+=("$architecture")
    fi
done
advice() {
    echo "Missing Debian packages: ${missing[*]}. As root, install them with:" >&2
    for architecture in "${add_architectures[@]}"; do
        echo "  dpkg --add-architecture $architecture" >&2
    done
    echo "  apt-get update && apt-get install -y --no-install-recommends --no-remove ${missing[*]}" >&2
    exit 1
}

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo > /dev/null 2>&1; then
        advice
    fi
    # Without a terminal sudo can only go on if it asks no password.
    if [ ! -t 0 ] && ! sudo -n true 2> /dev/null; then
        advice
    fi
    as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
echo "Installing ${missing[*]}"
for architecture in "${add_architectures[@]}"; do
    "${as_root[@]}" dpkg --add-architecture "$architecture" || advice
done
"${as_root[@]}" apt-get update -qq || advice
# Never at the cost of a package already there: an install that would
# remove one fails.
"${as_root[@]}" apt-get install -y -qq --no-install-recommends --no-remove "${missing[@]}" \
    > /dev/null || advice
