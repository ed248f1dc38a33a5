// Choosing cadastral areas offscreen: the table browser and the
// multi-selection browser over the fixture's KATUZE, answered through the
// modal forms as a user would answer them.
#include "kernel/layers/parcels/gui/KatuzeSelect.h"

#include "kernel/browsers/gui/BrowserFormSupport.h"
#include "kernel/browsers/gui/BrwMulti.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/parcels/CadastreFixture.h"

#include <QAbstractItemModel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace katuzeselecttest {

namespace {

using karbo::test::WhileModal;

// Takes KOD from the row's own record buffer, so neither the focus nor the displayed cell text
// plays a part. Row(Node) is dereferenced unchecked, so the node must belong to a row of this
// browser.
uint32_t RowCode(TBrowserDlg& f, PVirtualNode Node)
{
    return f.IdaBrowser->DataSource()->GetTrueValue(f.IdaBrowser->Row(Node)->Record.data(), "KOD").toUInt();
}

// Searches the root's direct children one by one. A missing code records a non-fatal failure and
// gives null, so the form body carries on with a null node instead of stopping.
PVirtualNode NodeOf(TBrowserDlg& f, uint32_t Code)
{
    for (const auto& node : f.IdaBrowser->RootNode()->Children)
        if (RowCode(f, node.get()) == Code)
            return node.get();
    ADD_FAILURE() << "no row " << Code;
    return nullptr;
}

// The codes come in the browser's own order, so comparing the list checks the sorting as well as
// the content.
QList<uint32_t> RowCodes(TBrowserDlg& f)
{
    QList<uint32_t> codes;
    for (const auto& node : f.IdaBrowser->RootNode()->Children)
        codes << RowCode(f, node.get());
    return codes;
}

// Sets the mark through the model's check-state role, without a mouse event. The ASSERT returns
// from this helper alone: a cell that can't be checked fails the test, but the caller still goes
// on to click its button.
void Mark(TbrwMulti& f, uint32_t Code)
{
    const QModelIndex cell = f.IdaBrowser->IndexOf(NodeOf(f, Code), f.SelectFieldColumn());
    ASSERT_TRUE(f.IdaBrowser->model()->flags(cell).testFlag(Qt::ItemIsUserCheckable));
    f.IdaBrowser->model()->setData(cell, Qt::Checked, Qt::CheckStateRole);
}

class KatuzeSelect : public CadastreStore
{
protected:
    // The base set-up comes first, as the two calls after it fill its store. The tests count on
    // exactly the areas 600001, 600002 and 600003 being there afterwards.
    void SetUp() override
    {
        CadastreStore::SetUp();
        AddAsc();
        StandardAreas();
    }
};

} // namespace

TEST_F(KatuzeSelect, ThePickedAreaIsAnswered)
{
    // Has to be set up before SelectKatuze is called: the body runs while the form is open, and
    // the call answers only after the button click in it.
    WhileModal<TBrowserDlg>([](TBrowserDlg& f) {
        EXPECT_EQ(f.windowTitle(), KatuzeBrowserCaption);
        EXPECT_TRUE(f.CfgSection().endsWith(QStringLiteral("PAR_KATUZE"))) << f.CfgSection().toStdString();
        EXPECT_EQ(RowCodes(f), (QList<uint32_t>{600001, 600002, 600003}));
        f.IdaBrowser->SetFocusedNode(NodeOf(f, 600002));
        f.OkBtn->click();
    });
    tKatuze k;
    ASSERT_TRUE(SelectKatuze(k));
    EXPECT_EQ(k.Kod, 600002u);
    EXPECT_EQ(k.Nazev, QStringLiteral("Dolní Újezd"));
    // The expected value is 1100002, the area's code plus 500000. It differs from Kod, so a mix-up
    // of the two fields would show.
    EXPECT_EQ(k.Obce_Kod, 500000u + 600002u);
}

