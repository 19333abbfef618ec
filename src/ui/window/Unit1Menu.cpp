// The context menu, whole in one table, and the commands only it runs. Its
// items also work as shortcuts while the menu is closed.
#include <QAction>
#include <QMenu>

#include "display/ScreenModeSwitcher.h"
#include "texts/AppTexts.h"
#include "ui/window/ResolutionItems.h"
#include "ui/window/Unit1.h"

namespace {

enum class TEntryKind { Command, Check, Separator, Submenu, EndSubmenu, Resolutions, Screens };

struct TMenuEntry {
    TEntryKind kind;
    const char* name = nullptr;
    const char* caption = nullptr;
    int shortcut = 0;
    void (TForm1::*command)() = nullptr;
    // A check item without a handler shows its mark but switches nothing.
    void (TForm1::*check)(bool) = nullptr;
    bool checked = false;
};

QAction* AddItem(QMenu* menu, const char* name, const QString& caption)
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

void AddSeparator(QMenu* menu, const char* name)
{
    menu->addSeparator()->setObjectName(QString::fromLatin1(name));
}

// Locks and unlocks: three keys together, which no clicker sends and no
// hand rests on; not Ctrl+Alt+L, the desktop's own screen lock.
constexpr int LockKeys = QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_L).toCombined();

} // namespace

void TForm1::CreateMenu()
{
    using K = TEntryKind;
    const TMenuEntry entries[] = {
        {K::Command, "N3", AppTexts::StartCaption, Qt::Key_F1, &TForm1::N3Click},
        {K::Command, "N4", AppTexts::StopCaption, Qt::Key_F2, &TForm1::N4Click},
        {K::Command, "N5", AppTexts::OptionsCaption, Qt::Key_F3, &TForm1::N5Click},
        {K::Separator, "N2"},
        {K::Submenu, "N9", AppTexts::ShowHideCaption},
        {K::Check, "N10", AppTexts::ShowTitleCaption, 0, nullptr, &TForm1::N10Click, true},
        {K::Check, "N11", AppTexts::ShowClockCaption, 0, nullptr, &TForm1::N11Click, true},
        {K::Check, "N12", AppTexts::ShowBadgeCaption, 0, nullptr, nullptr, true},
        {K::EndSubmenu},
        {K::Check, "N1", AppTexts::FullScreenCaption, Qt::Key_F4, nullptr, &TForm1::N1Click, false},
        {K::Submenu, "N13", AppTexts::ResolutionsCaption},
        {K::Resolutions},
        {K::EndSubmenu},
        {K::Command, "N6", AppTexts::AboutCaption, Qt::Key_F5, &TForm1::N6Click},
        // What the designed timer did not have, in a group of its own, so
        // that the designed items keep their places and 退出程序 stays last.
        {K::Separator, "N18"},
        // Its keys are the window's own (keyPressEvent): a clicker's B must
        // still reach the options panel's field.
        {K::Command, "N20", AppTexts::PauseCaption, 0, &TForm1::N20Click},
        {K::Command, "N22", AppTexts::LockCaption, LockKeys, &TForm1::N22Click},
        {K::Command, "N21", AppTexts::MoreSettingsCaption, 0, &TForm1::N21Click},
        {K::Submenu, "N19", AppTexts::ScreensCaption},
        {K::Screens},
        {K::EndSubmenu},
        {K::Command, "N15", AppTexts::RemoteCaption, 0, &TForm1::N15Click},
        {K::Command, "N16", AppTexts::RevokeDevicesCaption, 0, &TForm1::N16Click},
        {K::Command, "N17", AppTexts::OpenPairingCaption, 0, &TForm1::N17Click},
        {K::Separator, "N7"},
        {K::Command, "N8", AppTexts::QuitCaption, 0, &TForm1::N8Click},
    };

    pm1 = new QMenu(this);
    pm1->setObjectName(QStringLiteral("pm1"));
    pm1->setSeparatorsCollapsible(false);
    QMenu* menu = pm1;
    for (const TMenuEntry& entry : entries) {
        switch (entry.kind) {
        case K::Separator:
            AddSeparator(menu, entry.name);
            continue;
        case K::Submenu:
            menu = pm1->addMenu(QString::fromUtf8(entry.caption));
            menu->menuAction()->setObjectName(QString::fromLatin1(entry.name));
            menu->setSeparatorsCollapsible(false);
            continue;
        case K::EndSubmenu:
            menu = pm1;
            continue;
        case K::Resolutions:
            AddResolutionItems(menu);
            continue;
        case K::Screens:
            // Screens come and go: listed as they are when the menu opens.
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillScreenItems(menu); });
            FillScreenItems(menu);
            continue;
        case K::Command:
        case K::Check:
            break;
        }
        QAction* item = AddItem(menu, entry.name, QString::fromUtf8(entry.caption));
        if (entry.shortcut)
            item->setShortcut(entry.shortcut);
        if (entry.command)
            connect(item, &QAction::triggered, this, [this, handler = entry.command] { (this->*handler)(); });
        if (entry.kind != K::Check)
            continue;
        item->setCheckable(true);
        item->setChecked(entry.checked);
        if (entry.check)
            connect(item, &QAction::triggered, this,
                    [this, handler = entry.check](bool checked) { (this->*handler)(checked); });
        else
            connect(item, &QAction::triggered, item, [item] { item->setChecked(true); });
    }
    N1 = pm1->findChild<QAction*>(QStringLiteral("N1"));
    N22 = pm1->findChild<QAction*>(QStringLiteral("N22"));
    pm2 = new QMenu(this);
    pm2->setObjectName(QStringLiteral("pm2"));
    pm2->addAction(N22);
    // Until the remote view takes them (HandleRemoteItems).
    for (const char* remote : {"N15", "N16", "N17"})
        pm1->findChild<QAction*>(QString::fromLatin1(remote))->setVisible(false);

    // The shortcuts work while the menu is closed, whichever control has the focus.
    addActions(pm1->actions());
}

void TForm1::AddResolutionItems(QMenu* menu)
{
    for (const TResolutionItem& resolution : ResolutionItems) {
        if (resolution.separatorBefore)
            AddSeparator(menu, "N14");
        const QString caption = QString::fromUtf8(AppTexts::ResolutionCaption)
                                    .arg(resolution.width)
                                    .arg(resolution.height)
                                    .arg(resolution.refresh);
        QAction* item = AddItem(menu, resolution.objectName, caption);
        connect(item, &QAction::triggered, this, [this, &resolution] { ResolutionItemClick(resolution); });
    }
}

void TForm1::ResolutionItemClick(const TResolutionItem& item)
{
    services_.screenModes.SetResolution(item.width, item.height);
    services_.screenModes.SetRefreshRate(item.refresh);
}
