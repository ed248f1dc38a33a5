#pragma once
// The accident application's export and output-settings dialogs, registered
// by the class names under which its commands open them: the section slope
// export, the text output of collision places and the shapefile export that
// always writes by levels.
void RegisterAccidentExports();
