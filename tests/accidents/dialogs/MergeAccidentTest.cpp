// The merge of other graphic files' accidents into the active one, offscreen
// over the real store of the accident world: the active file "MAPA" and the
// configured files "JIH" (used), "SEVER" (not used) and "CHYBI" (configured,
// never created), each with its collision places' and descriptions' tables
// in the database "Nehody".
#include "accidents/dialogs/MergeAccident.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/layers/LayerGrfFiles.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjPoint.h"
#include "support/ArchiveRecorder.h"
#include "support/ProgressLines.h"
#include "tests/accidents/app/AccidentAppWorld.h"

#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace mergeaccidenttest {

namespace {

using namespace accidentapp_world;

QString u(const char* Text)
{
    // The Czech texts in this source are UTF-8 bytes, and the comparisons depend on reading them
    // as such.
    return QString::fromUtf8(Text);
}

// The layer's configured files, in their order.
class TFiles : public ILayerConfig, public ILayerGrfFiles
{
public:
    struct TFile
    {
        QString Table;
        bool Use;
    };
    // The table names, the use flags and the count come from this list. The other members give
    // neutral answers such as null, -1 or an empty string, so code that begins to need them has to
    // be given real ones here.
    QList<TFile> Files;
    void GetDrawCfg(const QString&, const TIdaFullName&, TGrfDrawCfg&) override {}
    int GetFileCount() const override { return int(Files.size()); }
    bool GetFileUse(int Index) const override { return Files[Index].Use; }
    QString GetFileTableName(int Index) const override { return Files[Index].Table; }
    QString GetFilePassword(int) const override { return QString(); }
    IGrfFileCfgPtr GetFileCfg(int) const override { return nullptr; }
    // Holds as long as the active file is first in Files, which is how SetUp fills the list.
    int32_t GetActiveFileIndex() const override { return 0; }
    int GetFileIndex(const QString&) const override { return -1; }
    IGrfFilePtr GetFileReadCache(int) const override { return nullptr; }
    QString FilePassword(const QString&) const override { return QString(); }
    void FileAdd(bool, const QString&, const QString&) override {}
    void UpdateActiveFile() override {}
    void Deactivate() override {}
};

class TMergeLayer : public TLayer
{
public:
    std::shared_ptr<TFiles> Files = std::make_shared<TFiles>();
    std::shared_ptr<IGrfFile> ActiveFile(bool) override
    {
        TIdaError error;
        // Opened with creation allowed, unlike the readers in the fixture, which pass false.
        return TGrfFile::Open(Db, Table, QString(), true, error);
    }
    ILayerConfigPtr Cfg() override { return Files; }
};

// Builds the accident world, fills the files' tables and then drives the dialog without showing
// it. Tests change Layer->Files before Open() and read the result back from the store through the
// Active functions rather than from the dialog.
class MergeAccident : public AccidentAppWorld
{
protected:
    void SetUp() override
    {
        AccidentAppWorld::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before the world is used.
        if (HasFatalFailure())
            return;
        // The object classes are registered before Place stores the first TObjPoint.
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        Layer->Files->Files = {{Grf, true}, {u("SEVER"), false}, {u("JIH"), true}, {u("CHYBI"), true}};
        Layers->Grf = Layer;
        Map->SetLayers(Layers);
        Map->SetArchive(Archive);
        FProgress = std::make_unique<TProgressPresenterScope>(Progress);
        // The active file has accident A-1; JIH has A-1 again, J-2 and J-3
        // (whose object is missing); SEVER has S-1.
        Place(Grf, 1, u("A-1"));
        Describe(Grf, u("A-1"));
        Place(u("JIH"), 1, u("A-1"));
        Place(u("JIH"), 2, u("J-2"));
        // A row without its graphic object; the merge must report it and leave it out.
        Place(u("JIH"), 3, u("J-3"), false);
        for (const char* n : {"A-1", "J-2", "J-3"})
            Describe(u("JIH"), u(n));
        Place(u("SEVER"), 5, u("S-1"));
        Describe(u("SEVER"), u("S-1"));
    }
    void TearDown() override
    {
        // The dialog goes first, while the progress presenter and the world it works with still
        // exist.
        Dlg.reset();
        FProgress.reset();
        AccidentAppWorld::TearDown();
    }

