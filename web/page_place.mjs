// The player's place, kept for a reload, a tab the browser let go, or the
// page opened again: the game keeps nothing, and gives the same run for the
// same input, so the page keeps what the player sent in this run and gives
// it to a fresh run. What is kept is bounded; past the bound the place is
// no longer kept (the page says so), and a kept value that is damaged, of
// another version or too large gives a clean start and a line that says so.
import { kept } from './page_prefs.mjs';

const version = 1;
export const placeBound = 100000; // characters sent, all entries together
// Its digits in threes, apart by no-break blanks.
const boundWords = `${String(placeBound).replace(/\B(?=(\d{3})+$)/g, '\u00a0')} знаков`;

let sent = [];
let sentSize = 0;
let keeping = true;

const sizeOf = (entry) => (entry.text ?? entry.paste ?? '').length + 1;

// Forgets the place: a new run.
export function forgetPlace() {
    sent = [];
    sentSize = 0;
    keeping = true;
    kept.set('place', null);
}

// The player sent `entry`; a line for the page if the place is no longer
// kept from now on, else null.
export function keepSent(entry) {
    if (!keeping) return null;
    sentSize += sizeOf(entry);
    if (sentSize > placeBound) {
        keeping = false;
        sent = [];
        kept.set('place', null);
        return `Ввод длиннее ${boundWords}: место в игре больше не сохраняется.`;
    }
    sent.push(entry);
    if (!kept.set('place', JSON.stringify({ version, sent }))) {
        keeping = false;
        return 'Браузер не хранит данные: место в игре не сохраняется.';
    }
    return null;
}

const valid = (entry) =>
    entry !== null && typeof entry === 'object' &&
    ((typeof entry.text === 'string' && typeof entry.lineEnd === 'boolean') ||
        typeof entry.paste === 'string' || entry.end === true || entry.interrupt === true);

// The place kept: { sent } to give again, { note } for a clean start with a
// line that says why, or null for none.
export function keptPlace() {
    const text = kept.get('place');
    if (text === null) return null;
    let place;
    try {
        place = JSON.parse(text);
    } catch {
        place = null;
    }
    let note = null;
    if (place === null || typeof place !== 'object' || !Array.isArray(place.sent) && place.version === version) {
        note = 'Сохранённое место в игре повреждено: игра начата заново.';
    } else if (place.version !== version) {
        note = 'Сохранённое место в игре — от другой версии страницы: игра начата заново.';
    } else if (!place.sent.every(valid)) {
        note = 'Сохранённое место в игре повреждено: игра начата заново.';
    } else if (place.sent.reduce((sum, entry) => sum + sizeOf(entry), 0) > placeBound) {
        note = `Сохранённое место в игре длиннее ${boundWords}: игра начата заново.`;
    }
    if (note !== null) {
        forgetPlace();
        return { note };
    }
    sent = place.sent;
    sentSize = sent.reduce((sum, entry) => sum + sizeOf(entry), 0);
    keeping = true;
    return { sent: [...sent] };
}
