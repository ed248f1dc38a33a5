#pragma once
// The column setup of a browser as data: what one field's element of a setup
// document says, with every missing value taken from the column description
// and the field's type; which kinds of column can show their stored value
// instead of the decoded one; and the column setup wizard as the browsers
// run it. The browser form lays its grid out from these; the wizard reads
// and writes the same documents. Main thread only (the wizard seam).
#include "kernel/base/IdaDefs.h"
#include "kernel/base/TemplateIntf.h"
#include "kernel/base/Xml.h"

#include <QString>

#include <functional>

// The root of a setup document the browser writes; any root is read.
inline const QString BrowserSetupRoot = QStringLiteral("BrowserSetup");
// The position of a column whose place nobody asked for: after the others.
constexpr int BrowserSetupLastPosition = 2147483647;

// One column of a setup, as stored ("Alignment": 0 left, 1 right, 2 centre).
struct TBrowserSetupColumn
{
    bool Visible = true;
    int Width = 60;
    int Position = BrowserSetupLastPosition;
    QString Caption;
    int Alignment = 0;
    bool TrueValue = false;
    bool Clip = true;
};

// Whether a column of that kind can switch between the decoded and the
// stored value.
bool WizardKindCoded(TWizardDataType Kind);

// The defaults of a field that its element does not override.
int BrowserSetupDefaultWidth(const TidaField& Field, const TWizardField& Wizard);
int BrowserSetupDefaultAlignment(const TidaField& Field, const TWizardField& Wizard);
int BrowserSetupDefaultPosition(const TWizardField& Wizard);
QString BrowserSetupDefaultCaption(const TidaField& Field);

// The column of Field as its element (null: none) gives it.
TBrowserSetupColumn ReadSetupColumn(const IXmlNodePtr& Element, const TidaField& Field, const TWizardField& Wizard);
// Sets the child values of a field's element from the column; without
// WithClip the element says nothing of clipping (the description decides).
void WriteSetupColumn(const IXmlNodePtr& Element, const TBrowserSetupColumn& Column, bool WithClip = true);

// The column setup wizard: edits Setup for the browser GroupeName over its
// fields and column descriptions; true on OK with the chosen template in
// Setup. Until a wizard is installed every run answers Cancel.
using TBrowserSetupWizardRun = std::function<bool(const QString& GroupeName, const TidaFields& Fields,
                                                  const TWizardFields& Wizards, TTemplateCfg& Setup)>;
bool RunBrowserSetupWizard(const QString& GroupeName, const TidaFields& Fields, const TWizardFields& Wizards,
                           TTemplateCfg& Setup);
// Installs the wizard (empty: none); answers the one installed before.
TBrowserSetupWizardRun SetBrowserSetupWizard(TBrowserSetupWizardRun Run);
