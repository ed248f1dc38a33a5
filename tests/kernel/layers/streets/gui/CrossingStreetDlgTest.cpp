// The crossings of one street: the order of the sections along the street
// as a table of cases, then the dialog offscreen over the network's real
// section, street and crossing tables: its lines, the info button and the
// arms' hint, the incremental search by the crossing street's name, the
// choice and the record button.
#include "StreetNetWorld.h"
#include "kernel/layers/streets/gui/CrossingStreetDlg.h"

#include <QLabel>
#include <QListWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <ostream>

namespace crossingstreetdlgtest {

namespace {

// ---- the order along the street ---------------------------------------------------------------

struct OrderCase
{
    const char* Name;
    // The sections as the table might return them, each as the pair of crossings at its ends. Both
    // the order of the list and the direction of a pair may disagree with the run of the street.
    QList<TStreetLap> Laps;
    // The crossings expected after ordering, each listed once even where two sections meet.
    QList<int32_t> Crossings;
};
// GoogleTest finds this overload by the argument's type, so it has to stand in the same namespace
// as OrderCase. With it a failed case is reported by its name instead of as a dump of the struct's
// bytes.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.Name; }

// Needs no network and no dialog, because the two functions under test are static and work on a
// plain list of sections.
class CrossingStreetOrder : public testing::TestWithParam<OrderCase>
{
};

TEST_P(CrossingStreetOrder, ListsEveryCrossingOnceAlongTheStreet)
{
    // The reference stays valid for the whole test, as GoogleTest keeps the parameter alive until
    // the test ends.
    const OrderCase& c = GetParam();
    TStreetLapsInfo laps;
    for (const TStreetLap& lap : c.Laps)
        laps << TStreetLapInfo{7, lap, TGrfIdt(), 0};
    // Works in place on laps, and CrossingsInOrder then reads the crossings off the ordered and
    // turned sections. The sequence of the two calls matters: for 1-2, 3-4, 2-3 the expected 1, 2,
    // 3, 4 comes from the ordered list.
    TCrossingStreetDlg::OrderLaps(laps);
    EXPECT_EQ(TCrossingStreetDlg::CrossingsInOrder(laps), c.Crossings);
    // The sections stay the street's, each once, only put in order and turned.
    ASSERT_EQ(laps.size(), c.Laps.size());
    // A section may come back with its ends swapped, so both directions are accepted: in
    // TwoLapsFirstTurned the stored 2-1 has to be walked as 1-2 to give 1, 2, 3. The street number
    // 7 shows that the rest of the section's data stayed with it.
    for (const TStreetLapInfo& lap : laps) {
        const TStreetLap turned{lap.StreetLap.Crossing2, lap.StreetLap.Crossing1};
        EXPECT_TRUE(c.Laps.contains(lap.StreetLap) || c.Laps.contains(turned));
        EXPECT_EQ(lap.StreetNumber, 7);
    }
}

// The cases fix the choices a chain leaves open. FreeEndAtTheFarEnd begins with 3-4, whose free
// end is 4, so the street is listed from 4 down to 1. TwoRuns finishes the run 1, 2, 3 before the
// separate section, which comes out as 11, 10. A ring has no free end: 1-2, 2-3, 3-1 gives 2, 1,
// 3, without 2 again at the close. With a tail at 9 the listing starts there, and crossing 3,
// where the tail joins the ring, still appears once.
INSTANTIATE_TEST_SUITE_P(
    Streets, CrossingStreetOrder,
    testing::Values(OrderCase{"Empty", {}, {}}, OrderCase{"OneLap", {{5, 4}}, {5, 4}},
                    OrderCase{"TwoLapsFirstTurned", {{2, 1}, {2, 3}}, {1, 2, 3}},
                    OrderCase{"ThreeLapsOutOfOrder", {{1, 2}, {3, 4}, {2, 3}}, {1, 2, 3, 4}},
                    OrderCase{"FreeEndAtTheFarEnd", {{3, 4}, {1, 2}, {2, 3}}, {4, 3, 2, 1}},
                    OrderCase{"ReversedChain", {{4, 3}, {3, 2}, {2, 1}}, {4, 3, 2, 1}},
                    OrderCase{"SecondLapBackwards", {{1, 2}, {3, 2}, {3, 4}}, {1, 2, 3, 4}},
                    OrderCase{"TwoRuns", {{1, 2}, {10, 11}, {2, 3}}, {1, 2, 3, 11, 10}},
                    OrderCase{"Ring", {{1, 2}, {2, 3}, {3, 1}}, {2, 1, 3}},
                    OrderCase{"RingAndTail", {{1, 2}, {2, 3}, {3, 1}, {3, 9}}, {9, 3, 2, 1}}));

// ---- the dialog ---------------------------------------------------------------------------------

// Street 201 runs U Lesa (9001) - Na Rohu (9003) - Pod Mostem (9002) -
// Konečná (9004); its sections are stored so that the table returns them
// out of that order. Masarykova (202) crosses at 9003, MALÁ (203) at 9002.
// Street 205 is one section from crossing 9200 back to itself.
class CrossingStreetDlgTest : public StreetNetWorld
{
protected:
    void SetUp() override
    {
        // The base sets up the tables that the Add calls below fill. A fatal failure in it only
        // leaves the base's own function, hence the check that follows.
        StreetNetWorld::SetUp();
        if (HasFatalFailure())
            return;
        AddStreet(201, QStringLiteral("Dlouhá"));
        AddStreet(202, QStringLiteral("Masarykova"));
        AddStreet(203, QStringLiteral("MALÁ"));
        AddStreet(205, QStringLiteral("Okružní"));
        // Taken in this sequence the sections do not join: 9001-9003 is followed by 9002-9004.
        // Only after ordering do they form the run 9001, 9003, 9002, 9004 that the dialog tests
        // expect.
        AddLap(201, 9001, 9003);
        AddLap(201, 9002, 9004);
        AddLap(201, 9003, 9002);
        // The sections of streets 202 and 203 give crossings 9003 and 9002 an arm outside street
        // 201.
        AddLap(202, 9003, 9100);
        AddLap(203, 9002, 9101);
        // Both ends are the same crossing, so the dialog for street 205 has a single line, which
        // the test of the only line relies on.
        AddLap(205, 9200, 9200);
        // The last two arguments are the crossing's main and second street; 0 means there is no
        // second one, and the list then shows the street's own name in that place.
        AddCrossing(9001, QStringLiteral("U Lesa"), 201, 0);
        AddCrossing(9003, QStringLiteral("Na Rohu"), 201, 202);
        AddCrossing(9002, QStringLiteral("Pod Mostem"), 201, 203);
        AddCrossing(9004, QStringLiteral("Konečná"), 201, 0);
        AddCrossing(9200, QStringLiteral("Kruh"), 205, 0);
    }

