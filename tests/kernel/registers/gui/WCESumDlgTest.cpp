// The totals dialog of the event register, offscreen: its caption, rows and
// grand total, and the page "Tisk" shows, written to a real file and read
// back through an HTML parser.
#include "kernel/registers/RegisterFixture.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/registers/gui/WCESumDlg.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace wcesumdlgtest {

namespace {

// The least a layer needs for this dialog: it supplies the level definitions from which layer
// names are read, and no application interface.
class TSumLayer : public ILayerGRF
{
public:
    std::shared_ptr<TObjLevels> Levels = NewMapObject<TObjLevels>();
    std::shared_ptr<IObjLevels> WorkLevelObj() override { return Levels; }
    IGrfAppInterfacePtr GetApp() override { return nullptr; }
};

// Answers only for the graphic layer; a request for another layer by type gets null.
class TSumLayers : public ILayerMgr
{
public:
    std::shared_ptr<TSumLayer> Grf = std::make_shared<TSumLayer>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return nullptr; }
    ILayerGRFPtr GetGrf() override { return Grf; }
};

class WCESumDlg : public register_fixture::RegisterWorld
{
protected:
    void SetUp() override
    {
        RegisterWorld::SetUp();
        Layers = std::make_shared<TSumLayers>();
        // The backslash separates the parts of a level's path. The dialog is expected to show the
        // short name, not this whole path.
        ASSERT_TRUE(Layers->Grf->Levels->AddLevel(12, QStringLiteral("Osvětlení\\Svítidla")));
        ASSERT_TRUE(Layers->Grf->Levels->AddLevel(20, QStringLiteral("Osvětlení\\Kabely")));
        Map->SetLayers(Layers);
        // ShowWindow is a static hook shared by the whole process, so the previous one is kept for
        // TearDown.
        FSavedShow = THtmlReport::ShowWindow;
        THtmlReport::ShowWindow = [this](const QString& Title, const QString& FileName, const QStringList&) {
            ShownTitle = Title;
            // The page is read inside the hook, while the file is certain to be there, and decoded
            // from the ANSI code page rather than UTF-8.
            QFile f(FileName);
            if (f.open(QIODevice::ReadOnly))
                Page = AnsiDecode(f.readAll());
            // Stays false when the hook is never called, which is how the test without rows
            // detects that nothing was shown.
            Raw = QFile(FileName).exists();
        };
    }
    void TearDown() override
    {
        // The replacement captures this, so it must be taken out before the fixture dies.
        THtmlReport::ShowWindow = FSavedShow;
        Layers.reset();
        RegisterWorld::TearDown();
    }
    std::shared_ptr<TSumLayers> Layers;
    QString ShownTitle;
    QString Page;
    bool Raw = false;

private:
    std::function<void(const QString&, const QString&, const QStringList&)> FSavedShow;
};

TEST_F(WCESumDlg, ShowsALayerARowWithItsShortNameAndTheGroupedGrandTotal)
{
    TSumWCEHistoryDlg d;
    d.FstTyp = QStringLiteral("Kapitálové události");
    d.FSumWCE = {{12, 1234567.5}, {20, 0.125}};
    // The dialog is given the total beside the rows: 1234567.5 + 0.125 = 1234567.625.
    d.FCelkem = 1234567.625;
    // Fills the caption and the grid without entering a modal loop.
    d.BeforeExecute();
    EXPECT_EQ(d.windowTitle(), "Sumární výsledky (Kapitálové události)");
    ASSERT_EQ(d.Grid->rowCount(), 2);
    EXPECT_EQ(d.Grid->horizontalHeaderItem(2)->text(), "Celková cena [Kč]");
    EXPECT_EQ(d.Grid->columnWidth(0), 70);
    EXPECT_EQ(d.Grid->item(0, 0)->text(), "12");
    EXPECT_EQ(d.Grid->item(0, 1)->text(), Layers->Grf->Levels->GetLevelShortName(12, QString(), false));
    // Guards the line above, where two empty names would also be equal.
    EXPECT_FALSE(d.Grid->item(0, 1)->text().isEmpty());
    EXPECT_EQ(d.Grid->item(0, 2)->text(), TSumWCEHistoryDlg::PriceText(1234567.5));
    // The thousands separator may be a plain or a non-breaking space, so both are removed; the
    // decimal comma and two places remain.
    EXPECT_EQ(TSumWCEHistoryDlg::PriceText(1234567.5).remove(QChar(u' ')).remove(QChar(0xA0)), "1234567,50");
    EXPECT_EQ(d.lbCelkem->text(), TSumWCEHistoryDlg::PriceText(1234567.625) + " Kč");
}

TEST_F(WCESumDlg, PrintGivesAPageWithTheHeadingTheDateTheTableAndTheGrandTotal)
{
    TSumWCEHistoryDlg d;
    d.FstTyp = QStringLiteral("Provozní události");
    d.FSumWCE = {{12, 600}, {20, 400}};
    d.FCelkem = 1000;
    d.BeforeExecute();
    d.btnTisk->click();
    ASSERT_TRUE(Raw);
    EXPECT_EQ(ShownTitle, "Sumární výsledky (Provozní události)");
    QTextDocument doc;
    doc.setHtml(Page);
    const QString text = doc.toPlainText();
    EXPECT_TRUE(text.contains("Sumární výsledky (Provozní události)"));
    EXPECT_TRUE(text.contains(DateToStr(Date())));
    QTextTable* table = nullptr;
    // Takes the first table among the direct children of the root frame. Frames that are not
    // tables leave the pointer null, so a page without one fails at the assertion below.
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if ((table = qobject_cast<QTextTable*>(f)))
            break;
    ASSERT_NE(table, nullptr);
    // One heading row, two layers and the total row make four.
    ASSERT_EQ(table->rows(), 4);
    // Selects from the first to the last position of the cell, which gives its text without the
    // markup.
    auto cell = [&](int r, int c) {
        QTextCursor cur = table->cellAt(r, c).firstCursorPosition();
        cur.setPosition(table->cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return cur.selectedText();
    };
    EXPECT_EQ(cell(0, 0), "Číslo vrstvy");
    EXPECT_EQ(cell(1, 0), "12");
    EXPECT_EQ(cell(2, 1), Layers->Grf->Levels->GetLevelShortName(20, QString(), false));
    EXPECT_EQ(cell(2, 2), TSumWCEHistoryDlg::PriceText(400));
    EXPECT_EQ(cell(3, 0), "Celkový součet");
    EXPECT_EQ(cell(3, 2), TSumWCEHistoryDlg::PriceText(1000));
}

TEST_F(WCESumDlg, PrintWithoutRowsShowsNothing)
{
    TSumWCEHistoryDlg d;
    // With no rows set, neither the button nor a direct BuildReport may produce anything, not even
    // a heading.
    d.BeforeExecute();
    d.btnTisk->click();
    EXPECT_FALSE(Raw);
    THtmlReport r(QStringLiteral("x"));
    d.BuildReport(r);
    EXPECT_TRUE(r.Body().isEmpty());
}

} // namespace

} // namespace wcesumdlgtest
