"use strict";

// The viewer's 遥控 key: asks the timer to let this device steer it. The
// teacher answers at the window, where the same code shows as here; once
// let in, the device keeps the token it was given and goes on to the
// control page.
(function () {
  const button = document.getElementById("pair");
  const status = document.getElementById("pairStatus");
  const refusals = {
    403: "电脑上还没有允许配对：请先在电脑上点“允许手机配对”",
    409: "另一台设备正在等待允许，请稍后再试",
    429: "请求太频繁，请稍后再试",
  };

  function done(text) {
    status.textContent = text;
    button.disabled = false;
  }

  function wait(id) {
    fetch("/pair?id=" + encodeURIComponent(id), { cache: "no-store" })
      .then((response) => (response.ok ? response.json() : { state: "refused" }))
      .then((answer) => {
        if (answer.state === "asked") {
          setTimeout(() => wait(id), 1000);
        } else if (answer.state === "allowed") {
          localStorage.setItem("kelvo-device", JSON.stringify({ device: answer.device, token: answer.token }));
          location.href = "/control";
        } else {
          done("电脑上拒绝了遥控");
        }
      })
      .catch(() => setTimeout(() => wait(id), 1000));
  }

  button.onclick = () => {
    button.disabled = true;
    status.textContent = "…";
    // JSON, from this page's own origin: what the timer takes from a browser.
    fetch("/pair", {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: "{}",
      referrerPolicy: "same-origin",
    })
      .then((response) => (response.status === 202 ? response.json() : Promise.reject(response.status)))
      .then((answer) => {
        status.textContent = "请在电脑上核对代码 " + answer.code + " 后点击“允许”";
        wait(answer.id);
      })
      .catch((code) => done(refusals[code] || "…"));
  };
})();
