#pragma once
// The name and the Czech caption of each database action, as the menus,
// tool bars and the text of the running modes show them. The application's
// own actions (dbaApp1 … dbaApp20) and dbaNone have neither. QtCore only.
#include "kernel/base/DbActions.h"

#include <QString>

struct TDbActionText
{
    const char* Name;
    const char* Caption;
};

// The row of an action; an empty row for a value outside the enumeration.
TDbActionText DbActionText(TDBAction Action);
QString DbActionName(TDBAction Action);
QString DbActionCaption(TDBAction Action);
