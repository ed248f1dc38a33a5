#pragma once
// Answers the questions shown while the object lives from a script, in
// order: 'Y' yes, 'N' no, 'C' cancel (also once the script is used up);
// every message's text is recorded, errors, warnings and informations only so.
#include "kernel/base/Messages.h"

#include <QStringList>

#include <deque>

class TScriptedMessages
{
public:
    std::deque<char> Script;
    QStringList Texts;

    TScriptedMessages()
        : FScope([this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int, bool, bool,
                        bool& Checked) {
              Texts << Msg;
              if (Kind != dtQST && Kind != dtTSQ)
                  return true;
              const char a = Script.empty() ? 'C' : Script.front();
              if (!Script.empty())
                  Script.pop_front();
              Checked = a == 'Y';
              return Kind == dtTSQ ? a != 'C' : a == 'Y';
          })
    {
    }

private:
    TMessagePresenterScope FScope;
};
