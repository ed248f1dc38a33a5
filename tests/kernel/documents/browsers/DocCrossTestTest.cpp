// The integrity test of a document store over a real store and its link
// table laid out with one case of every test: what each test flags, what
// "Opravit / smazat" changes, what "Vypsat" leaves alone, the selection
// that "Vybrat" builds and the browser takes, the tests without a link
// file, and a damaged-content check that keeps nothing of a large document.
#include "../store/LinksWorld.h"

#include "kernel/documents/browsers/BrwDocumentSite.h"
#include "kernel/documents/browsers/DocCrossTest.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/GrfRoutines.h"
#include "support/ProcessMemory.h"
#include "support/ScriptedMessages.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <ostream>

namespace doccrosstesttest {

namespace {

using namespace karbo::test;
using namespace karbo::test::store;

class TStepArchive : public TChangesArchive
{
public:
    QStringList Captions;
    void MemoryBegin(const QString& Caption, const QStringList& DatabaseNames, uint32_t User,
                     TDateTime Start) override
    {
        Captions << Caption;
        TChangesArchive::MemoryBegin(Caption, DatabaseNames, User, Start);
    }
};

// The store: a linked photo (sound), a document of a lost topic, two
// documents of equal content, an unlinked one, a damaged one, one of a lost
// topic that is also unlinked, and a part without a head. The links: one
// sound, one to a missing document, one into another site, one of a
// missing object.
class DocCrossTest : public ::testing::Test
{
protected:
    DocCrossTest()
    {
        Steps = std::make_shared<TStepArchive>();
        Map->SetArchive(Steps);
        Store = World.Open();
        Foto = Add(10, u("foto.jpg"), "fotka", 0);
        Lost = Add(20, u("ztracene.txt"), "ztracené téma", 555);
        TwinA = Add(30, u("a.txt"), "stejný obsah", 0);
        TwinB = Add(40, u("b.txt"), "stejný obsah", 0);
        Unlinked = Add(50, u("sam.txt"), "nikdo", 0);
        Damaged = Add(60, u("vadny.txt"), "poškozený", 0);
        Multi = Add(70, u("vse.txt"), "víc chyb", 556);
        EXPECT_TRUE(Store->DeletePart(Damaged, 0));
        TDocumentPartRec orphan;
        orphan.DocId = 888;
        orphan.Data = NewMemoryIStream(QByteArray("sirotek"));
        EXPECT_TRUE(Store->AddPart(orphan));
        Links = World.Links();
        EXPECT_TRUE(Links);
        for (const auto& [obj, doc] : QList<QPair<int, int32_t>>{
                 {1, Foto}, {2, Lost}, {3, TwinA}, {4, TwinB}, {5, Damaged}, {6, 999}, {99, Foto}})
            EXPECT_TRUE(Links->AddLink(Obj(obj), {QString(), doc}));
        EXPECT_TRUE(Links->AddLink(Obj(7), {u("Jinde"), 777}));
        // Object 4 is linked to both twins: the merge drops its link to the first.
        EXPECT_TRUE(Links->AddLink(Obj(4), {QString(), TwinA}));
    }
    ~DocCrossTest() override
    {
        TDocCrossTestDlg::OnShown = nullptr;
        TBrwDocumentSite::OnShown = nullptr;
        if (Links)
            Links->Close();
    }
    int32_t Add(int32_t Id, const QString& Name, const char* Content, int32_t Topic)
    {
        TDocumentSiteRec h = TStoreWorld::Head(Id, dtTxt, Name);
        h.Topic = Topic;
        EXPECT_EQ(Store->WriteDoc(h, NewMemoryIStream(QByteArray(Content)), pmNone, QString()), lrOK);
        return Id;
    }
    // Runs the dialog over the store with the checked tests of a page in a
    // mode, then closes it.
    void Run(int Page, QRadioButton* TDocCrossTestDlg::*Mode, const QStringList& Tests, bool WithLinks = true,
             IidaTablePtr Selection = nullptr)
    {
        TDocCrossTestDlg::OnShown = [&](TDocCrossTestDlg& D) {
            Dialog = &D;
            // The choices of an earlier run come back: only these tests run.
            for (int p = 0; p < 3; ++p)
                D.SwitchPage(p, false);
            D.Pages->setCurrentIndex(Page);
            (D.*Mode)->setChecked(true);
            D.rbAll->setChecked(true);
            for (const QString& t : Tests)
                if (QCheckBox* box = D.UseBox(t))
                    box->setChecked(true);
            Registered.clear();
            for (const TDocCrossTest& t : D.Tests())
                Registered << t.Name;
            Count = D.CountLbl->text();
            D.TestBtn->click();
            if (D.isVisible())
                D.reject();
        };
        IidaTablePtr selection = Selection;
        Accepted = TDocCrossTestDlg::Execute(Store, WithLinks ? IDocumentLinkFilePtr(Links) : nullptr, selection,
                                             [](const TGrfIdt& Idt) { return Idt.Number != 99; });
        Chosen = selection;
        Dialog = nullptr;
    }
    QList<int> Objects(int32_t Doc) const
    {
        QList<int> out;
        for (const TGrfIdt& i : Links->ReadObjectLinks({QString(), Doc}))
            out << i.Number;
        std::sort(out.begin(), out.end());
        return out;
    }
    QStringList Lines() const { return World.Lines(); }
    bool Has(const QString& Line) const { return Lines().contains(Line); }

