// The lock against accidents: every key, click and menu command a person
// may hit by mistake does nothing until the lock is taken off again; the
// close box asks; the system's own ending and the remote still go through.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>

#include "FormFixture.h"
#include "tick/TickTimer.h"

namespace {

const std::string Config = "[main]\r\ntime=120\r\n";

struct TAccident {
    const char* name;
    // Brings the window where the accident would change something.
    std::function<void()> before;
    std::function<void()> hit;
    std::function<bool()> happened;
};

class LockFixture : public FormFixture {
protected:
    bool Ticking() { return form->findChild<TTickTimer*>(QStringLiteral("tmr1"))->isActive(); }
    void LockKeys() { QTest::keyClick(form.get(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier); }
    bool FullScreen() { return form->windowState().testFlag(Qt::WindowFullScreen); }
    // The context menu a right click on the digits opens.
    QMenu* RightClick()
    {
        QWidget* digits = Find<QWidget>("shp1");
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 10), digits->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(digits, &click);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
};

using LockedWindow = LockFixture;

TEST_F(LockedWindow, RefusesEveryKeyClickAndMenuCommandAndTheyWorkAgainOnceUnlocked)
{
    int remoteShown = 0, revoked = 0, pairingOpened = 0;
    const auto nothing = [] {};
    const auto counting = [this] { Key(Qt::Key_F1); };
    const auto key = [this](Qt::Key pressed) { return [this, pressed] { Key(pressed); }; };
    const auto item = [this](const char* name) { return [this, name] { Item(name)->trigger(); }; };
    const auto paused = [this] { return Label("lbl8")->isVisible(); };
    const auto stopped = [this] { return !Ticking(); };
    const auto started = [this] { return Ticking(); };
    const auto closed = [this] { return !form->isVisible(); };
    const auto panelShown = [this] { return Panel()->isVisible(); };
    const auto aboutShown = [this] { return !dialogs.informations.empty(); };
    const auto fullScreen = [this] { return FullScreen(); };
    const std::vector<TAccident> accidents{
        {"F1", nothing, key(Qt::Key_F1), started},
        {"F2", counting, key(Qt::Key_F2), stopped},
        {"F3", nothing, key(Qt::Key_F3), panelShown},
        {"F4", nothing, key(Qt::Key_F4), fullScreen},
        {"F5", nothing, key(Qt::Key_F5), aboutShown},
        {"ESC", nothing, key(Qt::Key_Escape), closed},
        {"B", counting, key(Qt::Key_B), paused},
        {"PageUp", counting, key(Qt::Key_PageUp), paused},
        {"PageDown", counting, key(Qt::Key_PageDown), paused},
        {"title click", nothing, [this] { QTest::mouseClick(Label("lbl7"), Qt::LeftButton); },
         [this] { return !dialogs.inputs.empty(); }},
        {"sponsor badge click", nothing, [this] { QTest::mouseClick(Find<QWidget>("img1"), Qt::LeftButton); },
         [this] { return !dialogs.urls.empty(); }},
        {"options panel's 确定", key(Qt::Key_F3), [this] { Apply("倒计时5分钟"); },
         [this] { return ConfigFile() != Config; }},
        {"N3 开始", nothing, item("N3"), started},
        {"N4 停止", counting, item("N4"), stopped},
        {"N5 倒计时选项设定", nothing, item("N5"), panelShown},
        {"N10 是否显示标题", nothing, item("N10"), [this] { return !Label("lbl7")->isVisible(); }},
        {"N11 是否显示下方小时间", nothing, item("N11"), [this] { return !Label("lbl2")->isVisible(); }},
        {"N1 全屏幕", nothing, item("N1"), fullScreen},
        {"a screen mode", nothing, item("N1440X960701"), [this] { return !display->applied.empty(); }},
        {"N6 关于本程序", nothing, item("N6"), aboutShown},
        {"N20 暂停/继续", counting, item("N20"), paused},
        {"N21 更多设置…", nothing, item("N21"), [this] { return !dialogs.moreSettingsShown.empty(); }},
        {"N15 手机遥控与多屏显示…", nothing, item("N15"), [&] { return remoteShown > 0; }},
        {"N16 撤销所有遥控设备", nothing, item("N16"), [&] { return revoked > 0; }},
        {"N17 允许手机配对", nothing, item("N17"), [&] { return pairingOpened > 0; }},
        {"N8 退出程序", nothing, item("N8"), closed},
    };
    for (const TAccident& accident : accidents) {
        Destroy();
        dialogs = {};
        remoteShown = revoked = pairingOpened = 0;
        Create(Config);
        form->HandleRemoteItems({[&] { ++remoteShown; }, [&] { ++revoked; }, [&] { ++pairingOpened; }});
        accident.before();
        display->applied.clear();
        LockKeys();
        ASSERT_TRUE(form->Locked()) << accident.name;
        accident.hit();
        EXPECT_FALSE(accident.happened()) << accident.name << " while locked";
        EXPECT_TRUE(dialogs.yesNoQuestions.empty()) << accident.name;
        LockKeys();
        ASSERT_FALSE(form->Locked()) << accident.name;
        accident.hit();
        EXPECT_TRUE(accident.happened()) << accident.name << " once unlocked";
    }
}

TEST_F(LockedWindow, ShowsItsMarkOffersOnlyTheUnlockAndIsNotKept)
{
    Create(Config);
    QLabel* mark = Label("lbl9");
    EXPECT_FALSE(mark->isVisible());
    Key(Qt::Key_F1);
    Item("N22")->trigger();
    EXPECT_TRUE(form->Locked());
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->text().toStdString(), "已锁定");
    // In the strip above the title: clear of the title, the digits and the clock.
    for (const char* other : {"lbl7", "pnl1", "lbl2"})
        EXPECT_FALSE(mark->geometry().intersects(Find<QWidget>(other)->geometry())) << other;

