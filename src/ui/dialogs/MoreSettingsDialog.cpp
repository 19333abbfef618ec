/*
 * Builds a modal form from a TCountOptions, runs it and reads the controls back into a copy. The
 * stages make a round trip through their config.ini text: StagesText fills the table's cells, the
 * user edits them as text, and TableStages joins them again for ParseStages, so judging them is
 * left to the parser. Parsing starts only after the dialog was closed with OK, so a bad entry
 * reaches the caller as an exception and not as a message inside the form.
 */
#include "ui/dialogs/MoreSettingsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <iterator>

#include "countdown/StagesText.h"
#include "countdown/TimesLine.h"
#include "texts/AppTexts.h"

namespace {

// Headers, cells and the split of a stage's line share this count, so NewStageRow needs an entry
// for each column. The text column must stay last, because it alone may contain commas.
constexpr int StageFields = static_cast<int>(std::size(AppTexts::StageColumns));

QString Text(const char* text)
{
    return QString::fromUtf8(text);
}

// A control under its label, which Alt and the label's letter move to.
void AddLabelledRow(QFormLayout* layout, QDialog* dialog, const char* label, QWidget* control)
{
    auto* caption = new QLabel(Text(label), dialog);
    caption->setBuddy(control);
    layout->addRow(caption, control);
}

// A list of captions in the order of the choice's numbers, the current one shown.
template <std::size_t Count>
QComboBox* AddChoiceRow(QFormLayout* layout, QDialog* dialog, const char* name, const char* label,
                        const char* const (&captions)[Count], int current)
{
    auto* list = new QComboBox(dialog);
    list->setObjectName(QString::fromLatin1(name));
    for (const char* caption : captions)
        list->addItem(Text(caption));
    list->setCurrentIndex(current);
    AddLabelledRow(layout, dialog, label, list);
    return list;
}

// One row per stage, each cell its field as config.ini writes it, edited
// in place from the keyboard (F2 or typing).
QTableWidget* StagesTable(QDialog* dialog, const std::vector<TWarningStage>& stages)
{
    auto* table = new QTableWidget(0, StageFields, dialog);
    table->setObjectName(QStringLiteral("stages"));
    QStringList headers;
    for (const char* column : AppTexts::StageColumns)
        headers << Text(column);
    table->setHorizontalHeaderLabels(headers);
    table->horizontalHeader()->setStretchLastSection(true);
    // Rows need no numbers, and without them no unnamed "select all" corner.
    table->verticalHeader()->hide();
    table->setTabKeyNavigation(false); // Tab leaves the table, as in every other control
    for (const TWarningStage& stage : stages) {
        // Each stage is written on its own, so the line holds no other stage's fields. A line
        // x,y,z,a,b splits into five pieces: cells 0 to 2 take x, y and z, and cell 3 gets a,b
        // joined again.
        const QStringList fields = QString::fromStdString(StagesText({stage})).split(QLatin1Char(','));
        const int row = table->rowCount();
        table->insertRow(row);
        for (int field = 0; field < StageFields; ++field) {
            // The text is all after the third comma.
            const QString value =
                field + 1 < StageFields ? fields[field] : fields.mid(field).join(QLatin1Char(','));
            table->setItem(row, field, new QTableWidgetItem(value));
        }
    }
    return table;
}

// Appends a row after the last one, whichever row is current, and fills it with the preset texts.
// Moving both the current cell and the focus there lets the user type into the new stage straight
// away.
void AddStage(QTableWidget* table)
{
    const int row = table->rowCount();
    table->insertRow(row);
    for (int field = 0; field < StageFields; ++field)
        table->setItem(row, field, new QTableWidgetItem(Text(AppTexts::NewStageRow[field])));
    table->setCurrentCell(row, 0);
    table->setFocus();
}

// The rows as one config.ini line; throws EConvertError naming it when a
// row is no stage.
std::vector<TWarningStage> TableStages(const QTableWidget* table)
{
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList fields;
        for (int field = 0; field < StageFields; ++field) {
            // A cell without an item gives null. It becomes an empty field, so that the row keeps
            // all its commas and the fields after it keep their places.
            const QTableWidgetItem* item = table->item(row, field);
            fields << (item ? item->text().trimmed() : QString());
        }
        rows << fields.join(QLatin1Char(','));
    }
    // With no rows left the parser is given an empty string.
    return ParseStages(rows.join(QLatin1Char(';')).toStdString());
}

} // namespace

