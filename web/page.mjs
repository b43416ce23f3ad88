// The web page's side of the host: the game's standard handles on the page
// as text. What the game writes (code page 866, decoded by the browser's
// own decoder) becomes lines of the story, each an element of its own, in a
// live region that announces each line once. The player types into a text
// field at the end of the story: Enter hands the line over in code page 866
// with its line end, as a terminal in cooked mode would, and the line stays
// in the story as the terminal's echo; Ctrl+D on an empty field (or "close
// input") is the end of input, Ctrl+C ends the run at once. At a numbered
// line the game waits at, the line is a button that answers its number.
import { runModule } from './host.mjs';
import { endings, unknownByte, upperHalf } from './page_story.mjs';

/* global moduleBytes */
const decoder = new TextDecoder('ibm866');

// Typed text in code page 866: each character its byte, and one that the
// code page lacks the console's unknown byte, as the console does.
const byteOf = new Map();
for (let byte = 0; byte < 0x80; ++byte) byteOf.set(byte, byte);
for (let i = 0; i < upperHalf.length; ++i) byteOf.set(upperHalf.charCodeAt(i), 0x80 + i);
function encode(text, into) {
    for (let i = 0; i < text.length; ++i) {
        const unit = text.charCodeAt(i);
        // A character beyond 16 bits is one character: one byte.
        if (unit >= 0xd800 && unit < 0xdc00) {
            const next = text.charCodeAt(i + 1);
            if (next >= 0xdc00 && next < 0xe000) ++i;
        }
        into.push(byteOf.get(unit) ?? unknownByte);
    }
}

// What a run-time error number means, for the status line and for speech;
// the report on screen stays the game's own.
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
            if (value === null) localStorage.removeItem(`tyrymbum.${name}`);
            else localStorage.setItem(`tyrymbum.${name}`, value);
        } catch {
            // not kept
        }
    },
};

const byId = (id) => document.getElementById(id);
const screen = byId('screen');
const story = byId('story');
const field = byId('answer');
const closeButton = byId('close-input');
const keysButton = byId('show-keys');
const keys = byId('keys');
const statusLine = byId('status');
// Whether the game runs, waits for the player, or is over, for the page's
// own look and for whoever drives it.
const game = byId('game');
const showState = (state) => (game.dataset.state = state);

// The type size, kept.
const smallestSize = 12;
const largestSize = 32;
const clampSize = (size) => Math.min(largestSize, Math.max(smallestSize, size));
let size = clampSize(Number(kept.get('font-size')) || (innerWidth < 480 ? 15 : 16));
function setSize(wanted) {
    size = clampSize(wanted);
    screen.style.setProperty('--size', `${size}px`);
    kept.set('font-size', String(size));
}
screen.style.setProperty('--size', `${size}px`);

// The keys 1, 2, 3 and Enter: always there on a touch screen, elsewhere on
// request, kept.
const touch = navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;
function showKeys(shown) {
    keys.hidden = !shown;
    keysButton.setAttribute('aria-pressed', String(shown));
}
if (touch) {
    keysButton.hidden = true;
    showKeys(true);
} else {
    showKeys(kept.get('keys') === 'shown');
}

// The endings found, kept between visits by name; each shown by its last
// line, in the story's order.
const endingOf = new Map(endings.map(([name, last]) => [last, name]));
let found = new Set();
try {
    found = new Set(JSON.parse(kept.get('endings') ?? '[]').filter((name) => endings.some(([n]) => n === name)));
} catch {
    // none kept
}
function showEndings() {
    byId('endings-count').textContent = `${found.size} из ${endings.length}`;
    const items = endings
        .filter(([name]) => found.has(name))
        .map(([, last]) => {
            const item = document.createElement('li');
            item.textContent = last;
            return item;
        });
    byId('endings-list').replaceChildren(...items);
    byId('forget').disabled = found.size === 0;
}
function reached(line) {
    const name = endingOf.get(line);
    if (name === undefined || found.has(name)) return;
    found.add(name);
    kept.set('endings', JSON.stringify([...found]));
    showEndings();
}
showEndings();

