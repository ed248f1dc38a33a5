// The cadastral-area column of the street-section browser with the real
// cadastral-areas layer over two areas: the cell's hint names the area, a
// quick search typed as an area's name goes to its first section, and an
// unknown name, a missing layer or a column with a search constant leave
// the typed text alone.
#include "ParLayerFixture.h"

#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/browsers/gui/BrowserFormSupport.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/streets/StreetLapFile.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace cadastercolumntest {

using namespace partest;

const QString LapTable = QStringLiteral("StreetLapCad");

class CadasterColumn : public ParLayerTest
{
protected:
    void SetUp() override
    {
        ParLayerTest::SetUp();
        // The second value of each area, 11 or 12, is the one the street sections below carry in
        // their Cadaster field.
        WriteCadasters({{500, 11, QStringLiteral("Hradčany"), 711}, {500, 12, QStringLiteral("Bubeneč"), 712}});
        TidaIndices indices = StreetLapIndices();
        // Orders the sections by area and then by crossings. Browse switches to this index, and a
        // search for an area lands on its lowest section thanks to it.
        indices << TidaIndex::Make(QStringLiteral("Cadaster"), QStringLiteral("Cadaster;Crossing1;Crossing2"),
                                   QStringLiteral("Katastr"), false, false, false, false);
        ASSERT_TRUE(World.Ida->TableCreate(World.Session, SysDb, LapTable, QString(), StreetLapFields(), indices,
                                           TStreetLapFile::TableInfo(0, QString()), false, QString()))
            << World.Ida->GetLastErrorText().toStdString();
        // Opened with the calculated fields the browser's columns describe.
        Table = World.Ida->TableOpen(World.Session, SysDb, LapTable, QString(), StreetLapFields(), TidaIndices(),
                                     TStreetLapFile::TableInfo(0, QString()), TidaTableOpenOptions(), nullptr, nullptr);
        ASSERT_TRUE(Table);
        // Sections 1-2 and 2-3 in Hradčany, 3-4 and 4-5 in Bubeneč.
        for (const auto& [c1, c2, cad] : {std::tuple{1, 2, 11}, {2, 3, 11}, {3, 4, 12}, {4, 5, 12}}) {
            // A new buffer for each record, so nothing carries over from the previous one.
            // Crossing1 differs in all four sections, which lets the tests tell by it alone which
            // row is focused.
            TidaRecordBuffer rec(Table);
            rec.Set(QStringLiteral("Crossing1"), c1);
            rec.Set(QStringLiteral("Crossing2"), c2);
            rec.Set(QStringLiteral("Cadaster"), cad);
            rec.Set(QStringLiteral("Number"), c1);
            ASSERT_TRUE(Table->RecordAdd(rec.Data())) << Table->GetLastErrorText().toStdString();
        }
    }
    void TearDown() override
    {
        // The table is let go before the base class takes down the session it was opened in.
        Table.reset();
        ParLayerTest::TearDown();
    }

