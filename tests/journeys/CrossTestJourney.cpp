// The administrator logs in, makes a graphic file of his own with a level of
// his own and draws two areas on it by hand, the second in the corner of the
// first view, in its margin beyond the working bounds, and opens "Nástroje →
// Aktivní soubor → Křížový test ...". He switches on the test "Meze", chooses
// "Vybrat" and presses "Testovat": the run lists the object outside the
// bounds, and its question makes that object the selection, which closes
// the dialog. Opened again, the dialog still has "Meze" switched on.
#include "journeys/Journey.h"

#include "accidents/data/RedNetDefs.h"
#include "kernel/app/MapMainForm.h"
#include "accidents/data/RedNetRecords.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/display/MapWindow.h"
#include "kernel/controls/PageControl.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/objects/GrfObject.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QToolBar>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace crosstestjourney {

using journey::CreateGraphicFile;
using journey::TJourney;
using journey::TScript;

const QString Caption = QStringLiteral("Křížový test grafiky a databází");

QSet<int32_t> SelectedNumbers()
{
    QSet<int32_t> out;
    const ILayerGRFPtr layer = GrfLayer();
    if (const ISelectFilePtr s = layer ? layer->SelectFile() : nullptr)
        s->ReadIdts(pmNone, QString(), QString(), [&](const TGrfIdt& Idt, double) { out.insert(Idt.Number); });
    return out;
}

// The numbers of the objects of the active file.
QList<int32_t> StoredNumbers()
{
    QList<int32_t> out;
    if (const ILayerGRFPtr layer = GrfLayer())
        if (const IGrfFilePtr file = layer->ActiveFile(false))
            file->ReadObjects(pmNone, QString(), [&out](const IGrfObjectPtr& Obj) { out << Obj->GetIdt().Number; });
    return out;
}

// The corners of a square of the window, Half pixels each side of its
// middle, as map points for the clicks that draw it.
template <typename TAt>
QList<TMapCoordF> Square(const TAt& At, float X, float Y, float Half)
{
    return {At(X - Half, Y - Half), At(X + Half, Y - Half), At(X + Half, Y + Half), At(X - Half, Y + Half)};
}

// A level of his own for areas, added in "Grafické vrstvy ...", and the
// area kind made active on it.
TScript OwnAreaLevel(TJourney& J, QString File)
{
    auto levelAdded = journey::AddLevelByHand(J, 100, QStringLiteral("Místní data\\Plochy"));
    co_await levelAdded;
    auto chosen = journey::ChooseLevelAndKind(J, File, QStringLiteral("Místní data"), 100, QStringLiteral("Plochy"), 3);
    co_await chosen;
}

// The administrator's first log-in on a fresh installation; then a graphic
// file of his own, made from the menu, is the active one.
TScript FirstLogInWithFile(TJourney& J, QString Name)
{
    auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
    QWidget* notice = co_await noticeShown;
    J.Click(notice, QStringLiteral("Ok"));
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto mapWindowUp =
        J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapWindowUp;
    auto file = CreateGraphicFile(J, Name);
    co_await file;
}

// Presses "Testovat" once it is enabled, waits for the run's summary, reads
// the run's list into Summary and closes the progress window.
TScript RunAndRead(TJourney& J, QWidget* Dialog, QStringList& Summary)
{
    auto ready = J.UntilTrue(QStringLiteral("the test button enabled"), [Dialog] {
        QWidget* ok = TJourney::Control(Dialog, QStringLiteral("OkBtn"));
        return ok && ok->isEnabled();
    });
    co_await ready;
    J.Click(Dialog, QStringLiteral("OkBtn"));
    auto ended = J.UntilTrue(QStringLiteral("the cross test's summary"), [] { return journey::EndedProgressWindow() != nullptr; });
    co_await ended;
    if (TMultiProgressDlg* progress = journey::EndedProgressWindow()) {
        for (int i = 0; i < progress->MessageCount(); ++i)
            Summary << progress->MessageText(i);
        J.Click(progress->sbtClose);
    }
}

// Opens the cross test from the menu, switches the test of that name on,
// runs it in the list mode, reads the run's list into Summary and closes
// the dialog with "Návrat".
TScript ListFromMenu(TJourney& J, QString Test, QStringList& Summary)
{
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Křížový test ...")});
    auto shown = J.Window(Caption);
    QWidget* dialog = co_await shown;
    J.Click(dialog, QStringLiteral("Use") + Test);
    J.Click(dialog, QStringLiteral("ListChk"));
    auto run = RunAndRead(J, dialog, Summary);
    co_await run;
    J.Click(dialog, QStringLiteral("CancelBtn"));
    auto gone = J.Gone(Caption);
    co_await gone;
}

