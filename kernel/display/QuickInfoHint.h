#pragma once
// The quick-info hint of a map window: while the selection or the
// identification mode runs and the pointer rests over an object, a small
// window beside the pointer names the object, counts the documents linked to
// it and shows one of its pictures (paging through several by the wheel or
// by itself).
//
// The map window keeps the hint's state (TWindowHint) and builds its lines
// with BuildWindowHint; the hint window (TPictureHint, PictureHint.h) is only told
// "%WINDOWHINT:" + the window's number and fetches the lines and the picture
// from that window, so that whatever shows hints needs nothing but the text.
// Main thread only.
#include "kernel/base/MapOMDTypes.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/PictureIntf.h"
#include "kernel/base/Records.h"
#include "kernel/base/SnapTypes.h"
#include "kernel/grffiles/DocumentLinkFile.h"

#include <QFrame>
#include <QList>
#include <QString>
#include <functional>


// One line of the hint with its colour: 0 black, 255 red (the colour
// numbers of the system's palette).
struct TWindowHintLine
{
    uint32_t Color = 0;
    QString Text;
    bool operator==(const TWindowHintLine&) const = default;
};
inline constexpr uint32_t HintBlack = 0;
inline constexpr uint32_t HintRed = 255;

// A picture document of the object under the pointer.
struct TWindowHintDoc
{
    TDocumentLink Link;
    QString Name;
    QDateTime Date;
};

// The state of a window's hint. Times are milliseconds of the window's clock.
struct TWindowHint
{
    bool MouseIn = false;
    TMapCoordF LastPos;
    qint64 LastMove = 0;
    TSnapInfo Info;
    QList<TWindowHintLine> Text;
    int DocIndex = 0;
    QList<TWindowHintDoc> Docs;
    IPicturePtr Picture;
    bool SlideShow = false;
    qint64 ShowTime = 0;
};

// Where the documents of a shared file live: the shared-files layer finds the
// file by the database and table parts of its name. Unset (or false) while
// that layer does not exist: its objects then show no documents.
using TSharedDocFinder =
    std::function<bool(const QString& DatabasePart, const QString& TablePart, QString& FileDatabase,
                       QString& FileTable)>;

// The lines, documents and picture of the hint for the object Hint.Info
// (not ltNone), as the settings ask: the first line names the object, then
// the document counts, the shown picture's name and date, and red lines for
// failures of the documents' storage. Reading the picture runs as a process
// of the process control; aborting that process stops the read.
void BuildWindowHint(TWindowHint& Hint, const TWindowHintCfg& Cfg);

// The finder of shared files; returns the one it replaces.
TSharedDocFinder SetSharedDocFinder(TSharedDocFinder Finder);
