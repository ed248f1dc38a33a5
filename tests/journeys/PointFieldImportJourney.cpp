// A surveyor brings his measured points in from a text file: he makes a
// graphic file of his own with a level, opens "Nástroje → Aktivní soubor →
// Importovat → bodové pole ...", names the file (semicolons between the
// columns, one line whose coordinate is no number), chooses the level, joins
// the points into a line and presses "Start". The run's summary counts the
// lines and the points, names the faulty line, and the file holds the
// points labelled with their identifiers and the joined line, numbered from
// 1 as a fresh file numbers its first objects. Closed and
// opened again, the dialog still names his file and separator. Then he
// exports the file through "Exportovat → do souboru v interním formátu ..."
// into a graphic file of his own folder, which holds the same objects, and
// takes that file back in whole through "Importovat → kompletní import ze
// souboru aplikace", overwriting the objects that are there already. A
// program killed in the middle of an import keeps the points it wrote, and
// the next import numbers every point apart from them.
#include "journeys/Journey.h"
#include "journeys/PoliceFiles.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/controls/PageControl.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace pointfieldimportjourney {

using journey::CreateGraphicFile;
using journey::AddLevelByHand;
using journey::TJourney;
using journey::TScript;

const QString Caption = QStringLiteral("Import bodového pole z textového souboru");
const QString ExportCaption = QStringLiteral("Export do souboru interního formátu");
const QString AppImportCaption = QStringLiteral("Import (kompletní) z aplikačního do aktivního souboru");

TMultiProgressDlg* EndedProgress()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TMultiProgressDlg*>(w); p && p->isVisible() && p->sbtClose &&
                                                           p->sbtClose->isVisible() && p->Levels().IsEmpty() &&
                                                           p->ProgressMessagesExists())
            return p;
    return nullptr;
}

// "Nástroje → Aktivní soubor → Importovat → bodové pole ...": Input typed
// with its separator, the level "100 .. Zaměření" chosen, with Join " spojit
// body" checked, "Start"; the dialog into Dialog.
TScript StartImport(TJourney& J, QString Input, QString Separator, bool Join, QWidget*& Dialog)
{
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Importovat"),
                  QStringLiteral("bodové pole ...")});
    auto shown = J.Window(Caption);
    QWidget* dialog = co_await shown;
    Dialog = dialog;
    J.Type(dialog, QStringLiteral("fneVstup"), Input);
    J.Type(dialog, QStringLiteral("edtSepar"), Separator);
    auto levelsFilled = J.UntilTrue(QStringLiteral("the level in the list"), [dialog] {
        auto* levels = qobject_cast<QComboBox*>(TJourney::Control(dialog, QStringLiteral("cmbLevel")));
        return levels && levels->findText(QStringLiteral("100 .. Zaměření")) > 0;
    });
    co_await levelsFilled;
    if (auto* levels = qobject_cast<QComboBox*>(TJourney::Control(dialog, QStringLiteral("cmbLevel"))))
        levels->setCurrentIndex(levels->findText(QStringLiteral("100 .. Zaměření")));
    if (Join) {
        J.Click(dialog, QStringLiteral("chbSpojit"));
        auto joining = J.UntilTrue(QStringLiteral("the line choice enabled"), [dialog] {
            QWidget* line = TJourney::Control(dialog, QStringLiteral("rbtLinie"));
            return line && line->isEnabled();
        });
        co_await joining;
    }
    J.Click(dialog, QStringLiteral("btnStart"));
}

struct TSeen
{
    bool LevelGiven = false;
    QStringList Summary;
    QStringList Labels;
    QList<int32_t> PointNumbers;
    int32_t LineNumber = 0;
    int Lines = 0;
    int LinePoints = 0;
    QString FileAgain;
    QString SeparatorAgain;
    bool ExportDone = false;
    QStringList Exported;
    QString AppImportMessage;
    int ObjectsAfterAppImport = 0;
};

