// A city's street network as its office works with it: delivered by its
// supplier (streets, laps between crossings, crossings, the laps' lines),
// seen from the next login on. The browsers of laps, streets and crossings
// run to their last rows; the last lap's record is edited in its dialog
// (a number, a length, wrong keys the edit refuses), written, and read back
// in the same dialog opened for viewing; the last crossing's name likewise.
// The log stays quiet.
#include "journeys/DiskFullSteps.h"
#include "journeys/Journey.h"
#include "journeys/PoliceFiles.h"
#include "journeys/StreetSteps.h"

#include "kernel/layers/streets/layer/LayerStn.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QLineEdit>
#include <QPointer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace streetrecordsjourney {

using journey::TCity;
using journey::TJourney;
using journey::TScript;

const QString cPassword = QStringLiteral("Nove-Heslo-2026");
const QString cLapBrowser = QStringLiteral("Seznam úseků uliční sítě");
const QString cLapRecord = QStringLiteral("Úseky uliční sítě");
const QString cCrossingBrowser = QStringLiteral("Křižovatky uliční sítě");
const QString cCrossingRecord = QStringLiteral("Křižovatka uliční sítě");
const QString cAddressBrowser = QStringLiteral("Adresní body");

QString EditText(QWidget* Window, const QString& Name)
{
    // The edit may lie on a page not shown at the moment.
    const auto* edit = Window ? Window->findChild<QLineEdit*>(Name) : nullptr;
    return edit ? edit->text() : QStringLiteral("<no %1>").arg(Name);
}

struct TSeen
{
    bool Delivered = false;
    QStringList LastLap;
    QStringList LastStreet;
    QStringList LastCrossing;
    QString LengthAfterWrongKeys;
    QString NumberShown;
    QString LengthShown;
    QStringList LapRowAfter;
    QString CrossingNameShown;
    QStringList LastAddress;
    QString AddressSaid;
};

// The record dialog Title opened by the browser's tool Tool on its current
// row, filled by Fill; Look sees it once the keys are in, before it closes
// with Close.
TScript RecordOfCurrentRow(TJourney& J, QWidget* Browser, QString Tool, QString Title,
                           std::function<void(TJourney&, QWidget*)> Fill, std::function<void(QWidget*)> Look,
                           QString Close)
{
    journey::ClickBrowserTool(J, Browser, Tool);
    auto shown = J.Window(Title);
    QWidget* record = co_await shown;
    Fill(J, record);
    auto typed = J.Pause(100);
    co_await typed;
    Look(record);
    J.Click(record, Close);
    auto gone = J.Gone(Title);
    co_await gone;
}

// "Vyhledat → Adresní body ...": Said gets a message shown before the
// browser or instead of it; Last the browser's last row; the browser left
// with Escape.
TScript BrowseAddresses(TJourney& J, int Streets, QString& Said, QStringList& Last)
{
    J.ChooseMenu({QStringLiteral("Vyhledat"), QStringLiteral("Adresní body ...")});
    auto shown = J.Until(QStringLiteral("the address points or a message"), []() -> QWidget* {
        QWidget* front = TJourney::FrontWindow();
        if (!TJourney::MessageText(front).isEmpty())
            return front;
        return TJourney::ShownWindow(cAddressBrowser);
    });
    QWidget* answer = co_await shown;
    Said = TJourney::MessageText(answer);
    if (!Said.isEmpty()) {
        J.Key(answer, Qt::Key_Return);
        auto closed = J.UntilTrue(QStringLiteral("the message closed"),
                                  [] { return TJourney::MessageText(TJourney::FrontWindow()).isEmpty(); });
        co_await closed;
    }
    auto browser = J.Window(cAddressBrowser);
    QPointer<QWidget> addresses = co_await browser;
    auto rows = J.UntilTrue(QStringLiteral("the address points listed"), [addresses] {
        QTreeView* grid = journey::NetworkGrid(addresses);
        return grid && grid->model()->rowCount() > 0;
    });
    co_await rows;
    QPointer<QTreeView> grid = journey::NetworkGrid(addresses);
    J.Key(grid, Qt::Key_End, Qt::ControlModifier);
    auto atEnd = J.UntilTrue(QStringLiteral("the last address point"), [grid, Streets] {
        const QStringList row = journey::CurrentRow(grid);
        for (const QString& cell : row)
            if (cell == QString::number(Streets))
                return true;
        return false;
    });
    co_await atEnd;
    Last = journey::CurrentRow(grid);
    auto gone = journey::CloseBrowser(J, addresses, cAddressBrowser);
    co_await gone;
}