    // Writes a collision place in two parts, the graphic object and the table row, which share the
    // identity (1, 11, 0, Number). Both files are closed again before the dialog opens them. A
    // failed assertion leaves only this helper.
    void Place(const QString& Table, int32_t Number, const QString& IdNeh, bool WithObject = true)
    {
        TIdaError error;
        if (WithObject) {
            auto p = NewMapObject<TObjPoint>();
            p->SetIdt(TGrfIdt::Make(1, 11, 0, Number));
            // The number shifts the point, so objects of one file do not lie on each other: number
            // 2 is at 1002, 2000.
            p->SetOrigin(TMapCoordF(1000 + Number, 2000));
            const IGrfFilePtr f = TGrfFile::Open(Db, Table, QString(), true, error);
            ASSERT_TRUE(f && f->ObjectInsert(p, false));
            f->Close();
        }
        const INehodaRZVPtr t =
            TNehodaRZV::Open(World.Ida->GetSession(World.Session), Db, Table + cNehRzvSuffix, true, error);
        ASSERT_TRUE(t);
        TNehodaRzvRec r;
        r.Idt = TGrfIdt::Make(1, 11, 0, Number);
        r.IdNeh = IdNeh;
        ASSERT_TRUE(t->RecordAdd(r));
        t->Close();
    }
    void Describe(const QString& Table, const QString& IdNeh)
    {
        TIdaError error;
        const INehodaPopisPtr t =
            TNehodaPopis::Open(World.Ida->GetSession(World.Session), Db, Table + cPopRzvSuffix, true, error);
        ASSERT_TRUE(t);
        tNehodaPopisRec r;
        r.IdNeh = IdNeh;
        r.Popis = u("popis ") + IdNeh;
        ASSERT_TRUE(t->RecordAdd(r));
        t->Close();
    }
    // The active file's collision places as "identifier case number", its
    // objects, and its descriptions' case numbers.
    QStringList ActivePlaces()
    {
        QStringList out;
        TIdaError error;
        // Opened without creation, so looking does not make a table. A table that does not open
        // gives the same empty list as one without rows.
        const INehodaRZVPtr t = TNehodaRZV::Open(World.Ida->GetSession(World.Session), Db, Grf + cNehRzvSuffix, false,
                                                 error);
        if (t)
            t->ReadRecords(pmNone, QString(), QString(), false, rdForward, [&](void* R) {
                const IidaDataSourcePtr s = t->GetDataSource();
                // The identity is put together from four columns of the row, in the order kind,
                // level, specification, number.
                out << GrfIdtToStr(TGrfIdt::Make(uint8_t(s->GetValue(R, u("Kind")).toUInt()),
                                                 uint16_t(s->GetValue(R, u("Level")).toUInt()),
                                                 s->GetValue(R, u("Specif")).toInt(),
                                                 s->GetValue(R, u("Number")).toInt())) +
                           u(" ") + s->GetValue(R, u("IDNeh")).toString();
            });
        // Sorted so that the expected lists do not depend on the order of reading.
        out.sort();
        return out;
    }
    QStringList ActiveObjects()
    {
        QStringList out;
        TIdaError error;
        const IGrfFilePtr f = TGrfFile::Open(Db, Grf, QString(), false, error);
        if (f)
            f->ReadObjects(pmNone, QString(), [&out](const IGrfObjectPtr& o) { out << GrfIdtToStr(o->GetIdt()); });
        out.sort();
        return out;
    }
    QStringList ActiveDescriptions()
    {
        QStringList out;
        TIdaError error;
        const INehodaPopisPtr t =
            TNehodaPopis::Open(World.Ida->GetSession(World.Session), Db, Grf + cPopRzvSuffix, false, error);
        if (t)
            t->ReadRecords(pmNone, QString(), QString(), false, rdForward,
                           [&](void* R) { out << t->GetDataSource()->GetValue(R, u("IDNeh")).toString(); });
        out.sort();
        return out;
    }
    QTreeWidgetItem* Item(const QString& Table)
    {
        for (int i = 0; i < Dlg->Tree->topLevelItemCount(); ++i)
            if (Dlg->Tree->topLevelItem(i)->text(0) == Table)
                return Dlg->Tree->topLevelItem(i);
        // Callers check for null before they use the item, since a wrong table name ends here.
        return nullptr;
    }
    void Open()
    {
        // Replaces an earlier dialog, if any, and runs BeforeExecute by hand because the dialog is
        // never executed.
        Dlg = std::make_unique<TfrmMergeAcc>();
        Dlg->BeforeExecute();
    }
    static QString Place(int32_t Number) { return GrfIdtToStr(TGrfIdt::Make(1, 11, 0, Number)); }

