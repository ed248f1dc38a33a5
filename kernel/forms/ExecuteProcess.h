#pragma once
// Starting another program from a command line, as the photo-document tool
// bar starts the configured photo program before it hands photos to it.
// Main thread only; the caller blocks only until the program has been
// executed (or its execution failed), never until it ends.
#include <QString>
#include <cstdint>

// Starts the program that CommandLine names and returns once it runs; true
// when it was started. The command line is split into the program and its
// arguments as a shell would split words (double quotes keep blanks, a
// tripled quote is a literal quote), but no shell ever sees it: separators,
// redirections and variables reach the program as plain text. The started
// program keeps running on its own; its end is not awaited.
//
// A desktop program has no state of "waiting for input" that another process
// could observe here, so "ready" means "started". ShowWindow, the show
// command of the platform that the callers were written for, has no effect
// on a window system that lets every program place its own windows.
// An empty, unreadable or unknown command line gives false and nothing else:
// no message, nothing left open; the caller reports the failure.
bool ExecuteAndWaitIdle(const QString& CommandLine, uint16_t ShowWindow);
