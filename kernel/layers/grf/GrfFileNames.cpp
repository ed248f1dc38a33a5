// The name rules of graphic files. A graphic file's internal tables (its
// document links, cut-outs, the application's databases) are the tables of
// the same database named by the file's name, an underscore and a suffix;
// the administration of files carries them along by that rule, which is why
// a file's own name may hold no underscore. Main thread only.
#include "kernel/layers/grf/LayerGrf.h"

#include "kernel/base/MapInterface.h"
#include "kernel/ida/IdaIntf.h"

bool TLayerGRF::ValidGrfTableName(const QString& TableName, QString& LogText)
{
    LogText.clear();
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida ? ida->SessionOpen(ida->GetDefaultSession()) : nullptr;
    if (!session || !session->ValidTableName(TableName))
        LogText = QStringLiteral("Název aplikačního souboru obsahuje nepovolené znaky!");
    else if (TableName.contains(QLatin1Char(' ')))
        LogText = QStringLiteral("Název grafického souboru nesmí obsahovat mezeru!");
    else if (TableName.contains(QLatin1Char('_')))
        LogText = QStringLiteral("Název grafického souboru nesmí obsahovat podtržítko!");
    return LogText.isEmpty();
}

void TLayerGRF::InternalDbTables(const QString& TableName, QStringList& Tables)
{
    Tables.clear();
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!ida || TableName.isEmpty())
        return;
    QStringList all;
    ida->TableList(ida->GetDefaultSession(), GrfDatabaseName(), all);
    // Upper-cased both, per code point: no locale decides what a prefix is.
    const QString prefix = TableName.toUpper() + QLatin1Char('_');
    for (const QString& table : all)
        if (table.toUpper().startsWith(prefix))
            Tables << table;
}
