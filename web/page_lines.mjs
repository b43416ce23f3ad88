// The story on screen: what a run writes becomes lines, each an element of
// its own in a live region that announces each line once. A numbered line
// is a button that answers its number, with the lines that the story has go
// on it (an answer the game prints over several lines) as its parts; only
// the answers that the story ends with while the game waits are live; a report
// speaks its meaning, its addresses shown and not spoken. The story keeps
// its last lines, and its end stays in view unless the player has scrolled
// back to read.
import { byId } from './page_prefs.mjs';
import { answerParts } from './page_story.mjs';
import { decoder, reportLine, spokenReport } from './page_text.mjs';

export const story = byId('story');
const screenBox = byId('screen');
export const linesKept = 1000;
const echoLength = 4096; // of an echoed line, the characters shown
const standardError = 2;
const numbered = /^(\d+)\. /;
const goesOn = new Set(answerParts.map(([line, next]) => `${line}\n${next}`));

function trim() {
    let excess = story.childElementCount - linesKept;
    while (excess-- > 0) story.firstElementChild.remove();
}

// Following the story's end, as it grows or its box changes; the player's
// own scrolling back stops it until the next answer.
let following = true;
screenBox.addEventListener('scroll', () => {
    following = screenBox.scrollTop + screenBox.clientHeight >= screenBox.scrollHeight - 8;
});
const toEnd = () => {
    if (following) screenBox.scrollTop = screenBox.scrollHeight;
};
new ResizeObserver(toEnd).observe(story);
new ResizeObserver(toEnd).observe(screenBox);
export function follow() {
    following = true;
    toEnd();
}

// Whether lines are announced as they come (not while a kept place is given
// again: its lines were heard before).
export function announce(spoken) {
    story.setAttribute('aria-live', spoken ? 'polite' : 'off');
}

// One run's text on screen.
export class StoryLines {
    constructor() {
        // Written and not yet shown: its bytes, and where each handle's part
        // ends ([handle, end] for each change of handle).
        this.bytes = new Uint8Array(4096);
        this.used = 0;
        this.parts = [];
        this.open = null; // the line shown that has no line end yet
        this.openText = '';
        this.openHandle = 1;
        this.offered = []; // the answers shown since the player last answered
        this.answer = null; // the last line shown, if it is an answer: its button and last part
        this.shownAt = 0; // when lines were last put on screen
        this.lastLine = ''; // the last whole line of standard output
        this.echoOpen = null; // the echo of a line not yet ended
    }

    // The `size` bytes at `offset` of `memory`, written to `handle`.
    write(memory, offset, size, handle) {
        if (this.used + size > this.bytes.length) {
            let capacity = this.bytes.length;
            while (capacity < this.used + size) capacity *= 2;
            const bytes = new Uint8Array(capacity);
            bytes.set(this.bytes.subarray(0, this.used));
            this.bytes = bytes;
        }
        const last = this.parts.at(-1);
        if (last === undefined || last[0] !== handle) this.parts.push([handle, this.used + size]);
        else last[1] = this.used + size;
        // A line is short: a loop copies it sooner than a view of it is made.
        const bytes = this.bytes;
        for (let i = 0, at = this.used; i < size; ++i) bytes[at + i] = memory[offset + i];
        this.used += size;
    }

    // What was written since the last look, as bytes: for the saved text.
    // Its text, decoded, with the handle of each part.
    // Of a flood, only the lines that the screen keeps are decoded: what
    // comes before them, the line left open before among it, is let go.
    take() {
        const written = this.bytes.subarray(0, this.used);
        let from = written.length;
        for (let ends = 0; from > 0 && ends <= linesKept; ) {
            --from;
            if (written[from] === 0x0a) ++ends;
        }
        if (from > 0) {
            ++from; // the start of a line
            this.open = null;
        }
        const pending = [];
        let start = 0;
        for (const [handle, end] of this.parts) {
            if (end > from) pending.push(decoder.decode(written.subarray(Math.max(start, from), end)), handle);
            start = end;
        }
        return { written, pending };
    }

    // Puts what the game wrote on screen: each line an element, the line
    // without its end yet one that the next text goes on.
    show() {
        if (this.used === 0) return;
        this.shownAt = performance.now();
        const { written, pending } = this.take();
        this.onShown?.(written);
        this.used = 0;
        this.parts = [];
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
            if (element === null && line.whole && line.handle !== standardError && this.answer !== null &&
                goesOn.has(`${this.answer.last}\n${shown}`)) {
                this.part(shown);
                this.lastLine = shown;
                continue;
            }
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

    // A line that goes on the answer before it: one button, named by the
    // whole answer.
    part(text) {
        const button = this.answer.button;
        this.answer.last = text;
        if (button.firstElementChild === null) {
            const first = document.createElement('span');
            first.className = 'part';
            first.textContent = button.textContent;
            button.replaceChildren(first);
        }
        const next = document.createElement('span');
        next.className = 'part';
        next.textContent = text;
        button.append(next);
        button.setAttribute('aria-label', [...button.children].map((part) => part.textContent).join(' '));
    }

    // One line of the game as an element.
    line(text, handle) {
        const error = handle === standardError;
        let element;
        const number = error ? null : numbered.exec(text);
        const reported = error ? reportLine(text) : null;
        this.answer = null;
        if (number !== null) {
            element = document.createElement('button');
            element.type = 'button';
            element.disabled = true;
            element.dataset.line = number[1];
            element.textContent = text;
            this.offered.push(element);
            this.answer = { button: element, last: text };
        } else if (reported?.number !== undefined) {
            element = document.createElement('p');
            const shown = document.createElement('span');
            shown.setAttribute('aria-hidden', 'true');
            shown.textContent = text;
            const spoken = document.createElement('span');
            spoken.className = 'spoken';
            spoken.textContent = spokenReport(reported.number);
            element.append(shown, spoken);
        } else {
            element = document.createElement('p');
            element.textContent = text;
            if (reported?.address) element.setAttribute('aria-hidden', 'true');
        }
        element.classList.add('line');
        if (error) element.classList.add('error');
        return element;
    }

    // The game waits for the player: the answers that the story ends with
    // are live, every earlier one stays as it was shown.
    offer() {
        this.show();
        const live = new Set();
        for (let element = story.lastElementChild; element?.tagName === 'BUTTON'; element = element.previousElementSibling) {
            live.add(element);
        }
        for (const button of this.offered) button.disabled = !live.has(button);
    }

    // The player answered: no answer shown is live any more.
    answered() {
        for (const button of this.offered) button.disabled = true;
        this.offered = [];
        this.answer = null;
    }

    // The echo of typed text: a line of its own for each line typed (the
    // player knows it: not spoken), the line not yet ended open for more,
    // each shown up to a length.
    echo(text) {
        const parts = text.split('\n');
        const made = [];
        // Of many lines, only those the story keeps are made (the first
        // goes on the line open before, if any).
        const from = Math.max(1, parts.length - 1 - linesKept);
        parts.forEach((part, at) => {
            if (at > 0 && at < from) return;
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
}
