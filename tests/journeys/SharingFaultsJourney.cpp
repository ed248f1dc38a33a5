// The administrator's sharings when things go wrong.
//
// A mask file damaged on its way: the administrator adds the sharing
// "Vodstvo" in "Nástroje" → "Správa sdílených souborů ...", binds the
// table of the network's nodes to it on the page "Databázové soubory" and
// opens "Maska ..." on that binding. In the designer the standard mask of
// the table is laid out ("Šablona" → "Standardní") and exported to a file
// ("Šablona" → "Exportovat ..."); the file is then damaged as a copy on a
// stick or in a mail is (cut short, made of another kind, a value or a
// version that no mask has) and imported again ("Šablona" → "Importovat
// ..."). The import refuses it in a message that names the file and says
// the mask in the designer is kept, and the designer still holds the
// mask it had; the whole file imports without a word. The designer and
// the dialogs are left without saving, and the program ends.
//
// A sharing file from elsewhere whose counts are far beyond what it holds
// (a file damaged, or made to harm): "Import ..." in the list takes it as
// the sharing "Cizi", the list is confirmed and the layer takes it; its
// definition opened with "Editovat ..." lists what the file holds, nothing
// more, and the program ends.
//
// A full disk: the administrator's data lie on a small disk; "Vodstvo" is
// stored, the list is opened again and "Silnice kraje" added, and while he
// works another file takes the disk to its last byte. His "OK" is refused
// in a message that says the disk is full and what stays stored, the list
// stays open with his work; the other file deleted, "OK" stores both.
//
// The same full disk under the mask designer: the standard mask of the
// nodes' table laid out, the disk filled, "OK" names the mask "Uzly" and is
// refused with its cause while the designer stays open with the mask; the
// other file deleted, "OK" stores it and the binding names it.
//
// Two programs on one data folder: an administrator's program stores the
// sharing "Vodstvo", opens the list of sharings again and adds "Silnice
// kraje" there without confirming it. Meanwhile the other program's
// administrator opens the list and is refused while the first one edits
// it; the first program is then killed (kill -9) with its list open. The
// list opens to the other administrator at once, with the stored sharing
// alone, he confirms it, and the program ends.
#include "journeys/Journey.h"
#include "journeys/DiskFullSteps.h"
#include "journeys/PgTwoPrograms.h"
#include "journeys/SharingSteps.h"

#include "kernel/controls/CrTreeView.h"
#include "kernel/layers/sharing/LayerSgf.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/tools/masks/MaskWizard.h"
#include "kernel/tools/masks/MaskWizardDlg.h"
#include "support/PgCluster.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace sharingfaultsjourney {

using journey::TJourney;
using journey::TScript;

// How a mask file is damaged; the whole one is imported as it was written.
struct TDamage
{
    const char* Name;
    std::function<QByteArray(const QByteArray&)> Make;
    // Whether the import refuses it.
    bool Refused;
    // What the reader of the file logs of its own beside the refusal.
    const char* AlsoLogged = nullptr;
};

void PrintTo(const TDamage& D, std::ostream* Os) { *Os << D.Name; }

QByteArray Replaced(QByteArray Text, const QString& Pattern, const QString& By)
{
    return QString::fromUtf8(Text).replace(QRegularExpression(Pattern), By).toUtf8();
}

const TDamage cDamages[] = {
    {"whole", [](const QByteArray& M) { return M; }, false},
    {"cutShort", [](const QByteArray& M) { return M.left(M.size() / 2); }, true, "TXmlNode.ReadData"},
    {"anotherKind",
     [](const QByteArray& M) { return Replaced(M, QStringLiteral("db-mask-file"), QStringLiteral("db-report-file")); },
     true},
    {"wordForANumber",
     [](const QByteArray& M) { return Replaced(M, QStringLiteral("<left>[0-9]+</left>"), QStringLiteral("<left>vlevo</left>")); },
     true},
    {"unknownComponent",
     [](const QByteArray& M) { return Replaced(M, QStringLiteral("type=\"[0-9]+\""), QStringLiteral("type=\"99\"")); },
     true},
    {"laterVersion",
     [](const QByteArray& M) {
         return Replaced(M, QStringLiteral("db-mask-file version=\"[0-9]+\""), QStringLiteral("db-mask-file version=\"9\""));
     },
     true},
};

