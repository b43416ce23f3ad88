// Puts the web products together at build time, each one self-contained:
//   node bundle.mjs module OUT.wasm DEBUG.wasm
//   node bundle.mjs runner OUT.mjs RUNNER_START host_codes.mjs host.mjs runner.mjs
//   node bundle.mjs page OUT.html page.html host_codes.mjs page_story.mjs host.mjs page.mjs MODULE.wasm
// The module is the debug module with its custom sections left out (the
// names of its routines too: the lookup tools read those from the debug
// module): every other byte stays where it was, so that a code offset means
// the same in both.
// The host's modules (the generated codes and story, the host) are joined to
// the script that uses them, with the imports between them dropped, and the
// page gets its script and the module inlined, so that it works opened
// straight from disk and fetches nothing.
import fs from 'node:fs';

const read = (file) => fs.readFileSync(file, 'utf8');
const joined = (...modules) =>
    modules.map((file) => read(file).replace(/^import \{[^}]*\} from '\.\/[\w.]+\.mjs';\n/gm, '')).join('\n');

// A script inlined in the page must not end its own element early.
const inline = (text) => text.replace(/<\/(script|style)/gi, '<\\/$1');

// An unsigned LEB128 number at `at`: its value and the offset after it.
function leb(bytes, at) {
    let value = 0;
    for (let shift = 0; ; shift += 7) {
        const byte = bytes[at++];
        value += (byte & 0x7f) * 2 ** shift;
        if (byte < 0x80) return [value, at];
    }
}

function withoutCustomSections(bytes) {
    const kept = [bytes.subarray(0, 8)]; // magic and version
    for (let at = 8; at < bytes.length; ) {
        const [size, contents] = leb(bytes, at + 1);
        const end = contents + size;
        if (bytes[at] !== 0) kept.push(bytes.subarray(at, end));
        at = end;
    }
    return Buffer.concat(kept);
}

const [kind, out, ...inputs] = process.argv.slice(2);
if (kind === 'module') {
    fs.writeFileSync(out, withoutCustomSections(fs.readFileSync(inputs[0])));
} else if (kind === 'runner') {
    // A program of its own, whose first line names its start (the program
    // RUNNER_START, which becomes node on it). The kernel takes that line up
    // to the first blank and up to 255 bytes: where the start's path does not
    // fit, the shell starts the start, which then cannot say its line under a
    // stack limit too small for the shell itself.
    const [start, codes, host, runner] = inputs;
    const first = /^[^\s]{1,250}$/.test(start)
        ? `#!${start}\n`
        : `#!/bin/sh\n':' //; exec '${start.replaceAll("'", "'\\''")}' "$0" "$@"\n`;
    const comment = '// Started by the program of its name beside it, or as a program by the\n' +
        '// start its first line names (both web/runner_start.cpp), which checks the\n' +
        "// limits under which node cannot run and starts node on this file under\n" +
        "// node's permission model.\n";
    fs.writeFileSync(out, first + comment + joined(codes, host, runner), { mode: 0o755 });
    fs.chmodSync(out, 0o755);
} else if (kind === 'page') {
    const [template, codes, story, host, page, wasm] = inputs;
    const parts = {
        MODULE: fs.readFileSync(wasm).toString('base64'),
        PAGE_SCRIPT: inline(joined(codes, story, host, page)),
    };
    // Placeholders are replaced in one pass, so no inlined text is read as one.
    fs.writeFileSync(out, read(template).replace(/@(MODULE|PAGE_SCRIPT)@/g,
                                                 (_, name) => parts[name]));
} else {
    console.error('usage: bundle.mjs module|runner|page OUT INPUT...');
    process.exit(2);
}
