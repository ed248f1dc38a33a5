// The information text of graphic objects: the head lines, one block per
// stored section, user names with and without the system administration,
// style definitions and the error line.
#include "ObjTestSupport.h"
#include "kernel/display/MapInterface.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace grfinfotest {

namespace {

using namespace objtest;

// An ellipse-kind test object that describes its display and shape in one
// line each, or fails while describing its display.
class TInfoObj : public TTestObj<5>
{
public:
    // The line written to the log begins with this name, so the error test depends on its exact
    // spelling.
    QString ClassName() const override { return QStringLiteral("TInfoObj"); }
    bool FailInDisplay = false;

protected:
    // Writes no heading of its own. Info puts the heading in front, which is why the error test
    // can still find that heading after a failure here.
    void InfoDisplay(QStringList& Info) override
    {
        // The throw comes before anything is appended, so a failed call adds no line of its own to
        // the list.
        if (FailInDisplay)
            throw Exception(QStringLiteral("paleta chybí"));
        Info << QStringLiteral("Barva: ") + QString::number(Color);
    }
    void InfoDescription(QStringList& Info) override { Info << QStringLiteral("Poloha: střed"); }
    IMapObjectPtr NewInstance() const override { return NewMapObject<TInfoObj>(); }
};

// Every section stored.
std::shared_ptr<TInfoObj> Fixture()
{
    // The setters below run in an order that differs from the printed one in places, so the
    // expected texts also check how Info sorts its output.
    auto o = NewMapObject<TInfoObj>();
    // The arguments are kind, level, specif and number. They come out as "Elipsa", 12, 3 and 4711
    // in the first four head lines.
    o->SetIdt(TGrfIdt::Make(5, 12, 3, 4711));
    // Times are day numbers whose fraction is the time of day: 45000.5 prints as 15.3.2023
    // 12:00:00 and 45001.25 as 6:00:00 on the next day. The 3 and 4 are the numbers of the
    // founding and the updating user.
    o->SetHistory(THistoryRec{45000.5, 3, 45001.25, 4});
    o->SetExpireTime(46000);
    o->SetStore1(7);
    o->SetStore2(-8);
    // Together with the size this gives the bounds line: 745000.25 minus and plus 2 is 744998.25
    // to 745002.25, and 1045000.5 gives 1044998.5 to 1045002.5.
    o->Position = TMapCoordF(745000.25, 1045000.5);
    o->Size = 2;
    o->Color = 6;
    // Style 5 is set before style 2, yet the text must list 2 first, so the output follows the
    // style number and not the order of the calls.
    o->SetStyle(5, QStringLiteral("Most"));
    o->SetStyle(2, QStringLiteral("Silnice"));
    o->TableExtDbAdd(QStringLiteral("Nehody.Účastníci"));
    o->SetLabelText(0, QStringLiteral("Žďár"));
    // The first coordinate is printed as "Posun Y" and the second as "Posun X".
    o->SetLabelMove(0, TMapCoordF(1.5, -2.25));
    // Label 3 gets a text but no move, so both of its shifts print as zero. The unused labels 1
    // and 2 between must leave no lines.
    o->SetLabelText(3, QStringLiteral("Druhá"));
    o->SetLabelShow(3, false);
    o->AppDataAdd(QStringLiteral("Barva=modrá"));
    // The value is above 4294967295, so it would not survive a pass through a 32-bit integer.
    o->SetGid(123456789012);
    // Starts from a copy of the defaults and changes three fields. The style, justification,
    // rotation, shift and opacity lines expected later therefore come from DefaultLabelDisplay and
    // change with it.
    TTextCfg Label = DefaultLabelDisplay;
    Label.FontName = QStringLiteral("Courier");
    Label.Height = TMapSize{3, muPixel};
    Label.Color = 11;
    o->SetLabelDisplay(Label);
    // Both earlier identifiers end up on one line, oldest call first: "Bod 2/3/4, Linie 5/6/7".
    o->AddIdtHistory(TGrfIdt::Make(1, 2, 3, 4));
    o->AddIdtHistory(TGrfIdt::Make(2, 5, 6, 7));
    o->SetCrossOut(TCrossOut{ckDoubleUp, {0.75, muPoint}, 5, 255});
    return o;
}

// Each call starts with an empty list, so the indexes used in the tests count from the first line
// that Info wrote.
QStringList InfoOf(TGrfObject& Obj, bool HeadInfo)
{
    QStringList Info;
    Obj.Info(Info, HeadInfo);
    return Info;
}

class GrfInfo : public ::testing::Test
{
protected:
    // Map outlives a single test. Left set after the user name test, it would turn the numbered
    // user lines expected by the first test into names.
    void TearDown() override { Map.reset(); }
};

TEST_F(GrfInfo, HeadAndEverySection)
{
    auto o = Fixture();
    const QStringList Info = InfoOf(*o, true);
    // Sixteen lines with fixed positions, on which the other tests rely: 8 is the founder, 10 the
    // updater. The size is computed from the stored bytes of the same object, so a change of the
    // stored form needs no new number here.
    const QStringList Head{QStringLiteral("Druh: Elipsa"),
                           QStringLiteral("Vrstva: 12"),
                           QStringLiteral("Specif: 3"),
                           QStringLiteral("Číslo: 4711"),
                           QString(),
                           QStringLiteral("Verze: 1.4"),
                           QStringLiteral("Meze: [Y 744 998,25 m, X 1 044 998,5 m] - [Y 745 002,25 m, X 1 045 002,5 m]"),
                           QStringLiteral("Datum založení: 15.3.2023 12:00:00"),
                           QStringLiteral("Založil uživatel č.: 3"),
                           QStringLiteral("Datum aktualizace: 16.3.2023 6:00:00"),
                           QStringLiteral("Aktualizoval uživatel č.: 4"),
                           QStringLiteral("Vypršení platnosti: 9.12.2025"),
                           QStringLiteral("Rezerva 1: 7"),
                           QStringLiteral("Rezerva 2: -8"),
                           QStringLiteral("Velikost proměnné části: ") + QString::number(DynBytes(*o).size())
                               + QStringLiteral(" B"),
                           QString()};
    // Every section is a bold heading, its lines and one empty line. The order of the sections is
    // part of the expectation.
    const QStringList Sections{QStringLiteral("<b>Styly</b>"),
                               QStringLiteral("2: Silnice"),
                               QStringLiteral("5: Most"),
                               QString(),
                               QStringLiteral("<b>Zobrazovací atributy</b>"),
                               QStringLiteral("Barva: 6"),
                               QString(),
                               QStringLiteral("<b>Atributy tvaru</b>"),
                               QStringLiteral("Poloha: střed"),
                               QString(),
                               QStringLiteral("<b>Tabulka připojených databází</b>"),
                               QStringLiteral("Počet: 1"),
                               QStringLiteral("1. Nehody.Účastníci"),
                               QString(),
                               QStringLiteral("<b>Popisky</b>"),
                               QStringLiteral("0: Text: Žďár"),
                               QStringLiteral("  Posun Y: 1,500 m"),
                               QStringLiteral("  Posun X: -2,250 m"),
                               QStringLiteral("  Rotace: 0 °"),
                               QStringLiteral("  Zobrazovat: Ano"),
                               QStringLiteral("3: Text: Druhá"),
                               QStringLiteral("  Posun Y: 0,000 m"),
                               QStringLiteral("  Posun X: 0,000 m"),
                               QStringLiteral("  Rotace: 0 °"),
                               QStringLiteral("  Zobrazovat: Ne"),
                               QString(),
                               QStringLiteral("<b>Aplikační data</b>"),
                               QStringLiteral("1. Barva=modrá"),
                               QString(),
                               QStringLiteral("<b>Grafický identifikátor</b>"),
                               QStringLiteral("123456789012"),
                               QString()};
    // Ends the test when lines are missing, so that the slices compared below are complete.
    ASSERT_GE(Info.size(), Head.size() + Sections.size());
    EXPECT_EQ(Info.mid(0, Head.size()), Head);
    EXPECT_EQ(Info.mid(Head.size(), Sections.size()), Sections);
    // The label display, the identifier history and the cross-out.
    const QStringList Rest = Info.mid(Head.size() + Sections.size());
    // Ten lines of label display, an empty one, three of history, five of cross-out and an empty
    // one make 20. The check must be fatal, because the lines below index up to Rest[19]. On
    // failure all the lines are printed.
    ASSERT_EQ(Rest.size(), 10 + 1 + 3 + 5 + 1) << Rest.join(u'|').toStdString();
    EXPECT_EQ(Rest[0], QStringLiteral("<b>Zobrazovací atributy popisky</b>"));
    EXPECT_EQ(Rest[1], QStringLiteral("Font: Courier"));
    EXPECT_EQ(Rest[2], QStringLiteral("Výška písma: 3,000 px"));
    EXPECT_EQ(Rest[3], QStringLiteral("Styl: "));
    EXPECT_EQ(Rest[4], QStringLiteral("Zarovnání středu k: doprostřed, nahoru"));
    EXPECT_EQ(Rest[5], QStringLiteral("Natočení: natočené podle objektu / nenatočené vodorovně"));
    EXPECT_EQ(Rest[6], QStringLiteral("Posun doleva: 0,000"));
    EXPECT_EQ(Rest[7], QStringLiteral("Posun dolů: 1,000"));
    EXPECT_EQ(Rest[8], QStringLiteral("Barva: 11"));
    EXPECT_EQ(Rest[9], QStringLiteral("Krytí: 100 %"));
    EXPECT_EQ(Rest[10], QString());
    EXPECT_EQ(Rest.mid(11, 3), (QStringList{QStringLiteral("<b>Historie identifikátoru</b>"),
                                            QStringLiteral("Bod 2/3/4, Linie 5/6/7"), QString()}));
    EXPECT_EQ(Rest[14], QStringLiteral("<b>Přeškrtnutí</b>"));
    EXPECT_EQ(Rest[15], QStringLiteral("  Druh: Dvojité nahoru"));
    EXPECT_EQ(Rest[16], QStringLiteral("  Tloušťka čáry: 0,750 pt"));
    EXPECT_EQ(Rest[17], QStringLiteral("  Barva čáry: 5"));
    EXPECT_EQ(Rest[18], QStringLiteral("  Krytí: 100 %"));
    EXPECT_EQ(Rest[19], QString());
}

TEST_F(GrfInfo, UserNamesFromTheSystemAdministration)
{
    // The map must exist and have its system administration before Info runs, since the names are
    // looked up while the text is built.
    Map = TMapInterface::Create();
    Map->SetSysAdmin(NamedUsers());
    const QStringList Info = InfoOf(*Fixture(), true);
    // With a name known the wording changes too, from "Založil uživatel č.: 3" to "Založil:
    // uživatel3", but the line keeps its position.
    EXPECT_EQ(Info[8], QStringLiteral("Založil: uživatel3"));
    EXPECT_EQ(Info[10], QStringLiteral("Aktualizoval: uživatel4"));
}

TEST_F(GrfInfo, OptionalHeadLinesAndSectionsOnly)
{
    // Only the identifier is set. InfoDisplay would add a line if it were called, so the exact
    // count of 13 also shows that the display section is left out for this object.
    auto o = NewMapObject<TInfoObj>();
    o->SetIdt(TGrfIdt::Make(5, 1, 0, 2));
    const QStringList Head = InfoOf(*o, true);
    // No expiry and no stores: eleven lines, the size and the empty line.
    ASSERT_EQ(Head.size(), 13);
    EXPECT_TRUE(Head[11].startsWith(QStringLiteral("Velikost proměnné části: ")));
    EXPECT_EQ(Head[12], QString());
    EXPECT_FALSE(Head.join(u'|').contains(QStringLiteral("Rezerva")));
    EXPECT_FALSE(Head.join(u'|').contains(QStringLiteral("Vypršení")));

    o->SetStyle(1, QStringLiteral("Most"));
    EXPECT_EQ(InfoOf(*o, false), (QStringList{QStringLiteral("<b>Styly</b>"), QStringLiteral("1: Most"), QString()}));
}

TEST_F(GrfInfo, StyleDefinitionDescribesItsDisplayOnly)
{
    auto o = Fixture();
    // The object still holds every section, and the head is asked for, yet only the bare display
    // line may come out, without heading or closing empty line.
    o->SetDefinition(gdStyle);
    EXPECT_EQ(InfoOf(*o, true), QStringList{QStringLiteral("Barva: 6")});
}

TEST_F(GrfInfo, ErrorIsLoggedAndTheLinesSoFarStay)
{
    auto o = Fixture();
    o->FailInDisplay = true;
    // Must be alive before Info runs, or the logged line would not be captured.
    karbo::test::LogCapture Log;
    // The exception must stay inside Info, otherwise no list would come back. Styles precede the
    // display section, whose heading is the last line written before the failure.
    const QStringList Info = InfoOf(*o, false);
    EXPECT_EQ(Info.last(), QStringLiteral("<b>Zobrazovací atributy</b>"));
    EXPECT_EQ(Log.Lines(), QStringList{QStringLiteral("TInfoObj: Error in Info (text: paleta chybí)")});
}

} // namespace

} // namespace grfinfotest
