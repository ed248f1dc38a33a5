#pragma once
// What the video journeys set up and look for: a manager's section with its
// video and track, the video passport panel of the identification window and
// the viewer window.
#include "kernel/base/MapTypes.h"
#include "kernel/layers/video/VidFile.h"

#include <QString>
#include <memory>

class TLayerVID;
class TfrmVidIdent;
class TTwVideoViewer;

namespace journey {

std::shared_ptr<TLayerVID> VideoLayer();

// One video record of Rec written into the manager's section table (made with
// Description when new) and the section's line from From to To into its track
// file, in the direction of the record's video.
bool WriteVideoSection(const QString& Manager, const QString& Description, const tVidFileRec& Rec,
                       const TMapCoordF& From, const TMapCoordF& To);

// The video passport panel of the identification window, while it shows
// records.
TfrmVidIdent* ShownVideoPanel();
// The viewer tool window, shown or not; and only while shown.
TTwVideoViewer* VideoViewer();
TTwVideoViewer* ShownVideoViewer();

} // namespace journey
