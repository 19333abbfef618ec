// The program's real boxes, with Qt's own texts loaded the way the program
// loads them: their buttons read and announce "确定" and "取消".
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <functional>
#include <string>
#include <vector>

#include "countdown/Errors.h"
#include "ui/dialogs/ChineseQtTexts.h"
#include "ui/dialogs/QtDialogs.h"

namespace {

// A button as it is shown and as a screen reader announces it. The equality lets EXPECT_EQ compare
// whole lists, and the stream operator makes a failure print readable pairs such as 确定/确定.
struct TButton {
    std::string text;
    std::string accessibleName;
    bool operator==(const TButton& other) const
    {
        return text == other.text && accessibleName == other.accessibleName;
    }
    friend std::ostream& operator<<(std::ostream& out, const TButton& button)
    {
        return out << button.text << "/" << button.accessibleName;
    }
};

class DialogButtons : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InstallChineseQtTexts(translator, QStringLiteral(KELVO_RUNTIME_DIR)));
        QObject::connect(&typist_, &QTimer::timeout, [this] {
            QWidget* box = QApplication::activeModalWidget();
            if (box == nullptr || !box->isVisible() || box->focusWidget() == nullptr)
                return;
            typist_.stop();
            keys_(box);
        });
    }

    // Types the keys once the next box is up and one of its controls has the focus.
    void TypeWhenUp(std::function<void(QWidget*)> keys)
    {
        keys_ = std::move(keys);
        typist_.start(10);
    }
    void TearDown() override { QCoreApplication::removeTranslator(&translator); }

    // Opens a box, reads its buttons once it is up, and closes it.
    static std::vector<TButton> ButtonsOf(const std::function<void()>& open)
    {
        std::vector<TButton> buttons;
        QTimer reader;
        QObject::connect(&reader, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            reader.stop();
            for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
                if (!button->isVisible())
                    continue;
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
                buttons.push_back({button->text().remove(QLatin1Char('&')).toStdString(),
                                   accessible ? accessible->text(QAccessible::Name).toStdString() : ""});
            }
            box->reject();
        });
        reader.start(10);
        open();
        return buttons;
    }

    QTranslator translator;
    TQtDialogs dialogs;

private:
    QTimer typist_;
    std::function<void(QWidget*)> keys_;
};

TEST_F(DialogButtons, ComeFromTheTranslationsFolderBesideTheProgram)
{
    // The path tells which file was really loaded, so a translation found in some other folder
    // does not pass.
    EXPECT_EQ(translator.filePath().toStdString(),
              std::string(KELVO_RUNTIME_DIR) + "/" + QtTranslationsFolder + "/qtbase_zh_CN.qm");
}

TEST_F(DialogButtons, ReadAndAnnounceChineseInEveryBox)
{
    const TButton ok{"确定", "确定"};
    const TButton cancel{"取消", "取消"};
    struct TBox {
        const char* name;
        std::function<void(TQtDialogs&)> open;
        std::vector<TButton> buttons;
    };
    for (const TBox& box : {
             TBox{
                 "input box", [](TQtDialogs& d) { d.InputBox("自定义标题", "请输入标题", "期中"); }, {ok, cancel}},
             TBox{"error box", [](TQtDialogs& d) { d.ShowError("'abc' is not a valid integer value."); }, {ok}},
             TBox{"message box", [](TQtDialogs& d) { d.ShowMessage("没有声音"); }, {ok}},
             TBox{"question",
                  [](TQtDialogs& d) { d.AskYesNo("计时已锁定，确定要关闭吗？"); },
                  {{"是(Y)", "是(Y)"}, {"否(N)", "否(N)"}}},
             TBox{"about box", [](TQtDialogs& d) { d.ShowInformation("关于本程序", "Kelvo"); }, {ok}},
             TBox{"more settings",
                  [](TQtDialogs& d) { d.MoreSettings({}); },
                  {{"到时后继续计时（超时）(O)", "到时后继续计时（超时）(O)"},
                   {"添加阶段(A)", "添加阶段(A)"},
                   {"删除阶段(R)", "删除阶段(R)"},
                   {"崩溃或断电后可继续计时(K)", "崩溃或断电后可继续计时(K)"},
                   ok,
                   cancel}},
         })
        EXPECT_EQ(ButtonsOf([&] { box.open(dialogs); }), box.buttons) << box.name;
}