TEST_F(KatuzeSelect, ACancelledChoiceAnswersNothing)
{
    WhileModal<TBrowserDlg>([](TBrowserDlg& f) { f.CancelBtn->click(); });
    tKatuze k;
    // A value no area in the store has. It must survive the cancelled choice, which shows that the
    // single selection leaves its output untouched.
    k.Kod = 7;
    EXPECT_FALSE(SelectKatuze(k));
    EXPECT_EQ(k.Kod, 7u);

    // A mark is made before cancelling, so the test also shows that marks are dropped with the
    // form and do not reach the answer.
    WhileModal<TbrwMulti>([](TbrwMulti& f) {
        Mark(f, 600001);
        f.CancelBtn->click();
    });
    // Starts with one default record on purpose: unlike the single selection, the multiple one
    // empties its output even when cancelled.
    tKatuzeRecs recs{tKatuze{}};
    EXPECT_FALSE(SelectKatuzes(recs));
    EXPECT_TRUE(recs.isEmpty());
}

TEST_F(KatuzeSelect, TheMarkedAreasAreAnsweredByCode)
{
    WhileModal<TbrwMulti>([](TbrwMulti& f) {
        EXPECT_EQ(f.windowTitle(), KatuzeBrowserCaption);
        EXPECT_TRUE(f.CfgSection().endsWith(QStringLiteral("PAR_KATUZE_MULTI"))) << f.CfgSection().toStdString();
        EXPECT_TRUE(f.MultiMode());
        // The marks go to an in-memory table of the cadastre database.
        EXPECT_TRUE(f.SelectTable()->GetName().startsWith(QStringLiteral("<KATUZE")))
            << f.SelectTable()->GetName().toStdString();
        // Marked in descending order, while the answer below is expected as 600001 and then
        // 600003. The order of marking must not decide the order of the records.
        Mark(f, 600003);
        Mark(f, 600001);
        f.OkBtn->click();
    });
    tKatuzeRecs recs;
    ASSERT_TRUE(SelectKatuzes(recs));
    ASSERT_EQ(recs.size(), 2);
    EXPECT_EQ(recs[0].Kod, 600001u);
    EXPECT_EQ(recs[0].Nazev, QStringLiteral("Horní Město"));
    EXPECT_EQ(recs[1].Kod, 600003u);
    EXPECT_EQ(recs[1].Nazev, QStringLiteral("Lhota"));
}

TEST_F(KatuzeSelect, AnOlderAreaTableIsBrowsedWithTheFieldsItHas)
{
    // A KATUZE of an older exchange format without the working number and
    // the number series.
    ASSERT_TRUE(Ida->TableDelete(Session, Db, QStringLiteral("KATUZE")));
    TidaFields fields;
    // Copies the current field list in its order and leaves out just the two fields, so the
    // rebuilt table differs in nothing else.
    for (const TidaField& f : GetIsknTableFields(btKATUZE, false))
        if (f.Name != QLatin1String("CISLO") && f.Name != QLatin1String("CISELNA_RADA"))
            fields << f;
    CreateBlock(btKATUZE, fields);
    InsertKatuze(600004, "Nová Ves");
    WhileModal<TbrwMulti>([](TbrwMulti& f) {
        // An index of -1 means that the field is absent, which proves the form really runs over
        // the reduced table.
        EXPECT_EQ(f.IdaBrowser->DataSource()->FieldIndex(QStringLiteral("CISLO")), -1);
        Mark(f, 600004);
        f.OkBtn->click();
    });
    tKatuzeRecs recs;
    ASSERT_TRUE(SelectKatuzes(recs));
    ASSERT_EQ(recs.size(), 1);
    EXPECT_EQ(recs[0].Nazev, QStringLiteral("Nová Ves"));
}

TEST_F(KatuzeSelect, WithoutTheAreaTableNoFormOpens)
{
    ASSERT_TRUE(Ida->TableDelete(Session, Db, QStringLiteral("KATUZE")));
    // No form body is set up in this test, so both calls have to return false on their own, with
    // nobody there to answer a form.
    tKatuze k;
    EXPECT_FALSE(SelectKatuze(k));
    tKatuzeRecs recs;
    EXPECT_FALSE(SelectKatuzes(recs));
}

} // namespace katuzeselecttest