    // Gives -1 when no row is focused, a value no section has as its first crossing.
    static int FocusedCrossing(TBrowserDlg& B)
    {
        TidaBrowserRow* row = B.IdaBrowser->Row(B.IdaBrowser->FocusedNode());
        return row ? B.IdaBrowser->DataSource()->GetTrueValue(row->Record.data(), QStringLiteral("Crossing1")).toInt()
                   : -1;
    }
    // Sends the text as single key presses. The key code is unknown, so the character travels only
    // in the event's text, which also works for letters such as č. RunSearch then searches at
    // once, so that the caller can check the result straight away.
    static void Type(TBrowserDlg& B, const QString& Text)
    {
        for (const QChar c : Text) {
            QKeyEvent e(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(B.IdaBrowser, &e);
        }
        B.IdaBrowser->RunSearch();
    }

    // Opens the browser over the shared table and runs the body on the index that starts with
    // Cadaster. The flag guards against an empty success: if the form never opened, none of the
    // checks in the body would run and the test would pass unnoticed.
    void Browse(const TWizardFields& Wizards, const std::function<void(TBrowserDlg&)>& Body)
    {
        bool ran = false;
        karbo::test::WhileModal<TBrowserDlg>([&](TBrowserDlg& B) {
            ran = true;
            B.IdaBrowser->ChangeIndex(QStringLiteral("Cadaster"));
            Body(B);
        });
        TBrowserDlg::Execute(Table, Wizards, QStringLiteral("StreetLapCad"), QString(), QString());
        EXPECT_TRUE(ran);
    }

    IidaTablePtr Table;
};

TEST_F(CadasterColumn, TheHintNamesTheAreaAndTheTypedNameFindsItsFirstSection)
{
    LogIn({ltCad});
    ASSERT_TRUE(Layers->GetCad());
    Browse(StreetLapWizards(), [](TBrowserDlg& B) {
        // The value is passed by reference and replaced in place: the number 12 goes in as text
        // and the area's name comes out.
        QVariant hint = QStringLiteral("12");
        B.IdaBrowserChangeValueBeforeSearch(QStringLiteral("Cadaster"), cfHint, hint);
        EXPECT_EQ(hint.toString(), QStringLiteral("Bubeneč"));
        QVariant search = QStringLiteral("Hradčany");
        B.IdaBrowserChangeValueBeforeSearch(QStringLiteral("Cadaster"), cfSearch, search);
        // The name has become the integer 11, the kind of value the Cadaster index is ordered by.
        // A text "11" is not what is asked for.
        EXPECT_EQ(search, QVariant(int32_t(11)));
        // The whole path in one: the typed name is turned into 12, and the first section with 12
        // in the index is the one from crossing 3 to 4, hence the 3 below.
        Type(B, QStringLiteral("Bubeneč"));
        EXPECT_TRUE(B.IdaBrowser->SearchFound());
        EXPECT_EQ(FocusedCrossing(B), 3);
    });
}

TEST_F(CadasterColumn, AnUnknownNameStaysTextAndFindsNothing)
{
    LogIn({ltCad});
    Browse(StreetLapWizards(), [](TBrowserDlg& B) {
        // After the last name in the areas' order: no area.
        QVariant search = QStringLiteral("Žižkov");
        B.IdaBrowserChangeValueBeforeSearch(QStringLiteral("Cadaster"), cfSearch, search);
        // With no area found the variant keeps the typed text, and searching for that in a numeric
        // column finds nothing.
        EXPECT_EQ(search, QVariant(QStringLiteral("Žižkov")));
        // Remembered before typing, because a search without a match must leave the focus on the
        // row where it was.
        const int before = FocusedCrossing(B);
        Type(B, QStringLiteral("Žižkov"));
        EXPECT_FALSE(B.IdaBrowser->SearchFound());
        EXPECT_EQ(FocusedCrossing(B), before);
    });
}

TEST_F(CadasterColumn, WithoutTheLayerTheTextStaysAsTyped)
{
    // Only the parcel layer is logged in. The next line makes sure that the areas layer really is
    // absent, otherwise the test would prove nothing.
    LogIn({ltPar});
    ASSERT_FALSE(Layers->GetCad());
    // Must exist before the browser opens and until the check at the end, as it collects the
    // messages shown in between. The missing layer is passed over silently, without telling the
    // user.
    TShownMessages shown;
    Browse(StreetLapWizards(), [](TBrowserDlg& B) {
        QVariant hint = QStringLiteral("12");
        B.IdaBrowserChangeValueBeforeSearch(QStringLiteral("Cadaster"), cfHint, hint);
        EXPECT_EQ(hint.toString(), QStringLiteral("12"));
        QVariant search = QStringLiteral("Bubeneč");
        B.IdaBrowserChangeValueBeforeSearch(QStringLiteral("Cadaster"), cfSearch, search);
        EXPECT_EQ(search, QVariant(QStringLiteral("Bubeneč")));
    });
    EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(u'|').toStdString();
}

TEST_F(CadasterColumn, AColumnWithASearchConstantIsNotConverted)
{
    LogIn({ltCad});
    TWizardFields wizards = StreetLapWizards();
    // Changes a local copy of the column descriptions, and in it just the one column. The areas
    // layer is logged in here, so the constant alone is the reason why both the hint and the
    // search text come back unchanged.
    for (TWizardField& w : wizards)
        if (w.Name == QLatin1String("Cadaster"))
            w.SearchConst = QStringLiteral("11");
    Browse(wizards, [](TBrowserDlg& B) {
        QVariant hint = QStringLiteral("12");
        B.IdaBrowserChangeValueBeforeSearch(QStringLiteral("Cadaster"), cfHint, hint);
        EXPECT_EQ(hint.toString(), QStringLiteral("12"));
        QVariant search = QStringLiteral("Bubeneč");
        B.IdaBrowserChangeValueBeforeSearch(QStringLiteral("Cadaster"), cfSearch, search);
        EXPECT_EQ(search, QVariant(QStringLiteral("Bubeneč")));
    });
}

} // namespace cadastercolumntest