// What the designer holds, as a person sees it: its pages and the
// components of each.
QList<int> Laid(const TfrmMaskWizard* Designer)
{
    QList<int> laid;
    const TcrMaskWizard* mask = Designer ? Designer->MaskWizard() : nullptr;
    if (!mask)
        return laid;
    for (int p = 0; p < mask->PageCount(); ++p)
        laid << mask->ComponentCount(p);
    return laid;
}

// Names File in the open or save dialog in front and confirms it; ends
// when the dialog has closed.
TScript NameFile(TJourney& J, QString File)
{
    auto asked = J.Until(QStringLiteral("the file dialog"),
                         [] { return qobject_cast<TFileDialog*>(QApplication::activeModalWidget()); });
    QWidget* dialog = co_await asked;
    J.Type(dialog, QStringLiteral("fileNameEdit"), File);
    J.Key(TJourney::Control(dialog, QStringLiteral("fileNameEdit")), Qt::Key_Return);
    const QPointer<QWidget> asking(dialog);
    auto named = J.UntilTrue(QStringLiteral("the file dialog to close"),
                             [asking] { return !asking || QApplication::activeModalWidget() != asking; });
    co_await named;
}

// "Nástroje" → "Správa sdílených souborů ...", "Přidat ..." of the sharing
// "Vodstvo" (Edit gets its definition), the table of the network's nodes
// bound to it on the page "Databázové soubory" and "Maska ..." on that
// binding, and in the designer (Designer) "Šablona" → "Standardní"; ends
// when the standard mask of the table is laid out, LaidOut gets it.
TScript DesignTheNodesMask(TJourney& J, QWidget*& List, QWidget*& Edit, TfrmMaskWizard*& Designer,
                           QList<int>& LaidOut)
{
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Správa sdílených souborů ...")});
    auto listShown = J.Window(QStringLiteral("Správa sdílených souborů"));
    QWidget* list = co_await listShown;
    List = list;
    J.Click(list, QStringLiteral("btnAdd"));
    auto editShown = J.Window(QStringLiteral("Nastavení sdílení"));
    QWidget* edit = co_await editShown;
    Edit = edit;
    J.Type(edit, QStringLiteral("edtName"), QStringLiteral("Vodstvo"));
    auto* pages = edit->findChild<QTabWidget*>(QStringLiteral("PageControl"));
    J.Key(pages, Qt::Key_Tab, Qt::ControlModifier);
    auto paged = J.UntilTrue(QStringLiteral("the page of the bindings"),
                             [pages] { return pages->currentIndex() == 1; });
    co_await paged;
    J.Click(edit, QStringLiteral("btnDatAdd"));
    auto chooserShown = J.Window(QStringLiteral("Výběr databází a tabulek"));
    QWidget* chooser = co_await chooserShown;
    auto nodesChosen = journey::ClickTreeRow(J, chooser->findChild<TcrTreeView*>(QStringLiteral("Tree")),
                                             {QStringLiteral("KARBOLINEXGRF"), QStringLiteral("Nehody_Uzel")}, 0);
    co_await nodesChosen;
    J.Click(chooser, QStringLiteral("OkBtn"));
    auto chooserGone = J.Gone(QStringLiteral("Výběr databází a tabulek"));
    co_await chooserGone;
    auto* bindings = edit->findChild<QTreeWidget*>(QStringLiteral("trvDat"));
    auto bound = J.UntilTrue(QStringLiteral("the binding listed"),
                             [bindings] { return bindings->topLevelItemCount() == 1; });
    co_await bound;
    QPointer<QTreeWidget> rows(bindings);
    QTimer::singleShot(0, qApp, [rows] {
        if (rows)
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                              rows->visualItemRect(rows->topLevelItem(0)).center());
    });
    auto maskReady = J.UntilTrue(QStringLiteral("\"Maska ...\" enabled"), [edit] {
        QWidget* mask = TJourney::Control(edit, QStringLiteral("btnDatMask"));
        return mask && mask->isEnabled();
    });
    co_await maskReady;
    J.Click(edit, QStringLiteral("btnDatMask"));
    auto designerShown = J.Window(QStringLiteral("Vytváření nové šablony"));
    auto* designer = qobject_cast<TfrmMaskWizard*>(co_await designerShown);
    Designer = designer;
    J.ChooseWindowMenu(designer, {QStringLiteral("Šablona"), QStringLiteral("Standardní")});
    auto laidOut = J.UntilTrue(QStringLiteral("the standard mask laid out"), [designer] {
        const QList<int> laid = Laid(designer);
        return !laid.isEmpty() && laid.first() > 0;
    });
    co_await laidOut;
    LaidOut = Laid(designer);
}

