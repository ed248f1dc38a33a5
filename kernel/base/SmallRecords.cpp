#include "kernel/base/SmallRecords.h"

QString TStreetLap::ToString() const
{
    return QString::number(Crossing1) + QStringLiteral(" - ") + QString::number(Crossing2);
}

bool TSyncTablePermition::Permited(uint32_t Server) const
{
    const QString all = u';' + Servers + u';';
    const bool listed = all.contains(u';' + QString::number(Server) + u';');
    switch (Kind) {
    case stpkCommon: return true;
    case stpkGranted: return listed;
    case stpkDenied: return !listed;
    }
    return false;
}

bool TSyncTablePermition::ExclusivePermited(uint32_t Server) const
{
    return Kind == stpkGranted && Servers == QString::number(Server);
}

uint16_t MakeTargetID(TTarget Target, TWinID WinID) { return uint16_t(WinID * 256 + Target); }

TDrawEditedObject NextDrawObjectMode(TDrawEditedObject Mode)
{
    switch (Mode) {
    case deoBasic: return deoContour;
    case deoContour: return deoHide;
    default: return deoBasic;
    }
}

TArchiveActRec4 ArchiveActToV4(const TArchiveActRec& Act)
{
    TArchiveActRec4 r;
    r.GroupId = Act.GroupId;
    r.OriginalServerId = Act.OriginalServerId;
    r.OriginalId = int32_t(Act.OriginalId);
    r.User = Act.User;
    r.GrfTableName = Act.GrfTableName;
    r.GroupName = Act.GroupName;
    r.ObjectName = Act.ObjectName;
    r.Street = Act.Street;
    r.UpdateTime = Act.UpdateTime;
    r.Rect = Act.Rect;
    r.GrfCount = Act.GrfCount;
    r.DbCount = Act.DbCount;
    return r;
}

QStringList StreetLapStateTexts;
QStringList StreetLapStateKeys;
QString StreetLapStateList;
