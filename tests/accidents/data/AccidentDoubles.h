#pragma once
// Doubles the accident tests share: a server client that answers the
// application variables, and a layer manager that holds one graphic-file
// layer double.
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/server/StandInServer.h"

#include <QMap>
#include <QString>
#include <memory>

// The client as the application asks it for its variables (names without
// regard to case).
class TAppVarsAsc : public TStandInAsc
{
public:
    using TStandInAsc::TStandInAsc;
    QMap<QString, QString> Vars;
    QString GetAppvar(const QString& Name) override
    {
        for (auto i = Vars.cbegin(); i != Vars.cend(); ++i)
            if (i.key().compare(Name, Qt::CaseInsensitive) == 0)
                return i.value();
        return QString();
    }
};

// The layers of the registry: only the graphic-file layer Grf.
template <class TLayer>
class TGrfOnlyLayers : public ILayerMgr
{
public:
    std::shared_ptr<TLayer> Grf = std::make_shared<TLayer>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override
    {
        return Layer == ltGrf ? std::shared_ptr<ILayerComm>(Grf) : nullptr;
    }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
};