// The message in front read (Said gets it) and confirmed; ends when Back
// is the window in front again.
TScript ReadRefusal(TJourney& J, QWidget* Back, QString& Said)
{
    auto refused = J.Until(QStringLiteral("the refusal"), [] {
        QWidget* front = QApplication::activeModalWidget();
        return front && !TJourney::MessageText(front).isEmpty() ? front : nullptr;
    });
    QWidget* message = co_await refused;
    Said = TJourney::MessageText(message);
    J.Key(message, Qt::Key_Return);
    const QPointer<QWidget> back(Back);
    auto read = J.UntilTrue(QStringLiteral("the refusal read"),
                            [back] { return QApplication::activeModalWidget() == back.data(); });
    co_await read;
}

// Another file takes the small Disk to its last byte while the user works,
// and once more after the stores gave back their logs' room; Filled says
// whether it did.
TScript FillTheDisk(TJourney& J, QString Disk, bool& Filled)
{
    Filled = journey::FillDiskToTheLastByte(Disk);
    auto working = J.Pause(1500);
    co_await working;
    Filled = journey::FillDiskToTheLastByte(Disk) && Filled;
}

class SharingFaultsJourneyOf : public testing::TestWithParam<TDamage>
{
};

TEST_P(SharingFaultsJourneyOf, AMaskFileDamagedOnItsWayIsRefusedAndTheDesignerKeepsItsMask)
{
    const TDamage& damage = GetParam();
    TJourney j;
    const QString exported = j.File(QStringLiteral("uzel.mask"));
    const QString damaged = j.File(QStringLiteral("uzel-poslany.mask"));
    QList<int> before, after;
    QString refusal;
    bool exportedWhole = false;
    if (damage.Refused) {
        j.ExpectInLog(QFileInfo(damaged).fileName());
        if (damage.AlsoLogged)
            j.ExpectInLog(QString::fromLatin1(damage.AlsoLogged));
    }
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = sharingsteps::AdministratorsFirstLogIn(J);
        co_await loggedIn;

        QWidget* list = nullptr;
        QWidget* edit = nullptr;
        TfrmMaskWizard* designer = nullptr;
        auto designing = DesignTheNodesMask(J, list, edit, designer, before);
        co_await designing;
        J.ChooseWindowMenu(designer, {QStringLiteral("Šablona"), QStringLiteral("Exportovat ...")});
        auto exportNamed = NameFile(J, exported);
        co_await exportNamed;
        auto written_ = J.UntilTrue(QStringLiteral("the mask file written"),
                                    [&exported] { return QFileInfo(exported).size() > 0; });
        co_await written_;
        QFile written(exported);
        exportedWhole = written.open(QIODevice::ReadOnly) && written.size() > 0;
        const QByteArray mask = written.readAll();
        QFile sent(damaged);
        if (sent.open(QIODevice::WriteOnly))
            sent.write(damage.Make(mask));
        sent.close();

        J.ChooseWindowMenu(designer, {QStringLiteral("Šablona"), QStringLiteral("Importovat ...")});
        auto importNamed = NameFile(J, damaged);
        co_await importNamed;
        if (damage.Refused) {
            auto read = ReadRefusal(J, designer, refusal);
            co_await read;
        } else {
            auto settled = J.Pause(300);
            co_await settled;
            refusal = TJourney::MessageText(QApplication::activeModalWidget());
        }
        after = Laid(designer);

        // Left without saving.
        J.Click(designer, QStringLiteral("btnCancel"));
        auto leaving = J.UntilTrue(QStringLiteral("the designer left or asking"), [] {
            return !TJourney::ShownWindow(QStringLiteral("Vytváření nové šablony")) ||
                   !TJourney::MessageText(QApplication::activeModalWidget()).isEmpty();
        });
        co_await leaving;
        if (QWidget* ask = QApplication::activeModalWidget(); !TJourney::MessageText(ask).isEmpty())
            J.Click(ask, QStringLiteral("Ne"));
        auto designerGone = J.Gone(QStringLiteral("Vytváření nové šablony"));
        co_await designerGone;
        auto left = sharingsteps::LeaveAndEnd(J, edit, list);
        co_await left;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(exportedWhole);
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(after, before);
    if (!damage.Refused) {
        EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
    } else {
        EXPECT_TRUE(refusal.contains(QFileInfo(damaged).fileName())) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QStringLiteral("beze změny"))) << refusal.toStdString();
    }
}

