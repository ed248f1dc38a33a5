#pragma once
// What the graphic-file layer asks of the browsers without seeing them: its
// reports over the records of the objects in hand go to the browsers'
// report, and its information over several objects runs the analysis
// ("TAnalyseWizardDlg" by class name). The program installs both once at
// start-up.
void InstallGrfReportOutput();
void RegisterGrfAnalysis();
