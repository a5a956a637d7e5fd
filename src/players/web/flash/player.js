// The page behind the Flash control. The control drives it through window.showsaver and hears
// from it through console lines that start with "showsaver:".
//
// Each movie plays in a frame of its own (movie.html) with a Ruffle of its own: Ruffle keeps
// part of what every movie used for as long as its page lives, and a frame takes all of it
// along when it goes. Ruffle's WebAssembly is compiled once, here, for every frame. Soon after
// a movie started, the frame before it goes and the frame of the next movie is made.
"use strict";

// The page needs no WebRTC, and a movie gets none.
for (const name of ["RTCPeerConnection", "webkitRTCPeerConnection", "RTCDataChannel"]) {
  delete window[name];
}

// This web engine refuses fetch() on the page's own scheme; XMLHttpRequest works.
function request(url) {
  return new Promise((resolve, reject) => {
    const request = new XMLHttpRequest();
    request.open("GET", url);
    request.responseType = "arraybuffer";
    request.onload = () => request.status === 200 ? resolve(request.response)
      : reject(new Error("request failed: " + request.status));
    request.onerror = () => reject(new Error("request failed"));
    request.send();
  });
}

window.showsaver = (() => {
  let current = null;  // the frame of the movie loaded last
  let spare = null;  // a promise of the frame for the next movie
  let movie = null;  // Ruffle's metadata of the movie in the current frame
  let tidying = null;  // what is left to do once the current movie has started
  let scaleMode = 0;
  // Each load waits for the one before it.
  let loading = Promise.resolve();
  const modules = new Map();  // address of Ruffle's WebAssembly -> promise of its module

  function tell(text) {
    console.log("showsaver:" + text);
  }

  // Without WebGL (no GPU, or a blocklisted one) Ruffle would try its WebGL renderers for every
  // movie before falling back to the canvas; go to the canvas at once.
  const canvasOnly = (() => {
    const canvas = document.createElement("canvas");
    return !canvas.getContext("webgl2") && !canvas.getContext("webgl");
  })();

  // The box takes the movie's proportions, so that the page's own colour fills the bars.
  function layout() {
    const box = document.getElementById("box");
    const width = window.innerWidth;
    const height = window.innerHeight;
    let w = width;
    let h = height;
    if (movie && movie.width > 0 && movie.height > 0 && scaleMode !== 2) {
      const fit = scaleMode === 3 ? 1
        : (scaleMode === 1 ? Math.max : Math.min)(width / movie.width, height / movie.height);
      w = movie.width * fit;
      h = movie.height * fit;
    }
    box.style.left = (width - w) / 2 + "px";
    box.style.top = (height - h) / 2 + "px";
    box.style.width = w + "px";
    box.style.height = h + "px";
  }

  // Long enough for a movie's first frames, which the work of a new frame would hold up.
  const kTidyDelayMs = 500;

  // A hidden frame whose Ruffle has started; the promise holds its movie player (movie.js).
  function makeFrame() {
    const frame = document.createElement("iframe");
    frame.className = "spare";
    frame.src = "movie.html";
    return new Promise((resolve, reject) => {
      frame.addEventListener("load", () => {
        const player = frame.contentWindow && frame.contentWindow.moviePlayer;
        if (player) return resolve({ frame, player });
        frame.remove();
        reject(new Error("the movie frame did not start"));
      }, { once: true });
      document.getElementById("box").appendChild(frame);
    });
  }

  function remove(entry) {
    if (entry) entry.frame.remove();
  }

  // Makes entry the frame on show; the frame before it goes once the movie has started, or
  // when the next movie comes, whichever is first.
  function showFrame(entry) {
    const before = current;
    current = entry;
    entry.frame.className = "";
    if (before) before.frame.className = "spare";
    tidying = () => {
      remove(before);
      if (!spare) spare = makeFrame();
    };
    tidying.timer = setTimeout(tidy, kTidyDelayMs);
  }

  function tidy() {
    if (!tidying) return;
    const task = tidying;
    tidying = null;
    clearTimeout(task.timer);
    task();
  }

  function withCurrent(action) {
    if (current) action(current.player);
  }

  function load(id, data, entry, options) {
    return entry.player.load(data, options, {
      metadata(metadata) {
        showFrame(entry);
        movie = metadata;
        layout();
        tell("loaded " + id + " " + JSON.stringify({
          frames: movie.numFrames, rate: movie.frameRate, width: movie.width,
          height: movie.height, as3: !!movie.isActionScript3,
        }));
      },
      // Of a movie's fscommands only the frame report "<load>:<frame>" counts; every other is
      // ignored. The control keeps only the reports of the load it waits for.
      command(command, args) {
        const report = command === "frame" && /^(\d{1,10}):(\d{1,9})$/.exec(args);
        if (report) tell("frame " + report[1] + " " + report[2]);
      },
    });
  }

  window.addEventListener("resize", layout);
  window.addEventListener("DOMContentLoaded", () => {
    spare = makeFrame();
    tell("ready");
  });

  return {
    // For the frames: Ruffle's WebAssembly at url, compiled once.
    compiled(url) {
      if (!modules.has(url)) {
        modules.set(url, request(url).then((bytes) => WebAssembly.compile(bytes)));
      }
      return modules.get(url);
    },
    canvasOnly,
    load(id, url, options) {
      scaleMode = options.scaleMode;
      document.body.style.background = options.background;
      const data = request(url);
      tidy();
      const frame = spare || makeFrame();
      spare = null;
      let entry = null;
      loading = loading.then(() => Promise.all([frame, data])).then(([made, bytes]) => {
        entry = made;
        return load(id, bytes, entry, options);
      }).catch((error) => {
        // A frame whose movie failed is not used again.
        if (entry && entry !== current) remove(entry);
        if (!spare) spare = makeFrame();
        tell("error " + id + " " + error);
      });
    },
    play() { withCurrent((player) => player.play()); },
    stop() { withCurrent((player) => player.stop()); },
    setBackground(color) {
      document.body.style.background = color;
    },
    setScaleMode(mode) {
      scaleMode = mode;
      layout();
    },
    setVolume(volume) { withCurrent((player) => player.setVolume(volume)); },
  };
})();
