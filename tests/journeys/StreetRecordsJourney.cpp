// A city's street network as its office works with it: delivered by its
// supplier (streets, laps between crossings, crossings, the laps' lines),
// seen from the next login on. The browsers of laps, streets and crossings
// run to their last rows; the last lap's record is edited in its dialog
// (a number, a length, wrong keys the edit refuses), written, and read back
// in the same dialog opened for viewing; the last crossing's name likewise.
// The log stays quiet.
#include "journeys/DiskFullSteps.h"
#include "journeys/Journey.h"
#include "journeys/StreetSteps.h"

#include "kernel/layers/streets/layer/LayerStn.h"

#include <QFile>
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

TScript Steps(TJourney& J, const TCity& City, TSeen& S)
{
    auto first = journey::FirstLogIn(J, cPassword);
    co_await first;
    S.Delivered = journey::DeliverCity(City);
    auto again = journey::LogOutAndIn(J, cPassword);
    co_await again;

    // The laps: to the last one, its record edited and read back.
    QPointer<QWidget> laps;
    auto lapBrowser = journey::OpenNetworkBrowser(J, QStringLiteral("Úseky ..."), cLapBrowser, laps);
    co_await lapBrowser;
    QTreeView* lapGrid = journey::NetworkGrid(laps);
    const QString lastCrossing = QString::number(City.LastLap().Crossing2);
    auto lastLap = journey::ToLastRow(J, lapGrid, lastCrossing);
    co_await lastLap;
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
    J.Key(laps, Qt::Key_Escape);
    auto lapsGone = J.Gone(cLapBrowser);
    co_await lapsGone;

    QPointer<QWidget> streets;
    auto streetBrowser = journey::OpenNetworkBrowser(J, QStringLiteral("Ulice ..."), QStringLiteral("Seznam ulic"),
                                                     streets);
    co_await streetBrowser;
    auto lastStreet = journey::ToLastRow(J, journey::NetworkGrid(streets), TCity::StreetName(City.Streets));
    co_await lastStreet;
    S.LastStreet = journey::CurrentRow(journey::NetworkGrid(streets));
    J.Key(streets, Qt::Key_Escape);
    auto streetsGone = J.Gone(QStringLiteral("Seznam ulic"));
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
    J.Key(crossings, Qt::Key_Escape);
    auto crossingsGone = J.Gone(cCrossingBrowser);
    co_await crossingsGone;

    auto ended = journey::EndThroughTheMenu(J);
    co_await ended;
}

TEST(StreetRecordsJourney, ACitysBrowsersRunToTheirLastRowsAndItsRecordsAreEditedWhole)
{
    const TCity city{400, 8};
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
        auto first = journey::FirstLogIn(J, cPassword);
        co_await first;
        seen.Delivered = journey::DeliverCity(city);
        auto again = journey::LogOutAndIn(J, cPassword);
        co_await again;
        QPointer<QWidget> laps;
        auto lapBrowser = journey::OpenNetworkBrowser(J, QStringLiteral("Úseky ..."), cLapBrowser, laps);
        co_await lapBrowser;
        auto lastLap = journey::ToLastRow(J, journey::NetworkGrid(laps), QString::number(city.LastLap().Crossing2));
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
        J.Key(laps, Qt::Key_Escape);
        auto gone = J.Gone(cLapBrowser);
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

} // namespace streetrecordsjourney
