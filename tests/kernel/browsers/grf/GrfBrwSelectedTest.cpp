// The selected-only mode of the browser of graphic objects: the in-memory
// copy of the selected rows, leaving the mode, the filtered count and the
// columns recalculated by the clip values of the selection, over an
// attribute table keyed by graphic identifiers beside the graphic file.
#include "GrfBrwWorld.h"

#include "kernel/controls/StatusBar.h"

#include <QMenu>

namespace grfbrwselectedtest {

using namespace grfbrwtest;

namespace {

// The table lies in the same database as the graphic file, and its rows meet the file's objects
// through equal identifiers.
const QString AttrTbl = QStringLiteral("Mapa_Attr");

// Provides the second kind of browsed table: one with its own value columns, where a part of an
// object can be selected. Tests open it with Attr, fill it with AddAttr and show it with
// BrowseAttr.
class GrfBrwSelected : public GrfBrwWorld
{
protected:
    // The attribute table: the identifier, a whole "Length" and a real
    // "Share" that may be clipped, a whole "Count" that may not, and the
    // calculated selection column.
    IidaTablePtr Attr()
    {
        // Length and Count have the same type, so that only the clip mark set in AttrWizards
        // distinguishes them. Select is calculated and never stored, which is why AddAttr does not
        // set it.
        static const TidaFields fields = MakeIdaFields({
            TidaField::Make("Kind", "", idaByte, 0, fmData, "Druh"),
            TidaField::Make("Level", "", idaWord16, 0, fmData, "Vrstva"),
            TidaField::Make("Specif", "", idaInt32, 0, fmData, "Specifikace"),
            TidaField::Make("Number", "", idaInt32, 0, fmData, "Číslo"),
            TidaField::Make("Length", "", idaInt32, 0, fmData, "Délka"),
            TidaField::Make("Share", "", idaDouble, 0, fmData, "Podíl"),
            TidaField::Make("Count", "", idaInt32, 0, fmData, "Počet"),
            TidaField::Make("Select", "", idaBoolean, 0, fmCalculated, "Výběr"),
        });
        static const TidaIndices indices = MakeIdaIndices({
            TidaIndex::Make("Idt", "Kind;Level;Specif;Number", "Číslo", true, true, false, false),
        });
        // ooCanCreate lets the opening create the table, so a test needs no separate step for it.
        IidaTablePtr t = Ida->TableOpen(Session, GrfDb, AttrTbl, QString(), fields, indices, TidaTableInfo(),
                                        {ooCanCreate}, nullptr, nullptr);
        // An ASSERT cannot be used in a function that returns a value, so a failed opening is only
        // recorded here. The callers assert the returned pointer before they use it.
        EXPECT_TRUE(t) << Ida->GetLastErrorText().toStdString();
        return t;
    }
    static TWizardFields AttrWizards()
    {
        const auto w = [](const char* Name, TWizardDataType Type, bool Clip = false) {
            TWizardField f;
            f.Name = QString::fromUtf8(Name);
            f.DataType = Type;
            f.Visible = wvShow;
            f.Clip = Clip;
            return f;
        };
        // The order repeats that of the fields, because the helpers below use a field's index as
        // the number of its column.
        return {w("Kind", wtGrfKind),         w("Level", wtUnchanged),        w("Specif", wtUnchanged),
                w("Number", wtUnchanged),     w("Length", wtUnchanged, true), w("Share", wtUnchanged, true),
                w("Count", wtUnchanged),      w("Select", wtSelect)};
    }
    static void AddAttr(const IidaTablePtr& T, const TGrfIdt& Idt, int Length, double Share, int Count)
    {
        TidaRecordBuffer rec(T);
        rec.Set(u("Kind"), uint(Idt.Kind));
        rec.Set(u("Level"), uint(Idt.Level));
        rec.Set(u("Specif"), Idt.Specif);
        rec.Set(u("Number"), Idt.Number);
        rec.Set(u("Length"), Length);
        rec.Set(u("Share"), Share);
        rec.Set(u("Count"), Count);
        // A failure leaves only this helper; the test goes on with one row fewer and its later
        // comparison fails as well.
        ASSERT_TRUE(T->RecordAdd(rec.Data())) << T->GetLastErrorText().toStdString();
    }
    void BrowseAttr(const IidaTablePtr& T, bool MakeSelect, const std::function<void(TGrfBrw&)>& Body)
    {
        // Execute blocks until the form closes, so the body must be waiting before it is called.
        WhileOpen(Body);
        TGrfBrw::Execute(T, AttrWizards(), u("Attr"), u("Atributy"), true, MakeSelect);
    }
    // The shown texts of a column, top down.
    static QStringList ColumnTexts(TGrfBrw& Form, const char* Field)
    {
        const int column = Form.IdaBrowser->DataSource()->FieldIndex(u(Field));
        QStringList out;
        // The children of the root are walked instead of the data source, so that the result is
        // what the user sees, recalculated values and number format included.
        for (const auto& node : Form.IdaBrowser->RootNode()->Children)
            out << Form.IdaBrowser->Text(node.get(), column).trimmed();
        return out;
    }
    static QString Caption(TGrfBrw& Form, const char* Field)
    {
        const int column = Form.IdaBrowser->DataSource()->FieldIndex(u(Field));
        return Form.IdaBrowser->Header().Columns().Items(column)->Text();
    }
};

TEST_F(GrfBrwSelected, EmptySelectionStaysInTheFullTable)
{
    MakeFile(3);
    Browse(true, false, [&](TGrfBrw& f) {
        // The mode is asked for directly with nothing selected. The form must refuse with one
        // information message and leave both the rows and the title alone, because an empty copy
        // would give the user nothing to work on.
        f.ShowSelected();
        EXPECT_FALSE(f.SelectedOnly());
        EXPECT_EQ(Texts(dtINF), QStringList{u("Není vybrán žádný objekt!")});
        EXPECT_EQ(Rows(f).size(), 3);
        EXPECT_EQ(f.windowTitle(), u("Grafický soubor - Mapa"));
    });
}

TEST_F(GrfBrwSelected, CopyHoldsTheSelectedRowsOfTheTable)
{
    MakeFile(4);
    // The objects are inserted as 3 and then 1, while the rows are expected as 1 and 3: the copy
    // is shown in the table's order, not in that of the selection.
    Sel()->Insert(P(3), 1);
    Sel()->Insert(P(1), 1);
    // Selected, but not in the browsed table.
    Sel()->Insert(P(99), 1);
    Browse(true, true, [&](TGrfBrw& f) {
        ASSERT_TRUE(f.SelectedOnly());
        EXPECT_EQ(Rows(f), (QList<TGrfIdt>{P(1), P(3)}));
        EXPECT_EQ(f.windowTitle(), u("Grafický soubor - výběr - Mapa"));
        EXPECT_TRUE(f.SelectBtn->isChecked());
        EXPECT_FALSE(f.SelectAllMnu->isEnabled());
        EXPECT_FALSE(f.InvertAllMnu->isEnabled());
        // In the mode no background counter runs, which the identifier 0 stands for; the count of
        // the copy is taken directly.
        EXPECT_EQ(f.RecordCounterId(), 0);
        // Three objects are selected, but the panel says 2, since object 99 has no row to copy.
        // The number counts rows of the copy here, not members of the selection.
        EXPECT_EQ(f.stbBaseBrowser->Panels().Items(1)->Text(), u(" Vybrané: 2  "));
        // The same button that is checked in the mode leaves it, and all four rows come back.
        f.SelectBtn->trigger();
        EXPECT_FALSE(f.SelectedOnly());
        EXPECT_EQ(Rows(f).size(), 4);
        EXPECT_EQ(f.windowTitle(), u("Grafický soubor - Mapa"));
    });
    EXPECT_TRUE(Texts(dtERR).isEmpty()) << Texts(dtERR).join(u"|").toStdString();
}

TEST_F(GrfBrwSelected, UncheckingRowsLeavesTheCopyAndTheLastReturns)
{
    MakeFile(4);
    Sel()->Insert(P(2), 1);
    Sel()->Insert(P(4), 1);
    Browse(true, true, [&](TGrfBrw& f) {
        ASSERT_TRUE(f.SelectedOnly());
        // A click on a checked box takes the object out of the selection, so its row no longer
        // belongs in the copy. After the first click object 4 remains in both; after the second
        // both are empty and the form returns by itself.
        ClickBox(f, P(2));
        Settle();
        EXPECT_EQ(Rows(f), QList<TGrfIdt>{P(4)});
        EXPECT_EQ(Selected(), QList<TGrfIdt>{P(4)});
        ClickBox(f, P(4));
        Settle();
        EXPECT_FALSE(f.SelectedOnly());
        EXPECT_EQ(Rows(f).size(), 4);
        EXPECT_TRUE(Selected().isEmpty());
    });
}

TEST_F(GrfBrwSelected, ClearingInTheModeReturnsToTheFullTable)
{
    MakeFile(3);
    Sel()->Insert(P(2), 1);
    Browse(true, true, [&](TGrfBrw& f) {
        ASSERT_TRUE(f.SelectedOnly());
        // The command empties the selection at once, not row by row, and the form must still
        // notice that the mode has lost its content. The button has to follow, or it would claim a
        // mode that is over.
        f.DeselectAllMnu->trigger();
        EXPECT_FALSE(f.SelectedOnly());
        EXPECT_FALSE(f.SelectBtn->isChecked());
        EXPECT_TRUE(Selected().isEmpty());
    });
}

TEST_F(GrfBrwSelected, FilteredCountOfTheCopy)
{
    // More than a thousand rows are needed to see the separator of thousands in both numbers of
    // the panel.
    MakeFile(0);
    const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(File->GetDataSource());
    TGrfIdts idts;
    for (int i = 1; i <= 1234; ++i)
        idts << P(i);
    {
        // One transaction for the rows: the test builds its table, it does
        // not measure the writes.
        table->GetDatabase()->TransactionStart(false);
        for (const TGrfIdt& idt : idts)
            PutRow(idt);
        ASSERT_TRUE(table->GetDatabase()->TransactionCommit());
    }
    // The selection is made from the whole list in one call, so that copy and table hold the same
    // 1234 rows.
    Sel()->Make(idts);
    Browse(true, true, [&](TGrfBrw& f) {
        ASSERT_TRUE(f.SelectedOnly());
        EXPECT_EQ(f.stbBaseBrowser->Panels().Items(1)->Text(), u(" Vybrané: 1 234  "));
        ASSERT_TRUE(f.ApplyFilter(u("Number <= 12")));
        // With a filter the panel shows two numbers, those that pass and the whole copy: 12 of 1
        // 234. Without one it shows the total alone.
        EXPECT_EQ(f.stbBaseBrowser->Panels().Items(1)->Text(), u(" Vybrané: 12/1 234  "));
        // The grid keeps the filter.
        EXPECT_EQ(f.IdaBrowser->DataSource()->GetRecordCount(), 12);
    });
}

// A clipped selection: a column marked for clipping, and what it shows.
struct TClipCase
{
    const char* Name;
    const char* Field;
    bool SelectedOnly;
    // The texts expected top down after clipping, in the display format with a decimal comma.
    // Their number also tells how many rows the grid shows.
    QStringList Shown;
    bool Marked;
};
void PrintTo(const TClipCase& c, std::ostream* os) { *os << c.Name; }

class ClipColumn : public GrfBrwSelected, public testing::WithParamInterface<TClipCase>
{
};

TEST_P(ClipColumn, Case)
{
    MakeFile(3);
    const IidaTablePtr attr = Attr();
    ASSERT_TRUE(attr);
    // Length and Count get equal values in each row, and the odd lengths make their halves end in
    // .5, where the rule of rounding becomes visible.
    AddAttr(attr, P(1), 5, 3.3, 5);
    AddAttr(attr, P(2), 7, 1.5, 7);
    AddAttr(attr, P(3), 9, 2.0, 9);
    // Each selected object takes part with one half. SetClipped must follow, as it marks the
    // selection as one whose values apply to the columns. Object 3 stays unselected.
    Sel()->Insert(P(1), 0.5);
    Sel()->Insert(P(2), 0.5);
    Sel()->SetClipped(true);
    const TClipCase& c = GetParam();
    BrowseAttr(attr, c.SelectedOnly, [&](TGrfBrw& f) {
        ASSERT_EQ(f.SelectedOnly(), c.SelectedOnly);
        const int column = attr->FieldIndex(u(c.Field));
        HeaderMenu(f, column);
        // The header's menu is built for the column it was opened on, so the item is looked up
        // only after HeaderMenu.
        QAction* clip = f.HeaderMnu->findChild<QAction*>(u("SetupClipMnu"));
        ASSERT_TRUE(clip);
        clip->trigger();
        EXPECT_EQ(ColumnTexts(f, c.Field), c.Shown);
        EXPECT_EQ(Caption(f, c.Field).endsWith(u(" *")), c.Marked);
        // Unclipped again: the stored values, no mark.
        HeaderMenu(f, column);
        // The item is fetched again from the newly built menu and not kept from before. It must be
        // unchecked, as the column is clipped in the mode and the trigger is what switches it
        // back.
        QAction* unclip = f.HeaderMnu->findChild<QAction*>(u("SetupUnclipMnu"));
        ASSERT_TRUE(unclip);
        EXPECT_FALSE(unclip->isChecked());
        unclip->trigger();
        EXPECT_FALSE(Caption(f, c.Field).endsWith(u(" *")));
    });
}

// Whole numbers are rounded with halves going to the even neighbour: 5 times 0.5 is 2.5 and gives
// 2, 7 times 0.5 is 3.5 and gives 4. Real ones keep the product: 3.3 gives 1.65. Outside the mode
// the command changes nothing, and all three rows show stored values without the mark.
INSTANTIATE_TEST_SUITE_P(
    GrfBrw, ClipColumn,
    testing::Values(TClipCase{"whole_halves_to_even", "Length", true, {u("2"), u("4")}, true},
                    TClipCase{"real_exact_product", "Share", true, {u("1,65"), u("0,75")}, true},
                    TClipCase{"outside_the_mode_stored", "Length", false, {u("5"), u("7"), u("9")}, false}),
    testing::PrintToStringParamName());

TEST_F(GrfBrwSelected, ClipItemsOnlyForClipColumns)
{
    MakeFile(1);
    const IidaTablePtr attr = Attr();
    ASSERT_TRUE(attr);
    AddAttr(attr, P(1), 5, 3.3, 5);
    BrowseAttr(attr, false, [&](TGrfBrw& f) {
        // Count is a whole number just like Length and yet must not offer the items, so the wizard
        // field's mark decides and not the type. Number shows the same for a part of the key.
        for (const char* field : {"Length", "Share", "Count", "Number"}) {
            HeaderMenu(f, attr->FieldIndex(u(field)));
            const bool clip = QString::fromUtf8(field) == u("Length") || QString::fromUtf8(field) == u("Share");
            // findChild gives null where the menu has no such item; both items must be present or
            // absent together.
            EXPECT_EQ(f.HeaderMnu->findChild<QAction*>(u("SetupClipMnu")) != nullptr, clip) << field;
            EXPECT_EQ(f.HeaderMnu->findChild<QAction*>(u("SetupUnclipMnu")) != nullptr, clip) << field;
        }
    });
}

} // namespace

} // namespace grfbrwselectedtest
