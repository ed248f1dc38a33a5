// The road network's three browsers offscreen over the real store: the
// record actions by the user's rights and the mode, a double click that
// opens the record read-only or confirms the pick, the documents mark and
// button by the row's documents, the picks' answers on confirmation and
// cancel, and the failures that open nothing.
#include "RdnGuiWorld.h"

#include "kernel/grffiles/DocumentLinkFile.h"

#include <QPushButton>
#include <QScopeGuard>

namespace rdnbrowserstest {

using namespace rdnguitest;

using RdnBrowsers = RdnGui;

// Documents counted by the identifier's number.
class TDocsDouble : public IDocumentLinkFile
{
public:
    // Number is the only key, and QHash::value answers 0 for one never inserted, so a row without
    // an entry counts as having no documents.
    int CountDocs(const TGrfIdt& Idt, TDocumentTypesMask, const QString&) override { return Counts.value(Idt.Number); }
    TDocumentObjectRecs ReadDocs(const TGrfIdt&, TDocumentTypesMask, const QString&) override { return {}; }
    QHash<int32_t, int> Counts;
};

TEST_F(RdnBrowsers, WithoutTheEditRightADoubleClickOpensTheRoadReadOnly)
{
    Grant({"ShowRoad"});
    bool opened = false;
    // Both flags start at the opposite of what is expected, so the checks at the end fail if the
    // road dialog never came up.
    bool edit = true;
    TAplikRes::ExecDialog = [&](QDialog& d) {
        auto* road = dynamic_cast<TRoadDlg*>(&d);
        // A dialog of another class is cancelled and leaves opened false.
        if (!road)
            return int(QDialog::Rejected);
        opened = true;
        edit = road->FEdit;
        EXPECT_EQ(road->FRec.RoadNumber, u("125"));
        return int(QDialog::Rejected);
    };
    karbo::test::WhileModal<TRoadBrw>([&](TRoadBrw& f) {
        EXPECT_EQ(f.windowTitle(), u("Seznam silnic"));
        const PVirtualNode row = Row(f, u("RoadNumber"), u("125"));
        Focus(f, row);
        EXPECT_TRUE(f.ShowBtn->isVisible());
        EXPECT_FALSE(f.EditBtn->isVisible());
        EXPECT_FALSE(f.DocumentsShowBtn->isVisible());
        // The view's signal is raised directly for the row's first column, so no mouse event or
        // screen position is involved.
        f.IdaBrowser->doubleClicked(f.IdaBrowser->IndexOf(row, 0));
    });
    TRoadBrw::Execute();
    EXPECT_TRUE(opened);
    EXPECT_FALSE(edit);
}

TEST_F(RdnBrowsers, WhilePickingNoEditButtonsAndADoubleClickConfirms)
{
    // Both edit rights are granted here, so the hidden edit buttons below come from the picking
    // mode and not from a lack of rights.
    Grant({"ShowRoad", "EditRoad", "DocumentsShow", "DocumentsEdit"});
    Answer<TRoadBrw>([&](TRoadBrw& f) {
        EXPECT_EQ(f.windowTitle(), u("Vyhledat vybranou silnici"));
        EXPECT_EQ(f.OkBtn->toolTip(), u("Vybrat objekty podle vybraných úseků uliční sítě"));
        EXPECT_TRUE(f.ShowBtn->isVisible());
        EXPECT_FALSE(f.EditBtn->isVisible());
        EXPECT_TRUE(f.DocumentsShowBtn->isVisible());
        EXPECT_FALSE(f.DocumentsEditBtn->isVisible());
        const PVirtualNode row = Row(f, u("RoadNumber"), u("D11"));
        Focus(f, row);
        f.IdaBrowser->doubleClicked(f.IdaBrowser->IndexOf(row, 0));
    });
    // The variable starts on a different road than the row picked, so D11 afterwards can only be
    // the pick's answer.
    QString road = u("125");
    EXPECT_TRUE(TRoadBrw::Select(road));
    EXPECT_EQ(road, u("D11"));
    EXPECT_EQ(Runs, 1);
}

TEST_F(RdnBrowsers, CancelledPicks)
{
    // The empty body leaves the browser open and Answer then rejects it. The base class matches
    // all three browsers, so this one answer serves the three picks.
    Answer<TRdnBrowserDlg>([](TRdnBrowserDlg&) {});
    QString road = u("125");
    EXPECT_FALSE(TRoadBrw::Select(road));
    EXPECT_EQ(road, u("125"));
    int32_t junction = 3;
    EXPECT_FALSE(TJunctionBrw::Select(junction));
    // A cancelled junction pick clears its argument, here from 3 to 0, while the road and lap
    // picks leave theirs as passed in.
    EXPECT_EQ(junction, 0);
    TRoadLap lap{2, 3};
    EXPECT_FALSE(TRoadLapBrw::Select(lap));
    EXPECT_EQ(lap, (TRoadLap{2, 3}));
    EXPECT_EQ(Runs, 3);
}

TEST_F(RdnBrowsers, APickedJunctionAndLapReachTheLayersCaller)
{
    Answer<TRdnBrowserDlg>([&](TRdnBrowserDlg& f) {
        if (auto* j = dynamic_cast<TJunctionBrw*>(&f)) {
            EXPECT_EQ(j->windowTitle(), u("Vybrat uzly sliniční sítě"));
            Focus(f, Row(f, u("JunctionNumber"), 4));
        } else {
            // Row returns the first match, and more than one lap starts at junction 2 (2 - 3 and 2
            // - 4), so only Junction1 of the answer is checked below.
            Focus(f, Row(f, u("Junction1"), 2));
        }
        f.OkBtn->click();
    });
    int32_t junction = 1;
    EXPECT_TRUE(Rdn->SelectJunction(junction));
    EXPECT_EQ(junction, 4);
    TRoadLap lap{1, 2};
    EXPECT_TRUE(Rdn->SelectRoadLap(lap));
    EXPECT_EQ(lap.Junction1, 2);
}

TEST_F(RdnBrowsers, TheDocumentsMarkAndButtonFollowTheLapsDocuments)
{
    Grant({"DocumentsShow"});
    // The documents store answers two documents for the second lap.
    const auto docs = std::make_shared<TDocsDouble>();
    // LapIdt counts from 0, so 1 is the second lap, the one the body finds by its Junction2 of 3.
    docs->Counts.insert(rdntest::LapIdt(1).Number, 2);
    const TDocumentLinkFile::TAttachProc kept = TDocumentLinkFile::SetAttach(
        [docs](const QString&, const QString&, const QString&, const QString&) -> IDocumentLinkFilePtr { return docs; });
    // The attach procedure is static and would outlive this test, so the guard puts the former one
    // back on every way out of it.
    const auto restore = qScopeGuard([&] { TDocumentLinkFile::SetAttach(kept); });
    karbo::test::WhileModal<TRoadLapBrw>([&](TRoadLapBrw& f) {
        // A negative column would make the image checks meaningless. The assertion leaves only
        // this body, not the whole test.
        ASSERT_GE(f.FDocumentsColumn, 0);
        const PVirtualNode with = Row(f, u("Junction2"), 3);
        const PVirtualNode without = Row(f, u("Junction1"), 1);
        const auto image = [&](PVirtualNode Node) {
            bool ghosted = false;
            // Starting from -1 tells a handler that answered 0 from one that left the index
            // untouched.
            int index = -1;
            f.IdaBrowser->OnGetImageIndex(f.IdaBrowser, Node, ikNormal, f.FDocumentsColumn, ghosted, index);
            return index;
        };
        EXPECT_EQ(image(with), 137);
        EXPECT_EQ(image(without), 0);
        Focus(f, with);
        EXPECT_TRUE(f.DocumentsShowBtn->isEnabled());
        Focus(f, without);
        EXPECT_FALSE(f.DocumentsShowBtn->isEnabled());
    });
    TRoadLapBrw::Execute();
}

TEST_F(RdnBrowsers, AnEditFromTheBrowserGoesThroughTheLayerAndTheRowIsReadAgain)
{
    Grant({"ShowJunction", "EditJunction"});
    TAplikRes::ExecDialog = [&](QDialog& d) {
        // Only junction dialogs are counted and confirmed, so Runs of 1 below means that the
        // button opened exactly one of them.
        if (auto* dlg = dynamic_cast<TJunctionDlg*>(&d)) {
            ++Runs;
            dlg->show();
            QApplication::processEvents();
            EXPECT_TRUE(dlg->FEdit);
            dlg->CommentEdi->setPlainText(u("opraveno"));
            dlg->OKBtn->click();
            return dlg->result();
        }
        return int(QDialog::Rejected);
    };
    QString shown;
    karbo::test::WhileModal<TJunctionBrw>([&](TJunctionBrw& f) {
        const PVirtualNode row = Row(f, u("JunctionNumber"), 2);
        Focus(f, row);
        ASSERT_TRUE(f.EditBtn->isVisible());
        f.EditBtnClick();
        // The row is looked up anew after the edit, so the check doesn't depend on the earlier
        // node surviving the reread.
        const PVirtualNode reread = Row(f, u("JunctionNumber"), 2);
        shown = f.IdaBrowser->DataSource()->GetTrueValue(f.IdaBrowser->Row(reread)->Record.data(), u("Comment")).toString();
    });
    TJunctionBrw::Execute();
    EXPECT_EQ(Runs, 1);
    TJunctionRec rec;
    // The layer's record shows that the edit was stored, and the text taken from the grid shows
    // that the browser read it again.
    ASSERT_TRUE(Rdn->JunctionRec(2, rec));
    EXPECT_EQ(rec.Comment, u("opraveno"));
    EXPECT_EQ(shown, u("opraveno"));
}

TEST_F(RdnBrowsers, WithoutTheLayerTheLapBrowserOpensNothingAndSaysNothing)
{
    Layers->FreeLayers();
    TShownMessages messages;
    // Dialogs of every class are counted here, so 0 rules out a record dialog as well as the
    // browser.
    TAplikRes::ExecDialog = [&](QDialog&) {
        ++Runs;
        return int(QDialog::Rejected);
    };
    TRoadLapBrw::Execute();
    EXPECT_EQ(Runs, 0);
    EXPECT_TRUE(messages.Texts.isEmpty());
}

TEST_F(RdnBrowsers, AnUnopenableTableIsReportedAndThePickAnswersFalse)
{
    ASSERT_TRUE(World.Ida->TableDelete(World.Ida->GetDefaultSession(), Db, RoadTableName));
    TShownMessages messages;
    QString road = u("D11");
    EXPECT_FALSE(TRoadBrw::Select(road));
    // The count must hold before the first text is indexed, hence an assertion that ends the test.
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts[0].contains(RoadTableName)) << messages.Texts[0].toStdString();
}

} // namespace rdnbrowserstest
