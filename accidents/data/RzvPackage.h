#pragma once
// The ZIP archives in which the collision places and the accident
// descriptions travel between the police department's server, this program
// and the external users it exports to. Each holds the store file of one
// database of the embedded engine with the package's tables.
//
// An archive that comes from outside is unpacked only when every entry is
// safe: a relative name without "..", no link, no device, and all entries
// together no larger than cRzvUnpackLimit. Anything else refuses the whole
// archive before a byte is written, so a hostile archive never places a
// file outside the folder it is unpacked into, nor fills the disk. Any
// thread; the calls share nothing.
#include <QString>
#include <QStringList>

#include <cstdint>

// The most that the entries of one archive may expand to: the packages are
// a few megabytes, a store of a whole region some hundreds.
inline constexpr uint64_t cRzvUnpackLimit = uint64_t(2) << 30; // 2 GiB

// Unpacks every file of Archive into Folder (which must exist), keeping the
// entries' relative folders. False with the reason in Error when the archive
// cannot be read, an entry is refused (nothing is written then) or a file
// cannot be written (what was written is removed again).
bool RzvUnpack(const QString& Archive, const QString& Folder, QString& Error);

// Writes Archive anew with the files given (each stored under its own name
// without folder, deflated). The archive is written under a temporary name
// beside it and renamed when complete, so that a failure never leaves a
// half archive nor destroys the previous one. False with the reason in Error.
bool RzvPack(const QString& Archive, const QStringList& Files, QString& Error);

// The hidden file beside Archive that RzvPack writes before the rename; one
// left by a run that was killed is no archive and is never to be kept.
QString RzvPartFile(const QString& Archive);

// The names of the entries of Archive, in their order; empty when it cannot
// be read.
QStringList RzvEntries(const QString& Archive);
