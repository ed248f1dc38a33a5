/*
 * Points the users' selection hook at the general browser dialog's Select.
 */
#include "kernel/users/gui/UsersBrowser.h"

#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/users/SysAdminMgr.h"

void InstallUsersBrowser()
{
    UsersBrowserSelect = &TBrowserDlg::Select;
}
