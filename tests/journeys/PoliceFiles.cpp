/*
 * Writes accident files in the forms the police give them and plays the user who imports them,
 * opens the resulting list, filters it and exports it. Accidents become a grid of texts, the grid
 * becomes a file, and the file's name is typed into the import wizard. The scripts are coroutines
 * that wait on windows; the progress window, searched for among the top-level widgets, tells them
 * whether a run goes on or waits for its reader. Findings go out through references that the
 * caller must keep alive until the script has ended. The remaining helpers read the list and the
 * exported file so that the two can be compared.
 */
#include "journeys/PoliceFiles.h"

#include "kernel/base/AnsiText.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/forms/ProgressDlg.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTreeView>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace journey {

namespace {

// The police items that the single file carries, in the order of its header.
const QStringList cPoliceItems = {
    QStringLiteral("p1"),   QStringLiteral("p2a"),  QStringLiteral("čas"),  QStringLiteral("p6"),   QStringLiteral("p7"),
    QStringLiteral("p8"),   QStringLiteral("p9"),   QStringLiteral("p10"),  QStringLiteral("p11"),  QStringLiteral("p12"),
    QStringLiteral("p13a"), QStringLiteral("p13b"), QStringLiteral("p13c"), QStringLiteral("p14"),  QStringLiteral("p15"),
    QStringLiteral("p16"),  QStringLiteral("p17"),  QStringLiteral("p18"),  QStringLiteral("p19"),  QStringLiteral("p20"),
    QStringLiteral("p21"),  QStringLiteral("p22"),  QStringLiteral("p23"),  QStringLiteral("p24"),  QStringLiteral("p27"),
    QStringLiteral("p28"),  QStringLiteral("p34"),  QStringLiteral("p35"),  QStringLiteral("p36"),  QStringLiteral("p39"),
    QStringLiteral("p44"),  QStringLiteral("p45a"), QStringLiteral("p47"),  QStringLiteral("p48a"), QStringLiteral("p49"),
    QStringLiteral("p50a"), QStringLiteral("p50b"), QStringLiteral("p51"),  QStringLiteral("p52"),  QStringLiteral("p53"),
    QStringLiteral("p55a"), QStringLiteral("p57"),  QStringLiteral("p58"),  QStringLiteral("x"),    QStringLiteral("y")};

} // namespace

// The accidents as the police give them. The single file: every item of its
// header, "x" and "y" the S-JTSK numbers (negative, as published). The main
// file of the detail forms: "p2b" the time, "f" and "g" the coordinates,
// "p12" the main cause; the XML spreadsheets write "p2a" with a time.
TPoliceGrid AccidentGrid(TPoliceForm Form, const QList<TPoliceAccident>& Accidents)
{
    TPoliceGrid g;
    // The header drives everything below: the cells of a row are made by walking it, so a row has
    // as many cells as the header and in the same order.
    g.Header = Form == TPoliceForm::Single
                   ? cPoliceItems
                   : QStringList{QStringLiteral("p1"), QStringLiteral("p2a"), QStringLiteral("p2b"), QStringLiteral("p6"),
                                 QStringLiteral("p12"), QStringLiteral("p14"), QStringLiteral("p36"), QStringLiteral("f"),
                                 QStringLiteral("g")};
    for (const TPoliceAccident& a : Accidents) {
        QStringList f;
        // Items without a branch of their own get "0". The coordinates change their sign on the
        // way out: 1045000 is written as "-1045000.00", with a decimal point and two places.
        for (const QString& item : g.Header) {
            if (item == QStringLiteral("p1"))
                f << a.Id;
            else if (item == QStringLiteral("p2a"))
                f << (Form == TPoliceForm::Xml ? QStringLiteral("3.5.2026 00:00:00") : QStringLiteral("3.5.2026"));
            else if (item == QStringLiteral("čas") || item == QStringLiteral("p2b"))
                f << QStringLiteral("1345");
            else if (item == QStringLiteral("p6"))
                f << QStringLiteral("1");
            else if (item == QStringLiteral("p12"))
                f << QStringLiteral("201");
            else if (item == QStringLiteral("p14"))
                // The damage in hundreds of Kč: A1's 11 495 000 Kč.
                f << (a.Id == QStringLiteral("A1") ? QStringLiteral("114950") : QStringLiteral("0"));
            else if (item == QStringLiteral("p36"))
                f << QStringLiteral("5");
            else if (item == QStringLiteral("x") || item == QStringLiteral("f"))
                f << QString::number(-a.At.X, 'f', 2);
            else if (item == QStringLiteral("y") || item == QStringLiteral("g"))
                f << QString::number(-a.At.Y, 'f', 2);
            else
                f << QStringLiteral("0");
        }
        g.Rows << f;
    }
    return g;
}