std::optional<TCountOptions> AskMoreSettings(QWidget* owner, const TCountOptions& current)
{
    // The dialog lives on the stack and is the parent of its controls, so they are all gone on
    // return, or when a parser throws; their values have to be read out before that.
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("moreSettings"));
    dialog.setWindowTitle(Text(AppTexts::MoreSettingsTitle));
    auto* layout = new QFormLayout(&dialog);

    auto* overtime = new QCheckBox(Text(AppTexts::OvertimeCaption), &dialog);
    overtime->setObjectName(QStringLiteral("overtime"));
    overtime->setChecked(current.overtime);
    layout->addRow(overtime);

    QComboBox* digits = AddChoiceRow(layout, &dialog, "digits", AppTexts::DigitsFormatLabel,
                                     AppTexts::DigitsFormatCaptions, static_cast<int>(current.digits));

    QTableWidget* stages = StagesTable(&dialog, current.stages);
    // Label and table each get a row across both columns, which gives the table the full width;
    // AddLabelledRow would set them side by side.
    auto* stagesLabel = new QLabel(Text(AppTexts::StagesLabel), &dialog);
    stagesLabel->setBuddy(stages);
    layout->addRow(stagesLabel);
    layout->addRow(stages);
    auto* stageKeys = new QHBoxLayout;
    auto* add = new QPushButton(Text(AppTexts::AddStageCaption), &dialog);
    auto* remove = new QPushButton(Text(AppTexts::RemoveStageCaption), &dialog);
    for (QPushButton* key : {add, remove}) {
        key->setAutoDefault(false); // Enter keeps confirming the dialog
        stageKeys->addWidget(key);
    }
    QObject::connect(add, &QPushButton::clicked, stages, [stages] { AddStage(stages); });
    QObject::connect(remove, &QPushButton::clicked, stages, [stages] {
        // The current row is -1 when no cell is current, as in an empty table; the click then does
        // nothing.
        if (stages->currentRow() >= 0)
            stages->removeRow(stages->currentRow());
    });
    layout->addRow(stageKeys);

    QComboBox* timesLine = AddChoiceRow(layout, &dialog, "timesLine", AppTexts::TimesLineLabel,
                                        AppTexts::TimesLineCaptions, static_cast<int>(current.timesLine));
    auto* extra = new QLineEdit(QString::fromStdString(ExtraPercentsText(current.extraPercents)), &dialog);
    extra->setObjectName(QStringLiteral("extra"));
    extra->setPlaceholderText(Text(AppTexts::ExtraPercentsHint));
    AddLabelledRow(layout, &dialog, AppTexts::ExtraPercentsLabel, extra);

    auto* keepCount = new QCheckBox(Text(AppTexts::KeepCountCaption), &dialog);
    keepCount->setObjectName(QStringLiteral("keepCount"));
    keepCount->setChecked(current.keepCount);
    layout->addRow(keepCount);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addRow(buttons);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Starting from a copy keeps the value of any option that has no control here.
    TCountOptions chosen = current;
    chosen.overtime = overtime->isChecked();
    chosen.digits = static_cast<TDigitsFormat>(digits->currentIndex());
    // This and ParseExtraPercents below may throw. Only the local copy has been changed by then,
    // so the caller's options stay as they were.
    chosen.stages = TableStages(stages);
    chosen.timesLine = static_cast<TTimesLine>(timesLine->currentIndex());
    chosen.extraPercents = ParseExtraPercents(extra->text().trimmed().toStdString());
    chosen.keepCount = keepCount->isChecked();
    return chosen;
}
