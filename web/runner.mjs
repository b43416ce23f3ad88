// The command-line runner: `tyrymbum.mjs` plays the module beside it
// (the .wasm of the same name) over the process's standard input, output
// and error, byte for byte, and exits with the game's status.
import { runModule } from './host.mjs';
import { otherError, windowsErrors } from './host_codes.mjs';

import fs from 'node:fs';
import tty from 'node:tty';
import { fileURLToPath } from 'node:url';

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
const wasm = fileURLToPath(import.meta.url).replace(/\.mjs$/, '.wasm');
try {
    const module = await WebAssembly.compile(fs.readFileSync(wasm));
    exit(await runModule(module, io));
} catch (error) {
    // A fault the module did not take over: the engine's own report.
    const report = outOfMemory(error)
        ? 'tyrymbum: node could not get the memory to run the game (the limit of ulimit -v is too small)'
        : (error.stack ?? error);
    process.stderr.write(`${report}\n`, () => exit(1));
}
