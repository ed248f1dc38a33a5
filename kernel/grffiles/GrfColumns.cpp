#include "kernel/grffiles/GrfColumns.h"
#include "kernel/grffiles/GrfLayerQuery.h"

#include "kernel/base/MapInterface.h"
#include "kernel/objects/ObjLevelsIntf.h"

namespace {

// The kind of the levels table among the definitions of a graphic file.
constexpr uint8_t LevelsKind = 128;
// Every document type, under any topic.
const QString AnyTopic = QStringLiteral("*");

QString JoinNonEmpty(const QString& A, const QString& B)
{
    if (A.isEmpty())
        return B;
    return B.isEmpty() ? A : A + QStringLiteral(": ") + B;
}

} // namespace

IGrfLayerQueryPtr GrfLayerQuery() { return std::dynamic_pointer_cast<IGrfLayerQuery>(GrfLayer()); }

std::optional<QString> GrfLockText(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt)
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    const ILockMgrPtr locks = tools ? tools->GetLock() : nullptr;
    if (!locks)
        return std::nullopt;
    TLockRec lock;
    switch (locks->Info(DatabaseName, TableName, Idt, lock)) {
    case ltTemporary:
        return QStringLiteral("dočasný");
    case ltPermanent: {
        const ISysAdminMgrPtr sysAdmin = Map->GetSysAdmin();
        QString holder;
        if (sysAdmin && lock.LockUser == sysAdmin->ActiveUser())
            holder = QStringLiteral("vlastní");
        else {
            holder = sysAdmin ? sysAdmin->GetUserName(lock.LockUser) : QString();
            if (holder.isEmpty())
                holder = QString::number(lock.LockUser);
        }
        return JoinNonEmpty(holder, lock.Description);
    }
    case ltUnlocked:
        break;
    }
    return std::nullopt;
}

ISelectFilePtr GrfActiveSelection()
{
    const IGrfLayerQueryPtr layer = GrfLayerQuery();
    return layer ? layer->GetSelectFile() : nullptr;
}

int GrfDocumentCount(IDocumentLinkFile& Docs, const TGrfIdt& Idt)
{
    return Docs.CountDocs(Idt, AllDocumentTypes, AnyTopic);
}

QString GrfDocumentNames(IDocumentLinkFile& Docs, const TGrfIdt& Idt)
{
    QStringList names;
    for (const TDocumentObjectRec& doc : Docs.ReadDocs(Idt, AllDocumentTypes, AnyTopic))
        names << doc.Head.SourceName;
    return names.join(QStringLiteral("; "));
}

std::shared_ptr<IObjLevels> GrfCachedLevels(TLayerType LayerType, const QString& DatabaseName,
                                            const QString& TableName, const QString& Password)
{
    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
    if (!cache)
        return nullptr;
    return std::dynamic_pointer_cast<IObjLevels>(
        cache->CreateDefinition(LayerType, DatabaseName, TableName, Password, LevelsKind, 0, 0, true));
}