// The grid as the file of its form: the single file's lines in windows-1250
// with the header in code page 852; a detail text file with three lines
// before its header, in UTF-8; an XML spreadsheet of one worksheet.
static QByteArray PoliceFile(TPoliceForm Form, const TPoliceGrid& Grid)
{
    // The header is simply the first row of the sheet. The cells are typed as strings, numbers and
    // dates included, and escaped, so a text with "<" or "&" does not break the XML.
    if (Form == TPoliceForm::Xml) {
        QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                                   "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
                                   "<Worksheet ss:Name=\"List1\">\n<Table ss:ExpandedColumnCount=\"%1\">\n")
                        .arg(Grid.Header.size());
        for (const QStringList& row : QList<QStringList>{Grid.Header} + Grid.Rows) {
            x += QStringLiteral("<Row>");
            for (const QString& cell : row)
                x += QStringLiteral("<Cell><Data ss:Type=\"String\">%1</Data></Cell>").arg(cell.toHtmlEscaped());
            x += QStringLiteral("</Row>\n");
        }
        return (x + QStringLiteral("</Table>\n</Worksheet>\n</Workbook>\n")).toUtf8();
    }
    // Cells are joined without quoting, so a cell must not contain a semicolon or a line break.
    QStringList lines;
    for (const QStringList& row : Grid.Rows)
        lines << row.join(QLatin1Char(';'));
    if (Form == TPoliceForm::Text)
        return (QStringList{QStringLiteral("Policie ČR"), QStringLiteral("export"), QString(),
                            Grid.Header.join(QLatin1Char(';'))} +
                lines)
                   .join(QLatin1Char('\n'))
                   .toUtf8() +
               '\n';
    // "č" of the header in code page 852.
    const QByteArray h = Grid.Header.join(QLatin1Char(';')).toLatin1().replace('?', '\x9f');
    // The header relies on toLatin1 giving a question mark for its one letter outside Latin-1, so
    // it must hold no other such letter and no real question mark. The rows take the same way
    // without a replacement: keep them ASCII, where Latin-1 and windows-1250 agree.
    return h + '\n' + lines.join(QLatin1Char('\n')).toLatin1() + '\n';
}

// Details are taken by position: pedestrians, vehicles, consequences. A grid with an empty header
// stands for a file that is not supplied: nothing is written and its name in the result stays
// empty. Grids after the third are ignored.
TImportFiles WriteImport(TJourney& J, const QString& Stem, TPoliceForm Form, const TPoliceGrid& Accidents,
                         const QList<TPoliceGrid>& Details)
{
    const QString ext = Form == TPoliceForm::Xml ? QStringLiteral(".xml") : QStringLiteral(".csv");
    TImportFiles files{Form, J.File(Stem + ext), {}, {}, {}};
    const auto write = [&](const QString& Name, const TPoliceGrid& Grid) {
        QFile f(Name);
        if (f.open(QIODevice::WriteOnly))
            f.write(PoliceFile(Form, Grid));
    };
    write(files.Accidents, Accidents);
    QString* detail[] = {&files.Pedestrians, &files.Vehicles, &files.Consequences};
    const char* stems[] = {"chodci", "vozidla", "nasledky"};
    // The detail files are named after the main one: with the stem "rok" and the XML form, the
    // grid at index 1 goes to "rok_vozidla.xml".
    for (int i = 0; i < Details.size() && i < 3; ++i) {
        if (Details[i].Header.isEmpty())
            continue;
        *detail[i] = J.File(Stem + QLatin1Char('_') + QLatin1String(stems[i]) + ext);
        write(*detail[i], Details[i]);
    }
    return files;
}

// Lays the accidents out in rows of 250, 5 apart both ways, so no two share a place: index 0 gets
// (740000, 1045000), index 249 gets (741245, 1045000) and index 250 starts the next row at
// (740000, 1045005). The numbers run from K1, so none is the A1 that carries a damage.
TImportFiles WriteAccidentsOnAGrid(TJourney& J, const QString& Stem, int Count)
{
    QList<TPoliceAccident> accidents;
    for (int i = 0; i < Count; ++i)
        accidents << TPoliceAccident{QStringLiteral("K%1").arg(i + 1),
                                     TMapCoordF(740000 + (i % 250) * 5, 1045000 + (i / 250) * 5)};
    return WriteImport(J, Stem, TPoliceForm::Single, AccidentGrid(TPoliceForm::Single, accidents));
}