TEST(PointFieldImportJourney, MeasuredPointsAndTheirLineComeInFromATextFile)
{
    TJourney j;
    TSeen seen;
    const QString input = j.File(QStringLiteral("zamereni.txt"));
    const QString exported = j.File(QStringLiteral("vystup/Body.nx3"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(exported).path()));
    {
        QFile f(input);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(AnsiEncode(QStringLiteral("Bod1;740010,5;1045020\r\nBod2;;740020;1045020\r\nChybný;74x;1045020\r\n"
                                          "Bod3;740020;1045030\r\n")));
    }
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapWindowUp =
            J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapWindowUp;
        auto file = CreateGraphicFile(J, QStringLiteral("ZAMERENI"));
        co_await file;
        auto levelAdded = AddLevelByHand(J, 100, QStringLiteral("Zaměření"));
        co_await levelAdded;
        seen.LevelGiven = true;

        QWidget* dialog = nullptr;
        auto started = StartImport(J, input, QStringLiteral(";"), true, dialog);
        co_await started;
        auto ended = J.UntilTrue(QStringLiteral("the import's summary"), [] { return EndedProgress() != nullptr; });
        co_await ended;
        if (TMultiProgressDlg* progress = EndedProgress()) {
            for (int i = 0; i < progress->MessageCount(); ++i)
                seen.Summary << progress->MessageText(i);
            J.Click(progress->sbtClose);
        }
        auto summaryGone = J.UntilTrue(QStringLiteral("the summary closed"), [] { return EndedProgress() == nullptr; });
        co_await summaryGone;
        {
            const ILayerGRFPtr layer = GrfLayer();
            const IGrfFilePtr active = layer ? layer->ActiveFile(false) : nullptr;
            if (active)
                active->ReadObjects(pmNone, QString(), [&](const IGrfObjectPtr& O) {
                    if (O->GetKind() == 1) {
                        seen.Labels << O->GetLabelText(0);
                        seen.PointNumbers << O->GetNumber();
                    }
                    if (const auto line = std::dynamic_pointer_cast<IObjLine>(O)) {
                        ++seen.Lines;
                        seen.LineNumber = O->GetNumber();
                        seen.LinePoints = line->GetTotalCoordCount();
                    }
                });
        }
        J.Click(dialog, QStringLiteral("btnKonec"));
        auto gone = J.Gone(Caption);
        co_await gone;

        // The file and the separator are kept for the next time.
        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Importovat"),
                      QStringLiteral("bodové pole ...")});
        auto again = J.Window(Caption);
        QWidget* second = co_await again;
        if (auto* edit = qobject_cast<QLineEdit*>(TJourney::Control(second, QStringLiteral("fneVstup"))))
            seen.FileAgain = edit->text();
        if (auto* edit = qobject_cast<QLineEdit*>(TJourney::Control(second, QStringLiteral("edtSepar"))))
            seen.SeparatorAgain = edit->text();
        J.Click(second, QStringLiteral("btnKonec"));
        auto secondGone = J.Gone(Caption);
        co_await secondGone;

        // The points go out into a graphic file of his own folder.
        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Exportovat"),
                      QStringLiteral("do souboru v interním formátu ...")});
        auto exportShown = J.Window(ExportCaption);
        QWidget* wizard = co_await exportShown;
        QPointer<QWidget> exportGuard(wizard);
        auto* pages = wizard->findChild<TcrCustomPageControl*>();
        for (int step = 0; step < 3 && exportGuard; ++step) {
            const int page = pages ? pages->ActivePageIndex() : -1;
            if (QWidget* dest = TJourney::Control(wizard, QStringLiteral("cbeDestFileName")); dest && dest->isVisible())
                J.Type(wizard, QStringLiteral("cbeDestFileName"), exported);
            J.Click(wizard, QStringLiteral("sbtNext"));
            if (step == 2)
                break;
            auto moved = J.UntilTrue(QStringLiteral("the export's next page"),
                                     [&] { return pages && pages->ActivePageIndex() != page; });
            co_await moved;
        }
        auto done = J.Message(QStringLiteral("Export úspěšně dokončen."));
        QWidget* doneBox = co_await done;
        seen.ExportDone = doneBox != nullptr;
        J.Key(doneBox, Qt::Key_Return);
        auto exportGone = J.UntilTrue(QStringLiteral("the export wizard closed"),
                                      [exportGuard] { return !exportGuard || !exportGuard->isVisible(); });
        co_await exportGone;
        {
            TIdaError error;
            const IGrfFilePtr out = TGrfFile::FreeOpen(ltGrf, QStringLiteral("local"), QFileInfo(exported).path(),
                                                       QStringLiteral("Body"), QString(), 0, QString(), {}, error);
            if (out)
                out->ReadObjects(pmNone, QString(), [&](const IGrfObjectPtr& O) { seen.Exported << O->GetLabelText(0); });
        }

        // The exported file comes back in whole: the same identifiers, so
        // every object is overwritten.
        // Writing commands wait while identification runs: he ends it first.
        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Přerušit režim")});
        auto idle = J.UntilTrue(QStringLiteral("no picking mode"), [] {
            const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
            return omd && !omd->RunningModes().Contains(omIdent);
        });
        co_await idle;
        // The item names the application after its caption.
        QStringList appImport;
        for (const QStringList& path : TJourney::MenuPaths())
            if (path.size() == 4 && path[2] == QStringLiteral("Importovat") &&
                path[3].startsWith(QStringLiteral("kompletní import ze souboru aplikace")))
                appImport = path;
        J.ChooseMenu(appImport);
        auto appShown = J.Window(AppImportCaption);
        QWidget* appWizard = co_await appShown;
        QPointer<QWidget> appGuard(appWizard);
        if (auto* connection = appWizard->findChild<QComboBox*>(QStringLiteral("cmbSourceConnectionType")))
            QTimer::singleShot(0, connection, [connection] { connection->setCurrentIndex(0); });
        auto localChosen = J.UntilTrue(QStringLiteral("the local connection"), [appGuard] {
            auto* c = appGuard ? appGuard->findChild<QComboBox*>(QStringLiteral("cmbSourceConnectionType")) : nullptr;
            return c && c->currentIndex() == 0;
        });
        co_await localChosen;
        J.Type(appWizard, QStringLiteral("cbeSourceFileName"), exported);
        auto* appPages = appWizard->findChild<TcrCustomPageControl*>();
        for (int page = 0; page < 2 && appGuard; ++page) {
            J.Click(appWizard, QStringLiteral("sbtNext"));
            auto moved = J.UntilTrue(QStringLiteral("the import's next page"),
                                     [&] { return appPages && appPages->ActivePageIndex() == page + 1; });
            co_await moved;
            if (page == 0)
                if (QWidget* levels = TJourney::Control(appWizard, QStringLiteral("trvSelectedLevels")))
                    for (QAction* a : levels->actions())
                        if (TJourney::Plain(a->text()) == QStringLiteral("Vybrat vše"))
                            a->trigger();
        }
        // "Přepsat vše" for the objects and for the definitions they use.
        J.Click(appWizard, QStringLiteral("Collision1Edi"));
        J.Click(appWizard, QStringLiteral("CollisionDef1Edi"));
        J.Click(appWizard, QStringLiteral("sbtNext"));
        auto appDone = J.Message(QStringLiteral("Import úspěšně dokončen."));
        QWidget* appDoneBox = co_await appDone;
        seen.AppImportMessage = TJourney::MessageText(appDoneBox);
        J.Key(appDoneBox, Qt::Key_Return);
        auto appGone = J.UntilTrue(QStringLiteral("the import wizard closed"),
                                   [appGuard] { return !appGuard || !appGuard->isVisible(); });
        co_await appGone;
        if (const auto layer = GrfLayer())
            if (const IGrfFilePtr active = layer->ActiveFile(false))
                active->ReadObjects(pmNone, QString(), [&](const IGrfObjectPtr&) { ++seen.ObjectsAfterAppImport; });

        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(seen.LevelGiven);
    const QString lines = seen.Summary.join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Počet zpracovaných záznamů : 4"))) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Počet vytvořených bodů : 3"))) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Chyba: Chybný  ("))) << lines.toStdString();
    seen.Labels.sort();
    EXPECT_EQ(seen.Labels, (QStringList{QStringLiteral("Bod1"), QStringLiteral("Bod2"), QStringLiteral("Bod3")}));
    // A fresh file numbers its first points and its first line from 1: the
    // run's numbers are those it reserved, none skipped.
    std::sort(seen.PointNumbers.begin(), seen.PointNumbers.end());
    EXPECT_EQ(seen.PointNumbers, (QList<int32_t>{1, 2, 3}));
    EXPECT_EQ(seen.LineNumber, 1);
    EXPECT_EQ(seen.Lines, 1);
    EXPECT_EQ(seen.LinePoints, 3);
    EXPECT_EQ(seen.FileAgain, input);
    EXPECT_EQ(seen.SeparatorAgain, QStringLiteral(";"));
    EXPECT_TRUE(seen.ExportDone);
    seen.Exported.sort();
    // The three points and the joined line (which has no label).
    EXPECT_EQ(seen.Exported,
              (QStringList{QString(), QStringLiteral("Bod1"), QStringLiteral("Bod2"), QStringLiteral("Bod3")}));
    EXPECT_TRUE(seen.AppImportMessage.contains(QStringLiteral("Naimportováno 4 objektů")))
        << seen.AppImportMessage.toStdString();
    EXPECT_EQ(seen.ObjectsAfterAppImport, 4) << "overwritten, not doubled";
}

