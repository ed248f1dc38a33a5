#pragma once
// Collects the messages shown while the object lives, instead of dialogs.
#include "kernel/base/Messages.h"

#include <QStringList>

class TShownMessages
{
public:
    TShownMessages()
        : FScope([this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
              Texts << Msg;
              return true;
          })
    {
    }
    QStringList Texts;

private:
    TMessagePresenterScope FScope;
};
