// The file access rights of the application interface: the application's
// numbered rights, and the answers whether the logged-in user may run an
// action in a level, a tool or an application right in a graphic file. The
// file's access table (kind 138) decides while its Use flag is on: the user
// must be listed for the entry, or one of the user's groups. Every answer is
// kept by key until FileAccessClear (the server's news of changed rights).
#include "kernel/layers/grf/GrfAppInterface.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/layers/LayerGrfFiles.h"
#include "kernel/objects/ObjLevelsIntf.h"

namespace {

// The cache of rights keeps its answers as these strings, and a reader compares with Yes, so
// anything else stored there counts as a refusal.
const QString Yes = QStringLiteral("1");
const QString No = QStringLiteral("0");

QString ToolCaption(int Tool)
{
    // Tool - 1 picks the caption: 1 gives "Vrstvy", 10 gives "Rychlé mazání objektů". The order
    // must follow the tool numbers, and a tool added to the range needs its caption here, or the
    // index would run past the table.
    static const char* const captions[] = {"Vrstvy",
                                           "Paleta",
                                           "Tabulka připojených souborů",
                                           "Tabulka externích databází",
                                           "Tabulka úložišť dokumentů",
                                           "Definice objektu",
                                           "Křížový test",
                                           "Obnova z archivu",
                                           "Test synchronizace",
                                           "Rychlé mazání objektů"};
    return Tool >= fanLevels && Tool <= fanFastDelete ? QString::fromUtf8(captions[Tool - 1]) : QString();
}

// Kind keeps equal numbers apart: tool 5 and application right 5 of one file are different
// questions and need different keys.
QString CacheKey(const QString& Kind, const QString& TableName, int32_t Number)
{
    return JoinPath({Kind, TableName, QString::number(Number)});
}

// A definition of the file through the graphic-file cache: the database of
// the layer's active file, the password the layer's configuration keeps.
INVObjectPtr FileDefinition(const QString& TableName, uint8_t Kind)
{
    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
    const ILayerGRFPtr layer = GrfLayer();
    if (!cache || !layer)
        return nullptr;
    // A configuration that does not offer ILayerGrfFiles has no password to give, and the
    // definition is then asked for with an empty one.
    const auto* files = dynamic_cast<ILayerGrfFiles*>(layer->Cfg().get());
    const QString password = files ? files->FilePassword(TableName) : QString();
    return cache->CreateDefinition(ltGrf, layer->ActiveDatabaseName(), TableName, password, Kind, 0, 0, false);
}

// Whether the table lets the logged-in user or one of the user's groups in.
bool Listed(const IObjFileAccess& Table, TFileAccessType Type, int32_t Number)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    if (!admin)
        return false;
    // The user's own entry is tried first, and the groups are read only when it is missing. If
    // they cannot be read, the answer is no, the same as without an administration.
    const uint32_t user = admin->ActiveUser();
    if (Table.ExistsUser(Type, Number, user))
        return true;
    QList<uint32_t> groups;
    if (!admin->ReadGroups(user, groups))
        return false;
    for (const uint32_t group : groups)
        if (Table.ExistsGroup(Type, Number, group))
            return true;
    return false;
}

} // namespace

void TGrfAppInterface::RegisterFileAccess(int32_t Number, const QString& Name)
{
    if (Number <= 0) {
        MessageError(QStringLiteral("Registrované právo '") + Name
                     + QStringLiteral("' pro přístup k souboru musí mít číslo > 0!"));
        return;
    }
    // Only the number must be unique, because FileAccessName finds a name by it. The first
    // registration stays, and a repeated number is reported and dropped.
    for (const auto& [number, name] : FFileAccess)
        if (number == Number) {
            MessageError(QStringLiteral("Registrované právo '") + Name
                         + QStringLiteral("' pro přístup k souboru je duplicitní!"));
            return;
        }
    FFileAccess.append({Number, Name});
}

void TGrfAppInterface::RegisteredFileAccesesList(QStringList& List)
{
    // Right 5 named "Tisk" is added as "5=Tisk". The list is not emptied first, so entries the
    // caller already has stay in front.
    for (const auto& [number, name] : FFileAccess)
        List << QString::number(number) + u'=' + name;
}

QString TGrfAppInterface::FileAccessName(int32_t Number)
{
    for (const auto& [number, name] : FFileAccess)
        if (number == Number)
            return name;
    return QString();
}

bool TGrfAppInterface::FileAccessApp(const QString& TableName, int32_t Number, QString& LogText)
{
    LogText.clear();
    return FileAccessCheck(TableName, fatApp, LogText, Number);
}

