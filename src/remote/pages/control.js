"use strict";

// The control page's keys: each fetches a fresh nonce, signs it with the
// command under this device's token (or the key after "#key=" in the
// address, for scripts) and shows the timer's answer. The token itself is
// never sent, and a signed command works once.
const error = document.getElementById("error");
const scriptKey = new URLSearchParams(location.hash.slice(1)).get("key");
const secret = scriptKey ? { device: "script", token: scriptKey } : JSON.parse(localStorage.getItem("kelvo-device"));
if (!secret)
  location.replace("/");

// A nonce that could not be had or was no longer good is fetched afresh a
// few times; only the timer saying it does not know this device ends the
// pairing.
const Tries = 5;

function send(command, text, triesLeft = Tries) {
  error.textContent = "";
  const again = () => {
    if (triesLeft > 1)
      setTimeout(() => send(command, text, triesLeft - 1), 1000);
    else
      error.textContent = "…";
  };
  fetch("/nonce", { cache: "no-store" })
    .then((response) => (response.ok ? response.json() : Promise.reject(response.status)))
    .then(({ nonce }) => {
      const mac = CryptoJS.HmacSHA256(nonce + "\n" + command + "\n" + text, secret.token).toString();
      const body = JSON.stringify({ device: secret.device, nonce, command, text, mac });
      return fetch("/command", {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body,
        referrerPolicy: "same-origin",
      });
    })
    .then((response) => response.json())
    .then((reply) => {
      if (reply.status === 403 && reply.device === "unknown" && !scriptKey) {
        // Revoked, or the timer restarted: pair again from the viewer.
        localStorage.removeItem("kelvo-device");
        location.replace("/");
        return;
      }
      if (reply.status === 403 || reply.status === 429) {
        again();
        return;
      }
      error.textContent = reply.status === 200 ? reply.error : "HTTP " + reply.status;
    })
    .catch(again);
}

document.getElementById("start").onclick = () => send("start", "");
document.getElementById("stop").onclick = () => send("stop", "");
document.getElementById("pause").onclick = () => send("pause", "");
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