// ---- a program killed in the middle of an import

// The killed program is a second process of this test binary, told by the
// environment which installation folder it works in.
const char* const cFolderVariable = "KARBO_JOURNEY_POINT_FIELD_KILLED_FOLDER";
const char* const cKilledTest = "PointFieldImportJourney.DISABLED_TheProgramKilledInTheMiddleOfAnImport";
const QString cPassword = QStringLiteral("Nove-Heslo-2026");
constexpr int cPoints = 20000;

// The survey of cPoints points, semicolons between the columns, in Folder.
QString WriteSurvey(const QString& Folder)
{
    const QString path = Folder + QStringLiteral("/velke-zamereni.txt");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    QByteArray text;
    for (int i = 0; i < cPoints; ++i)
        text += QStringLiteral("B%1;%2;%3\r\n").arg(i + 1).arg(740000 + (i % 200) * 5).arg(1045000 + (i / 200) * 5).toLatin1();
    return f.write(text) == text.size() ? path : QString();
}

// The import's progress (which counts its lines without a total) a tenth
// of the way through the points.
bool InTheMiddle()
{
    const TMultiProgressDlg* progress = journey::RunningProgress();
    if (!progress)
        return false;
    const TProgressStack& levels = progress->Levels();
    for (int i = 0; i < levels.Depth(); ++i)
        if (levels.Level(i).Value > cPoints / 10)
            return true;
    return false;
}