TEST(SharingFaultsJourney, ASharingFileCountingFarBeyondWhatItHoldsImportsAsWhatItHolds)
{
    TJourney j;
    const QString file = j.File(QStringLiteral("Cizi.sgf"));
    {
        QFile sgf(file);
        ASSERT_TRUE(sgf.open(QIODevice::WriteOnly));
        sgf.write("[Grf]\nCount=2000000000\nDatabaseName0=KARBOLINEXGRF\nTableName0=Voda\n"
                  "\n[Dat]\nCount=2000000000\nTableName0=Nehody_Uzel\n");
    }
    QStringList layerNames, files, bindings;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = sharingsteps::AdministratorsFirstLogIn(J);
        co_await loggedIn;
        QWidget* list = nullptr;
        auto opened = sharingsteps::OpenSharings(J, 0, list);
        co_await opened;
        J.Click(list, QStringLiteral("btnImport"));
        auto named = NameFile(J, file);
        co_await named;
        auto asked = J.Window(QStringLiteral("Import definice sdílení"));
        QWidget* ask = co_await asked;
        J.Click(ask, QStringLiteral("OkBtn"));
        auto done = J.Message(QStringLiteral("Import definice sdílení úspěšně dokončen."));
        QWidget* message = co_await done;
        J.Key(message, Qt::Key_Return);
        auto listed = J.UntilTrue(QStringLiteral("the imported sharing listed"),
                                  [list] { return sharingsteps::ListedSharings(list).size() == 1; });
        co_await listed;
        auto confirmed = sharingsteps::ConfirmSharings(J, list, 1, layerNames);
        co_await confirmed;

        auto again = sharingsteps::OpenSharings(J, 1, list);
        co_await again;
        J.Click(list, QStringLiteral("btnEdit"));
        auto editShown = J.Window(QStringLiteral("Nastavení sdílení"));
        QWidget* edit = co_await editShown;
        for (const char* name : {"GrfTree", "trvDat"}) {
            const auto* tree = edit->findChild<QTreeWidget*>(QLatin1String(name));
            QStringList& rows = name[0] == 'G' ? files : bindings;
            for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
                rows << tree->topLevelItem(i)->text(0) + u'|' + tree->topLevelItem(i)->text(1);
        }
        auto left = sharingsteps::LeaveAndEnd(J, edit, list);
        co_await left;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(layerNames, QStringList({QStringLiteral("Cizi")}));
    // The one file and the one binding the file holds.
    EXPECT_EQ(files, QStringList({QStringLiteral("KARBOLINEXGRF -> Voda|")}));
    EXPECT_EQ(bindings.size(), 1) << bindings.join(u' ').toStdString();
    EXPECT_TRUE(bindings.value(0).endsWith(QStringLiteral("|Nehody_Uzel"))) << bindings.join(u' ').toStdString();
}

// The program whose data lie on a small disk of its own, which a file of
// somebody else's fills; the full disk is the one fault it strikes.
class SharingFaultsOnASmallDisk : public testing::Test
{
protected:
    void SetUp() override
    {
        Disk = journey::DataOnASmallDisk(Journey, QStringLiteral("size=128m,mode=0700"));
        ASSERT_FALSE(Disk.isEmpty()) << "the small disk could not be mounted (the case runs in a namespace that "
                                     << journey::cDiskVariable << " names)";
        Journey.ExpectInLog(QStringLiteral("disk je plný"));
    }
    TJourney Journey;
    QString Disk;
};

constexpr const char* cFullDiskTest = "SharingFaultsOnASmallDisk.DISABLED_TheSharingsConfirmedOntoAFullDisk";

