#pragma once

class QCoreApplication;

// Makes SIGINT, SIGTERM and SIGHUP end the event loop, so the program
// leaves through its normal clean-up (screen mode restored, sound released).
void QuitOnTerminationSignals(QCoreApplication& app);
