#pragma once
// The batch import of a folder into one topic of a document store: every
// file of the checked document types (optionally of the subfolders too,
// each under a subtopic of its relative path) becomes a document with the
// folder's comment, in one progress run. A file whose document exists with
// the same date is skipped, one with another date is replaced after the
// optional question, and a file equal in content to another document is not
// kept. The documents are linked to no object. Main thread only.
#include "kernel/documents/store/DocumentSiteIntf.h"
#include "kernel/forms/BaseForm.h"

#include <functional>

class QCheckBox;
class QFileInfo;
class QListWidget;
class QPushButton;
class TcrComboEdit;
class TcrMemo;

class TfrmImportDocs : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmImportDocs(QWidget* Owner = nullptr);
    ~TfrmImportDocs() override;

    // Imports into Topic (named TopicName in the caption) of DocSite; true
    // when a run took place.
    static bool Execute(int32_t Topic, const QString& TopicName, const IDocumentSiteFilePtr& DocSite);

    // The folder chooser, started at the folder given; an empty answer
    // keeps the text. Tests answer through it; none: the desktop's.
    static std::function<QString(const QString& Start)> FolderPicker;

    TcrComboEdit* dreInput;
    QCheckBox* chbDir;
    QCheckBox* chbSubDir;
    QCheckBox* chbFreeSubDir;
    QListWidget* lstTypDoc;
    TcrMemo* memPozn;
    QPushButton* btnAdd;
    QPushButton* CancelBtn;

    void SetTarget(int32_t Topic, const IDocumentSiteFilePtr& DocSite);
    bool DoExecute() override;
    void btnAddClick();
    void UpdateControls();
    // The checked types, bit n for type n.
    TDocumentTypesMask CheckedTypes() const;
    void SetCheckedTypes(TDocumentTypesMask Types);

    int SavedCount() const { return FSavedCount; }
    int ErrorCount() const { return FErrorCount; }

private:
    void importItem(const QString& Root, const QString& Folder, const QFileInfo& Entry, bool& Stop);
    void importFile(const QString& TopicName, const QFileInfo& Entry);

    TDocumentTypesMask FDocTypes = 0;
    int32_t FTopic = 0;
    IDocumentSiteFilePtr FDocSiteFile;
    int FSavedCount = 0;
    int FErrorCount = 0;
};