// The story on screen keeps its last lines; the saved text keeps the run's
// last characters, from the start of a line.
const linesKept = 1000;
const savedKept = 1 << 22;
const echoLength = 4096; // of an echoed line, the characters shown
// The story down to its last lines, scrolled to its end.
function trim() {
    let excess = story.childElementCount - linesKept;
    while (excess-- > 0) story.firstElementChild.remove();
}
// The story's end stays in view as it grows or its box changes, unless the
// player has scrolled back to read.
let following = true;
screen.addEventListener('scroll', () => {
    following = screen.scrollTop + screen.clientHeight >= screen.scrollHeight - 8;
});
const follow = new ResizeObserver(() => {
    if (following) screen.scrollTop = screen.scrollHeight;
});
follow.observe(story);
follow.observe(screen);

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
    push(bytes) {
        if (this.end + bytes.length > this.data.length) {
            const live = this.data.subarray(this.start, this.end);
            let capacity = this.data.length;
            while (capacity < live.length + bytes.length) capacity *= 2;
            const data = capacity > this.data.length ? new Uint8Array(capacity) : this.data;
            data.set(live);
            this.data = data;
            this.start = 0;
            this.end = live.length;
        }
        this.data.set(bytes, this.end);
        this.end += bytes.length;
    }
    take(size) {
        const bytes = this.data.slice(this.start, Math.min(this.end, this.start + size));
        this.start += bytes.length;
        return bytes;
    }
}

// Work is done in slices, each a short task, so that the page answers the
// player while the game writes a flood or a long paste is fed in.
const sliceTime = 10;
const channel = new MessageChannel();
const tasks = [];
channel.port1.onmessage = () => tasks.shift()?.();
const later = (task) => {
    tasks.push(task);
    channel.port2.postMessage(0);
};

const standardError = 2;
const report = /^Runtime error (\d+) at \$[0-9A-F]+$/;
const address = /^ +\$[0-9A-F]+$/;
const numbered = /^(\d+)\. /;
let module = null;
let current = null; // the run under way, or null once it has ended

// One run of the game: its input, its text, and the read that waits. A run
// that is given up (a new game, Ctrl+C) is never woken again: its module
// stays suspended in that read and is let go.
class Run {
    constructor() {
        this.input = new Bytes();
        this.ended = false; // the end of input was given
        this.waiting = null; // the read that waits: its resolve and size
        this.sliceStart = performance.now();
        this.pending = []; // written and not yet shown: [text, handle]
        this.open = null; // the line shown that has no line end yet
        this.openText = '';
        this.openHandle = 1;
        this.offered = []; // the numbered lines since the input last given
        this.lastLine = ''; // the last whole line of standard output
        this.saved = [];
        this.savedSize = 0;
        this.echoOpen = null; // the echo of a line not yet ended
        this.feeding = Promise.resolve(); // pastes still being fed in, in turn
        this.io = {
            read: (handle, size) => {
                if (this !== current) return new Promise(() => {});
                if (this.input.length === 0 && !this.ended) {
                    return new Promise((resolve) => {
                        this.waiting = { resolve, size };
                        this.waits();
                    });
                }
                if (performance.now() - this.sliceStart > sliceTime) {
                    // A slice of the game's work is done: show it, and go
                    // on in a task of its own.
                    return new Promise((resolve) => {
                        this.waiting = { resolve, size };
                        this.show();
                        later(() => this.wake());
                    });
                }
                return { bytes: this.input.take(size) };
            },
            write: (handle, memory, offset, size) => {
                if (this !== current) return size;
                const text = decoder.decode(memory.subarray(offset, offset + size));
                this.pending.push(text, handle);
                this.keep(text);
                return size;
            },
        };
    }

    keep(text) {
        this.saved.push(text);
        this.savedSize += text.length;
        if (this.savedSize > 2 * savedKept) {
            const all = this.saved.join('');
            let from = all.length - savedKept;
            const lineStart = all.indexOf('\n', from);
            from = lineStart < 0 ? from : lineStart + 1;
            this.saved = [all.slice(from)];
            this.savedSize = this.saved[0].length;
        }
    }

    savedText() {
        const all = this.saved.join('');
        this.saved = [all];
        return this.savedSize > savedKept ? all.slice(all.indexOf('\n', all.length - savedKept) + 1) : all;
    }

