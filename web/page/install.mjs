// Served from a web host (or localhost), the page is a web app that
// installs and opens offline: the manifest beside tavolet.html names it and
// its icons, and the service worker sw.js keeps the files. Opened from disk
// neither is asked for, and the one file works as it is. Put before app.mjs
// into the page.

function becomeInstallable() {
    if (location.protocol !== "https:" && location.protocol !== "http:") return;
    for (const [rel, href] of [["manifest", "tavolet.webmanifest"], ["icon", "icons/org.tavolet.Tavolet.svg"]]) {
        const link = document.createElement("link");
        link.rel = rel;
        link.href = href;
        document.head.append(link);
    }
    // Only a secure context (https, or localhost) has service workers.
    if ("serviceWorker" in navigator) navigator.serviceWorker.register("sw.js").catch(() => {});
}