    // One typed character, as the keyboard sends it.
    static void Type(QWidget* Widget, QChar Ch)
    {
        // For Latin letters Qt's key code equals the upper-case code point, so m and M both give
        // 0x4D and á gives 0xC1. The case typed is therefore carried only by the event's text;
        // characters that are not letters go with key 0.
        const int key = Ch.isLetter() ? Ch.toUpper().unicode() : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(Ch));
        // sendEvent delivers at once, so the caller can check the selection and the search text
        // right after Type returns.
        QApplication::sendEvent(Widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(Ch));
        QApplication::sendEvent(Widget, &release);
    }
    static QStringList Lines(TCrossingStreetDlg& f)
    {
        QStringList lines;
        for (int i = 0; i < f.KrizList->count(); ++i)
            lines << f.KrizList->item(i)->text();
        return lines;
    }
    // Runs Body in the dialog of Select(Street); its answer and the choice.
    std::pair<bool, int32_t> Choose(int32_t Street, const std::function<void(TCrossingStreetDlg&)>& Body)
    {
        // Has to come before Select, since Body runs while Select has the dialog open.
        Answer<TCrossingStreetDlg>(Body);
        // No crossing in these tests has the number -1, so finding it afterwards shows that Select
        // left the caller's variable alone.
        int32_t crossing = -1;
        const bool ok = TCrossingStreetDlg::Select(Street, crossing);
        return {ok, crossing};
    }
};

} // namespace