TEST_F(SharingFaultsOnASmallDisk, DISABLED_TheSharingsConfirmedOntoAFullDisk)
{
    TJourney& j = Journey;
    const QString& disk = Disk;
    QString said;
    QStringList listedAfterFull, taken;
    bool filled = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = journey::FirstLogIn(J, QStringLiteral("Spravce-Heslo-2026"));
        co_await loggedIn;
        QWidget* list = nullptr;
        auto opened = sharingsteps::OpenSharings(J, 0, list);
        co_await opened;
        auto stored = sharingsteps::AddSharing(J, list, QStringLiteral("Vodstvo"), 1, nullptr);
        co_await stored;
        QStringList first;
        auto confirmed = sharingsteps::ConfirmSharings(J, list, 1, first);
        co_await confirmed;
        auto again = sharingsteps::OpenSharings(J, 1, list);
        co_await again;
        auto added = sharingsteps::AddSharing(J, list, QStringLiteral("Silnice kraje"), 2, nullptr);
        co_await added;
        auto full = FillTheDisk(J, disk, filled);
        co_await full;
        J.Click(list, QStringLiteral("btnOk"));
        auto read = ReadRefusal(J, list->window(), said);
        co_await read;
        listedAfterFull = sharingsteps::ListedSharings(list);
        QFile::remove(disk + QStringLiteral("/zaloha-fotografii.bin"));
        auto confirmedAgain = sharingsteps::ConfirmSharings(J, list, 2, taken);
        co_await confirmedAgain;
        auto closed = journey::EndThroughTheMenu(J);
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(filled) << "the disk could not be filled to its last byte";
    EXPECT_TRUE(said.contains(QStringLiteral("disk je plný"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("zůstal"))) << said.toStdString();
    EXPECT_EQ(listedAfterFull, QStringList({QStringLiteral("Silnice kraje"), QStringLiteral("Vodstvo")}));
    EXPECT_EQ(taken, QStringList({QStringLiteral("Silnice kraje"), QStringLiteral("Vodstvo")}));
}

// Names the mask in the question of the designer's "OK" (the template's
// name) and confirms it.
TScript NameTheMask(TJourney& J, QString Name)
{
    auto asked = J.Window(QStringLiteral("šablonu jako"));
    QWidget* ask = co_await asked;
    if (auto* edit = ask->findChild<QLineEdit*>())
        edit->setText(Name);
    J.Click(ask, QStringLiteral("OkBtn"));
    auto answered = J.Gone(QStringLiteral("šablonu jako"));
    co_await answered;
}

constexpr const char* cFullDiskMaskTest = "SharingFaultsOnASmallDisk.DISABLED_TheMaskSavedOntoAFullDisk";

TEST_F(SharingFaultsOnASmallDisk, DISABLED_TheMaskSavedOntoAFullDisk)
{
    TJourney& j = Journey;
    const QString& disk = Disk;
    QString said, bound;
    QList<int> before, afterFull;
    bool filled = false, stillOpen = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = journey::FirstLogIn(J, QStringLiteral("Spravce-Heslo-2026"));
        co_await loggedIn;
        QWidget* list = nullptr;
        QWidget* edit = nullptr;
        TfrmMaskWizard* designer = nullptr;
        auto designing = DesignTheNodesMask(J, list, edit, designer, before);
        co_await designing;
        auto full = FillTheDisk(J, disk, filled);
        co_await full;
        J.Click(designer, QStringLiteral("btnOK"));
        auto named = NameTheMask(J, QStringLiteral("Uzly"));
        co_await named;
        auto read = ReadRefusal(J, designer, said);
        co_await read;
        stillOpen = TJourney::ShownWindow(QStringLiteral("Vytváření nové šablony")) != nullptr;
        afterFull = Laid(designer);
        QFile::remove(disk + QStringLiteral("/zaloha-fotografii.bin"));
        J.Click(designer, QStringLiteral("btnOK"));
        auto namedAgain = NameTheMask(J, QStringLiteral("Uzly"));
        co_await namedAgain;
        auto designerGone = J.Gone(QStringLiteral("Vytváření nové šablony"));
        co_await designerGone;
        const auto* bindings = edit->findChild<QTreeWidget*>(QStringLiteral("trvDat"));
        bound = bindings && bindings->topLevelItemCount() == 1 ? bindings->topLevelItem(0)->text(3) : QString();
        auto left = sharingsteps::LeaveAndEnd(J, edit, list);
        co_await left;
    });
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(filled) << "the disk could not be filled to its last byte";
    EXPECT_TRUE(said.contains(QStringLiteral("Uzly"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("disk je plný"))) << said.toStdString();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(afterFull, before);
    EXPECT_EQ(bound, QStringLiteral("Uzly"));
}

TEST(SharingFaultsJourney, TheMaskSavedOntoAFullDiskIsRefusedWithItsCauseAndWithRoomStored)
{
    journey::RunOnASmallDisk(cFullDiskMaskTest);
}

TEST(SharingFaultsJourney, TheSharingsConfirmedOntoAFullDiskAreRefusedKeptInTheListAndWithRoomStored)
{
    journey::RunOnASmallDisk(cFullDiskTest);
}

