/*
 * Runs the postponed refresh of an administration page and keeps the list of page classes, which a
 * scope object can swap out and restore.
 */
#include "kernel/users/gui/AdminFrame.h"

TAdminFrame::TAdminFrame(QWidget* Owner) : TxFrame(Owner) {}

void TAdminFrame::DoOnShow()
{
    TxFrame::DoOnShow();
    if (FUpdating) {
        // The flag falls only after Update returns, so an exception leaves the refresh pending.
        Update();
        FUpdating = false;
    }
}

QList<TAdminFrameClass>& AdminFrameRegistry()
{
    static QList<TAdminFrameClass> registry;
    return registry;
}

void RegisterAdminFrame(const TAdminFrameClass& Class) { AdminFrameRegistry().append(Class); }

TAdminFrameRegistryScope::TAdminFrameRegistryScope() : FSaved(std::exchange(AdminFrameRegistry(), {})) {}

TAdminFrameRegistryScope::~TAdminFrameRegistryScope() { AdminFrameRegistry() = std::move(FSaved); }
