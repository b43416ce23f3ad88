// The command-line runner: `tyrymbum.mjs` plays the module beside it
// (the .wasm of the same name) over the process's standard input, output
// and error, byte for byte, and exits with the game's status.
import { runModule } from './host.mjs';
import { otherError, windowsErrors } from './host_codes.mjs';

import fs from 'node:fs';
import tty from 'node:tty';
import { fileURLToPath } from 'node:url';

// The runner's own path, and a path as a line shows it: its control bytes
// as escapes, not sent to the terminal.
const self = fileURLToPath(import.meta.url);
const program = fileURLToPath(new URL('tyrymbum', import.meta.url)); // the folder's own
const hex = (c) => `\\x${c.charCodeAt(0).toString(16).padStart(2, '0')}`;
const shown = (path) => path.replace(/[\x00-\x1f\x7f]/g, hex);

// One line on standard error, and the end with `status` (a line that cannot
// be written is lost, as the game's report is).
function refuse(status, line) {
    try {
        fs.writeSync(2, `tyrymbum: ${line}\n`);
    } catch {}
    process.exit(status);
}

// Started by node itself (node tyrymbum.mjs), node has been open to a
// debugger on SIGUSR1 since its start and may write files and start
// programs: the runner plays only as its start starts it, under the
// permission model, reading files only.
const permission = process.permission;
if (!permission || permission.has('fs.write') || permission.has('child') ||
    permission.has('worker')) {
    refuse(2, `start the game as a program (${shown(program)}, or this file itself), not ` +
              'with node: it runs node with no debugger and reading files only');
}

const help = `Usage: tyrymbum
The game on node: a small humorous text adventure in Russian, read from
standard input and written to standard output in code page 866, as the
game itself does, with its exit status. Start it as
build-web/tyrymbum (or FOLDER/tyrymbum, the folder moved or copied as a
whole): that program runs node on tyrymbum.mjs beside it, with no
debugger and reading files only. tyrymbum.mjs started as a program does
the same in the tree it was built in (its first line names that tree's
build-web/runner_start); node tyrymbum.mjs is refused. See tyrymbum(6).

  --help     show this help and exit
`;
if (process.argv.length === 3 && process.argv[2] === '--help') {
    try {
        fs.writeSync(1, help);
    } catch {
        process.exit(101);
    }
    process.exit(0);
}

// The Windows error code of the same meaning as a failed read or write.
const errorOf = (error) => ({ error: windowsErrors[error.code] ?? otherError });

// A read or write (fs.readSync, fs.writeSync) of `size` bytes at `offset`
// of `bytes`, at the descriptor's own position: the count of bytes, or the
// failure as { error }. Input and output are read and written synchronously:
// the game has nothing else to do while it waits. A descriptor set
// non-blocking by another process has nothing to do now: the call waits and
// is made again, as it would wait on a blocking one.
const wouldBlock = (error) => error.code === 'EAGAIN' || error.code === 'EWOULDBLOCK';
const pause = new Int32Array(new SharedArrayBuffer(4));
function transfer(call, handle, bytes, offset, size) {
    for (;;) {
        try {
            return call(handle, bytes, offset, size, null);
        } catch (error) {
            if (!wouldBlock(error)) {
                return errorOf(error);
            }
            Atomics.wait(pause, 0, 0, 5);
        }
    }
}

const io = {
    read(handle, size) {
        const buffer = Buffer.allocUnsafe(size);
        const count = transfer(fs.readSync, handle, buffer, 0, size);
        return typeof count === 'number' ? { bytes: buffer.subarray(0, count) } : count;
    },
    write(handle, memory, offset, size) {
        return transfer(fs.writeSync, handle, memory, offset, size);
    },
};

// Writing past the file-size limit is an error of the write, not the end of
// the process.
process.on('SIGXFSZ', () => {});
// The signal that would open node's debugger (node is started so that it
// opens none) means nothing here either.
process.on('SIGUSR1', () => {});

// The standard descriptors that are terminals. At exit node puts back the
// state it found each terminal in, and aborts if one refuses; a terminal
// that has hung up since (it is no terminal any more) has no state to put
// back and is closed first, so that the game's own status is the process's.
const terminals = [0, 1, 2].filter((descriptor) => tty.isatty(descriptor));
function exit(status) {
    for (const descriptor of terminals) {
        if (!tty.isatty(descriptor)) {
            fs.closeSync(descriptor);
        }
    }
    process.exit(status);
}

// Memory the engine cannot get for the module (under `ulimit -v`, the
// reservation for its memory) is said in one line, as the start says a
// limit too low for node itself.
const outOfMemory = (error) => error instanceof RangeError && /out of memory/i.test(error.message);
const noMemory =
    'node could not get the memory to run the game (the limit of ulimit -v is too small)';
const wasm = self.replace(/\.mjs$/, '.wasm');
let module;
try {
    module = await WebAssembly.compile(fs.readFileSync(wasm));
} catch (error) {
    if (!outOfMemory(error)) {
        refuse(3, `the game's module ${shown(wasm)} cannot be read or is no module ` +
                  `(${error.code ?? error.message})`);
    }
    refuse(1, noMemory);
}
try {
    exit(await runModule(module, io));
} catch (error) {
    // A fault the module did not take over: the engine's own report.
    const report = outOfMemory(error) ? `tyrymbum: ${noMemory}` : (error.stack ?? error);
    process.stderr.write(`${report}\n`, () => exit(1));
}
