// The web page's side of the host: the game's standard handles on the page
// as text, a run at a time. What the game writes becomes the story
// (page_lines.mjs); the player answers by the field, the keys, the answer
// lines and the buttons (page_field.mjs); the run (page_run.mjs) is fed
// what the player sends, and that is kept (page_place.mjs) so that a reload
// comes back to the same place; the endings found are counted
// (page_endings.mjs).
import { forgetOrBring, reached } from './page_endings.mjs';
import { field, wireField } from './page_field.mjs';
import { announce, follow, story } from './page_lines.mjs';
import { forgetPlace, keepSent, keptPlace } from './page_place.mjs';
import { byId, resize, toggleKeys, touch } from './page_prefs.mjs';
import { Run } from './page_run.mjs';
import { endedWith } from './page_text.mjs';
import './page_app.mjs';
import { interruptedStatus } from './host_codes.mjs';

/* global moduleBytes */
const closeButton = byId('close-input');
const statusLine = byId('status');
// Whether the game runs, waits for the player, or is over, for the page's
// own look and for whoever drives it.
const game = byId('game');
const showState = (state) => (game.dataset.state = state);

let module = null;
let current = null; // the run under way, or null once it has ended
let finished = null; // the run that ended last, for its saved text
let replaying = []; // what is given again of a kept place, at the game's waits
let restoring = false; // until the game waits at the end of it
let held = []; // what the player sent meanwhile, given once it is back

// What the player sends goes to the run, after a kept place being given
// again, in the order sent.
function toRun(action) {
    if (restoring) held.push(action);
    else if (current !== null) action(current);
}

const events = {
    runs: () => showState('runs'),
    waits(run) {
        if (run !== current) return;
        if (replaying.length > 0 && run.pasting === 0) {
            replay(run);
            return;
        }
        showState('waits');
        // A place given again is heard, and its endings counted, once
        // before: the game's waiting at its end is no news.
        if (restoring && run.idle) {
            restoring = false;
            announce(true);
            performance.mark('tyrymbum-place-back');
            const sent = held;
            held = [];
            for (const action of sent) toRun(action);
        } else if (!restoring) {
            reached(run.view.lastLine);
        }
        follow();
        if (!performance.getEntriesByName('tyrymbum-first-scene').length) {
            performance.mark('tyrymbum-first-scene');
        }
    },
    sent(entry) {
        const note = keepSent(entry);
        if (note !== null) statusLine.textContent = note;
    },
};

// The next of a kept place's entries, given as it was sent.
function replay(run) {
    const entry = replaying.shift();
    if (entry.interrupt) {
        finish(interruptedStatus);
    } else if (entry.end) {
        run.endInput(false);
    } else if (entry.paste !== undefined) {
        run.paste(entry.paste, false);
    } else {
        run.give(entry.text, entry.lineEnd);
    }
}

function start(note = '') {
    current = new Run(events);
    showState('runs');
    closeButton.disabled = false;
    statusLine.textContent = note;
    field.placeholder = '';
    if (module !== null) begin(current); // else once the module is compiled
}

function begin(run) {
    let outcome;
    try {
        outcome = run.run(module);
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

// No kept place is being given again (any more): what was held for after it
// is dropped, and the story is announced.
function stopRestoring() {
    replaying = [];
    restoring = false;
    held = [];
    announce(true);
}

// A new run on a clear page, with no place kept.
function startRun() {
    if (current !== null) current.live = false;
    stopRestoring();
    forgetPlace();
    story.replaceChildren();
    field.value = '';
    start();
}

function finish(status, failure) {
    const run = current;
    current = null;
    run.live = false;
    try {
        run.view.show();
    } catch {
        // the status line says it
    }
    run.view.answered();
    stopRestoring();
    showState('over');
    closeButton.disabled = true;
    finished = run;
    statusLine.textContent = status === null ? `Игра прервана. ${failure}.` : endedWith(status);
    field.placeholder = 'Enter — новая игра';
    follow();
}

// Ctrl+C: the run ends at once, as a process killed by the interrupt would,
// with no report.
function interrupt() {
    toRun(() => {
        events.sent({ interrupt: true });
        finish(interruptedStatus);
    });
}

// Ctrl+D or "close input": the line typed goes as it is, or on an empty
// field the input ends.
function closeInput() {
    const line = field.value;
    field.value = '';
    toRun((run) => (line === '' ? run.endInput() : run.send(line, false)));
}

// Enter: the line (the field's, or a button's) goes to the game with its
// line end; once the run is over, a new run starts, and the line goes
// nowhere.
function enter(line = field.value) {
    if (current === null) {
        startRun();
        return;
    }
    field.value = '';
    follow();
    toRun((run) => run.send(line, true));
}

// A line from a button: what is in the field gives way to it.
function answer(line) {
    enter(line);
    field.focus({ preventScroll: true });
}

wireField({
    over: () => current === null,
    enter,
    startRun,
    control: (key) => (key === 'd' ? closeInput() : interrupt()),
    paste: (text) => {
        follow();
        toRun((run) => run.paste(text));
    },
});

const answerKeys = byId('keys');
for (const key of answerKeys.querySelectorAll('button')) {
    key.addEventListener('click', () => answer(key.dataset.line));
}
story.addEventListener('click', (event) => {
    const button = event.target.closest('button');
    if (button !== null && !button.disabled) answer(button.dataset.line);
});
// After a button of the page, the focus is back in the field.
const button = (id, action) =>
    byId(id).addEventListener('click', () => {
        action();
        field.focus({ preventScroll: true });
    });
button('close-input', () => current !== null && closeInput());
button('new-run', startRun);
button('show-keys', toggleKeys);
button('smaller', () => resize(-2));
button('larger', () => resize(2));
button('forget', forgetOrBring);
// The run's text as the game wrote it, in UTF-8.
button('save', () => {
    const run = current ?? finished;
    const text = run === null ? '' : run.savedText();
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain;charset=utf-8' }));
    link.download = 'tyrymbum.txt';
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
});

// A run is under way from the start, at the place kept if there is one:
// what is typed while the module is still being compiled is kept for its
// first read.
const place = keptPlace();
if (place?.sent?.length > 0) {
    replaying = place.sent;
    restoring = true;
    announce(false);
}
start(place?.note ?? '');
if (!touch) field.focus({ preventScroll: true });
module = await WebAssembly.compile(moduleBytes);
if (current !== null) begin(current);
