// Makes the page an installable, offline game: registers the service worker
// (sw.js beside this file) that keeps the whole build in the browser.
//
// window.gardenPwa.ready resolves, once the worker is active and its cache is
// complete, to the build's version; it resolves to "" where the browser has
// no service workers (an insecure address, some private windows), where the
// game still plays but needs its server. window.gardenPwa.version() asks the
// active worker which build it serves ("" when none).
(function () {
  "use strict";

  function askVersion(worker) {
    return new Promise(function (resolve) {
      if (!worker) return resolve("");
      var channel = new MessageChannel();
      var timer = setTimeout(function () { resolve(""); }, 5000);
      channel.port1.onmessage = function (event) { clearTimeout(timer); resolve(String(event.data)); };
      worker.postMessage("version", [channel.port2]);
    });
  }

  function register() {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) return Promise.resolve("");
    return navigator.serviceWorker.register("sw.js", { scope: "./" })
      .then(function () { return navigator.serviceWorker.ready; })
      .then(function (registration) { return askVersion(registration.active); })
      .catch(function (error) {
        console.warn("garden: the offline copy could not be set up: " + error);
        return "";
      });
  }

  window.gardenPwa = {
    ready: register(),
    version: function () {
      if (!("serviceWorker" in navigator)) return Promise.resolve("");
      return navigator.serviceWorker.getRegistration("./")
        .then(function (registration) { return askVersion(registration && registration.active); });
    }
  };
})();
