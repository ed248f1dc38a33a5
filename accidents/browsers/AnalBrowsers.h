#pragma once
// The analysis browsers by class name, for the accident commands that open
// them: "TfrmBrwAnalUsek", "TfrmBrwAnalUzel", "TfrmBrwAnalNeh" and
// "TfrmBrwAnalUzelMimo", each run without parameters. Called once at
// start-up. Main thread only.

void RegisterAnalBrowsers();
