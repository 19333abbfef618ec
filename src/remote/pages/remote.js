"use strict";

// On every page: fills .count with the title, the digits and the clock, keeps a WebSocket
// to the timer open, reopening it after a break, and shows every state the
// timer sends.
function KelvoLive() {
  const count = document.querySelector(".count");
  const shown = ["title", "digits", "clock"].map((id) => {
    const line = document.createElement("div");
    line.id = id;
    count.appendChild(line);
    return line;
  });
  shown[1].textContent = "0379"; // what the window shows before its first count
  let socket = null;

  function open() {
    socket = new WebSocket(location.protocol.replace("http", "ws") + "//" + location.host + "/live");
    socket.onmessage = (event) => {
      const state = JSON.parse(event.data);
      if (!("digits" in state))
        return;
      shown[0].textContent = state.title;
      shown[1].textContent = state.digits;
      shown[2].textContent = state.clock;
      document.body.classList.remove("offline");
    };
    socket.onclose = () => {
      document.body.classList.add("offline");
      setTimeout(open, 1000);
    };
  }

  open();
  // The timer closes connections that stay silent for a minute.
  setInterval(() => {
    if (socket.readyState === WebSocket.OPEN)
      socket.send("ping");
  }, 20000);
}

KelvoLive();
