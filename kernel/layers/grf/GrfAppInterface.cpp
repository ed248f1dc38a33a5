#include "kernel/layers/grf/GrfAppInterface.h"

#include "kernel/base/MapInterface.h"
#include "kernel/grffiles/DbFile.h"

namespace {

TGrfAppInterfaceFactory& Factory()
{
    static TGrfAppInterfaceFactory factory;
    return factory;
}

} // namespace

TClassDbFile TClassDbFile::DbFile()
{
    TClassDbFile c;
    c.Open = [](const QString& Database, const QString& GrfTableName, const QString& DbTableName,
                const QString& Password, const TidaFields& Fields, const TidaIndices& Indices,
                const TWizardFields& Wizards, TVersion Version, int RecordSize, bool CanCreate,
                TIdaError& Error) -> std::shared_ptr<IDbFile> {
        return TDbFile::Open(Database, GrfTableName, DbTableName, Password, Fields, Indices, Wizards, Version,
                             RecordSize, CanCreate, Error);
    };
    c.Attach = [](const QString& Database, const QString& GrfTableName, const QString& DbTableName,
                  const QString& Password, const TidaFields& Fields, const TidaIndices& Indices,
                  const TWizardFields& Wizards, TVersion Version, int RecordSize) -> std::shared_ptr<IDbFile> {
        TIdaError error;
        const TidaTableOpenOptions options = IdaTableChecks();
        return TDbFile::Open(QString(), Database, GrfTableName, DbTableName, Password, Fields, Indices, Wizards,
                             Version, RecordSize, options, error);
    };
    return c;
}

TGrfAppInterface::TGrfAppInterface() : CDbFile(TClassDbFile::DbFile())
{
    FLevelIndex.fill(-1);
    StyleThemesClear();
    LabelThemesClear();
}

void TGrfAppInterface::Activate()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (!asc)
        return;
    // The server client may outlive this object: the receiver holds it weakly.
    const std::weak_ptr<TGrfAppInterface> self = weak_from_this();
    asc->SetReceiveMessage(mtUpdateFileAccess, [self](uint32_t, const QString&) {
        if (const std::shared_ptr<TGrfAppInterface> app = self.lock())
            app->FileAccessClear();
    });
}

void TGrfAppInterface::Deactivate()
{
    if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr)
        asc->SetReceiveMessage(mtUpdateFileAccess, TReceiveMessageEvent());
}

void SetGrfAppInterfaceFactory(const TGrfAppInterfaceFactory& Factory_)
{
    Factory() = Factory_;
}

IGrfLayerAppPtr NewGrfAppInterface()
{
    if (Factory())
        if (IGrfLayerAppPtr app = Factory()())
            return app;
    return std::make_shared<TGrfAppInterface>();
}
