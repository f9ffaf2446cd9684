// The wait program of the process: one for all modules, started at the first
// wait and kept hidden between waits, so that its window can show on time
// (starting a Qt program takes longer than a wait may go unseen). Every
// module carries its own copy of this code; they find the one program through
// the process-wide value store, which also counts the waits of all of them:
// the first wait shows the window, the last one hides it.
//
// The program reads lines from its channel (TKickAndKill): "show <instant>"
// shows the window at that instant unless a "hide" came first, "hide" hides
// it at once. The instant is the steady clock's count of nanoseconds, which
// is CLOCK_MONOTONIC, the same in every process. The program ends when the
// channel closes, so that it never outlives the process.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>

namespace mirelo::waitprogram {

using Instant = std::chrono::steady_clock::time_point;

constexpr const char* kShowWord = "show";
constexpr const char* kHideWord = "hide";
// The file the program appends a line to for each thing it does, when this
// variable names one: "<pid> ready <now>", "<pid> show <instant>",
// "<pid> shown <instant> <painted>", "<pid> hide <now>" (instants as sent).
constexpr const char* kReportVariable = "MIRELO_HOLDON_REPORT";

// Counts a wait in. The first wait of the process asks the program to show
// its window at `showAt`, starting it first when none runs (or the one that
// ran is gone). A program that is missing or cannot be started, or a
// process without the value store, shows nothing. Never waits for the
// program.
void Begin(const std::string& program, const std::string& argument, Instant showAt);

// Counts a wait out; the last one hides the window.
void End();

// Makes this module's client of the value store; an indicator calls it
// when it is made, so that the client outlives every indicator.
void Prepare();

// The process's wait program, 0 when none runs.
pid_t Pid();

}  // namespace mirelo::waitprogram
