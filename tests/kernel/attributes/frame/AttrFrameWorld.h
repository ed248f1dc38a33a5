#pragma once
// The attribute frame among the services it asks: a graphic file on a real
// store (palette, link table, point definitions, and a second linked file),
// the real graphic-file cache, a graphic-file layer whose configuration and
// application interface the test sets (active style theme, themes, levels
// without attribute editing), the program's configuration in memory, and
// the object and definition classes of the program in the factory.
#include "kernel/attributes/frame/GrfAttributesFrame.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjDefTestSupport.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/definitions/ObjPointDef.h"
#include "kernel/definitions/gui/GrfPreviewFrame.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/GrfCache.h"
#include "kernel/grffiles/GrfFixture.h"
#include "kernel/objects/DrawFakes.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjDimension.h"
#include "kernel/objects/ObjEllipse.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjText.h"
#include "kernel/objects/ObjectFactory.h"

#include <QMap>
#include <QSet>

#include <memory>

namespace attrframetest {

inline const QString Linked = QStringLiteral("Odkazy");
inline const QList<uint32_t> Colors{0xFF000000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};

class TLayerCfg : public ILayerGRFCfg
{
public:
    int32_t StyleTheme = 1;
    void GetDrawCfg(const QString&, const TIdaFullName&, TGrfDrawCfg& Cfg) override { Cfg.StyleTheme = StyleTheme; }
    int32_t GetActiveStyleTheme() const override { return StyleTheme; }
    int32_t GetActiveLabelTheme() const override { return 0; }
};

// Levels in Locked forbid attribute editing; the themes in Themes exist;
// the application refuses editing graphic objects of the levels in Refused;
// Styles are registered under every existing theme, by kind and name, with
// their descriptions.
class TApp : public IGrfAppInterface
{
public:
    QSet<uint16_t> Locked;
    QSet<int32_t> Themes{1};
    QSet<uint16_t> Refused;
    QMap<QPair<uint8_t, QString>, QString> Styles;
    bool FileAccessAction(const QString&, uint16_t Level, TDBAction Action, QString& LogText) override
    {
        LogText.clear();
        return !(Action == dbaGrfEdit && Refused.contains(Level));
    }
    bool StyleExists(int32_t Theme, const QString& Name, uint8_t Kind) override
    {
        return Themes.contains(Theme) && Styles.contains({Kind, Name});
    }
    bool StyleFind(int32_t Theme, const QString& Name, uint8_t Kind, TStyleRec* Style) override
    {
        if (!StyleExists(Theme, Name, Kind))
            return false;
        if (Style) {
            Style->Name = Name;
            Style->Description = Styles.value({Kind, Name});
        }
        return true;
    }
    TGrfAppLevelRec GetLevel(uint16_t Level) override
    {
        TGrfAppLevelRec r;
        r.Number = Level;
        r.AllowEditAttributes = !Locked.contains(Level);
        return r;
    }
    int GetStyleThemeIndex(int32_t Theme) override { return Themes.contains(Theme) ? 0 : -1; }
};

// The layer's active file (none unless a test names one) and its selection.
class TLayer : public ILayerGRF
{
public:
    std::shared_ptr<TLayerCfg> Cfg = std::make_shared<TLayerCfg>();
    std::shared_ptr<TApp> App = std::make_shared<TApp>();
    QString ActiveDb;
    QString ActiveTable;
    std::shared_ptr<ISelectFile> Selection;
    ILayerGRFCfgPtr GetCfg() override { return Cfg; }
    IGrfAppInterfacePtr GetApp() override { return App; }
    QString ActiveDatabaseName() override { return ActiveDb; }
    QString ActiveTableName() override { return ActiveTable; }
    bool IsActiveFile() override { return !ActiveTable.isEmpty(); }
    std::shared_ptr<ISelectFile> SelectFile() override { return Selection; }
};

class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<TLayer> Grf = std::make_shared<TLayer>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return Grf; }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
};

class TCfg : public ICfgMgr
{
public:
    IMapCfgStoragePtr Dyn = TMapCfgStorage::Create();
    TMapAngleFormat Angle = afGrad;
    IMapCfgStoragePtr GetDyn() override { return Dyn; }
    TMapAngleFormat GetAngleFormat() override { return Angle; }
};

// The frames' shared angle format is put back after each test.
class TAngleFormatGuard
{
public:
    TAngleFormatGuard() : FOld(TGrfAttributesFrame::SettingAngleFormat()) {}
    ~TAngleFormatGuard() { TGrfAttributesFrame::SetSettingAngleFormat(FOld); }

private:
    TSettingMapAngleFormat FOld;
};

