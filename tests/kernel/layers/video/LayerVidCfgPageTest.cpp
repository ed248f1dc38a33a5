// The video layer's pages on the real universal page, offscreen: every
// declared row lands in its cell with its key, kind, caption and hint, and
// the line page's spelling of the draw-cap key reads and writes the value
// the layer loads.
#include "VidLayerFixture.h"

#include "../../forms/CfgPageHost.h"
#include "support/CfgRegRecorder.h"

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

namespace layervidcfgpagetest {
namespace {

using namespace vidlayer_fixture;
// The configuration path under which the layer's values are stored; the line attributes lie one
// level below it in AttribLine.
const QString Section = QStringLiteral("Layers\\VID");

// One row as the page shows it.
struct TPageRow
{
    // The cell on the page's two-column grid. Its number, row * 2 + column, is part of the names
    // of the controls in that cell.
    int Row, Column;
    TCfgUniType Kind;
    const char* Key;
    const char* Caption;
    const char* Hint;
};

// The expected content of one page. Rows must list the declared cells completely, because the test
// also compares their number with what the page holds.
struct TPageCase
{
    const char* Name;
    int Frame; // position among the five registrations
    std::vector<TPageRow> Rows;
};

void PrintTo(const TPageCase& C, std::ostream* os)
{
    *os << C.Name;
}

class VidCfgPage : public testing::TestWithParam<TPageCase>
{
};

TEST_P(VidCfgPage, EachRowSitsInItsCellWithItsKeyCaptionAndHint)
{
    const auto cfg = TLayerVidCfg::Create();
    auto reg = std::make_shared<TCfgRegRecorder>();
    cfg->RegisterConfiguration(reg, Section, u("Mapové vrstvy\\Videopasport"));
    const TRegisterFrames frames = reg->GetRegFrames();
    // Fatal on purpose: the frame is picked by index next, and a shorter list would be read past
    // its end.
    ASSERT_EQ(frames.size(), 5);
    TCfgPageHost host(frames[GetParam().Frame]);
    // Counts the declared cells over 20 rows and 2 columns. Without this a row added to the page
    // but not to the table would go unnoticed, as the loop below visits just the listed ones.
    int declared = 0;
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 2; ++c)
            declared += host.Page->Item(r, c).UniType != cutNone;
    EXPECT_EQ(declared, int(GetParam().Rows.size()));
    for (const TPageRow& row : GetParam().Rows) {
        const TCfgUniItem& item = host.Page->Item(row.Row, row.Column);
        // LineOpacity in row 2, column 1 gives 2 * 2 + 1 = 5, so its caption is CPT5 and its
        // editor ED5.
        const int n = row.Row * 2 + row.Column;
        EXPECT_EQ(item.UniType, row.Kind) << row.Key;
        EXPECT_EQ(item.Name, u(row.Key));
        const auto* caption = qobject_cast<const QLabel*>(host.Page->FindControl(u("CPT") + QString::number(n)));
        // A row without a caption, such as Step\Units beside Step\Count, is not required to have a
        // label.
        if (*row.Caption) {
            ASSERT_TRUE(caption) << row.Key;
            // Compares just the beginning, so the label may carry further text after the caption.
            EXPECT_TRUE(caption->text().startsWith(u(row.Caption))) << caption->text().toStdString();
        }
        QWidget* editor = host.Page->FindControl(u("ED") + QString::number(n));
        // When no control has the plain name, the first of several parts is tried: for row 4,
        // column 0 that is ED8 and then ED8_0. The hint is checked on whichever was found.
        if (!editor)
            editor = host.Page->FindControl(u("ED") + QString::number(n) + u("_0"));
        ASSERT_TRUE(editor) << row.Key;
        // Rows with an empty hint are checked too: their editor must have no tooltip.
        EXPECT_EQ(editor->toolTip(), u(row.Hint)) << row.Key;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, VidCfgPage,
    testing::Values(
        TPageCase{"base",
                  0,
                  {{0, 0, cutWindowCheck, "Draw", "Kreslení", ""},
                   {0, 1, cutWindowCheck, "Ident", "Identifikace", ""},
                   {1, 0, cutScaleRange, "ScaleRange", "Zobrazovat v rozsahu", ""},
                   {2, 0, cutCombo, "RenderQuality", "Kvalita kresby", ""},
                   {4, 0, cutRadio, "Style", "Způsob zobrazení", ""},
                   {5, 0, cutCheck, "DirectShow", "Přímé volání video prohlížeče",
                    "Po identifikaci objektu se ihned volá video prohlížeč"},
                   {6, 0, cutCheck, "AcceptFilter", "Akceptovat filtr video úseků",
                    "Filtr video úseků se akceptuje pro kresbu a identifikaci"},
                   {7, 0, cutCheck, "AutoShiftView", "Automatické zaměřování video značky", ""},
                   {8, 0, cutNumeric, "MarkRefreshRate", "Obnovovací frekvence pozice značky", ""}}},
        TPageCase{"viewer",
                  1,
                  {{0, 0, cutCombo, "Operating", "Ovládání", "Způsob ovládání prohlížeče"},
                   {1, 0, cutCheck, "WindowlessVideo", "Přizpůsobit okno velikosti videa",
                    "Přizpůsobí okno prohlížeče velikosti videa"},
                   {2, 0, cutCheck, "StretchToFit", "Přizpůsobovat velikost videa oknu",
                    "Přizpůsobuje velikost videa oknu prohlížeče"},
                   {3, 0, cutCheck, "AutoPlay", "Automatické přehrávání videa", ""},
                   {4, 0, cutCheck, "ContinuousVideoShifting", "Plynulé posouvání videa", ""},
                   {5, 0, cutNumeric, "Step\\Count", "Krokování videa", ""},
                   {5, 1, cutCombo, "Step\\Units", "", ""},
                   {6, 0, cutCheck, "ShowList", "Zobrazit seznam videí", ""},
                   {7, 0, cutNumeric, "ContraViewDateInterval", "Datum protisměrného videa ±",
                    "Při vyhledávání protisměrného videa akceptuje datum ± zadaný počet dnů"},
                   {8, 0, cutNumeric, "ContraViewDistance", "Odstup protisměrného videa",
                    "Při zobrazování protisměrného videa posune zobrazovaný pohled o zadaný počet metrů zpět"}}},
        TPageCase{"line",
                  3,
                  {{0, 0, cutDashStyle, "LineDashStyle", "Styl čáry", ""},
                   {1, 0, cutMapSize, "LineWidth", "Šířka čáry", ""},
                   {2, 0, cutPaletteColor, "LineColor", "Barva čáry", ""},
                   {2, 1, cutOpacity, "LineOpacity", "Sytost", ""},
                   {3, 0, cutCheck, "LineDrawcap", "Zobrazovat směr videa", ""}}},
        TPageCase{"point",
                  4,
                  {{0, 0, cutCombo, "DefNumber", "Název definice", ""},
                   {1, 0, cutFloat, "XZoom", "Koeficient zvětšení šířky", ""},
                   {2, 0, cutFloat, "YZoom", "Koeficient zvětšení výšky", ""}}}),
    [](const testing::TestParamInfo<TPageCase>& I) { return std::string(I.param.Name); });

// The page declares its key as LineDrawcap, while the stored value is LineDrawCap. The test sends
// one value through storage, page, storage and layer to show that both spellings reach the same
// entry.
TEST(VidCfgPageKeys, TheLinePagesDrawCapIsTheValueTheLayerLoads)
{
    const auto cfg = TLayerVidCfg::Create();
    auto reg = std::make_shared<TCfgRegRecorder>();
    cfg->RegisterConfiguration(reg, Section, u("Mapové vrstvy\\Videopasport"));
    TCfgPageHost host(reg->GetRegFrames()[3]);
    const auto stored = TMapCfgStorage::Create();
    // Starts from true, the opposite of the final expectation, so the end result has to come from
    // the click and the save.
    stored->WriteBoolean(Section + u("\\AttribLine"), u("LineDrawCap"), true);
    host.Load(stored);
    // The check box sits in row 3, column 0 of the line page, so its number is 3 * 2 + 0 = 6.
    auto* check = qobject_cast<QAbstractButton*>(host.Page->FindControl(u("ED6")));
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->isChecked());
    check->click();
    EXPECT_FALSE(check->isChecked());
    // Saves into the same storage the value was loaded from. If the page wrote under a separate
    // key, the old true would remain and the layer would load that.
    host.SaveMerged(stored);
    cfg->LoadConfiguration(stored, Section);
    EXPECT_FALSE(cfg->GetVideoAttribute().LineAtr.LineDrawCap);
}

} // namespace
} // namespace layervidcfgpagetest
