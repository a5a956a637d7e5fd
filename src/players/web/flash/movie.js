// The frame of one movie in the Flash page (see player.js): one Ruffle player, driven by the
// page through window.moviePlayer.
"use strict";

// A movie gets no WebRTC.
for (const name of ["RTCPeerConnection", "webkitRTCPeerConnection", "RTCDataChannel"]) {
  delete window[name];
}

// Ruffle fetches its code with fetch(), which this web engine refuses on the page's own scheme:
// its scripts come through XMLHttpRequest, and its WebAssembly is the page's module, compiled
// once for every frame.
let wasmUrl = "";
window.fetch = function (input, init) {
  const url = new URL(input instanceof Request ? input.url : String(input), document.baseURI).href;
  if (url.endsWith(".wasm")) {
    wasmUrl = url;
    return Promise.resolve(new Response(new ArrayBuffer(0), {
      headers: { "Content-Type": "application/wasm" },
    }));
  }
  return new Promise((resolve, reject) => {
    const request = new XMLHttpRequest();
    request.open((init && init.method) || "GET", url);
    request.responseType = "arraybuffer";
    request.onload = () => resolve(new Response(request.response, {
      status: request.status || 200,
      headers: { "Content-Type": request.getResponseHeader("Content-Type") || "" },
    }));
    request.onerror = () => reject(new TypeError("Failed to fetch " + url));
    request.send((init && init.body) || null);
  });
};
WebAssembly.instantiateStreaming = async (source, imports) => {
  const module = await parent.showsaver.compiled(wasmUrl);
  return { module, instance: await WebAssembly.instantiate(module, imports) };
};

window.RufflePlayer = {
  config: {
    publicPath: "ruffle/",
    polyfills: false,
    autoplay: "off",
    unmuteOverlay: "hidden",
    splashScreen: false,
    contextMenu: "off",
    letterbox: "off",
    warnOnUnsupportedContent: false,
    showSwfDownload: false,
    logLevel: "error",
  },
};
if (parent.showsaver.canvasOnly) window.RufflePlayer.config.preferredRenderer = "canvas";

window.moviePlayer = (() => {
  let player = null;
  let events = null;  // the page's handlers of the movie loaded last

  window.addEventListener("DOMContentLoaded", () => {
    player = window.RufflePlayer.newest().createPlayer();
    document.body.appendChild(player);
    player.addEventListener("loadedmetadata", () => {
      if (events) events.metadata(player.ruffle().metadata);
    });
    player.ruffle().addFSCommandHandler((command, args) => {
      if (events) events.command(command, args);
    });
  });

  return {
    // Loads data (an ArrayBuffer) stopped at its first frame; handlers.metadata hears when
    // Ruffle knows the movie, handlers.command of its fscommands.
    load(data, options, handlers) {
      events = handlers;
      return player.ruffle().load({
        data: data,
        scale: options.scaleMode === 2 ? "exactFit" : "showAll",
        forceScale: true,
        backgroundColor: options.background,
        autoplay: "off",
        // Ruffle hands fscommands to the page only with script access. What a movie would
        // run as script (javascript: addresses, ExternalInterface calls, which Ruffle
        // evaluates) the frame's content security policy refuses; "internal" networking
        // would also stop the fscommands. The movie opens no address.
        allowScriptAccess: true,
        allowNetworking: "all",
        openUrlMode: "deny",
        volume: options.volume,
      });
    },
    play() { player.ruffle().resume(); },
    stop() { player.ruffle().suspend(); },
    setVolume(volume) { player.ruffle().volume = volume; },
  };
})();
