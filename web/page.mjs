// The web page's side of the host: the game's standard handles on an
// xterm.js terminal. Output bytes are code page 866, decoded by the
// browser's own decoder; typed characters go back through the reverse of
// that decoder. The line is edited as on a terminal in cooked mode: echo,
// Backspace, Enter hands the line over, Ctrl+D on an empty line (or the
// "close input" button) is the end of input, Ctrl+C ends the run at once.
// The terminal fits the space it has; what the game writes is also kept as
// a list of lines for a screen reader, announced as it comes.
import { Terminal } from '@xterm/xterm';
import { FitAddon } from '@xterm/addon-fit';
import { runModule } from './host.mjs';

/* global moduleBytes */
const decoder = new TextDecoder('ibm866');
const encoding = new Map();
for (let byte = 0; byte < 256; ++byte) {
    encoding.set(decoder.decode(Uint8Array.of(byte)), byte);
}

// What a run-time error number means, for the status line; the report in
// the terminal stays the game's own.
const meanings = new Map([
    [101, 'не удалось вывести текст'],
    [103, 'поток закрыт'],
    [104, 'чтение из потока вывода'],
    [105, 'вывод в поток ввода'],
    [106, 'не номер ответа'],
    [200, 'деление на ноль'],
    [201, 'номер больше 255'],
    [202, 'переполнение стека'],
    [205, 'переполнение дробного числа'],
    [206, 'потеря точности дробного числа'],
    [207, 'недопустимая операция с дробным числом'],
    [215, 'переполнение целого числа'],
    [216, 'недопустимое обращение к памяти'],
    [217, 'непредвиденное исключение'],
    [218, 'запрещённая команда процессора'],
    [255, 'неизвестный сбой'],
    [5, 'нет доступа к вводу'],
    [6, 'ввод не открыт'],
    [87, 'ввод нельзя прочитать'],
    [130, 'прервано клавишами Ctrl+C'],
]);
function meaning(status) {
    if (meanings.has(status)) return meanings.get(status);
    if (status >= 150 && status <= 162) return 'сбой устройства ввода';
    if (status > 0 && status < 100) return 'не удалось прочитать ввод';
    return null;
}

// Settings kept for the next visit; a browser that keeps none still plays.
const kept = {
    get(name) {
        try {
            return localStorage.getItem(`tyrymbum.${name}`);
        } catch {
            return null;
        }
    },
    set(name, value) {
        try {
            localStorage.setItem(`tyrymbum.${name}`, value);
        } catch {
            // not kept
        }
    },
};

const themes = {
    light: { background: '#fffdf8', foreground: '#1d1d1d', cursor: '#1d1d1d', selectionBackground: '#c9d7ee', red: '#b3001b' },
    dark: { background: '#0c0c0c', foreground: '#e4e4e4', cursor: '#e4e4e4', selectionBackground: '#3a4a66', red: '#ff6b6b' },
};
const darkScheme = matchMedia('(prefers-color-scheme: dark)');
const theme = () => (darkScheme.matches ? themes.dark : themes.light);

const smallestFont = 10;
const largestFont = 32;
const fontSize = Math.min(largestFont, Math.max(smallestFont, Number(kept.get('font-size')) || (innerWidth < 480 ? 14 : 16)));

const terminal = new Terminal({ convertEol: true, cursorBlink: true, fontSize, theme: theme(), scrollback: 1000 });
const fit = new FitAddon();
terminal.loadAddon(fit);
const terminalBox = document.getElementById('terminal');
terminal.open(terminalBox);
terminal.textarea?.setAttribute('aria-label', 'Ответ игре');
// The game has no use for Tab: it moves on to the buttons, as elsewhere.
terminal.attachCustomKeyEventHandler((event) => event.key !== 'Tab');
const fitTerminal = () => {
    if (terminalBox.clientWidth > 0) fit.fit();
};
fitTerminal();
new ResizeObserver(fitTerminal).observe(terminalBox);
darkScheme.addEventListener('change', () => (terminal.options.theme = theme()));

const closeButton = document.getElementById('close-input');
const newRunButton = document.getElementById('new-run');
const keysButton = document.getElementById('show-keys');
const keys = document.getElementById('keys');
const statusLine = document.getElementById('status');
const transcript = document.getElementById('transcript');
// Whether the game runs, waits for the player, or is over, for the page's
// own look and for whoever drives it.
const game = document.getElementById('game');
const showState = (state) => (game.dataset.state = state);

