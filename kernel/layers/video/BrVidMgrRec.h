#pragma once
// One video manager as the manager list and the manager selection give it.
#include <QString>
#include <cstdint>

enum tVidStatus : uint8_t { vsOK = 0, vsErrLink = 1 };

struct tVidMgrRec
{
    QString VidMgrName;
    double CreationDate = 0; // TDateTime
    QString Description;
    int32_t RecordCount = 0;
    // The selection leaves it vsOK.
    tVidStatus Status = vsOK;
};
