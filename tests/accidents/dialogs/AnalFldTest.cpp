// The value dialog of the accident analysis, offscreen: the list filled from
// its item source, the checked positions as bytes, the message when nothing
// was checked, the cancel, the error of a source that raises; the item lists
// of the five analysis columns in the order of their enumerations, and the
// run by class name that joins the positions into a filter value.
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/dialogs/AnalFld.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace analfldtest {

namespace {

// The expected texts contain Czech letters, so literals are decoded explicitly as UTF-8.
QString u(const char* Text)
{
    return QString::fromUtf8(Text);
}

// The texts of an item source, asked until it answers false.
QStringList ItemsOf(const tFldItem& Items)
{
    QStringList out;
    QString text;
    // The limit ends the loop even if a source never answers false. The index is tested first, so
    // the source is not asked for position 300.
    for (int i = 0; i < 300 && Items(i, text); ++i)
        out << text;
    return out;
}

tFldItem Source(const QStringList& Texts)
{
    // The list is captured by value, so the source stays valid after the caller's list is gone.
    // Past the end it answers false and leaves Text as it was.
    return [Texts](int Index, QString& Text) {
        if (Index >= Texts.size())
            return false;
        Text = Texts[Index];
        return true;
    };
}

// Runs the dialog without a user. A test sets Check and Confirm, then starts the dialog; the
// replaced ExecDialog records title and items, ticks the wanted positions, clicks a button and
// hands back the result. Messages land in Said through the presenter.
class AnalFldDlg : public testing::Test
{
protected:
    void SetUp() override
    {
        // ExecDialog is shared by the whole program, and the replacement captures this fixture.
        // The old function is kept so that TearDown can put it back before the fixture is
        // destroyed.
        FOldExec = TAplikRes::ExecDialog;
        TAplikRes::ExecDialog = [this](QDialog& d) {
            // Casting to a reference throws if some other dialog is run, so the wrong dialog
            // cannot pass unnoticed.
            auto& dlg = dynamic_cast<TfrmAnalFld&>(d);
            ++Shows;
            // The dialog is shown rather than executed, so no modal loop waits for a user.
            dlg.show();
            QApplication::processEvents();
            Title = dlg.windowTitle();
            // Emptied on each run, so the list describes only the latest dialog.
            Shown.clear();
            for (int i = 0; i < dlg.lstFld->count(); ++i) {
                Shown << dlg.lstFld->item(i)->text();
                EXPECT_EQ(dlg.lstFld->item(i)->checkState(), Qt::Unchecked) << i;
            }
            EXPECT_EQ(dlg.OKBtn->text(), u("OK"));
            EXPECT_EQ(dlg.CancelBtn->text(), u("Návrat"));
            EXPECT_EQ(dlg.Panel1->text(), u("Položka"));
            // Positions past the end are skipped, because item() returns null for them.
            for (const int i : Check)
                if (i < dlg.lstFld->count())
                    dlg.lstFld->item(i)->setCheckState(Qt::Checked);
            (Confirm ? dlg.OKBtn : dlg.CancelBtn)->click();
            QApplication::processEvents();
            // Valid only after the click above, which closes the dialog with the accepted or
            // rejected result.
            return dlg.result();
        };
    }
    void TearDown() override { TAplikRes::ExecDialog = FOldExec; }

    // Counts the dialogs run, which lets a test prove that none appeared.
    int Shows = 0;
    QString Title;
    QStringList Shown;
    // Positions to tick, in the order of ticking. Like Confirm, this has to be set before the
    // dialog is started.
    QList<int> Check;
    bool Confirm = true;
    QStringList Said;
    // Declared after Said, so the list exists before the presenter that writes to it and is
    // destroyed after it.
    TMessagePresenterScope Presenter{
        [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
            Said << Msg;
            return true;
        }};

private:
    std::function<int(QDialog&)> FOldExec;
};

struct TRunCase
{
    const char* Name;
    QStringList Items;
    bool Raises;
    QList<int> Check;
    bool Confirm;
    QByteArray Result;
    // Must not be null, because the test reads its first character to tell whether a message is
    // expected.
    const char* Said; // empty: nothing
};
void PrintTo(const TRunCase& c, std::ostream* os) { *os << c.Name; }

// The byte arrays give their length explicitly, since a zero byte would otherwise end the text:
// positions 0 and 2 are the two bytes 00 02. AllChecked ticks 1 before 0 and still expects 00 01,
// so the result follows the list and not the order of ticking. Cancelling discards the ticks
// without a message.
const TRunCase RunCases[] = {
    {"EmptySource", {}, false, {}, true, {}, "Nebyla vybrana žádná položka !"},
    {"NothingChecked", {"a", "b", "c"}, false, {}, true, {}, "Nebyla vybrana žádná položka !"},
    {"FirstAndThird", {"a", "b", "c", "d"}, false, {0, 2}, true, QByteArray("\x00\x02", 2), ""},
    {"AllChecked", {"a", "b"}, false, {1, 0}, true, QByteArray("\x00\x01", 2), ""},
    {"CancelWithChecks", {"a", "b", "c"}, false, {0, 1}, false, {}, ""},
    {"SourceRaises", {"a"}, true, {0}, true, {}, "<B>Neočekávaná chyba v modulu TfrmAnalFld!</B><BR>Zpráva : zdroj selhal"},
};

class AnalFldRun : public AnalFldDlg, public testing::WithParamInterface<TRunCase>
{
};

TEST_P(AnalFldRun, TheCheckedPositionsComeBackAsBytes)
{
    const TRunCase& c = GetParam();
    Check = c.Check;
    Confirm = c.Confirm;
    tFldItem items = Source(c.Items);
    // The replacement throws on its first call, so the items given in that case are never used.
    if (c.Raises)
        items = [](int, QString&) -> bool { throw Exception(QStringLiteral("zdroj selhal")); };
    const QByteArray result = TfrmAnalFld::Execute(u("Titulek"), items);
    EXPECT_EQ(result, c.Result);
    EXPECT_EQ(Said, *c.Said ? QStringList{u(c.Said)} : QStringList());
    // A source that raises ends the run before the dialog shows.
    EXPECT_EQ(Shows, c.Raises ? 0 : 1);
    // Title and Shown are filled only by a dialog that was really run.
    if (!c.Raises) {
        EXPECT_EQ(Title, u("Titulek"));
        EXPECT_EQ(Shown, c.Items);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AnalFldRun, testing::ValuesIn(RunCases),
                         [](const testing::TestParamInfo<TRunCase>& i) { return std::string(i.param.Name); });

// ---------------------------------------------------------------- the lists

struct TListCase
{
    const char* Name;
    const char* Column;
    const char* Caption;
    QStringList Items;
    // Written as the last enumerator plus one, so a member added at the end without a matching
    // text breaks the test.
    int Members; // of the column's enumeration
};
void PrintTo(const TListCase& c, std::ostream* os) { *os << c.Name; }

// Must be defined before ListCases, which copies it while the file's constants are initialised
// from top to bottom.
const QStringList cStavOsoby{u("neurčeno"), u("viník chodec"), u("viník řidič"), u("poškozený"), u("jiný")};
const QStringList cUcastnik{u("nehoda s chodcem"),
                            u("nehoda s cyklistou"),
                            u("nehoda s motocyklem"),
                            u("nehoda s osobními vozidly"),
                            u("nehoda s nákladními vozidly"),
                            u("traktory a ostatní"),
                            u("autobus"),
                            u("trolejbus"),
                            u("tramvaj"),
                            u("vlak"),
                            u("ostatní a nezjištění"),
                            u("neurčeno")};

// The column names also cover matching: a trailing number such as 23 is accepted, and upper or
// lower case makes no difference. The text for an unknown value comes last for causes and
// participants but first for the others, so its position cannot be assumed.
const TListCase ListCases[] = {
    {"Cause", "PricinaNeh", "Příčina nehody",
     {u("nepřiměřená rychlost"), u("nesprávné předjíždění"), u("přednost na křižovatkách"),
      u("nedodržení vzdálenosti"), u("vozidlo a chodec"), u("neurčeno")},
     pnNONE + 1},
    {"Day", "DenNeh", "Den nehody",
     {u("neurčeno"), u("pondělí"), u("úterý"), u("středa"), u("čtvrtek"), u("pátek"), u("sobota"), u("neděle")},
     dtNE + 1},
    {"Month", "MesicNeh", "Měsíc nehody",
     {u("neurčeno"), u("leden"), u("únor"), u("březen"), u("duben"), u("květen"), u("červen"), u("červenec"),
      u("srpen"), u("září"), u("říjen"), u("listopad"), u("prosinec")},
     msPROSINEC + 1},
    {"PersonRole", "StavOsoby23", "Viník x poškozený", cStavOsoby, soJINY + 1},
    {"PedestrianRoleLowerCase", "stavchod1", "Viník x poškozený", cStavOsoby, soJINY + 1},
    {"Participant", "UCASTNIK3", "Účastník nehody", cUcastnik, ucNONE + 1},
};

class AnalFldList : public testing::TestWithParam<TListCase>
{
};

TEST_P(AnalFldList, TheColumnOffersItsTextsInTheOrderOfItsEnumeration)
{
    const TListCase& c = GetParam();
    QString caption;
    tFldItem items;
    ASSERT_TRUE(AnalFldItems(u(c.Column), caption, items));
    EXPECT_EQ(caption, u(c.Caption));
    // The texts are compared with the table first and then counted against the enumeration, which
    // ties the written list to the code's own members.
    const QStringList texts = ItemsOf(items);
    EXPECT_EQ(texts, c.Items);
    EXPECT_EQ(texts.size(), c.Members);
}

INSTANTIATE_TEST_SUITE_P(Columns, AnalFldList, testing::ValuesIn(ListCases),
                         [](const testing::TestParamInfo<TListCase>& i) { return std::string(i.param.Name); });

// Looks up single enumerators by value, which catches swapped members that a mere count would
// miss. value() gives an empty string past the end, so a list that is too short fails the
// comparison instead of crashing.
TEST(AnalFldColumns, ThePositionsAreTheOrdinalsOfTheEnumerations)
{
    QString caption;
    tFldItem items;
    ASSERT_TRUE(AnalFldItems(u("PricinaNeh"), caption, items));
    EXPECT_EQ(ItemsOf(items).value(pnCHODEC), u("vozidlo a chodec"));
    ASSERT_TRUE(AnalFldItems(u("DenNeh"), caption, items));
    EXPECT_EQ(ItemsOf(items).value(dtNE), u("neděle"));
    ASSERT_TRUE(AnalFldItems(u("MesicNeh"), caption, items));
    EXPECT_EQ(ItemsOf(items).value(msPROSINEC), u("prosinec"));
    ASSERT_TRUE(AnalFldItems(u("StavChod2"), caption, items));
    EXPECT_EQ(ItemsOf(items).value(soVINIKRID), u("viník řidič"));
    ASSERT_TRUE(AnalFldItems(u("Ucastnik1"), caption, items));
    EXPECT_EQ(ItemsOf(items).value(ucCYKLO), u("nehoda s cyklistou"));
}

TEST(AnalFldColumns, OtherColumnsHaveNoItems)
{
    QString caption = u("beze změny");
    tFldItem items;
    // XStavOsoby1 contains a known name but does not start with it, so a match anywhere in the
    // text would be wrong. On refusal both outputs have to stay untouched, which the caption set
    // beforehand and the empty function show.
    for (const char* column : {"Red1", "ChodKat1", "DatumNeh", "XStavOsoby1", ""})
        EXPECT_FALSE(AnalFldItems(u(column), caption, items)) << column;
    EXPECT_EQ(caption, u("beze změny"));
    EXPECT_FALSE(items);
}

// The run by class name: the column's caption and items, the positions
// joined by "," as the filter value.
TEST_F(AnalFldDlg, TheRunByClassNameJoinsThePositions)
{
    TfrmAnalFld::Register();
    // In the list of days position 1 is Monday and 7 is Sunday, as position 0 is taken by the
    // unknown day.
    Check = {1, 7};
    // The map serves both ways: Field goes in, and the run adds Value and Positions. The same
    // choice comes back as the decimal text "1,7" and as the bytes 01 07.
    QVariantMap params{{u("Field"), u("DenNeh")}};
    EXPECT_TRUE(RunClassCreator(u("TfrmAnalFld"), params, u("test")));
    EXPECT_EQ(Title, u("Den nehody"));
    EXPECT_EQ(Shown.value(7), u("neděle"));
    EXPECT_EQ(params.value(u("Value")).toString(), u("1,7"));
    EXPECT_EQ(params.value(u("Positions")).toByteArray(), QByteArray("\x01\x07", 2));
    QVariantMap other{{u("Field"), u("Red1")}};
    EXPECT_FALSE(RunClassCreator(u("TfrmAnalFld"), other, u("test")));
    // The count still stands at one from the first run, so a column without items is refused
    // before a dialog is shown.
    EXPECT_EQ(Shows, 1);
    // Puts an empty creator under the name used above, so that the registration does not carry
    // over into other tests.
    RegisterClassCreator(u("TfrmAnalFld"), {});
}

} // namespace

} // namespace analfldtest
