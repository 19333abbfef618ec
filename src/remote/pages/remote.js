"use strict";

// On every page: fills .count with the title, the digits, the clock and the
// mark of a held count or a warning stage, and
// shows every state the timer sends on its event stream, opening it again
// after a break.
function KelvoLive() {
  const count = document.querySelector(".count");
  const shown = ["title", "digits", "clock", "mark"].map((id) => {
    const line = document.createElement("div");
    line.id = id;
    count.appendChild(line);
    return line;
  });
  shown[1].textContent = "0379"; // what the window shows before its first count

  function open() {
    const live = new EventSource("/live");
    live.onmessage = (event) => {
      const state = JSON.parse(event.data);
      shown[0].textContent = state.title;
      shown[1].textContent = state.digits;
      shown[2].textContent = state.clock;
      shown[3].textContent = state.mark || "";
      // Past the end, as the window: red from "+1" on; else the warning
      // stage's colour, its text in the mark.
      const overtime = state.digits.startsWith("+");
      document.body.classList.toggle("overtime", overtime);
      shown[1].style.color = overtime ? "" : state.colour || "";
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
