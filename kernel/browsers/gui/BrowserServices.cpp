#include "kernel/browsers/gui/BrowserServices.h"

#include "kernel/base/MapInterface.h"
#include "kernel/browsers/RecordCounter.h"

IMapCfgStoragePtr BrowserUserStore()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

void BrowserCounterStart(int& Id, const IidaDataSourcePtr& Source,
                         const std::function<void(const IidaDataSourcePtr& DataSource)>& OnRange)
{
    const TIdaFullName name = Source->GetFullName();
    RecordCounterActivate(Id, name.DatabaseName, name.TableName, Source->GetPassword(), Source->GetActiveIndex(),
                          Source->GetFilterList(), OnRange);
}

void BrowserCounterStop(int Id)
{
    if (Id > 0)
        RecordCounterDeactivate(Id);
}

void BrowserCounterResult(int Id, QString& RecordCount, QString& FiltredRecordCount)
{
    RecordCounterResult(Id, RecordCount, FiltredRecordCount);
}

QString BrowserUserFilterName() { return cRecordCounterUserFilter; }