// The shown progress window of a run, once it waits for its reader.
TMultiProgressDlg* FinishedProgress()
{
    // An empty stack of levels means that no work is under way, and at least one message means
    // there is something to read. A window without messages is therefore not found here, even if
    // its work is over.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TMultiProgressDlg*>(w); p && p->isVisible() && p->Levels().IsEmpty() &&
                                                         p->MessageCount() > 0)
            return p;
    return nullptr;
}

// The progress window of a run that goes on, its "Přerušit" offered.
TMultiProgressDlg* RunningProgress()
{
    // A run counts as going on while its interrupt button could be clicked; with the button hidden
    // or disabled this gives null, and the callers take the run as not running.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TMultiProgressDlg*>(w);
            p && p->isVisible() && p->InterruptBtn && p->InterruptBtn->isVisible() && p->InterruptBtn->isEnabled())
            return p;
    return nullptr;
}

// Polls until the level named Caption has reached the share From, then marks Step and holds there.
// The texts are taken by value, because a coroutine keeps its parameters across the waits; J is a
// reference and must outlive the script.
TScript HoldInTheMiddle(TJourney& J, QString Folder, QString Caption, double From, QString Step, int TimeoutMs)
{
    bool runSeen = false;
    auto struck = J.UntilTrue(QStringLiteral("the middle of the run"), [&] {
        // runSeen remembers that a run was once there. Without it the time before the run starts
        // would look like its end; with it, a run that finishes without being caught in the middle
        // ends the wait.
        if (!InTheMiddle(Caption, From)) {
            runSeen = runSeen || RunningProgress();
            return runSeen && !RunningProgress();
        }
        MarkReachedAndHold(Folder, Step);
        return true;
    }, TimeoutMs);
    co_await struck;
    // This mark follows both ways out of the wait, so on its own it does not tell whether the
    // middle was struck.
    MarkReached(Folder, QStringLiteral("ended"));
}

// True when a level of the running progress, at whatever depth, has the caption and lies between
// the share From and its end. With From 0.5 and a count of 200, the values 100 to 199 qualify and
// 200 does not. A value of 0 never does, even with From 0, nor does a level whose count is 0. An
// empty Caption matches every level.
bool InTheMiddle(const QString& Caption, double From)
{
    const TMultiProgressDlg* progress = RunningProgress();
    if (!progress)
        return false;
    const TProgressStack& levels = progress->Levels();
    for (int i = 0; i < levels.Depth(); ++i) {
        const TProgressLevel& l = levels.Level(i);
        if (l.Caption.contains(Caption) && l.Value > 0 && l.Value >= From * l.Count && l.Value < l.Count)
            return true;
    }
    return false;
}