TEST_F(CrossingStreetDlgTest, ListsTheCrossingsInOrderWithTheirCrossingStreets)
{
    // The lambda is only handed over here; it runs inside the Execute call at the end of the test.
    Answer<TCrossingStreetDlg>([&](TCrossingStreetDlg& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Křižovatky ulice : Dlouhá"));
        // A line holds the crossing's number, the street that crosses there and, in brackets, the
        // crossing's name with its streets. At 9001 and 9004 no other street crosses, so Dlouhá
        // itself stands in the middle.
        EXPECT_EQ(Lines(f), (QStringList{QStringLiteral("      9001   Dlouhá   (U Lesa: Dlouhá)"),
                                         QStringLiteral("      9003   Masarykova   (Na Rohu: Dlouhá - Masarykova)"),
                                         QStringLiteral("      9002   MALÁ   (Pod Mostem: Dlouhá - MALÁ)"),
                                         QStringLiteral("      9004   Dlouhá   (Konečná: Dlouhá)")}));
        // The numbers run parallel to the rows of the list, which is how a selected row leads back
        // to its crossing.
        EXPECT_EQ(f.CislaKrList, (QList<int32_t>{9001, 9003, 9002, 9004}));
        EXPECT_EQ(f.KrizList->font().family(), QStringLiteral("Courier New"));
        // Browsing only: no choice.
        EXPECT_FALSE(f.OkBtn->isVisible());
        EXPECT_EQ(f.KrizList->currentRow(), 0);
        // A dead end has no arms to show.
        const QList<bool> info{false, true, true, false};
        // Changing the row has to refresh the button each time. The loop ends on row 3, and the
        // click on the record button below depends on that.
        for (int row = 0; row < info.size(); ++row) {
            f.KrizList->setCurrentRow(row);
            EXPECT_EQ(f.InfoBtn->isEnabled(), info[row]) << "row " << row;
        }
        f.ShowBtn->click();
    });
    TCrossingStreetDlg::Execute(201);
    // Without this check a dialog that never opened would pass, as the expectations in the lambda
    // would not have run.
    EXPECT_EQ(Runs, 1);
    // Row 3 was left selected, so the one record asked for is that of crossing 9004.
    EXPECT_EQ(NetStn->CrossingsEdited, (QList<std::pair<int32_t, bool>>{{9004, false}}));
    EXPECT_EQ(Texts(), QStringList());
}

TEST_F(CrossingStreetDlgTest, TheArmsHintSitsBelowTheInfoButtonAndClosesOnAClick)
{
    Answer<TCrossingStreetDlg>([&](TCrossingStreetDlg& f) {
        // Row 1 is crossing 9003, where Dlouhá passes through and Masarykova joins, so three arms
        // are expected.
        f.KrizList->setCurrentRow(1);
        f.InfoBtn->click();
        QLabel* hint = f.InfoHint();
        // In a lambda a failed ASSERT leaves only the lambda, which is enough to keep the lines
        // below from using a null hint.
        ASSERT_TRUE(hint);
        // The sections that start at 9003 come first, to 9002 and to 9100, and then the one that
        // ends there, from 9001.
        EXPECT_EQ(hint->text(), QStringLiteral("Ramena křižovatky:\nDlouhá (9003 - 9002)\nMasarykova (9003 - 9100)\n"
                                               "Dlouhá (9001 - 9003)"));
        EXPECT_LE(hint->width(), 300);
        const QRect button = f.InfoBtn->geometry();
        // QRect::right() and bottom() give the last pixel inside the rectangle, so the + 1 reaches
        // the true edge. The hint then stands 5 pixels to the right of the button and 20 below it.
        // The list's height is added because the button's geometry is relative to its own parent
        // and not to the dialog.
        EXPECT_EQ(hint->pos(), QPoint(f.frameGeometry().left() + button.right() + 1 + 5,
                                      f.frameGeometry().top() + f.KrizList->height() + button.bottom() + 1 + 20));
        // A second click while it is shown keeps the one hint.
        f.InfoBtn->click();
        // Compares the pointers, so a hint closed and built anew would not do unless it got the
        // same address.
        EXPECT_EQ(f.InfoHint(), hint);
        // An item view takes its mouse events on the viewport, and visualItemRect is in the
        // viewport's coordinates. The click has to close the hint and still select row 2; it must
        // not be swallowed.
        QTest::mouseClick(f.KrizList->viewport(), Qt::LeftButton, {},
                          f.KrizList->visualItemRect(f.KrizList->item(2)).center());
        EXPECT_FALSE(f.InfoHint());
        EXPECT_EQ(f.KrizList->currentRow(), 2);
        f.InfoBtn->click();
        ASSERT_TRUE(f.InfoHint());
        // The event is built by hand and sent straight to the panel, so the result does not hang
        // on the real pointer or on mouse tracking. A move carries no button, hence NoButton
        // twice.
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), f.BottomPanel->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(f.BottomPanel, &move);
        EXPECT_FALSE(f.InfoHint());
    });
    TCrossingStreetDlg::Execute(201);
    EXPECT_EQ(Runs, 1);
}

