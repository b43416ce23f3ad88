// The page's input buffer (web/page_bytes.mjs) in node: whatever is given
// and taken, in any order and size, the bytes come out as they went in, none
// lost or repeated, also when the buffer grows or moves its unread bytes to
// its start. A table of sequences at the edges, then random ones.
//   node check_page_bytes.mjs
import { Bytes } from '../../web/page_bytes.mjs';

let failures = 0;
let next = 1; // the next byte given, counting up
let expected = 1; // the next byte that must come out
const give = (buffer, size) => {
    const bytes = new Uint8Array(size);
    for (let i = 0; i < size; ++i) bytes[i] = next++ & 0xff;
    buffer.push(bytes);
};
const takeAndCheck = (buffer, size, name) => {
    const wanted = Math.min(size, buffer.length);
    const bytes = buffer.take(size);
    if (bytes.length !== wanted) {
        console.log(`FAIL: ${name}: took ${bytes.length} bytes of ${wanted}`);
        ++failures;
    }
    for (const byte of bytes) {
        if (byte !== (expected & 0xff)) {
            console.log(`FAIL: ${name}: byte ${expected} came out as ${byte}`);
            ++failures;
            return;
        }
        ++expected;
    }
};

// Each: what is done, a give (+N) or a take (-N), in order; then all is taken.
const cases = [
    ['fills the first buffer', [+1024, -1024]],
    ['grows with unread bytes', [+1000, -10, +100]],
    ['moves unread bytes to the start, in place', [+1000, -900, +500]],
    ['moves them when the start is past the unread end', [+1000, -999, +1000, -1, +1000]],
    ['grows many times over', [+1, +70000, -3, +200000]],
    ['a paste in slices while the game reads', [+32769, -256, +32769, -256, +32769, -40000, +32769]],
    ['takes more than there is', [+10, -100, +10]],
    ['nothing given', [-5]],
];
for (const [name, steps] of cases) {
    const buffer = new Bytes();
    next = expected = 1;
    for (const step of steps) {
        if (step > 0) give(buffer, step);
        else takeAndCheck(buffer, -step, name);
    }
    takeAndCheck(buffer, Infinity, name);
    if (expected !== next) {
        console.log(`FAIL: ${name}: ${next - expected} bytes never came out`);
        ++failures;
    }
}

// Random sequences, from a fixed seed.
let seed = 42;
const random = (below) => {
    seed = (seed * 1103515245 + 12345) % 2 ** 31;
    return seed % below;
};
for (let round = 0; round < 200; ++round) {
    const buffer = new Bytes();
    next = expected = 1;
    for (let step = 0; step < 50; ++step) {
        if (random(2) === 0) give(buffer, random(5000));
        else takeAndCheck(buffer, random(6000), `random round ${round}`);
    }
    takeAndCheck(buffer, Infinity, `random round ${round}`);
}
console.log(`${cases.length} sequences and 200 random ones given and taken; ${failures} faults`);
process.exit(failures === 0 ? 0 : 1);