    QMenu* menu = RightClick();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> offered;
    for (QAction* entry : menu->actions())
        if (entry->isVisible())
            offered.push_back(entry->text().toStdString() + " " + entry->shortcut().toString().toStdString());
    EXPECT_EQ(offered, std::vector<std::string>{"解除锁定 Ctrl+Shift+L"});
    menu->actions().front()->trigger();
    menu->close();
    EXPECT_FALSE(form->Locked());
    EXPECT_FALSE(mark->isVisible());
    EXPECT_EQ(Item("N22")->text().toStdString(), "锁定");
    // Unlocked, the whole menu is back.
    menu = RightClick();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName().toStdString(), "pm1");
    menu->close();

    // The count went on throughout; config.ini never heard of the lock.
    EXPECT_TRUE(Ticking());
    EXPECT_EQ(ConfigFile(), Config);
}

TEST_F(LockedWindow, TheCloseBoxAsksFirstAndOnlyYesCloses)
{
    Create(Config);
    LockKeys();
    dialogs.nextYesNo = {false};
    form->close();
    EXPECT_EQ(dialogs.yesNoQuestions, std::vector<std::string>{"计时已锁定，确定要关闭吗？"});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(cues.closed, 0);
    EXPECT_TRUE(dialogs.urls.empty());

    dialogs.nextYesNo = {true};
    form->close();
    EXPECT_EQ(dialogs.yesNoQuestions.size(), 2u);
    EXPECT_FALSE(form->isVisible());
    // Closed as the designed window closes.
    EXPECT_EQ(cues.closed, 1);
    EXPECT_EQ(dialogs.urls.size(), 1u);
}

// A logout or a shutdown asks the application to quit, which closes its
// windows: a locked one closes without a question nobody would answer.
TEST_F(LockedWindow, TheSystemsQuitClosesItWithoutAQuestion)
{
    Create(Config);
    LockKeys();
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    // Should the close be refused, the loop would run on: ended here as failed.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(dialogs.yesNoQuestions.empty());
    EXPECT_FALSE(form->isVisible());
}

} // namespace
