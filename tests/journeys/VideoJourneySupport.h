#pragma once
// What the video journeys set up and look for: the street network that the
// recording car drove (delivered into its tables, as its supplier does),
// the video files the car brings back, a manager filled from them through
// the managers' browser, the video passport panel of the identification
// window and the viewer window.
#include "journeys/Journey.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/SmallRecords.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

class TLayerVID;
class TfrmVidIdent;
class TTwVideoViewer;

namespace journey {

std::shared_ptr<TLayerVID> VideoLayer();

// The street network comes from its supplier straight into the network's
// tables; the program only reads it and edits its records in place. One lap
// Lap of street Street, its record in "StreetNet_Lap" and its line from
// From to To in "StreetNet_Obj" (the tables made when missing), as the
// delivery leaves them. The layer sees the tables from the next login on.
bool DeliverStreetLap(const TStreetLap& Lap, int32_t Street, const TMapCoordF& From, const TMapCoordF& To);

// The name the recording car gives the video of one drive: Prefix (two
// characters, the recording), the section's two crossings (eight digits
// each, in the direction driven), the day and the lane, with Ext.
QString RecordedVideoName(const QString& Prefix, const TStreetLap& Driven, const QDate& Day, int Lane,
                          const QString& Ext);

// A video file Name in Folder (made when missing), as the car leaves it; a
// manager that keeps the video's place never reads what is in it.
bool WriteRecordedVideo(const QString& Folder, const QString& Name);

// What the batch filling of a manager counted.
struct TFilled
{
    QString Processed;
    QString Unplaced;
};

// A new video manager filled from the car's video files in Folder, as a
// person does: "Nástroje → Videopasport → Správa videopasportu", a new
// manager Manager with Description, made active; "Dávkové naplnění obsahu
// správce videopasportu" with Folder and Ext typed in, the stored path as
// entered, "Start" until Files files are processed, "Konec"; the browser
// closed with Escape. Counts gets what the dialog counted.
TScript FillVideoManager(TJourney& J, QString Manager, QString Description, QString Folder, QString Ext, int Files,
                         TFilled& Counts);

// What the recording car drove and brought back: the section Section of
// street Street, its line from From to To, and its video files (Files of
// them) in Folder, with the extension Ext.
struct TDrive
{
    TStreetLap Section;
    int32_t Street = 0;
    TMapCoordF From;
    TMapCoordF To;
    QString Folder;
    QString Ext;
    int Files = 1;
};

// The drive's section delivered into the network (DeliverStreetLap; Delivered
// tells whether it was written), the same user's next login with Password,
// from which the network layer has it, and a new manager Manager with
// Description filled from the drive's video files (FillVideoManager).
TScript FillFromDrive(TJourney& J, TDrive Drive, QString Manager, QString Description, bool& Delivered,
                      TFilled& Counts, QString Password = QStringLiteral("Nove-Heslo-2026"));

// The map of the active window zoomed in at At (1 : Scale or finer) with
// the zoom mode, which is then broken off; ends when the identification
// runs again, chosen from "Režimy" when it did not come back by itself.
TScript ZoomInAndIdentify(TJourney& J, TMapCoordF At, double Scale);

// The video passport panel of the identification window, while it shows
// records.
TfrmVidIdent* ShownVideoPanel();
// "Zavřít" in the viewer, until the viewer is hidden and the video mode has
// ended.
TScript CloseVideoViewer(TJourney& J);
// The viewer tool window, shown or not; and only while shown.
TTwVideoViewer* VideoViewer();
TTwVideoViewer* ShownVideoViewer();

} // namespace journey