TScript Steps(TJourney& J, const TCity& City, TSeen& S)
{
    auto delivered = journey::DeliverAndLogInAgain(J, City, cPassword, S.Delivered);
    co_await delivered;

    // The laps: to the last one, its record edited and read back.
    QPointer<QWidget> laps;
    auto lastLap = journey::LapBrowserAtTheLastLap(J, City, laps);
    co_await lastLap;
    QTreeView* lapGrid = journey::NetworkGrid(laps);
    const QString lastCrossing = QString::number(City.LastLap().Crossing2);
    S.LastLap = journey::CurrentRow(lapGrid);
    auto edited = RecordOfCurrentRow(
        J, laps, QStringLiteral("EditBtn"), cLapRecord,
        [&S](TJourney& J, QWidget* Record) {
            J.Type(Record, QStringLiteral("CommunicationNumberEdi"), QStringLiteral("MK-4008"));
            // Letters are no length: the edit keeps only the digits typed.
            journey::ClickPage(Record, QStringLiteral("Parametry"));
            J.Type(Record, QStringLiteral("LengthEdi"), QStringLiteral("8x1y2"));
        },
        [&S](QWidget* Record) { S.LengthAfterWrongKeys = EditText(Record, QStringLiteral("LengthEdi")); },
        QStringLiteral("OKBtn"));
    co_await edited;
    auto viewed = RecordOfCurrentRow(
        J, laps, QStringLiteral("ShowBtn"), cLapRecord,
        [](TJourney&, QWidget* Record) { journey::ClickPage(Record, QStringLiteral("Parametry")); },
        [&S](QWidget* Record) {
            S.NumberShown = EditText(Record, QStringLiteral("CommunicationNumberEdi"));
            S.LengthShown = EditText(Record, QStringLiteral("LengthEdi"));
        },
        QStringLiteral("Návrat"));
    co_await viewed;
    S.LapRowAfter = journey::CurrentRow(lapGrid);
    auto lapsGone = journey::CloseBrowser(J, laps, cLapBrowser);
    co_await lapsGone;

    QPointer<QWidget> streets;
    auto streetBrowser = journey::OpenNetworkBrowser(J, QStringLiteral("Ulice ..."), QStringLiteral("Seznam ulic"),
                                                     streets);
    co_await streetBrowser;
    auto lastStreet = journey::ToLastRow(J, journey::NetworkGrid(streets), TCity::StreetName(City.Streets));
    co_await lastStreet;
    S.LastStreet = journey::CurrentRow(journey::NetworkGrid(streets));
    auto streetsGone = journey::CloseBrowser(J, streets, QStringLiteral("Seznam ulic"));
    co_await streetsGone;

    QPointer<QWidget> crossings;
    auto crossingBrowser =
        journey::OpenNetworkBrowser(J, QStringLiteral("Křižovatky ..."), cCrossingBrowser, crossings);
    co_await crossingBrowser;
    auto lastCrossingRow = journey::ToLastRow(J, journey::NetworkGrid(crossings), lastCrossing);
    co_await lastCrossingRow;
    S.LastCrossing = journey::CurrentRow(journey::NetworkGrid(crossings));
    auto named = RecordOfCurrentRow(
        J, crossings, QStringLiteral("EditBtn"), cCrossingRecord,
        [](TJourney& J, QWidget* Record) {
            J.Type(Record, QStringLiteral("NameEdi"), QStringLiteral("Náměstí Míru"));
        },
        [](QWidget*) {}, QStringLiteral("OKBtn"));
    co_await named;
    auto crossingViewed = RecordOfCurrentRow(
        J, crossings, QStringLiteral("ShowBtn"), cCrossingRecord,
        [](TJourney&, QWidget*) {},
        [&S](QWidget* Record) { S.CrossingNameShown = EditText(Record, QStringLiteral("NameEdi")); },
        QStringLiteral("Návrat"));
    co_await crossingViewed;
    auto crossingsGone = journey::CloseBrowser(J, crossings, cCrossingBrowser);
    co_await crossingsGone;

    // The address points, their street names taken from the network.
    auto addresses = BrowseAddresses(J, City.Streets, S.AddressSaid, S.LastAddress);
    co_await addresses;

    auto ended = journey::EndThroughTheMenu(J);
    co_await ended;
}

