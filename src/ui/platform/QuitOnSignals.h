#pragma once

class QCoreApplication;

// Makes SIGINT, SIGTERM and SIGHUP end the event loop, so the program
// leaves through its normal clean-up (screen mode restored, sound released).
void QuitOnTerminationSignals(QCoreApplication& app);

// True once such a signal ended the event loops; a dialog it closed must not
// pass for a cancelled one.
bool TerminationRequested();