    // Puts what the game wrote on screen: each line an element, the line
    // without its end yet one that the next text goes on.
    show() {
        if (this.pending.length === 0) return;
        const pending = this.pending;
        this.pending = [];
        this.echoOpen = null;
        const lines = [];
        let tail = this.open === null ? null : { text: this.openText, handle: this.openHandle, whole: false, element: this.open };
        const keep = (line) => {
            if (line.text !== '' || line.element !== null) lines.push(line);
        };
        for (let i = 0; i < pending.length; i += 2) {
            const handle = pending[i + 1];
            const parts = pending[i].split('\n');
            for (let at = 0; at < parts.length; ++at) {
                if (tail !== null && tail.handle !== handle) {
                    keep(tail);
                    tail = null;
                }
                if (tail === null) tail = { text: '', handle, whole: false, element: null };
                tail.text += parts[at];
                if (at < parts.length - 1) {
                    tail.whole = true;
                    lines.push(tail);
                    tail = null;
                }
            }
        }
        if (tail !== null) keep(tail);
        this.open = null;
        // Of a flood, only the lines that the screen keeps are made.
        const made = [];
        for (const line of lines.slice(-linesKept)) {
            const shown = line.text.replace(/\r/g, '');
            let element = line.element;
            if (element === null) {
                element = this.line(shown, line.handle);
                made.push(element);
            } else {
                element.textContent = shown;
            }
            if (line.whole) {
                if (line.handle !== standardError) this.lastLine = shown;
            } else {
                this.open = element;
                this.openText = line.text;
                this.openHandle = line.handle;
            }
        }
        story.append(...made);
        trim();
    }

    // One line of the game as an element: a numbered line is a button that
    // answers its number once the game waits; a report speaks its meaning,
    // its addresses shown, not spoken.
    line(text, handle) {
        const error = handle === standardError;
        let element;
        const number = error ? null : numbered.exec(text);
        const reported = error ? report.exec(text) : null;
        if (number !== null) {
            element = document.createElement('button');
            element.type = 'button';
            element.disabled = true;
            element.dataset.line = number[1];
            element.textContent = text;
            this.offered.push(element);
        } else if (reported !== null) {
            element = document.createElement('p');
            const shown = document.createElement('span');
            shown.setAttribute('aria-hidden', 'true');
            shown.textContent = text;
            const spoken = document.createElement('span');
            spoken.className = 'spoken';
            const what = meaning(Number(reported[1]));
            spoken.textContent = `Ошибка выполнения ${reported[1]}${what ? `: ${what}` : ''}.`;
            element.append(shown, spoken);
        } else {
            element = document.createElement('p');
            element.textContent = text;
            if (error && address.test(text)) element.setAttribute('aria-hidden', 'true');
        }
        element.classList.add('line');
        if (error) element.classList.add('error');
        return element;
    }

    // The game waits for the player: what it wrote is shown, its numbered
    // lines offered, an ending counted.
    waits() {
        this.show();
        showState('waits');
        for (const button of this.offered) button.disabled = false;
        following = true;
        reached(this.lastLine);
        if (!performance.getEntriesByName('tyrymbum-first-scene').length) {
            performance.mark('tyrymbum-first-scene');
        }
    }

    wake() {
        if (this !== current || this.waiting === null) return;
        if (this.input.length === 0 && !this.ended) {
            this.waits();
            return;
        }
        const { resolve, size } = this.waiting;
        this.waiting = null;
        showState('runs');
        this.sliceStart = performance.now();
        resolve({ bytes: this.input.take(size) });
    }

    // Text the player gave: its bytes to the game, echoed as a terminal
    // would; the offered answers are answered.
    give(text, lineEnd) {
        this.show();
        for (const button of this.offered) button.disabled = true;
        this.offered = [];
        const bytes = [];
        encode(text, bytes);
        if (lineEnd) bytes.push(0x0a);
        this.input.push(bytes);
        this.echo(lineEnd ? `${text}\n` : text);
        this.wake();
    }