const touch = navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;
function showKeys(shown) {
    keys.hidden = !shown;
    keysButton.setAttribute('aria-pressed', String(shown));
}
if (touch) {
    keysButton.hidden = true; // always there on a touch screen
    showKeys(true);
} else {
    showKeys(kept.get('keys') === 'shown');
}

// The terminal is written through a queue that respects its flow control:
// what it has been given and not yet taken in is counted, and a read of the
// game waits while that is over the mark, so that a game that writes
// without end (a long paste of answers) never outruns it.
const backlogMark = 1 << 20;
let backlog = 0;
let queued = [];
let queuedSize = 0;
function flushOutput() {
    if (queuedSize === 0) return;
    const text = queued.join('');
    queued = [];
    queuedSize = 0;
    backlog += text.length;
    terminal.write(text, () => {
        backlog -= text.length;
        if (backlog <= backlogMark) current?.wake();
    });
}
function show(text) {
    queued.push(text);
    queuedSize += text.length;
    if (queuedSize >= 1 << 16) flushOutput();
}

// The lines for a screen reader: what the game writes is appended once it
// waits or stops, as paragraphs of the log (so announced once, and
// reachable later). Only the last lines are kept, as in the terminal.
const transcriptLimit = 1000;
let spoken = [];
let spokenSize = 0;
function speak(text) {
    spoken.push(text);
    spokenSize += text.length;
    if (spokenSize > 1 << 18) {
        // Only the last lines survive anyway: keep what can still be shown.
        spoken = [spoken.join('').slice(-(1 << 16))];
        spokenSize = spoken[0].length;
    }
}
function flushSpeech() {
    if (spokenSize === 0) return;
    const lines = spoken.join('').split('\n').map((line) => line.replace(/\r/g, '')).filter((line) => line.trim() !== '');
    spoken = [];
    spokenSize = 0;
    const part = document.createDocumentFragment();
    for (const line of lines.slice(-transcriptLimit)) {
        const paragraph = document.createElement('p');
        paragraph.textContent = line;
        part.append(paragraph);
    }
    transcript.append(part);
    while (transcript.childElementCount > transcriptLimit) transcript.firstElementChild.remove();
}

// The input given and not yet read, as bytes.
class Bytes {
    constructor() {
        this.data = new Uint8Array(1024);
        this.start = 0;
        this.end = 0;
    }
    get length() {
        return this.end - this.start;
    }
    push(byte) {
        if (this.end === this.data.length) {
            const live = this.data.subarray(this.start, this.end);
            const data = live.length * 2 > this.data.length ? new Uint8Array(this.data.length * 2) : this.data;
            data.set(live);
            this.data = data;
            this.start = 0;
            this.end = live.length;
        }
        this.data[this.end++] = byte;
    }
    take(size) {
        const bytes = this.data.slice(this.start, Math.min(this.end, this.start + size));
        this.start += bytes.length;
        return bytes;
    }
}

const standardError = 2;
let module = null;
let current = null; // the run under way, or null once it has ended

// One run of the game: its input, the line being edited, and the read that
// waits. A run that is given up (a new game, Ctrl+C) is simply never woken
// again: its module stays suspended in that read and is let go.
class Run {
    constructor() {
        this.input = new Bytes();
        this.line = []; // the line being edited, as bytes
        this.ended = false; // the end of input was given
        this.waiting = null; // the read that waits for input: its resolve and size
        this.io = {
            read: (handle, size) => {
                flushOutput();
                const result = this.take(size);
                if (result !== null) return result;
                if (backlog <= backlogMark) {
                    flushSpeech(); // the game waits for the player: what it wrote is read out
                    showState('waits');
                } else {
                    showState('runs');
                }
                return new Promise((resolve) => (this.waiting = { resolve, size }));
            },
            write: (handle, memory, offset, size) => {
                const text = decoder.decode(memory.subarray(offset, offset + size));
                show(handle === standardError ? `\x1b[31m${text}\x1b[0m` : text);
                speak(text);
                return size;
            },
        };
    }

    // Gives a read what there is now: input handed over, or the end.
    take(size) {
        if (backlog > backlogMark) return null;
        if (this.input.length > 0) return { bytes: this.input.take(size) };
        return this.ended ? { bytes: new Uint8Array(0) } : null;
    }

