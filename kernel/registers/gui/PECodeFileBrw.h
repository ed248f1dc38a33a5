#pragma once
// The picker and browser of one outside code book of the asset register:
// the entries of that code book alone, ordered by code; a double click
// confirms a pick. Main thread only.
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/registers/PECodeFile.h"

class TBrwPECodeFile : public TBrowserDlg
{
    Q_OBJECT

public:
    explicit TBrwPECodeFile(QWidget* Owner = nullptr);
    ~TBrwPECodeFile() override;

    // The entry the user confirms: its number and content; false on cancel
    // or when the code books cannot be opened.
    static bool Vyber(const QString& Name, int32_t& Number, QString& Content);
    // The code book to look through.
    static void Seznam(const QString& Name);

    // The columns of the code-book table for the code book Name.
    static TWizardFields CodeWizards(const QString& Name);

    const QString& CodeBookName() const { return FName; }
    const QString& CodeBookCaption() const { return FCaption; }

protected:
    void RangeApply(const IidaDataSourcePtr& DataSource) override;
    void FormShow() override;

private:
    bool Prepare(const QString& Name);

    IPECodeFilePtr FPECodeFile;
    QString FName;
    QString FCaption;
};
