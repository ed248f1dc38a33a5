#pragma once
// Types through which the code below the system administration and the
// application-server client speaks to them (their interfaces are in
// MapServices.h), and the two dialogs of the system administration that lower
// code opens. Those dialogs belong to the administration's user interface:
// code calls them here, the interface installs itself at start-up, and tests
// answer them. QtCore only.
#include "kernel/base/DynArrays.h"
#include "kernel/base/Records.h"
#include "kernel/base/UserRecords.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

// The three default groups of the rights, in this order; a right registered
// with one of them is held by that group by default. Their codes are "G",
// "U" and "A".
enum TSystemGroup : uint8_t { sgGuests, sgUsers, sgAdministrators };
extern const std::array<QString, 3> SystemGroupCodes;

// Kinds of the messages that travel between the clients of the application
// server; stored as one byte: never reorder.
enum TAscMsgType : uint8_t {
    mtNone, mtHalt, mtDialog, mtApplication, mtUpdateClients, mtUpdateCache, mtUpdateDigInfo,
    mtUpdateSharing, mtUpdateDsps, mtUpdateCfg, mtUpdateRights, mtUpdateFileAccess, mtSynchronization,
    mtTransfer, mtUpdateCodeBook
};
constexpr int AscMsgTypeCount = mtUpdateCodeBook + 1;

// A received message: the sender's user identifier (0 for the server's
// operator) and the message text.
using TReceiveMessageEvent = std::function<void(uint32_t Sender, const QString& Msg)>;

// How the application-server client hands out synchronised key values:
// online from the server, or offline from the client's own reserve.
enum TSyncKeyMode : uint8_t { smOnline, smOffline };

// What a change did to a synchronised table's record, as the server is told.
enum TSyncTableAction : uint8_t { taNone, taAdd, taModify, taRemove };

// Application modules that have a database of their own in the application
// record. Only the modules that the program names so far are listed; the
// enumeration runs from amArchive to amCommonUserInfo, and the documentation
// archive keeps the number 33 by which callers pass it.
enum TAppModule : uint8_t {
    amArchive = 0,
    amWCE,
    amPE,
    amREM,
    amStreetView,
    amCodebook,
    amCompany,
    amTD,
    amTemplate,
    amPelmo = 33,
    amCommonUserInfo = 35,
};
constexpr int AppModuleCount = 36;

// The users browser in its multiple-choice form: offers the entries of Kind
// (users, groups, ...) with IDs preselected and leaves the chosen ones in IDs. True
// when the choice was confirmed; false, IDs untouched, while no browser is
// installed.
class TbrwUsersInfo
{
public:
    using TMultiSelectProc = std::function<bool(TUserInfoKind Kind, TCardinalDynArray& IDs)>;
    static bool MultiSelect(TUserInfoKind Kind, TCardinalDynArray& IDs);
    // Installs the browser; returns the one it replaces.
    static TMultiSelectProc SetMultiSelect(TMultiSelectProc Proc);
};

// The dialog that edits the parts of a person's name. True when confirmed;
// false, the name untouched, while no dialog is installed.
class TfrmUserName
{
public:
    using TExecuteProc = std::function<bool(TUserName& UserName)>;
    static bool Execute(TUserName& UserName);
    // Installs the dialog; returns the one it replaces.
    static TExecuteProc SetExecute(TExecuteProc Proc);
};
