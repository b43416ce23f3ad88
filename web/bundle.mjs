// Puts the web products together at build time, each one self-contained:
//   node bundle.mjs module OUT.wasm DEBUG.wasm
//   node bundle.mjs runner OUT.mjs RUNNER_START host_codes.mjs host.mjs runner.mjs
//   node bundle.mjs page OUT.html page.html MODULE.wasm host_codes.mjs page_story.mjs host.mjs PAGE_FILE.mjs...
//   node bundle.mjs app DIR PAGE.html page.webmanifest page_worker.js ICON...
// The module is the debug module with its custom sections left out (the
// names of its routines too: the lookup tools read those from the debug
// module): every other byte stays where it was, so that a code offset means
// the same in both.
// The host's modules (the generated codes and story, the host) are joined to
// the script that uses them, with the imports between them dropped, and the
// page gets its script and the module inlined, so that it works opened
// straight from disk and fetches nothing.
import crypto from 'node:crypto';
import fs from 'node:fs';

const read = (file) => fs.readFileSync(file, 'utf8');
const joined = (...modules) =>
    modules.map((file) => read(file).replace(/^import (\{[^}]*\} from )?'\.\/[\w.]+\.mjs';\n/gm, '')).join('\n');

// A script inlined in the page must not end its own element early; its
// lines that are comments alone, and the blanks that indent lines, are left
// out of it (the page has no string over several lines).
const inline = (text) =>
    text.replace(/^[ \t]*(\/\/.*)?\n/gm, '').replace(/^[ \t]+/gm, '').replace(/<\/(script|style)/gi, '<\\/$1');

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
    // The page's own files after the modules they import, the one that
    // starts it last.
    const [template, wasm, ...scripts] = inputs;
    const parts = {
        MODULE: fs.readFileSync(wasm).toString('base64'),
        PAGE_SCRIPT: inline(joined(...scripts)),
    };
    // Placeholders are replaced in one pass, so no inlined text is read as one.
    const page = read(template).replace(/@(MODULE|PAGE_SCRIPT)@/g, (_, name) => parts[name]);
    // The page's policy (its first placeholder, ahead of what is inlined)
    // allows its own style and script, by their digests, the module they
    // compile, and for an app the manifest, its icon and the service worker
    // from where the page is; nothing else, and no network.
    const digest = (pattern) =>
        `'sha256-${crypto.createHash('sha256').update(pattern.exec(page)[1]).digest('base64')}'`;
    const policy = [
        "default-src 'none'",
        `script-src ${digest(/<script type="module">([^]*?)<\/script>/)} 'wasm-unsafe-eval'`,
        `style-src ${digest(/<style>([^]*?)<\/style>/)}`,
        "img-src 'self'",
        "manifest-src 'self'",
        "worker-src 'self'",
        "base-uri 'none'",
        "form-action 'none'",
    ].join('; ');
    fs.writeFileSync(out, page.replace('@POLICY@', policy));
} else if (kind === 'app') {
    // What a web server serves beside the page for an app: the manifest,
    // the icon, and the service worker, whose release is the page's digest.
    const dir = out;
    const [page, manifest, worker, ...icons] = inputs;
    const release = crypto.createHash('sha256').update(fs.readFileSync(page)).digest('hex').slice(0, 16);
    fs.copyFileSync(manifest, `${dir}/tyrymbum.webmanifest`);
    fs.writeFileSync(`${dir}/tyrymbum-sw.js`, read(worker).replace('@RELEASE@', release));
    for (const icon of icons) fs.copyFileSync(icon, `${dir}/tyrymbum-icon${icon.slice(icon.lastIndexOf('.'))}`);
} else {
    console.error('usage: bundle.mjs module|runner|page|app OUT INPUT...');
    process.exit(2);
}