    // The echo of typed text: a line of its own for each line typed (the
    // player knows it: not spoken), the line not yet ended open for more,
    // each shown up to a length.
    echo(text) {
        const parts = text.split('\n');
        const made = [];
        parts.forEach((part, at) => {
            if (this.echoOpen === null && (part !== '' || at < parts.length - 1)) {
                this.echoOpen = document.createElement('p');
                this.echoOpen.className = 'line echo';
                this.echoOpen.setAttribute('aria-hidden', 'true');
                made.push(this.echoOpen);
            }
            if (this.echoOpen !== null && part !== '') {
                const shown = this.echoOpen.textContent;
                if (shown.length < echoLength) {
                    this.echoOpen.textContent = shown + part.slice(0, echoLength - shown.length);
                } else if (!shown.endsWith('…')) {
                    this.echoOpen.textContent = `${shown}…`;
                }
            }
            if (at < parts.length - 1) this.echoOpen = null;
        });
        story.append(...made.slice(-linesKept));
        trim();
    }

    // A long paste: fed in slices, each a short task.
    // A line end is LF, CR LF or CR, as a terminal takes CR for LF.
    paste(text) {
        const slice = 1 << 15;
        this.feeding = this.feeding.then(async () => {
            for (let at = 0; at < text.length && this === current; ) {
                // A slice ends at a line end where there is one near, and
                // never between CR and LF.
                const lineEnd = text.slice(at + slice, at + 2 * slice).indexOf('\n');
                let end = lineEnd < 0 ? at + slice : at + slice + lineEnd + 1;
                if (text[end - 1] === '\r' && text[end] === '\n') ++end;
                this.give(text.slice(at, end).replace(/\r\n?/g, '\n'), false);
                at = end;
                await new Promise((resolve) => later(resolve));
            }
        });
        return this.feeding;
    }

    endInput() {
        this.feeding.then(() => {
            this.ended = true;
            this.wake();
        });
    }
}

function start() {
    current = new Run();
    showState('runs');
    closeButton.disabled = false;
    statusLine.textContent = '';
    field.placeholder = '';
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
                const line = document.createElement('p');
                line.className = 'line error';
                line.textContent = String(error?.stack ?? error);
                story.append(line);
            } finally {
                finish(null, `Сбой страницы: ${error?.message ?? error}`);
            }
        },
    );
}

function startRun() {
    story.replaceChildren();
    field.value = '';
    start();
}

function finish(status, failure) {
    const run = current;
    current = null;
    try {
        run.show();
    } catch {
        // the status line says it
    }
    for (const button of run.offered) button.disabled = true;
    showState('over');
    closeButton.disabled = true;
    finished = run;
    const explained = status === null ? '' : meaning(status);
    statusLine.textContent =
        status === null
            ? `Игра прервана. ${failure}.`
            : `Игра окончена, код выхода ${status}${explained ? `: ${explained}` : ''}.`;
    field.placeholder = 'любая клавиша — новая игра';
}
let finished = null; // the run that ended last, for its saved text

// Ctrl+C: the run ends at once, as a process killed by the interrupt would,
// with no report and status 130.
function interrupt() {
    if (current !== null) finish(130);
}

// A line from a button: what is in the field gives way to it.
function answer(line) {
    if (current === null) {
        startRun(); // the button only starts the new run
    } else {
        field.value = '';
        current.give(line, true);
    }
    field.focus({ preventScroll: true });
}

const selected = () =>
    String(getSelection() ?? '') !== '' || (field.selectionStart ?? 0) !== (field.selectionEnd ?? 0);

