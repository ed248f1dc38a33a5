// The link of the parcel labels to the cadastre's parcels over a real store:
// labels whose land parcel is found take its identifier, the others keep
// theirs; an interruption keeps what was written; a missing table is
// reported and changes nothing.
#include "kernel/layers/parcels/layer/ParIsknLink.h"

#include "kernel/base/services/LayerCadastre.h"
#include "kernel/forms/cfg/Progress.h"
#include "InterruptingProgress.h"
#include "kernel/layers/parcels/CadastreFixture.h"
#include "kernel/layers/parcels/ParFile.h"
#include "support/ShownMessages.h"

#include <gtest/gtest.h>

namespace pariskinlinktest {


// Each test builds its own tables on top of the base store: MakePlotLst for the labels,
// CreateBlock(btPAR) and Par for the parcels. A table left out on purpose is the case under test.
class IsknLink : public CadastreStore
{
protected:
    void SetUp() override
    {
        CadastreStore::SetUp();
        AddAsc();
    }
    // The identifiers of the labels by stem number.
    QMap<uint32_t, QString> Ids()
    {
        // The map is keyed by the stem number alone, so the labels of one test must have different
        // stem numbers or the later one would replace the earlier.
        QMap<uint32_t, QString> ids;
        TIdaError e;
        // The list is opened anew through Db, so the map holds what was stored. If the opening
        // fails, the test is marked as failed and the map stays empty.
        const IPARFilePtr f = TParFile::Open(Db, PlotLstTableName, e, {});
        EXPECT_TRUE(f) << IdaErrorToStr(e).toStdString();
        if (!f)
            return ids;
        const int count = f->RecordCount();
        f->First();
        for (int i = 0; i < count; ++i) {
            tPlotRec r;
            // A failed read ends the loop early. The map is then short and the comparison in the
            // caller shows it.
            if (!f->RecordRead(r))
                break;
            ids.insert(r.PlotID.PlotNumber.Tribe, r.ISKN_ID);
            f->Next();
        }
        f->Close();
        return ids;
    }
    // Adds a parcel in area 600001 with the given stem number and zeros after it, which matches
    // the labels made by PlotRec(600001, n, 0, 0, ...).
    void Par(const char* Id, uint32_t Tribe, tDruhCislovaniPar Kind, const char* Type = "PKN")
    {
        InsertPar(TParRow{Id, Type, 600001, int32_t(Tribe), 0, 0, uint8_t(Kind)});
    }
};

TEST_F(IsknLink, FoundLandParcelsGiveTheirIdentifiersTheOthersKeepTheirs)
{
    // One label for each outcome: 1 is empty and gets filled, 2 has its "old" replaced, 3 keeps
    // its text and 4 stays empty.
    MakePlotLst({PlotRec(600001, 1, 0, 0, "", 1000, 1000), PlotRec(600001, 2, 0, 0, "old", 2000, 1000),
                 PlotRec(600001, 3, 0, 0, "keep", 3000, 1000), PlotRec(600001, 4, 0, 0, "", 4000, 1000)});
    CreateBlock(btPAR);
    Par("5001", 1, dcPozemkova);
    Par("5002", 2, dcPozemkova);
    Par("5003", 3, dcStavebni);   // a building parcel is not a land parcel
    Par("5004", 4, dcPozemkova, "PZE"); // the simplified evidence is not searched
    auto presenter = std::make_shared<partest::TInterruptingProgress>();
    TProgressPresenterScope scope(presenter);
    TShownMessages shown;
    ASSERT_TRUE(UpdatePlotIsknIds(Db));
    EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(u'|').toStdString();
    // The progress counts the labels gone through, not those matched: four here, although just two
    // find a parcel.
    EXPECT_EQ(presenter->Count, 4);
    EXPECT_EQ(presenter->Caption, IsknLinkCaption);
    const QMap<uint32_t, QString> ids = Ids();
    EXPECT_EQ(ids.value(1), QStringLiteral("5001"));
    EXPECT_EQ(ids.value(2), QStringLiteral("5002"));
    EXPECT_EQ(ids.value(3), QStringLiteral("keep"));
    EXPECT_EQ(ids.value(4), QString());
}

TEST_F(IsknLink, NoMatchChangesNothing)
{
    MakePlotLst({PlotRec(600001, 1, 0, 0, "a", 1000, 1000), PlotRec(600001, 2, 0, 0, "b", 2000, 1000)});
    CreateBlock(btPAR);
    // Stem number 9 belongs to neither label. Finding nothing still counts as success: the update
    // returns true and shows no message.
    Par("5009", 9, dcPozemkova);
    TShownMessages shown;
    ASSERT_TRUE(UpdatePlotIsknIds(Db));
    EXPECT_TRUE(shown.Texts.isEmpty());
    EXPECT_EQ(Ids(), (QMap<uint32_t, QString>{{1, QStringLiteral("a")}, {2, QStringLiteral("b")}}));
}

TEST_F(IsknLink, AnInterruptionKeepsTheLabelsWritten)
{
    QList<tPlotRec> labels;
    for (uint32_t n = 1; n <= 200; ++n)
        labels << PlotRec(600001, n, 0, 0, "", 1000 * n, 1000);
    MakePlotLst(labels);
    CreateBlock(btPAR);
    for (uint32_t n = 1; n <= 200; ++n) {
        // The named array keeps the text alive while Par uses the bare pointer. Label n gets 6000
        // + n, so label 50 would take "6050".
        const QByteArray id = QByteArray::number(6000 + n);
        Par(id.constData(), n, dcPozemkova);
    }
    auto presenter = std::make_shared<partest::TInterruptingProgress>();
    // The presenter interrupts after 50 of the 200 steps. The update still returns true, as an
    // interruption is not an error.
    presenter->Limit = 50;
    TProgressPresenterScope scope(presenter);
    ASSERT_TRUE(UpdatePlotIsknIds(Db));
    EXPECT_EQ(presenter->Steps, 50);
    const QMap<uint32_t, QString> ids = Ids();
    // The labels start empty and each has its parcel, so the number of filled identifiers equals
    // the number of labels written before the interruption.
    int written = 0;
    for (auto i = ids.cbegin(); i != ids.cend(); ++i)
        if (!i.value().isEmpty())
            ++written;
    EXPECT_EQ(written, 50);
}

TEST_F(IsknLink, WithoutTheCadastresParcelsNothingChanges)
{
    MakePlotLst({PlotRec(600001, 1, 0, 0, "a", 1000, 1000)});
    TShownMessages shown;
    // PAR was not created, so the update must give up before it touches the label list.
    EXPECT_FALSE(UpdatePlotIsknIds(Db));
    EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("Chyba otevření tabulky: PAR")});
    EXPECT_EQ(Ids(), (QMap<uint32_t, QString>{{1, QStringLiteral("a")}}));
}

