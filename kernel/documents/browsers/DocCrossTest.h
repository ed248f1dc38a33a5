#pragma once
// The integrity test of one document store and its link file, "Křížový
// test dokumentace": links to documents or objects that do not exist,
// documents of a missing topic, duplicates, documents no object links,
// damaged contents and parts without a head. Each run lists, selects
// (a new selection of the faulty documents that the caller may take) or
// repairs and deletes what it finds, in a log-mode progress run and, by
// default, one undo step. The walks use duplicates of the store and the
// link file, so the caller's cursors stay where they are. Main thread only.
#include "kernel/documents/browsers/BrwDocumentSite.h"
#include "kernel/forms/BaseForm.h"

#include <QList>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;

enum TDocTestType { ttDocLink, ttDocSite, ttDocPart };
enum TDocTestActionType { taList, taRepair, taDelete };
// Ordered by strength: a stronger result of a record wins.
enum TDocTestResultType { trOk, trList, trRepair, trDelete };

// The record a test looks at: a link row, a head or a part (by Kind); a
// test may change it (a repair writes it back) and name a twin document.
struct TDocTestRecord
{
    TDocTestType Kind = ttDocSite;
    TDocumentLinkRec Link;
    TDocumentSiteRec Head;
    int32_t PartDoc = 0;
    int32_t Part = 0;
    int32_t Twin = 0;
};

using TOnDocTestObject = std::function<TDocTestResultType(const QString& Name, TDocTestRecord& Rec,
                                                          QString& ErrorText, QString& RepairText)>;

struct TDocCrossTest
{
    TDocTestType TestType = ttDocSite;
    QString Name;
    QString Description;
    QString Hint;
    bool Use = false;
    TDocTestActionType ActionType = taList;
    TOnDocTestObject OnTestObject;
};
using TDocCrossTests = QList<TDocCrossTest>;

class TDocCrossTestDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TDocCrossTestDlg(QWidget* Owner = nullptr);
    ~TDocCrossTestDlg() override;

    // Shows the dialog for the store and its link file (may be null) over
    // the caller's selection of documents; true when the user took the
    // found documents as the new selection, which SelectFile then is.
    static bool Execute(const IDocumentSiteFilePtr& DocSiteFile, const IDocumentLinkFilePtr& DocLinkFile,
                        IidaTablePtr& SelectFile, const TOnExistObjectProc& OnExistObject);
    // Runs once the dialog is on screen (tests answer through it); none:
    // the user.
    static std::function<void(TDocCrossTestDlg&)> OnShown;

    void Setup(const IDocumentSiteFilePtr& DocSiteFile, const IDocumentLinkFilePtr& DocLinkFile,
               const IidaTablePtr& SelectFile, const TOnExistObjectProc& OnExistObject);
    bool DoExecute() override;
    void TestBtnClick();
    void UpdateCount();
    // Checks or unchecks every test of the page.
    void SwitchPage(int Page, bool Use);

    const TDocCrossTests& Tests() const { return FTest; }
    // The check box of a test by its name; null for a test not registered.
    QCheckBox* UseBox(const QString& Name) const;
    QLabel* ActionLabel(const QString& Name) const;
    const IidaTablePtr& NewSelect() const { return FNewSelect; }
    int TestedCount() const { return FCount; }

    QTabWidget* Pages = nullptr;
    QRadioButton* rbList = nullptr;
    QRadioButton* rbSelect = nullptr;
    QRadioButton* rbRepair = nullptr;
    QCheckBox* chbUseArchive = nullptr;
    QRadioButton* rbSelected = nullptr;
    QRadioButton* rbAll = nullptr;
    QLabel* CountLbl = nullptr;
    QPushButton* TestBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

private:
    void RegisterTests();
    void BuildRows();
    bool Repairing() const;
    bool Selecting() const;
    // Runs the checked tests of the record's kind and acts on the result.
    void TestRecord(TDocTestRecord Rec);
    void Act(TDocTestRecord& Rec, TDocTestResultType Result, int TestIndex);
    void MergeIntoTwin(const TDocTestRecord& Rec);
    void SelectHead(const TDocumentSiteRec& Head);
    TReadResult WalkLinks();
    TReadResult WalkDocs();
    TReadResult WalkParts();

    IDocumentSiteFilePtr FDocSiteFile;
    IDocumentLinkFilePtr FDocLinkFile;
    IidaTablePtr FSelect;
    IidaTablePtr FNewSelect;
    TOnExistObjectProc FOnExistObject;
    int FCount = 0;
    QList<int> FErrorTestCount;
    std::array<int, 4> FErrorResultsCount{};
    TDocCrossTests FTest;
    QList<QVBoxLayout*> FPageLayouts;
    QList<QCheckBox*> FUseBoxes;
    QList<QLabel*> FActionLabels;
};
