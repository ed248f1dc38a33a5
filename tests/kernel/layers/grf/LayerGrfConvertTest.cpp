// Conversion of the objects in hand into groups of simple objects through
// the real group canvas, and the information about the objects in hand: the
// report of one object, the analysis of several, the history of a record and
// the menu of external links (see LayerGrfGroupWorld.h).
#include "LayerGrfGroupWorld.h"

#include "kernel/display/group/MapCanvasGroup.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjText.h"

#include <QFile>
#include <QMenu>
#include <QWidgetAction>

#include <ostream>

namespace layergrfconverttest {

using namespace grfgroup;

namespace {

// A point whose symbol has a line, an area and a text part, drawn around
// the point's place.
class TSymbolPoint : public TTestObj<1>
{
public:
    QString ClassName() const override { return QStringLiteral("TSymbolPoint"); }
    // Draws three new objects on the given canvas, in the order line, area, text. On a group
    // canvas each of them becomes one member, so this order decides the kinds 2, 3, 4 that the
    // conversion test expects.
    void DrawBody(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode) override
    {
        const double y = Position.Y, x = Position.X;
        auto line = NewMapObject<TObjLine>();
        // Coordinates go Y first, so the line runs 5 units along Y at a constant X.
        line->ElementAdd(TDynCoordFArray{{y, x}, {y + 5, x}});
        line->DrawBody(MC, Cfg, Mode);
        auto area = NewMapObject<tObjArea>();
        // The ring is closed by hand: the fifth point repeats the first, around a square of 2 by 2
        // units.
        area->ElementAdd(TDynCoordFArray{{y, x}, {y, x + 2}, {y + 2, x + 2}, {y + 2, x}, {y, x}});
        area->DrawBody(MC, Cfg, Mode);
        auto text = NewMapObject<TObjText>();
        text->SetOrigin({y, x});
        text->SetText(QStringLiteral("P"));
        text->SetHeight({10, muPoint});
        text->DrawBody(MC, Cfg, Mode);
    }

protected:
    // Gives back the same class, so an object made from this one draws the three-part symbol too.
    IMapObjectPtr NewInstance() const override { return NewMapObject<TSymbolPoint>(); }
};

// Swaps two process-wide hooks for the length of a test, the maker of group canvases and the
// window that shows reports. Both are saved in SetUp and put back in TearDown, else they would
// leak into later tests.
class Converting : public Grouping
{
public:
    void SetUp() override
    {
        // Read before anything below can replace it, so that TearDown restores the state from
        // before this fixture.
        Maker = MapCanvasGroupMaker();
        Grouping::SetUp();
        RegisterObjLine();
        RegisterObjArea();
        RegisterObjText();
        // From here on kind 1 is made as TSymbolPoint, so a point read back from the file draws
        // three parts when it is converted.
        RegisterMapObjectClass<TSymbolPoint>(1);
        RegisterMapCanvasGroup();
        PreviousShow = THtmlReport::ShowWindow;
        // Instead of opening a window, the hook reads the report file at once, so the checks do
        // not depend on the file still being there after the call.
        THtmlReport::ShowWindow = [this](const QString& Title, const QString& FileName, const QStringList&) {
            QFile f(FileName);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << FileName.toStdString();
            // Runs even when the file could not be opened. The entry then has empty bytes, and a
            // test that counts pages still sees one.
            Pages << qMakePair(Title, f.readAll());
        };
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture, so it has to go before the fixture does.
        THtmlReport::ShowWindow = PreviousShow;
        SetMapCanvasGroupMaker(Maker);
        Grouping::TearDown();
    }
    // Whether the page holds the line as the report writes it.
    static bool Holds(const QByteArray& Page, const QString& Line)
    {
        // The expected line goes through the same encoding as the page, so accented Czech text is
        // compared byte for byte.
        return Page.contains(THtmlReport::EncodePage(Line));
    }

