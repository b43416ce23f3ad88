// The endings found, kept between visits by name (a name the story no longer
// has is dropped); each shown by its last line, in the story's order.
// Forgetting them can be undone until the next ending is found.
import { byId, kept } from './page_prefs.mjs';
import { endings } from './page_story.mjs';

const endingOf = new Map(endings.map(([name, last]) => [last, name]));
const names = new Set(endings.map(([name]) => name));
let found = new Set();
let forgotten = null; // the endings forgotten, while that can be undone
try {
    const list = JSON.parse(kept.get('endings') ?? '[]');
    if (Array.isArray(list)) found = new Set(list.filter((name) => names.has(name)));
} catch {
    // none kept
}
const forget = byId('forget');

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
    forget.textContent = forgotten === null ? 'Забыть концовки' : 'Вернуть концовки';
    forget.disabled = found.size === 0 && forgotten === null;
}
const keep = () => kept.set('endings', found.size === 0 ? null : JSON.stringify([...found]));

// The game's last line: counted if it is an ending's.
export function reached(line) {
    const name = endingOf.get(line);
    if (name === undefined || found.has(name)) return;
    found.add(name);
    forgotten = null;
    keep();
    showEndings();
}

// "Забыть концовки", and then "Вернуть концовки".
export function forgetOrBring() {
    if (forgotten === null) {
        forgotten = found;
        found = new Set();
    } else {
        found = forgotten;
        forgotten = null;
    }
    keep();
    showEndings();
}

showEndings();
