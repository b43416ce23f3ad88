// What the page keeps for the next visit (a browser that keeps nothing still
// plays), and the player's settings kept there: the type size and the keys.
export const byId = (id) => document.getElementById(id);

export const kept = {
    get(name) {
        try {
            return localStorage.getItem(`tyrymbum.${name}`);
        } catch {
            return null;
        }
    },
    // Whether it was kept.
    set(name, value) {
        try {
            if (value === null) localStorage.removeItem(`tyrymbum.${name}`);
            else localStorage.setItem(`tyrymbum.${name}`, value);
            return true;
        } catch {
            return false;
        }
    },
};

const sizedBox = byId('screen');

// The type size.
const smallestSize = 12;
const largestSize = 32;
const clampSize = (size) => Math.min(largestSize, Math.max(smallestSize, size));
let size = clampSize(Number(kept.get('font-size')) || (innerWidth < 480 ? 15 : 16));
sizedBox.style.setProperty('--size', `${size}px`);
export function resize(step) {
    size = clampSize(size + step);
    sizedBox.style.setProperty('--size', `${size}px`);
    kept.set('font-size', String(size));
}

// The keys 1, 2, 3 and Enter: always there on a touch screen, elsewhere on
// request.
export const touch = navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;
const keys = byId('keys');
const keysButton = byId('show-keys');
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
export function toggleKeys() {
    showKeys(keys.hidden);
    kept.set('keys', keys.hidden ? 'hidden' : 'shown');
}