// The police import through its dialog: the format chosen (Zefu), the files
// typed, "Další" until the wizard finishes, the report read and closed. A
// refused input ends in a message instead of the report, and the wizard
// stays for another choice: the analyst cancels it.
TScript ImportPolice(TJourney& J, bool Zefu, TImportFiles Files, TImportSeen& S, bool Refused, int TimeoutMs)
{
    // The log already has lines from before the import; counting them first lets the filter look
    // at the new ones alone.
    const qsizetype logged = J.LogLines().size();
    // Called on both ways out and after the wizard has closed, so that warnings logged during the
    // closing are caught too.
    const auto unclosed = [&J, &S, logged] {
        S.Unclosed = J.LogLines().mid(logged).filter(QStringLiteral("Uvolnění neuzavřené tabulky"));
    };
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Importovat"),
                  Zefu ? QStringLiteral("ze souborů policie ...") : QStringLiteral("ze souboru z policejního prezidia ...")});
    auto shown = J.Window(QStringLiteral("Import ze souboru darad polic"));
    QWidget* wizard = co_await shown;
    // The wizard may be deleted while the script waits. The guard then turns null, which the
    // conditions below read as closed; the plain pointer is not used again after the names are
    // typed.
    QPointer<QWidget> guard(wizard);
    S.Caption = wizard->windowTitle();
    // Read before anything is typed, as the typing below replaces the name the wizard offered.
    if (auto* source = wizard->findChild<QLineEdit*>(QStringLiteral("cbeSourceFileName")))
        S.Offered = source->text();
    // Only this format has detail files and a choice of form. A detail that was not supplied has
    // an empty name, and that is what is typed for it.
    if (Zefu) {
        J.Click(wizard, Files.Form == TPoliceForm::Xml ? QStringLiteral("rbtXml") : QStringLiteral("rbtCsv"));
        J.Type(wizard, QStringLiteral("cbeChodci"), Files.Pedestrians);
        J.Type(wizard, QStringLiteral("cbeVozidla"), Files.Vehicles);
        J.Type(wizard, QStringLiteral("cbeNasledky"), Files.Consequences);
    }
    J.Type(wizard, QStringLiteral("cbeSourceFileName"), Files.Accidents);
    // The number of pages is not assumed: "Další" is clicked at most five times, and no more once
    // the wizard is gone or the report is up.
    for (int step = 0; step < 5 && guard && guard->isVisible() && !FinishedProgress(); ++step) {
        J.Click(guard, QStringLiteral("sbtNext"));
        auto moved = J.UntilTrue(QStringLiteral("the wizard's next page or its report"), [guard] {
            return !guard || !guard->isVisible() || FinishedProgress() || RunningProgress() ||
                   !TJourney::MessageText(QApplication::activeModalWidget()).isEmpty();
        }, 2000);
        co_await moved;
        // A run that goes on is waited for until it reports.
        // A message the run gives on its way (a failed write) is read and
        // answered, as a person answers it, and the run waited for again.
        while (RunningProgress()) {
            auto ran = J.UntilTrue(QStringLiteral("the run of the wizard"), [guard] {
                return !guard || !guard->isVisible() || FinishedProgress() ||
                       !TJourney::MessageText(QApplication::activeModalWidget()).isEmpty();
            }, TimeoutMs);
            co_await ran;
            QWidget* m = QApplication::activeModalWidget();
            // The wait also ends when the run finishes or the wizard goes. Only a message over a
            // run that still goes on is answered in this loop; others are left to the block below.
            if (!RunningProgress() || !m || TJourney::MessageText(m).isEmpty())
                break;
            // The text is kept before the key closes the window, and it goes into the same list as
            // the report, ahead of the report's own lines.
            S.Report << TJourney::MessageText(m);
            J.Key(m, Qt::Key_Return);
            auto answered = J.UntilTrue(QStringLiteral("the run's message to close"),
                                        [m = QPointer<QWidget>(m)] { return !m || !m->isVisible(); });
            co_await answered;
        }
        // Takes a message that came without a run or outlasted it. The text is tested because
        // another modal window, with no message in it, may be the active one.
        if (QWidget* m = QApplication::activeModalWidget(); m && !TJourney::MessageText(m).isEmpty()) {
            S.Report << TJourney::MessageText(m);
            J.Key(m, Qt::Key_Return);
            auto gone = J.Pause(200);
            co_await gone;
            // The input has been refused as expected, so another click on "Další" would only
            // repeat the refusal.
            if (Refused)
                break;
        }
    }
    // A refused import brings no report, so this way must leave before the wait for one; the
    // wizard is still open and is cancelled.
    if (Refused) {
        if (guard && guard->isVisible())
            J.Key(guard, Qt::Key_Escape);
        auto closed = J.UntilTrue(QStringLiteral("the wizard to close"), [guard] { return !guard || !guard->isVisible(); });
        co_await closed;
        unclosed();
        co_return;
    }
    auto reported = J.Until(QStringLiteral("the report of the import"),
                            [] { return static_cast<QWidget*>(FinishedProgress()); }, TimeoutMs);
    QWidget* report = co_await reported;
    auto* progress = qobject_cast<TMultiProgressDlg*>(report);
    // The messages are HTML and are reduced to plain text for comparing. They have to be read
    // before the window is closed below.
    for (int i = 0; i < progress->MessageCount(); ++i)
        S.Report << TJourney::Plain(QTextDocumentFragment::fromHtml(progress->MessageText(i)).toPlainText());
    J.Click(report, QStringLiteral("sbtClose"));
    auto closed = J.UntilTrue(QStringLiteral("the wizard to close"), [guard] { return !guard || !guard->isVisible(); });
    co_await closed;
    unclosed();
}

