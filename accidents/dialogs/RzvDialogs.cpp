/*
 * Gathers the registrations in one call; the last one covers TfrmProtDb as well.
 */
#include "accidents/dialogs/RzvDialogs.h"

#include "accidents/dialogs/DbNehodaRzvDlg.h"
#include "accidents/dialogs/PopisDarad.h"
#include "accidents/dialogs/PristupDb.h"

void RegisterRzvDialogs()
{
    TDbNehodaRZVDlg::Register();
    TfrmBrwPopNeh::Register();
    TfrmPristupDb::Register();
}
