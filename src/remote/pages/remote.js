"use strict";

// On every page: fills .count with the title, the line of the count's start
// and end, the digits, the clock and the mark of a held count or a warning
// stage, and
// shows every state the timer sends on its event stream, opening it again
// after a break.
function KelvoLive() {
  const count = document.querySelector(".count");
  const shown = {};
  for (const id of ["title", "times", "digits", "clock", "mark"]) {
    shown[id] = document.createElement("div");
    shown[id].id = id;
    count.appendChild(shown[id]);
  }
  shown.digits.textContent = "0379"; // what the window shows before its first count

  function open() {
    const live = new EventSource("/live");
    live.onmessage = (event) => {
      const state = JSON.parse(event.data);
      shown.title.textContent = state.title;
      shown.times.textContent = state.times || "";
      shown.digits.textContent = state.digits;
      shown.clock.textContent = state.clock;
      shown.mark.textContent = state.mark || "";
      // Past the end, as the window: red from "+1" on; else the warning
      // stage's colour, its text in the mark.
      const overtime = state.digits.startsWith("+");
      document.body.classList.toggle("overtime", overtime);
      shown.digits.style.color = overtime ? "" : state.colour || "";
      document.body.classList.remove("offline");
    };
    live.onerror = () => {
      document.body.classList.add("offline");
      // Turned away (a full house answers 503): the browser gives up, we do not.
      if (live.readyState === EventSource.CLOSED)
        setTimeout(open, 1000);
    };
  }

  open();
}

KelvoLive();
