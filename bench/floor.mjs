// The JavaScript floor: the session's reads and writes as the node runner
// makes them, and nothing else: `node floor.mjs DIRECTORY` plays the data
// that floor_data.pl wrote there, a readSync for each read and one
// writeSync for each line, straight from the lines read at the start.
import fs from 'node:fs';

const directory = process.argv[2];
const data = (name) => fs.readFileSync(`${directory}/${name}`);
// A fresh copy starts on a boundary that any typed array can view.
const words = (bytes, View) => new View(new Uint8Array(bytes).buffer);
const lines = data('lines');
const table = words(data('table'), Uint32Array);
const ops = words(data('ops'), Uint16Array);
const readOp = 0x8000;
const buffer = Buffer.alloc(readOp);

let status = 0;
for (const op of ops) {
    if (op & readOp) {
        fs.readSync(0, buffer, 0, op - readOp, null);
    } else if (fs.writeSync(1, lines, table[2 * op], table[2 * op + 1]) !== table[2 * op + 1]) {
        status = 1;
        break;
    }
}
process.exitCode = status;
