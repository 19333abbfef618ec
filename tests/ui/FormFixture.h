#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FakeDisplay.h"
#include "Files.h"
#include "ManualWallClock.h"
#include "display/ScreenModeSwitcher.h"
#include "sound/CuePlayer.h"
#include "texts/AppTexts.h"
#include "ui/dialogs/Dialogs.h"
#include "ui/window/OptionsPanel.h"
#include "ui/window/Unit1.h"
#include "wakelock/ScreenWakeLock.h"

// Answers every box at once and remembers what was shown.
class TScriptedDialogs : public TDialogs {
public:
    // Each answer is the text typed and confirmed; nullopt cancels.
    std::deque<std::optional<std::string>> nextAnswers;
    std::vector<std::string> errors, messages, inputs, urls;
    std::vector<std::pair<std::string, std::string>> informations;

    void ShowError(const std::string& text) override { errors.push_back(text); }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowInformation(const std::string& caption, const std::string& text) override
    {
        informations.emplace_back(caption, text);
    }
    // Each question's answer in turn; none answers no.
    std::deque<bool> nextAsks;
    std::vector<std::string> questions;
    bool Ask(const std::string& text, const std::string& yes, const std::string& no) override
    {
        questions.push_back(text + "|" + yes + "|" + no);
        return NextAnswer(nextAsks);
    }
    std::string InputBox(const std::string& caption, const std::string& prompt,
                         const std::string& initial) override
    {
        inputs.push_back(caption + "|" + prompt + "|" + initial);
        std::optional<std::string> answer;
        if (!nextAnswers.empty()) {
            answer = nextAnswers.front();
            nextAnswers.pop_front();
        }
        return answer.value_or(initial);
    }
    void OpenUrl(const std::string& url) override { urls.push_back(url); }

    // Each yes/no question's answer in turn; no when none is left.
    std::deque<bool> nextYesNo;
    std::vector<std::string> yesNoQuestions;
    bool AskYesNo(const std::string& text) override
    {
        yesNoQuestions.push_back(text);
        return NextAnswer(nextYesNo);
    }
    static bool NextAnswer(std::deque<bool>& answers)
    {
        const bool answer = !answers.empty() && answers.front();
        if (!answers.empty())
            answers.pop_front();
        return answer;
    }

    // "更多设置": each answer in turn; nullopt cancels.
    std::deque<std::optional<TCountOptions>> nextMoreSettings;
    std::vector<TCountOptions> moreSettingsShown;
    std::optional<TCountOptions> MoreSettings(const TCountOptions& current) override
    {
        moreSettingsShown.push_back(current);
        std::optional<TCountOptions> answer;
        if (!nextMoreSettings.empty()) {
            answer = nextMoreSettings.front();
            nextMoreSettings.pop_front();
        }
        return answer;
    }
};

// Records the cues the window asks for.
class TRecordingCues : public TCuePlayer {
public:
    bool deviceFails = false;
    int opened = 0, closed = 0;
    std::vector<TCue> played;
    // Each KeepReady, in turn.
    std::vector<bool> readiness;

    void Open(void*, const TMessageFn& showMessage) override
    {
        ++opened;
        if (deviceFails)
            showMessage(AppTexts::DeviceFailedMessage);
    }
    void Play(TCue cue) override { played.push_back(cue); }
    void KeepReady(bool ready) override { readiness.push_back(ready); }
    void Close() override { ++closed; }
};

// Whether the screen is kept awake now.
class TRecordingWakeLock : public TScreenWakeLock {
public:
    bool held = false;
    void Hold(QWindow* /*shown*/) override { held = true; }
    void Release() override { held = false; }
};

// A main window over scripted services and an optional config.ini of its own.
class FormFixture : public ::testing::Test {
protected:
    ~FormFixture() override;

    // Builds the window; a config of nullopt means "no config.ini".
    // The display's mode, by default that of the screen the window is shown on.
    TForm1& Create(std::optional<std::string> config = std::nullopt,
                   std::optional<TScreenCaps> screen = std::nullopt);
    void Destroy() { form.reset(); }

    template <typename T>
    T* Find(const char* name)
    {
        T* child = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QLabel* Label(const char* name) { return Find<QLabel>(name); }
    QAction* Item(const char* name) { return Find<QAction>(name); }
    TOptionsPanel* Panel() { return Find<TOptionsPanel>("pnl2"); }
    std::string Text(const char* label) { return Label(label)->text().toStdString(); }
    void Key(Qt::Key key, QWidget* target = nullptr);
    // Picks a duration in the options panel and presses "确定".
    void Apply(const char* choice);
    std::string ConfigFile() const;
    std::filesystem::path ConfigPath() const { return folder_ / "config.ini"; }
    // The running count's state, in a configuration folder of the test's.
    std::filesystem::path StatePath() const { return folder_ / "config-home/kelvo-timer/count-state"; }

    TScriptedDialogs dialogs;
    TRecordingCues cues;
    TRecordingWakeLock wakeLock;
    // What the count's start and end are read on.
    TManualWallClock wallClock;
    std::unique_ptr<TFakeDisplay> display;
    TNullRestoreGuard noGuard;
    std::unique_ptr<TScreenModeSwitcher> switcher;
    std::unique_ptr<TForm1> form;

private:
    TTempFolder folder_;
};