// Logs in, waits for the map and imports Count generated accidents from the single file. The file
// is written while the arguments of the import script are made, so it exists before the wizard is
// given its name. The limit of 600000 ms is ten minutes.
TScript LogInAndImportAYear(TJourney& J, QString Password, QString NewPassword, int Count, TImportSeen& S)
{
    auto loggedIn = J.LogIn(Password, NewPassword);
    co_await loggedIn;
    auto mapUp = J.UntilTrue(QStringLiteral("the first map window"),
                             [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapUp;
    // A big office's year runs for seconds, on a server for longer.
    auto import = ImportPolice(J, false, WriteAccidentsOnAGrid(J, QStringLiteral("rok"), Count), S, false, 600000);
    co_await import;
}

// Ends while the import is still running, so that the caller can act on it. Wizard and Progress
// are set as soon as the windows are found; being guarded pointers, they turn null if the windows
// are deleted later.
TScript StartPoliceImport(TJourney& J, QString File, QPointer<QWidget>& Wizard, QPointer<QWidget>& Progress)
{
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Importovat"),
                  QStringLiteral("ze souboru z policejního prezidia ...")});
    auto shown = J.Window(QStringLiteral("Import ze souboru darad polic"));
    QWidget* wizard = co_await shown;
    Wizard = wizard;
    J.Type(wizard, QStringLiteral("cbeSourceFileName"), File);
    // Steps through the pages with a fixed pause and stops at the first sign of a run. Messages
    // are not answered here, unlike in ImportPolice, so the file should be one the wizard accepts.
    for (int step = 0; step < 5 && Wizard && Wizard->isVisible() && !RunningProgress(); ++step) {
        J.Click(Wizard, QStringLiteral("sbtNext"));
        auto moved = J.Pause(500);
        co_await moved;
    }
    auto running = J.Until(QStringLiteral("the import's progress"), [] { return static_cast<QWidget*>(RunningProgress()); },
                           60000);
    QWidget* progress = co_await running;
    Progress = progress;
    // The window names its run once it first paints.
    auto named = J.UntilTrue(QStringLiteral("the import's caption"), [&Progress] {
        return Progress && Progress->windowTitle().startsWith(QStringLiteral("Import dopravních darad"));
    }, 10000);
    co_await named;
}

// Ends when the list has at least one row, so accidents must have been imported before; an empty
// list does not satisfy the wait. Browser is set before that wait because its condition reads it.
TScript OpenPoliceList(TJourney& J, QPointer<QWidget>& Browser)
{
    J.ChooseMenu({QStringLiteral("Seznamy"), QStringLiteral("Nehody"), QStringLiteral("Nehody pol. prezidia ...")});
    auto shown = J.Window(QStringLiteral("Nehody pol. prezidia"));
    Browser = co_await shown;
    auto filled = J.UntilTrue(QStringLiteral("the rows of the list"), [&Browser] {
        QTreeView* grid = Browser ? ListGrid(Browser) : nullptr;
        return grid && grid->model()->rowCount() > 0;
    });
    co_await filled;
}

// A window may hold other tree views; the list is taken to be the first one whose model has two
// columns or more. Null if there is none. Window itself must not be null.
QTreeView* ListGrid(QWidget* Window)
{
    for (QTreeView* view : Window->findChildren<QTreeView*>())
        if (view->model() && view->model()->columnCount() >= 2)
            return view;
    return nullptr;
}

// The headings come in the order of the model, while ShownRow follows the order on the screen. The
// two agree by position only as long as no column has been moved.
QStringList ShownHeadings(QTreeView* Grid)
{
    QStringList headings;
    for (int c = 0; c < Grid->model()->columnCount(); ++c)
        if (!Grid->isColumnHidden(c))
            headings << Grid->model()->headerData(c, Qt::Horizontal).toString().trimmed();
    return headings;
}

QStringList ShownRow(QTreeView* Grid, int Row)
{
    QStringList texts;
    // Goes by the visual position and asks the header which model column stands there: with column
    // 2 dragged to the front, the texts come as columns 2, 0, 1.
    for (int v = 0; v < Grid->header()->count(); ++v)
        if (const int c = Grid->header()->logicalIndex(v); !Grid->isColumnHidden(c))
            texts << Grid->model()->index(Row, c).data().toString().trimmed();
    return texts;
}

