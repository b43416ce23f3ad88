#!/bin/sh
# A launcher for the end-to-end tests: runs PROGRAM from a root of its own,
# TYRYMBUM_EMPTY_ROOTS/NAME, that holds nothing but a copy of it (the test
# fixture makes the roots), in a user namespace where this user is root.
#   in_empty_root.sh PROGRAM
# The process goes on as the program itself (exec), so that the tests'
# signals and limits reach it.
set -eu
program=$1
root=${TYRYMBUM_EMPTY_ROOTS:?names the directory of the roots}/$(basename "$program")
cmp -s "$program" "$root/program" || {
    echo "in_empty_root.sh: $root holds no copy of $program" >&2
    exit 127
}
exec unshare --user --map-root-user --root="$root" /program