TEST(StreetRecordsJourney, ACitysBrowsersRunToTheirLastRowsAndItsRecordsAreEditedWhole)
{
    const TCity city{1200, 5, true};
    TJourney j;
    TSeen seen;
    const int code = j.Run([&](TJourney& J) { return Steps(J, city, seen); });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(seen.Delivered);
    EXPECT_TRUE(seen.LastLap.contains(QString::number(city.LastLap().Crossing1)))
        << seen.LastLap.join(u'|').toStdString();
    EXPECT_TRUE(seen.LastStreet.contains(QString::number(city.Streets))) << seen.LastStreet.join(u'|').toStdString();
    EXPECT_TRUE(seen.LastCrossing.contains(QStringLiteral("Křižovatka %1").arg(city.LastLap().Crossing2)))
        << seen.LastCrossing.join(u'|').toStdString();
    EXPECT_EQ(seen.LengthAfterWrongKeys, QStringLiteral("812"));
    EXPECT_EQ(seen.NumberShown, QStringLiteral("MK-4008"));
    EXPECT_TRUE(seen.LengthShown.startsWith(QStringLiteral("812"))) << seen.LengthShown.toStdString();
    EXPECT_TRUE(seen.LapRowAfter.contains(QStringLiteral("MK-4008"))) << seen.LapRowAfter.join(u'|').toStdString();
    EXPECT_EQ(seen.CrossingNameShown, QStringLiteral("Náměstí Míru"));
    // The last address point: the last street's, named after it.
    EXPECT_TRUE(seen.AddressSaid.isEmpty()) << seen.AddressSaid.toStdString();
    EXPECT_TRUE(seen.LastAddress.contains(TCity::StreetName(city.Streets)))
        << seen.LastAddress.join(u'|').toStdString();
    EXPECT_TRUE(seen.LastAddress.contains(QString::number(TCity::Address(city.Streets, city.Laps - 1))))
        << seen.LastAddress.join(u'|').toStdString();
}

// ---- a full disk under the record's save

const char* const cFullDiskTest = "StreetRecordsJourney.DISABLED_TheLapRecordSavedOntoAFullDisk";

struct TFullSeen
{
    bool Delivered = false;
    bool Filled = false;
    QString Said;
    QString NumberAfterFull;
    QString NumberAfterRoom;
    QStringList RowAfterRoom;
};

// The last lap's record: its number typed and saved ("OK"); Said gets the
// message that came instead of the dialog's closing, if any.
TScript SaveLastLapNumber(TJourney& J, QWidget* Laps, QString Number, QString& Said)
{
    journey::ClickBrowserTool(J, Laps, QStringLiteral("EditBtn"));
    auto shown = J.Window(cLapRecord);
    QWidget* record = co_await shown;
    J.Type(record, QStringLiteral("CommunicationNumberEdi"), Number);
    J.Click(record, QStringLiteral("OKBtn"));
    auto answered = J.Until(QStringLiteral("the record saved or a message"), []() -> QWidget* {
        QWidget* front = TJourney::FrontWindow();
        if (!TJourney::MessageText(front).isEmpty())
            return front;
        return TJourney::ShownWindow(cLapRecord) ? nullptr : TJourney::ShownWindow(cLapBrowser);
    });
    QWidget* answer = co_await answered;
    Said = TJourney::MessageText(answer);
    if (!Said.isEmpty()) {
        J.Key(answer, Qt::Key_Return);
        auto closed = J.Gone(cLapRecord);
        co_await closed;
    }
}

