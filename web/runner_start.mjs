#!/bin/sh
':' //; s=$(ulimit -s) v=$(ulimit -v)
':' //; if [ "$s" != unlimited ] && [ "$s" -lt 1024 ]; then echo "tyrymbum: the stack limit (ulimit -s) is below the 1024 KiB that node needs to run the game" >&2; exit 1; fi
':' //; if [ "$v" != unlimited ] && [ "$v" -lt 1048576 ]; then echo "tyrymbum: the address space limit (ulimit -v) is too small for node to run the game" >&2; exit 1; fi
':' //; exec node --experimental-permission --allow-fs-read='*' --no-warnings "$0" "$@"
// The runner starts as a shell script (the lines above; to JavaScript they
// are a string and comments) that starts node on this same file. Where a
// limit leaves node too little stack or address space to start, it says so
// in one line and ends with 1, where node would crash with no word. Node is
// started under its permission model (reading files only): so started, it
// never opens its debugger on SIGUSR1, from its first instruction on, where
// otherwise the signal opens it to anyone on the machine until the runner
// could take the signal itself.
