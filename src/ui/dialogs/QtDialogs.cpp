/*
 * Answers each TDialogs request for a box with a modal Qt dialog, whose own event loop holds the
 * caller until it closes. A termination signal ends that loop too, and the result would look like
 * a no or a cancel; requests that return an answer therefore check TerminationRequested()
 * afterwards and throw EProgramEnding. The plain message boxes return nothing to act on and skip
 * the check.
 */
#include "ui/dialogs/QtDialogs.h"

#include "texts/AppTexts.h"
#include "ui/dialogs/MoreSettingsDialog.h"
#include "ui/platform/QuitOnSignals.h"

#include <QDesktopServices>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace {
constexpr int MaxInputLength = 255;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

void ShowBox(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const std::string& text)
{
    QMessageBox box(icon, caption, Q(text), QMessageBox::Ok, owner);
    // Left to itself the box guesses the format from the content, and a message with something
    // like a tag in it could be shown as rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Asks the question; true when yes was clicked.
bool Answered(QMessageBox& box, const QAbstractButton* yes)
{
    box.setTextFormat(Qt::PlainText);
    box.exec();
    if (TerminationRequested())
        throw EProgramEnding();
    return box.clickedButton() == yes;
}
}

void TQtDialogs::ShowError(const std::string& text)
{
    ShowBox(owner_, QMessageBox::Critical, Q(AppTexts::ApplicationTitle), text);
}

void TQtDialogs::ShowMessage(const std::string& text)
{
    ShowBox(owner_, QMessageBox::NoIcon, Q(AppTexts::ApplicationTitle), text);
}

void TQtDialogs::ShowInformation(const std::string& caption, const std::string& text)
{
    ShowBox(owner_, QMessageBox::Information, Q(caption), text);
}

bool TQtDialogs::Ask(const std::string& text, const std::string& yes, const std::string& no)
{
    QMessageBox box(QMessageBox::Question, Q(AppTexts::ApplicationTitle), Q(text), QMessageBox::NoButton, owner_);
    QPushButton* yesButton = box.addButton(Q(yes), QMessageBox::AcceptRole);
    // Escape and the window's close button count as this button, so Ask returns false for them.
    box.setEscapeButton(box.addButton(Q(no), QMessageBox::RejectRole));
    box.setDefaultButton(yesButton);
    return Answered(box, yesButton);
}

bool TQtDialogs::AskYesNo(const std::string& text)
{
    QMessageBox box(QMessageBox::Question, Q(AppTexts::ApplicationTitle), Q(text),
                    QMessageBox::Yes | QMessageBox::No, owner_);
    // Enter pressed by habit keeps the window.
    box.setDefaultButton(QMessageBox::No);
    return Answered(box, box.button(QMessageBox::Yes));
}

std::string TQtDialogs::InputBox(const std::string& caption, const std::string& prompt, const std::string& initial)
{
    QInputDialog dialog(owner_);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(Q(caption));
    dialog.setLabelText(Q(prompt));
    dialog.setTextValue(Q(initial));
    // QInputDialog has no length limit of its own, so it is set on the line edit inside. A longer
    // initial text is cut in the field, but cancelling still returns it whole.
    if (auto* field = dialog.findChild<QLineEdit*>())
        field->setMaxLength(MaxInputLength);
    const int answer = dialog.exec();
    if (TerminationRequested())
        throw EProgramEnding();
    if (answer != QDialog::Accepted)
        return initial;
    return dialog.textValue().toStdString();
}

std::optional<TCountOptions> TQtDialogs::MoreSettings(const TCountOptions& current)
{
    std::optional<TCountOptions> chosen = AskMoreSettings(owner_, current);
    if (TerminationRequested())
        throw EProgramEnding();
    return chosen;
}

void TQtDialogs::OpenUrl(const std::string& url)
{
    QDesktopServices::openUrl(QUrl(Q(url)));
}