// Clicks the middle of the visible heading whose trimmed text equals Caption, and gives false if
// there is none.
bool ClickHeading(QTreeView* Grid, const QString& Caption)
{
    for (int c = 0; c < Grid->model()->columnCount(); ++c)
        if (!Grid->isColumnHidden(c) && Grid->model()->headerData(c, Qt::Horizontal).toString().trimmed() == Caption) {
            // The scrolling comes first, because the position computed below is relative to the
            // visible part of the header. A section at 120, 80 wide, in a header 24 high is
            // clicked at (160, 12).
            Grid->scrollTo(Grid->model()->index(0, c));
            QHeaderView* header = Grid->header();
            PostClick(header->viewport(),
                      QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2));
            return true;
        }
    return false;
}

// A file that cannot be opened gives an empty list, the same as an empty file, so callers should
// check the size first.
QStringList ExportedLines(const QString& File)
{
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = AnsiDecode(f.readAll()).split(QStringLiteral("\r\n"));
    // The ending of the last line leaves an empty piece behind: "a", CRLF, "b", CRLF splits into
    // three, and two are returned.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Gives one text for each differing cell, with its index and both values, so an empty result means
// the rows agree. Rows of different length give a single text with the two counts.
QStringList CellsDiffering(const QStringList& Shown, const QStringList& Exported)
{
    if (Shown.size() != Exported.size())
        return {QStringLiteral("%1 cells shown, %2 written").arg(Shown.size()).arg(Exported.size())};
    QStringList differ;
    for (qsizetype i = 0; i < Shown.size(); ++i) {
        QString grouped = Shown[i];
        grouped.remove(QChar(0x00A0)).remove(QChar(0x202F)).remove(u' ');
        bool number = false;
        // The screen groups digits and the file need not: "11 495 000" matches "11495000". This
        // holds for whole numbers alone; "Praha 5" or "1 234,5" does not convert, so such a cell
        // must be the same in both.
        grouped.toLongLong(&number);
        if (Exported[i] != Shown[i] && !(number && Exported[i] == grouped))
            differ << QStringLiteral("%1: %2 / %3").arg(i).arg(Shown[i], Exported[i]);
    }
    return differ;
}

QString InterruptedExport(const QString& File, qsizetype Written, int Of)
{
    return QStringLiteral("Export přerušen uživatelem: soubor %1 obsahuje jen prvních %2 z %3 záznamů.")
        .arg(File)
        .arg(Written)
        .arg(Of);
}

// Checks that an interrupted export left whole records and reported their number. A failed ASSERT
// leaves just this function, so the caller's test goes on after it.
void ExpectInterruptedExport(const TListExport& Part, const QString& Question, int Records, qsizetype Columns)
{
    EXPECT_TRUE(Question.contains(QStringLiteral("Chcete skutečně přerušit průběh?"))) << Question.toStdString();
    const QStringList part = ExportedLines(Part.File);
    // The heading and one record at least, which also makes last() below valid.
    ASSERT_GE(part.size(), 2);
    // A complete file has one line more than there are records: for 100 records, 101 lines, so 100
    // or fewer show that it was cut short.
    EXPECT_LT(part.size(), Records + 1);
    // A full count of cells in the last line shows that the export stopped between two records,
    // not inside one.
    EXPECT_EQ(part.last().split(u';').size(), Columns);
    ASSERT_EQ(Part.Report.size(), 1) << Part.Messages.join(u'|').toStdString();
    // The heading is not a record: a file of 41 lines out of 100 records must be reported as the
    // first 40 of 100.
    EXPECT_EQ(Part.Report[0], InterruptedExport(Part.File, part.size() - 1, Records));
}

// Accepts a null Browser, as a guarded pointer may have become one, and gives an empty text then,
// and also when the status bar or its first panel is missing.
QString ListCount(QWidget* Browser)
{
    if (!Browser)
        return QString();
    const auto* bar = Browser->findChild<TcrStatusBar*>(QStringLiteral("stbBaseBrowser"));
    return bar && bar->Panels().Count() > 0 ? bar->Panels().Items(0)->Text() : QString();
}

// Ends when the question window is gone; it does not wait for the list to be filled again, so a
// caller that reads rows must wait for them itself. Caption may be null.
TScript QuickFilter(TJourney& J, QWidget* Browser, QString Text, QString* Caption)
{
    QTreeView* grid = ListGrid(Browser);
    // The key is meant for the grid, so the grid gets the focus first.
    grid->setFocus();
    J.Key(grid, Qt::Key_F2);
    auto asked = J.Window(QStringLiteral("Položka"));
    QWidget* ask = co_await asked;
    if (Caption)
        *Caption = ask->windowTitle();
    J.Type(ask, QStringLiteral("Edi0"), Text);
    J.Click(ask, QStringLiteral("OkBtn"));
    auto answered = J.Gone(QStringLiteral("Položka"));
    co_await answered;
}

namespace {

// Finds the window whether its run goes on or is over, unlike the two finders above, so null here
// means that no progress window is shown at all.
TMultiProgressDlg* ShownProgress()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TMultiProgressDlg*>(w); p && p->isVisible())
            return p;
    return nullptr;
}

