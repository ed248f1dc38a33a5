// Browsing a reference file and its external table from the localisation
// menu: what the browser is run with, what the layer localises afterwards -
// the chosen record's object or the group of the marked ones - and what it
// says when nothing is found.
#include "RefFixture.h"

#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/reference/LayerRef.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLine.h"

#include <QAction>

namespace layerrefbrowsetest {

using namespace reftest;

namespace {

// The literals are UTF-8 bytes; decoding them here keeps the accented Czech messages equal to what
// the layer produces.
QString u(const char* s) { return QString::fromUtf8(s); }

// Keeps what the layer hands over instead of showing it. Both overloads append to one list, the
// one without a caption with an empty string, so a test can count localisations without caring
// which overload was called.
class TLocalization : public ILocalizationMgr
{
public:
    void Localize(const std::shared_ptr<IGrfObject>& GrfObj) override { Found.append({QString(), GrfObj}); }
    void Localize(const QString& Caption, const std::shared_ptr<IGrfObject>& GrfObj) override
    {
        Found.append({Caption, GrfObj});
    }
    QList<std::pair<QString, IGrfObjectPtr>> Found;
};

// Answers for ltRef alone and gives null for any other layer type. Ref is filled in SetUp and
// dropped in TearDown.
class TRefLayers : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltRef ? Ref : nullptr; }
    std::shared_ptr<TLayerRef> Ref;
};

// Number is the one part of the identifier that differs between lines: Line(2) is 2, 1, 0, 2. The
// level part 1 is the level that SetUp gives the file.
std::shared_ptr<TObjLine> Line(int Number)
{
    auto o = NewMapObject<TObjLine>();
    o->SetIdt(TGrfIdt::Make(2, 1, 0, Number));
    o->ElementAdd(TDynCoordFArray{TMapCoordF(1000, 920), TMapCoordF(1000, 980)});
    return o;
}

