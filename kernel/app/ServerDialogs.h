#pragma once
// What the application server knows, shown to an administrator: the
// sessions connected to it, to which a message can be sent or which can be
// ended, and the server's plug-in modules with their statistics.
#include "kernel/base/services/Asc.h"
#include "kernel/base/ServiceTypes.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/BaseForm.h"

#include <QUuid>

class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TfrmConnectedClients : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmConnectedClients(QWidget* Owner = nullptr);
    ~TfrmConnectedClients() override;

    TcrTreeView* trvClients = nullptr;
    TcrTVHeaderPopupMenu* pmnHeader = nullptr;
    QLabel* stbClients = nullptr;
    QAction* actSendMessage = nullptr;
    QAction* actHaltRelation = nullptr;
    TClientDataTable FClients;

    static void Execute();

    // Copies the server's table of sessions into the list.
    void Reload();
    // A click on another column's header makes it the sort column.
    // The actions' state from the selection and the user's rights.
    void UpdateActions();
    // Posts the message to every selected session but this program's own.
    void PostToSelected(TAscMsgType MsgType, const QString& Params);
    void actSendMessageExecute();
    void actHaltRelationExecute();

    // The session shown in a node.
    const TClientData* Client(PVirtualNode Node) const;

    // The text of a session in a column, this program being session OwnCID.
    static QString CellText(const TClientData& Client, int Column);
    // The order of two sessions by a column: texts without regard to case,
    // times less than a second apart equal.
    static int Compare(const TClientData& A, const TClientData& B, int Column);

    static const QStringList SendMessageRight;
    static const QStringList HaltRelationRight;

private:
    TReceiveMessageEvent FOldReceiveMessage;
    int FOwnCID = 0;
};

class TPluginInfoDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TPluginInfoDlg(QWidget* Owner = nullptr);

    // One module of the server.
    struct TPlugin
    {
        QUuid Id;
        QString Name;
        int Major = 0;
        int Minor = 0;
        bool Active = false;
        QString Status;
    };

    TcrTreeView* Tree = nullptr;
    QPlainTextEdit* InfoEdi = nullptr;
    QPushButton* sbtStatis = nullptr;
    QLabel* StatusBar = nullptr;

    static void Execute();

    // Reads the server's list of modules into the tree.
    void LoadPlugins();
    void sbtStatisClick();

    // The server's XML list of modules; empty for an empty or bad text.
    static QList<TPlugin> ParsePlugins(const QString& Xml);
    // The report lines of the statistics' XML; false when it cannot be read.
    static bool StatisticsLines(const QString& Xml, QStringList& Lines);

protected:
    void FormShown() override;
};