// The points of the active file: their count and how many numbers they take.
std::pair<int, int> PointsAndNumbers()
{
    int points = 0;
    QSet<int32_t> numbers;
    const ILayerGRFPtr layer = GrfLayer();
    if (const IGrfFilePtr active = layer ? layer->ActiveFile(false) : nullptr)
        active->ReadObjects(pmNone, QString(), [&](const IGrfObjectPtr& O) {
            if (O->GetKind() == 1) {
                ++points;
                numbers.insert(O->GetNumber());
            }
        });
    return {points, int(numbers.size())};
}

// The program that is killed: the same user on the same data, his file
// active; the big survey's import started, and once part of its points
// are in, it says so and waits to be killed.
TEST(PointFieldImportJourney, DISABLED_TheProgramKilledInTheMiddleOfAnImport)
{
    const QString folder = qEnvironmentVariable(cFolderVariable);
    ASSERT_FALSE(folder.isEmpty()) << "run by the journey that kills it, which names " << cFolderVariable;
    TJourney j;
    ASSERT_TRUE(journey::UseDataFolderOf(j, folder));
    j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = journey::LogInAs(J, QStringLiteral("ADMIN"), cPassword, QString());
        co_await loggedIn;
        auto fileUp = J.UntilTrue(QStringLiteral("his file active"), [] {
            const ILayerGRFPtr layer = GrfLayer();
            return TJourney::ActiveMapWindow() && layer && layer->IsActiveFile();
        });
        co_await fileUp;
        QWidget* dialog = nullptr;
        auto started = StartImport(J, folder + QStringLiteral("/velke-zamereni.txt"), QStringLiteral(";"), false, dialog);
        co_await started;
        auto middle = J.UntilTrue(QStringLiteral("the import part of the way"), [] { return InTheMiddle(); }, 120000);
        co_await middle;
        journey::MarkReached(folder, QStringLiteral("importing"));
        auto ended = J.UntilTrue(QStringLiteral("the kill (the import ended first)"),
                                 [] { return EndedProgress() != nullptr; }, 600000);
        co_await ended;
        journey::MarkReached(folder, QStringLiteral("import-ended"));
    });
    ADD_FAILURE() << "the program was not killed";
}

