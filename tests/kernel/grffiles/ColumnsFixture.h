#pragma once
// The services that the display values of graphic files and attribute
// tables ask, as doubles with given answers: the layer manager with its
// graphic-file layer (application interface, configuration, active file,
// selection and object names), the database tools with a lock manager
// holding given locks, the configuration manager's coordinate format and
// the document links of graphic files with given documents. The levels come
// from the real graphic-file cache over a real levels record.
#include "GrfFixture.h"

#include "kernel/definitions/ObjLevels.h"
#include "kernel/grffiles/GrfCache.h"
#include "kernel/grffiles/GrfLayerQuery.h"
#include "kernel/objects/ObjTextIntf.h"
#include "kernel/base/GrfAppInterfaceIntf.h"

#include <QHash>

namespace grftest {

class TAppDouble : public IGrfAppInterface
{
public:
    int Mode = 0;
    int GetCodeBookCount() override { return 0; }
    bool GetCodeBook(int, TGrfAppCodeBookRec&) override { return false; }
    int GetCodeBookIndex(const QString&) override { return -1; }
    QString CodeBookDataText(const QString&, const IStreamPtr&) override { return QString(); }
    int GrfSpecifMode() override { return Mode; }
    QString GrfSpecifAsText(int64_t Specif) override { return QStringLiteral("specifikace %1").arg(Specif); }
};

class TLayerCfgDouble : public ILayerGRFCfg
{
public:
    int32_t LabelTheme = 0;
    void GetDrawCfg(const QString&, const TIdaFullName&, TGrfDrawCfg&) override {}
    int32_t GetActiveStyleTheme() const override { return 0; }
    int32_t GetActiveLabelTheme() const override { return LabelTheme; }
};

// The graphic-file layer: names objects "<table>/<number>" through the
// query and "objekt <number>" through its own ObjectName.
class TGrfLayerDouble : public ILayerGRF, public IGrfLayerQuery
{
public:
    std::shared_ptr<TAppDouble> App = std::make_shared<TAppDouble>();
    std::shared_ptr<TLayerCfgDouble> LayerCfg = std::make_shared<TLayerCfgDouble>();
    QString ActiveTable;
    ISelectFilePtr Selection;

    IGrfAppInterfacePtr GetApp() override { return App; }
    ILayerGRFCfgPtr GetCfg() override { return LayerCfg; }
    QString ObjectName(const TGrfIdt& Idt) override { return QStringLiteral("objekt %1").arg(Idt.Number); }
    QString GetActiveTableName() override { return ActiveTable; }
    ISelectFilePtr GetSelectFile() override { return Selection; }
    QString ObjectName(const QString& TableName, const TGrfIdt& Idt) override
    {
        return TableName + u'/' + QString::number(Idt.Number);
    }
};

class TLayerMgrDouble : public ILayerMgr
{
public:
    std::shared_ptr<TGrfLayerDouble> Grf = std::make_shared<TGrfLayerDouble>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltGrf ? Grf : nullptr; }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
};

// Locks by identifier, of any table.
class TLockMgrDouble : public ILockMgr
{
public:
    QHash<int32_t, std::pair<TLockType, TLockRec>> Locks; // by object number
    bool Fails = false;
    bool Acquire(const QString&, const QString&, const TGrfIdt&, const QString&, bool) override { return true; }
    QString LastMsg() override { return QString(); }
    bool Release(const QString&, const QString&, const TGrfIdt&) override { return true; }
    bool Unlocked(const QString&, const QString&, const TGrfIdt& Idt, bool) override
    {
        return !Locks.contains(Idt.Number);
    }
    TLockType Info(const QString&, const QString&, const TGrfIdt& Idt, TLockRec& Rec) override
    {
        if (Fails)
            throw Exception(QStringLiteral("zámky nelze číst"));
        ++RecordReads;
        const auto it = Locks.constFind(Idt.Number);
        if (it == Locks.cend())
            return ltUnlocked;
        Rec = it->second;
        return it->first;
    }
    // The locks of any table read at once, when Whole allows it, each for
    // the identifier that IdtOf gives its number.
    bool Whole = false;
    std::function<TGrfIdt(int32_t)> IdtOf;
    int WholeReads = 0, RecordReads = 0;
    bool TableInfo(const QString&, const QString&, QList<std::pair<TLockType, TLockRec>>& All) override
    {
        if (!Whole || !IdtOf)
            return false;
        ++WholeReads;
        All.clear();
        for (auto it = Locks.cbegin(); it != Locks.cend(); ++it) {
            std::pair<TLockType, TLockRec> l = it.value();
            l.second.Idt = IdtOf(it.key());
            All.append(l);
        }
        return true;
    }
    void Put(int32_t Number, TLockType Type, uint32_t User, const QString& Description)
    {
        TLockRec r;
        r.LockUser = User;
        r.Description = Description;
        Locks[Number] = {Type, r};
    }
};

