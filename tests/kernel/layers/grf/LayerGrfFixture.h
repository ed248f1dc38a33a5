#pragma once
// The graphic-file layer over real graphic files and selection sets of the
// embedded engine: a configuration double listing the attached files, an
// application-server client that names the database of graphic files and
// the default application file, a real graphic-file cache, and recording
// creators for the pieces the layer runs by class name.
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/GrfCache.h"
#include "kernel/grffiles/GrfFixture.h"
#include "kernel/layers/grf/LayerGrf.h"

#include <gtest/gtest.h>

namespace grftest {

// The server client as the layer asks it.
class TLayerAsc : public TAscDouble
{
public:
    QString Database = Db;
    QString DefaultTable;
    int AppNameAsked = 0;
    bool AllowWrite = true;
    QString WriteRefusal = QStringLiteral("Soubor právě synchronizuje jiný klient.");
    QStringList AccessAsked;

    QString GetDbProxy(TLayerType Layer) override { return Layer == ltGrf ? Database : QString(); }
    QString DefaultAppTableName() override { return DefaultTable; }
    QString GetAppName() override
    {
        ++AppNameAsked;
        return TAscDouble::GetAppName();
    }
    bool SyncTableAccess(const QString& Database_, const QString& Table, bool Control, QString& Msg) override
    {
        AccessAsked << Database_ + QLatin1Char('/') + Table + (Control ? QStringLiteral(" control") : QString());
        Msg = AllowWrite ? QString() : WriteRefusal;
        return AllowWrite;
    }
};

// The attached files of the layer's configuration.
class TFilesCfg : public ILayerConfig, public ILayerGrfFiles
{
public:
    struct TFile
    {
        bool Use;
        QString Table;
        QString Password;
    };
    QList<TFile> List;
    int Active = 0;
    bool Deactivated = false;
    int ActiveUpdates = 0;

    void GetDrawCfg(const QString&, const TIdaFullName&, TGrfDrawCfg&) override {}
    int GetFileCount() const override { return int(List.size()); }
    bool GetFileUse(int Index) const override { return List.at(Index).Use; }
    QString GetFileTableName(int Index) const override { return List.at(Index).Table; }
    QString GetFilePassword(int Index) const override { return List.at(Index).Password; }
    int32_t GetActiveFileIndex() const override { return Active; }
    int GetFileIndex(const QString& TableName) const override
    {
        for (int i = 0; i < List.size(); ++i)
            if (List.at(i).Table.compare(TableName, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    IGrfFilePtr GetFileReadCache(int Index) const override
    {
        if (Index < 0 || Index >= List.size())
            return nullptr;
        return TGrfFile::PublicAttach(ltGrf, Db, List.at(Index).Table, List.at(Index).Password);
    }
    // The double keeps no display configurations.
    IGrfFileCfgPtr GetFileCfg(int) const override { return nullptr; }
    QString FilePassword(const QString& TableName) const override
    {
        const int i = GetFileIndex(TableName);
        return i < 0 ? QString() : List.at(i).Password;
    }
    void FileAdd(bool Use, const QString& TableName, const QString& Password) override
    {
        List.append({Use, TableName, Password});
    }
    void UpdateActiveFile() override { ++ActiveUpdates; }
    void Deactivate() override
    {
        Deactivated = true;
        List.clear();
    }
};

// A kind-2 object that counts its loads.
class TCountedObj : public TTestObj<2>
{
public:
    static inline int Loads = 0;
    QString ClassName() const override { return QStringLiteral("TCountedObj"); }
    void LoadDescription(IStream& Data) override
    {
        ++Loads;
        TTestObj<2>::LoadDescription(Data);
    }

protected:
    IMapObjectPtr NewInstance() const override { return NewMapObject<TCountedObj>(); }
};

// One run of a piece by class name.
struct TRun
{
    QString ClassName;
    QVariantMap Params;
};

class LayerGrfFixture : public GrfFixture
{
public:
    void SetUp() override
    {
        GrfFixture::SetUp();
        RegisterDefinitionClasses();
        RegisterMapObjectClass<TCountedObj>(2);
        LayerAsc = std::make_shared<TLayerAsc>();
        Map->SetAsc(LayerAsc);
        Cache = TGrfCache::Create();
        Map->SetGRFCache(Cache);
        Files = std::make_shared<TFilesCfg>();
        Layer = std::make_shared<TLayerGRF>();
        Layer->SetCfg(Files);
    }
    void TearDown() override
    {
        for (const QString& name : Registered)
            RegisterClassCreator(name, nullptr);
        Layer.reset();
        Map->SetGRFCache(nullptr);
        Cache.reset();
        GrfFixture::TearDown();
    }

    // Records every run of the class; Answer is what the piece answers.
    void Record(const QString& ClassName, bool Answer = true)
    {
        Registered << ClassName;
        RegisterClassCreator(ClassName, [this, ClassName, Answer](QVariantMap& Params) {
            Runs.append({ClassName, Params});
            return Answer;
        });
    }
    QStringList RunNames() const
    {
        QStringList out;
        for (const TRun& r : Runs)
            out << r.ClassName;
        return out;
    }
    // Attaches Table (creating it) with the points 1 to Count of level 1.
    void Attach(const QString& Table, int Count = 3, bool Use = true)
    {
        IGrfFilePtr file = OpenFile(Table);
        ASSERT_TRUE(file);
        for (int i = 1; i <= Count; ++i)
            ASSERT_TRUE(file->ObjectInsert(Point(1, 0, i, 1000 + 10 * i, 2000 + 10 * i), false));
        file->Close();
        Files->List.append({Use, Table, QString()});
    }
    // Waits for the clock to pass the stamp, so that the next change of a
    // selection set carries a newer one.
    static void PassStamp(TDateTime Stamp)
    {
        while (Now() <= Stamp) {
        }
    }
    QStringList ShownOf(TAniDialogType Kind) const
    {
        QStringList out;
        for (const TShownMessage& m : Shown)
            if (m.Kind == Kind)
                out << m.Msg;
        return out;
    }

    std::shared_ptr<TLayerAsc> LayerAsc;
    std::shared_ptr<TGrfCache> Cache;
    std::shared_ptr<TFilesCfg> Files;
    TLayerGRFPtr Layer;
    QList<TRun> Runs;
    QStringList Registered;
};

inline TGrfIdt P(int32_t Number, uint16_t Level = 1)
{
    return TGrfIdt::Make(1, Level, 0, Number);
}

} // namespace grftest
