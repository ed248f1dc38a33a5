#pragma once
// The application interface writing to the stored tables as the program
// does it: the stand-in application server with the database of graphic
// files and the configuration database on the embedded engine, a client
// whose synchronisation of local databases may keep chosen tables, a
// logged-in user, the real graphic-file cache, the stand-in archive that
// keeps its steps, and the real graphic-file layer over a small list of
// attached files. Messages are collected instead of shown; questions get
// the answer the test sets.
#include "kernel/base/Messages.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjStyles.h"
#include "kernel/grffiles/GrfCache.h"
#include "kernel/layers/LayerGrfFiles.h"
#include "kernel/layers/grf/GrfAppInterface.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/StandInWorld.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

namespace grfapp_store {

inline const QString GrfDb = QStringLiteral("GrfData");
inline const QString CfgDb = QStringLiteral("CfgData");
inline const QString StylesTable = QStringLiteral("Styles");
// The logged-in user, owner of the private styles.
constexpr uint32_t User = 5;

inline QString u(const char* s) { return QString::fromUtf8(s); }

// The stand-in client whose synchronisation keeps the tables named in Kept.
class TSyncAsc : public TStandInAsc
{
public:
    using TStandInAsc::TStandInAsc;
    bool SyncTableAccess(const QString& DatabaseName, const QString& TableName, bool Check, QString& Msg) override
    {
        Asked << DatabaseName + QLatin1Char('/') + TableName;
        if (Kept.contains(TableName)) {
            Msg = u("Tabulka je synchronizována.");
            return false;
        }
        return TStandInAsc::SyncTableAccess(DatabaseName, TableName, Check, Msg);
    }
    QStringList Kept;
    QStringList Asked;
};

// The attached files of the layer (the first used one is active) and the
// active themes of the layer's configuration.
class TFiles : public ILayerGRFCfg, public ILayerGrfFiles
{
public:
    struct TFile
    {
        QString Table;
        QString Password;
    };
    QList<TFile> List;
    int32_t StyleTheme = 0;
    int32_t LabelTheme = 0;

    void GetDrawCfg(const QString&, const TIdaFullName&, TGrfDrawCfg&) override {}
    int32_t GetActiveStyleTheme() const override { return StyleTheme; }
    int32_t GetActiveLabelTheme() const override { return LabelTheme; }
    int GetFileCount() const override { return int(List.size()); }
    bool GetFileUse(int) const override { return true; }
    QString GetFileTableName(int Index) const override { return List.value(Index).Table; }
    QString GetFilePassword(int Index) const override { return List.value(Index).Password; }
    IGrfFileCfgPtr GetFileCfg(int) const override { return nullptr; }
    int32_t GetActiveFileIndex() const override { return List.isEmpty() ? -1 : 0; }
    int GetFileIndex(const QString& TableName) const override
    {
        for (int i = 0; i < List.size(); ++i)
            if (List.at(i).Table.compare(TableName, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    IGrfFilePtr GetFileReadCache(int) const override { return nullptr; }
    QString FilePassword(const QString& TableName) const override
    {
        const int i = GetFileIndex(TableName);
        return i < 0 ? QString() : List.at(i).Password;
    }
    void FileAdd(bool, const QString& TableName, const QString& Password) override
    {
        List.append({TableName, Password});
    }
    void UpdateActiveFile() override {}
    void Deactivate() override {}
};

class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltGrf ? Grf : nullptr; }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
    TLayerGRFPtr Grf;
};

// One message as it was shown.
struct TShown
{
    TAniDialogType Kind;
    QString Text;
};

class GrfAppStoreWorld : public testing::Test, protected karbo::test::TStandInWorld<TSyncAsc>
{
protected:
    GrfAppStoreWorld() : TStandInWorld(QStringLiteral("Karbolinex"), CfgDb) { App.AppDbName = GrfDb; }

