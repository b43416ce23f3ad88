// The field the player types into, and the keys: Enter hands the line over
// with its line end, as a terminal in cooked mode would; Ctrl+D on an empty
// field is the end of input (on a typed line, the line goes as it is);
// Ctrl+C ends the run at once; Ctrl+H is a Backspace. A key that types,
// pressed with the focus elsewhere (on a button too), goes into the field;
// Enter on a button presses that button alone. Once a run is over, only a
// key that types, or Enter, starts the next, and is not typed into it.
import { byId } from './page_prefs.mjs';

export const field = byId('answer');

const selected = () =>
    String(getSelection() ?? '') !== '' || (field.selectionStart ?? 0) !== (field.selectionEnd ?? 0);

// A key that types a character: none of Ctrl, Alt and Meta held, or Ctrl
// and Alt both (AltGr on some systems).
const types = (event) => event.key.length === 1 && !event.metaKey && event.ctrlKey === event.altKey;

// `game`: over() (whether no run is under way), enter(), startRun(),
// control(key) for Ctrl+D and Ctrl+C, paste(text, rest).
export function wireField(game) {
    // An Enter that a phone's keyboard sends as its input method's key
    // submits the field's form instead.
    byId('prompt').addEventListener('submit', (event) => {
        event.preventDefault();
        game.enter();
    });
    field.addEventListener('keydown', (event) => {
        if (event.isComposing || event.keyCode === 229) return; // the input method's own
        const control = event.ctrlKey && !event.altKey && !event.metaKey;
        const key = event.key.toLowerCase();
        if (event.key === 'Enter') {
            event.preventDefault();
            game.enter();
            return;
        }
        if (game.over()) {
            if (types(event)) {
                event.preventDefault();
                game.startRun();
            }
            return;
        }
        if (control && key === 'd') {
            event.preventDefault();
            game.control('d');
        } else if (control && key === 'c' && !selected()) {
            event.preventDefault();
            game.control('c');
        } else if (control && key === 'h') {
            event.preventDefault();
            const at = field.selectionStart ?? field.value.length;
            const to = field.selectionEnd ?? at;
            const from = at === to ? Math.max(0, at - 1) : at;
            field.setRangeText('', from, to, 'end');
        } else if (['ArrowUp', 'ArrowDown', 'PageUp', 'PageDown'].includes(event.key) && !event.shiftKey) {
            // The field is one line: these keys have nothing to do in it.
            event.preventDefault();
        }
    });
    document.addEventListener('keydown', (event) => {
        if (event.target === field || event.defaultPrevented) return;
        const onButton = event.target instanceof HTMLButtonElement;
        // A blank on a button presses it, as Enter does.
        if (types(event) && !(onButton && event.key === ' ')) {
            field.focus({ preventScroll: true });
        } else if (event.key === 'Enter' && !onButton) {
            field.focus({ preventScroll: true });
            event.preventDefault();
            game.enter();
        }
    });
    // A phone's keyboard types through input events alone: once the run is
    // over, the first one that types starts the next (what an input method
    // composes then goes into the new run's field).
    field.addEventListener('beforeinput', (event) => {
        if (!game.over()) return;
        if (event.cancelable) event.preventDefault();
        if (/^insert(Text|CompositionText|ReplacementText)$/.test(event.inputType)) game.startRun();
    });
    // A paste of several lines, or a long one, is fed in as typed lines;
    // a short one lands in the field; once the run is over, none.
    field.addEventListener('paste', (event) => {
        const text = event.clipboardData?.getData('text') ?? '';
        if (game.over()) {
            event.preventDefault();
            return;
        }
        if (!/[\r\n]/.test(text) && text.length <= 4096) return;
        event.preventDefault();
        const value = field.value;
        const all = value.slice(0, field.selectionStart ?? value.length) + text + value.slice(field.selectionEnd ?? value.length);
        // What follows the last line end stays in the field, unless it is long.
        const lastEnd = Math.max(all.lastIndexOf('\n'), all.lastIndexOf('\r'));
        const rest = all.length - lastEnd - 1 > 4096 ? '' : all.slice(lastEnd + 1);
        field.value = rest;
        game.paste(all.slice(0, all.length - rest.length));
    });
}