class LayerRefBrowse : public RefFixture
{
public:
    void SetUp() override
    {
        RefFixture::SetUp();
        RegisterGrfObjectClasses();
        Localization = std::make_shared<TLocalization>();
        Map->SetLocalization(Localization);
        Layers->Ref = std::make_shared<TLayerRef>();
        Layers->Ref->SetCfg(Cfg);
        Map->SetLayers(Layers);
        Cfg->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Layers\\REF"));
        MakeFile(u("plan"), {{1, u("Osy")}});
        const IGrfFilePtr file = OpenFile(u("plan"));
        ASSERT_TRUE(file);
        for (int n : {1, 2})
            ASSERT_TRUE(file->ObjectInsert(Line(n), false));
        // The link table is itself an object of the file, kind 137. Its single link, index 0,
        // leads to the external table plan_Dat, which the database test reaches through the action
        // data.
        const auto links = std::dynamic_pointer_cast<IObjLinkTable>(CreateMapObjectByKind(137));
        links->SetIdt(TGrfIdt::Make(137, 0, 0, 0));
        links->LinkAdd(QStringLiteral("dat"), QString(), QStringLiteral("plan_Dat"), QString());
        ASSERT_TRUE(file->ObjectInsert(links, false));
        file->Close();
        TidaTableInfo info;
        info.FileType = ftExternalDatabase;
        info.Version = TVersion::Make(1, 0);
        info.Owner = AppOwner;
        info.AppName = AppName;
        // The four fields are the parts of a TGrfIdt in the order Make takes them, and the Idt
        // index joins them in that same order. That is how an external record names its graphic
        // object.
        const TidaFields fields{TidaField::Make(QStringLiteral("Kind"), QString(), idaByte, 0, fmData, QString()),
                                TidaField::Make(QStringLiteral("Level"), QString(), idaWord16, 0, fmData, QString()),
                                TidaField::Make(QStringLiteral("Specif"), QString(), idaInt32, 0, fmData, QString()),
                                TidaField::Make(QStringLiteral("Number"), QString(), idaInt32, 0, fmData, QString())};
        ASSERT_TRUE(Store->Ida->TableCreate(
            QStringLiteral("Local"), Db, QStringLiteral("plan_Dat"), QString(), fields,
            {TidaIndex::Make(QStringLiteral("Idt"), QStringLiteral("Kind;Level;Specif;Number"), QString(), true, true,
                             false, false)},
            info, false, QString()));
        // Opening proves that the table is there. No record is inserted into it, so a test that
        // wants one fills the browser's buffer by hand.
        const IidaTablePtr t = Store->Ida->TableOpen(QStringLiteral("Local"), Db, QStringLiteral("plan_Dat"), QString());
        ASSERT_TRUE(t);
        // The configuration was loaded from an empty store, so this file gets index 0, the value
        // the action carries by default.
        Cfg->FileAdd(true, u("plan"), QString());
        Action.setData(0);
        // Stands in for the browser: it notes the arguments, looks whether a preview definition
        // exists while the run lasts, lets Pick fill the record buffer and returns Confirm as the
        // user's answer. An unset Pick leaves the buffer alone.
        TLayerRef::SelectBrowser = [this](const TRefBrowseArgs& Args) {
            Runs << Args;
            PreviewDuringRun = Cache->GetPreviewDef() != nullptr;
            if (Pick)
                Pick(Args);
            return Confirm;
        };
    }
    void TearDown() override
    {
        // The hook is static and its lambda holds this fixture's pointer, so it must be cleared
        // before the fixture goes, or a later run would call into a destroyed object.
        TLayerRef::SelectBrowser = nullptr;
        // The layer was given the fixture's Cfg, so it is let go before the base class tears its
        // own things down.
        Layers->Ref.reset();
        RefFixture::TearDown();
    }
    // Puts the record of that identifier into the browser's buffer.
    static void Choose(const TRefBrowseArgs& Args, const QVariantList& Idt)
    {
        // The identifier is given as its four parts, matched through the index of that name: {2,
        // 1, 0, 2} lands on the second line. A missing record fails the test here and not later in
        // a less obvious place.
        Args.DataSource->SetActiveIndex(QStringLiteral("Idt"));
        EXPECT_TRUE(Args.DataSource->RecordFindF(Idt, Args.Record, false));
    }
    QStringList ShownTexts() const
    {
        QStringList r;
        for (const auto& s : Shown)
            r << s.Msg;
        return r;
    }

    std::shared_ptr<TLocalization> Localization;
    std::shared_ptr<TRefLayers> Layers = std::make_shared<TRefLayers>();
    QAction Action;
    QList<TRefBrowseArgs> Runs;
    std::function<void(const TRefBrowseArgs&)> Pick;
    bool Confirm = true;
    bool PreviewDuringRun = false;
};

TEST_F(LayerRefBrowse, TheChosenRecordsObjectIsLocalised)
{
    Pick = [](const TRefBrowseArgs& Args) { Choose(Args, {2, 1, 0, 2}); };
    Layers->Ref->LocalizeFileExecute(&Action);
    ASSERT_EQ(Runs.size(), 1);
    EXPECT_EQ(Runs[0].Caption, u("Referenční soubor plan"));
    EXPECT_EQ(Runs[0].BrowserName, u("REF\\plan"));
    EXPECT_EQ(Runs[0].GrfTableName, u("plan"));
    for (const TWizardField& w : Runs[0].Columns) {
        if (w.Name == u("Sample") || w.Name == u("Lock")) {
            EXPECT_EQ(w.Visible, wvNever) << w.Name.toStdString();
        }
    }
    // The preview definition lives just as long as the browser runs: the hook saw it, and after
    // the return both it and the browsed file are null again.
    EXPECT_TRUE(PreviewDuringRun);
    EXPECT_EQ(Cache->GetPreviewDef(), nullptr);
    EXPECT_EQ(Layers->Ref->GetBrwGrfFile(), nullptr);
    ASSERT_EQ(Localization->Found.size(), 1);
    ASSERT_TRUE(Localization->Found[0].second);
    EXPECT_EQ(Localization->Found[0].second->GetIdt(), TGrfIdt::Make(2, 1, 0, 2));
}

