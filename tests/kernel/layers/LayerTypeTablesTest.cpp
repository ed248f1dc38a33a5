// The signs and captions of the layer kinds against the table they were
// transcribed from, and the sign of a layer of each kind.
#include "kernel/layers/LayerComm.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/objects/ObjLine.h"

#include <gtest/gtest.h>

namespace layertypetablestest {

namespace {

// One expected row per layer kind. The texts are plain UTF-8 literals, so the tests convert them
// with QString::fromUtf8 before comparing.
struct TKindRow
{
    TLayerType Type;
    const char* Sign;
    const char* Caption;
};

// GoogleTest finds this by argument-dependent lookup and shows the sign in failure messages
// instead of the raw bytes of the row.
void PrintTo(const TKindRow& Row, std::ostream* os)
{
    *os << Row.Sign;
}

// Row order matters: row i must hold TLayerType(i), so ltDig in row 1 has the value 1. A new kind
// needs its row at the position of its value.
const TKindRow kKinds[] = {
    {ltNone, "XXX", "Neznámá vrstva"},      {ltDig, "DIG", "Mapový podklad"},
    {ltPar, "PAR", "Parcely"},              {ltAdr, "ADR", "Adresní body"},
    {ltStn, "STN", "Uliční síť"},           {ltRdn, "RDN", "Silniční síť"},
    {ltGrf, "GRF", "Aplikační soubory"},    {ltSgf, "SGF", "Sdílené soubory"},
    {ltRef, "REF", "Referenční soubory"},   {ltRas, "RAS", "Rastrové snímky"},
    {ltDst, "DST", "Městské části"},        {ltCad, "CAD", "Katastry"},
    {ltMsh, "MSH", "Mapové listy"},         {ltWtr, "WTR", "Vodní plochy a toky"},
    {ltGrn, "GRN", "Plochy zeleně"},        {ltCnt, "CNT", "Zpracovávané území"},
    {ltLgt, "LGT", "Světelná zařízení"},    {ltSec, "SEC", "Oblasti vlivu"},
    {ltVid, "VID", "Videopasport"},         {ltReg, "REG", "Kraje"},
    {ltTws, "TWS", "Okresy"},               {ltVlg, "VLG", "Obce"},
    {ltWms, "WMS", "WMS"},                  {ltDsp, "DSP", "DSPS"},
    {ltSap, "SAP", "Sdílené aplikace"},
};

class LayerKindTable : public testing::TestWithParam<TKindRow>
{
};

TEST_P(LayerKindTable, SignAndCaptionOfTheKindAndOfItsLayer)
{
    const TKindRow& row = GetParam();
    // The kind itself is the index, so an entry out of order in either array fails here under the
    // sign of its row.
    EXPECT_EQ(LayerTypeSigns[row.Type], QString::fromUtf8(row.Sign));
    EXPECT_EQ(LayerTypeCaptions[row.Type], QString::fromUtf8(row.Caption));
    TLayerComm layer(row.Type);
    EXPECT_EQ(layer.GetLayerType(), row.Type);
    EXPECT_EQ(layer.GetLayerTypeSign(), QString::fromUtf8(row.Sign));
    EXPECT_EQ(layer.GetLayerTypeCaption(), QString::fromUtf8(row.Caption));
    // A sign in small letters names the same kind; the exact parser does not.
    TLayerMgr mgr;
    // The ltNone row proves little here, since an unknown sign gives ltNone too.
    EXPECT_EQ(mgr.SignToType(QString::fromUtf8(row.Sign).toLower()), row.Type);
}

// The sign becomes the test's name suffix, so signs must be unique and alphanumeric; captions with
// spaces would not do.
INSTANTIATE_TEST_SUITE_P(AllKinds, LayerKindTable, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<TKindRow>& Info) { return std::string(Info.param.Sign); });

TEST(LayerKindTables, TheTableHoldsEveryKindOnce)
{
    // Must stop the test on a mismatch: with fewer rows than LayerTypeCount the loop below would
    // read past the array.
    ASSERT_EQ(std::size(kKinds), size_t(LayerTypeCount));
    for (int i = 0; i < LayerTypeCount; ++i)
        EXPECT_EQ(kKinds[i].Type, TLayerType(i));
}

TEST(LayerKindTables, SignToTypeOfUnknownAndEmptySigns)
{
    TLayerMgr mgr;
    EXPECT_EQ(mgr.SignToType(QStringLiteral("grf")), ltGrf);
    EXPECT_EQ(mgr.SignToType(QString()), ltNone);
    EXPECT_EQ(mgr.SignToType(QStringLiteral("QQQ")), ltNone);
    // The same text gave ltGrf through the manager above; StrToLayerType matches case.
    EXPECT_EQ(StrToLayerType(QStringLiteral("grf")), ltNone);
    EXPECT_EQ(TLayerComm(ltNone).GetLayerTypeSign(), QStringLiteral("XXX"));
}

TEST(LayerBase, DefaultsAreHarmless)
{
    TLayerComm layer(ltCad);
    EXPECT_EQ(layer.Cfg(), nullptr);
    EXPECT_EQ(layer.GetObject(TGrfIdt::Make(2, 1, 0, 5)), nullptr);
    EXPECT_TRUE(layer.DrawPalette(QStringLiteral("Mapa")).isEmpty());
    EXPECT_TRUE(layer.DataFileInfo().isEmpty());
    // Starts as a real object, so the null check after Browser shows that the call cleared it.
    IGrfObjectPtr picked = NewMapObject<TObjLine>();
    EXPECT_FALSE(layer.Browser(picked));
    EXPECT_EQ(picked, nullptr);
    EXPECT_FALSE(layer.IsIdent(0, TSnapInfo()));
    // The base layer names an object by its identifier's text alone; the map name passed in leaves
    // no trace.
    EXPECT_EQ(layer.ObjectName(QStringLiteral("Mapa"), TGrfIdt::Make(2, 1, 0, 5)),
              GrfIdtToStr(TGrfIdt::Make(2, 1, 0, 5)));
}

} // namespace

} // namespace layertypetablestest
