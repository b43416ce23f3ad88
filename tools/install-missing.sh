#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are missing.
# Used by the play and test commands, so that they work on a fresh machine.
# A package of another architecture (name:i386) adds that architecture first.
# A name with a trailing - (name-, as apt writes it) is a package to remove
# first when it is installed: one that a package to install cannot stand
# beside. No other package is ever removed.
# As a user who is not root it uses sudo, when sudo is there and a terminal
# can ask for the password; otherwise, or when the install fails, it says
# which command would install them, and ends with status 1.
set -uo pipefail
installed() {
    dpkg-query -W -f='${Status}' "$1" 2> /dev/null | grep -q 'install ok installed'
}
missing=()
removing=()
for package in "$@"; do
    if [ "${package%-}" != "$package" ]; then
        installed "${package%-}" && removing+=("${package%-}")
    elif ! installed "$package"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && [ ${#removing[@]} -eq 0 ] && exit 0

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
    if [ ${#removing[@]} -gt 0 ]; then
        echo "  apt-get remove -y ${removing[*]}" >&2
    fi
    for architecture in "${add_architectures[@]}"; do
        echo "  dpkg --add-architecture $architecture" >&2
    done
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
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
if [ ${#removing[@]} -gt 0 ]; then
    echo "Removing ${removing[*]}, which ${missing[*]} cannot be installed beside"
    "${as_root[@]}" apt-get remove -y -qq "${removing[@]}" > /dev/null || advice
fi
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing ${missing[*]}"
for architecture in "${add_architectures[@]}"; do
    "${as_root[@]}" dpkg --add-architecture "$architecture" || advice
done
"${as_root[@]}" apt-get update -qq || advice
# Never at the cost of a package already there: an install that would
# remove one (luit and Debian 12's chromium exclude each other) fails.
"${as_root[@]}" apt-get install -y -qq --no-install-recommends --no-remove "${missing[@]}" \
    > /dev/null || advice
