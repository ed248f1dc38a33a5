// The ownership-sheet search offscreen over the fixture's KATUZE: the area
// picked in the area browser, the sheet number, the area kept for the next
// dialog of the run, and OK refused without an area.
#include "kernel/layers/parcels/gui/FindLvDlg.h"

#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/browsers/gui/BrowserFormSupport.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/parcels/CadastreFixture.h"
#include "support/ShownMessages.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace findlvdlgtest {

using karbo::test::WhileModal;

class FindLv : public CadastreStore
{
protected:
    void SetUp() override
    {
        CadastreStore::SetUp();
        AddAsc();
        StandardAreas();
        TfrmFindLV::ResetLastCadNumber();
    }
    void TearDown() override
    {
        TfrmFindLV::ResetLastCadNumber();
        CadastreStore::TearDown();
    }
};

// Picks the area of the code in the area browser the button opens.
void PickArea(TfrmFindLV& D, uint32_t Code)
{
    WhileModal<TBrowserDlg>([Code](TBrowserDlg& B) {
        for (const auto& node : B.IdaBrowser->RootNode()->Children)
            if (B.IdaBrowser->DataSource()->GetTrueValue(B.IdaBrowser->Row(node.get())->Record.data(), "KOD").toUInt() == Code)
                B.IdaBrowser->SetFocusedNode(node.get());
        B.OkBtn->click();
    });
    D.crcCadButtonClick();
}

TEST_F(FindLv, TheAreaAndSheetComeBackOnOkAndTheAreaIsOfferedAgain)
{
    TShownMessages shown;
    WhileModal<TfrmFindLV>([&shown](TfrmFindLV& D) {
        EXPECT_EQ(D.windowTitle(), QStringLiteral("Hledání listu vlastnictví"));
        EXPECT_EQ(D.crcCad->text(), QString());
        EXPECT_EQ(D.numLV->MaxValue().toInt(), 999999);
        EXPECT_EQ(D.numLV->maxLength(), 6);
        D.OkBtn->click();
        EXPECT_EQ(shown.Texts, QStringList{TfrmFindLV::NoAreaText});
        EXPECT_TRUE(D.isVisible()) << "without an area the dialog stays open";
        PickArea(D, 600002);
        EXPECT_EQ(D.crcCad->text(), QStringLiteral("Dolní Újezd"));
        D.numLV->SetValue(4711);
        D.OkBtn->click();
    });
    uint32_t cad = 0;
    int32_t lv = 0;
    ASSERT_TRUE(TfrmFindLV::Execute(cad, lv));
    EXPECT_EQ(cad, 600002u);
    EXPECT_EQ(lv, 4711);
    EXPECT_EQ(TfrmFindLV::LastCadNumber(), 600002u);

    // The next dialog starts from that area; cancelled, it changes nothing.
    WhileModal<TfrmFindLV>([](TfrmFindLV& D) {
        EXPECT_EQ(D.crcCad->text(), QStringLiteral("Dolní Újezd"));
        PickArea(D, 600003);
        EXPECT_EQ(D.crcCad->text(), QStringLiteral("Lhota"));
        D.CancelBtn->click();
    });
    cad = 7;
    lv = 8;
    EXPECT_FALSE(TfrmFindLV::Execute(cad, lv));
    EXPECT_EQ(cad, 7u);
    EXPECT_EQ(lv, 8);
    EXPECT_EQ(TfrmFindLV::LastCadNumber(), 600002u);

    // Confirmed with the offered area as it stands.
    WhileModal<TfrmFindLV>([](TfrmFindLV& D) {
        EXPECT_EQ(D.crcCad->text(), QStringLiteral("Dolní Újezd"));
        D.OkBtn->click();
    });
    ASSERT_TRUE(TfrmFindLV::Execute(cad, lv));
    EXPECT_EQ(cad, 600002u);
    EXPECT_EQ(lv, 0);
}

TEST_F(FindLv, EscapeClosesWithoutAnswer)
{
    WhileModal<TfrmFindLV>([](TfrmFindLV& D) {
        PickArea(D, 600001);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&D, &esc);
        EXPECT_FALSE(D.isVisible());
    });
    uint32_t cad = 0;
    int32_t lv = 0;
    EXPECT_FALSE(TfrmFindLV::Execute(cad, lv));
    EXPECT_EQ(cad, 0u);
    EXPECT_EQ(TfrmFindLV::LastCadNumber(), 0u);
}

} // namespace findlvdlgtest
