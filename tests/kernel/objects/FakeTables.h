#pragma once
// A base for the definition tables that the object tests fake (palettes,
// style tables, link tables): a map object whose stored forms the tests never
// use and that raise when called.
#include "kernel/objects/NVObject.h"

class TFakeNVBase : public TMapObject, public virtual INVObject
{
public:
    QString ClassName() const override { return QStringLiteral("TFakeNVBase"); }
    void LoadFromDataDyn(IStream&) override { RaiseAbstract("LoadFromDataDyn"); }
    void SaveToDataDyn(IStream&) override { RaiseAbstract("SaveToDataDyn"); }
    bool LoadFromData(const TGrfFileRec&, QString&) override { RaiseAbstract("LoadFromData"); }
    void SaveToData(TGrfFileRec&) override { RaiseAbstract("SaveToData"); }
    bool LoadFromStream(IStream&, QString&) override { RaiseAbstract("LoadFromStream"); }
    void SaveToStream(IStream&) override { RaiseAbstract("SaveToStream"); }

protected:
    IMapObjectPtr NewInstance() const override { RaiseAbstract("NewInstance"); }
};

#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapServices.h"
#include "kernel/objects/GrfDrawCfg.h"

#include <QStringList>

// A palette of given ARGB colours.
class TFakePalette : public TFakeNVBase, public IObjPalette
{
public:
    explicit TFakePalette(QList<uint32_t> aColors = {}) : Colors(std::move(aColors)) {}
    TPalette GetPalette() const override
    {
        TPalette P;
        for (uint32_t C : Colors)
            P.append(TPaletteRec{C, QString()});
        return P;
    }
    int GetColorCount() const override { return int(Colors.size()); }
    uint32_t GetColor(int Index) const override { return Colors.value(Index); }
    QList<uint32_t> Colors;
};

// The graphic-file layer's configuration: fixed themes and draw
// configuration, remembering what it was asked.
class TFakeGrfCfg : public ILayerGRFCfg
{
public:
    int32_t GetActiveStyleTheme() const override { return ActiveStyle; }
    int32_t GetActiveLabelTheme() const override { return ActiveLabel; }
    void GetDrawCfg(const QString& SharingName, const TIdaFullName& Table, TGrfDrawCfg& Cfg) override
    {
        AskedTable = Table.TableName;
        AskedSharing = SharingName;
        Cfg = DrawCfg;
    }
    int32_t ActiveStyle = 0;
    int32_t ActiveLabel = 0;
    TGrfDrawCfg DrawCfg;
    QString AskedTable;
    QString AskedSharing = QStringLiteral("never asked");
};

// The application interface: records the texts it is handed and replaces
// them when told to.
class TFakeGrfApp : public IGrfAppInterface
{
public:
    int GetCodeBookCount() override { return 0; }
    bool GetCodeBook(int, TGrfAppCodeBookRec&) override { return false; }
    int GetCodeBookIndex(const QString&) override { return -1; }
    QString CodeBookDataText(const QString&, const IStreamPtr&) override { return QString(); }
    void BeforeLabelPaint(IGrfObject&, const TGrfDrawCfg&, QString& Text) override
    {
        Handed << Text;
        if (!Replace.isNull())
            Text = Replace;
    }
    QStringList Handed;
    QString Replace;
};

class TFakeGrf : public ILayerGRF
{
public:
    IGrfAppInterfacePtr GetApp() override { return App; }
    ILayerGRFCfgPtr GetCfg() override { return GrfCfg; }
    ILayerConfigPtr Cfg() override { return GrfCfg; }
    QString ObjectName(const TGrfIdt& Idt) override { return QStringLiteral("Objekt ") + QString::number(Idt.Number); }
    std::shared_ptr<TFakeGrfCfg> GrfCfg = std::make_shared<TFakeGrfCfg>();
    std::shared_ptr<TFakeGrfApp> App;
};

class TFakeLayers : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltGrf ? Grf : nullptr; }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
    std::shared_ptr<TFakeGrf> Grf = std::make_shared<TFakeGrf>();
};
