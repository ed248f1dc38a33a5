#pragma once
// The browsers and record dialogs of the road network, reached by class name
// (kernel/forms/ClassCreators.h) so that the road-network layer works, and
// can be tested, without the widget library that provides them.
//
// Parameters (in and out):
// - the browsers "TRoadBrw", "TRoadLapBrw", "TJunctionBrw": "Select" (bool;
//   false lists the table), and for a pick the key, written back when the
//   user confirms: "RoadNumber" (text), "Junction1" and "Junction2", or
//   "JunctionNumber";
// - the dialogs "TRoadDlg", "TRoadLapDlg", "TJunctionDlg": "Rec" (the address
//   of a TRoadRec, TRoadLapRec or TJunctionRec, as quintptr, changed only on
//   OK) and "Edit" (bool). The answer is the user's OK.
#include <QString>
#include <QVariant>

inline const QString RoadBrwClass = QStringLiteral("TRoadBrw");
inline const QString RoadLapBrwClass = QStringLiteral("TRoadLapBrw");
inline const QString JunctionBrwClass = QStringLiteral("TJunctionBrw");
inline const QString RoadDlgClass = QStringLiteral("TRoadDlg");
inline const QString RoadLapDlgClass = QStringLiteral("TRoadLapDlg");
inline const QString JunctionDlgClass = QStringLiteral("TJunctionDlg");

inline const QString RdnParamSelect = QStringLiteral("Select");
inline const QString RdnParamRoadNumber = QStringLiteral("RoadNumber");
inline const QString RdnParamJunction1 = QStringLiteral("Junction1");
inline const QString RdnParamJunction2 = QStringLiteral("Junction2");
inline const QString RdnParamJunctionNumber = QStringLiteral("JunctionNumber");
inline const QString RdnParamRec = QStringLiteral("Rec");
inline const QString RdnParamEdit = QStringLiteral("Edit");

// The record a dialog's parameters point at; null when they point at none.
template <class TRec>
TRec* RdnParamRecord(const QVariantMap& Params)
{
    return reinterpret_cast<TRec*>(Params.value(RdnParamRec).value<quintptr>());
}
template <class TRec>
QVariant RdnRecordParam(TRec& Rec)
{
    return QVariant::fromValue(reinterpret_cast<quintptr>(&Rec));
}
