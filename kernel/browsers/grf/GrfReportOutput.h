#pragma once
// Hands the graphic-file layer's reports over the records of the objects in
// hand to the browsers' report: the layer cannot see the browsers, so the
// program installs this once at start-up.
void InstallGrfReportOutput();
