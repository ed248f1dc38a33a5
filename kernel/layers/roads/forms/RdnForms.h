#pragma once
// The road network's pieces that the road-network layer reaches by class
// name: its menu actions, identification frame and connect mode, and the
// browsers and record dialogs its operations open.
void RegisterRdnForms();
