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
// souboru aplikace", overwriting the objects that are there already.
#include "journeys/Journey.h"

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

        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Importovat"),
                      QStringLiteral("bodové pole ...")});
        auto shown = J.Window(Caption);
        QWidget* dialog = co_await shown;
        J.Type(dialog, QStringLiteral("fneVstup"), input);
        J.Type(dialog, QStringLiteral("edtSepar"), QStringLiteral(";"));
        auto levelsFilled = J.UntilTrue(QStringLiteral("the level in the list"), [dialog] {
            auto* levels = qobject_cast<QComboBox*>(TJourney::Control(dialog, QStringLiteral("cmbLevel")));
            return levels && levels->findText(QStringLiteral("100 .. Zaměření")) > 0;
        });
        co_await levelsFilled;
        if (auto* levels = qobject_cast<QComboBox*>(TJourney::Control(dialog, QStringLiteral("cmbLevel"))))
            levels->setCurrentIndex(levels->findText(QStringLiteral("100 .. Zaměření")));
        J.Click(dialog, QStringLiteral("chbSpojit"));
        auto joining = J.UntilTrue(QStringLiteral("the line choice enabled"), [dialog] {
            QWidget* line = TJourney::Control(dialog, QStringLiteral("rbtLinie"));
            return line && line->isEnabled();
        });
        co_await joining;
        J.Click(dialog, QStringLiteral("btnStart"));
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

} // namespace pointfieldimportjourney
