// The page's audio output: plays the 16-bit stereo samples the game sends
// one tick at a time. A short queue absorbs the uneven arrival of ticks;
// when it runs dry the output is silent until `start` frames have arrived
// (two ticks on a desktop), and when it grows past `most` (a tenth of a
// second) the oldest samples are dropped, so the sound never lags the
// picture. The page sets both (smaller or larger for phones).
class VantorOut extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const o = (options && options.processorOptions) || {};
    this.start = o.start > 0 ? o.start : 1600;
    this.most = o.most > this.start ? o.most : 4800;
    this.queue = [];      // Int16Array chunks, interleaved left, right
    this.offset = 0;      // samples of queue[0] already played
    this.frames = 0;      // frames queued
    this.waiting = true;  // refilling after running dry
    this.played = 0;      // frames played so far
    this.calls = 0;
    this.port.onmessage = (e) => {
      if (!(e.data instanceof Int16Array)) {
        if (e.data.start > 0 && e.data.most > e.data.start) {
          this.start = e.data.start;
          this.most = e.data.most;
        }
        return;
      }
      this.queue.push(e.data);
      this.frames += e.data.length >> 1;
      while (this.frames > this.most && this.queue.length > 1) {
        const old = this.queue.shift();
        this.frames -= (old.length - this.offset) >> 1;
        this.offset = 0;
      }
    };
  }

  process(inputs, outputs) {
    const out = outputs[0];
    const left = out[0], right = out[1] || out[0];
    const n = left.length;
    if (this.waiting && this.frames >= this.start) this.waiting = false;
    let i = 0;
    while (!this.waiting && i < n && this.queue.length) {
      const chunk = this.queue[0];
      while (i < n && this.offset < chunk.length) {
        left[i] = chunk[this.offset] / 32768;
        right[i] = chunk[this.offset + 1] / 32768;
        this.offset += 2;
        i++;
      }
      if (this.offset >= chunk.length) {
        this.queue.shift();
        this.offset = 0;
      }
    }
    this.frames -= i;
    this.played += i;
    if (i < n) this.waiting = true;
    for (; i < n; i++) left[i] = right[i] = 0;
    if (++this.calls % 16 === 0) this.port.postMessage(this.played);
    return true;
  }
}

registerProcessor('vantor-out', VantorOut);