// Enter: the line goes to the game with its line end; once the run is
// over, a new run starts.
function enter() {
    if (current === null) {
        startRun();
        return;
    }
    const line = field.value;
    field.value = '';
    current.give(line, true);
}
// An Enter that a phone's keyboard sends as its input method's key submits
// the field's form instead.
byId('prompt').addEventListener('submit', (event) => {
    event.preventDefault();
    enter();
});
field.addEventListener('keydown', (event) => {
    if (event.isComposing || event.keyCode === 229) return; // the input method's own
    const control = event.ctrlKey && !event.altKey && !event.metaKey;
    const key = event.key.toLowerCase();
    if (event.key === 'Enter') {
        event.preventDefault();
        enter();
        return;
    }
    if (current === null) {
        // Once a run is over, a key starts the next and is not typed into it.
        if (event.key.length === 1 && !event.altKey && !event.metaKey) {
            event.preventDefault();
            startRun();
        }
        return;
    }
    if (control && key === 'd') {
        event.preventDefault();
        const line = field.value;
        field.value = '';
        if (line === '') current.endInput();
        else current.give(line, false); // as on a terminal: the line goes as it is
    } else if (control && key === 'c' && !selected()) {
        event.preventDefault();
        interrupt();
    } else if (control && key === 'h') {
        // Ctrl+H is a Backspace, as on a terminal.
        event.preventDefault();
        const at = field.selectionStart ?? field.value.length;
        const to = field.selectionEnd ?? at;
        const from = at === to ? Math.max(0, at - 1) : at;
        field.setRangeText('', from, to, 'end');
    } else if (['ArrowUp', 'ArrowDown', 'PageUp', 'PageDown'].includes(event.key) && !event.shiftKey) {
        // The field is one line: these keys have nothing to do in it, and
        // nothing of them is typed.
        event.preventDefault();
    }
});
// A key typed with the focus elsewhere on the page (after a click into the
// story, say) is typed into the field, as on a terminal.
document.addEventListener('keydown', (event) => {
    const typing = event.key.length === 1 && !event.ctrlKey && !event.altKey && !event.metaKey;
    const onControl = event.target instanceof HTMLButtonElement || event.target === field;
    if ((typing || event.key === 'Enter') && !onControl && !event.defaultPrevented) {
        field.focus({ preventScroll: true });
        if (event.key === 'Enter') {
            event.preventDefault();
            enter();
        }
    }
});
// A phone's keyboard types through input events alone: once the run is
// over, its first one starts the next (what an input method composes then
// goes into the new run's field: a composition cannot be cancelled).
field.addEventListener('beforeinput', (event) => {
    if (current === null) {
        if (event.cancelable) event.preventDefault();
        startRun();
    }
});
// A paste of several lines, or a long one, is fed in as typed lines;
// a short one lands in the field.
field.addEventListener('paste', (event) => {
    const text = event.clipboardData?.getData('text') ?? '';
    if (current === null || (!/[\r\n]/.test(text) && text.length <= 4096)) return;
    event.preventDefault();
    const value = field.value;
    const all = value.slice(0, field.selectionStart ?? value.length) + text + value.slice(field.selectionEnd ?? value.length);
    // What follows the last line end stays in the field, unless it is long.
    const lastEnd = Math.max(all.lastIndexOf('\n'), all.lastIndexOf('\r'));
    const rest = all.length - lastEnd - 1 > 4096 ? '' : all.slice(lastEnd + 1);
    field.value = rest;
    current.paste(all.slice(0, all.length - rest.length));
});

for (const key of keys.querySelectorAll('button')) {
    key.addEventListener('click', () => answer(key.dataset.line));
}
story.addEventListener('click', (event) => {
    const button = event.target.closest('button');
    if (button !== null && !button.disabled) answer(button.dataset.line);
});
closeButton.addEventListener('click', () => {
    if (current !== null) {
        const line = field.value;
        field.value = '';
        if (line === '') current.endInput();
        else current.give(line, false);
    }
    field.focus({ preventScroll: true });
});
byId('new-run').addEventListener('click', () => {
    startRun();
    field.focus({ preventScroll: true });
});
keysButton.addEventListener('click', () => {
    showKeys(keys.hidden);
    kept.set('keys', keys.hidden ? 'hidden' : 'shown');
    field.focus({ preventScroll: true });
});
byId('smaller').addEventListener('click', () => {
    setSize(size - 2);
    field.focus({ preventScroll: true });
});
byId('larger').addEventListener('click', () => {
    setSize(size + 2);
    field.focus({ preventScroll: true });
});
byId('forget').addEventListener('click', () => {
    found = new Set();
    kept.set('endings', null);
    showEndings();
    field.focus({ preventScroll: true });
});
// The run's text as the game wrote it, in UTF-8.
byId('save').addEventListener('click', () => {
    const run = current ?? finished;
    const text = run === null ? '' : run.savedText();
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain;charset=utf-8' }));
    link.download = 'tyrymbum.txt';
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    field.focus({ preventScroll: true });
});

// A run is under way from the start: what is typed while the module is still
// being compiled is kept for its first read.
start();
if (!touch) field.focus({ preventScroll: true });
module = await WebAssembly.compile(moduleBytes);
if (current !== null) begin(current);
