#pragma once
// The names and numbers the road and the street network write on their
// objects and read back in many places: the object and pile kinds, the keys
// of the objects' application data, the documents store's session, the
// images of the record buttons and the time a statement may run. One definition, so that a key written by one
// part of a layer is the key another part looks for. Header only.
#include <QString>
#include <cstdint>

namespace netnames {

// The kinds of the networks' graphic objects.
inline constexpr uint8_t PointKind = 1;
inline constexpr uint8_t LineKind = 2;
inline constexpr uint8_t AreaKind = 3;
inline constexpr uint8_t TextKind = 4;

// The kinds of the elements of the layers' piles.
inline constexpr uint8_t PileLineKind = 2;
inline constexpr uint8_t PileTextKind = 5;
inline constexpr uint8_t PileSymbolKind = 8;

// The session the documents store and its link tables are opened in.
inline const QString DocumentSessionName = QStringLiteral("applic");

// The images of the record and the documents buttons of the networks'
// lists and dialogs; a list's documents column shows DocumentsShowImage.
enum TNetImage : int { ShowImage = 131, EditImage = 133, DocumentsShowImage = 137, DocumentsEditImage = 138 };

// Every statement of the networks' selections and lists may run this long.
inline constexpr int SqlTimeout = 60000;

// The application data of the road network's objects.
inline const QString AdRoadNumber = QStringLiteral("RoadNumber");
inline const QString AdRoadClass = QStringLiteral("RoadClass");
inline const QString AdMainRoadClass = QStringLiteral("MainRoadClass");
inline const QString AdJunction1 = QStringLiteral("Junction1");
inline const QString AdJunction2 = QStringLiteral("Junction2");
inline const QString AdJunctionNumber = QStringLiteral("JunctionNumber");
inline const QString AdJunctionCharacter = QStringLiteral("JunctionCharacter");

// The application data of the street network's objects.
inline const QString AdStreetNumber = QStringLiteral("StreetNumber");
inline const QString AdCrossing1 = QStringLiteral("Crossing1");
inline const QString AdCrossing2 = QStringLiteral("Crossing2");
inline const QString AdCrossingNumber = QStringLiteral("CrossingNumber");
inline const QString AdMainStreetNumber = QStringLiteral("MainStreetNumber");
inline const QString AdCrossingType = QStringLiteral("CrossingType");
inline const QString AdShoulders = QStringLiteral("Shoulders");
inline const QString AdGid = QStringLiteral("Gid");
inline const QString AdCommunicationClass = QStringLiteral("CommunicationClass");
inline const QString AdCommunicationType = QStringLiteral("CommunicationType");
inline const QString AdCommunicationNumber = QStringLiteral("CommunicationNumber");

} // namespace netnames
