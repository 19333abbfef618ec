// The lock against accidents: a stray key, a click on the title or a
// reach for the menu must not stop or change a count that matters. It
// guards against people only: a signal, a logout or a shutdown still ends
// the program as ever, and a paired phone keeps its commands.
#include <QAction>
#include <QLabel>
#include <QMenu>

#include "texts/AppTexts.h"
#include "ui/dialogs/Dialogs.h"
#include "ui/window/OptionsPanel.h"
#include "ui/window/Unit1.h"

namespace {

// The unlock's own item aside, every item and those of its submenus.
void EnableItems(const QMenu* menu, const QAction* unlock, bool enabled)
{
    for (QAction* item : menu->actions()) {
        if (item == unlock)
            continue;
        item->setEnabled(enabled);
        if (item->menu())
            EnableItems(item->menu(), unlock, enabled);
    }
}

}

void TForm1::N22Click()
{
    SetLocked(!locked_);
}

void TForm1::SetLocked(bool locked)
{
    locked_ = locked;
    N22->setText(QString::fromUtf8(locked ? AppTexts::UnlockCaption : AppTexts::LockCaption));
    // A disabled item neither runs nor answers its key.
    EnableItems(pm1, N22, !locked);
    pnl2->setEnabled(!locked);
    lbl9->raise();
    lbl9->setVisible(locked);
}

bool TForm1::MayClose()
{
    if (!locked_ || applicationQuitting_)
        return true;
    bool close = false;
    // A signal while the question is up ends the program anyway.
    RunShowingErrorBox([this, &close] { close = services_.dialogs.AskYesNo(AppTexts::LockedCloseQuestion); });
    return close;
}
