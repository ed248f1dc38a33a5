#pragma once
// The selections through the documentation linked to the objects of the
// active graphic file: TSelectByDocuments finds the objects linked to local
// documents that match the criteria of its pages (type, size, names,
// dates, topic, users, chosen documents); TSelectByDocLinks finds the
// objects linked to documents of chosen stores, or the objects without any
// documentation. Each fills a new selection set by one statement over the
// file's documents table (the active table + "_Doc") and its link table
// (+ "X") and ends with the selection-result step (SelectResult.h). Reached
// by the class names "TSelectByDocuments" and "TSelectByDocLinks". Main
// thread only.
#include "kernel/attributes/SelectBasicCondition.h"
#include "kernel/forms/BaseForm.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

class IDocumentLinkFile;
class IDocumentSiteFile;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TcrComboEdit;
class TcrDateEdit;
class TcrEdit;
class TcrNumericEdit;
class TcrTimeEdit;
class TcrTreeView;

// What the criteria of TSelectByDocuments say; a criterion that is not
// there is off.
struct TSelectByDocumentsState
{
    // The chosen document numbers as typed (empty: off).
    QString Idts;
    TSelectTreeState Types;
    std::optional<qint64> SizeFrom;
    std::optional<qint64> SizeTo;
    std::optional<QString> SourceNameStart;
    std::optional<QString> SourceNameContains;
    std::optional<QString> CaptionStart;
    std::optional<QString> CaptionContains;
    std::optional<TDateTime> AcquisitionFrom;
    std::optional<TDateTime> AcquisitionTo;
    TSelectTreeState Topics;
    std::optional<TDateTime> CreationFrom;
    std::optional<TDateTime> CreationTo;
    TSelectTreeState CreationUsers;
    std::optional<TDateTime> UpdateFrom;
    std::optional<TDateTime> UpdateTo;
    TSelectTreeState UpdateUsers;
};

// The typed document numbers, whole numbers separated by "," with blanks
// allowed, joined again by ","; false for any other text.
bool SelectDocIdsList(const QString& Text, QString& Joined);
// "(True)" and its parts in the order of the dialog; false (Condition
// unchanged) when the chosen document numbers do not read. Texts go
// between apostrophes doubled, "%" and "_" staying wildcards. With DocTable
// the history columns, which the link table has too, are named with it.
bool SelectByDocumentsCondition(const TSelectByDocumentsState& State, QString& Condition,
                                const QString& DocTable = QString());
// The statement filling SetTable from the links of local documents that
// match Condition.
QString SelectByDocumentsStatement(const QString& SetTable, const QString& LinkTable, const QString& DocTable,
                                   const QString& Condition);

// A store chosen in the site tree: the local one (Id -1) or a link site
// (Id 0 and above) by its name.
struct TSelectDocSite
{
    int32_t Id = -1;
    QString Name;
};
// "(DocSite='')" for the local store and "(DocSite='name')" for a link
// site, joined by "or".
QString SelectByDocLinksCondition(const QList<TSelectDocSite>& Sites);
QString SelectByDocLinksStatement(const QString& SetTable, const QString& LinkTable, const QString& Condition);
// The statement filling SetTable with the ordinary objects (kinds 1 to 9)
// of GrfTable that have no row in LinkTable.
QString SelectWithoutDocumentsStatement(const QString& SetTable, const QString& GrfTable, const QString& LinkTable);

class TSelectByDocuments : public TxForm
{
    Q_OBJECT

public:
    explicit TSelectByDocuments(QWidget* Owner = nullptr);
    ~TSelectByDocuments() override;

    // Needs the active graphic file and opens its documents and link tables
    // (each failure reported, no dialog then); true when a selection was
    // established.
    static bool Execute();
    static void Register();