TEST_F(LayerRefBrowse, MarkedObjectsAreLocalisedAsOneGroup)
{
    const ISelectFilePtr set = Layers->Ref->GetSeleRefFile(u("plan"), QString(), true);
    set->Insert(TGrfIdt::Make(2, 1, 0, 1), 1.0);
    set->Insert(TGrfIdt::Make(2, 1, 0, 2), 1.0);
    Pick = [](const TRefBrowseArgs& Args) { Choose(Args, {2, 1, 0, 1}); };
    Layers->Ref->LocalizeFileExecute(&Action);
    ASSERT_EQ(Localization->Found.size(), 1);
    const auto group = std::dynamic_pointer_cast<IObjGroup>(Localization->Found[0].second);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetLayerType(), ltRef);
    EXPECT_EQ(group->GetObjectCount(), 2);
}

TEST_F(LayerRefBrowse, AConfirmedRecordWithoutAnObjectWarnsAndACancelSaysNothing)
{
    // Confirm is still true but the buffer stays unfilled, so the confirmed record names no object
    // and the layer has to warn.
    Pick = [](const TRefBrowseArgs&) {};
    Layers->Ref->LocalizeFileExecute(&Action);
    EXPECT_EQ(ShownTexts(), QStringList({u("Grafický objekt nenalezen!")}));
    EXPECT_TRUE(Localization->Found.isEmpty());
    // Without this the first warning would still be in the list and the check after the cancel
    // would fail.
    Shown.clear();
    Confirm = false;
    Layers->Ref->LocalizeFileExecute(&Action);
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_TRUE(Localization->Found.isEmpty());
}

TEST_F(LayerRefBrowse, AnExternalRecordLocalisesItsObjectAndAnEmptyGroupIsReported)
{
    Action.setData(0 * 1000 + 0);
    Pick = [](const TRefBrowseArgs& Args) {
        Args.DataSource->SetValue(Args.Record, QStringLiteral("Kind"), 2);
        Args.DataSource->SetValue(Args.Record, QStringLiteral("Level"), 1);
        Args.DataSource->SetValue(Args.Record, QStringLiteral("Specif"), 0);
        Args.DataSource->SetValue(Args.Record, QStringLiteral("Number"), 1);
    };
    Layers->Ref->LocalizeDbExecute(&Action);
    ASSERT_EQ(Runs.size(), 1);
    EXPECT_EQ(Runs[0].Caption, u("Externí databáze plan_Dat"));
    EXPECT_EQ(Runs[0].BrowserName, u("REF\\plan_Dat"));
    EXPECT_EQ(Runs[0].Columns.last().Name, u("SELECT"));
    ASSERT_EQ(Localization->Found.size(), 1);
    EXPECT_EQ(Localization->Found[0].second->GetIdt(), TGrfIdt::Make(2, 1, 0, 1));
    // Marked identifiers whose objects are gone make an empty group.
    Layers->Ref->GetSeleRefFile(u("plan"), QString(), true)->Insert(TGrfIdt::Make(2, 1, 0, 99), 1.0);
    Layers->Ref->LocalizeDbExecute(&Action);
    EXPECT_EQ(ShownTexts(), QStringList({u("Grafický popis nebyl nalezen !")}));
    EXPECT_EQ(Localization->Found.size(), 1);
    // A link index the file does not have.
    Shown.clear();
    Action.setData(5);
    Layers->Ref->LocalizeDbExecute(&Action);
    EXPECT_EQ(ShownTexts(), QStringList({u("Chyba při čtení tabulky odkazů")}));
}

} // namespace

} // namespace layerrefbrowsetest
