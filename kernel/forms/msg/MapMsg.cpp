#include "kernel/forms/msg/MapMsg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

namespace {

// The user's store; null when there is no registry, manager or loaded user.
IMapCfgStoragePtr userStore()
{
    if (!Map)
        return nullptr;
    const ICfgMgrPtr cfg = Map->GetCfg();
    return cfg ? cfg->GetDyn() : nullptr;
}

// The index of the entry of MsgId (case-sensitive), -1 when it is on.
int findEntry(const IMapCfgStorage& Store, const QString& MsgId)
{
    const int count = Store.ReadInteger(MapMessagesSection, MapMessagesCountKey, 0);
    for (int i = 0; i < count; ++i)
        if (Store.ReadString(MapMessagesSection, MapMessageKey(i), QString()) == MsgId)
            return i;
    return -1;
}

// The store has no key removal of its own: its items are rewritten without
// the one key.
void removeKey(IMapCfgStorage& Store, const QString& Section, const QString& Ident)
{
    if (!Store.KeyExists(Section, Ident))
        return;
    QStringList lines;
    Store.GetStrings(lines);
    QStringList kept;
    bool inSection = false;
    const QString prefix = Ident + QLatin1Char('=');
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
            inSection = line.mid(1, line.size() - 2).compare(Section, Qt::CaseInsensitive) == 0;
        else if (inSection && line.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        kept << line;
    }
    Store.SetStrings(kept);
}

// Appends an entry after the existing ones and returns its index. An entry
// left by a question before a reset may still carry a remembered answer; it
// must not outlive the entry it belonged to.
int appendEntry(IMapCfgStorage& Store, const QString& MsgId)
{
    const int index = Store.ReadInteger(MapMessagesSection, MapMessagesCountKey, 0);
    Store.WriteInteger(MapMessagesSection, MapMessagesCountKey, index + 1);
    Store.WriteString(MapMessagesSection, MapMessageKey(index), MsgId);
    removeKey(Store, MapMessagesSection, MapMessageValueKey(index));
    return index;
}

// The default cursor over the dialog, the previous one back afterwards.
class TDefaultCursorScope
{
public:
    TDefaultCursorScope() : FSaved(Screen::Cursor()) { Screen::SetCursor(crDefault); }
    ~TDefaultCursorScope() { Screen::SetCursor(FSaved); }
    TDefaultCursorScope(const TDefaultCursorScope&) = delete;
    TDefaultCursorScope& operator=(const TDefaultCursorScope&) = delete;

private:
    TCursor FSaved;
};

} // namespace

void ShowOptionalMsg(TAniDialogType Kind, const QString& CaptionWord, const QString& MsgId, const QString& Text)
{
    const TDefaultCursorScope cursor;
    const IMapCfgStoragePtr store = userStore();
    if (store && findEntry(*store, MsgId) >= 0)
        return;
    bool checked = false;
    PresentMessage(Kind, maLeft, ApplicationTitle() + QStringLiteral(" - ") + CaptionWord, Text, 0, true, false,
                   checked);
    if (checked && store)
        appendEntry(*store, MsgId);
}

void OptionalWarningMsg(const QString& MsgId, const QString& Text)
{
    ShowOptionalMsg(dtWRN, QStringLiteral("varování"), MsgId, Text);
    WriteLogLine(mtWrn, Text);
}

void OptionalNoticeMsg(const QString& MsgId, const QString& Text)
{
    ShowOptionalMsg(dtATT, QStringLiteral("upozornění"), MsgId, Text);
    WriteLogLine(mtInf, Text);
}

void OptionalInfoMsg(const QString& MsgId, const QString& Text)
{
    ShowOptionalMsg(dtINF, QStringLiteral("oznámení"), MsgId, Text);
    WriteLogLine(mtInf, Text);
}

bool ShowOptionalQuestion(const QString& MsgId, const QString& Text, bool DisableNoWhenChecked)
{
    const TDefaultCursorScope cursor;
    const IMapCfgStoragePtr store = userStore();
    if (store) {
        const int found = findEntry(*store, MsgId);
        if (found >= 0)
            return store->ReadBoolean(MapMessagesSection, MapMessageValueKey(found), true);
    }
    bool checked = false;
    const bool answer = PresentMessage(dtQST, maLeft, ApplicationTitle() + QStringLiteral(" - potvrzení"), Text, 0,
                                       true, DisableNoWhenChecked, checked);
    if (checked && store) {
        const int index = appendEntry(*store, MsgId);
        store->WriteBoolean(MapMessagesSection, MapMessageValueKey(index), answer);
    }
    return answer;
}

void ResetOptionalMsgs()
{
    if (const IMapCfgStoragePtr store = userStore())
        store->WriteInteger(MapMessagesSection, MapMessagesCountKey, 0);
}
