#pragma once
// The video-track graphic file of a video manager ("<manager>_OBJ" in the
// video database): an ordinary graphic file holding one track object per
// section with video. Opening makes sure that it carries what the video
// layer relies on: a palette, level 1 of the video tracks and, once the
// shared definition table "VIDEO_DEF" exists, the link "VIDEO" to it.
//
// Main thread only, as every graphic file.
#include "kernel/grffiles/GrfFile.h"

#include <memory>

class IVidObjFile : public virtual IGrfFile
{
};
using IVidObjFilePtr = std::shared_ptr<IVidObjFile>;

inline const QString VidObjLevelName = QStringLiteral("Uliční úseky s videopasportem");

class TVidObjFile : public TGrfFile, public virtual IVidObjFile
{
public:
    using TGrfFile::TGrfFile;

    // Table of Database, created when missing with CanCreate, in the session
    // "local" with LocalSession, else in the database manager's default
    // session. Null with Error: idaNotImplemented without the server client
    // or the database manager, else the open's error.
    static IVidObjFilePtr Open(const QString& Database, const QString& Table, bool CanCreate, TIdaError& Error,
                               bool LocalSession = false);

private:
    // The palette, the level and the link where they are missing; a refused
    // insert is not reported.
    void EnsureDefinitions(const QString& SessionName, const QString& Database);
};