// ---- incremental search ------------------------------------------------------------------------

struct SeekCase
{
    const char* Name;
    // The row selected before typing; the search begins at this row, the row itself included.
    int Start;
    // Typed text; "↓" stands for the Down key.
    const char* Keys;
    int Row;
    // The search text left in FSeek afterwards, with the letters in the case they were typed.
    const char* Seek;
};
void PrintTo(const SeekCase& c, std::ostream* os) { *os << c.Name; }

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second copy of that base.
class CrossingStreetSeek : public CrossingStreetDlgTest, public testing::WithParamInterface<SeekCase>
{
};

TEST_P(CrossingStreetSeek, SelectsByTheCrossingStreetsBeginning)
{
    const SeekCase& c = GetParam();
    Answer<TCrossingStreetDlg>([&](TCrossingStreetDlg& f) {
        // Lines: Dlouhá, Masarykova, MALÁ, Dlouhá.
        f.KrizList->setCurrentRow(c.Start);
        // Decoding first makes á and the arrow one QChar each; walking the bytes of Keys would
        // break them into pieces.
        for (const QChar ch : QString::fromUtf8(c.Keys)) {
            if (ch == QChar(0x2193))
                QTest::keyClick(f.KrizList, Qt::Key_Down);
            else
                Type(f.KrizList, ch);
        }
        EXPECT_EQ(f.KrizList->currentRow(), c.Row);
        EXPECT_EQ(f.FSeek, QString::fromUtf8(c.Seek));
    });
    TCrossingStreetDlg::Execute(201);
    EXPECT_EQ(Runs, 1);
}

// In ThirdUnmatchedDropped ma finds Masarykova, x fits no line, and both row 1 and the text ma
// stay. In ThirdMatchesFurtherOn the l moves the selection on to MALÁ. The search does not wrap: m
// typed on row 3 finds nothing, although Masarykova is in row 1. In MoveThenSearchAgain Down goes
// from row 1 to 2 and clears the text, so d starts afresh and reaches Dlouhá in row 3, not the one
// in row 0.
INSTANTIATE_TEST_SUITE_P(Keys, CrossingStreetSeek,
                         testing::Values(SeekCase{"MaFromFirst", 0, "ma", 1, "ma"},
                                         SeekCase{"MaFromSelectedOne", 2, "ma", 2, "ma"},
                                         SeekCase{"CapitalsTyped", 0, "MA", 1, "MA"},
                                         SeekCase{"ThirdUnmatchedDropped", 0, "max", 1, "ma"},
                                         SeekCase{"ThirdMatchesFurtherOn", 0, "mal", 2, "mal"},
                                         SeekCase{"AccentFolded", 0, "malá", 2, "malá"},
                                         SeekCase{"NothingAfterTheSelected", 3, "m", 3, ""},
                                         SeekCase{"MoveClears", 0, "ma\u2193", 2, ""},
                                         SeekCase{"MoveThenSearchAgain", 0, "ma\u2193d", 3, "d"}));

