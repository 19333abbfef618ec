/*
 * Builds a modal dialog from the current options, waits for the answer and returns a changed copy,
 * or nothing when it is not accepted.
 */
#include "ui/MoreSettingsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>

#include "texts/AppTexts.h"

std::optional<TCountOptions> AskMoreSettings(QWidget* owner, const TCountOptions& current)
{
    // Lives on the stack and owns the controls, which stay readable after exec() until the
    // function returns.
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("moreSettings"));
    dialog.setWindowTitle(QString::fromUtf8(AppTexts::MoreSettingsTitle));
    auto* layout = new QFormLayout(&dialog);

    auto* overtime = new QCheckBox(QString::fromUtf8(AppTexts::OvertimeCaption), &dialog);
    overtime->setObjectName(QStringLiteral("overtime"));
    overtime->setChecked(current.overtime);
    layout->addRow(overtime);

    auto* digits = new QComboBox(&dialog);
    digits->setObjectName(QStringLiteral("digits"));
    for (const char* caption : AppTexts::DigitsFormatCaptions)
        digits->addItem(QString::fromUtf8(caption));
    // The list index is the enum's value, here and when read back, so DigitsFormatCaptions must
    // keep the order of TDigitsFormat.
    digits->setCurrentIndex(static_cast<int>(current.digits));
    auto* digitsLabel = new QLabel(QString::fromUtf8(AppTexts::DigitsFormatLabel), &dialog);
    digitsLabel->setBuddy(digits);
    layout->addRow(digitsLabel, digits);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addRow(buttons);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Starts from the current options, so a field without a control here keeps its value.
    TCountOptions chosen = current;
    chosen.overtime = overtime->isChecked();
    chosen.digits = static_cast<TDigitsFormat>(digits->currentIndex());
    return chosen;
}