    std::shared_ptr<TMergeLayer> Layer = std::make_shared<TMergeLayer>();
    std::shared_ptr<karbo::test::TArchiveRecorder> Archive = std::make_shared<karbo::test::TArchiveRecorder>();
    std::shared_ptr<karbo::test::TProgressLines> Progress = std::make_shared<karbo::test::TProgressLines>();
    std::unique_ptr<TfrmMergeAcc> Dlg;

private:
    std::unique_ptr<TProgressPresenterScope> FProgress;
};

TEST_F(MergeAccident, TheTreeListsTheOtherFilesAndOnlyOpenOnesCanBeChosen)
{
    Open();
    EXPECT_EQ(Dlg->windowTitle(), u("Spojení darad"));
    EXPECT_EQ(Dlg->edtActive->text(), Grf);
    ASSERT_EQ(Dlg->Tree->topLevelItemCount(), 3) << "the active file is left out";
    // CHYBI is configured last but comes first in the tree.
    EXPECT_EQ(Dlg->Tree->topLevelItem(0)->text(0), u("CHYBI")) << "sorted by name";
    QTreeWidgetItem* missing = Item(u("CHYBI"));
    QTreeWidgetItem* jih = Item(u("JIH"));
    QTreeWidgetItem* sever = Item(u("SEVER"));
    ASSERT_TRUE(missing && jih && sever);
    EXPECT_FALSE(missing->flags() & Qt::ItemIsUserCheckable) << "a file that does not open has no check box";
    // Qt draws a check box as soon as a check state is stored, so the flag alone is not enough:
    // the data must be absent too.
    EXPECT_FALSE(missing->data(0, Qt::CheckStateRole).isValid());
    EXPECT_EQ(jih->checkState(0), Qt::Checked) << "used by the layer";
    EXPECT_TRUE(jih->font(0).bold());
    EXPECT_EQ(sever->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(sever->font(0).bold());
    // Only JIH counts: SEVER is unchecked and CHYBI cannot be checked.
    EXPECT_EQ(Dlg->ChosenCount(), 1);
    EXPECT_TRUE(Dlg->sbtMerge->isEnabled());
    jih->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(Dlg->ChosenCount(), 0);
    EXPECT_FALSE(Dlg->sbtMerge->isEnabled()) << "no node chosen";
    // A file the layer does not use may still be chosen by hand, and the bold type follows the
    // check mark.
    sever->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(Dlg->sbtMerge->isEnabled());
    EXPECT_TRUE(sever->font(0).bold());
}

TEST_F(MergeAccident, AMergeAddsWhatTheActiveFileLacksAndAgainNothing)
{
    Open();
    Dlg->sbtMergeClick();
    // JIH brings A-1, J-2 and J-3. As a place only J-2 is added, because A-1 is present and J-3
    // has no object; as descriptions J-2 and J-3 are added. S-1 stays out because SEVER is not
    // chosen.
    EXPECT_EQ(Shown.last(), u("Počet přidaných záznamů míst střetu: 1<br>Počet přidaných záznamů popisu darad: 2"));
    // J-2 got the active file's next number; A-1 was there; J-3 has no
    // object, its description comes all the same.
    EXPECT_EQ(ActivePlaces(), (QStringList{Place(1) + u(" A-1"), Place(2) + u(" J-2")}));
    EXPECT_EQ(ActiveObjects(), (QStringList{Place(1), Place(2)}));
    EXPECT_EQ(ActiveDescriptions(), (QStringList{u("A-1"), u("J-2"), u("J-3")}));
    ASSERT_EQ(Progress->Lines.size(), 1) << Progress->Lines.join(u("\n")).toStdString();
    EXPECT_TRUE(Progress->Lines[0].contains(u("Grafický objekt nenalezen: ") + Place(3)));

    Progress->Lines.clear();
    // The second merge runs in the same dialog and must count from zero again, not on top of the
    // first totals.
    Dlg->sbtMergeClick();
    EXPECT_EQ(Shown.last(), u("Počet přidaných záznamů míst střetu: 0<br>Počet přidaných záznamů popisu darad: 0"));
    // The object list is checked as well, because a repeated object would not show in the row
    // count.
    EXPECT_EQ(ActiveObjects(), (QStringList{Place(1), Place(2)}));
}

TEST_F(MergeAccident, AFileWithoutRzvDataIsNamedAsSuch)
{
    TIdaError error;
    const IGrfFilePtr file = TGrfFile::Open(Db, u("PRAZDNY"), QString(), true, error);
    ASSERT_TRUE(file);
    // The file now exists and can be opened, but it has neither a places table nor a descriptions
    // table.
    file->Close();
    // Appended before Open(), as the tree is built from the configuration.
    Layer->Files->Files.append({u("PRAZDNY"), true});
    Open();
    QTreeWidgetItem* empty = Item(u("PRAZDNY"));
    ASSERT_TRUE(empty);
    // With JIH out of the merge, the totals of 0 below can come only from the empty file.
    Item(u("JIH"))->setCheckState(0, Qt::Unchecked);
    empty->setCheckState(0, Qt::Checked);
    ASSERT_EQ(Dlg->ChosenCount(), 1);
    Dlg->sbtMergeClick();
    const QString lines = Progress->Lines.join(u("\n"));
    EXPECT_TRUE(lines.contains(u("Soubor PRAZDNY nemá data RZV: tabulka PRAZDNY") + cNehRzvSuffix + u(" neexistuje")))
        << lines.toStdString();
    EXPECT_TRUE(lines.contains(u("Soubor PRAZDNY nemá data RZV: tabulka PRAZDNY") + cPopRzvSuffix + u(" neexistuje")))
        << lines.toStdString();
    // A missing table is reported as missing data, not as a failure to open it.
    EXPECT_FALSE(lines.contains(u("Chyba otevření tabulky"))) << lines.toStdString();
    EXPECT_EQ(Shown.last(), u("Počet přidaných záznamů míst střetu: 0<br>Počet přidaných záznamů popisu darad: 0"));
}

TEST_F(MergeAccident, ARefusedRowTakesItsObjectBackAndIsListed)
{
    Open();
    // Refuses only the row of J-2, whose object would otherwise be added with it.
    Dlg->RecordAddFault = [](const TNehodaRzvRec& Rec) { return Rec.IdNeh == u("J-2"); };
    Dlg->sbtMergeClick();
    EXPECT_EQ(ActiveObjects(), QStringList{Place(1)}) << "no object is left without its row";
    EXPECT_EQ(ActivePlaces(), QStringList{Place(1) + u(" A-1")});
    EXPECT_TRUE(Progress->Lines.join(u("\n")).contains(u("Chyba vložení záznamu místa střetu: J-2")))
        << Progress->Lines.join(u("\n")).toStdString();
    // The refused row must not be counted either.
    EXPECT_EQ(Dlg->FNewRzv, 0u);
}

TEST_F(MergeAccident, AnInterruptionStopsAfterTheCurrentRecord)
{
    const auto interrupting = std::make_shared<karbo::test::TInterruptingLines>(1);
    // Takes the place of the fixture's presenter until the end of the test, so the lines go to
    // this recorder and not to Progress.
    TProgressPresenterScope scope(interrupting);
    Open();
    Dlg->sbtMergeClick();
    // The first row (A-1, present) was the one done; nothing further came,
    // the descriptions neither.
    EXPECT_EQ(Dlg->FNewRzv, 0u);
    EXPECT_EQ(Dlg->FNewPopis, 0u);
    // A-1 is the description SetUp wrote; J-2 and J-3 from JIH are missing because the stop covers
    // the second stage as well.
    EXPECT_EQ(ActiveDescriptions(), QStringList{u("A-1")});
}

} // namespace

} // namespace mergeaccidenttest
