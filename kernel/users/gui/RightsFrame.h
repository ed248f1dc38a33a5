#pragma once
// The tree of every registered right under "Všechna práva", sections and
// rights captioned with their Czech descriptions. It edits the rights of
// one user or one group with check boxes, or shows for every right which
// users and groups hold it. The right sets come through the rights manager
// only.
//
// Main thread only.
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/users/RightsFile.h"
#include "kernel/users/RightsObj.h"

#include <QList>
#include <QString>
#include <memory>

class TcrTreeView;
class TRightsMgr;
class IUsersFile;
class IGroupsFile;
struct TVirtualNode;

enum TRightWorkingMode : uint8_t { rwmAll, rwmUser, rwmGroup };
enum TRightLevel : uint8_t { rlSection, rlRight };

class TRightsNodeData
{
public:
    explicit TRightsNodeData(TVirtualNode* aOwner) : Owner(aOwner) {}

    TVirtualNode* Owner;
    TRightLevel Level = rlSection;
    // The right's full name, or a section's path (Settings\Cfg).
    QString RightAction;
    // The right's position in the registry; a section keeps that of the
    // right that made it.
    int Index = 0;
    QString PartRightAction;
    QString PartRightDesc;

    const QList<uint32_t>& CurrentUsers() const { return FCurrentUsers; }
    const QList<uint32_t>& CurrentGroups() const { return FCurrentGroups; }
    // Positions that existed keep their validity, new ones are rvNone.
    void SetCurrentUsers(const QList<uint32_t>& Value);
    void SetCurrentGroups(const QList<uint32_t>& Value);
    TRightValidities UsersValidities;
    TRightValidities GroupsValidities;

    // The i-th user (group) holding the right; 0 when there is none.
    uint32_t Users(int I) const;
    uint32_t Groups(int I) const;
    int UserCount() const;
    int GroupCount() const;

    // An identifier that is not in the current list is ignored and does not
    // exist.
    void UserAdd(uint32_t UserID);
    void UserDelete(uint32_t UserID);
    bool UserExists(uint32_t UserID) const;
    void UsersAdd(const QList<uint32_t>& IDs);
    void UsersDelete(const QList<uint32_t>& IDs);
    bool UsersExists(const QList<uint32_t>& IDs, bool AtLeastOne) const;
    void UsersClear();
    void GroupAdd(uint32_t GroupID);
    void GroupDelete(uint32_t GroupID);
    bool GroupExists(uint32_t GroupID) const;
    void GroupsAdd(const QList<uint32_t>& IDs);
    void GroupsDelete(const QList<uint32_t>& IDs);
    bool GroupsExists(const QList<uint32_t>& IDs, bool AtLeastOne) const;
    void GroupsClear();
    void Add(const QList<uint32_t>& Users, const QList<uint32_t>& Groups);
    void Delete(const QList<uint32_t>& Users, const QList<uint32_t>& Groups);
    bool Exists(const QList<uint32_t>& Users, const QList<uint32_t>& Groups) const;
    void Clear();

    // A section's validities from its children, then its parent's.
    void Update();
    // One entry per current user, then per group, whose validity is not
    // rvNone.
    TJustificationArray Justifications() const;

private:
    QList<uint32_t> FCurrentUsers;
    QList<uint32_t> FCurrentGroups;
};
using TRightsNodeDataPtr = std::shared_ptr<TRightsNodeData>;

class TRightsFrame : public TxFrame
{
    Q_OBJECT

public:
    explicit TRightsFrame(QWidget* Owner = nullptr);
    ~TRightsFrame() override;

    TRightWorkingMode WorkingMode() const { return FWorkingMode; }
    void SetWorkingMode(TRightWorkingMode Value);
    uint32_t ID() const { return FID; }
    void SetID(uint32_t Value);

    // Fills the tree.
    virtual bool Activate();
    // Refreshes check states and validities.
    virtual void Update();
    // The edited set in rwmUser and rwmGroup; false (and a log line) in rwmAll.
    bool SaveToObject(IRightsObjectPtr& Obj);

    // The tree's body layout, without check states, under Section + "\TRightsFrame".
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section);
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section);

    // The tree's width at which every entry, opened or not, shows its name
    // whole beside its indentation and check box.
    int WantedWidth() const;

    TRightsNodeData* Data(TVirtualNode* Node) const;
    TVirtualNode* Root() const;

    TcrTreeView* trvRights = nullptr;

private:
    void LoadRights();
    void ReadRightsObjects();
    void BuildTree();
    TVirtualNode* AddNode(TVirtualNode* Parent, TRightLevel Level, int Index, const QString& FullName,
                          const QString& Name, const QString& Desc);
    void RefreshTree();
    void RefreshNode(TVirtualNode* Node, int Pass);
    void SetTwoStep(TVirtualNode* Node, bool Checked);
    void Checked(TVirtualNode* Node);

    TRightsMgr* FRights = nullptr;
    std::shared_ptr<IUsersFile> FUsersFile;
    std::shared_ptr<IGroupsFile> FGroupsFile;
    TRightWorkingMode FWorkingMode = rwmAll;
    uint32_t FID = 0;
    bool FActivated = false;
    bool FIDDefined = false;
    bool FBuilding = false;
    QList<uint32_t> FCurrentUsers;
    QList<uint32_t> FCurrentGroups;
    TRightsArray FUsersRights;
    TRightsArray FGroupsRights;
};
