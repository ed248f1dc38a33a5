// The parcel layer's label browser over its real browse table: the chosen
// label's object, a cancelled choice, and a layer without its label list.
#include "ParLayerFixture.h"

#include "kernel/browsers/gui/BrowserFormSupport.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/parcels/layer/ParLabelBrowser.h"
#include "kernel/objects/ObjText.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace layerparbrowsetest {

using namespace partest;
using karbo::test::WhileModal;

class LabelBrowser : public ParLayerTest
{
protected:
    // The browse table built before the browser opens: its fill lets events
    // run, which would answer the dialog before it is there.
    void BuildBrowseTable()
    {
        const IidaTablePtr built = Par()->BrowserTable();
        ASSERT_TRUE(built);
        built->Close();
    }
};

TEST_F(LabelBrowser, TheLabelBrowserGivesTheChosenLabelsObject)
{
    WriteParWorld();
    LogInPar({ltPar, ltCad});
    ASSERT_NO_FATAL_FAILURE(BuildBrowseTable());
    QString caption;
    int rows = 0;
    WhileModal<TfrmBrPar>([&](TfrmBrPar& B) {
        caption = B.windowTitle();
        rows = int(B.IdaBrowser->RootNode()->Children.size());
        for (const auto& node : B.IdaBrowser->RootNode()->Children)
            if (B.IdaBrowser->DataSource()->GetTrueValue(B.IdaBrowser->Row(node.get())->Record.data(), "Tribe").toUInt() ==
                13)
                B.IdaBrowser->SetFocusedNode(node.get());
        B.OkBtn->click();
    });
    std::shared_ptr<IGrfObject> found;
    ASSERT_TRUE(Par()->Browser(found));
    EXPECT_TRUE(caption.contains(QStringLiteral("Parcely"))) << caption.toStdString();
    EXPECT_EQ(rows, 4);
    const auto text = std::dynamic_pointer_cast<IObjTextEx>(found);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetDescription().Text, QStringLiteral("13"));
    EXPECT_EQ(text->GetLayerType(), ltPar);
}

TEST_F(LabelBrowser, ACancelledLabelChoiceGivesNothing)
{
    WriteParWorld();
    LogInPar({ltPar, ltCad});
    ASSERT_NO_FATAL_FAILURE(BuildBrowseTable());
    WhileModal<TfrmBrPar>([](TfrmBrPar& B) { B.CancelBtn->click(); });
    std::shared_ptr<IGrfObject> found = NewMapObject<TObjText>();
    EXPECT_FALSE(Par()->Browser(found));
    EXPECT_FALSE(found);
}

TEST_F(LabelBrowser, WithoutTheLabelListTheBrowserWarns)
{
    LogInPar({ltPar});
    TShownMessages shown;
    std::shared_ptr<IGrfObject> found;
    EXPECT_FALSE(Par()->Browser(found));
    EXPECT_EQ(shown.Texts, QStringList{QString::fromUtf8("Datový soubor parcel nenalezen!")});
}

} // namespace layerparbrowsetest