TScript ShownLastLapNumber(TJourney& J, QWidget* Laps, QString& Number)
{
    auto viewed = RecordOfCurrentRow(
        J, Laps, QStringLiteral("ShowBtn"), cLapRecord, [](TJourney&, QWidget*) {},
        [&Number](QWidget* Record) { Number = EditText(Record, QStringLiteral("CommunicationNumberEdi")); },
        QStringLiteral("Návrat"));
    co_await viewed;
}

// A city's network on a data folder of a small disk; the disk filled up by
// another file, the last lap's number saved; the other file deleted, the
// same save again.
TEST(StreetRecordsJourney, DISABLED_TheLapRecordSavedOntoAFullDisk)
{
    TJourney j;
    const QString disk = journey::DataOnASmallDisk(j, QStringLiteral("size=64m,mode=0700"));
    ASSERT_FALSE(disk.isEmpty()) << "the case runs in a namespace that " << journey::cDiskVariable << " names";
    // The refused save is the one fault this journey strikes.
    j.ExpectInLog(TLayerStn::StreetLapWriteError);
    const TCity city{200, 8};
    TFullSeen seen;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto delivered = journey::DeliverAndLogInAgain(J, city, cPassword, seen.Delivered);
        co_await delivered;
        QPointer<QWidget> laps;
        auto lastLap = journey::LapBrowserAtTheLastLap(J, city, laps);
        co_await lastLap;

        seen.Filled = journey::FillDiskToTheLastByte(disk);
        auto full = SaveLastLapNumber(J, laps, QStringLiteral("MK-PLNY"), seen.Said);
        co_await full;
        auto afterFull = ShownLastLapNumber(J, laps, seen.NumberAfterFull);
        co_await afterFull;

        QFile::remove(disk + QStringLiteral("/zaloha-fotografii.bin"));
        QString saidWithRoom;
        auto withRoom = SaveLastLapNumber(J, laps, QStringLiteral("MK-PLNY"), saidWithRoom);
        co_await withRoom;
        auto afterRoom = ShownLastLapNumber(J, laps, seen.NumberAfterRoom);
        co_await afterRoom;
        seen.RowAfterRoom = journey::CurrentRow(journey::NetworkGrid(laps));
        auto gone = journey::CloseBrowser(J, laps, cLapBrowser);
        co_await gone;
        auto ended = journey::EndThroughTheMenu(J);
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(seen.Delivered);
    EXPECT_TRUE(seen.Filled);
    // Said: what failed and that the stored record stayed as it was.
    EXPECT_TRUE(seen.Said.contains(TLayerStn::StreetLapWriteError)) << seen.Said.toStdString();
    EXPECT_TRUE(seen.Said.contains(QStringLiteral("disk je plný"))) << seen.Said.toStdString();
    EXPECT_TRUE(seen.Said.contains(TLayerStn::EditNotSavedText.trimmed())) << seen.Said.toStdString();
    EXPECT_EQ(seen.NumberAfterFull, QString());
    EXPECT_EQ(seen.NumberAfterRoom, QStringLiteral("MK-PLNY"));
    EXPECT_TRUE(seen.RowAfterRoom.contains(QStringLiteral("MK-PLNY"))) << seen.RowAfterRoom.join(u'|').toStdString();
}

TEST(StreetRecordsJourney, ALapRecordSavedOntoAFullDiskIsSaidKeptAsItWasAndWithRoomIsWritten)
{
    journey::RunOnASmallDisk(cFullDiskTest);
}

// ---- a full disk under the address points' street names

const char* const cNamesOnAFullDiskTest = "StreetRecordsJourney.DISABLED_TheAddressNamesTakenOntoAFullDisk";

