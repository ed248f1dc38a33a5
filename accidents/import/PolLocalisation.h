#pragma once
// Where an imported police accident lies on the reduced network of the
// graphic file it is imported into: node points on level 1 (the node's
// number in Store2), node areas on level 3 (Store1 0, Store2 the node) and
// section areas on level 4 (Store1 and Store2 the end nodes). The police's
// own node numbers in the record are checked against the geometry; what was
// found or kept is told as an information line of the progress run.
//
// Also the search distance for the nearest node, kept by the cross-test
// dialog among the logged-in user's form settings, and the street, district
// and cadastral area from the layers that exist. Main thread only.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/SmallRecords.h"

#include <QList>
#include <functional>

#include <cstdint>
#include <memory>

struct TNehodaPolRec;
class IGrfFile;
class IGrfObject;

// The information lines, "%s" the accident's identifier, "%d" a node.
extern const QString cLocNodeByPolice;    // "Nehoda %s zařazena k uzlu <b>%d</b> policií (graficky nezařazena)"
extern const QString cLocNodeOther;       // "Nehoda %s graficky zařazena k uzlu <b>%d</b>. Policií připojena k uzlu: <b>%d</b>"
extern const QString cLocSectionByPolice; // "Nehoda %s zařazena k úseku <b>%d-%d</b> policií (graficky nezařazena)"
extern const QString cLocNearestNode;     // "Nehoda mimo uzlovou síť %s zařazena graficky k nejbližšímu uzlu <b>%d</b>"
extern const QString cLocNoNearestNode;   // "Nehodu mimo uzlovou síť %s se nepodařilo graficky zařadit k nejbližšímu uzlu"

// The nodes' levels of the reduced network.
inline constexpr uint16_t cLevelNodes = 1;
inline constexpr uint16_t cLevelNodeAreas = 3;
inline constexpr uint16_t cLevelSectionAreas = 4;

// The distance in map units within which an accident off the network is
// given its nearest node: the logged-in user's setting, 1000 when the user
// has none, 0 when the configuration table or the user's record cannot be
// read.
int32_t LocalizeDistance();

// The detail files' reference of R to the network at point P of File:
// Red1, Red2 and the road kind DruhKomunikace, with the information lines.
// Distance is the search distance for the nearest node.
void FindLocalisation(TNehodaPolRec& R, const TMapCoordF& P, IGrfFile& File, int32_t Distance);

// The single file's reference: the first node or section area that holds P
// gives Red1 and Red2; the road kind stays.
void FindSingleLocalisation(TNehodaPolRec& R, const TMapCoordF& P, IGrfFile& File);

// The street lap and street, the district and the cadastral area of the
// accident's point object, each from its layer when the layer manager has
// it (0 otherwise).
void LocateInLayers(TNehodaPolRec& R, const std::shared_ptr<IGrfObject>& G);
// The same into the four fields given.
void LocateInLayers(TStreetLap& Lap, int32_t& Street, int32_t& District, int32_t& Cadaster,
                    const std::shared_ptr<IGrfObject>& G);

// Every area of Levels (level by level in the order given) that meets P's
// neighbourhood and whose contour holds P (not a point in a hole), handed to
// Found with its two stored numbers in reading order; the read's result.
TReadResult AreasHolding(IGrfFile& File, const TMapCoordF& P, const QList<uint16_t>& Levels,
                         const std::function<void(int32_t Store1, int32_t Store2)>& Found);