TEST(CrossTestJourney, TheObjectOutsideTheBoundsBecomesTheSelection)
{
    TJourney j;
    QStringList summary;
    QSet<int32_t> selected;
    int32_t outside = -1;
    bool boundsOnAgain = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto file = FirstLogInWithFile(J, QStringLiteral("KRIZ"));
        co_await file;
        auto areas = OwnAreaLevel(J, QStringLiteral("KRIZ"));
        co_await areas;
        // Area 1 in the middle of the working bounds, area 2 in the corner
        // of the view, whose margin lies beyond them.
        TMapWindow* window = TJourney::ActiveMapWindow();
        const IMapProjectionPtr pr = window->GetProjection();
        const auto at = [pr](float X, float Y) { return pr->TransformWF2R(TPointF{X, Y}); };
        const QPointF middle(window->width() / 2.0, window->height() / 2.0);
        auto drawn = journey::DrawByHand(J, Square(at, float(middle.x()), float(middle.y()), 20));
        co_await drawn;
        const QList<int32_t> inside = StoredNumbers();
        auto corner = journey::DrawByHand(J, Square(at, 12, 12, 8));
        co_await corner;
        for (const int32_t number : StoredNumbers())
            if (!inside.contains(number))
                outside = number;
        {
            const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
            const TMapRectF bounds = asc ? asc->GetWorkingRect() : TMapRectF();
            const TMapCoordF c = at(20, 20);
            const bool out = c.Y < std::min(bounds.P1.Y, bounds.P2.Y) || c.Y > std::max(bounds.P1.Y, bounds.P2.Y) ||
                             c.X < std::min(bounds.P1.X, bounds.P2.X) || c.X > std::max(bounds.P1.X, bounds.P2.X);
            EXPECT_TRUE(out) << "the corner area lies inside the working bounds";
        }

        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Křížový test ...")});
        auto shown = J.Window(Caption);
        QWidget* dialog = co_await shown;
        J.Click(dialog, QStringLiteral("UseGrfRect"));
        J.Click(dialog, QStringLiteral("SelectChk"));
        auto run = RunAndRead(J, dialog, summary);
        co_await run;
        auto asked = J.Message(QStringLiteral("Nalezeno 1 objektů"));
        QWidget* question = co_await asked;
        J.Click(question, QStringLiteral("Ano"));
        auto gone = J.Gone(Caption);
        co_await gone;
        selected = SelectedNumbers();

        // The switched-on test is kept for the next time.
        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Křížový test ...")});
        auto again = J.Window(Caption);
        QWidget* second = co_await again;
        if (auto* box = qobject_cast<QCheckBox*>(TJourney::Control(second, QStringLiteral("UseGrfRect"))))
            boundsOnAgain = box->isChecked();
        J.Click(second, QStringLiteral("CancelBtn"));
        auto secondGone = J.Gone(Caption);
        co_await secondGone;

        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    const QString lines = summary.join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("mimo pracovní meze"))) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Meze - 1"))) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Vybráno - 1"))) << lines.toStdString();
    EXPECT_EQ(selected, QSet<int32_t>{outside});
    EXPECT_TRUE(boundsOnAgain);
}

// Two of three areas he drew in his own file overlap: with "Průniky"
// switched on and the list mode, the run names each of the two and the
// summary counts them; the dialog stays open for the next run and closes
// with "Návrat".
TEST(CrossTestJourney, OverlappingAreasAreListed)
{
    TJourney j;
    QStringList summary;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto file = FirstLogInWithFile(J, QStringLiteral("PRUNIKY"));
        co_await file;
        auto areas = OwnAreaLevel(J, QStringLiteral("PRUNIKY"));
        co_await areas;
        // Areas 1 and 2 share half their surface; area 3 lies apart. He
        // draws them by hand, corner by corner.
        const IMapProjectionPtr pr = TJourney::ActiveMapWindow()->GetProjection();
        const auto at = [pr](float X, float Y) { return pr->TransformWF2R(TPointF{X, Y}); };
        for (const float left : {170.f, 190.f, 320.f}) {
            auto drawn = journey::DrawByHand(J, Square(at, left, 120, 20));
            co_await drawn;
        }
        auto listed = ListFromMenu(J, QStringLiteral("GrfIntersection"), summary);
        co_await listed;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    const QString lines = summary.join(QLatin1Char('\n'));
    EXPECT_EQ(lines.count(QStringLiteral("Průnik s objektem ")), 2) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("(50%)"))) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Průniky - 2"))) << lines.toStdString();
}