    void SetUp() override
    {
        FOldMap = Map;
        ASSERT_TRUE(Start({GrfDb, CfgDb}));
        ASSERT_TRUE(LogIn({{User, QStringLiteral("novak")}}, User));
        Install();
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        Cache = TGrfCache::Create();
        Map->SetGRFCache(Cache);
        Archive = std::make_shared<TStandInArchiveMgr>();
        Map->SetArchive(Archive);
        Files = std::make_shared<TFiles>();
        Layers = std::make_shared<TLayers>();
        Layers->Grf = std::make_shared<TLayerGRF>();
        Layers->Grf->SetCfg(Files);
        Map->SetLayers(Layers);
        AppIntf = std::make_shared<TGrfAppInterface>();
        Layers->Grf->SetApp(AppIntf);
        FPresenter = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
                Shown.append({Kind, Msg});
                return Answer;
            });
    }
    void TearDown() override
    {
        FPresenter.reset();
        AppIntf.reset();
        if (Layers)
            Layers->Grf.reset();
        Layers.reset();
        Files.reset();
        Archive.reset();
        Cache.reset();
        Stop();
        Map = FOldMap;
    }

    // The texts shown, in order.
    QStringList Texts() const
    {
        QStringList texts;
        for (const TShown& s : Shown)
            texts << s.Text;
        return texts;
    }
    // A graphic file of the database of graphic files, created when missing.
    static IGrfFilePtr GrfFile(const QString& Table, const QString& Database = GrfDb)
    {
        TIdaError error;
        IGrfFilePtr file = TGrfFile::Open(Database, Table, QString(), true, error);
        EXPECT_TRUE(file) << IdaErrorToStr(error).toStdString();
        return file;
    }
    // Stores Obj under its identifier in the table of Database, outside the
    // archive of changes (the test's starting state).
    void Store(const QString& Table, const IMapObjectPtr& Obj, const QString& Database = GrfDb)
    {
        const IArchiveMgrPtr archive = Map->GetArchive();
        Map->SetArchive(nullptr);
        const auto restore = qScopeGuard([&] { Map->SetArchive(archive); });
        const IGrfFilePtr file = GrfFile(Table, Database);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->ObjectWrite(Obj, false)) << file->GetLastErrorStr().toStdString();
        file->Close();
        Cache->EmptyCache();
    }
    // The record (Kind, 0, Specif, Number) of the table; null when missing.
    static IMapObjectPtr Stored(const QString& Table, uint8_t Kind, int32_t Specif = 0, int32_t Number = 0)
    {
        const IGrfFilePtr file = GrfFile(Table);
        return file ? file->ObjectRead(TGrfIdt::Make(Kind, 0, Specif, Number)) : nullptr;
    }
    // A style object of Kind whose label font names where it comes from.
    static IMapObjectPtr StyleObject(uint8_t Kind, const QString& Font)
    {
        const auto obj = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(Kind));
        EXPECT_TRUE(obj);
        if (!obj)
            return nullptr;
        TTextCfg label = obj->GetLabelDisplay();
        label.FontName = Font;
        obj->SetLabelDisplay(label);
        return obj;
    }
    struct TStyle
    {
        const char* Name;
        const char* Description;
        uint8_t Kind;
    };
    // A styles table of Theme numbered Number (0: the common styles in the
    // styles file; the user: the private styles in the configuration
    // database), each style's label font being Font.
    void PutStyles(int32_t Theme, int32_t Number, const QList<TStyle>& Styles, const QString& Font)
    {
        const auto table = NewMapObject<TObjStyles>();
        table->SetIdt(TGrfIdt::Make(TObjStyles::Kind, 0, Theme, Number));
        for (const TStyle& s : Styles)
            table->StyleWrite(u(s.Name), u(s.Description), StyleObject(s.Kind, Font));
        if (Number == 0)
            Store(StylesTable, table);
        else
            Store(QStringLiteral("PrivateStyles"), table, CfgDb);
    }
    // The archive's steps of one kind.
    QList<TStandInArchiveStep> StepsOf(TStandInArchiveStep::TKind Kind) const { return Archive->StepsOf(Kind); }

    std::shared_ptr<TGrfCache> Cache;
    std::shared_ptr<TStandInArchiveMgr> Archive;
    std::shared_ptr<TFiles> Files;
    std::shared_ptr<TLayers> Layers;
    std::shared_ptr<TGrfAppInterface> AppIntf;
    QList<TShown> Shown;
    // What a question is answered.
    bool Answer = true;

private:
    IMapInterfacePtr FOldMap;
    std::unique_ptr<TMessagePresenterScope> FPresenter;
};

} // namespace grfapp_store