// The list's export button: a list with a code book of many values offers
// the export as a menu button of its own.
QToolButton* ExportButton(QWidget* Browser)
{
    // The button is looked for through the actions, by the text of the action and its visibility,
    // and the widget comes from the toolbar. Null if no toolbar has it or the widget is not a tool
    // button.
    for (QToolBar* bar : Browser->findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (a->text() == QStringLiteral("Exportovat sestavu") && a->isVisible())
                return qobject_cast<QToolButton*>(bar->widgetForAction(a));
    return nullptr;
}

} // namespace

// E.File must be filled in beforehand; the script fills in the time, the report and the messages.
// With Interrupt set, the run is stopped by its button and the question is answered "Ano";
// Question, if given, receives its text.
TScript ExportList(TJourney& J, QWidget* Browser, TListExport& E, bool Interrupt, QString* Question, int TimeoutMs)
{
    QElapsedTimer clock;
    // Started before the click, so the time covers the save dialog and the typing as well as the
    // export itself.
    clock.start();
    J.Click(ExportButton(Browser));
    auto asked = J.Until(QStringLiteral("the save dialog"),
                         [] { return qobject_cast<TFileDialog*>(QApplication::activeModalWidget()); });
    QWidget* dialog = co_await asked;
    J.Type(dialog, QStringLiteral("fileNameEdit"), E.File);
    J.Key(TJourney::Control(dialog, QStringLiteral("fileNameEdit")), Qt::Key_Return);
    const QPointer<QWidget> asking(dialog);
    // The dialog counts as closed when it is deleted or no longer the active modal window, so a
    // message coming up over it ends this wait too.
    auto named = J.UntilTrue(QStringLiteral("the save dialog to close"),
                             [asking] { return !asking || QApplication::activeModalWidget() != asking; });
    co_await named;
    if (Interrupt) {
        auto running = J.Until(QStringLiteral("the export's progress"),
                               [] { return static_cast<QWidget*>(RunningProgress()); });
        QWidget* progress = co_await running;
        // Clicked at once: the run takes the click at its next turn of the
        // events, a tenth of a second in, with lines written by then; a
        // pause here let a quick run end before the click came.
        J.Click(progress, QStringLiteral("InterruptBtn"));
        auto q = J.Message(QStringLiteral("přerušit"), 10000);
        QWidget* question = co_await q;
        if (Question)
            *Question = TJourney::MessageText(question);
        J.Click(question, QStringLiteral("Ano"));
    }
    // The run ends with its window gone, or waiting for its reader, or in a
    // message.
    auto ended = J.UntilTrue(QStringLiteral("the export to end"), [] {
        return !ShownProgress() || FinishedProgress() ||
               !TJourney::MessageText(QApplication::activeModalWidget()).isEmpty();
    }, TimeoutMs);
    co_await ended;
    // Taken before the report is read, so that the pauses below are not counted.
    E.Ms = clock.elapsed();
    // A report and messages can follow one another, so up to five are taken, one in a round, with
    // a pause for the next to appear. A round that finds nothing just waits, and the five pauses
    // make at least 1.5 s.
    for (int round = 0; round < 5; ++round) {
        if (TMultiProgressDlg* p = FinishedProgress()) {
            for (int i = 0; i < p->MessageCount(); ++i)
                E.Report << TJourney::Plain(QTextDocumentFragment::fromHtml(p->MessageText(i)).toPlainText());
            J.Click(p, QStringLiteral("sbtClose"));
        } else if (QWidget* m = QApplication::activeModalWidget(); m && !TJourney::MessageText(m).isEmpty()) {
            E.Messages << TJourney::MessageText(m);
            J.Key(m, Qt::Key_Return);
        }
        auto settled = J.Pause(300);
        co_await settled;
    }
}

} // namespace journey
