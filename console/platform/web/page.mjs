// The web page's side of the host: the game's standard handles on an
// xterm.js terminal. Output bytes are code page 866, decoded by the
// browser's own decoder; typed characters go back through the reverse of
// that decoder. The line is edited as on a terminal in cooked mode: echo,
// Backspace, Enter hands the line over, Ctrl+D on an empty line (or the
// "close input" button) is the end of input.
import { runModule } from './host.mjs';

/* global Terminal, moduleBytes */
const decoder = new TextDecoder('ibm866');
const encoding = new Map();
for (let byte = 0; byte < 256; ++byte) {
    encoding.set(decoder.decode(Uint8Array.of(byte)), byte);
}
// A character the code page has no byte for cannot be typed.
const encode = (text) => [...text].filter((c) => encoding.has(c)).map((c) => encoding.get(c));

const terminal = new Terminal({ cols: 80, rows: 30, convertEol: true, cursorBlink: true });
terminal.open(document.getElementById('terminal'));
terminal.focus();
const closeButton = document.getElementById('close-input');
const newRunButton = document.getElementById('new-run');
const statusLine = document.getElementById('status');

const standardError = 2;
// A run is under way from the start: what is typed while the module is still
// being compiled is kept for its first read.
let input = []; // the lines handed over and not yet read, as bytes
let line = []; // the line being edited, as characters
let ended = false; // the end of input was given
let waiting = null; // the read that waits for input: its resolve and size
let running = true;
let module = null;

function startRun() {
    input = [];
    line = [];
    ended = false;
    waiting = null;
    terminal.reset();
    run();
}

function run() {
    running = true;
    closeButton.disabled = false;
    newRunButton.disabled = true;
    statusLine.textContent = '';
    terminal.focus();
    runModule(module, io).then(
        (status) => finish(`Игра окончена, код выхода ${status}.`),
        (error) => {
            terminal.write(`\x1b[31m${error.stack ?? error}\x1b[0m\n`);
            finish('Сбой без отчёта.');
        },
    );
}

function finish(message) {
    running = false;
    closeButton.disabled = true;
    newRunButton.disabled = false;
    statusLine.textContent = message;
    terminal.write(`\n\x1b[2m${message} Нажмите любую клавишу, чтобы начать заново.\x1b[0m\n`);
}

// Gives a waiting read what there is now: lines handed over, or the end.
function take(size) {
    if (input.length > 0) {
        const bytes = Uint8Array.from(input.splice(0, size));
        return { bytes };
    }
    return ended ? { bytes: new Uint8Array(0) } : null;
}

function wake() {
    if (waiting !== null) {
        const result = take(waiting.size);
        if (result !== null) {
            const { resolve } = waiting;
            waiting = null;
            resolve(result);
        }
    }
}

function handOver(withNewline) {
    input.push(...encode(line.join('')));
    if (withNewline) {
        input.push(0x0a);
    }
    line = [];
    wake();
}

function endInput() {
    if (line.length > 0) {
        handOver(false); // as on a terminal: the line goes as it is
        return;
    }
    ended = true;
    wake();
}

const io = {
    read(handle, size) {
        return take(size) ?? new Promise((resolve) => (waiting = { resolve, size }));
    },
    write(handle, bytes) {
        const text = decoder.decode(bytes);
        terminal.write(handle === standardError ? `\x1b[31m${text}\x1b[0m` : text);
        return { written: bytes.length };
    },
};

terminal.onData((data) => {
    if (!running) {
        startRun();
        return;
    }
    for (const c of data) {
        if (c === '\r') {
            terminal.write('\r\n');
            handOver(true);
        } else if (c === '\x7f' || c === '\b') {
            if (line.length > 0) {
                line.pop();
                terminal.write('\b \b');
            }
        } else if (c === '\x04') {
            endInput();
        } else if (c >= ' ' && encoding.has(c)) {
            line.push(c);
            terminal.write(c);
        }
    }
});

closeButton.addEventListener('click', () => {
    endInput();
    terminal.focus();
});
newRunButton.addEventListener('click', startRun);

module = await WebAssembly.compile(moduleBytes);
run();
