// The page as an app, in headless Chromium, served by a web server of the
// test's own on 127.0.0.1 (a free port): the browser reports no
// installability errors and reads the manifest (Russian name, standalone,
// theme colours, the icon); with the server gone the page opens again and
// plays; a new release served is taken on the next visit and is what opens
// offline after it. The page's policy lets nothing reach the network.
//   node check_page_app.mjs BUILD/tyrymbum.html
import { fail, launch, open } from './browser.mjs';

import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const page_file = path.resolve(process.argv[2]);
const build = path.dirname(page_file);
const opening = '3. Поймать вайфай.';
const tornApart = 'Тебя разорвало от нежелания вспоминать что было вчера, ага.';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.webmanifest': 'application/manifest+json',
    '.js': 'text/javascript',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
};
const served = ['tyrymbum.html', 'tyrymbum.webmanifest', 'tyrymbum-sw.js', 'tyrymbum-icon.svg', 'tyrymbum-icon.png'];
// The release served: the build's, or a next one (the page marked, and the
// service worker with a release name of its own).
let release = 0;
const body = (name) => {
    const bytes = fs.readFileSync(name === 'tyrymbum.html' ? page_file : path.join(build, name));
    if (release === 0) return bytes;
    if (name === 'tyrymbum.html') return Buffer.concat([bytes, Buffer.from(`<!-- release ${release} -->\n`)]);
    if (name === 'tyrymbum-sw.js') return Buffer.from(bytes.toString('utf8').replace(/tyrymbum-\w+/, `tyrymbum-next${release}`));
    return bytes;
};
const requests = [];
const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://127.0.0.1').pathname.slice(1);
    requests.push(name);
    if (!served.includes(name)) {
        response.writeHead(404).end();
        return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(name)], 'Cache-Control': 'no-cache' });
    response.end(body(name));
});
const sockets = new Set();
server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
});
const listen = (port) => new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server.address().port)));
// The network cut: the server gone, and the browser offline.
const cut = async (page) => {
    await new Promise((resolve) => {
        server.close(resolve);
        for (const socket of sockets) socket.destroy();
    });
    await page.setOfflineMode(true);
};

const port = await listen(0);
const url = `http://127.0.0.1:${port}/tyrymbum.html`;
const browser = await launch('chromium', page_file);
try {
    // The browser's own profile: an app is not installed from a private one.
    const player = await open(browser, page_file, undefined, { context: browser.defaultBrowserContext() });
    const { page, problems, shows, settled, lines } = player;
    const violations = [];
    await page.exposeFunction('violated', (what) => violations.push(what));
    await page.evaluateOnNewDocument(() =>
        document.addEventListener('securitypolicyviolation', (event) =>
            window.violated(`${event.violatedDirective} ${event.blockedURI}`),
        ),
    );
    await page.goto(url);
    await shows(opening);
    await settled();
    await player.waitFor('the service worker at work', () =>
        page.evaluate(async () => Boolean((await navigator.serviceWorker.getRegistration())?.active)),
    );
    const session = await page.createCDPSession();
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    if (installabilityErrors.length > 0) fail(`installability errors: ${JSON.stringify(installabilityErrors)}`);
    const { errors, parsed } = await session.send('Page.getAppManifest', { manifestId: undefined });
    const manifest = JSON.parse(parsed ? JSON.stringify(parsed) : '{}');
    if (errors.length > 0) fail(`manifest errors: ${JSON.stringify(errors)}`);
    const text = await (await fetch(`http://127.0.0.1:${port}/tyrymbum.webmanifest`)).json();
    if (!/Тырымбум/.test(text.name) || text.display !== 'standalone' || !text.theme_color || !text.background_color ||
        !text.icons.some((icon) => icon.src === 'tyrymbum-icon.svg')) {
        fail(`the manifest is ${JSON.stringify(text)}`);
    }
    console.log(`installable, no installability errors; the manifest names "${text.name}" (${Object.keys(manifest).length > 0 ? 'parsed' : 'read'})`);

    // The page's policy lets nothing reach the network, not even its server.
    const reached = await page.evaluate(
        (where) => fetch(where).then(() => 'fetched', () => 'refused'),
        `http://127.0.0.1:${port}/tyrymbum-icon.svg`,
    );
    if (reached !== 'refused') fail(`a fetch of the page's own server: ${reached}`);
    await player.waitFor('the policy refusing the fetch', async () => violations.some((what) => what.startsWith('connect-src')));
    violations.length = 0;

    // Offline: the page opens again and plays.
    await cut(page);
    await page.reload();
    await shows(opening);
    await settled();
    await page.keyboard.type('2');
    await page.keyboard.press('Enter');
    await shows(tornApart);
    console.log('with the network cut, the page opens from its copy and plays');

    // A new release: taken on the next visit, and kept for offline.
    release = 1;
    await listen(port);
    await page.setOfflineMode(false);
    await page.reload();
    await shows(opening);
    // (The mark, after the page's end, is a comment of the document's own.)
    const marked = () =>
        page.evaluate(() => [...document.childNodes].some((node) => node.nodeType === 8 && node.data.includes('release 1')));
    if (!(await marked())) fail('the next visit did not take the new release');
    await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update();
    });
    await player.waitFor('the new release kept', () =>
        page.evaluate(async () => (await caches.keys()).join(' ') === 'tyrymbum-next1'),
    );
    await cut(page);
    await page.reload();
    await shows(opening);
    if (!(await marked())) fail('offline, the page that opens is not the new release');
    if ((await lines()).length === 0) fail('nothing on the page offline');
    console.log('a new release is taken on the next visit, and opens offline after it');
    if (violations.length > 0) fail(`the policy refused: ${violations.join(', ')}`);
    // The page itself fetched nothing but the app's own files.
    const others = requests.filter((name) => !served.includes(name));
    if (others.length > 0) fail(`the page asked for ${others.join(', ')}`);
    if (problems.filter((problem) => !problem.startsWith('fetched ')).length > 0) {
        fail(`errors on the page: ${problems.join('\n')}`);
    }
    await page.close();
} finally {
    await browser.close();
    server.close();
}
