#pragma once
// Messages and Yes/No questions that the user may switch off with the check
// box of the message dialog. The switched-off identifiers live in the
// logged-in user's configuration store (section "MapMessages": "Count",
// "MSG0" … and, for a question, "MSGn-value" with the remembered answer), so
// the choice follows the user. Without a configuration manager or store every
// message is shown and nothing is remembered.
#include "kernel/base/Messages.h"

#include <QString>

// The section of the switched-off messages and its keys: the number of
// entries, the identifier of entry n and the remembered answer of entry n.
inline const QString MapMessagesSection = QStringLiteral("MapMessages");
inline const QString MapMessagesCountKey = QStringLiteral("Count");
inline QString MapMessageKey(int Index)
{
    return QStringLiteral("MSG") + QString::number(Index);
}
inline QString MapMessageValueKey(int Index)
{
    return MapMessageKey(Index) + QStringLiteral("-value");
}

// Shows Text as a dialog of Kind captioned with the application title, " - "
// and CaptionWord, unless MsgId (compared exactly) is switched off; ticking
// the check box switches it off.
void ShowOptionalMsg(TAniDialogType Kind, const QString& CaptionWord, const QString& MsgId, const QString& Text);
// The three kinds; each also writes Text to the log (a warning, an
// information, an information) whether it was shown or not.
void OptionalWarningMsg(const QString& MsgId, const QString& Text);
void OptionalNoticeMsg(const QString& MsgId, const QString& Text);
void OptionalInfoMsg(const QString& MsgId, const QString& Text);
// True for "Ano". A switched-off question returns the answer remembered with
// it (Yes when none is). With DisableNoWhenChecked the No button is
// unavailable while the box is ticked, so only Yes can be remembered.
bool ShowOptionalQuestion(const QString& MsgId, const QString& Text, bool DisableNoWhenChecked);
// Switches every message and question on again.
void ResetOptionalMsgs();
