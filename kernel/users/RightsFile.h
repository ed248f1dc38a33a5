#pragma once
// The rights table of the configuration database: one record per user or
// group (both kinds of identifier share the key "ID"), its right set stored
// as the set's text. TRightsFile is the only way the program reads and writes
// these records. Beside it the justifications: which users and groups hold a
// right or a section of rights, and how fully.
//
// Every operation answers by its result and shows nothing; the callers turn
// failures into messages. Used on the main thread only, like every table file.
#include "kernel/base/DynArrays.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/users/RightsObj.h"

#include <QList>

// A record of the table.
struct TTableRightsRec
{
    uint32_t ID = 0;
    QString Data; // the set's text: "name=True" or "name=False", each line ended by CR LF
    THistoryRec History;
};
using TTableRightsRecArray = QList<TTableRightsRec>;

// How much of a right or of a section of rights is held.
enum TRightValidity : uint8_t { rvNone, rvPart, rvFull };
using TRightValidities = QList<TRightValidity>;

struct TJustificationRec
{
    uint32_t ID = 0;
    TRightKind Kind = rkUser;
    TRightValidity Validity = rvNone;
    bool operator==(const TJustificationRec&) const = default;
};
using TJustificationArray = QList<TJustificationRec>;

// One record per user identifier (kind rkUser), then one per group identifier
// (rkGroup), each in the order given, all with that validity.
TJustificationArray MakeJustifications(const TCardinalDynArray& Users, const TCardinalDynArray& Groups,
                                       TRightValidity Validity);
void MakeJustifications(const TCardinalDynArray& Users, const TCardinalDynArray& Groups, TRightValidity Validity,
                        TJustificationArray& Result);
// The identifiers of the users and of the groups, each in the order of the
// input; validities are not looked at.
void SplitJustifications(const TJustificationArray& Justifications, TCardinalDynArray& Users,
                         TCardinalDynArray& Groups);

TidaTableOpenOptions RightsOpenOptions();

class IRightsFile : public virtual IidaFile
{
public:
    // A new set with the record's identifier, text and history (kind rkUser);
    // false and Obj null when there is no such record or no table.
    virtual bool ObjectRead(uint32_t ID, IRightsObjectPtr& Obj) = 0;
    // Modifies the record of Obj's identifier, or adds one.
    virtual bool ObjectWrite(const IRightsObjectPtr& Obj) = 0;
    // False when there is no such record.
    virtual bool ObjectDelete(uint32_t ID) = 0;
    // The sets of all listed identifiers in one filtered pass: aObjects has
    // the length of aIDs, entry i belongs to aIDs[i] (an identifier listed
    // twice fills its first place) and stays null without a record. An empty
    // list is read at once, without the table.
    virtual bool ObjectsRead(const TCardinalDynArray& aIDs, TRightsArray& aObjects) = 0;
};
using IRightsFilePtr = std::shared_ptr<IRightsFile>;

class TRightsFile : public TIdaFile, public virtual IRightsFile
{
public:
    using TIdaFile::TIdaFile;

    // Binds the table of the configuration database of the registry's server
    // client in the session "applic" without opening it: the first operation
    // opens it and 10 s without work close it again. Null without the
    // database manager.
    static IRightsFilePtr Attach();
    // The same over a session and database of the caller's, for the owner and
    // application whose table it is.
    static IRightsFilePtr Attach(const IidaSessionPtr& Session, const QString& Database, uint32_t Owner,
                                 const QString& AppName);
    // Opens it now in the database manager's application session; null on
    // failure, with the open-table message when ShowMsg.
    static IRightsFilePtr Open(bool ShowMsg);

    bool ObjectRead(uint32_t ID, IRightsObjectPtr& Obj) override;
    bool ObjectWrite(const IRightsObjectPtr& Obj) override;
    bool ObjectDelete(uint32_t ID) override;
    bool ObjectsRead(const TCardinalDynArray& aIDs, TRightsArray& aObjects) override;

private:
    void RecToRecord(const TTableRightsRec& Rec, void* Record) const;
    TTableRightsRec RecordToRec(const void* Record) const;
    static IRightsObjectPtr MakeObject(const TTableRightsRec& Rec);
    bool FindID(uint32_t ID, void* Record);
};