    TMapCanvasGroupMaker Maker;
    std::function<void(const QString&, const QString&, const QStringList&)> PreviousShow;
    // Title and raw bytes of each report, in the order in which the reports were shown.
    QList<QPair<QString, QByteArray>> Pages;
};

// Follows what a conversion has to carry over to the group: the earlier history, the application
// data, the linked document and the selection. It also checks that the lock and the archive step
// are closed at the end.
TEST_F(Converting, APointBecomesAGroupOfTheSimpleObjectsOfItsSymbol)
{
    // Sets the number handed out next, so the group can be looked up as Gr(20) below.
    App->FixedNumber = 20;
    {
        // The inner block lets go of the file and the point before Convert works on the same
        // table.
        const IGrfFilePtr file = OpenFile(Tbl);
        const IGrfObjectPtr point = file->ObjectReadGrf(Pt(1));
        ASSERT_TRUE(point);
        // An older identifier in the history shows below that the converted point is appended
        // after it: Pt(9), then Pt(1).
        point->AddIdtHistory(Pt(9));
        point->SetAppData(QStringLiteral("Barva"), QStringLiteral("modrá"));
        point->SetAppData(QStringLiteral("Druh"), QStringLiteral("značka"));
        ASSERT_TRUE(file->ObjectReplace(point, false));
    }
    Select({Pt(1)});
    Layer->Convert();
    EXPECT_EQ(Questions(), QStringList{cz("Konvertovat objekt objekt 1?")});
    EXPECT_FALSE(Exists(Pt(1)));
    const IObjGroupPtr group = ReadGroup(Gr(20));
    ASSERT_TRUE(group) << Lines().join(QLatin1Char('|')).toStdString();
    QList<int> kinds;
    for (const IGrfObjectPtr& m : group->GetObjects())
        kinds << m->GetIdt().Kind;
    EXPECT_EQ(kinds, (QList<int>{2, 3, 4}));
    EXPECT_EQ(group->GetIdtHistory(), (TGrfIdts{Pt(9), Pt(1)}));
    QStringList data;
    for (int i = 0; i < group->GetAppDataCount(); ++i)
        data << group->GetAppDataFromIndex(i);
    EXPECT_EQ(data, (QStringList{cz("Barva=modrá"), cz("Druh=značka")}));
    EXPECT_TRUE(TLinks::Docs(1).isEmpty());
    // Document 11 was linked to record 1 and has moved to the group's number 20.
    EXPECT_EQ(TLinks::Docs(20), QList<int32_t>{11});
    EXPECT_EQ(Selected(), QList<int32_t>{20});
    EXPECT_EQ(LockTable->Count(), 0);
    EXPECT_EQ(Standin->Depth(), 0);
}

TEST_F(Converting, ALockedSingleObjectStopsBeforeTheQuestion)
{
    // The lock is taken as user 7 and the conversion runs as user 5, so the layer meets a lock
    // that is not its own.
    User = 7;
    ASSERT_TRUE(Locks->Acquire(Db, Tbl, Pt(1), cz("editace"), false));
    User = 5;
    Select({Pt(1)});
    Layer->Convert();
    EXPECT_TRUE(Questions().isEmpty());
    ASSERT_EQ(Warnings().size(), 1);
    // The blank after the number matters: without it "objekt 10" would match as well.
    EXPECT_TRUE(Warnings().at(0).startsWith(cz("objekt 1 "))) << Warnings().at(0).toStdString();
    EXPECT_TRUE(Exists(Pt(1)));
}

TEST_F(Converting, ManyObjectsAreCountedInGroupsOfThree)
{
    TGrfIdts idts;
    // The selection holds identifiers alone, which is enough here, because the answer "no" ends
    // the conversion before it begins.
    for (int32_t n = 1; n <= 1234; ++n)
        idts.push_back(Pt(n));
    Select(idts);
    // The reply is keyed by the full question text. The count 1234 has to appear in it as "1 234".
    Replies[cz("Konvertovat vybrané objekty (1 234) ?")] = false;
    Layer->Convert();
    EXPECT_EQ(Questions(), QStringList{cz("Konvertovat vybrané objekty (1 234) ?")});
    EXPECT_TRUE(Exists(Pt(1)));
    // The refusal comes before the action opens, so no "begin" for dbaConvert may be in the
    // application's log.
    EXPECT_FALSE(App->Calls.contains(QStringLiteral("begin %1").arg(int(dbaConvert))));
}

TEST_F(Converting, WithoutAnActiveWindowNothingIsConverted)
{
    Gui->Windows->HasActive = false;
    Select({Pt(1), Pt(2)});
    Layer->Convert();
    EXPECT_EQ(Warnings(), QStringList{cz("Pro konvertování objektu musí být aktivní alespoň jedno mapové okno!")});
    EXPECT_TRUE(Questions().isEmpty());
}

// An object whose group cannot replace it stays, and no group is left.
struct TKeptObject
{
    const char* Name;
    // The group's identifier is taken already (its insert fails); else the
    // object's row is gone when it is to be deleted.
    bool Taken;
    // The full line expected in the log, with its "E: " prefix.
    const char* Line;
};

// googletest finds this function by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const TKeptObject& C, std::ostream* Os) { *Os << C.Name; }

// Converting is already a test fixture, so the parameter comes in through the interface class.
// TestWithParam would bring a second Test base.
class ConvertKept : public Converting, public testing::WithParamInterface<TKeptObject>
{
};

TEST_P(ConvertKept, TheObjectStays)
{
    App->FixedNumber = 20;
    if (GetParam().Taken)
        StoreGroup(Gr(20), {Obj(30)});
    else
        GroupApp->Hook = [this](TDBAction Action, IGrfObjectPtr&) {
            // The hook also runs for other actions. Only within the conversion does it delete the
            // point's row, so that the layer's own delete finds nothing.
            if (Action == dbaConvert)
                OpenFile(Tbl)->ObjectDelete(Pt(1));
        };
    Select({Pt(1)});
    Layer->Convert();
    // In the DeleteFails case the hook itself removed the row, so the object's existence here
    // shows that this delete was taken back together with the group.
    EXPECT_TRUE(Exists(Pt(1)));
    EXPECT_EQ(TLinks::Docs(1), QList<int32_t>{11});
    // With the number taken, the group stored earlier keeps its one member 30. In the other case
    // the new group is gone and the text is empty.
    EXPECT_EQ(Members(Gr(20)), GetParam().Taken ? QStringLiteral("(30)") : QString());
    EXPECT_TRUE(Lines().contains(cz(GetParam().Line))) << Lines().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(LockTable->Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConvertKept,
                         testing::Values(TKeptObject{"InsertFails", true, "E: objekt 20 nelze zapsat!"},
                                         TKeptObject{"DeleteFails", false, "E: objekt 20 nelze vymazat!"}),
                         [](const testing::TestParamInfo<TKeptObject>& I) { return std::string(I.param.Name); });

// --- information ----------------------------------------------------------------

struct TInfoLine
{
    const char* Name;
    const char* Line;
    const char* Html;
};

void PrintTo(const TInfoLine& C, std::ostream* Os) { *Os << C.Name; }

// The function under test is static and needs no store, so this suite works without the Converting
// fixture.
class InfoLine : public testing::TestWithParam<TInfoLine>
{
};

TEST_P(InfoLine, BecomesAParagraph)
{
    EXPECT_EQ(TLayerGRF::InfoLineHtml(QString::fromUtf8(GetParam().Line)), QString::fromUtf8(GetParam().Html));
}

// Mark-up characters have to be escaped before blanks become non-breaking spaces, otherwise the
// ampersands of those spaces would be escaped too. An empty line still gets one such space, which
// keeps its paragraph from collapsing.
INSTANTIATE_TEST_SUITE_P(Cases, InfoLine,
                         testing::Values(TInfoLine{"Empty", "", "<p>&nbsp;</p>"},
                                         TInfoLine{"BlanksOnly", "   ", "<p>&nbsp;&nbsp;&nbsp;</p>"},
                                         TInfoLine{"Markup", "A<B & c", "<p>A&lt;B&nbsp;&amp;&nbsp;c</p>"},
                                         TInfoLine{"Plain", "Druh: bod", "<p>Druh:&nbsp;bod</p>"}),
                         [](const testing::TestParamInfo<TInfoLine>& I) { return std::string(I.param.Name); });

TEST_F(Converting, TheReportOfOneObjectShowsItsNameFileAndLines)
{
    // The name has an angle bracket on purpose: the window title takes it as it is, the heading in
    // the page must have it escaped.
    GroupApp->Names[1] = QStringLiteral("A<B");
    Select({Pt(1)});
    Layer->Info();
    ASSERT_EQ(Pages.size(), 1);
    EXPECT_EQ(Pages[0].first, QStringLiteral("Objekt A<B"));
    const QByteArray& page = Pages[0].second;
    EXPECT_TRUE(Holds(page, QStringLiteral("<h1>Objekt A&lt;B</h1>")));
    EXPECT_TRUE(Holds(page, QStringLiteral("<p>Soubor: ") + Tbl + QStringLiteral("</p>")));
    QStringList lines;
    // The same information is collected a second time, directly, and each of its lines is looked
    // for in the page.
    Layer->ObjectInfo(OpenFile(Tbl)->ObjectReadGrf(Pt(1)), lines);
    ASSERT_FALSE(lines.isEmpty());
    for (const QString& line : lines)
        EXPECT_TRUE(Holds(page, TLayerGRF::InfoLineHtml(line))) << line.toStdString();
    EXPECT_TRUE(App->Calls.contains(QStringLiteral("dbadmin %1 1").arg(int(dbaInfo))));
}

TEST_F(Converting, SeveralObjectsAreAnalysedWithTheRecipe)
{
    Record(QStringLiteral("TAnalyseWizardDlg"));
    Select({Pt(1), Pt(2)});
    Layer->Info();
    ASSERT_EQ(RunNames(), QStringList{QStringLiteral("TAnalyseWizardDlg")});
    // Compared as one exact string, so the order of the elements and the double blanks between the
    // groups count. The recipe groups by Level and Kind and sums the rest.
    EXPECT_EQ(Runs[0].Params.value(QStringLiteral("Recipe")).toString(),
              QStringLiteral(
                  "<?xml version=\"1.0\"?><Analyse><Agregate><Level Sort=\"True\"></Level><Kind Sort=\"True\"></Kind>"
                  "</Agregate><Sum><RectY1 Sort=\"False\"></RectY1><RectX1 Sort=\"False\"></RectX1><RectY2 "
                  "Sort=\"False\"></RectY2><RectX2 Sort=\"False\"></RectX2>  <CreationTime "
                  "Sort=\"False\"></CreationTime><CreationUser Sort=\"False\"></CreationUser>  <UpdateTime "
                  "Sort=\"False\"></UpdateTime><UpdateUser Sort=\"False\"></UpdateUser>  <LineLength "
                  "Sort=\"False\"></LineLength><AreaSize Sort=\"False\"></AreaSize></Sum></Analyse>"));
    EXPECT_EQ(Runs[0].Params.value(QStringLiteral("GrfTable")).toString(), Tbl);
    ASSERT_EQ(Pages.size(), 1);
    EXPECT_EQ(Pages[0].first, cz("Vybrané objekty"));
    EXPECT_TRUE(Holds(Pages[0].second, cz("<h1>Vybrané objekty - ") + Tbl + QStringLiteral("</h1>")));
}

TEST_F(Converting, TheHistoryDialogGetsTheWorkFileAndTheIdentifier)
{
    Record(QStringLiteral("TDbHistoryDlg"));
    Select({Pt(2)});
    Layer->DbHistory();
    ASSERT_EQ(RunNames(), QStringList{QStringLiteral("TDbHistoryDlg")});
    const QVariantMap& p = Runs[0].Params;
    EXPECT_EQ(p.value(QStringLiteral("Database")).toString(), Db);
    EXPECT_EQ(p.value(QStringLiteral("Table")).toString(), Tbl);
    // The identifier travels as a list of its four parts, with the object's number last, hence the
    // 2 of Pt(2).
    EXPECT_EQ(p.value(QStringLiteral("Idt")).toList(), (QVariantList{1, 1, 0, 2}));
}

TEST_F(Converting, TheLinksMenuListsTheObjectsLinksOrItsReadError)
{
    {
        const IGrfFilePtr file = OpenFile(Tbl);
        const IGrfObjectPtr point = file->ObjectReadGrf(Pt(1));
        // The order of adding counts: each menu item carries the index of its link, so "Nehody"
        // gets 0 and "Vozidla" 1.
        point->TableExtDbAdd(QStringLiteral("Nehody"));
        point->TableExtDbAdd(QStringLiteral("Vozidla"));
        ASSERT_TRUE(file->ObjectReplace(point, false));
    }
    QMenu menu;
    Select({Pt(1)});
    Layer->ExternalDbPopup(&menu);
    QStringList items;
    for (QAction* a : menu.actions())
        items << a->text() + QLatin1Char('=') + a->data().toString();
    EXPECT_EQ(items, (QStringList{QStringLiteral("Nehody=0"), QStringLiteral("Vozidla=1")}));
    // The same menu is filled again for an object that cannot be read. Exactly one item afterwards
    // shows that the two earlier links were cleared first.
    Select({Pt(30)});
    Layer->ExternalDbPopup(&menu);
    ASSERT_EQ(menu.actions().size(), 1);
    // The error is a widget action, because a plain menu item could not carry its own red style.
    auto* error = qobject_cast<QWidgetAction*>(menu.actions().at(0));
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->text().isEmpty());
    EXPECT_TRUE(error->defaultWidget()->styleSheet().contains(QStringLiteral("red")));
}

} // namespace

} // namespace layergrfconverttest
