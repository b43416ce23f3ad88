// What the page makes of the game's bytes and numbers: typed text in code
// page 866, the words of an exit status, and the lines of a report, read
// here alone.
import { statusMeanings } from './host_codes.mjs';
import { unknownByte, upperHalf } from './page_story.mjs';

export const decoder = new TextDecoder('ibm866');

// Typed text in code page 866: each character its byte, and one that the
// code page lacks the console's unknown byte, as the console does.
const byteOf = new Map();
for (let byte = 0; byte < 0x80; ++byte) byteOf.set(byte, byte);
for (let i = 0; i < upperHalf.length; ++i) byteOf.set(upperHalf.charCodeAt(i), 0x80 + i);
export function encode(text, into) {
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

// What an exit status means, or null.
export function meaning(status) {
    const row = statusMeanings.find(([first, last]) => status >= first && status <= last);
    return row === undefined ? null : row[2];
}

// A line of standard error as part of a report: { number } for its first
// line, { address: true } for one of its addresses, else null.
const reportStart = /^Runtime error (\d+) at \$[0-9A-F]+$/;
const reportAddress = /^ +\$[0-9A-F]+$/;
export function reportLine(text) {
    const start = reportStart.exec(text);
    if (start !== null) return { number: Number(start[1]) };
    return reportAddress.test(text) ? { address: true } : null;
}

// What a report's first line says to a screen reader.
export function spokenReport(number) {
    const what = meaning(number);
    return `Ошибка выполнения ${number}${what ? `: ${what}` : ''}.`;
}

// The status line of a run that ended with `status`.
export function endedWith(status) {
    const what = meaning(status);
    return `Игра окончена, код выхода ${status}${what ? `: ${what}` : ''}.`;
}