// He makes his file with its level; his next program is killed (kill -9)
// in the middle of the import of a big survey. The next start asks nothing new;
// the same survey imported again comes in whole, and every point of the
// file, the killed run's and the new ones, has a number of its own.
TEST(PointFieldImportJourney, KilledInTheMiddleTheNextImportNumbersEveryPointApart)
{
    TJourney j;
    const QString folder = QFileInfo(j.File(QStringLiteral("karbolinex.asc"))).absolutePath();
    const QString survey = WriteSurvey(folder);
    ASSERT_FALSE(survey.isEmpty());
    QStringList firstLoginMessages;
    const int made = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = journey::FirstLogIn(J, cPassword);
        co_await loggedIn;
        firstLoginMessages = J.LoginMessages;
        auto file = CreateGraphicFile(J, QStringLiteral("ZAMERENI"));
        co_await file;
        auto levelAdded = AddLevelByHand(J, 100, QStringLiteral("Zaměření"));
        co_await levelAdded;
        auto ended = journey::EndThroughTheMenu(J);
        co_await ended;
    });
    ASSERT_EQ(made, 0);

    QByteArray killedOutput;
    const bool importing =
        journey::KillSecondProgramAt(cFolderVariable, folder, cKilledTest, QStringLiteral("importing"), killedOutput);
    ASSERT_TRUE(importing) << "the program never got to its import:\n" << killedOutput.right(20000).toStdString();
    ASSERT_FALSE(journey::WasReached(folder, QStringLiteral("import-ended")))
        << "the import ended before the program could be killed:\n" << killedOutput.right(20000).toStdString();

    QStringList loginMessages, summary;
    std::pair<int, int> left{-1, -1}, after{-1, -1};
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = journey::LogInAs(J, QStringLiteral("ADMIN"), cPassword, QString());
        co_await loggedIn;
        loginMessages = J.LoginMessages;
        auto fileUp = J.UntilTrue(QStringLiteral("his file active"), [] {
            const ILayerGRFPtr layer = GrfLayer();
            return TJourney::ActiveMapWindow() && layer && layer->IsActiveFile();
        });
        co_await fileUp;
        left = PointsAndNumbers();
        QWidget* dialog = nullptr;
        auto started = StartImport(J, survey, QStringLiteral(";"), false, dialog);
        co_await started;
        auto ended = J.UntilTrue(QStringLiteral("the import's summary"), [] { return EndedProgress() != nullptr; }, 600000);
        co_await ended;
        if (TMultiProgressDlg* progress = EndedProgress()) {
            for (int i = 0; i < progress->MessageCount(); ++i)
                summary << progress->MessageText(i);
            J.Click(progress->sbtClose);
        }
        auto summaryGone = J.UntilTrue(QStringLiteral("the summary closed"), [] { return EndedProgress() == nullptr; });
        co_await summaryGone;
        after = PointsAndNumbers();
        J.Click(dialog, QStringLiteral("btnKonec"));
        auto gone = J.Gone(Caption);
        co_await gone;
        auto closed = journey::EndThroughTheMenu(J);
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    // Nothing left of the killed run to ask about: the login asks what it
    // asked before the kill (the offer of the application's own file, which
    // he never made).
    EXPECT_EQ(loginMessages, firstLoginMessages) << loginMessages.join(QStringLiteral(" | ")).toStdString();
    // The killed run kept the points it had written, each under its own number.
    EXPECT_GT(left.first, 0);
    EXPECT_LT(left.first, cPoints);
    EXPECT_EQ(left.second, left.first);
    const QString lines = summary.join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Počet vytvořených bodů : %1").arg(cPoints))) << lines.toStdString();
    EXPECT_EQ(after.first, left.first + cPoints);
    EXPECT_EQ(after.second, after.first) << "numbers given twice";
}

} // namespace pointfieldimportjourney