bool TGrfAppInterface::FileAccessAction(const QString& TableName, uint16_t Level, TDBAction Action,
                                        QString& LogText)
{
    LogText.clear();
    // Level and action share one number: level 12 with action 3 gives 12003. The highest level,
    // 65535, still fits in 32 bits, but an action must stay below 1000 to be told from the level
    // again.
    return FileAccessCheck(TableName, fatAction, LogText, int32_t(Level) * 1000 + int32_t(Action));
}

bool TGrfAppInterface::FileAccessTool(const QString& TableName, int Tool, QString& LogText)
{
    LogText.clear();
    return FileAccessCheck(TableName, fatTool, LogText, Tool);
}

bool TGrfAppInterface::FileAccessCheck(const QString& TableName, TFileAccessType AccessType, QString& LogText,
                                       int32_t Number)
{
    LogText.clear();
    const QString key = CacheKey(FileAccessTypeName(AccessType), TableName, Number);
    bool answer = true;
    // Only the yes or no is cached; the text of a refusal is built anew below, so a cached refusal
    // explains itself as fully as a fresh one.
    const auto cached = FFileRightCache.constFind(key);
    if (cached != FFileRightCache.constEnd()) {
        answer = *cached == Yes;
    } else {
        const auto table = std::dynamic_pointer_cast<IObjFileAccess>(FileDefinition(TableName, TObjFileAccess::Kind));
        // The order matters: without an access table, or with its Use flag off, everybody may go
        // on, and Listed is asked only when the flag is on. The result is cached either way, so a
        // changed table shows only after the cache is cleared.
        answer = !table || !table->GetUse() || Listed(*table, AccessType, Number);
        FFileRightCache.insert(key, answer ? Yes : No);
    }
    if (answer)
        return true;
    const QString file = QStringLiteral("V souboru <b>") + TableName + QStringLiteral("</b> ");
    switch (AccessType) {
    case fatAction:
        // Takes apart the number FileAccessAction made: 12003 / 1000 is level 12, and 12003 % 1000
        // is action 3.
        LogText = file + QStringLiteral("nemáte ve vrstvě č. <b>") + QString::number(Number / 1000)
                  + QStringLiteral("</b> povolenu akci <b>") + DbActionCaption(TDBAction(Number % 1000))
                  + QStringLiteral("</b>");
        break;
    case fatTool:
        LogText = file + QStringLiteral("nemáte povolen nástroj <b>") + ToolCaption(Number) + QStringLiteral("</b>");
        break;
    case fatApp:
        LogText = file + QStringLiteral("nemáte povolenu aplikační akci <b>") + FileAccessName(Number)
                  + QStringLiteral("</b> ");
        break;
    default: LogText = QStringLiteral("error: unknown fat"); break;
    }
    return false;
}

// Answers whether at least one level of the file allows the action, stopping at the first that
// does. The result has its own "anyaction" key, while the levels tried on the way leave their own
// entries through FileAccessCheck.
bool TGrfAppInterface::FileAccessAnyAction(const QString& TableName, TDBAction Action, QString& LogText)
{
    LogText.clear();
    const QString key = CacheKey(QStringLiteral("anyaction"), TableName, int32_t(Action));
    bool answer = false;
    const auto cached = FFileRightCache.constFind(key);
    if (cached != FFileRightCache.constEnd()) {
        answer = *cached == Yes;
    } else {
        // With no level table, or one without levels, the loop finds nothing and the answer stays
        // no.
        if (const auto levels = std::dynamic_pointer_cast<IObjLevels>(FileDefinition(TableName, 128)))
            for (int i = 0; i < levels->LevelCount() && !answer; ++i) {
                const uint16_t level = levels->GetLevelRec(i).Number;
                // Both must agree: a level where the application itself does not permit the action
                // is passed over before the file's rights are asked.
                if (GetActionLevelPermited(Action, level))
                    answer = FileAccessCheck(TableName, fatAction, LogText, int32_t(level) * 1000 + int32_t(Action));
            }
        FFileRightCache.insert(key, answer ? Yes : No);
    }
    if (answer) {
        LogText.clear();
        return true;
    }
    // Replaces the text FileAccessCheck left for the last level tried, since the refusal concerns
    // the file as a whole.
    LogText = QStringLiteral("V souboru <b>") + TableName + QStringLiteral("</b> nemáte v žádné vrstvě povolenu akci <b>")
              + DbActionCaption(Action) + QStringLiteral("</b>");
    return false;
}
