/*
 * Declares the Qt implementation of TDialogs, whose only state is the widget its boxes open over.
 */
#pragma once

#include "ui/dialogs/Dialogs.h"

class QWidget;

// The dialogs as Qt shows them, owned by the main window once it exists.
class TQtDialogs : public TDialogs {
public:
    // The widget is only borrowed: set another owner or null before it is destroyed if boxes may
    // still be opened.
    void SetOwner(QWidget* owner) { owner_ = owner; }

    void ShowError(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    void ShowInformation(const std::string& caption, const std::string& text) override;
    bool Ask(const std::string& text, const std::string& yes, const std::string& no) override;
    bool AskYesNo(const std::string& text) override;
    std::string InputBox(const std::string& caption, const std::string& prompt,
                         const std::string& initial) override;
    std::optional<TCountOptions> MoreSettings(const TCountOptions& current) override;
    void OpenUrl(const std::string& url) override;

private:
    // Null until SetOwner is called; boxes then open without a parent.
    QWidget* owner_ = nullptr;
};