// He draws a point on a level of his own while his file has no definition,
// adds point definition 77 in the definition editor, draws a second point
// with it, chosen in the bar of the point's attributes, and deletes the
// definition again in the definitions dialog. With "Definice bodů, čar a
// šraf" switched on, the run lists the second point with the missing
// definition, and the summary counts one object.
TEST(CrossTestJourney, APointWithAMissingDefinitionIsListed)
{
    TJourney j;
    QStringList summary;
    QString table;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto file = FirstLogInWithFile(J, QStringLiteral("DEFINICE"));
        co_await file;
        // A point drawn while the file has no definition names none.
        TMapCoordF at;
        auto first = journey::DrawPointOfOwnLevel(J, QStringLiteral("DEFINICE"), at);
        co_await first;
        // Definition 77 drawn in the definition editor.
        QWidget* defs = nullptr;
        auto defsShown = journey::OpenDefinitionsDialog(J, defs);
        co_await defsShown;
        auto added = journey::AddDefinitionInEditor(J, defs, 77, QStringLiteral("Hvězda"),
                                                    {{TMapCoordF{-3, 0}, TMapCoordF{3, 0}}});
        co_await added;
        J.Key(defs, Qt::Key_Escape);
        auto defsGone = J.Gone(QStringLiteral("Správce definic"));
        co_await defsGone;
        // The second point is drawn with it, chosen in the bar of its attributes.
        const int before = journey::ActiveObjectCount();
        J.ChooseMenu({QStringLiteral("Objekt"), QStringLiteral("Tvorba objektu")});
        auto barUp = J.Until(QStringLiteral("the definitions in the bar of the new point's attributes"), [] {
            TMapMainForm* main = TJourney::MainWindow();
            for (QToolBar* bar : main ? main->findChildren<QToolBar*>() : QList<QToolBar*>())
                if (bar->isVisible() && bar->windowTitle() == QStringLiteral("Grafické atributy"))
                    for (QComboBox* combo : bar->findChildren<QComboBox*>())
                        if (combo->isVisible() && combo->findText(QStringLiteral("Hvězda")) >= 0)
                            return static_cast<QWidget*>(combo);
            return static_cast<QWidget*>(nullptr);
        });
        auto* combo = qobject_cast<QComboBox*>(co_await barUp);
        auto chosen = journey::ChooseInCombo(J, combo, QStringLiteral("Hvězda"));
        co_await chosen;
        J.MapClick(TMapCoordF(at.Y, at.X + 20));
        auto clicked = J.Pause(150);
        co_await clicked;
        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Ukončit reřim")});
        auto written = J.UntilTrue(QStringLiteral("the second point written"),
                                   [before] { return journey::ActiveObjectCount() == before + 1; });
        co_await written;
        // Definition 77 deleted in the definitions dialog.
        auto defsAgain = journey::OpenDefinitionsDialog(J, defs);
        co_await defsAgain;
        // The file's name as the dialog's title gives it.
        table = defs->windowTitle().section(QStringLiteral(" - "), -1);
        auto deleted = journey::DeleteDefinitionInDialog(J, defs, 77, QStringLiteral("Hvězda"));
        co_await deleted;
        J.Key(defs, Qt::Key_Escape);
        auto defsClosed = J.Gone(QStringLiteral("Správce definic"));
        co_await defsClosed;
        auto listed = ListFromMenu(J, QStringLiteral("GrfDefs"), summary);
        co_await listed;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    const QString lines = summary.join(QLatin1Char('\n'));
    EXPECT_EQ(table, QStringLiteral("DEFINICE"));
    // The file is named by its database and the table he gave it.
    const QRegularExpression missing(QStringLiteral("neexistuje Definice bodového objektu č\\. 77 v souboru \\S+/") +
                                         QRegularExpression::escape(table) + u'$',
                                     QRegularExpression::MultilineOption);
    EXPECT_TRUE(lines.contains(missing)) << lines.toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("č. 0 "))) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Definice bodů, čar a šraf - 1"))) << lines.toStdString();
}