// "更多设置" without a mouse: Tab goes from control to control, Enter takes
// what was chosen, ESC nothing.
TEST_F(DialogButtons, MoreSettingsAreChosenFromTheKeyboard)
{
    std::optional<TCountOptions> chosen;
    TypeWhenUp([](QWidget* box) {
        QTest::keyClick(box->focusWidget(), Qt::Key_Space); // the overtime box, first
        QTest::keyClick(box->focusWidget(), Qt::Key_Tab);
        QTest::keyClick(box->focusWidget(), Qt::Key_Down); // the digits' list
        QTest::keyClick(box->focusWidget(), Qt::Key_Return);
    });
    chosen = dialogs.MoreSettings({});
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(chosen->overtime);
    EXPECT_EQ(chosen->digits, TDigitsFormat::MinutesSeconds);

    TypeWhenUp([](QWidget* box) {
        QTest::keyClick(box->focusWidget(), Qt::Key_Space);
        QTest::keyClick(box->focusWidget(), Qt::Key_Escape);
    });
    EXPECT_FALSE(dialogs.MoreSettings({}));
}

// A warning stage is added and edited without a mouse: its row starts as
// five minutes left, orange; F2 edits the focused cell in place.
TEST_F(DialogButtons, WarningStagesAreEditedFromTheKeyboard)
{
    TypeWhenUp([](QWidget* box) {
        for (int i = 0; i < 3; ++i) // past the overtime box, the digits' list and the stages
            QTest::keyClick(box->focusWidget(), Qt::Key_Tab);
        QTest::keyClick(box->focusWidget(), Qt::Key_Space); // 添加阶段: the new row has the focus
        QTest::keyClick(box->focusWidget(), Qt::Key_F2);
        QTest::keyClick(box->focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box->focusWidget(), QStringLiteral("60"));
        QTest::keyClick(box->focusWidget(), Qt::Key_Return); // the cell takes it
        // The closed editor goes later, so Enter is given to the box itself.
        QTest::keyClick(box, Qt::Key_Return); // the dialog takes it all
    });
    TCountOptions current;
    current.stages = {{300, 0x00ff00, TCue::EndCue, "还剩5分钟, 请检查"}};
    const std::optional<TCountOptions> chosen = dialogs.MoreSettings(current);
    ASSERT_TRUE(chosen);
    ASSERT_EQ(chosen->stages.size(), 2u);
    EXPECT_EQ(chosen->stages[0].secondsLeft, 300) << "a kept stage comes back as it was";
    EXPECT_EQ(chosen->stages[0].colour, 0x00ff00U);
    EXPECT_EQ(chosen->stages[0].cue, TCue::EndCue);
    EXPECT_EQ(chosen->stages[0].text, "还剩5分钟, 请检查");
    EXPECT_EQ(chosen->stages[1].secondsLeft, 60);
    EXPECT_EQ(chosen->stages[1].colour, 0xff8000U);
    EXPECT_EQ(chosen->stages[1].cue, std::nullopt);
    EXPECT_EQ(chosen->stages[1].text, "还剩5分钟");
}

// The start and end line and its extra times from the keyboard: the list
// after the stages' keys, then the percents; a percent out of 1 to 200 is
// the error of a number that is none, and nothing is chosen.
TEST_F(DialogButtons, TheTimesLineAndItsExtraTimesAreChosenFromTheKeyboard)
{
    const auto choose = [this](const QString& typed) {
        TypeWhenUp([typed](QWidget* box) {
            // Past the overtime box, the digits' list, the stages and their two keys.
            for (int i = 0; i < 5; ++i)
                QTest::keyClick(box->focusWidget(), Qt::Key_Tab);
            QTest::keyClick(box->focusWidget(), Qt::Key_Down);
            QTest::keyClick(box->focusWidget(), Qt::Key_Down); // with seconds
            QTest::keyClick(box->focusWidget(), Qt::Key_Tab);
            QTest::keyClick(box->focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box->focusWidget(), typed);
            QTest::keyClick(box->focusWidget(), Qt::Key_Return);
        });
    };
    choose(QStringLiteral("25, 50"));
    const std::optional<TCountOptions> chosen = dialogs.MoreSettings({});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->timesLine, TTimesLine::Seconds);
    EXPECT_EQ(chosen->extraPercents, (std::vector<std::int32_t>{25, 50}));

    for (const char* bad : {"25,300", "0", "25;50"}) {
        choose(QString::fromLatin1(bad));
        EXPECT_THROW(dialogs.MoreSettings({}), EConvertError) << bad;
    }
}

} // namespace