TEST_F(IsknLink, WithoutTheParcelListTheOpeningErrorIsShown)
{
    CreateBlock(btPAR);
    TShownMessages shown;
    EXPECT_FALSE(UpdatePlotIsknIds(Db));
    // This must be an ASSERT, as the next line reads Texts[0], which does not exist in an empty
    // list.
    ASSERT_EQ(shown.Texts.size(), 1);
    EXPECT_TRUE(shown.Texts[0].contains(PlotLstTableName)) << shown.Texts[0].toStdString();
}

} // namespace pariskinlinktest

// ---------------------------------------------------------------- the information of a label

namespace pariskinlinktest {

// The parcel layer as the label browser reaches it: it records the
// identifiers it is asked to show.
class TParInfoLayer : public ILayerPar
{
public:
    bool HasPar = true;
    QStringList Shown;
    bool ExistIsknPar() override { return HasPar; }
    // The override would hide the other overloads of ShowParInfo, so the using line below brings
    // them back.
    void ShowParInfo(const QString& ID) override { Shown << ID; }
    using ILayerPar::ShowParInfo;
    bool SelectSpecial(const QString&, QVariant&) override { return false; }
    QString SpecialDescription(const QString&, const QVariant&) override { return QString(); }
};

struct TInfoCase
{
    const char* Name;
    const char* LabelId;
    uint32_t Tribe;
    bool HasPar;
    const char* Expected; // "" : the user is told there is none
};
// GoogleTest finds this function through the namespace of TInfoCase and prints the case's name
// instead of its raw bytes.
void PrintTo(const TInfoCase& c, std::ostream* os) { *os << c.Name; }

class LabelInfo : public IsknLink, public testing::WithParamInterface<TInfoCase>
{
};

TEST_P(LabelInfo, AsksTheLayerWithTheLabelsParcelIdentifier)
{
    const TInfoCase& c = GetParam();
    CreateBlock(btPAR);
    Par("5001", 1, dcPozemkova);
    Par("5002", 2, dcStavebni);
    Par("5003", 3, dcPozemkova, "PZE");
    TParInfoLayer layer;
    layer.HasPar = c.HasPar;
    TShownMessages shown;
    const bool asked = ShowLabelParInfo(layer, Db, PlotRec(600001, c.Tribe, 0, 0, c.LabelId, 0, 0));
    // An empty Expected turns all three checks round: the call returns false, the layer is asked
    // nothing and NoIsknIdText is shown once. Otherwise the layer gets the one identifier and no
    // message appears.
    const QString expected = QString::fromUtf8(c.Expected);
    EXPECT_EQ(asked, !expected.isEmpty());
    EXPECT_EQ(layer.Shown, expected.isEmpty() ? QStringList() : QStringList{expected});
    EXPECT_EQ(shown.Texts, expected.isEmpty() ? QStringList{NoIsknIdText} : QStringList());
}

// The label's own identifier wins even where parcel 1 would give "5001", and it works without the
// cadastre. Unlike the update of the whole list, a single label also finds a building parcel. In
// the last case parcel 1 is stored, but the layer denies having the cadastre, so it is not used.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelInfo,
    testing::Values(TInfoCase{"OwnIdentifier", "7777", 1, true, "7777"},
                    TInfoCase{"OwnIdentifierWithoutTheCadastre", "7777", 1, false, "7777"},
                    TInfoCase{"LandParcel", "", 1, true, "5001"},
                    TInfoCase{"BuildingParcel", "", 2, true, "5002"},
                    TInfoCase{"OnlySimplifiedEvidence", "", 3, true, ""},
                    TInfoCase{"NoParcel", "", 9, true, ""},
                    TInfoCase{"LayerWithoutTheCadastre", "", 1, false, ""}),
    [](const auto& i) { return std::string(i.param.Name); });

TEST_F(IsknLink, ALabelWithItsIdentifierDoesNotNeedTheCadastre)
{
    // No PAR at all: the label's own identifier is enough.
    TParInfoLayer layer;
    TShownMessages shown;
    EXPECT_TRUE(ShowLabelParInfo(layer, Db, PlotRec(600001, 1, 0, 0, "1234", 0, 0)));
    EXPECT_EQ(layer.Shown, QStringList{QStringLiteral("1234")});
    EXPECT_TRUE(shown.Texts.isEmpty());
}

} // namespace pariskinlinktest
