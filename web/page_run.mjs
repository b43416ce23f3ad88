// One run of the game's module on the page: its standard input, fed from
// what the player gives, and its output handed to the story. The work is
// done in slices, each a short task, so that the page answers the player
// while the game writes a flood or a long paste is fed in. A run that is
// given up (a new game, Ctrl+C) is never woken again: its module stays
// suspended in that read and is let go.
import { runModule } from './host.mjs';
import { Bytes } from './page_bytes.mjs';
import { StoryLines } from './page_lines.mjs';
import { decoder, encode } from './page_text.mjs';

// The last bytes written, up to `limit` of them, from the start of a line
// once there were more (one byte of code page 866 is one character).
class Tail {
    constructor(limit) {
        this.limit = limit;
        this.data = new Uint8Array(4096);
        this.used = 0;
        this.cut = false; // bytes before the kept ones were let go
    }
    push(bytes) {
        if (this.used + bytes.length > this.data.length) {
            if (this.data.length < 2 * this.limit) {
                let capacity = this.data.length;
                while (capacity < this.used + bytes.length && capacity < 2 * this.limit) capacity *= 2;
                const data = new Uint8Array(capacity);
                data.set(this.data.subarray(0, this.used));
                this.data = data;
            }
            if (this.used + bytes.length > this.data.length) {
                // Only the last `limit` bytes of all are kept.
                const keep = Math.min(this.used, Math.max(0, this.limit - bytes.length));
                this.data.copyWithin(0, this.used - keep, this.used);
                this.used = keep;
                this.cut = true;
                if (bytes.length > this.limit) bytes = bytes.subarray(bytes.length - this.limit);
            }
        }
        this.data.set(bytes, this.used);
        this.used += bytes.length;
    }
    text() {
        let from = Math.max(0, this.used - this.limit);
        if (this.cut || from > 0) {
            const lineEnd = this.data.subarray(from, this.used).indexOf(0x0a);
            from = lineEnd < 0 ? from : from + lineEnd + 1;
        }
        return decoder.decode(this.data.subarray(from, this.used));
    }
}

const sliceTime = 10;
const floodShown = 100; // how often a flood is shown, in milliseconds
const savedKept = 1 << 22; // characters of the run's text saved
const channel = new MessageChannel();
const tasks = [];
channel.port1.onmessage = () => tasks.shift()?.();
export const later = (task) => {
    tasks.push(task);
    channel.port2.postMessage(0);
};

// `events.waits(run)`: the game waits for the player; `events.sent(entry)`:
// the player gave input ({ text, lineEnd }, { paste }, { end: true }).
export class Run {
    constructor(events) {
        this.events = events;
        this.live = true; // not given up
        this.view = new StoryLines();
        this.input = new Bytes();
        this.ended = false; // the end of input was given
        this.waiting = null; // the read that waits: its resolve and size
        this.sliceStart = performance.now();
        this.saved = new Tail(savedKept);
        this.view.onShown = (bytes) => this.saved.push(bytes);
        this.pasting = 0; // pastes still being fed in
        this.feeding = Promise.resolve(); // they, and what waits behind them, in turn
        this.io = {
            read: (handle, size) => {
                if (!this.live) return new Promise(() => {});
                if (this.input.length === 0 && !this.ended) {
                    return new Promise((resolve) => {
                        this.waiting = { resolve, size };
                        this.waits();
                    });
                }
                if (performance.now() - this.sliceStart > sliceTime) {
                    // A slice of the game's work is done: show it (of a
                    // flood, a few times a second), and go on in a task of
                    // its own.
                    return new Promise((resolve) => {
                        this.waiting = { resolve, size };
                        if (performance.now() - this.view.shownAt > floodShown) this.view.show();
                        later(() => this.wake());
                    });
                }
                return this.taken(size);
            },
            write: (handle, memory, offset, size) => {
                if (this.live) this.view.write(memory, offset, size, handle);
                return size;
            },
        };
    }

    // Runs the module to its end: its exit status.
    run(module) {
        return runModule(module, this.io);
    }

    taken(size) {
        return { bytes: this.input.take(size) };
    }

    // The run's text as the game wrote it, decoded: past a bound, its last
    // characters from the start of a line.
    savedText() {
        this.view.show();
        return this.saved.text();
    }

    // The game waits for input: for the player's, unless a paste is still
    // being fed in.
    waits() {
        if (this.pasting > 0) {
            this.view.show();
            return;
        }
        this.view.offer();
        this.events.waits(this);
    }

    wake() {
        if (!this.live || this.waiting === null) return;
        if (this.input.length === 0 && !this.ended) {
            this.waits();
            return;
        }
        const { resolve, size } = this.waiting;
        this.waiting = null;
        this.events.runs(this);
        this.sliceStart = performance.now();
        resolve(this.taken(size));
    }

    // Whether the game waits for the player, with all given read.
    get idle() {
        return this.waiting !== null && this.input.length === 0 && this.pasting === 0 && !this.ended;
    }

    // Text given to the game: its bytes, echoed as a terminal would; the
    // answers offered are answered.
    give(text, lineEnd) {
        this.view.show();
        this.view.answered();
        const bytes = [];
        encode(text, bytes);
        if (lineEnd) bytes.push(0x0a);
        this.input.push(bytes);
        this.view.echo(lineEnd ? `${text}\n` : text);
        this.wake();
    }

    // What the player sends: after any paste still being fed in, in the
    // order sent.
    send(text, lineEnd) {
        this.events.sent({ text, lineEnd });
        if (this.pasting === 0) this.give(text, lineEnd);
        else this.feeding = this.feeding.then(() => this.live && this.give(text, lineEnd));
    }

    // A long paste: fed in slices, each a short task. A line end is LF, CR
    // LF or CR, as a terminal takes CR for LF.
    paste(text, record = true) {
        if (record) this.events.sent({ paste: text });
        const slice = 1 << 15;
        ++this.pasting;
        this.feeding = this.feeding.then(async () => {
            for (let at = 0; at < text.length && this.live; ) {
                // A slice ends at a line end where there is one near, and
                // never between CR and LF.
                const lineEnd = text.slice(at + slice, at + 2 * slice).indexOf('\n');
                let end = lineEnd < 0 ? at + slice : at + slice + lineEnd + 1;
                if (text[end - 1] === '\r' && text[end] === '\n') ++end;
                this.give(text.slice(at, end).replace(/\r\n?/g, '\n'), false);
                at = end;
                await new Promise((resolve) => later(resolve));
            }
            --this.pasting;
            this.wake();
        });
        return this.feeding;
    }

    endInput(record = true) {
        if (record) this.events.sent({ end: true });
        this.feeding = this.feeding.then(() => {
            this.ended = true;
            this.wake();
        });
    }
}