class AttrFrameWorld : public grftest::GrfFixture
{
protected:
    void SetUp() override
    {
        GrfFixture::SetUp();
        ForgetReportedParameterErrors();
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        Map->SetPaint(std::make_shared<TFakePaint>());
        Map->SetGRFCache(Cache);
        Map->SetLayers(Layers);
        Map->SetCfg(Cfg);
    }
    void TearDown() override
    {
        delete Frame;
        Frame = nullptr;
        ForgetReportedParameterErrors();
        GrfFixture::TearDown();
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
    }

    // The definitions file: the palette, point definitions 9 and 5, a link
    // table with "Druhy" to the linked file and "Chybi" to a file that does
    // not exist; the linked file has point definitions 12 and 3.
    void StoreDefinitions()
    {
        const IGrfFilePtr File = OpenFile();
        ASSERT_TRUE(File);
        auto Palette = NewMapObject<TObjPalette>();
        for (const uint32_t c : Colors)
            Palette->ColorAdd(c, QString());
        auto Links = NewMapObject<tObjLinkTable>();
        Links->LinkAdd(QStringLiteral("Druhy"), TIdaFullName::Make(grftest::Db, Linked, QString()));
        Links->LinkAdd(QStringLiteral("Chybi"), TIdaFullName::Make(QStringLiteral("NeniDb"), QStringLiteral("Neni"),
                                                                     QString()));
        for (const IMapObjectPtr& Def :
             {IMapObjectPtr(Palette), IMapObjectPtr(Links), IMapObjectPtr(Symbol(9)), IMapObjectPtr(Symbol(5))})
            ASSERT_TRUE(File->ObjectWrite(Def, false)) << Def->ClassName().toStdString();
        File->Close();
        const IGrfFilePtr Other = OpenFile(Linked);
        ASSERT_TRUE(Other);
        for (const IMapObjectPtr& Def : {IMapObjectPtr(Symbol(12)), IMapObjectPtr(Symbol(3))})
            ASSERT_TRUE(Other->ObjectWrite(Def, false));
        Other->Close();
    }

    static std::shared_ptr<tObjPointDef> Symbol(int32_t Number)
    {
        auto Def = NewMapObject<tObjPointDef>();
        Def->SetNumber(Number);
        Def->SetLeft(20);
        Def->SetRight(20);
        Def->SetTop(20);
        Def->SetBottom(20);
        Def->ObjectAdd(deftest::FrameLine({{-20, 0}, {20, 0}}, 1));
        return Def;
    }

    // A new frame over the store's file, arranged and shown as asked.
    TGrfAttributesFrame* MakeFrame(const TDroKinds& Kinds, bool Advanced = true, TSortBy SortBy = sbObjKind)
    {
        delete Frame;
        Frame = TxFrame::Create<TGrfAttributesFrame>(nullptr);
        Frame->resize(400, 600);
        Frame->SetDatabaseName(grftest::Db);
        Frame->SetTableName(grftest::Tbl);
        Frame->BeginUpdate();
        if (!Advanced)
            Frame->SetAdvancedDisplay(false);
        if (SortBy != sbObjKind)
            Frame->ArrangeBy(SortBy);
        Frame->SetEditKinds(Kinds);
        Frame->EndUpdate();
        return Frame;
    }

    // A new object of T's kind from the object factory.
    template <class T>
    std::shared_ptr<T> Obj() const
    {
        auto o = std::dynamic_pointer_cast<T>(CreateMapObjectByKind(NewMapObject<T>()->GetKind()));
        EXPECT_TRUE(o);
        if (!o)
            o = NewMapObject<T>();
        o->SetTable(TIdaFullName::Make(grftest::Db, grftest::Tbl, QString()));
        return o;
    }

    // The attribute node of Kind under ObjKind's object node (or anywhere
    // when arranged by attribute).
    PVirtualNode Node(uint8_t ObjKind, TGrfAttrKind Kind) const { return Frame->FindAttrNode(ObjKind, Kind); }
    TGrfAttrNodeRec& Rec(uint8_t ObjKind, TGrfAttrKind Kind) const
    {
        PVirtualNode n = Node(ObjKind, Kind);
        EXPECT_TRUE(n) << GrfAttrDef(Kind).Name.toStdString();
        static TGrfAttrNodeRec none;
        return n ? *Frame->NodeRec(n) : none;
    }
    const TGrfAttrInternalRec& Internal(uint8_t ObjKind, TGrfAttrKind Kind) const
    {
        for (const TGrfAttrInternalRec& r : Frame->InternalData(ObjKind))
            if (r.AttrKind == Kind)
                return r;
        static TGrfAttrInternalRec none;
        ADD_FAILURE() << "no internal record";
        return none;
    }

    TAngleFormatGuard AngleGuard;
    std::shared_ptr<TGrfCache> Cache = TGrfCache::Create();
    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
    std::shared_ptr<TCfg> Cfg = std::make_shared<TCfg>();
    TGrfAttributesFrame* Frame = nullptr;
};

} // namespace attrframetest