    QWidget* Panel1;
    QPushButton* CancelBtn;
    QPushButton* OkBtn;
    QWidget* Panel2;
    QRadioButton* NewRad;
    QRadioButton* DisjunctionRad;
    QRadioButton* ConjunctionRad;
    QTabWidget* PageControl;
    QWidget* BasicSht;
    TcrTreeView* TypeTree;
    QWidget* Panel4;
    QCheckBox* SizeFromChk;
    TcrNumericEdit* SizeFromEdi;
    QCheckBox* SizeToChk;
    TcrNumericEdit* SizeToEdi;
    QCheckBox* SourceNameStartChk;
    TcrEdit* SourceNameStartEdi;
    QCheckBox* SourceNameContainsChk;
    TcrEdit* SourceNameContainsEdi;
    QCheckBox* CaptionStartChk;
    TcrEdit* CaptionStartEdi;
    QCheckBox* CaptionContainsChk;
    TcrEdit* CaptionContainsEdi;
    QGroupBox* pnlAcquisitionDate;
    QCheckBox* chbAcquisitionDateFrom;
    TcrDateEdit* dedAcquisitionDateFrom;
    TcrTimeEdit* tedAcquisitionDateFrom;
    QCheckBox* chbAcquisitionDateTo;
    TcrDateEdit* dedAcquisitionDateTo;
    TcrTimeEdit* tedAcquisitionDateTo;
    QWidget* Panel5;
    QCheckBox* IdtsChg;
    TcrComboEdit* IdtsEdi;
    QWidget* TopicSht;
    TcrTreeView* TopicTree;
    QWidget* HistorySht;
    QGroupBox* CreatePnl;
    TcrTreeView* CreationUsersTree;
    QCheckBox* CreationFromChk;
    TcrDateEdit* CreationDateFromEdi;
    TcrTimeEdit* CreationTimeFromEdi;
    QCheckBox* CreationToChk;
    TcrDateEdit* CreationDateToEdi;
    TcrTimeEdit* CreationTimeToEdi;
    QGroupBox* UpdatePnl;
    TcrTreeView* UpdateUsersTree;
    QCheckBox* UpdateFromChk;
    TcrDateEdit* UpdateDateFromEdi;
    TcrTimeEdit* UpdateTimeFromEdi;
    QCheckBox* UpdateToChk;
    TcrDateEdit* UpdateDateToEdi;
    TcrTimeEdit* UpdateTimeToEdi;

    // The stores the dialog reads; set by Execute.
    void SetFiles(const std::shared_ptr<IDocumentSiteFile>& DocSite,
                  const std::shared_ptr<IDocumentLinkFile>& DocLink);

    bool DoExecute() override;
    void FormShow();
    void FormHide();
    void OkBtnClick();
    void IdtsEdiButtonClick();
    // What the controls say.
    TSelectByDocumentsState State() const;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QList<TcrTreeView*> trees() const;
    bool checkRoots();
    QString configSection() const;
    void restoreControls(TCustomIniFile& Ini, const QString& Section);
    void saveControls(TCustomIniFile& Ini, const QString& Section);

    bool FRun = false;
    std::shared_ptr<IDocumentSiteFile> FDocSite;
    std::shared_ptr<IDocumentLinkFile> FDocLink;
};

class TSelectByDocLinks : public TxForm
{
    Q_OBJECT

public:
    explicit TSelectByDocLinks(QWidget* Owner = nullptr);
    ~TSelectByDocLinks() override;

    static bool Execute();
    static void Register();

    QWidget* Panel1;
    QPushButton* CancelBtn;
    QPushButton* OkBtn;
    QWidget* Panel2;
    QRadioButton* NewRad;
    QRadioButton* DisjunctionRad;
    QRadioButton* ConjunctionRad;
    QWidget* Panel3;
    TcrTreeView* SiteTree;
    QRadioButton* UnexistChk;
    QRadioButton* InSiteChk;

    void SetFiles(const std::shared_ptr<IDocumentLinkFile>& DocLink);

    bool DoExecute() override;
    void FormShow();
    void FormHide();
    void OkBtnClick();
    void InSiteChkClick();
    // The fully ticked stores of the site tree.
    QList<TSelectDocSite> TickedSites() const;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    QString configSection() const;

    bool FRun = false;
    std::shared_ptr<IDocumentLinkFile> FDocLink;
};
