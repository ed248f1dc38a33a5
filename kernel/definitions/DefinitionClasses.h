#pragma once
// The definition tables of a graphic file (kinds 128 to 143) in the object
// factory: called once at start-up, and by tests, before objects are created
// by kind or class name. Calling it again changes nothing.
void RegisterDefinitionClasses();
