// Served by a web server, the page is an app that can be installed: its
// manifest, and the service worker that keeps it for offline use
// (page_worker.js). Opened from disk, it fetches nothing.
if (/^https?:$/.test(location.protocol)) {
    const manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'tyrymbum.webmanifest';
    const icon = document.createElement('link');
    icon.rel = 'icon';
    icon.href = 'tyrymbum-icon.svg';
    document.head.append(manifest, icon);
    navigator.serviceWorker?.register('tyrymbum-sw.js').catch(() => {
        // the page plays on, without a copy kept
    });
}