    wake() {
        if (this.waiting !== null) {
            const result = this.take(this.waiting.size);
            if (result !== null) {
                const { resolve } = this.waiting;
                this.waiting = null;
                showState('runs');
                resolve(result);
            } else if (backlog <= backlogMark) {
                flushSpeech();
                showState('waits');
            }
        }
    }

    handOver(withNewline) {
        for (const byte of this.line) this.input.push(byte);
        if (withNewline) this.input.push(0x0a);
        this.line = [];
    }

    endInput() {
        if (this.line.length > 0) {
            this.handOver(false); // as on a terminal: the line goes as it is
        } else {
            this.ended = true;
        }
        this.wake();
    }

    // Takes typed characters as a terminal in cooked mode does.
    type(data) {
        let echo = '';
        for (const c of data) {
            if (c === '\r' || c === '\n') {
                echo += '\r\n';
                this.handOver(true);
            } else if (c === '\x7f' || c === '\b') {
                if (this.line.length > 0) {
                    this.line.pop();
                    echo += '\b \b';
                }
            } else if (c === '\x04') {
                show(echo);
                echo = '';
                this.endInput();
            } else if (c === '\x03') {
                show(`${echo}^C\r\n`);
                interrupt(this);
                return;
            } else if (c >= ' ' && encoding.has(c)) {
                this.line.push(encoding.get(c));
                echo += c;
            }
        }
        show(echo);
        flushOutput();
        this.wake();
    }
}

function start() {
    current = new Run();
    showState('runs');
    closeButton.disabled = false;
    statusLine.textContent = '';
    if (module !== null) begin(current); // else once the module is compiled
}

function begin(run) {
    let outcome;
    try {
        outcome = runModule(module, run.io);
    } catch (error) {
        outcome = Promise.reject(error);
    }
    outcome.then(
        (status) => run === current && finish(status),
        (error) => {
            if (run !== current) return;
            // A fault of the page itself, not the game's: the run still ends,
            // with a status, and a new one can begin.
            try {
                show(`\x1b[31m${error?.stack ?? error}\x1b[0m\r\n`);
            } finally {
                finish(null, `Сбой страницы: ${error?.message ?? error}`);
            }
        },
    );
}

function startRun() {
    // The reset is written in its turn, after whatever is still on its way.
    show('\x1bc');
    flushOutput();
    transcript.replaceChildren();
    start();
    if (!touch) terminal.focus();
}

function finish(status, failure) {
    current = null;
    showState('over');
    closeButton.disabled = true;
    const explained = status === null ? '' : meaning(status);
    const message =
        status === null
            ? `Игра прервана. ${failure}.`
            : `Игра окончена, код выхода ${status}${explained ? `: ${explained}` : ''}.`;
    statusLine.textContent = message;
    try {
        show(`\r\n${message} Нажмите любую клавишу, чтобы начать заново.\r\n`);
        flushOutput();
        flushSpeech();
    } catch {
        // the status line says it
    }
}

// Ctrl+C: the run ends at once, as a process killed by the interrupt would,
// with no report and status 130.
function interrupt(run) {
    if (run !== current) return;
    finish(130);
}

function type(data) {
    if (current === null) {
        startRun(); // the key only starts the new run
        return;
    }
    current.type(data);
}

terminal.onData(type);
for (const key of keys.querySelectorAll('button')) {
    key.addEventListener('click', () => type(key.dataset.keys));
}
closeButton.addEventListener('click', () => {
    current?.endInput();
    if (!touch) terminal.focus();
});
newRunButton.addEventListener('click', startRun);
keysButton.addEventListener('click', () => {
    showKeys(keys.hidden);
    kept.set('keys', keys.hidden ? 'hidden' : 'shown');
});
function setFont(size) {
    terminal.options.fontSize = Math.min(largestFont, Math.max(smallestFont, size));
    kept.set('font-size', String(terminal.options.fontSize));
    fitTerminal();
}
document.getElementById('smaller').addEventListener('click', () => setFont(terminal.options.fontSize - 2));
document.getElementById('larger').addEventListener('click', () => setFont(terminal.options.fontSize + 2));

// A run is under way from the start: what is typed while the module is still
// being compiled is kept for its first read.
start();
if (!touch) terminal.focus();
module = await WebAssembly.compile(moduleBytes);
if (current !== null) begin(current);
