#pragma once
// The choice of one or several databases of a database session: the SQL
// query wizard adds the chosen ones to its tree, the accident export takes
// one. Each row shows a database name; the status bar shows the focused
// database's path (shortened to the panel) and its number of tables.
// Main thread only.
#include "kernel/forms/BaseForm.h"
#include "kernel/ida/IdaIntf.h"

#include <QStringList>

class QToolButton;
class QWidget;
class TcrStatusBar;
class TcrTreeView;
struct TVirtualNode;

// The row of a database.
struct TSelectDbRow
{
    QString Name;
    QString Path;
};

// Path with a trailing delimiter, shortened to at most MaxChars characters:
// the root part is kept (the first three characters, or the delimiter that
// begins the path) and leading folders give way to "../" until it fits.
QString ShortenedDbPath(const QString& Path, int MaxChars);

class TfrmSelectDb : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmSelectDb(QWidget* Owner = nullptr);
    ~TfrmSelectDb() override;

    // Several databases: true with the selected names, in tree order.
    static bool Execute(const IidaSessionPtr& Session, QStringList& DatabaseNames);
    // One database, under Caption when given: true with the focused row's name.
    static bool Selekce(const IidaSessionPtr& Session, QString& DatabaseName, const QString& Caption);

    // The status texts for the focused row.
    void UpdateStatus();
    QList<TSelectDbRow> RowsShown() const;
    // OK or a double click: without a focused row the information stays.
    void sbtOKClick();

    QWidget* pnlTool = nullptr;
    QToolButton* sbtOK = nullptr;
    QToolButton* sbtNavrat = nullptr;
    TcrTreeView* Tree = nullptr;
    TcrStatusBar* stbStatus = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Fill();

    IidaSessionPtr FSess;
};