// ---- the choice ----------------------------------------------------------------------------------

TEST_F(CrossingStreetDlgTest, SearchReturnsTheSelectedCrossing)
{
    const auto [ok, crossing] = Choose(201, [&](TCrossingStreetDlg& f) {
        // Select offers the button that the browsing Execute hides.
        EXPECT_TRUE(f.OkBtn->isVisible());
        EXPECT_TRUE(f.OkBtn->isEnabled());
        f.KrizList->setCurrentRow(2);
        f.OkBtn->click();
    });
    EXPECT_TRUE(ok);
    // The answer is the crossing's number from row 2, not the row itself.
    EXPECT_EQ(crossing, 9002);
    EXPECT_EQ(Texts(), QStringList());
}

TEST_F(CrossingStreetDlgTest, SearchWithoutASelectionTakesTheOnlyLine)
{
    const auto [ok, crossing] = Choose(205, [&](TCrossingStreetDlg& f) {
        EXPECT_EQ(Lines(f), QStringList{QStringLiteral("      9200   Okružní   (Kruh: Okružní)")});
        // Row -1 removes the selection. With one line there is nothing to choose between, so OK
        // still succeeds.
        f.KrizList->setCurrentRow(-1);
        f.OkBtn->click();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(crossing, 9200);
}

TEST_F(CrossingStreetDlgTest, SearchWithoutASelectionAmongSeveralWarnsAndStays)
{
    // Noted inside the dialog, because after Choose returns there is no dialog left to ask.
    bool open = false;
    const auto [ok, crossing] = Choose(201, [&](TCrossingStreetDlg& f) {
        f.KrizList->setCurrentRow(-1);
        f.OkBtn->click();
        open = f.isVisible();
        // The refused OK left the dialog running, so it is closed by the way back, which makes the
        // answer false.
        f.NavratBtn->click();
    });
    EXPECT_TRUE(open);
    EXPECT_FALSE(ok);
    EXPECT_EQ(crossing, -1);
    // Fatal on purpose: the next lines index Shown[0].
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0].Msg, QStringLiteral("Křižovatka nebyla vybrána !"));
    EXPECT_EQ(Shown[0].Kind, dtWRN);
}

TEST_F(CrossingStreetDlgTest, AStreetWithoutSectionsOffersOnlyTheWayBack)
{
    // The street exists but has no section, so there are no crossings to list.
    AddStreet(206, QStringLiteral("Prázdná"));
    const auto [ok, crossing] = Choose(206, [&](TCrossingStreetDlg& f) {
        EXPECT_EQ(f.KrizList->count(), 0);
        EXPECT_FALSE(f.OkBtn->isEnabled());
        // focusWidget() names the child that would get the focus once the window is active, so it
        // can be checked offscreen.
        EXPECT_EQ(f.focusWidget(), f.NavratBtn);
        // Typing into the empty list finds nothing and keeps nothing.
        Type(f.KrizList, u'a');
        EXPECT_EQ(f.FSeek, QString());
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(crossing, -1);
}

TEST_F(CrossingStreetDlgTest, NothingOpensWithoutTheStreetNetworkLayer)
{
    // Must precede both calls, which are expected to return without opening anything when the
    // layer pointer is empty.
    LapLayers->Stn.reset();
    const auto [ok, crossing] = Choose(201, [&](TCrossingStreetDlg&) { ADD_FAILURE() << "the dialog opened"; });
    EXPECT_FALSE(ok);
    TCrossingStreetDlg::Execute(201);
    // Covers Select and Execute together; the lambda would also fail the test by itself if it ever
    // ran.
    EXPECT_EQ(Runs, 0);
    EXPECT_EQ(crossing, -1);
}

} // namespace crossingstreetdlgtest
