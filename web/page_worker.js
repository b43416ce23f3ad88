// The page's service worker, where a web server serves it as an app: it
// keeps the page, its manifest and its icon for offline use. The page is
// asked of the server first, so that a new release is taken on the next
// visit (and kept); without the network, the kept one opens. A release is
// named by its page's digest: a new one drops the files of the old.
const release = 'tyrymbum-@RELEASE@';
const files = ['tyrymbum.html', 'tyrymbum.webmanifest', 'tyrymbum-icon.svg', 'tyrymbum-icon.png'];

self.addEventListener('install', (event) => {
    event.waitUntil(
        caches
            .open(release)
            .then((cache) => cache.addAll(files))
            .then(() => self.skipWaiting()),
    );
});

self.addEventListener('activate', (event) => {
    event.waitUntil(
        caches
            .keys()
            .then((names) => Promise.all(names.filter((name) => name !== release).map((name) => caches.delete(name))))
            .then(() => self.clients.claim()),
    );
});

// What the server gives, kept; what it cannot give, from what was kept.
async function answer(request) {
    const cache = await caches.open(release);
    try {
        const response = await fetch(request);
        if (response.ok && new URL(request.url).origin === location.origin) {
            await cache.put(request, response.clone());
        }
        return response;
    } catch (error) {
        const kept = await cache.match(request, { ignoreSearch: true });
        if (kept) return kept;
        throw error;
    }
}

self.addEventListener('fetch', (event) => {
    if (event.request.method !== 'GET' || new URL(event.request.url).origin !== location.origin) return;
    event.respondWith(answer(event.request));
});
