#pragma once

#include <exception>
#include <optional>
#include <string>

#include "countdown/CountState.h"

// The program was asked to end while a box waited for an answer: the command
// that opened it must not go on.
class EProgramEnding : public std::exception {
public:
    const char* what() const noexcept override { return "the program is ending"; }
};

// The modal boxes and the browser, behind one interface so that tests can
// answer them instead of blocking on them. Texts are UTF-8.
class TDialogs {
public:
    virtual ~TDialogs() = default;
    // Error icon, the application title as caption.
    virtual void ShowError(const std::string& text) = 0;
    // No icon, the application title as caption, one OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // Information icon, one OK button.
    virtual void ShowInformation(const std::string& caption, const std::string& text) = 0;
    // Question icon, the application title as caption and two buttons, yes
    // the default; true for yes, false for no or when closed. Throws
    // EProgramEnding when the program is ending.
    virtual bool Ask(const std::string& text, const std::string& yes, const std::string& no) = 0;
    // As Ask, with the platform's yes and no, no the default.
    virtual bool AskYesNo(const std::string& text) = 0;
    // One line of at most 255 characters; returns initial when cancelled.
    // Throws EProgramEnding when the program is ending.
    virtual std::string InputBox(const std::string& caption, const std::string& prompt,
                                 const std::string& initial) = 0;
    // The choices beyond the designed count, starting from current; nothing
    // when cancelled. Throws EProgramEnding when the program is ending.
    virtual std::optional<TCountOptions> MoreSettings(const TCountOptions& current) = 0;
    // Opens a web address in the default browser; failures are silent.
    virtual void OpenUrl(const std::string& url) = 0;
};