class TDbToolsDouble : public IDbToolsMgr
{
public:
    std::shared_ptr<TLockMgrDouble> Lock = std::make_shared<TLockMgrDouble>();
    std::shared_ptr<ILockMgr> GetLock() override { return Lock; }
};

class TCfgMgrDouble : public ICfgMgr
{
public:
    TCoordFormat Format = cfJTSKm;
    TCoordFormat GetCoordFormat() override { return Format; }
};

// Documents by object number; every link table of every file answers them.
class TDocLinksDouble : public IDocumentLinkFile
{
public:
    QHash<int32_t, QStringList> Docs;
    QStringList AttachedTables;
    int CountDocs(const TGrfIdt& Idt, TDocumentTypesMask DocTypes, const QString& Topic) override
    {
        return DocTypes == AllDocumentTypes && Topic == u"*" ? int(Docs.value(Idt.Number).size()) : -1;
    }
    TDocumentObjectRecs ReadDocs(const TGrfIdt& Idt, TDocumentTypesMask DocTypes, const QString& Topic) override
    {
        TDocumentObjectRecs recs;
        if (DocTypes == AllDocumentTypes && Topic == u"*")
            for (const QString& name : Docs.value(Idt.Number)) {
                TDocumentObjectRec r;
                r.Head.SourceName = name;
                recs << r;
            }
        return recs;
    }
};

// A text object: its text kept in the description after the position.
class TTextDouble : public TTestObj<4>, public virtual IObjText
{
public:
    QString ClassName() const override { return QStringLiteral("TTextDouble"); }
    QString GetText() const override { return Text; }
    void SetText(const QString& Value) override { Text = Value; }
    void SaveDescription(IStream& Data) override
    {
        TTestObj<4>::SaveDescription(Data);
        TStreamWriter W = DynWriter(Data);
        W.AnsiText(Text);
    }
    void LoadDescription(IStream& Data) override
    {
        TTestObj<4>::LoadDescription(Data);
        TStreamReader R = DynReader(Data);
        Text = R.AnsiText();
    }
    QString Text;

protected:
    bool ExistDescription() override { return true; }
    IMapObjectPtr NewInstance() const override { return NewMapObject<TTextDouble>(); }
};

// A registry with every service the display values ask, each one removable.
class ColumnsFixture : public GrfFixture
{
public:
    void SetUp() override
    {
        GrfFixture::SetUp();
        RegisterMapObjectClass<TTextDouble>(4);
        RegisterMapObjectClass<TObjLevels>(TObjLevels::Kind);
        Layers = std::make_shared<TLayerMgrDouble>();
        DbTools = std::make_shared<TDbToolsDouble>();
        Cfg = std::make_shared<TCfgMgrDouble>();
        Cache = TGrfCache::Create();
        Map->SetLayers(Layers);
        Map->SetDbTools(DbTools);
        Map->SetCfg(Cfg);
        Map->SetGRFCache(Cache);
        PreviousAttach = TDocumentLinkFile::SetAttach(
            [this](const QString&, const QString&, const QString& Table, const QString&) -> IDocumentLinkFilePtr {
                Docs->AttachedTables << Table;
                return Docs;
            });
    }
    void TearDown() override
    {
        TDocumentLinkFile::SetAttach(PreviousAttach);
        RegisterMapObjectClass<TTestText>(4);
        Cache.reset();
        GrfFixture::TearDown();
    }

    // Writes the levels record of the file with these levels.
    void PutLevels(const IGrfFilePtr& File, const QList<std::pair<uint16_t, QString>>& Levels)
    {
        auto levels = NewMapObject<TObjLevels>();
        levels->SetIdt(TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0));
        for (const auto& [number, name] : Levels)
            ASSERT_TRUE(levels->AddLevel(number, name));
        ASSERT_TRUE(File->ObjectInsert(levels, false));
    }

    std::shared_ptr<TLayerMgrDouble> Layers;
    std::shared_ptr<TDbToolsDouble> DbTools;
    std::shared_ptr<TCfgMgrDouble> Cfg;
    std::shared_ptr<TGrfCache> Cache;
    std::shared_ptr<TDocLinksDouble> Docs = std::make_shared<TDocLinksDouble>();
    TDocumentLinkFile::TAttachProc PreviousAttach;
};

} // namespace grftest
