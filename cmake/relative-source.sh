#!/usr/bin/env bash
# Runs a compile with its source file named relative to the directory that
# the compile runs in (the build tree's, which make enters): clang's
# link-time optimiser names each file's module by its source file as given,
# and the locals it shares between files by a hash of the module, so that an
# absolute path made a build in another directory differ.
#   relative-source.sh COMPILER ARGUMENT...
args=()
source_next=
for argument in "$@"; do
    if [ -n "$source_next" ] && [ "${argument#/}" != "$argument" ]; then
        argument=$(realpath -s --relative-to=. "$argument")
    fi
    source_next=
    [ "$argument" = -c ] && source_next=yes
    args+=("$argument")
done
exec "${args[@]}"
