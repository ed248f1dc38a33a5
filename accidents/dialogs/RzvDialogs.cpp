#include "accidents/dialogs/RzvDialogs.h"

#include "accidents/dialogs/PristupDb.h"

void RegisterRzvDialogs()
{
    TfrmPristupDb::Register();
}
