#pragma once
// A level as the running application describes it: which object kinds it
// holds and what users may edit on its objects. The application interface
// of the graphic-file layer hands these out; a level the application does
// not describe is free for every kind. QtCore only.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/DbActions.h"
#include "kernel/base/GrfIdt.h"

#include <QString>
#include <cstdint>

// How a new object of the level is tied to the street network.
enum TGrfAppStreetLap : uint8_t {
    rlNone, rlAuto, rlAutoCross, rlUser, rlUserCross, rlForceUser, rlForceUserCross,
    rlNearAuto, rlNearAutoCross, rlNearUser, rlNearUserCross, rlNearForceUser, rlNearForceUserCross
};
enum TGrfAppAddress : uint8_t { adNone, adAuto, adUser, adForceUser };
enum TGrfAppTextLabel : uint8_t { tlNone, tlAuto, tlUser };

struct TGrfAppLevelRec
{
    QString Section;
    uint16_t Number = 0;
    QString Name;
    // The object kinds (0 to 15) the level allows.
    TDroKinds Kinds = {};
    bool AllowEditAttributes = true;
    bool AllowEditParams = true;
    bool AllowEditLabelText = true;
    bool AllowMoreElements = true;
    TGrfAppStreetLap StreetLap = rlNone;
    TGrfAppAddress Address = adNone;
    TGrfAppTextLabel TextLabel = tlNone;
    QString Style = {};
    TMapScaleRange DefaultScaleRange = {};
    // The actions allowed on objects of the level.
    TDBActions PermitActions = {};
    // The application keeps the level present and named as registered in
    // every file that has its section. (Last, so that records written out
    // by position keep their meaning.)
    bool LevelSync = false;
};
