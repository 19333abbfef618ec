/*
 * Builds the panel's controls at fixed places of a 329 x 202 design, hands their events on as the
 * panel's own signals and reads the user's choices back from them. The constructor does all the
 * building; afterwards the getters ask the live controls, so no copy of a choice can fall out of
 * step. The threshold has no getter: it leaves only as text, through thresholdEdited.
 * SetDesignScale relies on the designed rectangles that the constructor handed to layout_.
 */
#include "ui/window/OptionsPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "countdown/DurationChoices.h"
#include "texts/AppTexts.h"
#include "ui/window/DesignFonts.h"
#include "ui/window/DesignScale.h"
#include "ui/window/WindowLook.h"

namespace {

constexpr int HeadingPixels = 14;
const QColor HeadingBlue(0, 128, 255);

QFont HeadingFont(double scale)
{
    return DesignFontPixels(DesignFamilies::Song, ScaledLength(HeadingPixels, scale), true);
}

// The parent owns the control and deletes it, so callers may drop the pointer.
template <typename T>
T* Place(QWidget* parent, const char* name, QRect rect)
{
    auto* control = new T(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(rect);
    return control;
}

QLabel* PlaceLabel(QWidget* parent, const char* name, QRect rect, const char* text)
{
    auto* label = Place<QLabel>(parent, name, rect);
    label->setTextFormat(Qt::PlainText);
    label->setText(QString::fromUtf8(text));
    return label;
}

QRadioButton* PlaceRadio(QWidget* parent, const char* name, QRect rect, const char* text)
{
    auto* radio = Place<QRadioButton>(parent, name, rect);
    radio->setText(QString::fromUtf8(text));
    WindowLook::SetTextColor(radio, Qt::black);
    return radio;
}

QPushButton* PlaceButton(QWidget* parent, const char* name, QRect rect, const char* text)
{
    auto* button = Place<QPushButton>(parent, name, rect);
    button->setText(QString::fromUtf8(text));
    return button;
}

}

// Starting values are set before the signals are connected, so building the panel reports no
// edits; the window starts from DesignedThreshold and DesignedDigitPoints by itself. The loop at
// the end hands layout_ the children that exist by then: a control made after it would not follow
// the scale.
TOptionsPanel::TOptionsPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pnl2"));
    setFrameShape(QFrame::NoFrame);
    // The face colour of the platform, black texts.
    WindowLook::SetPlatformPalette(this, QApplication::palette());
    WindowLook::SetTextColor(this, Qt::black);
    // A child widget does not fill its ground by default; the digits behind would show through.
    setAutoFillBackground(true);

    pnl3 = PlaceLabel(this, "pnl3", QRect(0, 0, 329, 32), AppTexts::OptionsCaption);
    pnl3->setAlignment(Qt::AlignCenter);
    pnl3->setFont(HeadingFont(1));
    WindowLook::SetBackgroundColor(pnl3, HeadingBlue);

    PlaceLabel(this, "lbl4", QRect(28, 57, 96, 12), AppTexts::DurationLabel);

    cbb1 = Place<QComboBox>(this, "cbb1", QRect(132, 52, 157, 20));
    for (const TDurationChoice& choice : DurationChoices())
        cbb1->addItem(QString::fromStdString(choice.text));
    // The first addItem selects its entry by itself; -1 undoes that, so ChosenText is empty until
    // something is chosen.
    cbb1->setCurrentIndex(-1);

    rb1 = PlaceRadio(this, "rb1", QRect(132, 82, 102, 17), AppTexts::AlwaysSoundCaption);
    QRadioButton* rb2 = PlaceRadio(this, "rb2", QRect(132, 103, 157, 17), AppTexts::LastSecondsCaption);
    rb2->setChecked(true);

    // Sits inside the blanks of rb2's caption.
    auto* edt1 = Place<QLineEdit>(this, "edt1", QRect(176, 103, 27, 20));
    edt1->setText(QString::number(DesignedThreshold));
    connect(edt1, &QLineEdit::textChanged, this, &TOptionsPanel::thresholdEdited);

    PlaceLabel(this, "lbl6", QRect(44, 134, 84, 12), AppTexts::DigitSizeLabel);

    ScrollBar1 = Place<QScrollBar>(this, "ScrollBar1", QRect(132, 131, 157, 17));
    ScrollBar1->setOrientation(Qt::Horizontal);
    // Reachable with Tab, then moved with the arrow keys.
    ScrollBar1->setFocusPolicy(Qt::StrongFocus);
    // The range comes before the value: the default range ends at 99 and would cut 350 down to it.
    ScrollBar1->setRange(200, 500);
    ScrollBar1->setValue(DesignedDigitPoints);
    // A click in the trough moves one point, as an arrow does.
    ScrollBar1->setSingleStep(1);
    ScrollBar1->setPageStep(1);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TOptionsPanel::digitPointsChanged);

    QPushButton* Button2 = PlaceButton(this, "Button2", QRect(131, 158, 75, 25), AppTexts::ApplyCaption);
    QPushButton* Button3 = PlaceButton(this, "Button3", QRect(215, 158, 75, 25), AppTexts::CancelCaption);
    connect(Button2, &QPushButton::clicked, this, &TOptionsPanel::applyClicked);
    connect(Button3, &QPushButton::clicked, this, &TOptionsPanel::cancelClicked);

    // Each call puts its second control right after its first, so the chain is built front to
    // back. Tab reaches both buttons before the slider and the field.
    setTabOrder(cbb1, rb1);
    setTabOrder(rb1, rb2);
    setTabOrder(rb2, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, ScrollBar1);
    setTabOrder(ScrollBar1, edt1);

    // The panel keeps its size: each control stays where it was put.
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        layout_.Add(control, control->geometry(), AnchorLeft | AnchorTop);
}

void TOptionsPanel::SetDesignScale(double scale)
{
    pnl3->setFont(HeadingFont(scale));
    layout_.SetScale(scale, size());
}

QString TOptionsPanel::ChosenText() const
{
    return cbb1->currentText();
}

bool TOptionsPanel::AlwaysSound() const
{
    // Both radio buttons share a parent, so checking one clears the other: false means rb2 is on.
    return rb1->isChecked();
}

int TOptionsPanel::DigitPoints() const
{
    return ScrollBar1->value();
}
