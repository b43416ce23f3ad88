// The page's input to the game: the bytes given and not yet read, in the
// order given, in one buffer that grows as it must and is used again.
export class Bytes {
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