    TLinksWorld World;
    TInstalledLinks Installed;
    std::shared_ptr<TStepArchive> Steps;
    IDocumentSiteFilePtr Store;
    std::shared_ptr<TDocumentStoreLinks> Links;
    int32_t Foto = 0, Lost = 0, TwinA = 0, TwinB = 0, Unlinked = 0, Damaged = 0, Multi = 0;
    TDocCrossTestDlg* Dialog = nullptr;
    QStringList Registered;
    QString Count;
    bool Accepted = false;
    IidaTablePtr Chosen;
};

const QStringList DocTests{u("DocTopics"), u("DocDuplicity"), u("DocUnlinked"), u("DocCorrect")};
const QStringList LinkTests{u("DocXLinkExists"), u("DocXObject")};

// Each test as a row: the record it flags with its error text, and the
// repair text shown in "Opravit / smazat".
struct TFlagCase
{
    const char* Name;
    int Page;
    const char* Test;
    int Object; // a link's object, whose text starts the record and ends the error
    const char* Record;
    const char* Error;
    const char* Repair;
};
void PrintTo(const TFlagCase& C, std::ostream* Os) { *Os << C.Name; }

class DocCrossFlags : public DocCrossTest, public ::testing::WithParamInterface<TFlagCase>
{
};

TEST_P(DocCrossFlags, EachTestFlagsItsCaseAndRepairsIt)
{
    const TFlagCase& c = GetParam();
    const QString object = c.Object > 0 ? GrfIdtToStr(Obj(c.Object)) : QString();
    const QString record = c.Object > 0 ? u("Vazba ") + object + u(" x ") + u(c.Record) : u(c.Record);
    const QString error = c.Object == 99 ? u(c.Error) + object : u(c.Error);
    Run(c.Page, &TDocCrossTestDlg::rbList, {u(c.Test)});
    const QStringList listed = Lines();
    EXPECT_TRUE(listed.contains(record)) << listed.join(u("|")).toStdString();
    EXPECT_TRUE(listed.contains(error)) << listed.join(u("|")).toStdString();
    // Listing shows no repair text and changes nothing.
    EXPECT_FALSE(listed.contains(error + u(" - ") + u(c.Repair)));
    EXPECT_EQ(TStoreWorld::Heads(Store).size(), 7);
    EXPECT_EQ(TStoreWorld::Parts(Store).size(), 7);
    World.Progress->Lines.clear();
    Run(c.Page, &TDocCrossTestDlg::rbRepair, {u(c.Test)});
    EXPECT_TRUE(Has(error + u(" - ") + u(c.Repair))) << Lines().join(u("|")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DocCrossFlags,
    ::testing::Values(
        TFlagCase{"missing_document", 0, "DocXLinkExists", 6, "999", "Dokument nenalezen", "smazáno"},
        TFlagCase{"missing_object", 0, "DocXObject", 99, "10", "neexistuje objekt ", "smazáno"},
        TFlagCase{"lost_topic", 1, "DocTopics", 0, "Dokument 20", "téma 555 nalezeno", "změněno na Základní téma"},
        TFlagCase{"duplicate", 1, "DocDuplicity", 0, "Dokument 30", "nalezen duplicitní dokument 40",
                  "odkazy přesměrovány, smazáno"},
        TFlagCase{"unlinked", 1, "DocUnlinked", 0, "Dokument 50", "nenalezen žádný připojený objekt", "smazáno"},
        TFlagCase{"part_without_head", 2, "DocPIntegrity", 0, "Díl dokumentu 888/0", "díl dokumentu bez hlavičky",
                  "smazáno"}),
    [](const auto& I) { return std::string(I.param.Name); });

TEST_F(DocCrossTest, LinksIntoOtherSitesAndTheBaseTopicAlwaysPass)
{
    Run(0, &TDocCrossTestDlg::rbList, LinkTests);
    EXPECT_FALSE(Lines().join(u("|")).contains(u("Jinde")));
    EXPECT_TRUE(Has(u("Testováno 9 vazeb"))) << Lines().join(u("|")).toStdString();
    World.Progress->Lines.clear();
    Run(1, &TDocCrossTestDlg::rbList, {u("DocTopics")});
    EXPECT_FALSE(Has(u("Dokument 10")));
    EXPECT_TRUE(Has(u("Dokument 20")));
    EXPECT_TRUE(Has(u("Dokument 70")));
}

TEST_F(DocCrossTest, RepairingTheDocumentsCarriesOutEachRecordsStrongestResultOnce)
{
    Run(1, &TDocCrossTestDlg::rbRepair, DocTests);
    TDocumentSiteRec head;
    ASSERT_TRUE(Store->ReadHead(Lost, head));
    EXPECT_EQ(head.Topic, 0);
    // The first twin is merged into the second and goes; the second then passes.
    EXPECT_FALSE(Store->Exists(TwinA));
    EXPECT_TRUE(Store->Exists(TwinB));
    EXPECT_EQ(Objects(TwinB), (QList<int>{3, 4}));
    EXPECT_TRUE(Objects(TwinA).isEmpty());
    EXPECT_FALSE(Has(u("Dokument 40")));
    EXPECT_FALSE(Store->Exists(Unlinked));
    EXPECT_FALSE(Store->Exists(Damaged));
    // A lost topic and no object: announced once, deleted once.
    EXPECT_FALSE(Store->Exists(Multi));
    EXPECT_EQ(Lines().count(u("Dokument 70")), 1);
    EXPECT_TRUE(Store->Exists(Foto));
    const QStringList lines = Lines();
    const qsizetype summary = lines.indexOf(u("Celkem chybných testů:"));
    ASSERT_GE(summary, 0) << lines.join(u("|")).toStdString();
    EXPECT_TRUE(lines.contains(u("Témata dokumentů - 2")));
    EXPECT_TRUE(lines.contains(u("Duplicita dokumentů - 1")));
    EXPECT_TRUE(lines.contains(u("Nepřipojený dokument - 2")));
    EXPECT_TRUE(lines.contains(u("Poškozený dokument - 1")));
    EXPECT_TRUE(lines.contains(u("Opravy:")));
    EXPECT_TRUE(lines.contains(u("Opraveno - 1")));
    EXPECT_TRUE(lines.contains(u("Smazáno - 4")));
    EXPECT_TRUE(Steps->Captions.contains(u("Křížový test dokumentace: Témata dokumentů, Duplicita dokumentů, "
                                             "Nepřipojený dokument, Poškozený dokument")));
}

TEST_F(DocCrossTest, RepairingTheLinksAndPartsDeletesOnlyTheFaultyOnes)
{
    Run(0, &TDocCrossTestDlg::rbRepair, LinkTests);
    EXPECT_TRUE(Links->ReadObjectLinks({QString(), 999}).isEmpty());
    EXPECT_EQ(Objects(Foto), QList<int>{1});
    EXPECT_EQ(Links->ReadObjectLinks({u("Jinde"), 777}).size(), 1);
    Run(2, &TDocCrossTestDlg::rbRepair, {u("DocPIntegrity")});
    const auto parts = TStoreWorld::Parts(Store);
    EXPECT_FALSE(parts.contains(qMakePair(888, 0)));
    EXPECT_TRUE(parts.contains(qMakePair(Foto, 0)));
}

TEST_F(DocCrossTest, ListingChangesAndSelectsNothing)
{
    Run(1, &TDocCrossTestDlg::rbList, DocTests);
    EXPECT_EQ(TStoreWorld::Heads(Store).size(), 7);
    EXPECT_FALSE(Accepted);
    EXPECT_FALSE(Lines().join(u("|")).contains(u(" - smazáno")));
    EXPECT_FALSE(Has(u("Opravy:")));
}

TEST_F(DocCrossTest, ASoundStoreReportsNoError)
{
    Run(2, &TDocCrossTestDlg::rbList, {u("DocPIntegrity")});
    EXPECT_TRUE(Has(u("díl dokumentu bez hlavičky")));
    World.Progress->Lines.clear();
    Run(2, &TDocCrossTestDlg::rbRepair, {u("DocPIntegrity")});
    World.Progress->Lines.clear();
    Run(2, &TDocCrossTestDlg::rbList, {u("DocPIntegrity")});
    EXPECT_TRUE(Has(u("Nenalezena žádná chyba"))) << Lines().join(u("|")).toStdString();
}

TEST_F(DocCrossTest, TheDialogShowsItsTestsPagesAndCounter)
{
    QString selectedPage, deleteColour, repairText, useName;
    bool archiveChecked = false, archiveEnabled = true, selectedEnabled = true, testOnSelection = true;
    TDocCrossTestDlg::OnShown = [&](TDocCrossTestDlg& D) {
        archiveChecked = D.chbUseArchive->isChecked();
        archiveEnabled = D.chbUseArchive->isEnabled();
        selectedEnabled = D.rbSelected->isEnabled();
        EXPECT_TRUE(D.rbAll->isChecked());
        EXPECT_TRUE(D.rbList->isChecked());
        D.Pages->setCurrentIndex(1);
        D.SwitchPage(1, true);
        selectedPage = D.CountLbl->text();
        deleteColour = D.ActionLabel(u("DocUnlinked"))->styleSheet();
        repairText = D.ActionLabel(u("DocTopics"))->text();
        useName = D.UseBox(u("DocCorrect"))->objectName();
        D.Pages->setCurrentIndex(3);
        testOnSelection = D.TestBtn->isEnabled();
        D.reject();
    };
    IidaTablePtr none;
    TDocCrossTestDlg::Execute(Store, Links, none, nullptr);
    EXPECT_TRUE(archiveChecked);
    EXPECT_FALSE(archiveEnabled);
    EXPECT_FALSE(selectedEnabled);
    EXPECT_EQ(selectedPage, u("Vybráno: 4 / 4"));
    EXPECT_TRUE(deleteColour.contains(u("red")));
    EXPECT_EQ(repairText, u("opravit"));
    EXPECT_EQ(useName, u("UseDocCorrect"));
    EXPECT_FALSE(testOnSelection);
}

TEST_F(DocCrossTest, WithoutALinkFileThereAreNoLinkTestsAndDuplicatesAreOnlyListed)
{
    Run(1, &TDocCrossTestDlg::rbRepair, DocTests, false);
    EXPECT_EQ(Registered, (QStringList{u("DocTopics"), u("DocDuplicity"), u("DocCorrect"), u("DocPIntegrity")}));
    EXPECT_TRUE(Store->Exists(TwinA));
    EXPECT_TRUE(Store->Exists(Unlinked));
    EXPECT_TRUE(Has(u("nalezen duplicitní dokument 40")));
}

TEST_F(DocCrossTest, SelectingHandsTheFaultyHeadsToTheBrowser)
{
    TScriptedMessages answers;
    answers.Script = {'Y'};
    QList<int32_t> marked;
    TDocCrossTestDlg::OnShown = [&](TDocCrossTestDlg& D) {
        D.Pages->setCurrentIndex(1);
        D.SwitchPage(1, false);
        D.rbSelect->setChecked(true);
        D.UseBox(u("DocUnlinked"))->setChecked(true);
        D.TestBtn->click();
        if (D.isVisible())
            D.reject();
    };
    TBrwDocumentSite::OnShown = [&](TBrwDocumentSite& F) {
        F.mniCrossTestClick();
        F.ReadSelect(pmNone, QString(), [&](const TDocumentSiteRec& H) { marked << H.DocId; });
        F.reject();
    };
    QList<int32_t> docs;
    TBrwDocumentSite::MultiExecute(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), docs, true,
                                   nullptr, nullptr);
    std::sort(marked.begin(), marked.end());
    EXPECT_EQ(marked, (QList<int32_t>{Unlinked, Multi}));
    EXPECT_EQ(answers.Texts.value(0), u("Nalezeno 2 dokumentů. Ustavit je jako nový výběr?"));
    EXPECT_TRUE(Has(u("Vybráno - 2")));
    // Nothing was deleted.
    EXPECT_TRUE(Store->Exists(Unlinked));
}

TEST_F(DocCrossTest, CheckingALargeDocumentKeepsNoneOfItInMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer keeps freed blocks resident in its quarantine, so
    // the peak of resident memory no longer shows what the check holds.
    GTEST_SKIP() << "resident memory under the address sanitizer includes its quarantine";
#endif
    const int32_t big = 90;
    {
        TDocumentSiteRec h = TStoreWorld::Head(big, dtVideo, u("velke.avi"));
        QByteArray content = NoiseBytes(1 << 20);
        content = content.repeated(200);
        ASSERT_EQ(Store->WriteDoc(h, NewMemoryIStream(std::move(content)), pmNone, QString()), lrOK);
    }
    ASSERT_TRUE(Links->AddLink(Obj(8), {QString(), big}));
    // The first run brings the store's tables into the engine's memory; the
    // second shows what the check itself keeps.
    Run(1, &TDocCrossTestDlg::rbList, {u("DocCorrect")});
    World.Progress->Lines.clear();
    const qint64 before = karbo::test::ResidentKb();
    if (!karbo::test::ResetPeakResident() || before <= 0)
        GTEST_SKIP() << "the kernel does not reset the peak of resident memory";
    Run(1, &TDocCrossTestDlg::rbList, {u("DocCorrect")});
    const qint64 grown = karbo::test::PeakResidentKb() - before;
    EXPECT_TRUE(Has(u("Dokument 60")));
    EXPECT_FALSE(Has(u("Dokument 90")));
    // 200 MB read whole would show here; what the check keeps is a few parts.
    EXPECT_LT(grown, 24 * 1024) << grown << " kB";
}

} // namespace

} // namespace doccrosstesttest