struct TNamesSeen
{
    bool Delivered = false;
    bool Filled = false;
    QString SaidFull;
    QStringList LastFull;
    QString SaidRoom;
    QStringList LastRoom;
};

// The city's address points on a data folder of a small disk, the disk
// filled up by another file before their first browse; the other file
// deleted, the browse again.
TEST(StreetRecordsJourney, DISABLED_TheAddressNamesTakenOntoAFullDisk)
{
    TJourney j;
    const QString disk = journey::DataOnASmallDisk(j, QStringLiteral("size=64m,mode=0700"));
    ASSERT_FALSE(disk.isEmpty()) << "the case runs in a namespace that " << journey::cDiskVariable << " names";
    const TCity city{300, 5, true};
    // The refused update is the one fault this journey strikes: the store's
    // line of its first refused rename and the message, once each.
    j.ExpectInLog(QStringLiteral("UPDATE \"Address\" SET StreetName = 'Ulice 0001'"));
    j.ExpectInLog(QStringLiteral("Aktualizace názvů ulic se nezdařila"));
    TNamesSeen seen;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto delivered = journey::DeliverAndLogInAgain(J, city, cPassword, seen.Delivered);
        co_await delivered;
        seen.Filled = journey::FillDiskToTheLastByte(disk);
        auto full = BrowseAddresses(J, city.Streets, seen.SaidFull, seen.LastFull);
        co_await full;
        QFile::remove(disk + QStringLiteral("/zaloha-fotografii.bin"));
        auto room = BrowseAddresses(J, city.Streets, seen.SaidRoom, seen.LastRoom);
        co_await room;
        auto ended = journey::EndThroughTheMenu(J);
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(seen.Delivered);
    EXPECT_TRUE(seen.Filled);
    // Said once: what failed, why, and that the names stay as they were.
    EXPECT_TRUE(seen.SaidFull.contains(QStringLiteral("Aktualizace názvů ulic se nezdařila")) &&
                seen.SaidFull.contains(QStringLiteral("disk je plný")) &&
                seen.SaidFull.contains(QStringLiteral("dosavadní názvy")))
        << seen.SaidFull.toStdString();
    EXPECT_FALSE(seen.LastFull.contains(TCity::StreetName(city.Streets))) << seen.LastFull.join(u'|').toStdString();
    EXPECT_EQ(seen.SaidRoom, QString());
    EXPECT_TRUE(seen.LastRoom.contains(TCity::StreetName(city.Streets))) << seen.LastRoom.join(u'|').toStdString();
}

TEST(StreetRecordsJourney, TheAddressPointsStreetNamesRefusedByAFullDiskAreSaidOnceAndTakenWithRoom)
{
    journey::RunOnASmallDisk(cNamesOnAFullDiskTest);
}

// ---- the program ended with a record open in its dialog

const char* const cEndedFolderVariable = "KARBO_JOURNEY_STREET_ENDED_FOLDER";
const char* const cEndedTest = "StreetRecordsJourney.DISABLED_TheProgramEndedWithALapRecordOpen";
const TCity cEndedCity{300, 8};

// The program that is ended: a fresh installation's first login, the city
// delivered, the last lap's record open in its dialog with a number typed;
// it says so and waits to be ended.
TEST(StreetRecordsJourney, DISABLED_TheProgramEndedWithALapRecordOpen)
{
    const QString folder = qEnvironmentVariable(cEndedFolderVariable);
    ASSERT_FALSE(folder.isEmpty()) << "run by the journey that ends it, which names " << cEndedFolderVariable;
    TJourney j;
    ASSERT_TRUE(journey::UseDataFolderOf(j, folder));
    j.Run([&](TJourney& J) -> TScript {
        bool delivered = false;
        auto deliveredCity = journey::DeliverAndLogInAgain(J, cEndedCity, cPassword, delivered);
        co_await deliveredCity;
        if (!delivered)
            co_return;
        QPointer<QWidget> laps;
        auto lastLap = journey::LapBrowserAtTheLastLap(J, cEndedCity, laps);
        co_await lastLap;
        journey::ClickBrowserTool(J, laps, QStringLiteral("EditBtn"));
        auto shown = J.Window(cLapRecord);
        QWidget* record = co_await shown;
        J.Type(record, QStringLiteral("CommunicationNumberEdi"), QStringLiteral("MK-ZAB"));
        auto typed = J.UntilTrue(QStringLiteral("the number typed"), [record] {
            return EditText(record, QStringLiteral("CommunicationNumberEdi")) == QStringLiteral("MK-ZAB");
        });
        co_await typed;
        journey::MarkReached(folder, QStringLiteral("editing"));
        auto ended = J.UntilTrue(QStringLiteral("the end (the dialog closed first)"),
                                 [] { return !TJourney::ShownWindow(cLapRecord); }, 600000);
        co_await ended;
        journey::MarkReached(folder, QStringLiteral("dialog-closed"));
    });
    ADD_FAILURE() << "the program was not ended";
}

