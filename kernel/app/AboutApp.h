#pragma once
// Who and what the running program is: its name and version, the pieces it
// was built with, how it is connected to the application server, the map
// layers and application modules, the application variables, the system,
// memory and monitors, and the installation the server reports.
#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/BaseForm.h"

#include <functional>

class QLabel;
class QPushButton;

// One line of the tree: its depth (0 top level), name and value.
struct TAboutNode
{
    int Level = 0;
    QString Name;
    QString Value;
    bool operator==(const TAboutNode&) const = default;
};

// A monitor as the dialog describes it.
struct TAboutScreen
{
    bool Primary = false;
    int Width = 0;
    int Height = 0;
    int Dpi = 0;
};

class TfrmAboutApp : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmAboutApp(QWidget* Owner = nullptr);

    QLabel* imgLogo = nullptr;
    QLabel* lblAppName = nullptr;
    QLabel* lblCompanyName = nullptr;
    QLabel* lblFileDescription = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblLegalCopyright = nullptr;
    QLabel* lblHomePage = nullptr;
    TcrTreeView* Tree = nullptr;
    QPushButton* sbtClose = nullptr;

    static void Execute();

    // The application's name: the server's when connected, else the
    // executable's name.
    static QString AppNameText();
    // The tree's lines in order.
    static QList<TAboutNode> Nodes();
    // One application variable "name=value" as name and value: the text
    // before the first "=" and after the last; without "=" the whole text.
    static TAboutNode AppVarNode(const QString& Item);
    // The monitor lines: "Monitory" on the first, unnamed after.
    static QList<TAboutNode> ScreenNodes(const QList<TAboutScreen>& Screens);
    // Opens the web address; a failure beeps.
    void lblHomePageClick();

    // The program's web address.
    static const QString HomePage;
    // How an address is opened; tests replace it.
    static std::function<bool(const QString& Url)> OpenUrl;

protected:
    void FormShown() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};
