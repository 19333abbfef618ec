"use strict";

// The control page's keys: each sends its command with the page's key and
// shows the timer's answer.
const key = new URLSearchParams(location.search).get("key") || "";
const error = document.getElementById("error");

function send(command, text) {
  error.textContent = "";
  fetch("/command", { method: "POST", body: JSON.stringify({ key, command, text }) })
    .then((response) => response.json())
    .then((reply) => { error.textContent = reply.status === 200 ? reply.error : "HTTP " + reply.status; })
    .catch(() => { error.textContent = "…"; });
}

document.getElementById("start").onclick = () => send("start", "");
document.getElementById("stop").onclick = () => send("stop", "");
for (const choice of /*choices*/[]) {
  const button = document.createElement("button");
  button.textContent = choice;
  button.onclick = () => send("choice", choice);
  document.getElementById("choices").appendChild(button);
}
for (const [id, command] of [["seconds", "seconds"], ["titleForm", "title"]]) {
  const form = document.getElementById(id);
  form.onsubmit = (event) => { event.preventDefault(); send(command, form.elements.text.value); };
}