constexpr const char* cHoldingTest = "SharingFaultsJourney.DISABLED_TheOtherProgramHoldsTheListWhenKilled";
const QString cPassword = QStringLiteral("Spravce-Heslo-2026");
constexpr int cPeerPatienceMs = 90000;

// The administrator's program on another machine, killed by the journey
// beside it: once "Vodstvo" is stored, the list opened with "Silnice kraje"
// added and not confirmed; then it says so and waits to be killed.
TEST(SharingFaultsJourney, DISABLED_TheOtherProgramHoldsTheListWhenKilled)
{
    const QString folder = qEnvironmentVariable(journey::cPgPeerFolder);
    ASSERT_FALSE(folder.isEmpty()) << "run by the journey beside it, which names " << journey::cPgPeerFolder;
    TJourney j;
    ASSERT_TRUE(journey::TakeConnectionFile(j, folder));
    j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = journey::LogInAs(J, QStringLiteral("ADMIN"), cPassword, QString());
        co_await loggedIn;
        QWidget* list = nullptr;
        auto opened = sharingsteps::OpenSharings(J, 1, list);
        co_await opened;
        auto added = sharingsteps::AddSharing(J, list, QStringLiteral("Silnice kraje"), 2, nullptr);
        co_await added;
        journey::MarkReached(folder, QStringLiteral("holding"));
        auto killed = J.UntilTrue(QStringLiteral("the kill"), [] { return false; }, 600000);
        co_await killed;
    });
    ADD_FAILURE() << "the program was not killed";
}

TEST(SharingFaultsJourney, TheListHeldByAProgramKilledOnAnotherMachineIsFreeAtOnceWithWhatWasStored)
{
    KARBO_REQUIRE_PG();
    TJourney j;
    journey::TTwoProgramServer server(j, QStringLiteral("isgfkl"));
    ASSERT_EQ(server.SetupCode, 0);
    const QString& folder = server.Folder;
    QProcess& peer = server.Peer;
    j.ExpectInLog(QStringLiteral("právě edituje jiný uživatel"));
    QString refusal;
    QStringList listed, shown;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = journey::FirstLogIn(J, cPassword);
        co_await loggedIn;
        QWidget* list = nullptr;
        auto opened = sharingsteps::OpenSharings(J, 0, list);
        co_await opened;
        auto stored = sharingsteps::AddSharing(J, list, QStringLiteral("Vodstvo"), 1, nullptr);
        co_await stored;
        J.Click(list, QStringLiteral("btnOk"));
        auto listGone = J.Gone(QStringLiteral("Správa sdílených souborů"));
        co_await listGone;

        // The other machine's program takes the list meanwhile.
        journey::StartSecondProgram(peer, cHoldingTest);
        auto holding = J.UntilTrue(QStringLiteral("the other program holding the list"),
                                   [folder] { return journey::WasReached(folder, QStringLiteral("holding")); },
                                   cPeerPatienceMs);
        co_await holding;
        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Správa sdílených souborů ...")});
        auto refused = J.Message(QStringLiteral("Tabulku sdílených souborů"));
        QWidget* message = co_await refused;
        refusal = TJourney::MessageText(message);
        J.Key(message, Qt::Key_Return);
        auto read = J.UntilTrue(QStringLiteral("the refusal read"),
                                [] { return QApplication::activeModalWidget() == nullptr; });
        co_await read;

        peer.kill();
        peer.waitForFinished(10000);
        auto again = sharingsteps::OpenSharings(J, 1, list);
        co_await again;
        listed = sharingsteps::ListedSharings(list);
        auto confirmed = sharingsteps::ConfirmSharings(J, list, 1, shown);
        co_await confirmed;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    journey::EndPeer(peer);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(refusal.contains(QStringLiteral("Tabulku sdílených souborů právě edituje jiný uživatel!")))
        << refusal.toStdString();
    EXPECT_EQ(listed, QStringList({QStringLiteral("Vodstvo")}));
    EXPECT_EQ(shown, QStringList({QStringLiteral("Vodstvo")}));
}

INSTANTIATE_TEST_SUITE_P(SharingFaultsJourney, SharingFaultsJourneyOf, testing::ValuesIn(cDamages),
                         [](const testing::TestParamInfo<TDamage>& Info) { return std::string(Info.param.Name); });

} // namespace sharingfaultsjourney