// The accident application's cross test from the same menu: on a fresh
// installation the administrator's accident file holds two nodes of the
// reduced network and a section line drawn from the second node to the first
// while its record names them the other way round. On the page "Primární
// databáze" he switches on "Test liniových úseků redukované sítě", chooses
// "Opravit / smazat" and presses "Testovat". The run reports the section and
// repairs it; the record then names the nodes in the line's direction.
const TGrfIdt SectionIdt = TGrfIdt::Make(2, 2, 0, 21);

// The section's stored nodes; empty when it cannot be read.
QList<int32_t> StoredSection()
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    const IDbFilePtr db = app ? app->PrimaryActiveDatabase(2, false, false) : nullptr;
    if (!db)
        return {};
    TidaRecordBuffer row(db->GetDataSource());
    if (!db->Read(SectionIdt, row.Data(), false))
        return {};
    return {row.Get(QStringLiteral("Red1")).toInt(), row.Get(QStringLiteral("Red2")).toInt()};
}

TEST(CrossTestJourney, TheAccidentApplicationsTestRepairsASectionRecordedAgainstItsLine)
{
    TJourney j;
    QStringList summary;
    QList<int32_t> before, after;
    bool sectionTestShown = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto fileUp = J.UntilTrue(QStringLiteral("the accident file active"), [] {
            const ILayerGRFPtr layer = GrfLayer();
            return layer && layer->IsActiveFile();
        });
        co_await fileUp;
        {
            const ILayerGRFPtr layer = GrfLayer();
            const IGrfFilePtr active = layer ? layer->ActiveFile(false) : nullptr;
            EXPECT_TRUE(active);
            const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
            const TMapRectF bounds = asc ? asc->GetWorkingRect() : TMapRectF();
            const TMapCoordF first((bounds.P1.Y + bounds.P2.Y) / 2, (bounds.P1.X + bounds.P2.X) / 2);
            const TMapCoordF second(first.Y, first.X + 200);
            for (const auto& [number, at] : {std::pair{11, first}, std::pair{12, second}}) {
                auto node = NewMapObject<TObjPoint>();
                node->SetIdt(TGrfIdt::Make(1, 1, 0, number));
                node->SetOrigin(at);
                node->SetStore2(number);
                EXPECT_TRUE(active && active->ObjectInsert(node, false));
            }
            auto line = NewMapObject<TObjLine>();
            line->SetIdt(SectionIdt);
            line->SetElements({TDynCoordFArray{second, first}});
            EXPECT_TRUE(active && active->ObjectInsert(line, false));
            const IDbFilePtr db = layer ? layer->GetApp()->PrimaryActiveDatabase(2, true, true) : nullptr;
            EXPECT_TRUE(db);
            if (db) {
                TUsekRec rec;
                rec.Idt = SectionIdt;
                rec.Red1 = 11;
                rec.Red2 = 12;
                TidaRecordBuffer row(db->GetDataSource());
                EXPECT_TRUE(WriteRow(tUsekDef::UsekFieldDef(), rec, row.Data()));
                EXPECT_TRUE(db->Write(row.Data()));
                db->Close();
            }
            before = StoredSection();
        }

        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Křížový test ...")});
        auto shown = J.Window(Caption);
        QWidget* dialog = co_await shown;
        // The tab of the database tests.
        if (auto* pages = dialog->findChild<TcrPageControl*>(QStringLiteral("PageControl")))
            QTest::mouseClick(pages, Qt::LeftButton, {}, pages->TabRect(1).center());
        auto page = J.UntilTrue(QStringLiteral("the database tests shown"), [dialog] {
            return TJourney::Control(dialog, QStringLiteral("UseTestLokRedLinie")) != nullptr;
        });
        co_await page;
        sectionTestShown = true;
        J.Click(dialog, QStringLiteral("UseTestLokRedLinie"));
        J.Click(dialog, QStringLiteral("RepairChk"));
        auto run = RunAndRead(J, dialog, summary);
        co_await run;
        after = StoredSection();
        J.Click(dialog, QStringLiteral("CancelBtn"));
        auto gone = J.Gone(Caption);
        co_await gone;

        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(sectionTestShown);
    const QString lines = summary.join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Nekoresponduje číslo úseku (databáze: 11-12, grafika: 12-11) - opraveno")))
        << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Opraveno - 1"))) << lines.toStdString();
    EXPECT_EQ(before, (QList<int32_t>{11, 12}));
    EXPECT_EQ(after, (QList<int32_t>{12, 11}));
}

} // namespace crosstestjourney
