// The attribute-list page with the pile-attribute services of the program
// installed: stored displays load and marked ones save in their stored form,
// with nothing logged about missing services.
#include "kernel/forms/PileAttrDlg.h"
#include "kernel/forms/cfgdlg/CfgAttrListFrm.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace cfgattrlistservicestest {

namespace {

// Runs the attribute-list page through a load and a save with the pile-attribute services
// installed, and watches the log while it does so. The services sit in the shared
// PileAttrServices, which the fixture swaps for the length of a test. A stored style goes from a
// configuration storage into the page's item and out into a second storage, while an item without
// a stored value takes the default from the page's callback.
const QString Section = QStringLiteral("Layers\\Vodstvo");

class AttrListServices : public testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before installing; the other way round TearDown would restore the services just
        // installed.
        FPrevious = PileAttrServices;
        InstallPileAttrServices();
    }
    void TearDown() override { PileAttrServices = FPrevious; }

    TCfgAttrListFrm* Make()
    {
        TCfgAttrListFrm* page = TxFrame::Create<TCfgAttrListFrm>(&Owner);
        page->SetSection(Section);
        page->SetDescription(QStringLiteral("Vrstvy\\Vodstvo"));
        // The callback is set before Activate so that types, items and defaults are in place when
        // Load runs. The number before "=" identifies the item: "3=" is found by FindItem(3) and
        // stored as Style3.
        page->SetOnActivate([](ICfgFrame& Frame) {
            auto& f = dynamic_cast<ICfgAttrListFrame&>(Frame);
            f.SetTypes(TPileTypes{ptDraw, ptFill});
            f.SetItems({QStringLiteral("3=Vodstvo\\Řeky"), QStringLiteral("4=Vodstvo\\Jezera")});
            // The default depends on the item number, so item 4 gets line colour 4, which is what
            // lakes expects below.
            f.SetOnDefault([](int32_t Number, TPileAttr& Attr) { Attr.LineColor = TPaletteColor(Number); });
        });
        page->Activate();
        return page;
    }

    QWidget Owner;
    IPileAttrServicesPtr FPrevious;
};

TEST_F(AttrListServices, StoredDisplayLoadsAndSavesWithoutWarningsOrErrors)
{
    TPileAttr river;
    river.LineColor = 12;
    river.LineWidth = {0.35, muPoint};
    river.FillingUse = true;
    river.FillingAngle = 0.25f;
    auto in = TMapCfgStorage::Create();
    WritePileAttrToCfg(in, Section, QStringLiteral("Style3"), river);

    // Capturing starts after the input is written, so the log checks cover the page and the
    // reading back.
    karbo::test::LogCapture log;
    TCfgAttrListFrm* page = Make();
    page->Load(in);
    EXPECT_EQ(page->Node(page->FindItem(3))->Attr, river);
    EXPECT_TRUE(page->Node(page->FindItem(3))->Stored);
    TPileAttr lakes;
    lakes.LineColor = 4;
    EXPECT_EQ(page->Node(page->FindItem(4))->Attr, lakes) << "no stored value: the item's default";

    page->Select();
    auto out = TMapCfgStorage::Create();
    page->Save(out);
    TPileAttr back;
    ReadPileAttrFromCfg(out, Section, QStringLiteral("Style3"), back, TPileAttr());
    EXPECT_EQ(back, river);
    // back still holds river here, so matching lakes shows that reading replaces the earlier
    // values. Style4 exists in the output although the input had none: the default was saved.
    ReadPileAttrFromCfg(out, Section, QStringLiteral("Style4"), back, TPileAttr());
    EXPECT_EQ(back, lakes);
    EXPECT_TRUE(log.Lines(mtWrn).isEmpty()) << log.Lines(mtWrn).join(u'\n').toStdString();
    EXPECT_TRUE(log.Lines(mtErr).isEmpty()) << log.Lines(mtErr).join(u'\n').toStdString();
}

} // namespace

} // namespace cfgattrlistservicestest
