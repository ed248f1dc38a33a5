#pragma once
// A list of users and groups with how far each holds a right: users by full
// name before groups by name, the members of a group below it. The rights
// administration shows a right's holders in it; the dialog "Vybrat
// oprávněné uživatele/skupiny" offers it for picking users and groups.
//
// Main thread only.
#include "kernel/forms/BaseForm.h"
#include "kernel/users/RightsFile.h"

#include <QString>
#include <memory>

class QPushButton;
class TcrTreeView;
class IUsersFile;
class IGroupsFile;
class IMembershipFile;
struct TVirtualNode;

class TJustifFrame : public TxFrame
{
    Q_OBJECT

public:
    explicit TJustifFrame(QWidget* Owner = nullptr);
    ~TJustifFrame() override;

    // The data of one entry of the list.
    struct TEntry
    {
        uint32_t ID = 0;
        TRightKind Kind = rkUser;
        TRightValidity Validity = rvNone;
        QString Text;
    };

    const TJustificationArray& Justifications() const { return FJustifications; }
    // Stores the array and refills the list.
    void SetJustifications(const TJustificationArray& Value);
    // The selected top-level entries in the order of the list.
    TJustificationArray Selected() const;
    // How many top-level entries are selected (members do not count).
    int SelectedCount() const;

    // The entry of a node; null for none.
    const TEntry* Entry(TVirtualNode* Node) const;
    // The colour an entry's text is drawn in.
    QColor TextColor(TVirtualNode* Node) const;

    TcrTreeView* vstJustif = nullptr;

private:
    void FillTree();

    std::shared_ptr<IUsersFile> FUsersFile;
    std::shared_ptr<IGroupsFile> FGroupsFile;
    std::shared_ptr<IMembershipFile> FMembershipFile;
    TJustificationArray FJustifications;
};

class TfrmJustif : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmJustif(QWidget* Owner = nullptr);

    // Selected is emptied; true with the chosen entries when the dialog is
    // closed with OK.
    static bool Execute(const TJustificationArray& Justifications, TJustificationArray& Selected);

    // The dialog's modal show goes through the resource module's seam.
    bool DoExecute() override;
    void UpdateButtons();

    TJustifFrame* JustifFrame = nullptr;
    QPushButton* sbtOK = nullptr;
    QPushButton* sbtCancel = nullptr;
};
