// The codes generated for the web host say what the C++ tables say: for every
// errno number, the error that the runner takes from node's name of it (the
// `code` of node's error) is the one that the C++ table gives the number.
//   node check_codes.mjs BUILD_DIR   (a WebAssembly build tree)
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import util from 'node:util';

const build = path.resolve(process.argv[2]);
const { windowsErrors, otherError } = await import(
    pathToFileURL(path.join(build, 'host_codes.mjs')).href
);

const rows = execFileSync(path.join(build, 'host_codes'), ['errno'], { encoding: 'utf8' })
    .trim()
    .split('\n')
    .map((line) => line.split(' ').map(Number));
let failures = 0;
let named = 0;
for (const [number, expected] of rows) {
    const name = util.getSystemErrorName(-number);
    if (name.startsWith('Unknown system error')) {
        if (expected !== otherError) {
            // The C++ table's row would never be met under node.
            console.log(`FAIL: errno ${number} has a row (${expected}) but no name in node`);
            failures += 1;
        }
        continue;
    }
    named += 1;
    const got = windowsErrors[name] ?? otherError;
    if (got !== expected) {
        console.log(`FAIL: errno ${number} (${name}): the host gives ${got}, the C++ table ${expected}`);
        failures += 1;
    }
}
// Every name the module has is one node gives some number.
const known = new Set(rows.map(([number]) => util.getSystemErrorName(-number)));
for (const name of Object.keys(windowsErrors)) {
    if (!known.has(name)) {
        console.log(`FAIL: node names no errno ${name}`);
        failures += 1;
    }
}
console.log(`${named} errno numbers with node's names checked; ${failures} differ`);
process.exit(failures === 0 && named > 0 ? 0 : 1);