enum class TEnd { Killed, Terminated };

void PrintTo(TEnd End, std::ostream* Os)
{
    *Os << (End == TEnd::Killed ? "Killed" : "Terminated");
}

class StreetRecordsJourneyEnd : public testing::TestWithParam<TEnd>
{
};

TEST_P(StreetRecordsJourneyEnd, AProgramEndedWithALapRecordOpenLeavesItAsStoredAndTheNextStartEditsIt)
{
    TJourney j;
    const QString folder = QFileInfo(j.File(QStringLiteral("karbolinex.asc"))).absolutePath();
    QProcess ended;
    const bool editing =
        journey::StartSecondProgramUntil(ended, cEndedFolderVariable, folder, cEndedTest, QStringLiteral("editing"));
    bool endedByItself = true;
    if (GetParam() == TEnd::Killed) {
        ended.kill();
        ended.waitForFinished(10000);
    } else {
        // Told to end (a logout of the desktop), the program closes in order.
        ended.terminate();
        endedByItself = ended.waitForFinished(60000);
        if (!endedByItself) {
            ended.kill();
            ended.waitForFinished(10000);
        }
    }
    const QByteArray output = ended.readAll();
    ASSERT_TRUE(editing) << "the program never got to the record:\n" << output.toStdString();
    EXPECT_TRUE(endedByItself) << "the program did not end within 60 s of SIGTERM";

    QStringList loginMessages;
    QString numberAfter = QStringLiteral("(not seen)");
    QString numberSaved = QStringLiteral("(not seen)");
    QString said;
    const int code = j.Run([&](TJourney& J) -> TScript {
        // The ended program's folder and its user are free at once.
        auto loggedIn = journey::LogInAs(J, QStringLiteral("ADMIN"), cPassword, QString());
        co_await loggedIn;
        loginMessages = J.LoginMessages;
        QPointer<QWidget> laps;
        auto lastLap = journey::LapBrowserAtTheLastLap(J, cEndedCity, laps);
        co_await lastLap;
        auto before = ShownLastLapNumber(J, laps, numberAfter);
        co_await before;
        auto saved = SaveLastLapNumber(J, laps, QStringLiteral("MK-NOVE"), said);
        co_await saved;
        auto after = ShownLastLapNumber(J, laps, numberSaved);
        co_await after;
        auto gone = journey::CloseBrowser(J, laps, cLapBrowser);
        co_await gone;
        auto closed = journey::EndThroughTheMenu(J);
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(loginMessages.isEmpty()) << loginMessages.join(QStringLiteral(" | ")).toStdString();
    // What the dialog held was never saved: the record is as delivered.
    EXPECT_EQ(numberAfter, QString());
    EXPECT_TRUE(said.isEmpty()) << said.toStdString();
    EXPECT_EQ(numberSaved, QStringLiteral("MK-NOVE"));
}

INSTANTIATE_TEST_SUITE_P(StreetRecordsJourney, StreetRecordsJourneyEnd, testing::Values(TEnd::Killed, TEnd::Terminated),
                         testing::PrintToStringParamName());

// ---- the program killed in the middle of the address points' names

const char* const cNamingTest = "StreetRecordsJourney.DISABLED_TheProgramKilledWhileTheAddressNamesAreTaken";
const TCity cNamedCity{1500, 5, true};

// The program that is killed: the city delivered, then its address points'
// first browse, which takes their street names from the network; in the
// middle of that run it says so and holds still until it is killed.
TEST(StreetRecordsJourney, DISABLED_TheProgramKilledWhileTheAddressNamesAreTaken)
{
    const QString folder = qEnvironmentVariable(cEndedFolderVariable);
    ASSERT_FALSE(folder.isEmpty()) << "run by the journey that kills it, which names " << cEndedFolderVariable;
    TJourney j;
    ASSERT_TRUE(journey::UseDataFolderOf(j, folder));
    j.Run([&](TJourney& J) -> TScript {
        bool delivered = false;
        auto deliveredCity = journey::DeliverAndLogInAgain(J, cNamedCity, cPassword, delivered);
        co_await deliveredCity;
        if (!delivered)
            co_return;
        J.ChooseMenu({QStringLiteral("Vyhledat"), QStringLiteral("Adresní body ...")});
        auto struck = J.UntilTrue(QStringLiteral("the middle of the names' run"), [&] {
            if (TJourney::ShownWindow(cAddressBrowser))
                return true;
            if (!journey::InTheMiddle(QStringLiteral("Aktualizace názvů ulic"), 0.2))
                return false;
            journey::MarkReachedAndHold(folder, QStringLiteral("naming"));
            return true;
        }, 60000);
        co_await struck;
        journey::MarkReached(folder, QStringLiteral("named"));
    });
    ADD_FAILURE() << "the program was not killed";
}

TEST(StreetRecordsJourney, AProgramKilledWhileTheAddressNamesAreTakenLeavesThemToTheNextBrowse)
{
    TJourney j;
    const QString folder = QFileInfo(j.File(QStringLiteral("karbolinex.asc"))).absolutePath();
    QProcess killed;
    const bool naming =
        journey::StartSecondProgramUntil(killed, cEndedFolderVariable, folder, cNamingTest, QStringLiteral("naming"));
    killed.kill();
    killed.waitForFinished(10000);
    const QByteArray output = killed.readAll();
    ASSERT_TRUE(naming) << "the program never got to the middle of the names:\n" << output.toStdString();
    ASSERT_FALSE(journey::WasReached(folder, QStringLiteral("named"))) << output.toStdString();

    QStringList loginMessages;
    QString said = QStringLiteral("(not seen)");
    QStringList last;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = journey::LogInAs(J, QStringLiteral("ADMIN"), cPassword, QString());
        co_await loggedIn;
        loginMessages = J.LoginMessages;
        auto browsed = BrowseAddresses(J, cNamedCity.Streets, said, last);
        co_await browsed;
        auto ended = journey::EndThroughTheMenu(J);
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(loginMessages.isEmpty()) << loginMessages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(said.isEmpty()) << said.toStdString();
    // The run the kill broke off is taken again to its end.
    EXPECT_TRUE(last.contains(TCity::StreetName(cNamedCity.Streets))) << last.join(u'|').toStdString();
}

// ---- wrong input in the street's record dialog

struct TWrongInput
{
    const char* Name;
    QList<std::pair<QString, QString>> Typed;
    // The refusal said, the dialog staying open.
    QString Said;
};

void PrintTo(const TWrongInput& C, std::ostream* Os)
{
    *Os << C.Name;
}

class StreetRecordsJourneyWrongInput : public testing::TestWithParam<TWrongInput>
{
};

// The last street's record opened from the street browser, the case's
// input typed and confirmed with Enter; the refusal read, the dialog left
// with "Návrat", the record opened for viewing.
TEST_P(StreetRecordsJourneyWrongInput, IsRefusedInTheDialogAndTheStreetStaysAsStored)
{
    const TWrongInput& c = GetParam();
    const TCity city{30, 3};
    TJourney j;
    j.ExpectInLog(c.Said);
    bool delivered = false;
    QString said = QStringLiteral("(nothing)");
    bool stayedOpen = false;
    QString nameAfter, dateAfter;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto deliveredCity = journey::DeliverAndLogInAgain(J, city, cPassword, delivered);
        co_await deliveredCity;
        QPointer<QWidget> streets;
        auto browser = journey::OpenNetworkBrowser(J, QStringLiteral("Ulice ..."), QStringLiteral("Seznam ulic"), streets);
        co_await browser;
        auto last = journey::ToLastRow(J, journey::NetworkGrid(streets), TCity::StreetName(city.Streets));
        co_await last;
        journey::ClickBrowserTool(J, streets, QStringLiteral("EditBtn"));
        auto shown = J.Window(QStringLiteral("Ulice"));
        QPointer<QWidget> record = co_await shown;
        QString lastEdit;
        for (const auto& [edit, text] : c.Typed) {
            J.Type(record, edit, text);
            lastEdit = edit;
        }
        auto typed = J.Pause(100);
        co_await typed;
        J.Key(TJourney::Control(record, lastEdit), Qt::Key_Return);
        auto answered = J.Until(QStringLiteral("a refusal or the dialog closed"), [record]() -> QWidget* {
            QWidget* front = TJourney::FrontWindow();
            if (!TJourney::MessageText(front).isEmpty())
                return front;
            return record && record->isVisible() ? nullptr : TJourney::ShownWindow(QStringLiteral("Seznam ulic"));
        });
        QWidget* answer = co_await answered;
        said = TJourney::MessageText(answer);
        if (!said.isEmpty()) {
            J.Key(answer, Qt::Key_Return);
            auto closed = J.UntilTrue(QStringLiteral("the refusal closed"),
                                      [] { return TJourney::MessageText(TJourney::FrontWindow()).isEmpty(); });
            co_await closed;
            stayedOpen = record && record->isVisible();
            if (stayedOpen) {
                J.Click(record, QStringLiteral("Návrat"));
                auto gone =
                    J.UntilTrue(QStringLiteral("the record closed"), [record] { return !record || !record->isVisible(); });
                co_await gone;
            }
        }
        journey::ClickBrowserTool(J, streets, QStringLiteral("ShowBtn"));
        auto viewShown = J.Window(QStringLiteral("Ulice"));
        QWidget* view = co_await viewShown;
        nameAfter = EditText(view, QStringLiteral("NameEdi"));
        dateAfter = EditText(view, QStringLiteral("RiseDateEdi"));
        J.Click(view, QStringLiteral("Návrat"));
        auto viewGone = J.Gone(QStringLiteral("Ulice"));
        co_await viewGone;
        auto browserGone = journey::CloseBrowser(J, streets, QStringLiteral("Seznam ulic"));
        co_await browserGone;
        auto ended = journey::EndThroughTheMenu(J);
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(delivered);
    EXPECT_TRUE(said.contains(c.Said)) << said.toStdString();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(nameAfter, TCity::StreetName(city.Streets));
    EXPECT_EQ(dateAfter, QString());
}

INSTANTIATE_TEST_SUITE_P(
    StreetRecordsJourney, StreetRecordsJourneyWrongInput,
    testing::Values(TWrongInput{"NameOfAnother", {{QStringLiteral("NameEdi"), QStringLiteral("Ulice 0001")}},
                                QStringLiteral("Jméno ulice je již použito!")},
                    TWrongInput{"NoName", {{QStringLiteral("NameEdi"), QString()}},
                                QStringLiteral("Jméno ulice musí být zadáno!")},
                    TWrongInput{"NoSuchDay", {{QStringLiteral("RiseDateEdi"), QStringLiteral("31.2.2020")}},
                                QStringLiteral("Datum zavedení komunikace je neplatné")},
                    TWrongInput{"NoSuchMonth", {{QStringLiteral("RiseDateEdi"), QStringLiteral("15.13.2020")}},
                                QStringLiteral("Datum zavedení komunikace je neplatné")}),
    testing::PrintToStringParamName());

} // namespace streetrecordsjourney
