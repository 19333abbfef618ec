// The title above the digits, and the items that show or hide it and the clock.
#include <QLabel>

#include "settings/SettingsStore.h"
#include "texts/AppTexts.h"
#include "ui/dialogs/Dialogs.h"
#include "ui/window/Unit1.h"

void TForm1::lbl7Click()
{
    if (locked_)
        return;
    RunShowingErrorBox([this] {
        const std::string title = services_.dialogs.InputBox(
            AppTexts::TitleDialogCaption, AppTexts::TitleDialogPrompt, lbl7->text().toStdString());
        WriteTitle(QString::fromStdString(title));
    });
}

void TForm1::WriteTitle(const QString& title)
{
    lbl7->setText(title);
    ShownStateChanged();
    if (settings_)
        settings_->WriteText(SettingsKeys::Section, SettingsKeys::Title, lbl7->text().toStdString());
}

void TForm1::N10Click(bool checked)
{
    lbl7->setVisible(checked);
}

void TForm1::N11Click(bool checked)
{
    lbl2->setVisible(checked);
}
