// The host of the game's WebAssembly module, shared by the web page and the
// command-line runner: it gives the module its imports (read, write, exit,
// trace), suspends the module's stack while a read waits for input, and
// turns a trap into a call back into the module, which raises the run-time
// error of the same meaning. What the standard handles are is the caller's
// part, given as `io`.
import { trap, traceLimit } from './host_codes.mjs';

// Thrown by the exit import to leave the module's code at once.
class ExitStatus {
    constructor(status) {
        this.status = status;
    }
}

// The kind of a trap from what the engine says of it (V8 and SpiderMonkey
// word them differently); null for an error that is no trap of the module.
function trapKind(error, stackWrapped) {
    if (error instanceof WebAssembly.RuntimeError) {
        const message = error.message;
        if (/divide by zero/i.test(message)) return trap.divideByZero;
        if (/integer overflow|unrepresentable|invalid conversion/i.test(message)) {
            return trap.integerOverflow;
        }
        if (/memory access out of bounds|^index out of bounds/i.test(message)) {
            // A stack pointer run past the bottom of the stack wraps round.
            return stackWrapped ? trap.stackExhausted : trap.outOfBounds;
        }
        return trap.other;
    }
    if (error instanceof RangeError && /call stack/i.test(error.message)) {
        return trap.stackExhausted;
    }
    if (error?.name === 'InternalError' && /recursion/i.test(error.message)) {
        return trap.stackExhausted;
    }
    return null;
}

// The code offsets of the module's frames in an engine's stack trace,
// innermost first: V8 and SpiderMonkey both write a frame of WebAssembly
// code as "wasm-function[N]:0xOFFSET".
function codeOffsets(stack) {
    const offsets = [];
    for (const match of String(stack).matchAll(/wasm-function\[\d+\]:0x([0-9a-f]+)/gi)) {
        offsets.push(parseInt(match[1], 16));
    }
    return offsets;
}

// Runs the compiled `module` once, to its end; resolves to the exit status.
// io.read(handle, size) gives { bytes } (empty at end of input) or
// { error } (a Windows error code), or a promise of one; io.write(handle,
// memory, offset, size) writes the `size` bytes at `offset` of `memory`, a
// view of the whole of the module's memory, and gives the count of bytes
// written or { error }; it keeps no hold of those bytes, which the module
// writes over after the call. (A write is given the view and not a view of
// its own bytes: a new view on every write of a line would cost more than
// the write.) A trap that the module does not take over is thrown.
export async function runModule(module, io) {
    // Deep enough for the frames a report names, with the host's own among
    // them; a trace is cut at its innermost frames.
    Error.stackTraceLimit = Math.max(Error.stackTraceLimit ?? 0, 2 * traceLimit);

    let exports;
    let suspendedAt = 0; // where the suspended stack is kept
    let pending = null; // the read the module waits for
    let resumed = null; // its result, while the stack is rewound
    // Views of the module's memory, made again only once it has grown: a
    // memory that grows leaves the views of its old buffer empty.
    let memoryBytes = new Uint8Array(0);
    let memoryWords = new Uint32Array(0);
    const renewViews = () => {
        memoryBytes = new Uint8Array(exports.memory.buffer);
        memoryWords = new Uint32Array(exports.memory.buffer);
    };
    const bytesOf = () => {
        if (memoryBytes.byteLength === 0) renewViews();
        return memoryBytes;
    };
    const wordsOf = () => {
        if (memoryWords.byteLength === 0) renewViews();
        return memoryWords;
    };

    function deliver(result, buffer, count) {
        if (result.error) {
            return result.error;
        }
        bytesOf().set(result.bytes, buffer);
        wordsOf()[count >>> 2] = result.bytes.length;
        return 0;
    }

    const imports = {
        host: {
            read(handle, buffer, size, count) {
                if (resumed !== null) {
                    exports.asyncify_stop_rewind();
                    const result = resumed;
                    resumed = null;
                    return deliver(result, buffer, count);
                }
                const result = io.read(handle, size);
                if (!(result instanceof Promise)) {
                    return deliver(result, buffer, count);
                }
                pending = result;
                const words = wordsOf();
                words[suspendedAt >>> 2] = suspendedAt + 8;
                words[(suspendedAt >>> 2) + 1] = suspendedAt + 65536;
                exports.asyncify_start_unwind(suspendedAt);
                return 0;
            },
            // The hot path: one call for each line the game writes. The
            // views are checked here, with no call of their own, and the
            // usual result, a count, is taken first.
            write(handle, bytes, size, written) {
                if (memoryBytes.byteLength === 0) renewViews();
                const result = io.write(handle, memoryBytes, bytes, size);
                if (typeof result === 'number') {
                    memoryWords[written >>> 2] = result;
                    return 0;
                }
                return result.error;
            },
            exit(status) {
                throw new ExitStatus(status >>> 0);
            },
            trace(offsets, limit) {
                const found = codeOffsets(new Error().stack).slice(0, limit);
                wordsOf().set(found, offsets >>> 2);
                return found.length;
            },
        },
    };
    exports = (await WebAssembly.instantiate(module, imports)).exports;
    // A page of memory of the host's own, for the suspended stack.
    suspendedAt = exports.memory.grow(1) * 65536;
    const stackTop = exports.__stack_pointer.value;

    // Calls into the module until it returns, resuming it after each read
    // it waited for.
    async function enter(call) {
        for (;;) {
            call();
            if (pending === null) {
                return;
            }
            exports.asyncify_stop_unwind();
            resumed = await pending;
            pending = null;
            exports.asyncify_start_rewind(suspendedAt);
        }
    }

    let call = () => exports.start();
    let fault = null;
    for (;;) {
        try {
            await enter(call);
            if (fault !== null) {
                throw fault; // the module left it to the host
            }
            return 0;
        } catch (error) {
            if (error instanceof ExitStatus) {
                return error.status;
            }
            if (error === fault) {
                throw error;
            }
            const kind = trapKind(error, exports.__stack_pointer.value >>> 0 > stackTop);
            if (kind === null) {
                throw error;
            }
            // The engine has left the module's frames: their stack is free
            // again, and no read is waited for.
            pending = null;
            resumed = null;
            const state = exports.asyncify_get_state();
            if (state === 1) exports.asyncify_stop_unwind();
            if (state === 2) exports.asyncify_stop_rewind();
            exports.__stack_pointer.value = stackTop;
            const offsets = codeOffsets(error.stack).slice(0, traceLimit);
            wordsOf().set(offsets, exports.fault_trace() >>> 2);
            fault = error;
            call = () => exports.fault(kind, offsets.length);
        }
    }
}
